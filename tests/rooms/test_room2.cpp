// Treatment room 2 played through the headless driver: what each tool does when picked, the
// smoking spray switching on and off over the film, the spade knocking the five candy bits off,
// the foam tool's bubbles and hum, the completion announced once, the back key, the room's
// building order, and the whole room from the lamp to the germ hunt in the normal and the tall
// layout (with screenshots of every tool at work).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include <cstdio>
#include <filesystem>

#include "PlayArea2.h"
#include "RoomDump.h"
#include "RoomScript.h"

using eng::Vec2;
using namespace tc::test;

namespace {

const RoomLayout kNormal{768, 1024};
const RoomLayout kTall{1080, 1920};
// Where the room's design puts its dirt, piece 1 first (what the tools are aimed at).
const std::vector<Vec2> kPieces = {
    {383.0f, 543.08f},  {370.02f, 622.95f}, {271.19f, 611.97f}, {251.72f, 481.68f}, {365.03f, 450.73f},
    {519.78f, 485.18f}, {477.35f, 609.97f}, {305.13f, 458.22f}, {468.36f, 459.22f},
};
const RoomTable& kTable = PlayArea2::roomTable();

struct Room : RoomDump {
    explicit Room(json d) : RoomDump(std::move(d), "PlayArea2", kTable) {}
    const json* spray() const { return held(2, {"Scree2_Tool1_1.png", "Scree2_Tool1_2.png"}); }
    const json* smoke() const {
        const json* s = spray();
        if (!s) return nullptr;
        for (const json& c : (*s)["children"])
            if (c.value("plist", "") == "Sprey_smok.plist") return &c;
        return nullptr;
    }
};

}  // namespace

// Each pick: its sound, the patient's face, the hint bubble's picture and the rings shown.
TEST(Room2, PickingEachToolStartsItsEffectsAndShowsItsHints) {
    struct Case {
        int tool;
        std::vector<std::string> effects;  // after the tap
        std::string hint;
        std::vector<int> rings;  // dirt rings shown; empty: the mouth ring
    };
    const Case cases[] = {
        {1, {"tap.mp3", "char_expr8.mp3", "Sfxlab_shower.mp3"}, "Hint_thumb_20.png", {}},
        {2, {"tap.mp3", "char_expr9.mp3"}, "Hint_thumb_5.png", {1}},
        {3, {"tap.mp3", "char_expr8.mp3"}, "Hint_thumb_7.png", {2, 3, 4, 5, 6}},
        {4, {"tap.mp3"}, "Hint_thumb_6.png", {7, 8, 9}},
        {5, {"tap.mp3", "char_expr9.mp3"}, "Hint_thumb_19.png", {}},
    };
    RoomScript s(kTable, kNormal, kPieces);
    s.lampOn();
    std::vector<double> at;
    for (const Case& c : cases) {
        at.push_back(s.now());
        s.pick(c.tool).wait(0.15).dump("pick" + std::to_string(c.tool) + ".json");
        s.up(s.thumb(c.tool)).wait(0.4);
    }
    at.push_back(s.now());
    const GameRun run = s.run("PlayArea2");
    ASSERT_RAN(run);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE("tool " + std::to_string(c.tool));
        const Room r(run.dump("pick" + std::to_string(c.tool) + ".json"));
        ASSERT_TRUE(r.ok());
        EXPECT_FALSE(visible(r.thumb(c.tool)));
        EXPECT_TRUE(visible(r.held(c.tool)));
        EXPECT_EQ(effectsFrom(run, at[k], at[k] + 0.1), c.effects);
        const json* bubble = r.child({c.hint});
        ASSERT_NE(bubble, nullptr);
        EXPECT_GT(num(bubble, "scaleY"), 0.0f);
        std::vector<Vec2> want;
        for (int i : c.rings) want.push_back(kPieces[static_cast<size_t>(i - 1)]);
        if (c.rings.empty()) want.push_back({380.01f, 530.0f});  // the mouth's ring
        EXPECT_EQ(r.visibleDirtRings(), want);
    }
    // The shower's sound loops until its stroke ends.
    const auto shower = loopTimeline(run, "Sfxlab_shower.mp3");
    ASSERT_EQ(shower.size(), 2u);
    EXPECT_EQ(shower[1].first, "stop");
}

