// Treatment room 1 played through the headless driver: the lamp, the next button and the
// finishing toothbrush, the tools' return flight, the wear, knock-off and water rules, the
// patients' voices, the back key, and the whole room from the lamp to the germ hunt in the
// normal and the tall layout.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "PlayArea.h"
#include "RoomDump.h"
#include "RoomScript.h"
#include "SceneDirectory.h"
#include "eng/renderer/Texture2D.h"

using eng::Vec2;
using namespace tc::test;

namespace {

const RoomLayout kNormal{768, 1024};
const RoomLayout kTall{640, 1136};
// Where the room's design puts its dirt, piece 1 first (what the tools are aimed at).
const std::vector<Vec2> kPieces = {
    {466.86f, 461.28f}, {480.84f, 614.03f}, {421.94f, 619.02f}, {515.78f, 468.27f}, {231.25f, 603.05f},
    {321.1f, 623.01f},  {340.07f, 478.25f}, {274.18f, 612.03f}, {375.01f, 625.01f},
};
// Where the thumbs lie on the tray, tool 1 first.
const Vec2 kThumbAt[6] = {{30.58f, 235.65f},  {152.38f, 262.59f}, {266.21f, 277.57f},
                          {421.94f, 276.58f}, {581.68f, 250.63f}, {761.38f, 130.82f}};

// Room 1 as a dump shows it.
struct Room : RoomDump {
    explicit Room(json d) : RoomDump(std::move(d), "PlayArea", PlayArea::roomTable()) {}
    // Thumb n while it shows its own picture.
    const json* thumb(int n) const { return thumbShowing(n); }
    const json* finish() const { return child("Latst_Tool.png"); }
    const json* glow() const { return child("Play_Light_Ras.png"); }
    const json* hand() const { return child("Inidication_hand.png"); }
};

}  // namespace

TEST(Room1, FirstTouchSwitchesTheLampOnAndPicksNothing) {
    RoomScript s(PlayArea::roomTable(), kNormal, kPieces);
    // The first touch lands where thumb 2 will lie once the tray is in.
    s.dump("dark.json").wait(0.1).tap(s.thumb(2)).wait(0.6).dump("lit.json");
    const double secondTouch = s.wait(0.1).now();
    s.pick(2).wait(0.1).dump("picked.json");
    const GameRun run = s.run("PlayArea");
    ASSERT_RAN(run);

    const Room dark(run.dump("dark.json"));
    ASSERT_TRUE(dark.ok());
    expectDirtWhereDesigned(dark, kPieces);
    EXPECT_EQ(num(dark.glow(), "opacity"), 0);
    EXPECT_TRUE(visible(dark.hand()));
    EXPECT_EQ(actions(dark.hand()), 1);  // pulsing
    for (int n = 1; n <= 6; ++n) EXPECT_FLOAT_EQ(num(dark.thumb(n), "y"), -500.0f) << n;

    const Room lit(run.dump("lit.json"));
    EXPECT_EQ(num(lit.glow(), "opacity"), 255);
    EXPECT_FALSE(visible(lit.hand()));
    for (int n = 1; n <= 6; ++n) {
        EXPECT_FLOAT_EQ(num(lit.thumb(n), "y"), kThumbAt[n - 1].y) << n;
        EXPECT_TRUE(visible(lit.thumb(n))) << n;
        EXPECT_FALSE(visible(lit.held(n))) << n;
    }
    EXPECT_EQ(effectsFrom(run, 0), (std::vector<std::string>{"tap.mp3", "tap.mp3", "char_expr9.mp3"}));

    // The second touch on the same spot picks tool 2: held at the finger, hint bubble opening.
    const Room picked(run.dump("picked.json"));
    EXPECT_FALSE(visible(picked.thumb(2)));
    EXPECT_TRUE(visible(picked.held(2)));
    EXPECT_EQ(effectsFrom(run, secondTouch), (std::vector<std::string>{"tap.mp3", "char_expr9.mp3"}));
    const json* bubble = picked.child({"Hint_thumb_3.png"});
    ASSERT_NE(bubble, nullptr);
    EXPECT_GT(num(bubble, "scaleY"), 0.0f);
    // The rings of pieces 8 and 9 show, and no other.
    int rings = 0;
    for (const json& c : (*picked.layer)["children"])
        if (c.value("plist", "") == "Ring_Hint.plist" && c["visible"].get<bool>()) {
            ++rings;
            const Vec2 at{c["x"].get<float>(), c["y"].get<float>()};
            EXPECT_TRUE(at == s.piece(8) || at == s.piece(9)) << at.x << "," << at.y;
        }
    EXPECT_EQ(rings, 2);
}

