// Whole headless runs against what a hostile tester throws at the game: a store that once
// crashed every start, signals, outputs aimed at things that are not files, the temporary
// files of killed writes, a full disk under the event log, a script of hour-long drags and a
// picture of a gigabyte. Each run must end as the contract says and leave nothing harmed.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Bounded.h"
#include "FullDisk.h"
#include "GameRun.h"
#include "PngBytes.h"
#include "eng/renderer/Texture2D.h"

namespace {

namespace fs = std::filesystem;
using tc::test::GameProcess;
using tc::test::GameRun;
using tc::test::json;
using tc::test::kAddressSanitized;
using tc::test::runGame;
using tc::test::RunOptions;

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The id of a process that has ended and been reaped: no process has it now.
pid_t goneProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Every line of the event log is a whole JSON object and the file ends with a newline.
void expectWholeLog(const GameRun& run) {
    const std::string text = contentsOf(run.path("events.jsonl"));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the log ends in the middle of a line";
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(run.events.size(), lines) << "a line of the log is not whole";
}

TEST(HostileRun, AStoreNestedTooDeepNoLongerStopsTheStart) {
    const std::string deep = "{\"k\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    RunOptions o;
    o.prepare = [&](const std::string& dir) { writeFile(dir + "/data/UserDefault.json", deep); };
    const GameRun run = runGame("2 quit", o);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.scenes(), (std::vector<std::string>{"SplashScreen", "MainScreen"}));
    EXPECT_EQ(json::parse(contentsOf(run.path("data/UserDefault.json"))), json({{"AdScaleRatio", 1.0}}));
    EXPECT_EQ(contentsOf(run.path("data/UserDefault.json.corrupt-1")), deep) << "the old store is lost";
    EXPECT_NE(run.errors.find("UserDefault.json.corrupt-1"), std::string::npos) << run.errors;
}

// SIGTERM and SIGINT end a run at once and cleanly: the store flushed, the event log whole,
// and the exit status of a process ended by that signal.
TEST(HostileRun, SigtermAndSigintEndTheRunCleanlyWithTheSignalsStatus) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        GameProcess game("999999 quit");
        ASSERT_GT(game.pid(), 0);
        // Wait for the main screen, so the signal comes in the middle of play.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (contentsOf(game.dir() + "/events.jsonl").find("MainScreen") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(::kill(game.pid(), sig), 0);
        const GameRun run = game.wait(30);
        EXPECT_EQ(run.status, 128 + sig) << "not ended by the signal; standard error:\n" << run.errors;
        expectWholeLog(run);
        ASSERT_FALSE(run.events.empty());
        EXPECT_EQ(run.events.back().value("ev", ""), "kv_flush") << "the store was not flushed at the end";
        EXPECT_EQ(json::parse(contentsOf(run.path("data/UserDefault.json"))).value("AdScaleRatio", 0.0), 1.0);
    }
}

// A screenshot or a dump refuses a target that is there and is not a regular file, and
// never writes through a link; as for any output that cannot be written, it is said on
// standard error and the run goes on.
TEST(HostileRun, ScreenshotsAndDumpsNeverReplaceWhatIsNotARegularFile) {
    const std::string outside = fs::temp_directory_path() / ("tc-outside-" + std::to_string(::getpid()));
    writeFile(outside, "precious");
    const bool root = ::geteuid() == 0;
    RunOptions o;
    o.prepare = [&](const std::string& dir) {
        ::mkfifo((dir + "/fifo.png").c_str(), 0644);
        fs::create_symlink(outside, dir + "/link.json");
        fs::create_directory(dir + "/adir");
        // A device node of our own (as /dev/null is), made only where the tests may make one.
        if (root) ::mknod((dir + "/dev.png").c_str(), S_IFCHR | 0666, makedev(1, 3));
    };
    const GameRun run = runGame(
        "0.1 screenshot fifo.png\n0.1 dump link.json\n0.1 dump adir\n0.1 screenshot dev.png\n"
        "0.2 screenshot good.png\n0.3 quit",
        o);
    // The run plays on past each refusal and ends with a failure naming the first.
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(
        run.errors.find("toothclinic: the screenshot fifo.png could not be written: not a regular file"),
        std::string::npos)
        << run.errors;
    EXPECT_EQ(fs::symlink_status(run.path("fifo.png")).type(), fs::file_type::fifo);
    EXPECT_EQ(fs::symlink_status(run.path("link.json")).type(), fs::file_type::symlink);
    EXPECT_EQ(fs::symlink_status(run.path("adir")).type(), fs::file_type::directory);
    if (root) {
        EXPECT_EQ(fs::symlink_status(run.path("dev.png")).type(), fs::file_type::character);
    }
    EXPECT_EQ(contentsOf(outside), "precious");
    EXPECT_GT(fs::file_size(run.path("good.png")), 1000u) << "a good target is still written";
    for (const char* name : {"fifo.png", "link.json", "adir"})
        EXPECT_NE(run.errors.find(std::string(name) + " is not a regular file"), std::string::npos)
            << name << "\n"
            << run.errors;
    fs::remove(outside);
}

