// The framework's rules that hold in every registered room, in the normal and the tall layout,
// played through the headless driver: a play on a folder without the game's pictures is
// survived and left by the back key with each missing picture reported once; the next button
// and the toothbrush in the mouth finish the room into the germ hunt; the back key stops the
// sounds, asks for the ad and goes back to patient selection; the tall layout squeezes the room
// and lowers its tray.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "EveryRoom.h"
#include "RoomDump.h"
#include "RoomScript.h"

using eng::Vec2;
using namespace tc::test;

namespace {

// The next button, at the top right: raised with the tall layout's taller screen.
Vec2 nextButton(const RoomLayout& layout) {
    return layout.tall() ? Vec2{710.0f, 1127.0f} : Vec2{720.0f, 970.0f};
}

// Where the mouth is, for strokes that aim at no piece in particular.
constexpr Vec2 kMouth{400.0f, 500.0f};

}  // namespace

// An empty asset folder: every picture, particle file, skeleton and sound is missing. Every
// thumb is tapped and dragged to the mouth, the next button and the toothbrush tried, and the
// back key leaves: the run survives all of it, and the clinic's own pictures (the room, the
// chair, the tray's table) and the room's first piece of dirt are reported once each.
TEST_P(EveryRoom, WithoutItsPicturesTouchesAreSurvivedEachMissingPictureIsReportedOnceAndBackLeaves) {
    const RoomCase& c = GetParam();
    const RoomTable& table = c.table();
    const RoomLayout layout = layoutOf(c);
    RoomScript s(table, layout);
    s.lampOn();
    for (int n = 1; n <= table.tools(); ++n) {
        const Vec2 thumb = table.tool[n - 1].thumbPos;
        s.tap(thumb).down(thumb).slide(thumb, kMouth, 0.3).up(kMouth).wait(0.2);
    }
    s.tap(nextButton(layout)).wait(0.5).down(RoomScript::toothbrush());
    s.slide(RoomScript::toothbrush(), RoomScript::brushInMouth(), 0.3).up(RoomScript::brushInMouth());
    s.wait(0.2).dump("room.json").back().wait(0.2);
    char firstPiece[64];
    std::snprintf(firstPiece, sizeof firstPiece, table.dirtPattern, 1);
    expectLeftWithoutAssets(s.runWithoutAssets(c.scene), c.scene, table,
                            {"Play_Background.png", "Play_Chair.png", "Play_Table.png", firstPiece});
}

// Whatever is left to clean, the next button brings the toothbrush, and its head on the ring in
// the mouth hands the patient over to the germ hunt through a fade; not before.
TEST_P(EveryRoom, TheNextButtonAndTheToothbrushInTheMouthFinishTheRoomIntoTheGermHunt) {
    const RoomCase& c = GetParam();
    const RoomTable& table = c.table();
    const RoomLayout layout = layoutOf(c);
    RoomScript s(table, layout);
    s.lampOn().tap(nextButton(layout)).wait(0.6).dump("brush.json");
    const Vec2 brush = RoomScript::toothbrush(), mouth = RoomScript::brushInMouth();
    s.down(brush).slide(brush, mouth - Vec2{0.0f, 40.0f}, 0.5).wait(0.1).dump("short.json");
    const double reached = s.now();
    s.slide(mouth - Vec2{0.0f, 40.0f}, mouth, 0.2).wait(0.5);
    const GameRun run = s.run(c.scene);
    ASSERT_RAN(run);
    const RoomDump d(run.dump("brush.json"), c.scene, table);
    ASSERT_TRUE(d.ok());
    EXPECT_TRUE(visible(d.child("Latst_Tool.png")));
    EXPECT_TRUE(RoomDump(run.dump("short.json"), c.scene, table).ok()) << "left before the mouth";
    const std::vector<json> scenes = run.eventsOf("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().value("name", ""), "Find_View");
    EXPECT_EQ(scenes.back().value("transition", ""), "fade");
    EXPECT_GE(scenes.back()["t"].get<double>(), reached);
}

// The back key in the middle of a stroke: every sound stops, the tap sounds, the host is asked
// for its full-screen ad (each room has its order of the first three) and patient selection
// comes; nothing of the room's sounds plays on.
TEST_P(EveryRoom, BackKeyStopsTheSoundsAsksForTheAdAndGoesBackToPatientSelection) {
    const RoomCase& c = GetParam();
    const RoomTable& table = c.table();
    RoomScript s(table, layoutOf(c));
    const Vec2 thumb = s.thumb(2);
    s.lampOn().pick(2).slide(thumb, kMouth, 0.3);
    const double t = s.wait(0.2).now();
    s.back().wait(0.5);
    const GameRun run = s.run(c.scene);
    ASSERT_RAN(run);
    const std::vector<std::string> after = leaveSequence(run, t);
    ASSERT_GE(after.size(), 4u);
    std::vector<std::string> first(after.begin(), after.begin() + 3);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"effect tap.mp3", "effects_stop_all", "host showFullAd"}));
    EXPECT_EQ(after[3], "scene LevelScreen");
    EXPECT_EQ(run.scenes().back(), "LevelScreen");
    for (size_t i = 4; i < after.size(); ++i)
        EXPECT_EQ(after[i].rfind("effect ", 0), std::string::npos) << after[i];
}

// In the tall layout the room is squeezed to three quarters of its height with its background
// stretched to fill the screen, the tray lowered by 170 and the next button raised to the top
// corner at full size; in the normal layout none of that.
TEST_P(EveryRoom, TheTallLayoutSqueezesTheRoomLowersTheTrayAndRaisesTheNextButton) {
    const RoomCase& c = GetParam();
    const RoomTable& table = c.table();
    const RoomLayout layout = layoutOf(c);
    RoomScript s(table, layout);
    s.lampOn().dump("room.json");
    const GameRun run = s.run(c.scene);
    ASSERT_RAN(run);
    const RoomDump d(run.dump("room.json"), c.scene, table);
    ASSERT_TRUE(d.ok());
    EXPECT_FLOAT_EQ(num(d.layer, "scaleY"), layout.tall() ? 0.75f : 1.0f);
    EXPECT_FLOAT_EQ(num(d.tray(), "y"), layout.tall() ? -170.0f : 0.0f);
    const json* background = d.child("Play_Background.png");
    ASSERT_TRUE(background);
    if (layout.tall()) {
        EXPECT_GT(num(background, "scaleY"), 1.3f);
        EXPECT_FLOAT_EQ(num(d.next(), "x"), 710.0f);
        EXPECT_FLOAT_EQ(num(d.next(), "y"), 960.0f + layout.iphonePos());
        EXPECT_FLOAT_EQ(num(d.next(), "scaleX"), 1.0f);
    } else {
        EXPECT_FLOAT_EQ(num(background, "scaleY"), 1.0f);
        EXPECT_FLOAT_EQ(num(d.next(), "x"), 720.0f);
        EXPECT_FLOAT_EQ(num(d.next(), "y"), 970.0f);
    }
}