TEST(Room1, NextButtonSkipsToTheToothbrushWhichLeadsToTheGermHunt) {
    const Vec2 next{720.0f, 970.0f};
    const Vec2 toothbrush = RoomScript::toothbrush();
    // The finger that puts the toothbrush's head on its ring.
    const Vec2 mouth = RoomScript::brushInMouth();
    for (const bool dark : {true, false}) {
        RoomScript s(PlayArea::roomTable(), kNormal, kPieces);
        if (!dark) s.lampOn();
        s.tap(next).wait(0.5).dump("finishing.json");
        s.down(toothbrush).wait(0.1).dump("held.json");
        s.slide(toothbrush, mouth - Vec2{0.0f, 60.0f}, 0.5).dump("near.json");
        s.slide(mouth - Vec2{0.0f, 60.0f}, mouth, 0.2).wait(0.3);
        const GameRun run = s.run("PlayArea");
        ASSERT_RAN(run);

        const Room f(run.dump("finishing.json"));
        ASSERT_TRUE(f.ok());
        EXPECT_FLOAT_EQ(num(f.next(), "scaleX"), 0.0f) << dark;
        EXPECT_FLOAT_EQ(num(f.finish(), "x"), 210.0f) << dark;
        EXPECT_FLOAT_EQ(num(f.finish(), "y"), 330.0f) << dark;
        for (int n = 1; n <= 6; ++n) {
            EXPECT_FLOAT_EQ(num(f.thumb(n), "scaleX"), 0.0f) << n;
            if (!dark) {
                EXPECT_FLOAT_EQ(num(f.thumb(n), "y"), -150.0f) << n;
            }
        }
        // Touching the toothbrush shows its ring; it follows the finger.
        const Room h(run.dump("held.json"));
        const json* ring = nullptr;
        for (const json& c : (*h.layer)["children"])
            if (c.value("plist", "") == "Ring_Hint.plist" && c["x"].get<float>() == 377.01f) ring = &c;
        EXPECT_TRUE(visible(ring));
        const Room near(run.dump("near.json"));
        EXPECT_NEAR(num(near.finish(), "x"), mouth.x, 0.01);

        const std::vector<json> scenes = run.eventsOf("scene");
        ASSERT_FALSE(scenes.empty());
        EXPECT_EQ(scenes.back().value("name", ""), "Find_View") << dark;
        EXPECT_EQ(scenes.back().value("transition", ""), "fade");
        EXPECT_NEAR(scenes.back().value("duration", 0.0), 0.1, 1e-6);
        const std::vector<std::string> names = run.scenes();
        EXPECT_EQ(std::count(names.begin(), names.end(), "Find_View"), 1);
    }
}