// The smoking spray smokes, sounds and animates only while its nozzle is on the film; off the
// film it stops, back on it starts again and the film wears on from where it was. Once the film
// is gone the spray keeps going until the finger is lifted.
TEST(Room2, SmokingSpraySwitchesOnOverTheFilmAndKeepsGoingOnceItIsClean) {
    RoomScript s(kTable, kNormal, kPieces);
    const Vec2 on = s.fingerFor(2, s.piece(1));
    const Vec2 off = s.fingerFor(2, {620.0f, 860.0f});
    s.lampOn().pick(2).wait(0.1).move(off).dump("picked.json");
    const double firstOn = s.now();
    s.moves(on, 50).wait(0.3).dump("on50.json");
    const double firstOff = s.now();
    s.move(off).dump("off.json");
    s.moves(on, 50).wait(0.1).dump("on100.json");
    s.moves(on, 125).dump("on225.json");
    const double cleaning = s.now();
    s.move(on).dump("clean.json");
    s.move(off).move(off).wait(0.3).dump("stillOn.json");
    const double lifted = s.now();
    s.up(off).wait(0.1).dump("lifted.json");
    const GameRun run = s.run("PlayArea2");
    ASSERT_RAN(run);

    const Room picked(run.dump("picked.json"));
    ASSERT_TRUE(picked.ok());
    EXPECT_FALSE(visible(picked.smoke()));
    EXPECT_FLOAT_EQ(num(picked.smoke(), "scaleX"), -1.0f);
    EXPECT_EQ(image(picked.spray()), "Scree2_Tool1_1.png");

    const Room on50(run.dump("on50.json"));
    EXPECT_EQ(num(on50.dirt(1), "opacity"), 205);
    EXPECT_TRUE(visible(on50.smoke()));
    EXPECT_EQ(actions(on50.smoke()), 1);  // bobbing
    EXPECT_EQ(actions(on50.spray()), 1);  // frames
    // 0.3 s at 0.2 s a frame: the second frame shows.
    EXPECT_EQ(image(on50.spray()), "Scree2_Tool1_2.png");

    const Room offR(run.dump("off.json"));
    EXPECT_FALSE(visible(offR.smoke()));
    EXPECT_EQ(actions(offR.spray()), 0);
    EXPECT_EQ(image(offR.spray()), "Scree2_Tool1_1.png");
    EXPECT_EQ(num(offR.dirt(1), "opacity"), 205);

    const Room on100(run.dump("on100.json"));
    EXPECT_EQ(num(on100.dirt(1), "opacity"), 155);
    EXPECT_TRUE(visible(on100.smoke()));
    // Switched on twice, the smoke bobs once: no second bob stacked on the first.
    EXPECT_EQ(actions(on100.smoke()), 1);
    EXPECT_NEAR(num(on100.smoke(), "y"), num(picked.smoke(), "y") - 15.0f, 15.5f);

    const Room on225(run.dump("on225.json"));
    EXPECT_EQ(num(on225.dirt(1), "opacity"), 30);
    EXPECT_TRUE(visible(on225.dirt(1)));
    EXPECT_FALSE(visible(on225.mark(2)));

    const Room clean(run.dump("clean.json"));
    EXPECT_FALSE(visible(clean.dirt(1)));
    EXPECT_EQ(tag(clean.dirt(1)), 1);
    EXPECT_EQ(num(clean.dirt(1), "opacity"), 0);
    EXPECT_TRUE(visible(clean.mark(2)));
    EXPECT_EQ(tag(clean.mark(2)), 1);
    EXPECT_EQ(clean.particles("Clean.plist"), 1);
    EXPECT_EQ(effectsFrom(run, cleaning, cleaning + 0.01),
              (std::vector<std::string>{"object_tap_sparkle.mp3"}));

    const Room stillOn(run.dump("stillOn.json"));
    EXPECT_TRUE(visible(stillOn.smoke()));
    EXPECT_EQ(actions(stillOn.spray()), 1);

    const Room liftedR(run.dump("lifted.json"));
    EXPECT_FALSE(visible(liftedR.smoke()));

    // The hiss: on at the first contact, off when the nozzle left the film, on again, and on
    // until the finger was lifted although the film was long gone.
    const auto hiss = loopTimeline(run, "Tool1.mp3");
    ASSERT_EQ(hiss.size(), 4u);
    EXPECT_EQ(hiss[0].first, "start");
    EXPECT_NEAR(hiss[0].second, firstOn, 0.02);
    EXPECT_EQ(hiss[1].first, "stop");
    EXPECT_NEAR(hiss[1].second, firstOff, 0.02);
    EXPECT_EQ(hiss[2].first, "start");
    EXPECT_EQ(hiss[3].first, "stop");
    EXPECT_NEAR(hiss[3].second, lifted, 0.02);
    // Picked: weird; the film's first contact: pain, once in the stroke.
    EXPECT_EQ(voices(run), (std::vector<std::string>{"char_expr9.mp3", "char_expr7.mp3"}));
}

