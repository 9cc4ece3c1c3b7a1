// What every treatment room shows a child who does not know what to do next, and which tool a
// press picks, played through the headless driver in every registered room and both layouts: a press
// where two thumbs overlap picks the one drawn in front; after the next button the whole
// toothbrush lies on the tray with its ring in the mouth and the hand on it until it is used; a
// room left alone for a few seconds points the hand at the lamp, then at a tool still to use;
// the vacuum's bubbles show in its tube.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../assets/ArtPicture.h"
#include "BuiltPictures.h"
#include "EveryRoom.h"
#include "PlayArea.h"
#include "PlayArea2.h"
#include "PlayArea3.h"
#include "PlayArea4.h"
#include "PlayArea5.h"
#include "PlayArea6.h"
#include "RoomDump.h"
#include "RoomScript.h"

using eng::Vec2;
using namespace tc::test;

namespace {

bool thumbsBuilt(const RoomTable& t) {
    for (int n = 1; n <= t.tools(); ++n)
        if (!pictureBuilt(roomAssetDir(), t.tool[n - 1].thumbImage)) return false;
    return true;
}

// The hand's fingertip, from its place in a dump: 43 left of and 48 above the hand.
Vec2 fingertip(const json* hand) {
    return {num(hand, "x") - 43.0f, num(hand, "y") + 48.0f};
}

bool inBox(const json* node, Vec2 p, Vec2 offset = {}) {
    if (!node) return false;
    const json& b = (*node)["box"];
    const float x = b[0].get<float>() + offset.x, y = b[1].get<float>() + offset.y;
    return p.x >= x && p.x <= x + b[2].get<float>() && p.y >= y && p.y <= y + b[3].get<float>();
}

}  // namespace

// Every pair of thumbs painted over each other on the tray: a press where both show picks the
// one drawn in front.
TEST_P(EveryRoom, APressWhereThumbsOverlapPicksTheOneDrawnInFront) {
    const RoomCase& c = GetParam();
    const RoomTable& table = c.table();
    if (!thumbsBuilt(table)) GTEST_SKIP() << "a thumb's picture is not built";
    RoomScript s(table, layoutOf(c));
    const std::vector<RoomScript::Overlap> overlaps = s.overlaps();
    if (overlaps.empty()) GTEST_SKIP() << "no thumbs overlap in " << caseName(c);
    s.lampOn();
    for (size_t i = 0; i < overlaps.size(); ++i) {
        s.down(overlaps[i].at).wait(0.1).dump("press" + std::to_string(i) + ".json");
        s.up(overlaps[i].at).wait(1.5);
    }
    const GameRun run = s.run(c.scene);
    ASSERT_RAN(run);
    for (size_t i = 0; i < overlaps.size(); ++i) {
        const RoomScript::Overlap& o = overlaps[i];
        const RoomDump d(run.dump("press" + std::to_string(i) + ".json"), c.scene, table);
        ASSERT_TRUE(d.ok());
        EXPECT_TRUE(visible(d.held(o.front)))
            << "tool " << o.front << " over tool " << o.back << " at " << o.at.x << "," << o.at.y;
        EXPECT_FALSE(visible(d.held(o.back))) << "tool " << o.back << " under tool " << o.front;
    }
}

