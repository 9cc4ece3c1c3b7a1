// What checkRun() calls a fault, on made-up runs: a log, a standard error and an end dump written
// to a folder, as the game would leave them.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Monkey.h"

namespace {

using tc::test::GameRun;
using tc::test::json;

// One row of the table: the raw material of a made-up run and the verdict expected of it. Rows are
// filled by position, and fault comes after the two defaulted members, so a row has to spell out
// ended and status to reach it. A row that stops short leaves fault null and so expects a run
// without problems.
struct Fake {
    const char* what;
    std::vector<std::string> log;  // lines of events.jsonl, as written
    std::string errors;
    bool ended = true;  // end.json written
    int status = 0;
    const char* fault;  // a piece of the one problem expected; null: none
};

// Builds the run twice over, as files in its folder and as fields of the GameRun, so both have to
// tell the same story. The index keeps the rows' folders apart, and emptying the folder first
// stops an end.json left by an earlier test run from hiding a row with ended false.
GameRun fakeRun(const Fake& f, int index) {
    GameRun run;
    run.status = f.status;
    run.errors = f.errors;
    run.dir = ::testing::TempDir() + "monkey-check-" + std::to_string(index);
    std::filesystem::remove_all(run.dir);
    std::filesystem::create_directories(run.dir);
    std::ofstream log(run.path("events.jsonl"));
    for (const std::string& line : f.log) {
        log << line << "\n";
        // With exceptions off, a broken line comes back as a discarded value instead of throwing.
        // The line cut off at "fi is therefore written to the log file but never enters
        // run.events.
        json e = json::parse(line, nullptr, false);
        if (!e.is_discarded()) run.events.push_back(e);
    }
    // The unnamed stream is closed at the end of this statement, so the dump is complete on disk
    // before the run is returned.
    if (f.ended) std::ofstream(run.path("end.json")) << R"({"type":"Scene","children":[]})";
    return run;
}

const std::string kSplash = R"({"t":0.0,"ev":"scene","name":"SplashScreen","transition":"none"})";
const std::string kRoom = R"({"t":0.0,"ev":"scene","name":"PlayArea","transition":"none"})";
// Its id 4 is what the effect_stop row names to end this loop, and its time falls between kRoom at
// 0 and kLeave at 5, so rows can chain the three without time going back.
const std::string kShower = R"({"t":1.0,"ev":"effect","file":"Sfxlab_shower.mp3","id":4,"loop":true})";
const std::string kLeave = R"({"t":5.0,"ev":"scene","name":"LevelScreen","transition":"none"})";

TEST(MonkeyChecks, TellFaultsFromSoundRuns) {
    // The rows that expect null mark where a check must stay silent, next to similar rows that
    // must trip it: effects_stop_all ends a loop, effects_pause_all does not. Image_Save.png is
    // never created by fakeRun(), hence "on disk missing".
    const Fake fakes[] = {
        {"a loop stopped before its scene is left",
         {kSplash, kRoom, kShower, R"({"t":4.0,"ev":"effect_stop","id":4})", kLeave},
         "",
         true,
         0,
         nullptr},
        {"a loop stopped by stopping all",
         {kSplash, kRoom, kShower, R"({"t":5.0,"ev":"effects_stop_all"})", kLeave},
         "",
         true,
         0,
         nullptr},
        {"a loop still playing when the run ends in its scene",
         {kSplash, kRoom, kShower},
         "",
         true,
         0,
         nullptr},
        {"a loop started by a touch in the very frame its scene is left",
         {kSplash, kRoom, R"({"t":5.0,"ev":"effect","file":"Tool8.mp3","id":7,"loop":true})", kLeave},
         "",
         true,
         0,
         "Tool8.mp3 (started at t=5 in PlayArea)"},
        {"warnings are no fault",
         {kSplash, kRoom},
         "[warning] room PlayArea6 is not in this build\n",
         true,
         0,
         nullptr},
        {"a loop outliving its scene", {kSplash, kRoom, kShower, kLeave}, "", true, 0, "Sfxlab_shower.mp3"},
        {"a loop paused, never stopped",
         {kSplash, kRoom, kShower, R"({"t":2.0,"ev":"effects_pause_all"})", kLeave},
         "",
         true,
         0,
         "still plays"},
        {"a scene the game does not have",
         {kSplash, kRoom, R"({"t":3.0,"ev":"scene","name":"PlayArea9","transition":"none"})"},
         "",
         true,
         0,
         "PlayArea9"},
        {"started elsewhere", {kSplash, kLeave}, "", true, 0, "did not start in PlayArea"},
        {"a line that is not JSON",
         {kSplash, kRoom, R"({"t":1.0,"ev":"effect","fi)"},
         "",
         true,
         0,
         "not JSON"},
        {"an event without its fields",
         {kSplash, kRoom, R"({"t":1.0,"ev":"effect","file":"tap.mp3"})"},
         "",
         true,
         0,
         "positive id"},
        {"time going back",
         {kSplash, kRoom, R"({"t":3.0,"ev":"kv_flush"})", R"({"t":2.0,"ev":"kv_flush"})"},
         "",
         true,
         0,
         "time goes back"},
        {"an error logged",
         {kSplash, kRoom},
         "[error] assertion failed at Node.cpp:10\n",
         true,
         0,
         "assertion failed"},
        {"a sanitizer report",
         {kSplash, kRoom},
         "==1==ERROR: AddressSanitizer: heap-use-after-free\n",
         true,
         0,
         "heap-use-after-free"},
        {"a crash", {kSplash, kRoom}, "", true, 139, "exit status 139"},
        {"a run that stopped early", {kSplash, kRoom}, "", false, 0, "ended before its script"},
        {"a file reported but not on disk",
         {kSplash, kRoom, R"({"t":2.0,"ev":"file","name":"Image_Save.png","bytes":1200})"},
         "",
         true,
         0,
         "Image_Save.png reported with 1200 bytes, on disk missing"},
        {"the frame loop left stopped",
         {kSplash, kRoom, R"({"t":2.0,"ev":"loop","running":false})"},
         "",
         true,
         0,
         "frame loop is stopped"},
    };
    int index = 0;
    for (const Fake& f : fakes) {
        const std::vector<std::string> problems = tc::monkey::checkRun(fakeRun(f, index++), "PlayArea");
        if (!f.fault) {
            EXPECT_TRUE(problems.empty()) << f.what << ": " << (problems.empty() ? "" : problems[0]);
            continue;
        }
        // Exactly one problem is required, so a fault that also sets off a second check fails its
        // row. ASSERT leaves the test at once, which keeps problems[0] below from reading an empty
        // list but also skips the remaining rows.
        ASSERT_EQ(problems.size(), 1u) << f.what << ": " << ::testing::PrintToString(problems);
        EXPECT_NE(problems[0].find(f.fault), std::string::npos) << f.what << ": " << problems[0];
    }
}

}  // namespace