// The spade knocks each candy bit off at the first touch; each falls to y -120 in 1 s and is
// then hidden; the check mark waits for the fifth.
TEST(Room2, SpadeKnocksFiveCandyBitsOffAndIsDoneWithTheFifth) {
    RoomScript s(kTable, kNormal, kPieces);
    s.lampOn().pick(3).wait(0.1);
    for (int i = 2; i <= 5; ++i) s.move(s.fingerFor(3, s.piece(i))).wait(0.1);
    s.dump("four.json");
    const double knock = s.now();
    s.move(s.fingerFor(3, s.piece(6)));
    s.at(knock + 0.5).dump("falling.json");
    s.at(knock + 1.05).dump("fallen.json");
    s.up(s.fingerFor(3, s.piece(6))).wait(0.5);
    const GameRun run = s.run("PlayArea2");
    ASSERT_RAN(run);

    const Room four(run.dump("four.json"));
    ASSERT_TRUE(four.ok());
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(tag(four.dirt(i)), 1) << i;
    EXPECT_NE(tag(four.dirt(6)), 1);
    EXPECT_FALSE(visible(four.mark(3)));

    const Room falling(run.dump("falling.json"));
    EXPECT_TRUE(visible(falling.mark(3)));
    EXPECT_EQ(tag(falling.mark(3)), 1);
    const float y6 = s.piece(6).y;
    EXPECT_NEAR(num(falling.dirt(6), "y"), y6 + (-120.0f - y6) * 0.5f, 12.0f);  // half way in 0.5 s
    EXPECT_TRUE(visible(falling.dirt(6)));
    const Room fallen(run.dump("fallen.json"));
    EXPECT_FALSE(visible(fallen.dirt(6)));
    EXPECT_FLOAT_EQ(num(fallen.dirt(6), "y"), -120.0f);
    EXPECT_FLOAT_EQ(num(fallen.dirt(6), "x"), s.piece(6).x);
    EXPECT_EQ(countEffect(run, "object_tap_sparkle.mp3"), 5);
    // The other pieces are not the spade's.
    for (int i : {1, 7, 8, 9}) EXPECT_NE(tag(fallen.dirt(i)), 1) << i;
    // Picked: sad; the first candy: pain, once.
    EXPECT_EQ(voices(run), (std::vector<std::string>{"char_expr8.mp3", "char_expr7.mp3"}));
}

