// The executable in a real window: an X server of its own (Xvfb) for the test, the game run
// without --headless on the wall clock with a script, and its screenshots compared with a
// headless run's, which must show exactly what the window shows.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "GameRun.h"

// Last: it brings Xlib, whose macros (None, Bool ...) clash with names in the headers above.
#include "WindowSession.h"

namespace {

using WindowedRun = tc::test::WindowTest;
using tc::test::bytesOf;

TEST_F(WindowedRun, AWindowShowsWhatAHeadlessRunShowsAndReportsTheSameStart) {
    if (!display()) GTEST_SKIP() << "no Xvfb here";
    const std::string script = "0.5 screenshot splash.png\n1 dump splash.json\n4 dump last.json\n4 quit\n";
    const std::string dir = runDir("tc-window-", script);
    ASSERT_EQ(tc::test::waitForGame(launch(dir, {"--size", "600x800"})), 0) << bytesOf(dir + "/stderr.txt");

    tc::test::RunOptions o;
    o.size = "600x800";
    const tc::test::GameRun headless = tc::test::runGame(script, o);
    ASSERT_EQ(headless.status, 0) << headless.errors;

    const std::string shot = bytesOf(dir + "/splash.png");
    ASSERT_FALSE(shot.empty()) << bytesOf(dir + "/stderr.txt");
    EXPECT_EQ(shot, bytesOf(headless.path("splash.png"))) << "the window and the offscreen surface differ";
    EXPECT_EQ(tc::test::json::parse(bytesOf(dir + "/splash.json"), nullptr, false),
              headless.dump("splash.json"));

    // The same start, on the wall clock: the first events are those of the headless run.
    std::ifstream events(dir + "/events.jsonl");
    std::vector<tc::test::json> windowed;
    for (std::string line; std::getline(events, line);) windowed.push_back(tc::test::json::parse(line));
    ASSERT_GE(windowed.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(windowed[i], headless.events[i]) << i;
    bool mainScreen = false;
    for (const auto& e : windowed) mainScreen = mainScreen || e.value("name", "") == "MainScreen";
    EXPECT_TRUE(mainScreen) << "the splash gave way in the window too";
    EXPECT_TRUE(tc::test::json::parse(bytesOf(dir + "/last.json"), nullptr, false).is_object())
        << "a dump asked for with the quit is still written";
}

// In a window too, SIGTERM ends the game as a signal does (not as a closed window), with the
// store flushed and the event log whole.
TEST_F(WindowedRun, SigtermEndsTheWindowedGameWithTheSignalsStatus) {
    if (!display()) GTEST_SKIP() << "no Xvfb here";
    const std::string dir = runDir("tc-window-term-", "600 quit\n");
    const pid_t pid = launch(dir, {"--size", "300x400"});
    ASSERT_GT(pid, 0);
    tc::test::waitUntil(
        [&] { return bytesOf(dir + "/events.jsonl").find("MainScreen") != std::string::npos; }, 60);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (::waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (std::chrono::steady_clock::now() >= end) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status << "\n"
                                                                    << bytesOf(dir + "/stderr.txt");
    const std::string log = bytesOf(dir + "/events.jsonl");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n');
    const auto lastLine = log.substr(log.rfind('\n', log.size() - 2) + 1);
    EXPECT_NE(lastLine.find("kv_flush"), std::string::npos) << lastLine;
}

}  // namespace
