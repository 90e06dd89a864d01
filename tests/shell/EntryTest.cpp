/*
 * Tests how GameMain handles its start-up checks on the headless platform. It ends with 0 before
 * any window or "sav" folder exists when another copy holds the instance lock, or when the desktop
 * has fewer than 15 bits. Only the low-colour case shows one message box. At 15, 16, 24 and 32
 * bits the window opens and GameMain returns the quit code.
 */
#include "platform/InstanceLock.h"
#include "shell/Entry.h"
#include "support/AppHarness.h"
#include "support/TestFonts.h"

namespace fs = std::filesystem;

class EntryTest : public CAppTest {
  protected:
    // Queues an action at virtual time t that posts quit code 0, so a GameMain that gets past its
    // checks still leaves its loop instead of hanging the test.
    void QuitAt(uint32_t t) {
        CScriptedInput in;
        in.time = t;
        in.kind = CScriptedInput::EKind::Action;
        in.action = [this] { platform.Window().PostQuitMessage(0); };
        platform.Window().Script(std::move(in));
    }
};

TEST_F(EntryTest, SecondInstanceEndsSilently) {
    std::string folder = TempDir().string();
    platform.SetLockFolder(folder);
    // Holding the lock in the platform's lock folder under this name makes GameMain find another
    // copy already running.
    int held = AcquireInstanceLockFile(folder, "Tovel");
    ASSERT_GE(held, 0);
    QuitAt(100);
    EXPECT_EQ(GameMain(CEntryArgs{}), 0);
    EXPECT_TRUE(platform.MessageBoxes().empty());
    EXPECT_FALSE(platform.Window().Created());
    EXPECT_FALSE(fs::exists("sav"));
    ReleaseInstanceLock(held);
}

TEST_F(EntryTest, LowColourDesktopIsRefused) {
    platform.SetDesktopDepth(8);
    QuitAt(100);
    EXPECT_EQ(GameMain(CEntryArgs{}), 0);
    ASSERT_EQ(platform.MessageBoxes().size(), 1u);
    EXPECT_EQ(platform.MessageBoxes()[0].text, "ハイカラー（65536色以上）でプレイしてください");
    EXPECT_EQ(platform.MessageBoxes()[0].caption, "Tovel");
    EXPECT_EQ(platform.MessageBoxes()[0].buttons, EMsgBoxButtons::Ok);
    EXPECT_FALSE(platform.Window().Created());
    EXPECT_FALSE(fs::exists("sav"));
}

TEST_F(EntryTest, SixteenBitDesktopsRun) {
    for (int depth : {15, 16, 24, 32}) {
        // Each depth gets a fresh platform installed as the system one, and the fixture's platform
        // is installed again at the end of each pass.
        CHeadlessPlatform p;
        p.SetLog(nullptr);
        p.SetLockFolder(TempDir().string());
        p.SetDesktopDepth(depth);
        InstallTestFonts(p);
        CHeadlessAudio audio(p.Clock());
        p.SetAudio(&audio);
        CSystem::Install(&p);
        CScriptedInput in;
        in.time = 50;
        in.kind = CScriptedInput::EKind::Action;
        // Quit code 7 tells the loop's return apart from the checks' return of 0.
        in.action = [&p] { p.Window().PostQuitMessage(7); };
        p.Window().Script(std::move(in));
        EXPECT_EQ(GameMain(CEntryArgs{}), 7) << depth;
        EXPECT_TRUE(p.MessageBoxes().empty()) << depth;
        EXPECT_TRUE(p.Window().Created());
        // Detaches the audio before `audio`, declared after `p`, is destroyed at the end of the
        // pass.
        p.SetAudio(nullptr);
        CSystem::Install(&platform);
    }
}