// The foam tool bubbles at most once a second on a piece however many moves arrive, wears the
// piece by one a move, hums only over tartar that is left, and makes the patient sad.
TEST(Room2, FoamToolBubblesOnceASecondAndHumsOnlyOverTartar) {
    RoomScript s(kTable, kNormal, kPieces);
    const Vec2 on7 = s.fingerFor(4, s.piece(7));
    const Vec2 on8 = s.fingerFor(4, s.piece(8));
    const Vec2 between = s.fingerFor(4, {390.0f, 700.0f});
    s.lampOn().pick(4).wait(0.1);
    const double humOn = s.now();
    s.moves(on7, 30).wait(0.1).dump("a.json");
    s.at(humOn + 0.6).moves(on7, 30).dump("b.json");
    s.at(humOn + 1.05).moves(on7, 30).dump("c.json");
    const double humOff = s.wait(0.1).now();
    s.move(between).wait(0.2);
    const double humAgain = s.now();
    s.move(on8).wait(0.2).up(on8).wait(0.3);
    const GameRun run = s.run("PlayArea2");
    ASSERT_RAN(run);

    const Room a(run.dump("a.json"));
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(num(a.dirt(7), "opacity"), 225);
    EXPECT_EQ(a.particles("effect_yayi_paomo1.plist"), 1);
    EXPECT_EQ(actions(a.dirt(7)), 1);  // the one-second wait
    const Room b(run.dump("b.json"));
    EXPECT_EQ(num(b.dirt(7), "opacity"), 195);
    EXPECT_EQ(b.particles("effect_yayi_paomo1.plist"), 1);  // still the first
    const Room c(run.dump("c.json"));
    EXPECT_EQ(num(c.dirt(7), "opacity"), 165);
    // A second second has begun: one more system, whether or not the first has died out.
    EXPECT_EQ(actions(c.dirt(7)), 1);
    EXPECT_GE(c.particles("effect_yayi_paomo1.plist"), 1);
    const json* newest = nullptr;
    for (const json& ch : (*c.layer)["children"])
        if (ch.value("plist", "") == "effect_yayi_paomo1.plist") newest = &ch;
    ASSERT_NE(newest, nullptr);
    EXPECT_FLOAT_EQ(num(newest, "x"), s.piece(7).x);
    EXPECT_FLOAT_EQ(num(newest, "y"), s.piece(7).y);

    const auto hum = loopTimeline(run, "Tool2.mp3");
    ASSERT_EQ(hum.size(), 4u);
    EXPECT_NEAR(hum[0].second, humOn, 0.02);
    EXPECT_EQ(hum[1].first, "stop");
    EXPECT_NEAR(hum[1].second, humOff, 0.02);
    EXPECT_EQ(hum[2].first, "start");
    EXPECT_NEAR(hum[2].second, humAgain, 0.02);
    EXPECT_EQ(hum[3].first, "stop");
    // No pick face; the first contact is sad, not pain.
    EXPECT_EQ(voices(run), (std::vector<std::string>{"char_expr8.mp3"}));
}

TEST(Room2, BackKeyAsksForTheAdFirstThenStopsTheSoundsAndLeaves) {
    RoomScript s(kTable, kNormal, kPieces);
    s.lampOn().pick(4).move(s.fingerFor(4, s.piece(9)));
    const double t = s.wait(0.2).now();
    s.back().wait(0.2);
    const GameRun run = s.run("PlayArea2");
    ASSERT_RAN(run);
    EXPECT_EQ(countEffect(run, "Tool2.mp3"), 1);
    const std::vector<std::string> after = tc::test::leaveSequence(run, t);
    ASSERT_GE(after.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 4),
              (std::vector<std::string>{"host showFullAd", "effects_stop_all", "effect tap.mp3",
                                        "scene LevelScreen"}));
}

// Draw order among equal z follows the order of building: the toothbrush, built right after the
// dirt, passes under the held tools; the next button, added after the hint bubble, over it.
TEST(Room2, BuildsInItsOwnOrder) {
    RoomScript s(kTable, kNormal, kPieces);
    s.dump("built.json");
    const GameRun run = s.run("PlayArea2");
    ASSERT_RAN(run);
    const Room r(run.dump("built.json"));
    ASSERT_TRUE(r.ok());
    expectDirtWhereDesigned(r, kPieces);
    // Children are listed in draw order: by z, then in the order they were added.
    const json& kids = (*r.layer)["children"];
    auto zOf = [&](int i) { return i >= 0 ? kids[static_cast<size_t>(i)]["z"].get<int>() : -1; };
    const int brush = r.indexOf("Latst_Tool.png");
    const int spray = r.indexOf("Scree2_Tool1_1.png");
    ASSERT_GE(brush, 0);
    EXPECT_EQ(zOf(brush), 10);
    EXPECT_EQ(zOf(spray), 10);
    EXPECT_LT(brush, spray) << "the toothbrush is built before the tools";
    const int bubble = r.indexOf("Hint_thumb_19.png"), next = r.indexOf("View_Next.png");
    EXPECT_EQ(zOf(bubble), 100);
    EXPECT_EQ(zOf(next), 100);
    EXPECT_LT(bubble, next) << "the next button is added after the hint bubble";
    EXPECT_FLOAT_EQ(num(r.next(), "x"), 720.0f);
    EXPECT_FLOAT_EQ(num(r.next(), "y"), 970.0f);
    EXPECT_FALSE(visible(r.smoke()));
}

