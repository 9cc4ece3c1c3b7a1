// Treatment room 6 played through the headless driver: the puller's grip and the tilt that pulls
// (its threshold, the locked tray, one bit per grip), the gaps opened by the third pull, the design
// picker (opens only on an open gap, closes only by a choice, fills the gap with the chosen
// tooth), the brace fitted last and the completion it announces, the brace's thumb, the back key,
// and the whole room from the lamp to the germ hunt in the normal and the tall layout.
#include <gtest/gtest.h>

#include <vector>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "PlayArea6.h"
#include "RoomDump.h"
#include "RoomScript.h"

using eng::Vec2;
using namespace tc::test;

namespace {

const RoomLayout kNormal{768, 1024};
const RoomLayout kTall{1080, 1920};
// Where the room's design puts its dirt, piece 1 first (what the tools are aimed at).
const std::vector<Vec2> kPieces = {
    {425.93f, 626.01f},
    {525.77f, 601.55f},
    {361.04f, 445.81f},
};
// The gap rings, 1 to 8 (6 lies below the screen, 8 is the brace's), and the puller's thumb.
const Vec2 kGapRingAt[8] = {{320.1f, 619.02f}, {425.43f, 619.02f},  {525.77f, 596.56f}, {305.13f, 459.28f},
                            {358.54f, 451.3f}, {394.98f, -531.17f}, {516.28f, 476.26f}, {382.5f, 535.0f}};
Vec2 gapRingAt(int k) {
    return kGapRingAt[k - 1];
}
const Vec2 kPullerThumb{169.37f, 280.0f};
// The middle of the open mouth: more than 50 units from every gap.
const Vec2 kMouthMiddle{384.0f, 530.0f};

const RoomTable& table() {
    return PlayArea6::roomTable();
}

// The gaps that can be filled, the tooth that fills each and that tooth's pattern index.
struct Gap {
    int ring;
    bool upper;
    int tooth;
    int pattern;
    Vec2 nudge;
};
const Gap kGaps[6] = {
    {1, true, 4, 1, {-1.0f, 2.5f}}, {2, true, 6, 2, {}},  {3, true, 8, 3, {-2.5f, 2.5f}},
    {4, false, 3, 4, {}},           {5, false, 4, 5, {}}, {7, false, 7, 6, {}},
};
const Vec2 kUpperAt{383.0f, 530.16f};
const Vec2 kLowerAt{383.0f, 530.97f};

std::string toothImage(bool upper, int i) {
    return std::string(upper ? "Char_Up_teeth" : "Char_Down_teeth") + std::to_string(i) + ".png";
}
std::string patternImage(int design, int pattern) {
    return "UP_Teeth" + std::to_string(design - 1) + "_Patten_" + std::to_string(pattern) + ".png";
}
// Where picker thumb n lies (picker space, the picker open at scale 1 at the origin).
Vec2 designThumb(int n) {
    const float x[3] = {206.0f, 391.0f, 576.0f}, y[3] = {652.0f, 522.0f, 392.0f};
    return {x[(n - 1) % 3], y[(n - 1) / 3]};
}

// Room 6 as a dump shows it.
struct Room : RoomDump {
    explicit Room(json d) : RoomDump(std::move(d), "PlayArea6", PlayArea6::roomTable()) {}
    const json* picker() const { return layerHolding("Popup.png"); }
    const json* inPicker(const std::string& img) const {
        const json* p = picker();
        return p ? findImage(*p, img) : nullptr;
    }
    const json* design(int n) const { return inPicker("design_teeth_thumb" + std::to_string(n) + ".png"); }
    // Thumb n while it shows img (its own thumb picture by default).
    const json* thumb(int n, const std::string& img = {}) const { return thumbShowing(n, img); }
    const json* puller() const {
        const json* open = child("Scree6_Tool1_2.png");
        return open ? open : child("Scree6_Tool1_1.png");
    }
    // The fitted brace (z 0) draws before the held one (z 10).
    const json* fitted() const { return child("Scree6_Tool3.png", 0); }
    const json* heldBrace() const { return child("Scree6_Tool3.png", 1); }
    const json* held(int n) const { return child(table->tool[n - 1].heldImage); }
    const json* dim() const { return child("Papup_Background.png"); }
    const json* phoneHint() const { return child("Hint_Phone.png"); }
    const json* keysHint() const { return child({"Hint_Keys1.png", "Hint_Keys2.png"}); }
    const json* tiltHint() const { return child("Hint_text.png"); }
    const json* ring(Vec2 at) const {
        for (const json& c : (*layer)["children"])
            if (c.value("plist", "") == "Ring_Hint.plist" && c["x"].get<float>() == at.x &&
                c["y"].get<float>() == at.y)
                return &c;
        return nullptr;
    }
    const json* gapRing(int k) const { return ring(gapRingAt(k)); }
};
// One grip of bit i: the puller picked and moved straight onto it, the finger lifted.
RoomScript& grip(RoomScript& s, int i) {
    const Vec2 f = s.fingerFor(2, s.piece(i));
    return s.pick(2).move(f).wait(0.1).up(f).wait(0.1);
}
// The tilt that pulls, then time for the bit to fall and the puller's thumb to come back.
RoomScript& pull(RoomScript& s) {
    return s.tilt(0.0, 0.9, -0.4).wait(1.3);
}
RoomScript& pullAll(RoomScript& s) {
    for (int i = 1; i <= 3; ++i) pull(grip(s, i));
    return s;
}
// The design tool brought to gap ring k by way of the middle of the mouth (away from every
// gap); the picker has opened when this returns.
RoomScript& reachGap(RoomScript& s, int k) {
    const Vec2 f = s.fingerFor(3, gapRingAt(k));
    return s.pick(3).move(s.fingerFor(3, kMouthMiddle)).move(f).wait(0.1).up(f).wait(0.5);
}
// A tap on picker thumb n (room space equals picker space while it is open).
RoomScript& chooseDesign(RoomScript& s, int n) {
    return s.tap(designThumb(n)).wait(0.5);
}

}  // namespace

