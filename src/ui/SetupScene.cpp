/*
 * Runs the setup overlay as a numbered state machine in RunSequence. State 0 hides the picture
 * buttons, saves the frame flags and loads the background and sounds, and 10 builds the rest; 30
 * waits for input; 40-42 apply the edited copy and close; 50-52 restore the opening settings and
 * close. The mouse handlers act only in state 30 and work through ChooseValue, Scrolled and Hover,
 * which redraw by layer number. Only rows visible at the current scroll hold layers, and scrolling
 * releases the others. Labels, value buttons and OK/Cancel stack three frames vertically (0 plain,
 * 1 under the pointer, 2 a selected value); the arrows use a five-by-three grid.
 */
#include "ui/SetupScene.h"

#include <string>

#include "base/Encoding.h"
#include "media/Display.h"
#include "media/LayerTable.h"
#include "media/SoundManager.h"
#include "shell/Application.h"
#include "text/MessageBack.h"
#include "text/TextFont.h"
#include "ui/ScreenMode.h"
#include "ui/ScreenPictures.h"

namespace {

// Indexes into kPictures below, in the same order.
enum { kBackground, kPageTitle, kDecoration, kOk, kCancel, kUpArrow, kDownArrow };
// The fixed pictures with their layers. ReleaseScreenLayers releases all of them together, and
// effect 0 with 0 ms makes each appear at the next frame.
const CScreenPicture kPictures[] = {
    {65, "interface/title/bg.bmp", 0, 0, EKey::None, 0, 0},
    {64, "interface/setup/page_title.bmp", 0, 24, EKey::Alpha, 0, 0},
    {60, "interface/mainmenu/tutorial01.bmp", 20, 104, EKey::Alpha, 0, 0},
    {52, "interface/setup/button20.bmp", 696, 408, EKey::Alpha, 0, 0},
    {53, "interface/setup/button19.bmp", 696, 368, EKey::Alpha, 0, 0},
    {50, "interface/setup/up.bmp", 646, 74, EKey::Alpha, 0, 0},
    {51, "interface/setup/down.bmp", 646, 396, EKey::Alpha, 0, 0},
};
// Layer map: value buttons use 1-37, row labels 38-49, the arrows and OK/Cancel 50-53, and the
// layers below 54-57, so none of them overlap.
constexpr int kLabelLayer = 38;  // row r's label on 38 + r
constexpr int kLabelX = 64;
constexpr int kHelpLayer = 54;
constexpr int kStripLayer = 55;
constexpr int kBandLayer = 56;
// Holds a grey surface only while DrawPreview runs, and is released straight after each use.
constexpr int kScratchLayer = 57;
constexpr int kHelpTop = 456;
// Labels, value buttons and OK/Cancel stack this many frames vertically in one picture.
constexpr int kFrames = 3;
// The arrow pictures form a grid: columns are animation steps and rows are EArrowState values.
constexpr int kArrowColumns = 5;
constexpr int kArrowRows = 3;
// Each available arrow moves one step per interval of this length in UpdateTimers.
constexpr uint32_t kArrowStepMs = 100;

// These are sound channels, not layers. kSounds loads on channels 56-59 in state 0, so kValueClick
// plays the second sound, kButtonEnter the third and kLeaving the fourth. kVoiceSample is the
// channel the voice file is loaded on.
constexpr int kValueClick = 57;
constexpr int kButtonEnter = 58;
constexpr int kLeaving = 59;
constexpr int kVoiceSample = 28;

using CButton = CSetupScene::CValueButton;
// Rows 8-10 share their pictures and places; only the layers differ.
#define VOLUME_ROW(l)                                                                                  \
    {                                                                                                  \
        {l, "interface/setup/button15.bmp", 240, 0}, {l + 1, "interface/setup/button07.bmp", 332, 25}, \
            {l + 2, "interface/setup/button08.bmp", 408, 50},                                          \
            {l + 3, "interface/setup/button09.bmp", 486, 75}, {                                        \
            l + 4, "interface/setup/button10.bmp", 560, 100                                            \
        }                                                                                              \
    }
// count is how many entries of buttons are used; the unused entries stay zeroed.
struct CRowDef {
    CButton buttons[5];
    int count;
};
// One entry per row, in row order, with each button written as {layer, picture, x, value}. The
// value is what ChooseValue stores and RowSelected compares; for example, row 2's buttons set
// transparency 0, 25, 50, 75 or 100. The defaults row has no buttons, so its label is its only
// target.
const CRowDef kRowDefs[CSetupScene::kRows] = {
    {{{1, "interface/setup/button01.bmp", 352, 0}, {2, "interface/setup/button02.bmp", 496, 32}}, 2},
    {{{3, "interface/setup/button03.bmp", 400, 16},
      {4, "interface/setup/button04.bmp", 480, 24},
      {5, "interface/setup/button05.bmp", 560, 32}},
     3},
    {{{6, "interface/setup/button06.bmp", 256, 0},
      {7, "interface/setup/button07.bmp", 332, 25},
      {8, "interface/setup/button08.bmp", 408, 50},
      {9, "interface/setup/button09.bmp", 486, 75},
      {10, "interface/setup/button10.bmp", 560, 100}},
     5},
    {{{11, "interface/setup/button11.bmp", 352, 0},
      {12, "interface/setup/button12.bmp", 448, 1},
      {13, "interface/setup/button13.bmp", 544, 2}},
     3},
    {{{14, "interface/setup/button14.bmp", 448, 1}, {15, "interface/setup/button15.bmp", 544, 0}}, 2},
    {{{16, "interface/setup/button14.bmp", 448, 1}, {17, "interface/setup/button15.bmp", 544, 0}}, 2},
    {{{18, "interface/setup/button16.bmp", 240, 1},
      {19, "interface/setup/button17.bmp", 348, 0},
      {20, "interface/setup/button18.bmp", 440, 2}},
     3},
    {{{21, "interface/setup/button14.bmp", 448, 1}, {22, "interface/setup/button15.bmp", 546, 0}}, 2},
    {VOLUME_ROW(23), 5},
    {VOLUME_ROW(28), 5},
    {VOLUME_ROW(33), 5},
    {{}, 0},
};
#undef VOLUME_ROW
// These rows get their own handling in RowSelected, ChooseValue, OnLButtonDown and the preview.
enum {
    kScreenSizeRow = 0,
    kColoursRow = 1,
    kTransparencyRow = 2,
    kMusicRow = 8,
    kEffectsRow = 9,
    kVoiceRow = 10,
    kDefaultsRow = 11
};

// Help lines 1-14 (UTF-8; two lines where the second is not empty).
const char* const kHelp[15][2] = {
    {"", ""},
    {"プレイ画面のサイズを変更することが出来ます。", ""},
    {"グラフィックの色数を変更することが出来ます。", ""},
    {"画面のメッセージ範囲の透明度を変更することが出来ます。", ""},
    {"メッセージの表示速度を変更することが出来ます。", ""},
    {"難しい漢字の”読み”を表示することが出来ます。", ""},
    {"メッセージを自動で送る事が出来ます。", ""},
    {"メッセージをスキップする際の条件を変更することが出来ます。", ""},
    {"画面効果ＯＮ・ＯＦＦの設定が出来ます。", "エフェクトがＯＦＦ状態の方が画面切換を高速で行われます。"},
    {"ＢＧＭの音量を調整することが出来ます。", ""},
    {"効果音の音量を調整することが出来ます。", ""},
    {"ボイスの音量を調整することが出来ます。", ""},
    {"設定変更を元に戻すことが出来ます。", ""},
    {"設定変更を無効にしてメインメニュー画面へ戻ることが出来", "ます。"},
    {"設定変更を有効にしてメインメニュー画面へ戻ることが出来", "ます。"},
};
// Indexes of kHelp past the twelve rows, which take 1-12 as row + 1.
constexpr int kHelpCancel = 13;
constexpr int kHelpOk = 14;
constexpr int kHelpFontSize = 22;

const char* const kSounds[] = {"snd/sys/se01.ogg", "snd/sys/se02.ogg", "snd/sys/se03.ogg",
                               "snd/sys/se04.ogg"};
// kSounds[i] is loaded on channel 56 + i.
constexpr int kFirstSoundChannel = 56;

// Row r's label picture is numbered r + 1, so row 0 gives menu01.bmp and row 11 gives menu12.bmp.
std::string LabelFile(int row) {
    char name[48];
    std::snprintf(name, sizeof name, "interface/setup/menu%02d.bmp", row + 1);
    return name;
}

}  // namespace