// The temporary files that killed writes leave (a store, a picture, a copy into the album) are
// removed at the next start when the process that made them is gone; nothing else is touched.
TEST(HostileRun, StaleTemporaryFilesOfKilledWritesGoAtStartAndNothingElse) {
    const std::string dead = std::to_string(goneProcessId());
    const std::string alive = std::to_string(::getpid());
    const std::vector<std::string> stale = {"data/UserDefault.json.tmp" + dead,
                                            "data/Image_Save.png.tmp" + dead,
                                            "data/Pictures/Tooth Clinic/.saving-" + dead + ".png"};
    const std::vector<std::string> kept = {"data/UserDefault.json.tmp" + alive,
                                           "data/Pictures/Tooth Clinic/.saving-" + alive + ".png",
                                           "data/notes.tmp" + dead + "x",
                                           "data/keep.tmp",
                                           "data/Image_Save.png",
                                           "data/UserDefault.json.corrupt-1",
                                           "data/Pictures/Tooth Clinic/Tooth Clinic 2026-01-01 10-00-00.png",
                                           "data/Pictures/Tooth Clinic/.saving-" + dead + ".jpg",
                                           "other/UserDefault.json.tmp" + dead};
    RunOptions o;
    o.prepare = [&](const std::string& dir) {
        for (const std::string& f : stale) writeFile(dir + "/" + f, std::string(1000, 'x'));
        for (const std::string& f : kept) writeFile(dir + "/" + f, "keep");
        // Not regular files: a link and a folder with stale names stay.
        fs::create_symlink(dir + "/data/keep.tmp", dir + "/data/link.png.tmp" + dead);
        fs::create_directories(dir + "/data/folder.json.tmp" + dead);
    };
    const GameRun run = runGame("0.5 quit", o);
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const std::string& f : stale) EXPECT_FALSE(fs::exists(run.path(f))) << f;
    for (const std::string& f : kept) EXPECT_EQ(contentsOf(run.path(f)), "keep") << f;
    EXPECT_TRUE(fs::is_symlink(run.path("data/link.png.tmp" + dead)));
    EXPECT_TRUE(fs::is_directory(run.path("data/folder.json.tmp" + dead)));
}

TEST(HostileRun, AnEventLogCutShortByAFullDiskEndsTheRunWithAFailure) {
    RunOptions o;
    o.extra = {"--events", "/dev/full"};
    const GameRun run = runGame("2 quit", o);
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("the event log /dev/full is incomplete"), std::string::npos) << run.errors;
}

// A screenshot or dump the disk cannot take ends the run with status 1 and the reason; the file
// that was there is kept. Once the run said nothing and ended 0 with the last run's file there.
TEST(HostileRun, OutputsOntoAFullDiskEndTheRunWithAFailureAndKeepTheOldFile) {
    tc::test::FullDisk disk("shot.png", "the last run's shot");
    if (disk.path().empty()) GTEST_SKIP() << "no full disk to write onto: " << disk.whyNot();
    for (const std::string command : {"screenshot", "dump"}) {
        SCOPED_TRACE(command);
        const GameRun run = runGame("0.1 " + command + " " + disk.path() + "/shot.png\n0.2 quit");
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_NE(run.errors.find("/shot.png could not be written: No space left on device"),
                  std::string::npos)
            << run.errors;
        EXPECT_EQ(contentsOf(disk.path() + "/shot.png"), "the last run's shot");
    }
}

