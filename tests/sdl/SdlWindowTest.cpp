// The SDL window on SDL's dummy video driver (no display, no GL), with events pushed into SDL's queue: what
// reaches the game as window messages, and the drawn boxes run modally on the window.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "base/Encoding.h"
#include "platform/MessageBoxView.h"
#include "platform/PictureScaler.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlSignals.h"
#include "platform/sdl/SdlWindow.h"

namespace {

class SdlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The software renderer: a GL path would load Mesa, which keeps memory to the end.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window = std::make_unique<CSdlWindow>(nullptr);
        window->Create("Tovel");
        ASSERT_NE(window->Handle(), nullptr) << SDL_GetError();
        Drain();
    }
    void TearDown() override {
        window.reset();
        SDL_Quit();
    }
    // Takes the messages the window has for the game now.
    std::vector<CPlatformMessage> Drain() {
        std::vector<CPlatformMessage> out;
        CPlatformMessage m;
        while (window->PeekMessage(m)) out.push_back(m);
        return out;
    }
    static void PushKey(SDL_Keycode key, bool down, bool repeat) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    void PushMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window->Handle());
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    void PushButton(int x, int y, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window->Handle());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void PushClose() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        e.window.windowID = SDL_GetWindowID(window->Handle());
        SDL_PushEvent(&e);
    }
    std::unique_ptr<CSdlWindow> window;
};

}  // namespace

// A held Enter is one press: its repeats do not toggle the text window again; Space and Ctrl likewise.
// A key the game does not read keeps its repeats.
TEST_F(SdlWindowTest, HeldKeysOfTheGameDoNotRepeat) {
    PushKey(SDLK_RETURN, true, false);
    PushKey(SDLK_RETURN, true, true);
    PushKey(SDLK_RETURN, true, true);
    PushKey(SDLK_SPACE, true, true);
    PushKey(SDLK_LCTRL, true, true);
    PushKey(SDLK_RETURN, false, false);
    PushKey(SDLK_RIGHT, true, true);
    auto messages = Drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, wm::KeyDown);
    EXPECT_EQ(messages[0].wParam, vk::Return);
    EXPECT_EQ(messages[1].message, wm::KeyUp);
    EXPECT_EQ(messages[1].wParam, vk::Return);
    EXPECT_EQ(messages[2].message, wm::KeyDown);
    EXPECT_EQ(messages[2].wParam, 39u);
}

// Full screen: the bar lies over the picture. While it is shown the pointer over it is the bar's (no
// motion, no click for the game); below it the game has it again.
TEST_F(SdlWindowTest, PointerOverTheMenuBarInFullScreenStaysWithTheBar) {
    window->SetFullScreenStyle(true);
    window->AttachMenu(true);
    Drain();
    int w = 0, h = 0;
    SDL_GetWindowSize(window->Handle(), &w, &h);
    ASSERT_GT(h, 100);
    PushMotion(w / 2, 5);
    PushButton(w / 2, 5, true);
    PushButton(w / 2, 5, false);
    EXPECT_TRUE(Drain().empty());
    PushMotion(w / 2, h / 2);
    auto messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, wm::MouseMove);
    // With the bar removed the same point is the game's (the top strip brings the bar back).
    window->AttachMenu(false);
    PushMotion(w / 2, 5);
    messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, wm::MouseMove);
}

// The drawn box runs on the window until answered: keys as on Windows, a held Enter's repeat ignored,
// the window's close button answering as a closed box does.
TEST_F(SdlWindowTest, BoxesRunModallyOnTheWindow) {
    const std::string text = Utf8ToSjis("ゲームを終了しますか？");
    struct Case {
        EMsgBoxButtons buttons;
        std::vector<SDL_Event> events;
        EMsgBoxResult answer;
    };
    auto key = [](SDL_Keycode k, bool repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        return e;
    };
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    const Case cases[] = {
        {EMsgBoxButtons::OkCancel, {close}, EMsgBoxResult::Cancel},
        {EMsgBoxButtons::YesNo, {close}, EMsgBoxResult::No},
        {EMsgBoxButtons::Ok, {close}, EMsgBoxResult::Ok},
        {EMsgBoxButtons::OkCancel, {key(SDLK_RETURN, true), key(SDLK_ESCAPE, false)}, EMsgBoxResult::Cancel},
        {EMsgBoxButtons::YesNo, {key(SDLK_RETURN, false)}, EMsgBoxResult::Yes},
        {EMsgBoxButtons::YesNo, {key(SDLK_TAB, false), key(SDLK_KP_ENTER, false)}, EMsgBoxResult::No},
    };
    for (const auto& c : cases) {
        for (SDL_Event e : c.events) SDL_PushEvent(&e);
        CMessageBoxView view(nullptr, text, "Tovel", c.buttons, EMsgBoxIcon::Question);
        EXPECT_EQ(window->RunBox(view), c.answer);
        // The box used the window's close: the game does not get it as well.
        EXPECT_TRUE(Drain().empty());
    }
    // The About box: Escape leaves it open, OK by Enter closes it.
    for (SDL_Event e : {key(SDLK_ESCAPE, false), key(SDLK_RETURN, false)}) SDL_PushEvent(&e);
    CAboutBox about;
    about.title = Utf8ToSjis("バージョン情報");
    about.lines = {"Tovel"};
    window->RunAboutBox(about);
    EXPECT_TRUE(Drain().empty());
}