// m_Copy is what the rows edit and OK hands over. m_Opened is kept apart so Cancel can put back
// the old values even after the effects and voice volumes were written through.
CSetupScene::CSetupScene(CApplication* app) : CTimedScene(app) {
    m_Copy = app->GetConfig().Get();
    m_Opened = m_Copy;
    // Leaving for the title, saving, loading or opening the screen again would pull the ground from
    // under it.
    CMenuStates menus = CurrentMenus(*app);
    // The four flags are saved before they are cleared, so the destructor can put each one back.
    m_SavedReturnToTitle = menus.returnToTitle;
    m_SavedSave = menus.save;
    m_SavedLoad = menus.load;
    m_SavedSetup = menus.setup;
    menus.returnToTitle = menus.save = menus.load = menus.setup = false;
    SetMenus(*app, menus);
    // Without a main window there is no font, and ShowHelpLine then draws no text.
    if (CMainWindow* w = app->MainWindow())
        m_Font = std::make_unique<CTextFont>(w->GetDisplay(), kHelpFontSize);
    m_Scroll = 0;
}

// Reads the current menus first, so only the four flags the constructor cleared change back; any
// other menu state set in the meantime stays.
CSetupScene::~CSetupScene() {
    CMenuStates menus = CurrentMenus(*m_App);
    menus.returnToTitle = m_SavedReturnToTitle;
    menus.save = m_SavedSave;
    menus.load = m_SavedLoad;
    menus.setup = m_SavedSetup;
    SetMenus(*m_App, menus);
}