// The toothbrush is held by its anchor, its head drawn 20 left of and 85 below the finger: in
// every room the germ hunt starts when that head, and nothing else, reaches the ring at (377.01,
// 545) in the mouth. The finger 200 left of and 150 above the ring (where the brush's head lies
// on the cheek) or the head 40 above the ring leads nowhere.
TEST(Rooms, TheToothbrushsHeadOnTheRingInTheMouthStartsTheGermHunt) {
    const Vec2 ring{377.01f, 545.0f}, head{-20.0f, -85.0f};
    const Vec2 onCheek{177.01f, 695.0f}, beside = ring - head + Vec2{0.0f, 40.0f}, onRing = ring - head;
    for (const SceneDirectory::Room& r : SceneDirectory::rooms()) {
        const std::string room = r.name;
        RoomScript s(PlayArea::roomTable(), kNormal, kPieces);
        s.tap({720.0f, 970.0f}).wait(0.5).down(RoomScript::toothbrush());
        s.slide(RoomScript::toothbrush(), onCheek, 0.3).wait(0.1).dump("cheek.json");
        s.slide(onCheek, beside, 0.3).wait(0.1).screenshot("beside.png").dump("beside.json");
        const double reached = s.now();
        s.slide(beside, onRing, 0.2).wait(0.3);
        const GameRun run = s.run(room);
        ASSERT_RAN(run);
        EXPECT_EQ(findType(run.dump("cheek.json"), room) != nullptr, true) << room;
        EXPECT_EQ(findType(run.dump("beside.json"), room) != nullptr, true) << room;
        const std::vector<json> scenes = run.eventsOf("scene");
        ASSERT_FALSE(scenes.empty());
        EXPECT_EQ(scenes.back().value("name", ""), "Find_View") << room;
        EXPECT_GE(scenes.back()["t"].get<double>(), reached) << room;

        // Beside the ring, the paste on the brush's head is drawn where its probe is: mint
        // pixels within 20 units of the finger + (-20, -85), none round the old probe spot.
        std::ifstream in(run.path("beside.png"), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        eng::Image shot;
        ASSERT_TRUE(shot.decodePng(bytes.data(), bytes.size()));
        auto mint = [&](Vec2 c) {
            int count = 0;
            for (int y = static_cast<int>(c.y) - 20; y <= static_cast<int>(c.y) + 20; ++y)
                for (int x = static_cast<int>(c.x) - 20; x <= static_cast<int>(c.x) + 20; ++x) {
                    const uint8_t* p =
                        &shot.rgba[(static_cast<size_t>(1024 - 1 - y) * 768 + static_cast<size_t>(x)) * 4];
                    count +=
                        std::abs(p[0] - 94) < 30 && std::abs(p[1] - 214) < 30 && std::abs(p[2] - 200) < 30;
                }
            return count;
        };
        EXPECT_GT(mint(beside + head), 40) << room;
        EXPECT_EQ(mint(beside + Vec2{200.0f, -150.0f}), 0) << room;
    }
}

TEST(Room1, AToolReleasedFarAwayFliesBackInItsDistanceOverAThousandAndCannotBePickedMeanwhile) {
    RoomScript s(PlayArea::roomTable(), kNormal, kPieces);
    const Vec2 home = kThumbAt[1];
    const Vec2 release = home + Vec2{500.0f, 0.0f};
    s.lampOn().pick(2).slide(s.thumb(2), release, 0.3);
    const double t0 = s.now();
    s.up(release).wait(0.25).dump("half.json");
    const double early = s.wait(0.05).now();
    s.tap(s.thumb(2)).wait(0.35).dump("back.json");  // at t0 + 0.65, 0.15 s after the landing
    const double late = s.wait(0.05).now();
    s.pick(2).wait(0.1).dump("again.json");
    const GameRun run = s.run("PlayArea");
    ASSERT_RAN(run);

    const Room half(run.dump("half.json"));
    ASSERT_TRUE(half.ok());
    // Half way after 0.25 s, give or take the frame the release fell in.
    EXPECT_NEAR(num(half.held(2), "x"), home.x + 250.0f, 1000.0f / 60.0f + 0.5f);
    EXPECT_NEAR(num(half.held(2), "y"), home.y, 0.01);
    EXPECT_FALSE(visible(half.thumb(2)));
    // The tap while it flies picks nothing: no sound at all between it and the landing.
    EXPECT_TRUE(effectsFrom(run, early).size() >= 2);
    for (const json& e : run.eventsOf("effect")) {
        const double t = e["t"].get<double>();
        EXPECT_FALSE(t > t0 + 0.01 && t < late - 0.01) << e.dump();
    }
    const Room back(run.dump("back.json"));
    EXPECT_TRUE(visible(back.thumb(2)));
    EXPECT_FALSE(visible(back.held(2)));
    EXPECT_FLOAT_EQ(num(back.held(2), "x"), home.x);
    EXPECT_EQ(actions(back.thumb(2)), 0);
    const Room again(run.dump("again.json"));
    EXPECT_TRUE(visible(again.held(2)));
    EXPECT_EQ(effectsFrom(run, late), (std::vector<std::string>{"tap.mp3", "char_expr9.mp3"}));
}

TEST(Room1, SprayWearsTheCaramelAwayOver226MovesAcrossStrokes) {
    RoomScript s(PlayArea::roomTable(), kNormal, kPieces);
    const Vec2 onCaramel = s.fingerFor(4, s.piece(7));
    s.lampOn().pick(4).moves(onCaramel, 100).up(onCaramel).wait(0.5).dump("after100.json");
    s.pick(4).moves(onCaramel, 125).dump("after225.json");
    const double last = s.wait(1.0 / 60.0).now();
    s.move(onCaramel).dump("after226.json").up(onCaramel).wait(0.3);
    const GameRun run = s.run("PlayArea");
    ASSERT_RAN(run);

    const Room a(run.dump("after100.json"));
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(num(a.dirt(7), "opacity"), 155);
    EXPECT_TRUE(visible(a.dirt(7)));
    const Room b(run.dump("after225.json"));
    EXPECT_EQ(num(b.dirt(7), "opacity"), 30);
    EXPECT_TRUE(visible(b.dirt(7)));
    EXPECT_FALSE(visible(b.mark(4)));
    EXPECT_EQ(countEffect(run, "object_tap_sparkle.mp3"), 1);
    const Room c(run.dump("after226.json"));
    EXPECT_FALSE(visible(c.dirt(7)));
    EXPECT_EQ(num(c.dirt(7), "opacity"), 0);
    EXPECT_EQ(tag(c.dirt(7)), 1);
    EXPECT_TRUE(visible(c.mark(4)));
    EXPECT_EQ(tag(c.mark(4)), 1);
    EXPECT_EQ(c.particles("Clean.plist"), 1);
    EXPECT_EQ(effectsFrom(run, last), (std::vector<std::string>{"object_tap_sparkle.mp3"}));
    // Other pieces are untouched by the spray.
    for (int i : {1, 2, 3, 4, 5, 6, 8, 9}) EXPECT_EQ(num(c.dirt(i), "opacity"), 255) << i;
}

TEST(Room1, SprayAndVacuumStayAtTheirLastHeightAboveTheirLimits) {
    for (const RoomLayout& layout : {kNormal, kTall}) {
        RoomScript s(PlayArea::roomTable(), layout, kPieces);
        const float low = 500.0f, high = 1010.0f;  // below and above both limits in both layouts
        s.lampOn()
            .pick(4)
            .move({300.0f, low})
            .move({350.0f, high})
            .move({400.0f, high + 5.0f})
            .dump("spray.json");
        s.up({400.0f, high}).wait(0.6);
        s.pick(6).move({500.0f, low}).move({520.0f, high}).dump("vacuum.json").up({520.0f, high});
        const GameRun run = s.run("PlayArea");
        ASSERT_RAN(run);
        const Room spray(run.dump("spray.json"));
        ASSERT_TRUE(spray.ok());
        EXPECT_NEAR(num(spray.held(4), "x"), 400.0f, 0.05) << layout.size();
        EXPECT_NEAR(num(spray.held(4), "y"), low, 0.05) << layout.size();
        EXPECT_NEAR(num(spray.tip(), "x"), 365.0f, 0.05);
        EXPECT_NEAR(num(spray.tip(), "y"), low + 260.0f, 0.05) << layout.size();
        // The vacuum's tip keeps following the finger.
        const Room vacuum(run.dump("vacuum.json"));
        EXPECT_NEAR(num(vacuum.held(6), "x"), 520.0f, 0.05);
        EXPECT_NEAR(num(vacuum.held(6), "y"), low, 0.05) << layout.size();
        EXPECT_NEAR(num(vacuum.tip(), "y"), high + 180.0f, 0.1) << layout.size();
    }
    // Between the limits of the two layouts (633 tall, 800 normal) only the tall layout stops.
    for (const RoomLayout& layout : {kNormal, kTall}) {
        RoomScript s(PlayArea::roomTable(), layout, kPieces);
        s.lampOn().pick(4).move({300.0f, 500.0f}).move({300.0f, 700.0f}).dump("spray.json");
        const GameRun run = s.run("PlayArea");
        ASSERT_RAN(run);
        EXPECT_NEAR(num(Room(run.dump("spray.json")).held(4), "y"), layout.tall() ? 500.0f : 700.0f, 0.05)
            << layout.size();
    }
}

TEST(Room1, ScraperKnocksTheCrumbAndTheChocolateOffAndFindsNothingAfterwards) {
    RoomScript s(PlayArea::roomTable(), kNormal, kPieces);
    s.lampOn().pick(2).move(s.fingerFor(2, s.piece(8))).wait(0.2).dump("falling.json");
    s.move(s.fingerFor(2, s.piece(9))).wait(0.45).dump("gone.json").up(s.fingerFor(2, s.piece(9))).wait(0.6);
    const double again = s.now();
    s.pick(2)
        .slide(s.fingerFor(2, s.piece(8)), s.fingerFor(2, s.piece(9)), 0.3)
        .up(s.fingerFor(2, s.piece(9)));
    const GameRun run = s.run("PlayArea");
    ASSERT_RAN(run);

    const Room falling(run.dump("falling.json"));
    ASSERT_TRUE(falling.ok());
    EXPECT_EQ(tag(falling.dirt(8)), 1);
    EXPECT_LT(num(falling.dirt(8), "y"), s.piece(8).y - 50.0f);
    EXPECT_GT(num(falling.dirt(8), "y"), -120.0f);
    EXPECT_TRUE(visible(falling.dirt(8)));
    EXPECT_FALSE(visible(falling.mark(2)));
    const Room gone(run.dump("gone.json"));
    EXPECT_FALSE(visible(gone.dirt(8)));
    EXPECT_FLOAT_EQ(num(gone.dirt(8), "y"), -120.0f);
    EXPECT_FLOAT_EQ(num(gone.dirt(8), "x"), s.piece(8).x);
    EXPECT_FALSE(visible(gone.dirt(9)));  // 0.45 s after its knock, over its 0.4 s fall
    EXPECT_TRUE(visible(gone.mark(2)));
    EXPECT_EQ(tag(gone.mark(2)), 1);
    EXPECT_EQ(countEffect(run, "object_tap_sparkle.mp3"), 2);
    // First pick: weird; the first contact: pain, once in the stroke.
    EXPECT_EQ(voices(run), (std::vector<std::string>{"char_expr9.mp3", "char_expr7.mp3", "char_expr9.mp3"}));
    // Picked again with its pieces gone, it only makes the patient pull the weird face.
    EXPECT_EQ(effectsFrom(run, again), (std::vector<std::string>{"tap.mp3", "char_expr9.mp3"}));
}

TEST(Room1, WaterFillsOncePerStrokeAndTheVacuumDrainsFromTheCurrentLevelHummingOnlyOverIt) {
    RoomScript s(PlayArea::roomTable(), kNormal, kPieces);
    const Vec2 shower = s.fingerFor(1, RoomScript::water());
    const Vec2 away = s.fingerFor(1, {700.0f, 900.0f});
    s.lampOn().pick(1).move(shower).wait(0.75).move(shower).dump("filling.json");
    s.slide(shower, shower + Vec2{10.0f, 0.0f}, 1.0).dump("full.json");
    s.move(away).move(shower).dump("again.json").up(shower).dump("ended.json").wait(0.6);

    const Vec2 vacuum = s.fingerFor(6, RoomScript::water());
    const Vec2 vacuumAway = s.fingerFor(6, {700.0f, 900.0f});
    s.pick(6).move(vacuum);
    const double humStart = s.now();
    s.wait(0.75).move(vacuum).move(vacuumAway).dump("drained.json");
    const double humStop = s.now();
    s.wait(0.2).move(vacuum);
    const double humAgain = s.now();
    s.wait(0.1).move(vacuum).up(vacuum).dump("vacuum_up.json").wait(0.5);
    s.pick(1).move(shower).wait(0.75).move(shower).dump("refill.json").up(shower);
    const GameRun run = s.run("PlayArea");
    ASSERT_RAN(run);

    const Room filling(run.dump("filling.json"));
    ASSERT_TRUE(filling.ok());
    EXPECT_EQ(actions(filling.water()), 1);
    EXPECT_NEAR(num(filling.water(), "scaleX"), 0.5f, 0.03f);
    const Room full(run.dump("full.json"));
    EXPECT_EQ(actions(full.water()), 0);
    EXPECT_FLOAT_EQ(num(full.water(), "scaleX"), 1.0f);
    EXPECT_EQ(num(full.water(), "opacity"), 254);
    const Room again(run.dump("again.json"));
    EXPECT_EQ(actions(again.water()), 0);  // no second fill in the stroke
    EXPECT_EQ(num(again.water(), "opacity"), 254);
    EXPECT_EQ(num(Room(run.dump("ended.json")).water(), "opacity"), 255);

    // The drain ran 0.75 s of 1.5 s from full, then stopped where it was.
    const Room drained(run.dump("drained.json"));
    EXPECT_NEAR(num(drained.water(), "scaleX"), 0.5f, 0.03f);
    EXPECT_EQ(actions(drained.water()), 0);
    const float level = num(drained.water(), "scaleX");
    // Filled again from that level: 0.75 s of 1.5 s from 0.5 to full.
    EXPECT_NEAR(num(Room(run.dump("refill.json")).water(), "scaleX"), level + (1.0f - level) / 2, 0.03f);

    // The hum: started over the water, stopped off it, started again on coming back.
    std::vector<std::pair<double, std::string>> hum;
    unsigned humId = 0;
    for (const json& e : run.events) {
        const std::string ev = e.value("ev", "");
        if (ev == "effect" && e["file"] == "vakuumCleaner.mp3") {
            EXPECT_TRUE(e["loop"].get<bool>());
            humId = e["id"].get<unsigned>();
            hum.emplace_back(e["t"].get<double>(), "start");
        } else if (ev == "effect_stop" && e["id"].get<unsigned>() == humId && humId != 0) {
            hum.emplace_back(e["t"].get<double>(), "stop");
        }
    }
    ASSERT_EQ(hum.size(), 4u);
    EXPECT_NEAR(hum[0].first, humStart, 0.02);
    EXPECT_EQ(hum[1].second, "stop");
    EXPECT_NEAR(hum[1].first, humStop, 0.02);
    EXPECT_EQ(hum[2].second, "start");
    EXPECT_NEAR(hum[2].first, humAgain, 0.02);
    EXPECT_EQ(hum[3].second, "stop");  // the finger lifted
}

TEST(Room1, PatientsOneAndTwoHaveOtherVoicesThanThreeAndFour) {
    const std::vector<std::string> younger{"char_expr9.mp3", "char_expr7.mp3", "char_expr8.mp3"};
    const std::vector<std::string> older{"char_expr3.mp3", "char_expr4.mp3", "char_expr5.mp3"};
    for (int patient = 1; patient <= 4; ++patient) {
        RoomScript s(PlayArea::roomTable(), kNormal, kPieces);
        // Weird (picking the scraper), pain (its first contact), sad (picking the shower).
        s.lampOn().pick(2).move(s.fingerFor(2, s.piece(8))).up(s.fingerFor(2, s.piece(8))).wait(0.6);
        s.pick(1).wait(0.1).dump("sad.json");
        const GameRun run = s.run("PlayArea", patient);
        ASSERT_RAN(run);
        EXPECT_EQ(voices(run), patient <= 2 ? younger : older) << "patient " << patient;
        const json sad = run.dump("sad.json");
        const json* skeleton = tc::test::findType(sad, "Skeleton");
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ((*skeleton).value("skeleton", ""), "Character_" + std::to_string(patient) + ".json");
    }
}

TEST(Room1, BackKeyDuringAStrokeStopsTheToolSoundThenAsksForTheAdAndLeaves) {
    RoomScript s(PlayArea::roomTable(), kNormal, kPieces);
    s.lampOn().pick(3).move(s.fingerFor(3, {600.0f, 800.0f}));
    const double t = s.wait(0.2).now();
    s.back().wait(0.2);
    const GameRun run = s.run("PlayArea");
    ASSERT_RAN(run);
    EXPECT_EQ(countEffect(run, "Tool8.mp3"), 1);
    const std::vector<std::string> after = tc::test::leaveSequence(run, t);
    ASSERT_GE(after.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 4),
              (std::vector<std::string>{"effects_stop_all", "effect tap.mp3", "host showFullAd",
                                        "scene LevelScreen"}));
}

