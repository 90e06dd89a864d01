// The real program `tovel` on the SDL backend, run as a child process: it refuses video drivers that
// show nothing, and a SIGTERM ends it as a confirmed quit does (under Xvfb, when Xvfb is installed).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

#ifdef TOVEL_EXE

namespace {

extern "C" char** environ;

struct CChild {
    pid_t pid = -1;
};

// The current environment with `set` replacing or adding variables and `unset` removed.
std::vector<std::string> Environment(const std::map<std::string, std::string>& set,
                                     const std::vector<std::string>& unset) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool drop = set.count(name) > 0;
        for (const auto& u : unset) drop = drop || u == name;
        if (!drop) env.push_back(entry);
    }
    for (const auto& [k, v] : set) env.push_back(k + "=" + v);
    return env;
}

// Starts `argv` in `dir` with the environment, standard error into `errFile`, and standard output into
// the pipe `outFd` when it is not -1.
CChild Spawn(const std::vector<std::string>& argv, const fs::path& dir, const std::vector<std::string>& env,
             const fs::path& errFile, int outFd = -1) {
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    CChild child;
    child.pid = fork();
    if (child.pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) dup2(err, 2);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(outFd >= 0 ? outFd : null, 1);
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    return child;
}

// Waits up to `seconds` for the child; its wait status, or -1 when it did not end (it is then killed).
int WaitFor(CChild& child, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        pid_t r = waitpid(child.pid, &status, WNOHANG);
        if (r == child.pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(child.pid, SIGKILL);
    waitpid(child.pid, &status, 0);
    return -1;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether the process has a handler for the signal (its caught-signals mask in /proc).
bool Catches(pid_t pid, int sig) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (sig - 1)) & 1;
        }
    }
    return false;
}

class SdlProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() / ("tovel-sdl-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir / "game");
        fs::create_directories(m_Dir / "run");
        fs::permissions(m_Dir / "run", fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(m_Dir); }
    fs::path m_Dir;
};

}  // namespace

// Without a display SDL falls back to drivers that show nothing: the game says so and ends at once with
// a non-zero status, before it takes the single-instance lock (a later start with a display works).
TEST_F(SdlProcessTest, RefusesVideoDriversThatShowNothing) {
    struct Case {
        std::map<std::string, std::string> set;
        std::vector<std::string> unset;
        std::string expected;
    };
    const std::string run = (m_Dir / "run").string();
    const Case cases[] = {
        {{{"SDL_VIDEODRIVER", "offscreen"}, {"XDG_RUNTIME_DIR", run}}, {}, "video driver \"offscreen\""},
        {{{"SDL_VIDEODRIVER", "dummy"}, {"XDG_RUNTIME_DIR", run}}, {}, "video driver \"dummy\""},
        // An SSH session: no display named at all.
        {{{"XDG_RUNTIME_DIR", run}}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, "graphical session"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        fs::path err = m_Dir / "stderr.txt";
        CChild child = Spawn({TOVEL_EXE}, m_Dir / "game", Environment(c.set, c.unset), err);
        int status = WaitFor(child, 60);
        ASSERT_NE(status, -1) << "tovel did not end";
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 0);
        std::string text = ReadAll(err);
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        EXPECT_NE(text.find("graphical session"), std::string::npos) << text;
        // Nothing of the game ran: no settings written, no lock file made.
        EXPECT_FALSE(fs::exists(m_Dir / "game" / "sav"));
        EXPECT_TRUE(fs::is_empty(m_Dir / "run"));
    }
}

#ifdef TOVEL_DEMO_DIR

// A logout, a shutdown or `kill` sends SIGTERM: the game ends as a confirmed quit does (no question),
// writes its settings and global data, and exits with 0.
TEST_F(SdlProcessTest, SigtermEndsTheGameLikeAConfirmedQuit) {
    const char* xvfb = "/usr/bin/Xvfb";
    if (access(xvfb, X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    if (!fs::exists(fs::path(TOVEL_DEMO_DIR) / "manifest.txt"))
        GTEST_SKIP() << "the sample game is not built";
    fs::copy(TOVEL_DEMO_DIR, m_Dir / "game", fs::copy_options::recursive);
    fs::remove_all(m_Dir / "game" / "sav");

    // Xvfb picks a free display and writes its number to the pipe.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    CChild server =
        Spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
              m_Dir, Environment({}, {}), m_Dir / "xvfb.txt", fds[1]);
    close(fds[1]);
    std::string display;
    pollfd p{fds[0], POLLIN, 0};
    char buf[32];
    while (display.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        display.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (display.find('\n') == std::string::npos) {
        kill(server.pid, SIGKILL);
        waitpid(server.pid, nullptr, 0);
        GTEST_SKIP() << "Xvfb did not start: " << ReadAll(m_Dir / "xvfb.txt");
    }
    display = ":" + display.substr(0, display.find('\n'));

    fs::path err = m_Dir / "stderr.txt";
    CChild game = Spawn({TOVEL_EXE}, m_Dir / "game",
                        // The system libraries under SDL (D-Bus, the X client) keep memory to the end of
                        // the process; the leaks of the game's own code are the headless tests' concern.
                        Environment({{"DISPLAY", display},
                                     {"ASAN_OPTIONS", "detect_leaks=0"},
                                     {"SDL_AUDIODRIVER", "dummy"},
                                     {"XDG_RUNTIME_DIR", (m_Dir / "run").string()}},
                                    {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}),
                        err);
    // Ready when it catches SIGTERM; then let it run its frames for a while.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Catches(game.pid, SIGTERM) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(Catches(game.pid, SIGTERM)) << ReadAll(err);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_FALSE(fs::exists(m_Dir / "game" / "sav" / "confing.sav"));  // written only at the end
    kill(game.pid, SIGTERM);
    int status = WaitFor(game, 30);
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
    ASSERT_NE(status, -1) << "the game did not end after SIGTERM: " << ReadAll(err);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(err);
    EXPECT_EQ(fs::file_size(m_Dir / "game" / "sav" / "confing.sav"), 40u);
    EXPECT_GT(fs::file_size(m_Dir / "game" / "sav" / "global.sav"), 0u);
}

#endif  // TOVEL_DEMO_DIR
#endif  // TOVEL_EXE