// ---- drawing

void CSetupScene::SetFrame(int layer, int frame) {
    CLayerTable* layers = m_App->Layers();
    // Does nothing for a layer without a picture, such as one from a row that has scrolled out.
    if (!layers || !layers->Layer(layer).surface) return;
    const CSurface& s = *layers->Layer(layer).surface;
    // Frame f takes rows f*h up to (f+1)*h. A 90-pixel picture gives h 30, and frame 2 then shows
    // rows 60-89.
    const int h = s.Height() / kFrames;
    // The destination keeps its top-left corner and is cut to one frame's height, so the layer has
    // to be moved before this call.
    const CRect& d = layers->Layer(layer).dest;
    layers->SetSourceRect(layer, 0, h * frame, s.Width(), h * (frame + 1));
    layers->SetDestRect(layer, d.left, d.top, d.left + s.Width(), d.top + h);
}

void CSetupScene::DrawRow(int row) {
    CLayerTable* layers = m_App->Layers();
    // Row 3 at scroll 1 sits at y 104 + 44*2 = 192.
    const int y = RowY(row, m_Scroll);
    const CScreenPicture label{kLabelLayer + row, "", kLabelX, y, EKey::Alpha, 0, 0};
    // The label is loaded only when its layer is empty and is otherwise just moved, so scrolling
    // reuses pictures that are already loaded.
    if (layers && !layers->Layer(label.layer).surface) {
        // The path is held in a local string so the c_str passed to PutPicture stays valid through
        // the call.
        const std::string file = LabelFile(row);
        PutPicture(layers, CScreenPicture{label.layer, file.c_str(), kLabelX, y, EKey::Alpha, 0, 0});
    }
    // Placement is redone on every call because the row's y changes with the scroll.
    if (layers) layers->MoveTo(label.layer, kLabelX, y);
    SetFrame(label.layer, 0);
    for (int i = 0; i < kRowDefs[row].count; ++i) {
        const CButton& b = kRowDefs[row].buttons[i];
        const CScreenPicture p{b.layer, b.file, b.x, y, EKey::Alpha, 0, 0};
        if (!HasPicture(layers, p)) PutPicture(layers, p);
        if (layers) layers->MoveTo(b.layer, b.x, y);
        // Selected values get frame 2; the hover frames are left to Hover.
        SetFrame(b.layer, RowSelected(row, b.value) ? 2 : 0);
    }
}

void CSetupScene::ReleaseRow(int row) {
    // Releases the label and every button layer of the row, so DrawRow loads them again when the
    // row comes back into view.
    m_App->ReleaseLayer(kLabelLayer + row);
    for (int i = 0; i < kRowDefs[row].count; ++i) m_App->ReleaseLayer(kRowDefs[row].buttons[i].layer);
}