// The whole room by script: the lamp, every tool on its dirt, the check marks, the pulse of the
// next button, the toothbrush and the germ hunt; screenshots of each tool at work.
void playRoom1(const RoomLayout& layout) {
    RoomScript s(PlayArea::roomTable(), layout, kPieces);
    s.screenshot("0_dark.png").lampOn().screenshot("1_lit.png");
    auto stroke = [&](int n, std::initializer_list<int> pieces, int movesPerPiece, const std::string& shot) {
        s.pick(n);
        for (int i : pieces) {
            const Vec2 f = s.fingerFor(n, s.piece(i));
            s.slide(s.thumb(n), f, 0.2)
                .moves(f, movesPerPiece / 2)
                .wait(0.1)
                .screenshot(shot + std::to_string(i) + ".png");
            s.moves(f, movesPerPiece - movesPerPiece / 2 - 1).wait(1.0 / 60.0).move(f);
        }
        s.wait(0.1).up(s.fingerFor(n, s.piece(*(pieces.end() - 1)))).wait(0.9);
    };
    // The shower fills the mouth.
    s.workWater(1, {20.0f, 0.0f}, "2_shower.png", 0.9);
    stroke(2, {8, 9}, 2, "3_scraper_");
    stroke(3, {4, 5, 6}, 226, "4_buzzer_");
    stroke(4, {7}, 226, "5_spray_");
    s.dump("before_last.json");
    stroke(5, {1, 2, 3}, 226, "6_polisher_");
    s.dump("complete.json").screenshot("7_complete.png");
    // The vacuum drains the water.
    s.workWater(6, {-20.0f, 0.0f}, "8_vacuum.png", 0.9);
    s.dump("drained.json");
    s.tap({720.0f, 970.0f + layout.iphonePos()}).wait(0.6).screenshot("9_finishing.png");
    s.brushIntoMouth("10_toothbrush.png", "11_germ_hunt.png");
    const GameRun run = s.run("PlayArea");
    ASSERT_RAN(run);
    std::printf("room 1 at %s played in %s\n", layout.size().c_str(), run.dir.c_str());

    const Room before(run.dump("before_last.json"));
    ASSERT_TRUE(before.ok());
    expectOneToolLeft(before, {2, 3, 4}, 5);

    const Room complete(run.dump("complete.json"));
    for (int i = 1; i <= 9; ++i) EXPECT_FALSE(visible(complete.dirt(i))) << i;
    expectMarksSetAndNextPulsing(complete, 2, 5);
    EXPECT_NEAR(num(Room(run.dump("drained.json")).water(), "scaleX"), 0.0f, 1e-4);
    EXPECT_EQ(countEffect(run, "object_tap_sparkle.mp3"), 9);
    expectEndsIn(run, "Find_View");
}

