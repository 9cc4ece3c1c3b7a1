// The four treatments through the driver: each works only on what the magnifier's window shows,
// at its own pace and in its own place, and ends with its finishing mark.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "HuntRun.h"

using hunt::P;
using hunt::Script;
using tc::test::GameRun;
using tc::test::json;

namespace {

constexpr uint32_t kSeed = 7;

const json& nth(const std::vector<const json*>& nodes, int i) {
    return *nodes.at(static_cast<size_t>(i - 1));
}
int tagOf(const json& n) {
    return n["tag"].get<int>();
}
bool shown(const json& n) {
    return n["visible"].get<bool>();
}

const hunt::Layout& layout() {
    const hunt::Layout& l = hunt::layoutFor(kSeed);
    EXPECT_TRUE(l.ok && l.gripsOk) << "the hunt's pictures are missing";
    return l;
}

int count(const std::vector<std::string>& effects, const std::string& file) {
    return static_cast<int>(std::count(effects.begin(), effects.end(), file));
}

// "d120.json": the dump at frame 120. Appended, not "d" + std::to_string(f), which GCC 12 at -O3
// takes for an overlapping copy (a false -Wrestrict).
std::string dumpAt(int frame) {
    std::string name = "d";
    name += std::to_string(frame);
    name += ".json";
    return name;
}

}  // namespace

// Under the tool tip but outside the window nothing happens; with the window over it the same
// rubbing works. One row per kind of target the starting window does not show.
TEST(GermHuntTreatment, ATargetOutsideTheWindowCannotBeTreated) {
    const hunt::Layout& l = layout();
    ASSERT_TRUE(l.ok && l.gripsOk);
    struct Case {
        const char* kind;
        int tool;
        int target;
        P tip;              // where the tool's working point rubs
        P window;           // where the window goes for the second try
        const char* image;  // how the target shows in a dump ("" for the germs)
    };
    // Stains need their own box in view; plaques and germs their hint ring (at most ~60 across).
    auto farOut = [&](P p) {
        const float dx = std::max({l.area.x - p.x, 0.0f, p.x - (l.area.x + l.area.w)});
        const float dy = std::max({l.area.y - p.y, 0.0f, p.y - (l.area.y + l.area.h)});
        return std::hypot(dx, dy) > 80;
    };
    std::vector<Case> cases;
    for (int i = 1; i <= 3; ++i)
        if (!l.stainBoxes[i].intersects(l.area)) {
            cases.push_back({"stain", 1, i, l.stains[i], l.stains[i], "blood_Dust1.png"});
            break;
        }
    for (int i = 1; i <= 3; ++i)
        if (farOut(l.plaques[i] + P{0, 45})) {
            cases.push_back(
                {"plaque", 4, i, l.plaques[i] + P{80, 0}, l.plaques[i] + P{0, 45}, "Green_Dust1.png"});
            break;
        }
    for (int i = 1; i <= 3; ++i)
        if (farOut(l.germs[i] + P{0, 25})) {
            cases.push_back({"germ", 3, i, l.germs[i] + P{0, 10}, l.germs[i] + P{0, 25}, ""});
            break;
        }
    ASSERT_GE(cases.size(), 2u) << "this seed's window starts over almost everything";

    for (const Case& c : cases) {
        Script s(l);
        s.useTool(c.tool, hunt::touchForTip(c.tool, c.tip), 40);
        s.dump("outside.json");
        s.lookAt(c.window);
        s.useTool(c.tool, hunt::touchForTip(c.tool, c.tip), 40);
        s.dump("inside.json");
        const GameRun run = hunt::runHunt(s.text(), kSeed);
        ASSERT_EQ(run.status, 0) << run.errors;
        auto target = [&](const std::string& file) {
            const json d = run.dump(file);
            return *c.image ? nth(hunt::nodesShowing(d, c.image), c.target)
                            : nth(hunt::germNodes(d), c.target);
        };
        const json start = target("layout.json");
        const json outside = target("outside.json");
        const json inside = target("inside.json");
        EXPECT_EQ(tagOf(outside), -1) << c.kind;
        EXPECT_EQ(outside["opacity"].get<int>(), 255) << c.kind;
        if (c.tool != 4) {  // the plaques breathe in scale by themselves
            EXPECT_EQ(outside["scaleX"].get<float>(), start["scaleX"].get<float>()) << c.kind;
        }
        EXPECT_TRUE(shown(outside)) << c.kind;
        // Through the window the same 40 moves did their work.
        EXPECT_TRUE(tagOf(inside) >= 1 || inside["opacity"].get<int>() < 255) << c.kind << " untouched";
    }
}