TEST(Room6, TiltPullsOnlyAboveThreeSeventhsOfG) {
    // (y + 1) / 2 x 0.7 must exceed 0.5 after narrowing to single precision.
    const struct {
        double y;
        bool pulls;
    } cases[] = {{-1.0, false}, {0.0, false}, {0.42, false}, {3.0 / 7.0, false}, {0.4286, true},
                 {0.43, true},  {0.9, true},  {1.0, true},   {2.5, true}};
    for (const auto& c : cases) EXPECT_EQ(PlayArea6::tiltPulls(c.y), c.pulls) << c.y;
}

TEST(Room6, StartsWithSixGapsThreeBrokenBitsInThemAndTheAccelerometerOn) {
    RoomScript s(table(), kNormal, kPieces);
    s.dump("start.json");
    const GameRun run = s.run("PlayArea6");
    ASSERT_RAN(run);
    const Room r(run.dump("start.json"));
    ASSERT_TRUE(r.ok());
    // Upper 4, 6, 8 and lower 3, 4, 7 are missing; every other tooth is in place.
    for (int i = 1; i <= 9; ++i) {
        const json* up = r.child(toothImage(true, i));
        const bool gap = i == 4 || i == 6 || i == 8;
        EXPECT_FLOAT_EQ(num(up, "scaleX"), gap ? 0.0f : 1.0f) << "upper " << i;
        EXPECT_FLOAT_EQ(num(up, "x"), kUpperAt.x);
        EXPECT_FLOAT_EQ(num(up, "y"), kUpperAt.y);
        if (i > 8) continue;
        const bool lowGap = i == 3 || i == 4 || i == 7;
        EXPECT_FLOAT_EQ(num(r.child(toothImage(false, i)), "scaleX"), lowGap ? 0.0f : 1.0f) << "lower " << i;
    }
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FLOAT_EQ(num(r.dirt(i), "x"), s.piece(i).x) << i;
        EXPECT_FLOAT_EQ(num(r.dirt(i), "y"), s.piece(i).y) << i;
        const json* ring = r.ring(s.piece(i));
        EXPECT_EQ(num(ring, "z"), 1) << i;
        EXPECT_FALSE(visible(ring));
    }
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(tag(r.gapRing(k)), 1) << k;
        EXPECT_FALSE(visible(r.gapRing(k))) << k;
    }
    EXPECT_EQ(r.visibleRings(), 0);
    EXPECT_FLOAT_EQ(num(r.picker(), "scaleX"), 0.0f);
    EXPECT_FLOAT_EQ(num(r.picker(), "y"), 1024.0f);
    EXPECT_EQ(num(r.dim(), "opacity"), 0);
    EXPECT_FALSE(visible(r.phoneHint()));
    EXPECT_FALSE(visible(r.tiltHint()));
    EXPECT_FALSE(visible(r.fitted()));
    for (int n = 1; n <= 9; ++n) EXPECT_NE(r.design(n), nullptr) << n;
    // The vacuum's bubbles ride at (3.56, 1800) of its picture, in its tube as in every room.
    const json* flow = withImage(*r.held(5), "LastFlow_Animation1.png");
    if (!flow) flow = withImage(*r.held(5), "LastFlow_Animation2.png");
    if (!flow) flow = withImage(*r.held(5), "LastFlow_Animation3.png");
    EXPECT_FLOAT_EQ(num(flow, "x"), 3.56f);
    EXPECT_FLOAT_EQ(num(flow, "y"), 1800.0f);
    const std::vector<json> acc = run.eventsOf("accelerometer");
    ASSERT_FALSE(acc.empty());
    EXPECT_TRUE(acc.front()["enabled"].get<bool>());  // (and off again as the run ends)
}

// The back key leaves the room with the accelerometer switched off again.
TEST(Room6, LeavingSwitchesTheAccelerometerOff) {
    RoomScript s(table(), kNormal, kPieces);
    s.lampOn().wait(0.3).back().wait(0.3);
    const GameRun run = s.run("PlayArea6", 1, {"--accelerometer", "yes"});
    ASSERT_RAN(run);
    ASSERT_FALSE(run.scenes().empty());
    EXPECT_EQ(run.scenes().back(), "LevelScreen");
    std::vector<bool> switched;
    for (const json& e : run.eventsOf("accelerometer")) switched.push_back(e["enabled"].get<bool>());
    EXPECT_EQ(switched, (std::vector<bool>{true, false}));
}