// The event log read by a reader that goes away (`--events /dev/stdout | head -2`): a write
// error like any other, status 1 with the reason, never death by SIGPIPE (status 141).
TEST(HostileRun, AnEventLogWhoseReaderGoesAwayEndsTheRunWithAFailure) {
    RunOptions o;
    o.prepare = [](const std::string& dir) { ::mkfifo((dir + "/events.fifo").c_str(), 0600); };
    o.extra = {"--events", "events.fifo"};
    // 300 KB of events, far more than a pipe holds: the game is still writing when the reader goes.
    std::string script;
    for (int i = 0; i < 3000; ++i)
        script += std::to_string(i * 0.05) + (i % 2 ? " foreground\n" : " background\n");
    GameProcess game(script + "150 quit", o);
    ASSERT_GT(game.pid(), 0);
    {
        // Opened once the game opens the other end; two lines read, then the reader is gone.
        const int fd = ::open((game.dir() + "/events.fifo").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        int lines = 0;
        char c = 0;
        while (lines < 2 && ::read(fd, &c, 1) == 1) lines += c == '\n';
        ::close(fd);
        EXPECT_EQ(lines, 2);
    }
    const GameRun run = game.wait(120);
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("the event log events.fifo is incomplete: Broken pipe"), std::string::npos)
        << run.errors;
}

// A run whose script is the FIFO script.fifo in its folder, and the FIFO's writing end.
RunOptions scriptFromAFifo() {
    RunOptions o;
    o.prepare = [](const std::string& dir) { ::mkfifo((dir + "/script.fifo").c_str(), 0600); };
    o.extra = {"--script", "script.fifo"};
    return o;
}
int openScriptFifo(GameProcess& game) {
    return ::open((game.dir() + "/script.fifo").c_str(), O_WRONLY | O_CLOEXEC);
}

// A script from a pipe plays as it is read: 100,000 lines written and the pipe still open, the
// game has already played on to the title screen (once it read to the end before it started).
TEST(HostileRun, AScriptFromAPipePlaysAsItIsRead) {
    GameProcess game("", scriptFromAFifo());
    ASSERT_GT(game.pid(), 0);
    const int fd = openScriptFifo(game);
    ASSERT_GE(fd, 0);
    std::string lines;
    for (int i = 0; i < 100000; ++i)
        lines += std::to_string(i / 1000.0) + " tap " + std::to_string(i % 700) + " 1000\n";
    for (size_t done = 0; done < lines.size();) {
        const ssize_t n = ::write(fd, lines.data() + done, lines.size() - done);
        ASSERT_GT(n, 0);
        done += static_cast<size_t>(n);
    }
    // Polled; the deadline is only for a game that does not play at all.
    bool played = false;
    for (int i = 0; i < 2400 && !played; ++i) {
        played = contentsOf(game.dir() + "/events.jsonl").find("MainScreen") != std::string::npos;
        if (!played) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string quit = "101 quit\n";
    EXPECT_EQ(::write(fd, quit.data(), quit.size()), static_cast<ssize_t>(quit.size()));
    ::close(fd);
    const GameRun run = game.wait(120);
    EXPECT_TRUE(played) << "nothing played before the script's end";
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.scenes().at(1), "MainScreen");
}