void CSetupScene::RedrawRows() {
    for (int row = 0; row < kRows; ++row) {
        // Rows outside the window of eight are released rather than hidden, so Inside returns
        // false for them and clicks cannot reach them.
        if (RowVisible(row, m_Scroll))
            DrawRow(row);
        else
            ReleaseRow(row);
    }
}

void CSetupScene::DrawArrow(int arrow) {
    CLayerTable* layers = m_App->Layers();
    // kUp picks the up picture; any other value picks the down picture.
    const CScreenPicture& p = kPictures[arrow == kUp ? kUpArrow : kDownArrow];
    if (!layers || !layers->Layer(p.layer).surface) return;
    const CArrow& a = m_Arrow[arrow];
    // The sixth step lies beyond the grid: that step draws nothing new.
    if (a.step >= kArrowColumns) return;
    const CSurface& s = *layers->Layer(p.layer).surface;
    // Cell size comes from the grid. A 250 by 90 picture gives 50 by 30 cells, and step 2 in state
    // 1 then reads x 100-150 and y 30-60.
    const int w = s.Width() / kArrowColumns, h = s.Height() / kArrowRows;
    layers->SetSourceRect(p.layer, w * a.step, h * a.state, w * (a.step + 1), h * (a.state + 1));
    layers->SetDestRect(p.layer, p.x, p.y, p.x + w, p.y + h);
}

void CSetupScene::SetArrowState(int arrow, int state) {
    // Redraws only when the state changes, so Hover can call this on every mouse move.
    if (m_Arrow[arrow].state == state) return;
    m_Arrow[arrow].state = state;
    DrawArrow(arrow);
}

void CSetupScene::Scrolled(int scroll) {
    m_Scroll = scroll;
    // The arrows become unavailable at the ends: scroll 0 greys the up arrow, and kMaxScroll (12 -
    // 8 = 4) greys the down arrow.
    SetArrowState(kUp, m_Scroll == 0 ? kArrowUnavailable : kArrowNormal);
    SetArrowState(kDown, m_Scroll == kMaxScroll ? kArrowUnavailable : kArrowNormal);
    // RedrawRows releases the row that just left view and loads the one that came in.
    RedrawRows();
}

void CSetupScene::DrawPreview() {
    CLayerTable* layers = m_App->Layers();
    if (!layers) return;
    // Opacity falls as transparency rises. Transparency 40 gives g = 60*255/100 = 153, a grey of
    // 0x999999; transparency 0 gives 255 and 100 gives 0.
    const int t = m_Copy.transparency;
    const uint32_t g = static_cast<uint32_t>((100 - t) * 255 / 100) & 0xFF;
    struct {
        int layer, height, y;
    } const parts[] = {{kStripLayer, 11, 0}, {kBandLayer, 144, kHelpTop}};
    for (const auto& part : parts) {
        // Called from state 10, from ChooseValue on the transparency row and from the defaults
        // click, so the preview follows every change.
        layers->CreateLayer(part.layer, 800, part.height, true, false);
        layers->MoveTo(part.layer, 0, part.y);
        // The scratch layer only holds the grey that AlphaFromSurface reads, and it is released
        // before the next part reuses it.
        layers->CreateLayer(kScratchLayer, 800, part.height, false, false);
        CSurface* grey = layers->Layer(kScratchLayer).surface;
        CSurface* target = layers->Layer(part.layer).surface;
        if (grey && target) {
            grey->Fill(0, 0, 800, part.height, g | g << 8 | g << 16);
            target->AlphaFromSurface(*grey);
        }
        layers->ReleaseLayer(kScratchLayer);
        layers->ShowLayer(part.layer, 0, 0);
    }
}

