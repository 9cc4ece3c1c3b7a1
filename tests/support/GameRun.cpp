// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "GameRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

namespace tc::test {

// A run's folder, removed with the last copy of its run: thousands of runs a day would
// otherwise fill the temporary folder.
struct RunFolder {
    std::string dir;

    explicit RunFolder(std::string path) : dir(std::move(path)) {}
    // A copy would be a second owner, and the first one destroyed would delete the folder under
    // the other.
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    ~RunFolder() {
        // Null when no test is running; then only TC_KEEP_RUNS can keep the folder.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        if (std::getenv("TC_KEEP_RUNS") || (test && test->result()->Failed())) return;
        // With an error code, remove_all reports a failed deletion instead of throwing out of a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

namespace {

// Gives the run a new, empty folder of its own, removed when the run's last copy goes.
void giveFreshFolder(GameRun& run) {
    // The process id keeps parallel test processes apart and the counter the runs within one: the
    // third run of process 812 gets tc-run-812-2.
    static std::atomic<int> counter{0};
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() /
        ("tc-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A kept folder from an older process with the same id could still be here, and its event log
    // could pass for this run's.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    run.dir = base.string();
    run.folder = std::make_shared<const RunFolder>(run.dir);
}

// A file that cannot be opened reads as an empty string, which dump() turns into a null json and
// wait() into no events.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Visits a node before its children. The pointers collected lead into the caller's json, so they
// hold only while that dump lives unchanged.
void collect(const json& node, const std::function<bool(const json&)>& match, std::vector<const json*>& out,
             bool firstOnly) {
    if (!node.is_object()) return;
    if (match(node)) {
        out.push_back(&node);
        if (firstOnly) return;
    }
    auto kids = node.find("children");
    if (kids == node.end() || !kids->is_array()) return;
    for (const json& child : *kids) {
        collect(child, match, out, firstOnly);
        // A match found deeper down must also stop the search through the remaining siblings.
        if (firstOnly && !out.empty()) return;
    }
}

}  // namespace

json GameRun::dump(const std::string& file) const {
    const std::string text = readAll(path(file));
    if (text.empty()) return json();
    return json::parse(text, nullptr, false).is_discarded() ? json() : json::parse(text);
}

std::vector<json> GameRun::eventsOf(const std::string& ev) const {
    std::vector<json> out;
    for (const json& e : events)
        if (e.value("ev", "") == ev) out.push_back(e);
    return out;
}

std::vector<std::string> GameRun::scenes() const {
    std::vector<std::string> out;
    for (const json& e : eventsOf("scene")) out.push_back(e.value("name", ""));
    return out;
}

std::vector<std::string> GameRun::effects() const {
    std::vector<std::string> out;
    for (const json& e : eventsOf("effect")) out.push_back(e.value("file", ""));
    return out;
}

GameProcess::GameProcess(const std::string& script, const RunOptions& options) {
    GameRun& run = run_;
    giveFreshFolder(run);
    { std::ofstream(run.path("script.txt")) << script << "\n"; }
    // Runs after script.txt is written and before the fork, so whatever it lays out is in place
    // when the game starts.
    if (options.prepare) options.prepare(run.dir);
    // The child changes its working folder before execv, so a relative TC_GAME_BINARY would be
    // looked up inside the run's folder.
    std::vector<std::string> args = {TC_GAME_BINARY, "--headless",
                                     "--seed",       std::to_string(options.seed),
                                     "--size",       options.size,
                                     "--script",     run.path("script.txt"),
                                     "--events",     run.path("events.jsonl"),
                                     "--assets",     TC_ASSET_DIR};
    if (options.dataDir) {
        args.push_back("--data-dir");
        args.push_back(run.path("data"));
    }
    if (!options.start.empty()) {
        args.push_back("--start");
        args.push_back(options.start);
    }
    if (options.patient != 0) {
        args.push_back("--patient");
        args.push_back(std::to_string(options.patient));
    }
    args.insert(args.end(), options.extra.begin(), options.extra.end());

    // The child leaves this block only through execv or _exit; the latter skips the exit handlers
    // and buffered output it inherited from the test process.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Child: the run's folder is the working folder, so relative output names land there.
        if (::chdir(run.dir.c_str()) != 0) ::_exit(127);
        const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) ::dup2(err, 2);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Split at the first '=', so a value may contain more of them: "A=b=c" sets A to "b=c".
        // Coming after the audio default, an entry here can replace or unset that too.
        for (const std::string& e : options.env) {
            const size_t eq = e.find('=');
            if (eq == std::string::npos)
                ::unsetenv(e.c_str());
            else
                ::setenv(e.substr(0, eq).c_str(), e.c_str() + eq + 1, 1);
        }
        // The order matters: changing the mode, the owner and the groups needs root, which setuid
        // gives up, so it comes last. Any failure ends the child with 126 rather than running the
        // game as the wrong user.
        if (options.uid >= 0) {
            const auto id = static_cast<uid_t>(options.uid);
            if (::chmod(run.dir.c_str(), 0777) != 0 || ::fchown(err, id, id) != 0 ||
                ::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0)
                ::_exit(126);
        }
        // The pointers lead into the strings of args, which must stay untouched until execv; the
        // closing null marks the end of the list.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    pid_ = pid > 0 ? pid : -1;
}

GameProcess::~GameProcess() {
    // Once reaped, the process id may belong to someone else, so only a child not yet waited for
    // is killed.
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool GameProcess::running() {
    if (pid_ <= 0 || ended_) return false;
    // waitpid gives 0 while the child runs and its id just once after the end. ended_ remembers
    // that, and rawStatus_ keeps the result for wait().
    if (::waitpid(pid_, &rawStatus_, WNOHANG) == pid_) ended_ = true;
    return !ended_;
}

GameRun GameProcess::wait(double seconds) {
    // Blocks without a deadline; a wait interrupted by a signal (EINTR) is simply taken up again.
    if (seconds <= 0) {
        while (pid_ > 0 && !ended_) {
            if (::waitpid(pid_, &rawStatus_, 0) == pid_)
                ended_ = true;
            else if (errno != EINTR)
                break;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Polls every 10 ms; when the blocking loop above has already reaped the child, running() is
    // false at once.
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGKILL);
        if (::waitpid(pid_, &rawStatus_, 0) == pid_) ended_ = true;
    }
    // The copy shares the folder, so the files outlive this GameProcess for as long as the
    // returned run is held.
    GameRun run = run_;
    // A run ended by SIGKILL (9) gives 137; one that never started keeps its -1.
    if (pid_ > 0 && ended_)
        run.status = WIFEXITED(rawStatus_) ? WEXITSTATUS(rawStatus_) : 128 + WTERMSIG(rawStatus_);
    run.errors = readAll(run.path("stderr.txt"));
    std::istringstream lines(readAll(run.path("events.jsonl")));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        // A line that does not parse, such as a last one cut short by a kill, is dropped and the
        // others are kept.
        json e = json::parse(line, nullptr, false);
        if (!e.is_discarded()) run.events.push_back(std::move(e));
    }
    return run;
}

GameRun runGame(const std::string& script, const RunOptions& options) {
    GameProcess process(script, options);
    return process.wait(0);
}

const json* findNode(const json& root, const std::function<bool(const json&)>& match) {
    std::vector<const json*> out;
    collect(root, match, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<const json*> findNodes(const json& root, const std::function<bool(const json&)>& match) {
    std::vector<const json*> out;
    collect(root, match, out, false);
    return out;
}

const json* findImage(const json& root, const std::string& image) {
    // A node without the field counts as "", so an empty name would match the first such node.
    return findNode(root, [&](const json& n) { return n.value("image", "") == image; });
}

const json* findType(const json& root, const std::string& type) {
    return findNode(root, [&](const json& n) { return n.value("type", "") == type; });
}

}  // namespace tc::test