TEST(Room1, PlaysFromTheLampToTheGermHunt) {
    playRoom1(kNormal);
}
TEST(Room1, PlaysFromTheLampToTheGermHuntInTheTallLayout) {
    playRoom1(kTall);
}

TEST(Room1, WithoutItsPicturesTouchesAreSurvivedEachMissingPictureIsReportedOnceAndBackLeaves) {
    // An empty asset folder: every picture, particle file, skeleton and sound is missing.
    RoomScript s(PlayArea::roomTable(), kNormal, kPieces);
    s.lampOn().tap(s.thumb(2)).slide({150.0f, 260.0f}, {400.0f, 500.0f}, 0.3).up({400.0f, 500.0f});
    s.finishAndLeave("room.json");
    expectLeftWithoutAssets(s.runWithoutAssets("PlayArea"), "PlayArea", PlayArea::roomTable(),
                            {"Screen1_Dust1.png", "Scree1_Thumb_Tool2.png"});
}

TEST(Room1, InTheTallLayoutAToolFliesBackToWhereItsThumbIsSeen) {
    // The tray is lowered by 170 in the tall layout; the tool lands on the thumb, not 170 above.
    RoomScript s(PlayArea::roomTable(), kTall, kPieces);
    const Vec2 home = kThumbAt[1] + Vec2{0.0f, -170.0f};
    const Vec2 release = home + Vec2{0.0f, 300.0f};
    s.lampOn().pick(2).slide(s.thumb(2), release, 0.2).up(release).wait(0.15).dump("flying.json");
    s.wait(0.3).dump("landed.json");
    const GameRun run = s.run("PlayArea");
    ASSERT_RAN(run);
    const Room flying(run.dump("flying.json"));
    ASSERT_TRUE(flying.ok());
    EXPECT_NEAR(num(flying.held(2), "y"), home.y + 150.0f, 1000.0f / 60.0f + 0.5f);  // 0.3 s flight
    const Room landed(run.dump("landed.json"));
    EXPECT_NEAR(num(landed.held(2), "x"), home.x, 0.01);
    EXPECT_NEAR(num(landed.held(2), "y"), home.y, 0.01);
    EXPECT_TRUE(visible(landed.thumb(2)));
}