// A click on a button answers; a Ctrl released while the box was open reaches the game afterwards.
TEST_F(SdlWindowTest, BoxButtonsAnswerTheirClickAndReleasedKeysReachTheGame) {
    CMessageBoxView view(nullptr, Utf8ToSjis("タイトルに戻ります。"), "Tovel", EMsgBoxButtons::YesNo,
                         EMsgBoxIcon::None);
    // The box is centred on the game area; find where its "No" lies in the window.
    int w = 0, h = 0;
    SDL_GetWindowSize(window->Handle(), &w, &h);
    const int top = CSdlWindow::kMenuHeight;
    const int boxX = (w - view.Width()) / 2, boxY = top + (h - top - view.Height()) / 2;
    const CBoxRect no = view.Buttons()[1].rect;
    PushKey(SDLK_LCTRL, false, false);
    PushButton(boxX + no.x + 5, boxY + no.y + 5, true);
    PushButton(boxX + no.x + 6, boxY + no.y + 6, false);
    EXPECT_EQ(window->RunBox(view), EMsgBoxResult::No);
    auto messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, wm::KeyUp);
    EXPECT_EQ(messages[0].wParam, vk::Control);
}

// SIGTERM (in a child process, as the flag stays set): the window hands the game one WM_DESTROY, the
// game's end as after a confirmed quit, and an open box is closed with its close answer first.
TEST_F(SdlWindowTest, SigtermBecomesOneDestroy) {
    EXPECT_EXIT(
        {
            InstallTerminateHandlers();
            std::raise(SIGTERM);
            if (!TerminateRequested()) std::exit(2);
            CMessageBoxView view(nullptr, "x", "Tovel", EMsgBoxButtons::YesNo, EMsgBoxIcon::Question);
            if (window->RunBox(view) != EMsgBoxResult::No) std::exit(3);
            PushClose();
            auto messages = Drain();
            // The destroy first, then the close button's quit question, and no second destroy.
            if (messages.size() != 2 || messages[0].message != wm::Destroy ||
                messages[1].message != wm::Close)
                std::exit(4);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The window shows every change of the presented picture although only the rows that changed are uploaded,
// also when several presents come before the window is painted.
TEST_F(SdlWindowTest, PaintedPictureFollowsEveryChangedRow) {
    CSdlDisplay display(*window);
    std::vector<uint32_t> picture(800 * 600, 0x00112233);
    auto present = [&] {
        display.Present(reinterpret_cast<const uint8_t*>(picture.data()), 800 * 4, 32, 0, 0, 800, 600);
    };
    auto painted = [&](int row) {
        window->EndFrame();
        SDL_Renderer* renderer = SDL_GetRenderer(window->Handle());
        const SDL_Rect line = {0, CSdlWindow::kMenuHeight + row, 800, 1};
        std::vector<uint32_t> out(800, 0);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &line, SDL_PIXELFORMAT_ARGB8888, out.data(), 800 * 4), 0);
        return out[400] & 0xFFFFFF;
    };
    present();
    EXPECT_EQ(painted(300), 0x112233u);
    // Rows 10-12 change, then rows 500-502 in a second present before the window is painted.
    for (int row = 10; row <= 12; ++row) std::fill_n(&picture[row * 800], 800, 0x00AABBCC);
    present();
    for (int row = 500; row <= 502; ++row) std::fill_n(&picture[row * 800], 800, 0x00445566);
    present();
    EXPECT_EQ(painted(11), 0xAABBCCu);
    EXPECT_EQ(painted(501), 0x445566u);
    EXPECT_EQ(painted(300), 0x112233u);
    EXPECT_EQ(painted(599), 0x112233u);
}

// In a window 1.5 times the size the software renderer shows the picture as the processor's scaler
// computes it, and keeps showing it right when only some rows change.
TEST_F(SdlWindowTest, ScaledWindowShowsTheScalersPictureAfterEveryChange) {
    SDL_SetWindowSize(window->Handle(), 1200, 900 + CSdlWindow::kMenuHeight);
    Drain();
    CSdlDisplay display(*window);
    std::vector<uint32_t> picture(800 * 600);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    CPictureScaler scaler;
    scaler.Configure(800, 600, 1200, 900, EScaling::Sharp);
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        display.Present(reinterpret_cast<const uint8_t*>(picture.data()), 800 * 4, 32, 0, 0, 800, 600);
        window->EndFrame();
        std::vector<uint32_t> want(1200 * 900);
        int first = 0, last = 0;
        scaler.Scale(picture.data(), 800, 0, 599, want.data(), 1200, first, last);
        std::vector<uint32_t> got(1200 * 900);
        const SDL_Rect game = {0, CSdlWindow::kMenuHeight, 1200, 900};
        ASSERT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(window->Handle()), &game, SDL_PIXELFORMAT_ARGB8888,
                                       got.data(), 1200 * 4),
                  0);
        for (auto& p : got) p &= 0xFFFFFF;
        EXPECT_EQ(got, want);
    };
    check("first picture");
    for (int row = 570; row < 590; ++row)
        for (int x = 700; x < 740; ++x) picture[static_cast<size_t>(row) * 800 + x] ^= 0x808080;
    check("the mark's rows changed");
    window->SetScaling(EScaling::Pixel);
    scaler.Configure(800, 600, 1200, 900, EScaling::Pixel);
    check("pixel scaling");
}
