// Treatment room 4 played through the headless driver: what each tool does when picked, the
// scrubber's holder that stays on the tray, the scrubber's sound only over the stain that is
// left, the spade's two candy bits, the foam tool's bubbles once a second and its hum over clean
// tartar too, the hint rings moved onto their pieces, the back key, and the whole room from the
// lamp to the germ hunt in the normal and the tall layout (with screenshots of every tool).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include <cstdio>
#include <filesystem>

#include "PlayArea4.h"
#include "RoomDump.h"
#include "RoomScript.h"

using eng::Vec2;
using namespace tc::test;

namespace {

const RoomLayout kNormal{768, 1024};
const RoomLayout kTall{1080, 1920};
// Where the room's design puts its dirt, piece 1 first (what the tools are aimed at).
const std::vector<Vec2> kPieces = {
    {424.43f, 620.52f}, {313.62f, 615.53f}, {380.01f, 488.24f}, {275.18f, 610.04f},
    {479.34f, 612.03f}, {305.13f, 458.79f}, {468.86f, 461.28f},
};
const RoomTable& kTable = PlayArea4::roomTable();

struct Room : RoomDump {
    explicit Room(json d) : RoomDump(std::move(d), "PlayArea4", kTable) {}
};

}  // namespace

// Each pick: its sound, the patient's face, the hint bubble's picture, and the rings, which
// wait off screen until the hint moves them onto their pieces.
TEST(Room4, PickingEachToolStartsItsEffectsAndMovesItsRingsOntoItsPieces) {
    struct Case {
        int tool;
        std::vector<std::string> effects;  // after the tap
        std::string hint;
        std::vector<int> rings;  // dirt rings shown; empty: the mouth ring
    };
    const Case cases[] = {
        {1, {"tap.mp3", "char_expr8.mp3", "Sfxlab_shower.mp3"}, "Hint_thumb_20.png", {}},
        {2, {"tap.mp3", "char_expr9.mp3"}, "Hint_thumb_7.png", {1, 2}},
        {3, {"tap.mp3", "char_expr8.mp3"}, "Hint_thumb_10.png", {3}},
        {4, {"tap.mp3"}, "Hint_thumb_6.png", {4, 5, 6, 7}},
        {5, {"tap.mp3", "char_expr9.mp3"}, "Hint_thumb_19.png", {}},
    };
    RoomScript s(kTable, kNormal, kPieces);
    s.dump("built.json").lampOn();
    std::vector<double> at;
    for (const Case& c : cases) {
        at.push_back(s.now());
        s.pick(c.tool).wait(0.15).dump("pick" + std::to_string(c.tool) + ".json");
        s.up(s.thumb(c.tool)).wait(0.4);
    }
    const GameRun run = s.run("PlayArea4");
    ASSERT_RAN(run);

    const Room built(run.dump("built.json"));
    expectDirtWhereDesigned(built, kPieces);
    ASSERT_TRUE(built.ok());
    int away = 0;
    for (const json& c : (*built.layer)["children"])
        if (c.value("plist", "") == "Ring_Hint.plist" && c["x"].get<float>() == -200.0f) {
            ++away;
            EXPECT_FLOAT_EQ(c["y"].get<float>(), -400.0f);
            EXPECT_EQ(c["z"].get<int>(), 3);
            EXPECT_FALSE(c["visible"].get<bool>());
        }
    EXPECT_EQ(away, 7);

    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE("tool " + std::to_string(c.tool));
        const Room r(run.dump("pick" + std::to_string(c.tool) + ".json"));
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(visible(r.held(c.tool)));
        EXPECT_EQ(num(r.held(c.tool), "z"), 10.0f);
        EXPECT_EQ(effectsFrom(run, at[k], at[k] + 0.1), c.effects);
        const json* bubble = r.child({c.hint});
        ASSERT_NE(bubble, nullptr);
        EXPECT_GT(num(bubble, "scaleY"), 0.0f);
        std::vector<Vec2> want;
        for (int i : c.rings) want.push_back(kPieces[static_cast<size_t>(i - 1)]);
        if (c.rings.empty()) want.push_back({380.01f, 530.0f});  // the mouth's ring
        EXPECT_EQ(r.visibleDirtRings(), want);
    }
}

