// Random play in every scene a player can be dropped into, in the normal and the tall layout, for
// a few fixed seeds: each run is one test case (so ctest runs them side by side) and must end
// cleanly with a sound event log and no looping sound left over from a scene already left.
// A failing case names its script and the command line that replays it.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Monkey.h"

namespace {

using tc::monkey::Layout;
using tc::test::GameRun;
using tc::test::RunOptions;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// A run still going after this long (wall clock) has hung; it is far beyond any honest run even
// under the sanitizers, so it measures nothing, it only keeps a hang from stalling the suite.
// TC_MONKEY_HANG_SECONDS overrides it.
std::chrono::seconds hangLimit() {
    if (const char* s = std::getenv("TC_MONKEY_HANG_SECONDS")) return std::chrono::seconds(std::atoi(s));
    return std::chrono::seconds(kSanitized ? 600 : 180);
}

// Kills this process's children that are the game, by their ids, if the run is still going
// after the limit. It is a process of its own, forked while this one has a single thread: a
// thread here would make the harness's own fork unsafe (the child could inherit a lock held by
// the thread, and hang before it starts the game).
class Watchdog {
  public:
    Watchdog() {
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ != 0) return;
        const auto deadline = std::chrono::steady_clock::now() + hangLimit();
        while (std::chrono::steady_clock::now() < deadline) ::sleep(1);
        namespace fs = std::filesystem;
        std::error_code ec;
        for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(parent) + "/task", ec)) {
            std::ifstream children(task.path() / "children");
            for (pid_t pid; children >> pid;) {
                std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
                std::string name;
                comm >> name;
                if (name == "toothclinic") ::kill(pid, SIGKILL);
            }
        }
        ::_exit(0);
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog() { fired(); }
    /// Stops the watch; true if it had run out and killed the game.
    bool fired() {
        if (pid_ <= 0) return fired_;
        ::kill(pid_, SIGKILL);
        int status = 0;
        if (::waitpid(pid_, &status, 0) == pid_) fired_ = WIFEXITED(status);
        pid_ = -1;
        return fired_;
    }

  private:
    pid_t pid_ = -1;
    bool fired_ = false;
};

struct Case {
    std::string scene;
    Layout layout;
    uint32_t seed;
    double seconds;
};

std::string caseName(const Case& c) {
    return std::string(c.scene) + "_" + c.layout.name + "_seed" + std::to_string(c.seed);
}

// gtest prints a parameter in the case's name; without this it would be a byte dump.
[[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) {
    *os << caseName(c);
}

void playAndCheck(const Case& c) {
    tc::monkey::ScriptShape shape;
    const std::string script = tc::monkey::makeScript(c.seed, c.seconds, c.layout, c.scene, &shape);
    RunOptions options;
    options.seed = c.seed;
    options.size = std::to_string(c.layout.width) + "x" + std::to_string(c.layout.height);
    options.start = c.scene;
    options.patient = 1 + static_cast<int>(c.seed % 4);
    GameRun run;
    bool hung = false;
    {
        Watchdog dog;
        run = tc::test::runGame(script, options);
        hung = dog.fired();
    }
    std::vector<std::string> problems = tc::monkey::checkRun(run, c.scene);
    if (hung) problems.insert(problems.begin(), "the run hung and was killed");
    std::ostringstream report;
    for (const std::string& p : problems) report << "  " << p << "\n";
    EXPECT_TRUE(problems.empty()) << caseName(c) << ": " << shape.gestures << " gestures over "
                                  << shape.seconds << " s\n"
                                  << report.str() << "replay: toothclinic --headless --seed " << c.seed
                                  << " --size " << options.size << " --start " << c.scene << " --patient "
                                  << options.patient << " --script " << run.path("script.txt")
                                  << "\nstandard error:\n"
                                  << run.errors.substr(0, 4000);
    // A clean run's folder is of no further use; a failing one stays for the replay.
    if (problems.empty() && !std::getenv("TC_MONKEY_KEEP")) {
        std::error_code ec;
        std::filesystem::remove_all(run.dir, ec);
    }
}

std::vector<Case> cases(std::initializer_list<uint32_t> seeds, double seconds) {
    std::vector<Case> out;
    for (const std::string& scene : tc::monkey::playedScenes())
        for (const Layout& layout : {tc::monkey::kNormal, tc::monkey::kTall})
            for (uint32_t seed : seeds) out.push_back({scene, layout, seed, seconds});
    return out;
}

class Monkey : public ::testing::TestWithParam<Case> {};

TEST_P(Monkey, PlaysWithoutFault) {
    playAndCheck(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenes, Monkey, ::testing::ValuesIn(cases({1, 2, 3, 4, 5}, 40.0)),
                         [](const ::testing::TestParamInfo<Case>& p) { return caseName(p.param); });

// Longer play with more seeds; too slow for the sanitizer build, where it is skipped.
class MonkeySoak : public ::testing::TestWithParam<Case> {};

TEST_P(MonkeySoak, PlaysWithoutFault) {
    if (kSanitized) GTEST_SKIP() << "the soak runs in the normal build only";
    playAndCheck(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenes, MonkeySoak, ::testing::ValuesIn(cases({101, 102, 103, 104}, 180.0)),
                         [](const ::testing::TestParamInfo<Case>& p) { return caseName(p.param); });

// More seeds on demand, for hunting: TC_MONKEY_SEEDS=FIRST-LAST (and TC_MONKEY_SECONDS, default
// 60) plays every scene in both layouts for each of those seeds; skipped when unset.
TEST(MonkeyExplore, ManySeeds) {
    const char* range = std::getenv("TC_MONKEY_SEEDS");
    if (!range) GTEST_SKIP() << "set TC_MONKEY_SEEDS=FIRST-LAST to play more seeds";
    unsigned first = 0, last = 0;
    ASSERT_EQ(std::sscanf(range, "%u-%u", &first, &last), 2) << "TC_MONKEY_SEEDS=FIRST-LAST";
    const char* secs = std::getenv("TC_MONKEY_SECONDS");
    const double seconds = secs ? std::atof(secs) : 60.0;
    for (unsigned seed = first; seed <= last; ++seed)
        for (const Case& c : cases({seed}, seconds)) playAndCheck(c);
}

// The generator itself: the same seed gives the same script, times never go back, and every
// line is a command the driver knows.
TEST(MonkeyScript, IsReproducibleAndWellFormed) {
    const std::string spots = "PlayArea";
    const std::string a = tc::monkey::makeScript(7, 60.0, tc::monkey::kTall, spots);
    EXPECT_EQ(a, tc::monkey::makeScript(7, 60.0, tc::monkey::kTall, spots));
    EXPECT_NE(a, tc::monkey::makeScript(8, 60.0, tc::monkey::kTall, spots));
    std::istringstream in(a);
    double previous = 0;
    int background = 0, commands = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        double t = 0;
        std::string cmd;
        words >> t >> cmd;
        EXPECT_GE(t, previous) << line;
        previous = t;
        static const std::set<std::string> kKnown = {
            "down", "move", "up", "tap", "drag", "key", "tilt", "background", "foreground", "dump", "quit"};
        EXPECT_TRUE(kKnown.count(cmd)) << line;
        if (cmd == "background") background = 1;
        if (cmd == "foreground") background = 0;
        ++commands;
    }
    EXPECT_GE(previous, 60.0);
    EXPECT_GT(commands, 100);
    EXPECT_EQ(background, 0) << "the script ends in the background";
}

}  // namespace