TEST(Room6, AGripLocksTheTrayUntilATiltAboveTheThresholdPullsTheBitOut) {
    RoomScript s(table(), kNormal, kPieces);
    s.lampOn().tilt(0.0, 1.0, 0.0).wait(0.5).dump("tilt_first.json");
    const Vec2 f = s.fingerFor(2, s.piece(1));
    s.pick(2).move(f).wait(0.3).dump("gripped.json");  // at rest on the bit: it grips
    // The rest of the stroke moves nothing: the puller stays on the bit.
    s.move(f + Vec2{80.0f, -40.0f}).up(f + Vec2{80.0f, -40.0f}).wait(0.5).dump("released.json");
    const double locked = s.now();
    s.pick(3).wait(0.1).up(s.thumb(3)).pick(1).wait(0.1).up(s.thumb(1)).wait(0.2);
    // Only y decides: strong x and z with a weak y do nothing.
    s.tilt(0.0, 0.42, 0.0).tilt(3.0, 0.0, 3.0).tilt(-3.0, -1.0, -3.0).wait(0.2).dump("weak_tilt.json");
    const double tilted = s.now();
    s.tilt(0.0, 0.43, 0.0).wait(0.1).dump("pulling.json").wait(1.3).dump("pulled.json");
    s.tilt(0.0, 1.0, 0.0).wait(1.0).dump("tilt_after.json");
    const GameRun run = s.run("PlayArea6");
    ASSERT_RAN(run);

    // A tilt before any grip does nothing.
    const Room first(run.dump("tilt_first.json"));
    ASSERT_TRUE(first.ok());
    for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(num(first.dirt(i), "y"), s.piece(i).y) << i;

    const Room g(run.dump("gripped.json"));
    EXPECT_TRUE(visible(g.phoneHint()));
    EXPECT_TRUE(visible(g.tiltHint()));
    EXPECT_EQ(image(g.puller()), "Scree6_Tool1_1.png");
    EXPECT_FLOAT_EQ(num(g.puller(), "x"), 424.97f);
    EXPECT_FLOAT_EQ(num(g.puller(), "y"), 457.51f);
    EXPECT_FLOAT_EQ(num(g.child("Hint_thumb_21.png"), "scaleY"), 0.0f);  // bubble closed
    EXPECT_EQ(g.visibleRings(), 0);
    EXPECT_FALSE(visible(g.mark(2)));

    const Room rel(run.dump("released.json"));
    EXPECT_TRUE(visible(rel.puller()));
    EXPECT_FLOAT_EQ(num(rel.puller(), "x"), 424.97f);
    EXPECT_FLOAT_EQ(num(rel.puller(), "y"), 457.51f);
    EXPECT_EQ(actions(rel.puller()), 0);
    EXPECT_FALSE(visible(rel.thumb(2)));
    // While the hints show, touching thumbs picks nothing: not even the tap sound.
    EXPECT_TRUE(effectsFrom(run, locked, tilted).empty());

    const Room weak(run.dump("weak_tilt.json"));
    EXPECT_TRUE(visible(weak.phoneHint()));
    EXPECT_FLOAT_EQ(num(weak.dirt(1), "y"), s.piece(1).y);
    EXPECT_EQ(actions(weak.dirt(1)), 0);

    const Room pulling(run.dump("pulling.json"));
    EXPECT_FALSE(visible(pulling.phoneHint()));
    EXPECT_FALSE(visible(pulling.tiltHint()));
    EXPECT_EQ(actions(pulling.dirt(1)), 1);
    EXPECT_EQ(actions(pulling.puller()), 1);

    const Room pulled(run.dump("pulled.json"));
    EXPECT_FALSE(visible(pulled.dirt(1)));
    EXPECT_FLOAT_EQ(num(pulled.dirt(1), "y"), -300.0f);
    EXPECT_FLOAT_EQ(num(pulled.dirt(1), "x"), s.piece(1).x);
    EXPECT_FALSE(visible(pulled.puller()));
    EXPECT_FLOAT_EQ(num(pulled.puller(), "x"), kPullerThumb.x);
    EXPECT_FLOAT_EQ(num(pulled.puller(), "y"), kPullerThumb.y);
    EXPECT_FLOAT_EQ(num(pulled.puller(), "rotation"), 0.0f);
    EXPECT_TRUE(visible(pulled.thumb(2)));
    EXPECT_EQ(tc::test::findType(pulled.dump, "Skeleton")->value("animation", ""), "Idle");

    // A tilt after the pull finds nothing armed.
    const Room after(run.dump("tilt_after.json"));
    for (int i = 2; i <= 3; ++i) {
        EXPECT_TRUE(visible(after.dirt(i))) << i;
        EXPECT_FLOAT_EQ(num(after.dirt(i), "y"), s.piece(i).y) << i;
    }
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(tag(after.gapRing(k)), 1) << k;
}