// Picking the scrubber leaves its holder on the tray, empty; released, the scrubber flies back
// at 1000 units a second and the holder gets it back when it lands, not before.
TEST(Room4, ScrubbersHolderStaysOnTheTrayAndGetsItBackWhenItLands) {
    RoomScript s(kTable, kNormal, kPieces);
    const Vec2 home{390.0f, 230.0f};                 // the scrubber's thumb
    const Vec2 release = home + Vec2{0.0f, 400.0f};  // 0.4 s away
    s.lampOn().pick(3).wait(0.1).dump("picked.json");
    s.slide(s.thumb(3), release, 0.2).up(release).wait(0.2).dump("flying.json");
    const double early = s.wait(0.05).now();
    s.tap(s.thumb(3)).wait(0.2).dump("landed.json");
    const double late = s.wait(0.05).now();
    s.pick(3).wait(0.1).dump("again.json");
    const GameRun run = s.run("PlayArea4");
    ASSERT_RAN(run);

    const Room picked(run.dump("picked.json"));
    ASSERT_TRUE(picked.ok());
    EXPECT_TRUE(visible(picked.thumb(3)));
    EXPECT_EQ(image(picked.thumb(3)), "Scree4_Thumb_Tool1_2.png");
    EXPECT_TRUE(visible(picked.held(3)));
    const Room flying(run.dump("flying.json"));
    EXPECT_EQ(image(flying.thumb(3)), "Scree4_Thumb_Tool1_2.png");
    EXPECT_EQ(actions(flying.thumb(3)), 1);
    EXPECT_NEAR(num(flying.held(3), "y"), home.y + 200.0f, 1000.0f / 60.0f + 0.5f);
    // The tap during the flight picks nothing.
    EXPECT_EQ(effectsFrom(run, early, late), std::vector<std::string>{});
    const Room landed(run.dump("landed.json"));
    EXPECT_EQ(image(landed.thumb(3)), "Scree4_Thumb_Tool1_1.png");
    EXPECT_TRUE(visible(landed.thumb(3)));
    EXPECT_FALSE(visible(landed.held(3)));
    EXPECT_EQ(actions(landed.thumb(3)), 0);
    const Room again(run.dump("again.json"));
    EXPECT_EQ(image(again.thumb(3)), "Scree4_Thumb_Tool1_2.png");
    EXPECT_EQ(effectsFrom(run, late), (std::vector<std::string>{"tap.mp3", "char_expr8.mp3"}));
}

// The scrubber works just above the finger and sounds only while it is on the stain that is
// left: off it, it stops; back on it, it starts; once the stain is gone, it is silent on it.
TEST(Room4, ScrubberSoundsOnlyOverTheStainThatIsLeft) {
    RoomScript s(kTable, kNormal, kPieces);
    const Vec2 on = s.fingerFor(3, s.piece(3));
    const Vec2 off = s.fingerFor(3, {600.0f, 800.0f});
    s.lampOn().pick(3).move(off);
    const double t0 = s.now();
    s.moves(on, 100).wait(0.1);
    const double t1 = s.now();
    s.move(off).wait(0.1).dump("off.json");
    const double t2 = s.now();
    s.moves(on, 124).dump("on224.json");
    const double t3 = s.wait(0.1).now();
    s.move(on).move(on).dump("clean.json");
    const double t4 = s.now();
    s.move(on).wait(0.1).move(off).move(on).wait(0.1).up(on).wait(0.5);
    const GameRun run = s.run("PlayArea4");
    ASSERT_RAN(run);

    const Room offR(run.dump("off.json"));
    ASSERT_TRUE(offR.ok());
    EXPECT_EQ(num(offR.dirt(3), "opacity"), 155);
    const Room on224(run.dump("on224.json"));
    EXPECT_EQ(num(on224.dirt(3), "opacity"), 31);
    EXPECT_FALSE(visible(on224.mark(3)));
    const Room clean(run.dump("clean.json"));
    EXPECT_FALSE(visible(clean.dirt(3)));
    EXPECT_EQ(tag(clean.dirt(3)), 1);
    EXPECT_EQ(num(clean.dirt(3), "opacity"), 0);
    EXPECT_TRUE(visible(clean.mark(3)));
    EXPECT_EQ(tag(clean.mark(3)), 1);
    EXPECT_EQ(clean.particles("Clean.plist"), 1);

    const auto scrub = loopTimeline(run, "Tool11.mp3");
    ASSERT_EQ(scrub.size(), 4u);
    EXPECT_NEAR(scrub[0].second, t0, 0.02);
    EXPECT_EQ(scrub[1].first, "stop");
    EXPECT_NEAR(scrub[1].second, t1, 0.02);
    EXPECT_EQ(scrub[2].first, "start");
    EXPECT_NEAR(scrub[2].second, t2, 0.02);
    // Still on at the move that wore the stain away; stopped by the next one, on the clean
    // piece, and not started again by coming back to it.
    EXPECT_GT(scrub[3].second, t3 + 0.001);
    EXPECT_EQ(scrub[3].first, "stop");
    EXPECT_NEAR(scrub[3].second, t4, 0.02);
    EXPECT_EQ(countEffect(run, "object_tap_sparkle.mp3"), 1);
    // Picked: sad; the stain's first contact: pain, once in the stroke.
    EXPECT_EQ(voices(run), (std::vector<std::string>{"char_expr8.mp3", "char_expr7.mp3"}));
}