void CSetupScene::ShowHelpLine(int help) {
    // Skips the work when the line is unchanged. m_Help starts at -1, so the first call builds the
    // layer even when it asks for 0.
    if (help == m_Help) return;
    m_Help = help;
    CLayerTable* layers = m_App->Layers();
    if (!layers) return;
    // With help 0, no font or no display, the layer is still made and shown but carries no text.
    layers->CreateLayer(kHelpLayer, 800, 144, true, false);
    layers->MoveTo(kHelpLayer, 0, kHelpTop);
    CSurface* s = layers->Layer(kHelpLayer).surface;
    CDisplay* display = m_App->MainWindow() ? m_App->MainWindow()->GetDisplay() : nullptr;
    if (s && display && m_Font && help > 0) {
        // White pixels whose opacity is the text drawn white on black.
        CSurface* ink = display->CreateSurface(800, 144);
        if (ink) {
            // The ink starts black, so only the white text gives opacity, and the white fill of s
            // shows only where text was drawn.
            ink->Fill(0, 0, 800, 144, 0);
            // The strings are stored as UTF-8 and are converted with Utf8ToSjis before drawing.
            m_Font->DrawString(*ink, 60, 25, Utf8ToSjis(kHelp[help][0]), 0xFFFFFF);
            // The second line is drawn only for entries whose second string is not empty, 32
            // pixels below the first.
            if (*kHelp[help][1]) m_Font->DrawString(*ink, 60, 57, Utf8ToSjis(kHelp[help][1]), 0xFFFFFF);
            s->Fill(0, 0, 800, 144, 0xFFFFFF);
            s->AlphaFromSurface(*ink);
        }
        display->ReleaseSurface(ink);
    }
    layers->ShowLayer(kHelpLayer, 0, 0);
}

// ---- the sequence

void CSetupScene::RunSequence() {
    CLayerTable* layers = m_App->Layers();
    switch (State()) {
        case 0:
            // Saves every state the overlay changes, so RestoreFrameFlags can put each back when
            // OK or Cancel leaves.
            for (int b = 0; b < kPictureButtonCount; ++b) {
                m_SavedButtons[b] = m_App->PictureButton(static_cast<EPictureButton>(b)).visible;
                m_App->ShowPictureButton(static_cast<EPictureButton>(b), false);
            }
            m_SavedLayerMode = m_App->layerMode;
            m_SavedPictureMode = m_App->pictureMode;
            m_SavedHelpWindow = m_App->helpWindowVisible;
            m_App->layerMode = false;
            m_App->pictureMode = false;
            m_App->helpWindowVisible = false;
            // Whole frames are redrawn while the screen is open; RestoreFrameFlags sets this back
            // from the saved layer mode.
            if (layers) layers->fullRedraw = true;
            PutPicture(layers, kPictures[kBackground]);
            // The message back is set to transparency 100 while the screen is open; Cancel sets it
            // back to the recorded value.
            if (CMessageBack* back = m_App->WindowEffect()) back->SetTransparency(100);
            // kSounds goes on channels 56-59; the voice sample gets its own channel for the voice
            // row.
            for (int i = 0; i < 4; ++i) m_App->LoadSound(kFirstSoundChannel + i, kSounds[i]);
            m_App->LoadSound(kVoiceSample, "snd/sys/voi01.ogg");
            SetState(10);
            break;
        case 10:
            // OK and Cancel are loaded before SetFrame, which does nothing on an empty layer, and
            // the arrows are loaded before DrawArrow for the same reason.
            PutPicture(layers, kPictures[kPageTitle]);
            PutPicture(layers, kPictures[kOk]);
            PutPicture(layers, kPictures[kCancel]);
            SetFrame(kPictures[kOk].layer, 0);
            SetFrame(kPictures[kCancel].layer, 0);
            PutPicture(layers, kPictures[kUpArrow]);
            PutPicture(layers, kPictures[kDownArrow]);
            // The arrows restart at step 0 with no timestamp. Up starts unavailable because the
            // list opens at scroll 0.
            m_Arrow = {};
            m_Arrow[kUp].state = kArrowUnavailable;
            DrawArrow(kUp);
            DrawArrow(kDown);
            m_Scroll = 0;
            RedrawRows();
            DrawPreview();
            PutPicture(layers, kPictures[kDecoration]);
            SetState(20);
            break;
        case 20:
            SetState(30);
            // Sets the frames and help line for the pointer's last stored position before any
            // input is taken.
            Hover(m_MouseX, m_MouseY);
            break;
        case 30:
            // State 30 idles: the mouse handlers and UpdateTimers act only here.
            break;
        case 40: {
            // OK: the edited copy becomes the stored record and is applied. Then every screen
            // layer is released and the saved flags are restored.
            m_App->PlaySound(kLeaving, false, 0, 0);
            ShowHelpLine(0);
            m_App->GetConfig().Record() = m_Copy;
            m_App->ApplyConfig();
            ReleaseScreenLayers();
            RestoreFrameFlags();
            SetState(41);
            break;
        }
        case 41:
            // The transition starts only if layer mode was on when the screen opened.
            if (m_SavedLayerMode && layers) layers->StartTransition(1, 0);
            SetState(42);
            break;
        case 50: {
            // Cancel puts back every setting as it was when the screen opened, the defaults row's too.
            ConfigRecord& record = m_App->GetConfig().Record();
            record = m_Opened;
            // The volumes heard while editing are set back too, since the sound manager still
            // holds the edited levels.
            if (CSoundManager* sound = m_App->Sound()) {
                sound->SetMusicVolume(record.musicVolume);
                sound->SetEffectVolume(record.effectsVolume);
                sound->SetVoiceVolume(record.voiceVolume);
            }
            m_App->PlaySound(kLeaving, false, 0, 0);
            ShowHelpLine(0);
            ReleaseScreenLayers();
            RestoreFrameFlags();
            // Puts back the message back's transparency that state 0 set to 100.
            if (CMessageBack* back = m_App->WindowEffect()) back->SetTransparency(record.transparency);
            SetState(51);
            break;
        }
        case 51:
            // Unlike state 41, this transition starts only when the layer table is idle.
            // pictureMode is switched on here when it was on before, and it is set again in state
            // 52.
            if (m_SavedLayerMode && layers && layers->TransitionState() == CLayerTable::kScreenIdle)
                layers->StartTransition(1, 0);
            if (m_SavedPictureMode) m_App->pictureMode = true;
            SetState(52);
            break;
        case 42:
        // Both exits end here: pictureMode goes back to its saved value, and the state returns to
        // 0 before CloseSetup.
        case 52:
            m_App->pictureMode = m_SavedPictureMode;
            SetState(0);
            m_App->CloseSetup();
            break;
        default:
            break;
    }
}