TEST(Room6, EachGripTakesOneBitTheThirdSetsTheMarkAndTheThirdPullOpensTheGaps) {
    RoomScript s(table(), kNormal, kPieces);
    s.lampOn();
    pull(grip(s, 1));
    // The second bit is gripped turned 13 degrees, the lower one upside down from above. The
    // puller that pulled the first one comes back open.
    const Vec2 f2 = s.fingerFor(2, s.piece(2));
    s.pick(2)
        .wait(0.1)
        .dump("repick.json")
        .move(f2)
        .wait(0.3)
        .dump("grip2.json")
        .move(s.fingerFor(2, s.piece(3)))
        .up(f2)
        .wait(0.1);
    pull(s);
    s.pick(2)
        .move(s.fingerFor(2, s.piece(3)))
        .wait(0.3)
        .dump("grip3.json")
        .up(s.fingerFor(2, s.piece(3)))
        .wait(0.1);
    pull(s).dump("open.json");
    const GameRun run = s.run("PlayArea6");
    ASSERT_RAN(run);

    const Room repick(run.dump("repick.json"));
    ASSERT_TRUE(repick.ok());
    EXPECT_EQ(image(repick.puller()), "Scree6_Tool1_2.png");
    EXPECT_FLOAT_EQ(num(repick.puller(), "rotation"), 0.0f);
    // Its hint rings are those of the bits still in the teeth.
    EXPECT_FALSE(visible(repick.ring(s.piece(1))));
    EXPECT_TRUE(visible(repick.ring(s.piece(2))));
    EXPECT_TRUE(visible(repick.ring(s.piece(3))));
    EXPECT_EQ(repick.visibleRings(), 2);
    EXPECT_FLOAT_EQ(num(repick.child("Hint_thumb_21.png"), "scaleY"), 1.0f);
    const Room g2(run.dump("grip2.json"));
    ASSERT_TRUE(g2.ok());
    EXPECT_FLOAT_EQ(num(g2.puller(), "x"), 488.34f);
    EXPECT_FLOAT_EQ(num(g2.puller(), "rotation"), 13.0f);
    EXPECT_EQ(image(g2.puller()), "Scree6_Tool1_1.png");
    // The move onto bit 3 in the same stroke took nothing: it was still there for grip 3.
    const Room g3(run.dump("grip3.json"));
    EXPECT_FLOAT_EQ(num(g3.dirt(3), "y"), s.piece(3).y);
    EXPECT_FLOAT_EQ(num(g3.puller(), "x"), 365.0f);
    EXPECT_FLOAT_EQ(num(g3.puller(), "y"), 620.0f);
    EXPECT_FLOAT_EQ(num(g3.puller(), "rotation"), 180.0f);
    // The mark comes with the third grip, before its pull; the gaps do not open yet.
    EXPECT_TRUE(visible(g3.mark(2)));
    EXPECT_EQ(tag(g3.mark(2)), 1);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(tag(g3.gapRing(k)), 1) << k;

    const Room open(run.dump("open.json"));
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(visible(open.dirt(i))) << i;
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(tag(open.gapRing(k)), 0) << k;
    EXPECT_EQ(tag(open.gapRing(8)), 1);
    // Three grips, each with the pain voice after the weird one of the pick.
    int pains = 0;
    for (const std::string& e : run.effects()) pains += e == "char_expr7.mp3" ? 1 : 0;
    EXPECT_EQ(pains, 3);
}

TEST(Room6, APulledBitCannotBeGrippedAgainWhileItFalls) {
    // The puller's thumb is back 0.7 s after the tilt, but bit 1, pulled from (425.93, 626.01),
    // jumps for 0.4 s and falls to y -300 in 0.8 s more. The puller brought onto it as it falls
    // grips nothing and shows no ring on it; the three bits still take three grips and pulls
    // before the gaps open.
    RoomScript s(table(), kNormal, kPieces);
    const Vec2 bit1{425.93f, 626.01f}, tip{15.0f, 165.0f};
    s.lampOn();
    grip(s, 1);
    const double tilted = s.now();
    s.tilt(0.0, 0.9, -0.4).at(tilted + 0.72).pick(2).wait(0.02).dump("repicked.json");
    Vec2 finger;
    for (const double t : {0.75, 0.8, 0.85}) {
        const float y = bit1.y + (-300.0f - bit1.y) * static_cast<float>((t - 0.4) / 0.8);
        finger = Vec2{bit1.x, y} - tip;
        s.at(tilted + t).move(finger);
    }
    s.wait(0.05).dump("falling.json").up(finger).wait(1.0);
    pull(grip(s, 2));
    grip(s, 3).dump("third.json");
    pull(s).dump("open.json");
    const GameRun run = s.run("PlayArea6");
    ASSERT_RAN(run);
    const Room again(run.dump("repicked.json"));
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(visible(again.ring(bit1)));
    const Room r(run.dump("falling.json"));
    EXPECT_TRUE(visible(r.dirt(1)));  // still on its way down
    EXPECT_FALSE(visible(r.phoneHint()));
    EXPECT_EQ(image(r.puller()), "Scree6_Tool1_2.png");
    EXPECT_NEAR(num(r.puller(), "x"), finger.x, 0.01);
    EXPECT_NEAR(num(r.puller(), "y"), finger.y, 0.01);
    const Room third(run.dump("third.json"));
    EXPECT_TRUE(visible(third.mark(2)));
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(tag(third.gapRing(k)), 1) << k;
    const Room open(run.dump("open.json"));
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(visible(open.dirt(i))) << i;
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(tag(open.gapRing(k)), 0) << k;
}