// Rubbing counts one step per finished 0.2 s shrink however fast the finger moves; the 18th
// step leaves the wound, which the gel turns into a bandage that fades away.
TEST(GermHuntTreatment, AStainTakesEighteenPacedStepsThenItsWoundTakesTheBandage) {
    const hunt::Layout& l = layout();
    ASSERT_TRUE(l.ok && l.gripsOk);
    const P stain = l.stains[1];
    Script s(l);
    s.lookAt(stain);
    s.pick(1);
    const P touch = hunt::touchForTip(1, stain);
    s.rub(touch, 60);
    s.dump("one_second.json");
    s.rub(touch, 138);
    s.dump("late.json");  // 3.3 s of rubbing: fewer than 18 steps fit
    s.rub(touch, 60);
    s.lift(touch);
    s.dump("stain_done.json");
    s.pick(2);
    s.rub(hunt::touchForTip(2, stain), 2);
    s.dump("bandage.json");
    s.lift(hunt::touchForTip(2, stain));
    s.wait(1.0);
    s.dump("faded.json");  // 0.3 s pause and 1.5 s fade are over
    const GameRun run = hunt::runHunt(s.text(), kSeed);
    ASSERT_EQ(run.status, 0) << run.errors;

    auto stainIn = [&](const std::string& f) {
        return nth(hunt::nodesShowing(run.dump(f), "blood_Dust1.png"), 1);
    };
    const json early = stainIn("one_second.json");
    const int earlySteps = tagOf(early) + 1;
    EXPECT_GE(earlySteps, 4);
    EXPECT_LE(earlySteps, 6) << "more than one step per 0.2 s";
    // Each step takes 0.05 off the scale the shrink ended on; with the shrink still going the
    // scale lies between the last two values.
    float scale = 1.0f;
    for (int n = 0; n < earlySteps - 1; ++n) scale = static_cast<float>(static_cast<double>(scale) - 0.05);
    const float last = static_cast<float>(static_cast<double>(scale) - 0.05);
    EXPECT_LE(early["scaleX"].get<float>(), scale);
    EXPECT_GE(early["scaleX"].get<float>(), last);
    EXPECT_TRUE(shown(early));

    const json late = stainIn("late.json");
    EXPECT_TRUE(shown(late));
    EXPECT_LT(tagOf(late), 17);
    EXPECT_GE(tagOf(late), 13);

    const json done = run.dump("stain_done.json");
    const json& doneStain = nth(hunt::nodesShowing(done, "blood_Dust1.png"), 1);
    // Eighteen shrinks of 0.05 each, every one worked out in double and stored in single.
    float eighteen = 1.0f;
    for (int n = 0; n < 18; ++n) eighteen = static_cast<float>(static_cast<double>(eighteen) - 0.05);
    EXPECT_EQ(doneStain["scaleX"].get<float>(), eighteen);
    const json& wound = nth(hunt::nodesShowing(done, "Bool_Injury.png"), 1);
    EXPECT_FALSE(shown(doneStain));
    EXPECT_EQ(tagOf(doneStain), 11);
    EXPECT_TRUE(shown(wound));
    EXPECT_EQ(tagOf(wound), -1);
    EXPECT_EQ(count(run.effects(), "object_tap_sparkle.mp3"), 2);          // the stain, then the wound
    EXPECT_FALSE(shown(*tc::test::findImage(done, "Right_complet.png")));  // one of three only

    const json bandageDump = run.dump("bandage.json");
    const json& woundAfter = nth(hunt::nodesShowing(bandageDump, "Bool_Injury.png"), 1);
    const json& bandage = nth(hunt::nodesShowing(bandageDump, "UseTool_2.png"), 1);
    EXPECT_FALSE(shown(woundAfter));
    EXPECT_EQ(tagOf(woundAfter), 11);
    EXPECT_TRUE(shown(bandage));
    EXPECT_EQ(bandage["opacity"].get<int>(), 255);
    EXPECT_EQ(count(run.effects(), "sc3_kremica.mp3"), 1);
    EXPECT_EQ(nth(hunt::nodesShowing(run.dump("faded.json"), "UseTool_2.png"), 1)["opacity"].get<int>(), 0);
}