// The whole room by script: the lamp, every tool on its dirt, the check marks, completion
// announced once, the next button, the toothbrush and the germ hunt.
void playRoom2(const RoomLayout& layout) {
    RoomScript s(kTable, layout, kPieces);
    const std::string prefix = layout.tall() ? "tall_" : "";
    s.screenshot(prefix + "0_dark.png").lampOn().screenshot(prefix + "1_lit.png");
    s.workWater(1, {20.0f, 0.0f}, prefix + "2_shower.png", 0.9);
    s.workOn(2, {1}, 226, prefix + "3_spray_");
    s.workOn(3, {2, 3, 4, 5, 6}, 2, prefix + "4_spade_");
    s.dump("before_last.json");
    s.workOn(4, {7, 8, 9}, 226, prefix + "5_foam_");
    s.dump("complete.json").screenshot(prefix + "6_complete.png");
    // One more return once complete: its check finds the room complete and adds nothing.
    s.pick(3).up(s.thumb(3)).wait(0.3).dump("again.json");
    s.workWater(5, {-20.0f, 0.0f}, prefix + "7_vacuum.png", 1.2);
    s.dump("after_return.json");
    s.tap({715.0f, 965.0f + layout.iphonePos()}).wait(0.6).screenshot(prefix + "8_finishing.png");
    s.brushIntoMouth(prefix + "9_toothbrush.png", prefix + "10_germ_hunt.png");
    const GameRun run = s.run("PlayArea2");
    ASSERT_RAN(run);
    std::printf("room 2 at %s played in %s\n", layout.size().c_str(), run.dir.c_str());

    const Room before(run.dump("before_last.json"));
    ASSERT_TRUE(before.ok());
    expectOneToolLeft(before, {2, 3}, 4);
    EXPECT_EQ(before.particles("view_complet.plist"), 0);

    const Room complete(run.dump("complete.json"));
    for (int i = 1; i <= 9; ++i) EXPECT_FALSE(visible(complete.dirt(i))) << i;
    expectMarksSetAndNextPulsing(complete, 2, 4);
    // Announced once, at the tray, though the foam tool's return checked again after its mark;
    // a later return adds no second announcement either (the first is still running).
    EXPECT_EQ(complete.particles("view_complet.plist"), 1);
    for (const json& c : (*complete.layer)["children"])
        if (c.value("plist", "") == "view_complet.plist") {
            EXPECT_FLOAT_EQ(c["x"].get<float>(), 384.0f);
            EXPECT_FLOAT_EQ(c["y"].get<float>(), 200.0f);
            EXPECT_EQ(c["z"].get<int>(), 10);
        }
    EXPECT_EQ(Room(run.dump("again.json")).particles("view_complet.plist"), 1);
    const Room afterReturn(run.dump("after_return.json"));
    EXPECT_EQ(actions(afterReturn.next()), 1);
    EXPECT_NEAR(num(afterReturn.water(), "scaleX"), 0.0f, 1e-4);
    EXPECT_EQ(countEffect(run, "object_tap_sparkle.mp3"), 9);
    expectEndsIn(run, "Find_View");
}

TEST(Room2, PlaysFromTheLampToTheGermHunt) {
    playRoom2(kNormal);
}
TEST(Room2, PlaysFromTheLampToTheGermHuntInTheTallLayout) {
    playRoom2(kTall);
}

TEST(Room2, WithoutItsPicturesTouchesAreSurvivedEachMissingPictureIsReportedOnceAndBackLeaves) {
    // An empty asset folder: every picture, particle file, skeleton and sound is missing.
    RoomScript s(kTable, kNormal, kPieces);
    s.lampOn().tap(s.thumb(2)).slide({150.0f, 260.0f}, {400.0f, 500.0f}, 0.3).up({400.0f, 500.0f});
    s.tap(s.thumb(3)).slide({390.0f, 260.0f}, {380.0f, 480.0f}, 0.3).up({380.0f, 480.0f});
    s.finishAndLeave("room.json");
    expectLeftWithoutAssets(s.runWithoutAssets("PlayArea2"), "PlayArea2", kTable,
                            {"Screen2_Dust1.png", "Play_Table.png"});
}