// Without an accelerometer (the driver's default) the arrow keys show beside the phone: the up
// arrow pulls bit 1, and the gripping puller dragged away from its bit by a stroke begun on it
// pulls bits 2 and 3 (the puller on bit 3 is upside down, its handle above the bit). With a
// sensor there are no keys and the up arrow does nothing.
TEST(Room6, WithoutASensorTheUpArrowOrADragOfThePullerPullsTheBits) {
    for (const bool sensor : {false, true}) {
        SCOPED_TRACE(sensor);
        RoomScript s(table(), kNormal, kPieces);
        s.lampOn();
        grip(s, 1).dump("armed.json").key("up").wait(0.1).dump("pulled1.json").wait(1.2);
        if (sensor) {
            s.tilt(0.0, 0.9, 0.0).wait(1.3);
        } else {
            grip(s, 2)
                .down({488.34f, 445.53f})
                .slide({488.34f, 445.53f}, {488.34f, 315.0f}, 0.3)
                .up({488.34f, 315.0f});
            s.wait(1.3);
            grip(s, 3)
                .down({365.0f, 640.0f})
                .slide({365.0f, 640.0f}, {365.0f, 770.0f}, 0.3)
                .up({365.0f, 770.0f});
            s.wait(1.3).dump("open.json");
        }
        const GameRun run = sensor ? s.run("PlayArea6", 1, {"--accelerometer", "yes"}) : s.run("PlayArea6");
        ASSERT_RAN(run);
        const Room armed(run.dump("armed.json"));
        ASSERT_TRUE(armed.ok());
        EXPECT_TRUE(visible(armed.phoneHint()));
        if (sensor) {
            EXPECT_EQ(armed.keysHint(), nullptr);
        } else {
            EXPECT_TRUE(visible(armed.keysHint()));
            EXPECT_FLOAT_EQ(num(armed.keysHint(), "x"), 384.0f + 175.0f);
            EXPECT_FLOAT_EQ(num(armed.keysHint(), "y"), 512.0f + 200.0f);
        }
        const Room one(run.dump("pulled1.json"));
        EXPECT_EQ(visible(one.phoneHint()), sensor);
        EXPECT_EQ(actions(one.dirt(1)), sensor ? 0 : 1);
        if (sensor) continue;
        EXPECT_FALSE(visible(one.keysHint()));
        const Room open(run.dump("open.json"));
        for (int i = 1; i <= 3; ++i) EXPECT_FALSE(visible(open.dirt(i))) << i;
        for (int k = 1; k <= 7; ++k) EXPECT_EQ(tag(open.gapRing(k)), 0) << k;
        EXPECT_FALSE(visible(open.phoneHint()));
    }
}

TEST(Room6, TheDesignToolFindsNoGapAndTheBraceNoRingTooEarly) {
    RoomScript s(table(), kNormal, kPieces);
    s.lampOn();
    // Before the pulls: the design tool on gap 1 (an empty gap, no bit in it).
    const Vec2 gap1 = s.fingerFor(3, gapRingAt(1));
    s.pick(3)
        .wait(0.1)
        .dump("tool3_early.json")
        .move(gap1)
        .wait(0.5)
        .dump("no_picker.json")
        .up(gap1)
        .wait(0.8);
    pullAll(s);
    // After the pulls but before any gap is filled: the brace on its ring.
    const Vec2 brace = s.fingerFor(4, gapRingAt(8));
    s.pick(4)
        .wait(0.1)
        .dump("tool4_early.json")
        .move(brace)
        .wait(0.2)
        .dump("no_fit.json")
        .up(brace)
        .wait(0.8);
    s.pick(3).wait(0.1).dump("tool3_open.json").up(s.thumb(3));
    const GameRun run = s.run("PlayArea6");
    ASSERT_RAN(run);

    const Room early(run.dump("tool3_early.json"));
    ASSERT_TRUE(early.ok());
    EXPECT_EQ(early.visibleRings(), 0);
    const Room none(run.dump("no_picker.json"));
    EXPECT_EQ(num(none.dim(), "opacity"), 0);
    EXPECT_FLOAT_EQ(num(none.picker(), "scaleX"), 0.0f);
    EXPECT_TRUE(visible(none.held(3)));

    EXPECT_EQ(Room(run.dump("tool4_early.json")).visibleRings(), 0);
    const Room noFit(run.dump("no_fit.json"));
    EXPECT_FALSE(visible(noFit.fitted()));
    EXPECT_TRUE(visible(noFit.heldBrace()));
    EXPECT_EQ(actions(noFit.next()), 0);

    // With the gaps open, the design tool shows the six reachable rings (and the one below the
    // screen), not the brace's.
    const Room open(run.dump("tool3_open.json"));
    for (int k = 1; k <= 7; ++k) EXPECT_TRUE(visible(open.gapRing(k))) << k;
    EXPECT_FALSE(visible(open.gapRing(8)));
}