// An endless run of taps of one time, as `yes "0.5 tap 384 1010" | toothclinic --headless
// --script -` pipes them: the frames go on (the splash gives way to the title screen at 1.5 s
// while the taps still pour in) and the game's memory stays where a run's is (before, the taps'
// frame took every line as it came and never ended, holding each tap's up).
TEST(HostileRun, AnEndlessRunOfSameTimeTapsPlaysOnInBoundedMemory) {
    GameProcess game("", scriptFromAFifo());
    ASSERT_GT(game.pid(), 0);
    const int fd = openScriptFifo(game);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fcntl(fd, F_SETFL, O_NONBLOCK), 0);
    std::string chunk;
    while (chunk.size() < 65536) chunk += "0.5 tap 384 1010\n";
    const auto residentPeakKb = [&] {
        std::ifstream status("/proc/" + std::to_string(game.pid()) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
        return 0L;
    };
    long written = 0, peakAtTitle = 0;
    const long peakBeforeTaps = residentPeakKb();
    bool played = false;
    size_t at = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The taps flow until the title screen shows and then for 16 MB more, or to the deadline.
    while (std::chrono::steady_clock::now() < deadline && (!played || written < (16L << 20))) {
        const ssize_t n = ::write(fd, chunk.data() + at, chunk.size() - at);
        if (n > 0) {
            written += n;
            at = (at + static_cast<size_t>(n)) % chunk.size();
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (!played && contentsOf(game.dir() + "/events.jsonl").find("MainScreen") != std::string::npos) {
            played = true;
            peakAtTitle = residentPeakKb();
        }
    }
    const long peakAtEnd = residentPeakKb();
    // The script ends on a whole line: the rest of the chunk a write stopped in goes too.
    ASSERT_EQ(::fcntl(fd, F_SETFL, 0), 0);
    for (; at != 0 && at < chunk.size();) {
        const ssize_t n = ::write(fd, chunk.data() + at, chunk.size() - at);
        ASSERT_GT(n, 0);
        at += static_cast<size_t>(n);
    }
    ::close(fd);
    const GameRun run = game.wait(60);
    EXPECT_TRUE(played) << "the taps' frame never ended (" << written << " bytes of taps read)";
    EXPECT_EQ(run.status, 0) << run.errors;
    // 16 MB of taps read after the title came: the game holds no more than it did then, within
    // a little (before, each tap's up was kept: about 100 bytes a line, 90 MB here). Under the
    // address sanitizer freed memory waits in its quarantine, so there the resident peak grows
    // with every allocation made and says nothing about what is held.
    if (!kAddressSanitized) {
        EXPECT_LT(peakAtEnd - peakAtTitle, 16L << 10)
            << "resident peak " << peakBeforeTaps << " kB at the start, " << peakAtTitle
            << " kB at the title, " << peakAtEnd << " kB at the end";
    }
}

// 400 hour-long drags (10 KB of script) play one move per frame like any drag, in little memory.
TEST(HostileRun, AScriptOfHourLongDragsRunsLikeAnyOther) {
    std::string script;
    for (int i = 0; i < 400; ++i) script += "0.1 drag 10 10 700 900 3600\n";
    script += "2 dump end.json\n2 quit";
    const GameRun run = runGame(script);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.scenes(), (std::vector<std::string>{"SplashScreen", "MainScreen"}));
    EXPECT_TRUE(run.dump("end.json").is_object());
}

// A picture of 16384 x 16384 in place of the splash's page (the writable folder is searched
// first) is refused from its header when the splash is first drawn, said once, and the splash
// shows nothing where it would be.
TEST(HostileRun, APictureTooLargeToShowIsRefusedAndTheGameGoesOn) {
    RunOptions o;
    o.prepare = [&](const std::string& dir) {
        writeFile(dir + "/data/SplashIPAD.png", tc::test::makePng(16384, 16384, 1, 0));
    };
    const GameRun run = runGame("0.5 screenshot splash.png\n0.6 screenshot again.png\n2 quit", o);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.scenes(), (std::vector<std::string>{"SplashScreen", "MainScreen"}));
    // The splash is a page of its own: its header is held to the decoder's limits first.
    const std::string said = "SplashIPAD.png is too large (16384 x 16384, over 67108864 bytes decoded)";
    const size_t first = run.errors.find(said);
    EXPECT_NE(first, std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find(said, first + 1), std::string::npos) << "said twice";
    // Where the splash would be, the window's black.
    const std::string shot = contentsOf(run.path("splash.png"));
    eng::Image picture;
    ASSERT_TRUE(picture.decodePng(shot.data(), shot.size()));
    const uint8_t* centre =
        &picture.rgba[(static_cast<size_t>(512) * static_cast<size_t>(picture.width) + 384) * 4];
    EXPECT_EQ(centre[0] + centre[1] + centre[2], 0) << "the refused picture is shown";
}

}  // namespace