// The spade knocks both candy bits off; each falls to y -120 in 1 s and is then hidden; the
// check mark comes with the second.
TEST(Room4, SpadeKnocksBothCandyBitsOffAndIsDoneWithTheSecond) {
    RoomScript s(kTable, kNormal, kPieces);
    s.lampOn().pick(2).wait(0.1).move(s.fingerFor(2, s.piece(1))).wait(0.2).dump("one.json");
    const double knock = s.now();
    s.move(s.fingerFor(2, s.piece(2)));
    s.at(knock + 0.5).dump("falling.json");
    s.at(knock + 1.05).dump("fallen.json");
    s.up(s.fingerFor(2, s.piece(2))).wait(0.5);
    const GameRun run = s.run("PlayArea4");
    ASSERT_RAN(run);

    const Room one(run.dump("one.json"));
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(tag(one.dirt(1)), 1);
    EXPECT_FALSE(visible(one.mark(2)));
    const Room falling(run.dump("falling.json"));
    EXPECT_TRUE(visible(falling.mark(2)));
    EXPECT_EQ(tag(falling.mark(2)), 1);
    const float y2 = s.piece(2).y;
    EXPECT_NEAR(num(falling.dirt(2), "y"), y2 + (-120.0f - y2) * 0.5f, 12.0f);
    const Room fallen(run.dump("fallen.json"));
    EXPECT_FALSE(visible(fallen.dirt(2)));
    EXPECT_FLOAT_EQ(num(fallen.dirt(2), "y"), -120.0f);
    EXPECT_FLOAT_EQ(num(fallen.dirt(2), "x"), s.piece(2).x);
    EXPECT_EQ(countEffect(run, "object_tap_sparkle.mp3"), 2);
    EXPECT_EQ(voices(run), (std::vector<std::string>{"char_expr9.mp3", "char_expr7.mp3"}));
}

// The foam tool bubbles at most once a second per piece, wears by one a move, and keeps
// humming over a piece already clean, which gets no more bubbles and no more wear.
TEST(Room4, FoamToolHumsOverCleanTartarButBubblesOnlyOnTartarLeft) {
    RoomScript s(kTable, kNormal, kPieces);
    const Vec2 on6 = s.fingerFor(4, s.piece(6));
    const Vec2 off = s.fingerFor(4, {390.0f, 700.0f});
    s.lampOn().pick(4).wait(0.1);
    const double t0 = s.now();
    s.moves(on6, 30).wait(0.1).dump("a.json");
    s.at(t0 + 0.6).moves(on6, 30).dump("b.json");
    s.at(t0 + 1.1).moves(on6, 166).dump("clean.json");  // 226 in all
    s.wait(0.1).moves(on6, 20).wait(1.6).dump("over_clean.json");
    const double t1 = s.now();
    s.move(off).wait(0.1).up(off).wait(0.5);
    const GameRun run = s.run("PlayArea4");
    ASSERT_RAN(run);

    const Room a(run.dump("a.json"));
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(num(a.dirt(6), "opacity"), 225);
    EXPECT_EQ(a.particles("effect_yayi_paomo1.plist"), 1);
    for (const json& c : (*a.layer)["children"])
        if (c.value("plist", "") == "effect_yayi_paomo1.plist") {
            EXPECT_EQ(c["z"].get<int>(), 1);
            EXPECT_FLOAT_EQ(c["x"].get<float>(), s.piece(6).x);
        }
    const Room b(run.dump("b.json"));
    EXPECT_EQ(num(b.dirt(6), "opacity"), 195);
    EXPECT_EQ(b.particles("effect_yayi_paomo1.plist"), 1);
    const Room clean(run.dump("clean.json"));
    EXPECT_FALSE(visible(clean.dirt(6)));
    EXPECT_EQ(tag(clean.dirt(6)), 1);
    EXPECT_NE(tag(clean.mark(4)), 1);  // one of four
    // Over the clean piece: no new bubbles (the last died out), no more wear.
    const Room overClean(run.dump("over_clean.json"));
    EXPECT_EQ(overClean.particles("effect_yayi_paomo1.plist"), 0);
    EXPECT_EQ(num(overClean.dirt(6), "opacity"), 0);
    // One hum from the first contact until the tool left the piece, clean or not.
    const auto hum = loopTimeline(run, "Tool2.mp3");
    ASSERT_EQ(hum.size(), 2u);
    EXPECT_NEAR(hum[0].second, t0, 0.02);
    EXPECT_EQ(hum[1].first, "stop");
    EXPECT_NEAR(hum[1].second, t1, 0.02);
    EXPECT_EQ(voices(run), (std::vector<std::string>{"char_expr8.mp3"}));
}