TEST(Room6, ThePickerOpensOnAGapClosesOnlyByAChoiceAndTheChosenToothFillsTheGap) {
    RoomScript s(table(), kNormal, kPieces);
    s.lampOn();
    pullAll(s);
    reachGap(s, 1).dump("open.json");
    // Neither the hidden close button, nor a thumb on the tray, nor the next button does anything.
    const double t0 = s.now();
    s.tap({665.0f, 805.0f}).wait(0.3).tap(s.thumb(2)).wait(0.3).tap({720.0f, 970.0f}).wait(0.3);
    s.tap({100.0f, 100.0f}).wait(0.3).dump("still_open.json");
    const double t1 = s.now();
    chooseDesign(s, 5).dump("filled.json");
    // A filled gap cannot be filled again; a plain tooth for gap 2 keeps its own picture.
    const Vec2 f1 = s.fingerFor(3, gapRingAt(1));
    s.pick(3).move(f1).wait(0.5).dump("refill.json").up(f1).wait(0.8);
    reachGap(s, 2);
    chooseDesign(s, 1).dump("plain.json");
    const GameRun run = s.run("PlayArea6");
    ASSERT_RAN(run);

    const Room open(run.dump("open.json"));
    ASSERT_TRUE(open.ok());
    EXPECT_EQ(num(open.dim(), "opacity"), 255);
    EXPECT_FLOAT_EQ(num(open.picker(), "scaleX"), 1.0f);
    EXPECT_FLOAT_EQ(num(open.picker(), "x"), 0.0f);
    EXPECT_FLOAT_EQ(num(open.picker(), "y"), 0.0f);
    EXPECT_FALSE(visible(open.inPicker("Popup_close.png")));
    EXPECT_EQ(open.visibleRings(), 0);
    // The design tool went back by itself.
    EXPECT_FALSE(visible(open.held(3)));
    EXPECT_TRUE(visible(open.thumb(3)));

    const Room still(run.dump("still_open.json"));
    EXPECT_EQ(num(still.dim(), "opacity"), 255);
    EXPECT_FLOAT_EQ(num(still.picker(), "scaleX"), 1.0f);
    EXPECT_EQ(actions(still.next()), 0);
    EXPECT_FLOAT_EQ(num(still.next(), "scaleX"), 0.8f);
    EXPECT_FALSE(visible(still.held(2)));
    EXPECT_TRUE(effectsFrom(run, t0, t1).empty());

    const Room filled(run.dump("filled.json"));
    EXPECT_EQ(num(filled.dim(), "opacity"), 0);
    EXPECT_FLOAT_EQ(num(filled.picker(), "scaleX"), 0.0f);
    EXPECT_FLOAT_EQ(num(filled.picker(), "y"), 1024.0f);
    EXPECT_TRUE(visible(filled.inPicker("Popup_close.png")));
    const json* tooth = filled.child(patternImage(5, 1));
    ASSERT_NE(tooth, nullptr);
    EXPECT_FLOAT_EQ(num(tooth, "scaleX"), 1.0f);
    EXPECT_FLOAT_EQ(num(tooth, "x"), kUpperAt.x - 1.0f);
    EXPECT_FLOAT_EQ(num(tooth, "y"), kUpperAt.y + 2.5f);
    EXPECT_EQ(filled.child(toothImage(true, 4)), nullptr);
    EXPECT_EQ(tag(filled.gapRing(1)), 1);
    EXPECT_FLOAT_EQ(num(filled.design(5), "scaleX"), 1.0f);  // its press is over
    EXPECT_EQ(effectsFrom(run, t1, t1 + 0.1), (std::vector<std::string>{"tap.mp3"}));

    const Room refill(run.dump("refill.json"));
    EXPECT_EQ(num(refill.dim(), "opacity"), 0);
    EXPECT_FALSE(visible(refill.gapRing(1)));
    EXPECT_TRUE(visible(refill.gapRing(2)));
    EXPECT_TRUE(visible(refill.held(3)));

    const Room plain(run.dump("plain.json"));
    const json* six = plain.child(toothImage(true, 6));
    EXPECT_FLOAT_EQ(num(six, "scaleX"), 1.0f);
    EXPECT_FLOAT_EQ(num(six, "x"), kUpperAt.x);
    EXPECT_FLOAT_EQ(num(six, "y"), kUpperAt.y);
    EXPECT_EQ(tag(plain.gapRing(2)), 1);
    EXPECT_FALSE(visible(plain.mark(3)));
}

// The wand picked up with its point on the lower row's gap 5 (just above the tray): nudging it
// there opens nothing; brought to the gap from away, it opens the picker. Both layouts.
TEST(Room6, ThePickerOpensOnlyWhenTheWandComesToAGap) {
    for (const RoomLayout& layout : {kNormal, RoomLayout{640, 1136}}) {
        SCOPED_TRACE(layout.size());
        RoomScript s(table(), layout, kPieces);
        s.lampOn();
        pullAll(s);
        const Vec2 at = s.thumb(3);
        s.pick(3).wait(0.1);
        for (int i = 1; i <= 6; ++i) s.move(at + Vec2{static_cast<float>(i), 0.0f}).wait(1.0 / 60.0);
        s.wait(0.5).dump("nudged.json");
        const Vec2 gap5 = s.fingerFor(3, gapRingAt(5));
        s.slide(at + Vec2{6.0f, 0.0f}, s.fingerFor(3, kMouthMiddle), 0.3)
            .slide(s.fingerFor(3, kMouthMiddle), gap5, 0.3);
        s.up(gap5).wait(0.5).dump("reached.json");
        const GameRun run = s.run("PlayArea6");
        ASSERT_RAN(run);
        const Room nudged(run.dump("nudged.json"));
        ASSERT_TRUE(nudged.ok());
        EXPECT_EQ(num(nudged.dim(), "opacity"), 0);
        EXPECT_FLOAT_EQ(num(nudged.picker(), "scaleX"), 0.0f);
        EXPECT_TRUE(visible(nudged.held(3)));
        const Room reached(run.dump("reached.json"));
        EXPECT_EQ(num(reached.dim(), "opacity"), 255);
        EXPECT_FLOAT_EQ(num(reached.picker(), "scaleX"), 1.0f);
    }
}

