// Faults random play found, each reduced to the few lines that show it, played as a player would.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "Monkey.h"

namespace {

using tc::test::GameRun;

struct Reduced {
    const char* what;
    const char* start;
    const char* script;  // ends with "dump end.json" so the checks know the run got there
};

// The back key and a finger landing on a tool in the same frame: the tool was picked in the
// scene already on its way out, and its looping sound played on in the patient selection.
const Reduced kReduced[] = {
    {"germ hunt: back key, and the shower picked in the same frame", "Find_View",
     "1 key back\n1 down 684 900\n1.5 up 684 900\n2 dump end.json\n2.1 quit"},
    {"room: back key, and the buzzer picked in the same frame", "PlayArea",
     "0.3 tap 384 924\n2 key back\n2 down 266 747\n2.5 up 266 747\n3 dump end.json\n3.1 quit"},
    {"room: back key, and the shower picked in the same frame, dragged on", "PlayArea",
     "0.3 tap 384 924\n2 key back\n2 down 60 780\n2 drag 60 780 300 500 1\n3.5 dump end.json\n3.6 quit"},
};

TEST(MonkeyReduced, NoLoopingSoundOutlivesItsScene) {
    for (const Reduced& r : kReduced) {
        tc::test::RunOptions options;
        options.start = r.start;
        const GameRun run = tc::test::runGame(r.script, options);
        const std::vector<std::string> problems = tc::monkey::checkRun(run, r.start);
        std::ostringstream report;
        for (const std::string& p : problems) report << "  " << p << "\n";
        EXPECT_TRUE(problems.empty()) << r.what << "\n" << report.str();
        const std::vector<std::string> scenes = run.scenes();
        EXPECT_EQ(scenes.back(), "LevelScreen") << r.what;
    }
}

// The back key pressed twice in one frame leaves once: one ad request, one scene change.
TEST(MonkeyReduced, BackTwiceInOneFrameLeavesOnce) {
    for (const char* start : {"Find_View", "PlayArea", "Teeth_Color", "LevelScreen"}) {
        tc::test::RunOptions options;
        options.start = start;
        const GameRun run = tc::test::runGame("1 key back\n1 key back\n1.5 dump end.json\n1.6 quit", options);
        EXPECT_TRUE(tc::monkey::checkRun(run, start).empty()) << start;
        const std::vector<std::string> scenes = run.scenes();
        const auto after = std::find(scenes.begin(), scenes.end(), start);
        ASSERT_NE(after, scenes.end()) << start;
        EXPECT_EQ(scenes.end() - after, 2) << start << ": one scene after it";
        EXPECT_LE(run.eventsOf("host").size(), 1u) << start;
    }
}

}  // namespace