// Six zaps, at most one per 0.2 s; the sixth plays "Tap" and the germ goes 2 s later.
TEST(GermHuntTreatment, AGermTakesSixZapsPlaysTapAndIsHiddenTwoSecondsLater) {
    const hunt::Layout& l = layout();
    ASSERT_TRUE(l.ok && l.gripsOk);
    for (int i : {1, 2}) {  // germ 1 wanders and idles, germ 2 jumps and does not
        // The tip sits in the middle of the germ's wandering, never 30 units from it.
        const P tip = l.germs[i] + (i == 1 ? P{-10, 5} : P{0, 15});
        Script s(l);
        s.lookAt(l.germs[i] + P{0, 25});
        s.pick(3);
        const int first = s.frame();
        s.rub(hunt::touchForTip(3, tip), 54);  // 0.9 s: room for five zaps
        s.dump("five.json");
        s.rub(hunt::touchForTip(3, tip), 30);
        s.lift(hunt::touchForTip(3, tip));
        std::vector<int> dumps;  // every 0.05 s from here on
        for (int f = 0; f < 150; f += 3) {
            dumps.push_back(s.frame());
            s.dump(dumpAt(s.frame()));
            s.waitFrames(3);
        }
        const GameRun run = hunt::runHunt(s.text(), kSeed);
        ASSERT_EQ(run.status, 0) << run.errors;

        const json fiveZaps = nth(hunt::germNodes(run.dump("five.json")), i);
        EXPECT_TRUE(shown(fiveZaps)) << i;
        // Tags count zaps from -1: at most five zaps fit into 0.9 s, and the sixth finishes.
        EXPECT_LE(tagOf(fiveZaps), 4) << "germ " << i << ": more than one zap per 0.2 s";
        EXPECT_GE(tagOf(fiveZaps), 3) << i;

        // The sixth zap's shrink is cut short by the finish: five shrinks of 0.005 remain.
        float five = (i == 1) ? 0.3f : 0.85f;
        for (int n = 0; n < 5; ++n) five = static_cast<float>(static_cast<double>(five) - 0.005);
        EXPECT_EQ(nth(hunt::germNodes(run.dump(dumpAt(dumps.back()))), i)["scaleX"].get<float>(), five) << i;

        double zapped = -1;
        for (const json& e : run.eventsOf("effect"))
            if (e["file"] == "jums.mp3") zapped = e["t"].get<double>();
        ASSERT_GT(zapped, 0) << "germ " << i << " was never finished";
        EXPECT_GE(zapped, first / 60.0 + 1.0 - 1e-6) << i;  // the sixth zap, 5 x 0.2 s after the first
        int seenAfter = 0, goneAfter = 0;
        for (int f : dumps) {
            const json d = run.dump(dumpAt(f));
            ASSERT_FALSE(d.is_null());
            const double t = f / 60.0;
            if (t < zapped + 0.02) continue;
            const json& germ = nth(hunt::germNodes(d), i);
            EXPECT_EQ(tagOf(germ), 10) << i;
            EXPECT_EQ(germ.value("animation", json()), json("Tap")) << i;
            if (t < zapped + 1.97) {
                EXPECT_TRUE(shown(germ)) << "germ " << i << " at +" << t - zapped;
                ++seenAfter;
            } else if (t > zapped + 2.03) {
                EXPECT_FALSE(shown(germ)) << "germ " << i << " at +" << t - zapped;
                ++goneAfter;
            }
        }
        EXPECT_GT(seenAfter, 10);
        EXPECT_GT(goneAfter, 3);
    }
}