TEST(Room6, TheBraceThumbStaysAsAnEmptyCaseWhileTheBraceIsOut) {
    RoomScript s(table(), kNormal, kPieces);
    const Vec2 away{600.0f, 700.0f};
    s.lampOn().pick(4).wait(0.1).dump("out.json").slide(s.thumb(4), away, 0.2).up(away).wait(0.1);
    s.dump("flying.json").wait(0.6).dump("home.json");
    const GameRun run = s.run("PlayArea6");
    ASSERT_RAN(run);
    const Room out(run.dump("out.json"));
    ASSERT_TRUE(out.ok());
    const json* empty = out.thumb(4, "Scree6_Thumb_Tool3_1.png");
    EXPECT_TRUE(visible(empty));
    EXPECT_TRUE(visible(out.heldBrace()));
    EXPECT_TRUE(visible(Room(run.dump("flying.json")).thumb(4, "Scree6_Thumb_Tool3_1.png")));
    const Room home(run.dump("home.json"));
    EXPECT_TRUE(visible(home.thumb(4)));
    EXPECT_EQ(actions(home.thumb(4)), 0);
    EXPECT_FALSE(visible(home.heldBrace()));
}

TEST(Room6, TheBackKeyLeavesWhileATiltIsAwaitedAndWhileThePickerIsOpen) {
    for (const bool picker : {false, true}) {
        RoomScript s(table(), kNormal, kPieces);
        s.lampOn();
        if (picker) {
            pullAll(s);
            reachGap(s, 4);
        } else {
            grip(s, 2);
        }
        const double t = s.now();
        s.back().wait(0.2);
        const GameRun run = s.run("PlayArea6");
        ASSERT_RAN(run);
        std::vector<std::string> after;
        for (const json& e : run.events) {
            if (e["t"].get<double>() < t - 1e-9) continue;
            const std::string ev = e.value("ev", "");
            if (ev == "effect") after.push_back("effect " + e.value("file", ""));
            if (ev == "effects_stop_all") after.push_back(ev);
            if (ev == "host") after.push_back("host " + e.value("method", ""));
            if (ev == "scene") after.push_back("scene " + e.value("name", ""));
        }
        EXPECT_EQ(after, (std::vector<std::string>{"host showFullAd", "effects_stop_all", "effect tap.mp3",
                                                   "scene LevelScreen"}))
            << picker;
    }
}

TEST(Room6, TheNextButtonWorksWhileATiltIsAwaitedAndTheTiltStillPulls) {
    RoomScript s(table(), kNormal, kPieces);
    s.lampOn();
    grip(s, 3).tap({720.0f, 970.0f}).wait(0.5).dump("finishing.json");
    pull(s).dump("pulled.json");
    const Vec2 toothbrush = RoomScript::toothbrush();
    const Vec2 mouth = RoomScript::brushInMouth();
    s.down(toothbrush).slide(toothbrush, mouth, 0.5).wait(0.5);
    const GameRun run = s.run("PlayArea6");
    ASSERT_RAN(run);
    const Room f(run.dump("finishing.json"));
    ASSERT_TRUE(f.ok());
    EXPECT_FLOAT_EQ(num(f.next(), "scaleX"), 0.0f);
    EXPECT_FLOAT_EQ(num(f.child("Latst_Tool.png"), "x"), 210.0f);
    EXPECT_TRUE(visible(f.phoneHint()));
    const Room p(run.dump("pulled.json"));
    EXPECT_FALSE(visible(p.dirt(3)));
    EXPECT_FALSE(visible(p.phoneHint()));
    EXPECT_FALSE(visible(p.puller()));
    EXPECT_EQ(run.scenes().back(), "Find_View");
}

TEST(Room6, WithoutItsPicturesTouchesAreSurvivedEachMissingPictureIsReportedOnceAndBackLeaves) {
    // An empty asset folder: every picture, particle file, skeleton and sound is missing.
    RoomScript s(table(), kNormal, kPieces);
    s.lampOn().down({169.37f, 280.0f}).slide({169.37f, 280.0f}, s.fingerFor(2, s.piece(1)), 0.3);
    s.up(s.fingerFor(2, s.piece(1))).tilt(0.0, 1.0, 0.0).wait(1.3);
    s.down({380.0f, 280.0f}).slide({380.0f, 280.0f}, s.fingerFor(3, gapRingAt(2)), 0.3).wait(0.5);
    s.tap(designThumb(3)).wait(0.5).tap({720.0f, 970.0f}).wait(0.5).dump("room.json").back().wait(0.2);
    expectLeftWithoutAssets(s.runWithoutAssets("PlayArea6"), "PlayArea6", table(),
                            {"Scree6_Dust1.png", "Hint_Phone.png", "design_teeth_thumb3.png"});
}