void CSetupScene::ReleaseScreenLayers() {
    CLayerTable* layers = m_App->Layers();
    // All twelve rows are released, visible or not, along with every fixed picture, the help line
    // and both preview layers.
    for (int row = 0; row < kRows; ++row) ReleaseRow(row);
    ReleasePictures(layers, kPictures);
    m_App->ReleaseLayer(kHelpLayer);
    m_App->ReleaseLayer(kStripLayer);
    m_App->ReleaseLayer(kBandLayer);
}

void CSetupScene::RestoreFrameFlags() {
    m_App->layerMode = m_SavedLayerMode;
    // fullRedraw is set to the inverse of the saved layer mode; it has no saved value of its own.
    if (CLayerTable* layers = m_App->Layers()) layers->fullRedraw = !m_SavedLayerMode;
    m_App->helpWindowVisible = m_SavedHelpWindow;
    for (int b = 0; b < kPictureButtonCount; ++b)
        m_App->ShowPictureButton(static_cast<EPictureButton>(b), m_SavedButtons[b]);
}

void CSetupScene::UpdateTimers() {
    if (State() != 30) return;
    // The subtraction below is unsigned, so the interval stays correct when TimeGetTime wraps.
    const uint32_t now = TimeGetTime();
    for (int arrow = 0; arrow < 2; ++arrow) {
        CArrow& a = m_Arrow[arrow];
        // An unavailable arrow stays on its current step.
        if (a.state == kArrowUnavailable) continue;
        if (now - a.last < kArrowStepMs) continue;
        a.last = now;
        // Steps run from 0 to 5. Step 5 draws nothing, so frame 4 stays for two intervals (200 ms)
        // before step 0 comes back.
        a.step = (a.step + 1) % (kArrowColumns + 1);
        DrawArrow(arrow);
    }
}

// ---- input

bool CSetupScene::Inside(int layer, int x, int y) const {
    CLayerTable* layers = m_App->Layers();
    if (!layers || !layers->Layer(layer).surface) return false;
    const CRect& d = layers->Layer(layer).dest;
    // The right and bottom edges are excluded, so a 50-pixel-wide layer at x 646 takes x 646-695.
    return x >= d.left && x < d.right && y >= d.top && y < d.bottom;
}