// Left alone, each room points the hand at the lamp, and once it is on at the first tool with
// work left; the next button brings the whole toothbrush onto the tray, its ring in the mouth
// and the hand on it, and they show again when it is let go short of the mouth.
TEST_P(EveryRoom, LeftAloneTheHandShowsTheNextThingToDo) {
    const RoomCase& c = GetParam();
    const RoomTable& table = c.table();
    if (!thumbsBuilt(table)) GTEST_SKIP() << "a thumb's picture is not built";
    const RoomLayout layout = layoutOf(c);
    RoomScript s(table, layout);
    s.wait(6.0).dump("dark.json");
    s.lampOn().wait(2.0).dump("soon.json").wait(3.0).dump("lit.json");
    // The next button: at the top right, raised with the tall layout's taller screen.
    s.tap(layout.tall() ? Vec2{710.0f, 1127.0f} : Vec2{720.0f, 970.0f}).wait(0.6).dump("brush.json");
    s.down(RoomScript::toothbrush()).wait(0.1).dump("held.json");
    s.slide(RoomScript::toothbrush(), {380.0f, 300.0f}, 0.3)
        .up({380.0f, 300.0f})
        .wait(0.1)
        .dump("missed.json");
    const GameRun run = s.run(c.scene);
    ASSERT_RAN(run);
    auto hand = [](const RoomDump& d) { return d.child("Inidication_hand.png"); };
    auto brushRing = [](const RoomDump& d) -> const json* {
        for (const json* r : d.particleNodes("Ring_Hint.plist"))
            if (num(r, "x") == 377.01f && num(r, "y") == 545.0f) return r;
        return nullptr;
    };

    const RoomDump dark(run.dump("dark.json"), c.scene, table);
    ASSERT_TRUE(dark.ok());
    ASSERT_TRUE(visible(hand(dark)));
    const Vec2 onLamp = fingertip(hand(dark));
    EXPECT_LT(onLamp.distance({100.0f, 900.0f}), 20.0f) << onLamp.x << "," << onLamp.y;

    // Just after the lamp the hand waits: the child is busy.
    EXPECT_FALSE(visible(hand(RoomDump(run.dump("soon.json"), c.scene, table))));
    const RoomDump lit(run.dump("lit.json"), c.scene, table);
    ASSERT_TRUE(visible(hand(lit)));
    // On tool 2's thumb (the first whose work is not done): inside its box on the tray.
    const Vec2 trayAt{0.0f, num(lit.tray(), "y")};
    EXPECT_TRUE(inBox(lit.thumb(2), fingertip(hand(lit)), trayAt))
        << fingertip(hand(lit)).x << "," << fingertip(hand(lit)).y;

    const RoomDump brush(run.dump("brush.json"), c.scene, table);
    const json* tool = brush.child("Latst_Tool.png");
    ASSERT_TRUE(tool);
    // The whole toothbrush is on screen (the tall layout's room reaches below its y 0).
    const float bottom = layout.tall() ? 512.0f - 512.0f / 0.75f : 0.0f;
    const json& box = (*tool)["box"];
    EXPECT_GE(box[0].get<float>(), 0.0f);
    EXPECT_LE(box[0].get<float>() + box[2].get<float>(), 768.0f);
    EXPECT_GE(box[1].get<float>(), bottom);
    EXPECT_TRUE(visible(brushRing(brush)));
    ASSERT_TRUE(visible(hand(brush)));
    EXPECT_TRUE(inBox(tool, fingertip(hand(brush))));

    const RoomDump held(run.dump("held.json"), c.scene, table);
    EXPECT_FALSE(visible(hand(held)));
    const RoomDump missed(run.dump("missed.json"), c.scene, table);
    EXPECT_TRUE(visible(brushRing(missed)));
    EXPECT_TRUE(visible(hand(missed)));
    EXPECT_TRUE(inBox(missed.child("Latst_Tool.png"), fingertip(hand(missed))));
}

// The vacuum at work on the water: its bubbles ride in its tube where the room puts them (read
// from the held vacuum in the dump), and on screen.
TEST_P(EveryRoom, TheVacuumsBubblesShowInItsTubeOnScreen) {
    const RoomCase& c = GetParam();
    const RoomTable& table = c.table();
    if (!thumbsBuilt(table) || !built("LastFlow_Animation1.png")) GTEST_SKIP() << "a picture is not built";
    const RoomLayout layout = layoutOf(c);
    RoomScript s(table, layout);
    const int vacuum = table.tools();
    const Vec2 f = s.fingerFor(vacuum, RoomScript::water());
    s.lampOn().pick(vacuum).slide(s.thumb(vacuum), f, 0.3).wait(0.2).dump("working.json");
    const GameRun run = s.run(c.scene);
    ASSERT_RAN(run);
    const RoomDump d(run.dump("working.json"), c.scene, table);
    ASSERT_TRUE(d.ok());
    const json* held = d.held(vacuum);
    ASSERT_TRUE(visible(held));
    const json* flow = nullptr;
    for (int k = 1; k <= 3 && !flow; ++k)
        flow = withImage(*held, "LastFlow_Animation" + std::to_string(k) + ".png");
    ASSERT_TRUE(visible(flow));
    expectFlowInsideVacuumTube({num(flow, "x"), num(flow, "y")});
    // The window in world units: 768 x 1024 whatever the layout.
    const json& w = (*flow)["wbox"];
    EXPECT_GE(w[0].get<float>(), 0.0f);
    EXPECT_GE(w[1].get<float>(), 0.0f);
    EXPECT_LE(w[0].get<float>() + w[2].get<float>(), 768.0f);
    EXPECT_LE(w[1].get<float>() + w[3].get<float>(), 1024.0f);
}

INSTANTIATE_TEST_SUITE_P(Rooms, EveryRoom, ::testing::ValuesIn(everyRoomCase()),
                         [](const ::testing::TestParamInfo<RoomCase>& i) { return caseName(i.param); });