// The whole room by script: the lamp, three grips and pulls, six gaps each filled with another
// design, the brace, the completion, the toothbrush and the germ hunt; screenshots on the way.
void playRoom6(const RoomLayout& layout, bool water) {
    RoomScript s(table(), layout, kPieces);
    const std::string tag6 = layout.tall() ? "tall_" : "";
    s.screenshot(tag6 + "0_dark.png").lampOn().screenshot(tag6 + "1_lit.png");
    if (water) {
        const Vec2 shower = s.fingerFor(1, RoomScript::water());
        s.pick(1).slide(s.thumb(1), shower, 0.3).slide(shower, shower + Vec2{20.0f, 0.0f}, 1.6);
        s.screenshot(tag6 + "2_shower.png").up(shower).wait(0.9);
        s.workWater(5, {-20.0f, 0.0f}, tag6 + "3_vacuum.png", 0.9);
    }
    for (int i = 1; i <= 3; ++i) {
        const Vec2 f = s.fingerFor(2, s.piece(i));
        // Straight onto the bit: on the way the beaks could meet another one.
        s.pick(2).wait(0.2).move(f).wait(0.1);
        s.screenshot(tag6 + "4_grip" + std::to_string(i) + ".png").up(f).wait(0.1);
        s.tilt(0.1, 0.8, -0.5).wait(0.2).screenshot(tag6 + "5_pull" + std::to_string(i) + ".png").wait(1.1);
    }
    s.dump("pulled.json");
    for (int g = 0; g < 6; ++g) {
        const Vec2 f = s.fingerFor(3, gapRingAt(kGaps[g].ring));
        // To the gap by way of the middle of the mouth: the tool's tip starts on the ring of
        // gap 5, which it must leave to come to it.
        s.pick(3).wait(0.2);
        if (g == 0) s.screenshot(tag6 + "6_design_tool.png");
        s.move(s.fingerFor(3, kMouthMiddle)).move(f).wait(0.1).up(f).wait(0.5);
        if (g == 0) s.screenshot(tag6 + "7_picker.png");
        chooseDesign(s, g + 2).wait(0.3);
    }
    s.dump("filled.json").screenshot(tag6 + "8_filled.png");
    const Vec2 brace = s.fingerFor(4, gapRingAt(8));
    s.pick(4).slide(s.thumb(4), brace - Vec2{0.0f, 100.0f}, 0.3).screenshot(tag6 + "9_brace.png");
    s.slide(brace - Vec2{0.0f, 100.0f}, brace, 0.2).up(brace).wait(0.4);
    s.dump("complete.json").screenshot(tag6 + "10_complete.png");
    // The brace is spent: its faded case cannot be picked again.
    const double spent = s.now();
    s.pick(4).wait(0.2).dump("spent.json").up(s.thumb(4)).wait(0.1);
    const double spentEnd = s.now();
    s.tap({710.0f, 960.0f + layout.iphonePos()}).wait(0.6).screenshot(tag6 + "11_finishing.png");
    const Vec2 toothbrush = RoomScript::toothbrush();
    const Vec2 mouth = RoomScript::brushInMouth();
    s.down(toothbrush).slide(toothbrush, mouth, 0.5).wait(0.5);
    const GameRun run = s.run("PlayArea6");
    ASSERT_RAN(run);
    std::printf("room 6 at %s played in %s\n", layout.size().c_str(), run.dir.c_str());

    const Room pulled(run.dump("pulled.json"));
    ASSERT_TRUE(pulled.ok());
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(visible(pulled.dirt(i))) << i;
    EXPECT_EQ(tag(pulled.mark(2)), 1);
    // The puller flew back to its thumb where it is seen (the tray is lower in the tall layout).
    const Vec2 home = kPullerThumb + Vec2{0.0f, layout.tall() ? -170.0f : 0.0f};
    EXPECT_FLOAT_EQ(num(pulled.puller(), "x"), home.x);
    EXPECT_FLOAT_EQ(num(pulled.puller(), "y"), home.y);
    // The picker's dim background covers the stretched background of the tall layout too.
    EXPECT_FLOAT_EQ(num(pulled.dim(), "scaleY"), layout.tall() ? 1.35f : 1.0f);

    const Room filled(run.dump("filled.json"));
    for (int g = 0; g < 6; ++g) {
        const Gap& gap = kGaps[g];
        const json* tooth = filled.child(patternImage(g + 2, gap.pattern));
        ASSERT_NE(tooth, nullptr) << g;
        EXPECT_FLOAT_EQ(num(tooth, "scaleY"), 1.0f) << g;
        const Vec2 at = (gap.upper ? kUpperAt : kLowerAt) + gap.nudge;
        EXPECT_FLOAT_EQ(num(tooth, "x"), at.x) << g;
        EXPECT_FLOAT_EQ(num(tooth, "y"), at.y) << g;
        EXPECT_EQ(tag(filled.gapRing(gap.ring)), 1) << g;
    }
    EXPECT_TRUE(visible(filled.mark(3)));
    EXPECT_EQ(tag(filled.mark(3)), 1);
    EXPECT_EQ(tag(filled.gapRing(8)), 0);
    EXPECT_EQ(actions(filled.next()), 0);

    const Room done(run.dump("complete.json"));
    EXPECT_TRUE(visible(done.fitted()));
    EXPECT_FALSE(visible(done.heldBrace()));
    EXPECT_FALSE(visible(done.gapRing(8)));
    EXPECT_EQ(tag(done.gapRing(8)), 1);
    EXPECT_EQ(num(done.thumb(4, "Scree6_Thumb_Tool3_1.png"), "opacity"), 150);
    EXPECT_TRUE(visible(done.mark(4)));
    EXPECT_EQ(tag(done.mark(4)), 1);
    EXPECT_EQ(actions(done.next()), 1);  // pulsing
    EXPECT_EQ(done.particles("view_complet.plist"), 1);
    EXPECT_EQ(done.particles("Clean.plist"), 1);
    EXPECT_EQ(tc::test::countEffect(run, "object_tap_sparkle.mp3"), 1);
    const Room spentRoom(run.dump("spent.json"));
    EXPECT_FALSE(visible(spentRoom.heldBrace()));
    EXPECT_TRUE(effectsFrom(run, spent, spentEnd).empty());
    expectEndsIn(run, "Find_View");
}

TEST(Room6, PlaysFromTheLampToTheGermHunt) {
    playRoom6(kNormal, true);
}
TEST(Room6, PlaysFromTheLampToTheGermHuntInTheTallLayoutWithoutTheWaterTools) {
    playRoom6(kTall, false);
}
