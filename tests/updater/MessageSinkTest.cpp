// The updater's messages: always on standard error, and a box that is readable whatever the locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "UpdaterTestKit.h"
#include "updater/MessageSink.h"

namespace {

struct CShownBox {
    std::string caption, text;
};
std::vector<CShownBox> g_Shown;
bool g_BoxShows = true;

bool FakeBox(const std::string& caption, const std::string& text) {
    g_Shown.push_back({caption, text});
    return g_BoxShows;
}

const CMessage kDone{"完了", "インストールが正常に完了しました。", "Update complete."};
const CMessage kFailed{"インストールエラー", "インストールに失敗しました（data/scr.dat を読めません）。",
                       "Update failed: cannot read data/scr.dat. The installation is unchanged."};

bool IsAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c >= 0x7F) return false;
    return true;
}

TEST(MessageSink, EveryMessageGoesToStandardErrorAlsoWhenABoxIsShown) {
    for (const bool shows : {true, false}) {
        SCOPED_TRACE(shows ? "box shown" : "no box");
        g_Shown.clear();
        g_BoxShows = shows;
        CDesktopMessageSink sink(FakeBox);
        testing::internal::CaptureStderr();
        sink.Show(kFailed);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), MessageLine(kFailed.caption, kFailed.text));
        EXPECT_EQ(g_Shown.size(), 1u);
    }
}

// Without a UTF-8 locale in the environment (LANG unset, or naming a locale that is not installed) the box
// still gets a UTF-8 locale (C.UTF-8) and the Japanese text; its plain line tells success from failure
// even where the desktop's fonts lack Japanese.
TEST(MessageSink, BoxIsReadableWithoutAUtf8LocaleInTheEnvironment) {
    const char* const langs[] = {nullptr, "ja_JP.UTF-8@notinstalled", "C", "POSIX"};
    for (const char* lang : langs) {
        SCOPED_TRACE(lang ? lang : "LANG unset");
        CScopedEnv all("LC_ALL", nullptr), ctype("LC_CTYPE", nullptr), language("LANG", lang);
        g_Shown.clear();
        g_BoxShows = true;
        CDesktopMessageSink sink(FakeBox);
        testing::internal::CaptureStderr();
        sink.Show(kDone);
        sink.Show(kFailed);
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(g_Shown.size(), 2u);
        // This system has C.UTF-8: the box draws UTF-8 in it.
        const char* now = std::getenv("LC_ALL");
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(std::string(now), "C.UTF-8");
        EXPECT_EQ(g_Shown[0].caption, "完了");
        EXPECT_EQ(g_Shown[0].text, "インストールが正常に完了しました。\nUpdate complete.");
        EXPECT_EQ(g_Shown[1].caption, "インストールエラー");
        EXPECT_NE(g_Shown[1].text.find("\nUpdate failed: cannot read data/scr.dat."), std::string::npos);
    }
}

TEST(MessageSink, WithoutAnyUtf8LocaleTheBoxShowsThePlainAsciiLine) {
    const CBoxTexts done = BoxTexts(kDone, false);
    const CBoxTexts failed = BoxTexts(kFailed, false);
    EXPECT_EQ(done.text, "Update complete.");
    EXPECT_EQ(failed.text, kFailed.plain);
    EXPECT_NE(done.text, failed.text);
    for (const auto& t : {done.caption, done.text, failed.caption, failed.text}) EXPECT_TRUE(IsAscii(t)) << t;
    // A byte outside ASCII in the plain line (a path) cannot reach the box as such.
    const CBoxTexts path = BoxTexts({"c", "t", "cannot read /home/ユーザー/scr.dat"}, false);
    EXPECT_TRUE(IsAscii(path.text)) << path.text;
    EXPECT_EQ(path.text.rfind("cannot read /home/", 0), 0u);
}

}  // namespace