// Room 3's drill lies over the shower's head: most presses on the drill's thumb landed there.
TEST(Room3Tray, ThePressOnTheDrillOverTheShowerPicksTheDrill) {
    const RoomTable& table = PlayArea3::roomTable();
    if (!thumbsBuilt(table)) GTEST_SKIP() << "a thumb's picture is not built";
    RoomScript s(table, RoomLayout{768, 1024});
    bool drillOverShower = false;
    for (const RoomScript::Overlap& o : s.overlaps()) drillOverShower |= o.back == 1 && o.front == 2;
    EXPECT_TRUE(drillOverShower);
    const Vec2 press{86.0f, 250.0f};  // on both pictures
    ASSERT_TRUE(s.painted(1, press) && s.painted(2, press));
    s.lampOn().down(press).wait(0.1).dump("press.json");
    const GameRun run = s.run("PlayArea3");
    ASSERT_RAN(run);
    const RoomDump d(run.dump("press.json"), "PlayArea3", table);
    EXPECT_TRUE(visible(d.held(2)));
    EXPECT_FALSE(visible(d.held(1)));
}

// Every tool that stops rising at a height, in every room and both layouts: a unit below its
// limit (less the tall layout's 167) it still follows the finger, a unit above it stays where it
// was; its working tip stays with it or follows the finger, as the tool is designed.
TEST(HeightLimits, EachToolFollowsAUnitBelowItsLimitAndStopsAUnitAbove) {
    struct Row {
        const char* scene;
        const RoomTable& (*table)();
        int tool;
        float limit;
        Vec2 tip;  // from the finger
        bool tipStops;
    };
    const Row rows[] = {
        {"PlayArea", &PlayArea::roomTable, 4, 800.0f, {-35.0f, 260.0f}, true},       // the spray
        {"PlayArea", &PlayArea::roomTable, 6, 1000.0f, {-100.0f, 180.0f}, false},    // the vacuum
        {"PlayArea2", &PlayArea2::roomTable, 5, 1000.0f, {-100.0f, 180.0f}, false},  // the vacuum
        {"PlayArea3", &PlayArea3::roomTable, 6, 920.0f, {-175.0f, 103.0f}, true},    // the dryer
        {"PlayArea3", &PlayArea3::roomTable, 7, 1000.0f, {-130.0f, 200.0f}, false},  // the vacuum
        {"PlayArea4", &PlayArea4::roomTable, 5, 1000.0f, {-100.0f, 180.0f}, false},  // the vacuum
        {"PlayArea5", &PlayArea5::roomTable, 3, 800.0f, {-35.0f, 260.0f}, true},     // the spray
        {"PlayArea5", &PlayArea5::roomTable, 7, 1000.0f, {-100.0f, 180.0f}, false},  // the vacuum
        {"PlayArea6", &PlayArea6::roomTable, 5, 1000.0f, {-130.0f, 200.0f}, false},  // the vacuum
    };
    for (const Row& r : rows)
        for (const RoomLayout& layout : {RoomLayout{768, 1024}, RoomLayout{640, 1136}}) {
            SCOPED_TRACE(std::string(r.scene) + " tool " + std::to_string(r.tool) + " " + layout.size());
            const RoomTable& table = r.table();
            if (!pictureBuilt(roomAssetDir(), table.tool[r.tool - 1].thumbImage)) continue;
            const float limit = r.limit - layout.iphonePos();
            RoomScript s(table, layout);
            s.lampOn().pick(r.tool).move({300.0f, 500.0f}).move({320.0f, limit - 1.0f}).dump("below.json");
            s.move({340.0f, limit + 1.0f}).dump("above.json");
            const GameRun run = s.run(r.scene);
            ASSERT_RAN(run);
            const RoomDump below(run.dump("below.json"), r.scene, table);
            ASSERT_TRUE(below.ok());
            EXPECT_NEAR(num(below.held(r.tool), "y"), limit - 1.0f, 0.05);
            EXPECT_NEAR(num(below.tip(), "y"), limit - 1.0f + r.tip.y, 0.05);
            const RoomDump above(run.dump("above.json"), r.scene, table);
            EXPECT_NEAR(num(above.held(r.tool), "x"), 340.0f, 0.05);
            EXPECT_NEAR(num(above.held(r.tool), "y"), limit - 1.0f, 0.05);
            EXPECT_NEAR(num(above.tip(), "x"), 340.0f + r.tip.x, 0.05);
            EXPECT_NEAR(num(above.tip(), "y"), (r.tipStops ? limit - 1.0f : limit + 1.0f) + r.tip.y, 0.05);
        }
}
