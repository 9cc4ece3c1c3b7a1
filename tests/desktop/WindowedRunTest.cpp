// The executable in a real window: an X server of its own (Xvfb) for the test, the game run
// without --headless on the wall clock with a script, and its screenshots compared with a
// headless run's, which must show exactly what the window shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "GameRun.h"

namespace {

// Runs the game twice with one script, first in a window on a private X server and then headless,
// and compares what the two runs leave behind. The X server has to announce its display before the
// windowed run can start, and it stays up until the test ends because the object owning it is a
// local of the test. The windowed run leaves its files in a temporary folder, which the test reads
// only after that process has exited with 0.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An X server on a free display for the life of the object.
class XServer {
  public:
    // Returns with an empty display name if the binary is absent or the pipe or fork fails, which
    // the test takes as a reason to skip. Otherwise it blocks until the server reports a display
    // or ends.
    XServer() {
        if (::access("/usr/bin/Xvfb", X_OK) != 0) return;
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) ::dup2(null, 2);
            // The pipe's write end stays open across exec, so its number can be passed as text for
            // the server to write to.
            const std::string fd = std::to_string(fds[1]);
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                    "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The server writes its display number once it accepts clients.
        std::string number;
        // Reads byte by byte up to the newline. The parent has closed its own write end, so a
        // server that exits early gives end of file here instead of an endless wait.
        char c = 0;
        while (pid_ > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        // The digits 99, for example, become ":99", the form DISPLAY takes.
        if (!number.empty()) display_ = ":" + number;
    }
    // The check matters because kill with -1 would signal every process the user may signal. The
    // wait reaps the server so that no zombie remains.
    ~XServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would stop and reap the same process a second time.
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// Runs the game in a window on the display; the exit status, or -1. Killed after 60 s.
int runWindowed(const std::string& display, const std::string& dir, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {TC_GAME_BINARY,
                                     "--script",
                                     dir + "/script.txt",
                                     "--events",
                                     dir + "/events.jsonl",
                                     "--data-dir",
                                     dir + "/data",
                                     "--assets",
                                     TC_ASSET_DIR,
                                     "--seed",
                                     "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
        // From here relative names such as stderr.txt resolve inside dir.
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) ::dup2(err, 2);
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("SDL_VIDEODRIVER");
        // These pointers borrow the strings in args, which must stay unchanged until execv; the
        // closing null marks the end of the list.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid < 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    // WNOHANG makes waitpid return 0 while the game is still running, so the deadline is checked
    // about every 20 ms.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A game ended by a signal has no exit status and gives -1, so a crash cannot pass for 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WindowedRun, AWindowShowsWhatAHeadlessRunShowsAndReportsTheSameStart) {
    XServer x;
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb here";
    const std::string script =
        "0.5 screenshot splash.png\n1 dump splash.json\n4 dump last.json\n4 quit\n";
    // The process id keeps test processes running at the same time out of each other's folders.
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("tc-window-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    { std::ofstream(dir + "/script.txt") << script; }
    ASSERT_EQ(runWindowed(x.display(), dir, {"--size", "600x800"}), 0) << bytesOf(dir + "/stderr.txt");

    tc::test::RunOptions o;
    o.size = "600x800";
    const tc::test::GameRun headless = tc::test::runGame(script, o);
    ASSERT_EQ(headless.status, 0) << headless.errors;

    // bytesOf gives an empty string for a missing file, so without this check two missing
    // screenshots would compare equal.
    const std::string shot = bytesOf(dir + "/splash.png");
    ASSERT_FALSE(shot.empty()) << bytesOf(dir + "/stderr.txt");
    EXPECT_EQ(shot, bytesOf(headless.path("splash.png"))) << "the window and the offscreen surface differ";
    EXPECT_EQ(tc::test::json::parse(bytesOf(dir + "/splash.json"), nullptr, false),
              headless.dump("splash.json"));

    // The same start, on the wall clock: the first events are those of the headless run.
    std::ifstream events(dir + "/events.jsonl");
    std::vector<tc::test::json> windowed;
    for (std::string line; std::getline(events, line);) windowed.push_back(tc::test::json::parse(line));
    // Stops the test before the loop below could index past the end of a shorter log.
    ASSERT_GE(windowed.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(windowed[i], headless.events[i]) << i;
    bool mainScreen = false;
    for (const auto& e : windowed) mainScreen = mainScreen || e.value("name", "") == "MainScreen";
    EXPECT_TRUE(mainScreen) << "the splash gave way in the window too";
    // With exceptions off, a missing or broken file parses to a discarded value, which is not an
    // object and fails the check.
    EXPECT_TRUE(tc::test::json::parse(bytesOf(dir + "/last.json"), nullptr, false).is_object())
        << "a dump asked for with the quit is still written";
    std::filesystem::remove_all(dir);
}

}  // namespace