TEST(Room4, BackKeyAsksForTheAdFirstThenStopsTheSoundsAndLeaves) {
    RoomScript s(kTable, kNormal, kPieces);
    s.lampOn().pick(3).move(s.fingerFor(3, s.piece(3)));
    const double t = s.wait(0.2).now();
    s.back().wait(0.2);
    const GameRun run = s.run("PlayArea4");
    ASSERT_RAN(run);
    EXPECT_EQ(countEffect(run, "Tool11.mp3"), 1);
    const std::vector<std::string> after = tc::test::leaveSequence(run, t);
    ASSERT_GE(after.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 4),
              (std::vector<std::string>{"host showFullAd", "effects_stop_all", "effect tap.mp3",
                                        "scene LevelScreen"}));
}

// The whole room by script: the lamp, every tool on its dirt, the check marks, completion
// announced once, the next button, the toothbrush and the germ hunt.
void playRoom4(const RoomLayout& layout) {
    RoomScript s(kTable, layout, kPieces);
    const std::string prefix = layout.tall() ? "tall_" : "";
    s.screenshot(prefix + "0_dark.png").lampOn().screenshot(prefix + "1_lit.png");
    s.workWater(1, {20.0f, 0.0f}, prefix + "2_shower.png", 0.9);
    s.workOn(2, {1, 2}, 2, prefix + "3_spade_");
    s.workOn(3, {3}, 226, prefix + "4_scrubber_");
    s.dump("before_last.json");
    s.workOn(4, {4, 5, 6, 7}, 226, prefix + "5_foam_");
    s.dump("complete.json").screenshot(prefix + "6_complete.png");
    s.pick(2).up(s.thumb(2)).wait(0.3).dump("again.json");
    s.workWater(5, {-20.0f, 0.0f}, prefix + "7_vacuum.png", 1.2);
    s.dump("after_return.json");
    s.tap({715.0f, 965.0f + layout.iphonePos()}).wait(0.6).screenshot(prefix + "8_finishing.png");
    s.brushIntoMouth(prefix + "9_toothbrush.png", prefix + "10_germ_hunt.png");
    const GameRun run = s.run("PlayArea4");
    ASSERT_RAN(run);
    std::printf("room 4 at %s played in %s\n", layout.size().c_str(), run.dir.c_str());

    const Room before(run.dump("before_last.json"));
    ASSERT_TRUE(before.ok());
    expectOneToolLeft(before, {2, 3}, 4);
    EXPECT_EQ(before.particles("view_complet.plist"), 0);

    const Room complete(run.dump("complete.json"));
    for (int i = 1; i <= 7; ++i) EXPECT_FALSE(visible(complete.dirt(i))) << i;
    expectMarksSetAndNextPulsing(complete, 2, 4);
    EXPECT_EQ(image(complete.thumb(3)), "Scree4_Thumb_Tool1_1.png");
    EXPECT_EQ(complete.particles("view_complet.plist"), 1);
    EXPECT_EQ(Room(run.dump("again.json")).particles("view_complet.plist"), 1);
    const Room afterReturn(run.dump("after_return.json"));
    EXPECT_EQ(actions(afterReturn.next()), 1);
    EXPECT_NEAR(num(afterReturn.water(), "scaleX"), 0.0f, 1e-4);
    EXPECT_EQ(countEffect(run, "object_tap_sparkle.mp3"), 7);
    expectEndsIn(run, "Find_View");
}

TEST(Room4, PlaysFromTheLampToTheGermHunt) {
    playRoom4(kNormal);
}
TEST(Room4, PlaysFromTheLampToTheGermHuntInTheTallLayout) {
    playRoom4(kTall);
}

TEST(Room4, WithoutItsPicturesTouchesAreSurvivedEachMissingPictureIsReportedOnceAndBackLeaves) {
    // An empty asset folder: every picture, particle file, skeleton and sound is missing.
    RoomScript s(kTable, kNormal, kPieces);
    s.lampOn().tap(s.thumb(2)).slide({150.0f, 260.0f}, {400.0f, 500.0f}, 0.3).up({400.0f, 500.0f});
    s.tap(s.thumb(3)).slide({390.0f, 260.0f}, {380.0f, 480.0f}, 0.3).up({380.0f, 480.0f});
    s.finishAndLeave("room.json");
    expectLeftWithoutAssets(s.runWithoutAssets("PlayArea4"), "PlayArea4", kTable,
                            {"Screen4_Dust1.png", "Latst_Tool.png"});
}