int32_t* CSetupScene::Field(int row) {
    // Rows 0 and 1 both edit screenMode. Rows 4, 5 and 7 are byte fields handled in RowSelected
    // and ChooseValue, and the defaults row has no field.
    switch (row) {
        case 0:
        case 1:
            return &m_Copy.screenMode;
        case 2:
            return &m_Copy.transparency;
        case 3:
            return &m_Copy.textSpeed;
        case 6:
            return &m_Copy.skipCondition;
        case 8:
            return &m_Copy.musicVolume;
        case 9:
            return &m_Copy.effectsVolume;
        case 10:
            return &m_Copy.voiceVolume;
        default:
            return nullptr;
    }
}

bool CSetupScene::RowSelected(int row, int value) const {
    switch (row) {
        case kScreenSizeRow:
            // Full screen at any depth lights the full-screen button.
            return value == 0 ? m_Copy.screenMode == 0 : m_Copy.screenMode != 0;
        case 4:
            return m_Copy.ruby == value;
        case 5:
            return m_Copy.autoAdvance == value;
        case 7:
            return m_Copy.screenEffects == value;
        default: {
            // Field is not const, hence the cast; the pointer it returns is only read here.
            const int32_t* f = const_cast<CSetupScene*>(this)->Field(row);
            return f && *f == value;
        }
    }
}

void CSetupScene::ChooseValue(int row, int value) {
    switch (row) {
        case 4:
            m_Copy.ruby = static_cast<uint8_t>(value);
            break;
        case 5:
            m_Copy.autoAdvance = static_cast<uint8_t>(value);
            break;
        case 7:
            m_Copy.screenEffects = static_cast<uint8_t>(value);
            break;
        default:
            if (int32_t* f = Field(row)) *f = value;
            break;
    }
    // After the copy changes: the transparency preview is redrawn, the music volume is only heard,
    // and the effects and voice volumes are also written into the stored record.
    CSoundManager* sound = m_App->Sound();
    ConfigRecord& record = m_App->GetConfig().Record();
    switch (row) {
        case kTransparencyRow:
            DrawPreview();
            break;
        case kMusicRow:
            if (sound) sound->SetMusicVolume(value);
            break;
        case kEffectsRow:
            record.effectsVolume = value;
            if (sound) sound->SetEffectVolume(value);
            break;
        case kVoiceRow:
            record.voiceVolume = value;
            if (sound) sound->SetVoiceVolume(value);
            break;
        default:
            break;
    }
    // The voice row plays the voice sample so the new level is heard; every other row plays the
    // click.
    m_App->PlaySound(row == kVoiceRow ? kVoiceSample : kValueClick, false, 0, 0);
}

void CSetupScene::OnLButtonDown(HWindow, int x, int y) {
    if (State() != 30) return;
    m_MouseX = x;
    m_MouseY = y;
    // These tests are not exclusive. A scroll changes m_Scroll before the row loop runs, so the
    // rows are tested at their new places.
    if (Inside(kPictures[kUpArrow].layer, x, y) && m_Scroll > 0) Scrolled(m_Scroll - 1);
    if (Inside(kPictures[kDownArrow].layer, x, y) && m_Scroll != kMaxScroll) Scrolled(m_Scroll + 1);
    // OK and Cancel only set the state; RunSequence does the leaving on its next step.
    if (Inside(kPictures[kOk].layer, x, y)) SetState(40);
    if (Inside(kPictures[kCancel].layer, x, y)) SetState(50);
    for (int row = 0; row < kRows; ++row) {
        if (!RowVisible(row, m_Scroll)) continue;
        if (row == kDefaultsRow) {
            // The defaults row has no buttons, so only its label reacts.
            if (!Inside(kLabelLayer + row, x, y)) continue;
            // The defaults are chosen as the rows would choose them: in the copy that OK hands over,
            // the volumes heard at once and the effects and voice volumes written through.
            m_Copy = Config::Defaults();
            ConfigRecord& record = m_App->GetConfig().Record();
            record.effectsVolume = m_Copy.effectsVolume;
            record.voiceVolume = m_Copy.voiceVolume;
            if (CSoundManager* sound = m_App->Sound()) {
                sound->SetMusicVolume(m_Copy.musicVolume);
                sound->SetEffectVolume(m_Copy.effectsVolume);
                sound->SetVoiceVolume(m_Copy.voiceVolume);
            }
            DrawPreview();
            m_App->PlaySound(kValueClick, false, 0, 0);
            // RedrawRows lights the buttons for the defaults; Hover at the end sets the remaining
            // frames.
            RedrawRows();
            continue;
        }
        for (int i = 0; i < kRowDefs[row].count; ++i) {
            const CButton& b = kRowDefs[row].buttons[i];
            if (Inside(b.layer, x, y)) ChooseValue(row, b.value);
        }
    }
    // Restores the hover frames and the selected frame 2 after a change, since ChooseValue draws
    // no frames.
    Hover(x, y);
}