// The spray works only between 60 and 100 units from the plaque's foot, two opacity steps per
// move, and the 98th move wipes the plaque away.
TEST(GermHuntTreatment, PlaqueSprayWorksOnlyInItsRing) {
    const hunt::Layout& l = layout();
    ASSERT_TRUE(l.ok && l.gripsOk);
    const P plaque = l.plaques[2];
    struct Case {
        float distance;
        int moves;
        int opacity;  // after the moves
        bool gone;
    };
    // Touches reach the game rounded to 0.01 of a pixel, so the edges are tried half a unit off.
    const Case cases[] = {{0, 30, 255, false},     {50, 30, 255, false},    {59.5f, 30, 255, false},
                          {60.5f, 30, 195, false}, {99.5f, 30, 195, false}, {100.5f, 30, 255, false},
                          {130, 30, 255, false},   {80, 97, 61, false},     {80, 98, 0, true}};
    for (const Case& c : cases) {
        Script s(l);
        s.lookAt(plaque + P{0, 45});
        s.pick(4);
        s.rub(hunt::touchForTip(4, plaque + P{c.distance, 0}), c.moves, 0);
        s.dump("after.json");
        s.lift(hunt::touchForTip(4, plaque + P{c.distance, 0}));
        const GameRun run = hunt::runHunt(s.text(), kSeed);
        ASSERT_EQ(run.status, 0) << run.errors;
        const json p = nth(hunt::nodesShowing(run.dump("after.json"), "Green_Dust1.png"), 2);
        EXPECT_EQ(p["opacity"].get<int>(), c.opacity)
            << "distance " << c.distance << ", " << c.moves << " moves";
        EXPECT_EQ(!shown(p), c.gone) << c.distance;
        EXPECT_EQ(tagOf(p), c.gone ? 10 : -1) << c.distance;
    }
}

// Let go far from the tray and the tool flies home at 1000 units per second, elastic, and only
// then is it back in the tray.
TEST(GermHuntTreatment, ALongDragEndsWithTheToolFlyingHome) {
    const hunt::Layout& l = layout();
    ASSERT_TRUE(l.ok && l.gripsOk);
    const P tray{315.11f, 215.99f};
    const P far{315.11f, 815.99f};  // 600 units up: 0.6 s home
    Script s(l);
    s.pick(2);
    s.move(far);
    s.up(far);
    const int lifted = s.frame() - 1;  // the flight starts on this frame and lasts 36 frames
    s.waitFrames(lifted + 30 - s.frame());
    s.dump("half.json");
    s.waitFrames(4);
    s.dump("almost.json");
    s.waitFrames(4);
    s.dump("home.json");
    const GameRun run = hunt::runHunt(s.text(), kSeed);
    ASSERT_EQ(run.status, 0) << run.errors;
    // The tray's copy and the held copy, in drawing order.
    auto copies = [&](const std::string& f) {
        std::vector<json> out;
        const json d = run.dump(f);
        for (const json* n : hunt::nodesShowing(d, "Zoom_Tool2.png")) out.push_back(*n);
        return out;
    };
    const auto half = copies("half.json");
    ASSERT_EQ(half.size(), 2u);
    EXPECT_FALSE(shown(half[0]));  // the tray's copy waits
    EXPECT_TRUE(shown(half[1]));   // the held copy is on its way
    EXPECT_LT(half[1]["y"].get<float>(), far.y);
    const auto almost = copies("almost.json");
    EXPECT_FALSE(shown(almost[0]));
    const auto home = copies("home.json");
    EXPECT_TRUE(shown(home[0]));
    EXPECT_FALSE(shown(home[1]));
    EXPECT_FLOAT_EQ(home[1]["x"].get<float>(), tray.x);
    EXPECT_FLOAT_EQ(home[1]["y"].get<float>(), tray.y);
}