void CSetupScene::OnRButtonDown(HWindow, int, int) {
    // A right click cancels, just like the Cancel button.
    if (State() == 30) SetState(50);
}

void CSetupScene::OnMouseWheel(HWindow, int direction) {
    if (State() != 30) return;
    // A negative direction scrolls the list down one row and a positive one scrolls it up; at
    // either end nothing happens.
    if (direction < 0 && m_Scroll < kMaxScroll) Scrolled(m_Scroll + 1);
    if (direction > 0 && m_Scroll > 0) Scrolled(m_Scroll - 1);
    // Uses the stored pointer position because the wheel event carries none.
    Hover(m_MouseX, m_MouseY);
}

void CSetupScene::OnMouseMove(HWindow, int x, int y) {
    // The position is stored in every state, so state 20 and the wheel handler can hover from it.
    m_MouseX = x;
    m_MouseY = y;
    if (State() == 30) Hover(x, y);
}

void CSetupScene::Hover(int x, int y) {
    const bool overUp = Inside(kPictures[kUpArrow].layer, x, y);
    const bool overDown = Inside(kPictures[kDownArrow].layer, x, y);
    SetArrowState(kUp, m_Scroll == 0 ? kArrowUnavailable : overUp ? kArrowHovered : kArrowNormal);
    SetArrowState(kDown, m_Scroll == kMaxScroll ? kArrowUnavailable
                         : overDown             ? kArrowHovered
                                                : kArrowNormal);
    // The help line: the first row whose label or buttons are under the pointer, else OK or Cancel.
    int help = 0;
    // Stops at the first row under the pointer. Help is row + 1, so row 0 shows kHelp[1].
    for (int row = 0; row < kRows && help == 0; ++row) {
        if (!RowVisible(row, m_Scroll)) continue;
        bool over = Inside(kLabelLayer + row, x, y);
        for (int i = 0; i < kRowDefs[row].count; ++i)
            over = over || Inside(kRowDefs[row].buttons[i].layer, x, y);
        if (over) help = row + 1;
    }
    int buttonHover = 0;
    // OK and Cancel count only when no row matched.
    if (help == 0 && Inside(kPictures[kOk].layer, x, y)) buttonHover = 1, help = kHelpOk;
    if (help == 0 && Inside(kPictures[kCancel].layer, x, y)) buttonHover = 2, help = kHelpCancel;
    // The enter sound plays only when the pointer moves onto OK or Cancel from elsewhere, not
    // while it stays there or leaves.
    if (buttonHover != 0 && buttonHover != m_ButtonHover) m_App->PlaySound(kButtonEnter, false, 0, 0);
    m_ButtonHover = buttonHover;
    SetFrame(kPictures[kOk].layer, buttonHover == 1 ? 1 : 0);
    SetFrame(kPictures[kCancel].layer, buttonHover == 2 ? 1 : 0);
    ShowHelpLine(help);
    for (int row = 0; row < kRows; ++row) {
        if (!RowVisible(row, m_Scroll)) continue;
        SetFrame(kLabelLayer + row, Inside(kLabelLayer + row, x, y) ? 1 : 0);
        for (int i = 0; i < kRowDefs[row].count; ++i) {
            const CButton& b = kRowDefs[row].buttons[i];
            // A selected button keeps frame 2 even when it is under the pointer.
            SetFrame(b.layer, RowSelected(row, b.value) ? 2 : Inside(b.layer, x, y) ? 1 : 0);
        }
    }
}
