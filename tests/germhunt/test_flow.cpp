// The hunt as a whole through the driver: the magnifier, Next before and after the ticks, all
// twelve targets found and treated, the back key, tool sounds and the tall layout.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>

#include "HuntRun.h"

using hunt::P;
using hunt::Script;
using tc::test::GameRun;
using tc::test::json;

namespace {

constexpr uint32_t kSeed = 11;

const json& nth(const std::vector<const json*>& nodes, int i) {
    return *nodes.at(static_cast<size_t>(i - 1));
}
bool shown(const json& n) {
    return n["visible"].get<bool>();
}
P at(const json& n) {
    return {n["x"].get<float>(), n["y"].get<float>()};
}
P centre(const hunt::Box& b) {
    return {b.x + b.w / 2, b.y + b.h / 2};
}

// Index of the first event of a kind with a field value, or -1.
int indexOf(const GameRun& run, const std::string& ev, const std::string& field, const std::string& value) {
    for (size_t n = 0; n < run.events.size(); ++n)
        if (run.events[n].value("ev", "") == ev && run.events[n].value(field, "") == value)
            return static_cast<int>(n);
    return -1;
}

}  // namespace

// The cover's centre follows the finger (x only inside 119..645, y always); the glass and its
// window keep their offsets; lifting the finger leaves everything where it is.
TEST(GermHuntFlow, TheMagnifierFollowsTheFingerWithinItsRange) {
    const hunt::Layout& l = hunt::layoutFor(kSeed);
    ASSERT_TRUE(l.ok);
    Script s(l);
    s.dragCover({760, 300}, 30);
    s.dump("right.json");
    s.move({300, 700});  // no finger down: nothing follows
    s.dump("lifted.json");
    s.dragCover({5, 620}, 30);
    s.dump("left.json");
    s.dragCover({400, 500}, 10);
    s.dump("middle.json");
    const GameRun run = hunt::runHunt(s.text(), kSeed);
    ASSERT_EQ(run.status, 0) << run.errors;
    struct Case {
        const char* file;
        float minX, maxX, y;
    };
    const Case cases[] = {{"right.json", 630, 645, 300},
                          {"lifted.json", 630, 645, 300},
                          {"left.json", 119, 135, 620},
                          {"middle.json", 400, 400, 500}};
    for (const Case& c : cases) {
        const json d = run.dump(c.file);
        const P cover = at(*tc::test::findImage(d, "Black_image.png"));
        const P glass = at(*tc::test::findImage(d, "Find_Glass.png"));
        const P area = at(*tc::test::findImage(d, "dumy_glass.png"));
        EXPECT_GE(cover.x, c.minX) << c.file;
        EXPECT_LE(cover.x, c.maxX) << c.file;
        EXPECT_FLOAT_EQ(cover.y, c.y) << c.file;
        EXPECT_FLOAT_EQ(glass.x, cover.x + 13) << c.file;
        EXPECT_FLOAT_EQ(glass.y, cover.y + 42) << c.file;
        EXPECT_FLOAT_EQ(area.x, glass.x + 10) << c.file;
        EXPECT_FLOAT_EQ(area.y, glass.y) << c.file;
    }
}

// Next leads on at once, before anything is treated: the press pulse, the ad, the studio.
TEST(GermHuntFlow, NextWorksBeforeAnythingIsTreated) {
    const hunt::Layout& l = hunt::layoutFor(kSeed);
    ASSERT_TRUE(l.ok);
    Script s(l);
    s.dump("before.json");
    s.waitFrames(1);
    s.tap(centre(l.nextBox));
    s.wait(0.6);
    const GameRun run = hunt::runHunt(s.text(), kSeed);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(nth(hunt::nodesShowing(run.dump("before.json"), "View_Next.png"), 1)["actions"].get<int>(), 0)
        << "Next pulses before any tick";
    const int tap = indexOf(run, "effect", "file", "tap.mp3");
    const int ad = indexOf(run, "host", "method", "showFullAd");
    const int studio = indexOf(run, "scene", "name", "Teeth_Color");
    ASSERT_GE(tap, 0);
    ASSERT_GT(ad, tap);
    ASSERT_GT(studio, ad);
    // After the two 0.2 s halves of the press pulse.
    EXPECT_GE(run.events[static_cast<size_t>(studio)]["t"].get<double>() -
                  run.events[static_cast<size_t>(tap)]["t"].get<double>(),
              0.4 - 1e-6);
}

// The whole hunt by script: every target found with the magnifier and treated with its tool;
// the ticks come one kind at a time, Next pulses only after the fourth, and leads on.
TEST(GermHuntFlow, AllTwelveTargetsAreFoundAndTreatedThenNextLeadsOn) {
    const hunt::Layout& l = hunt::layoutFor(kSeed);
    ASSERT_TRUE(l.ok && l.gripsOk) << "the hunt's pictures are missing";
    Script s(l);
    s.screenshot("start.png");
    for (int i = 1; i <= 3; ++i) {
        s.lookAt(l.stains[i]);
        if (i == 1) s.screenshot("window.png");
        s.pick(1);
        s.rub(hunt::touchForTip(1, l.stains[i]), 240);  // 18 steps of 13 frames
        if (i == 1) s.screenshot("rubbing.png");
        s.lift(hunt::touchForTip(1, l.stains[i]));
        s.useTool(2, hunt::touchForTip(2, l.stains[i]), 3);
    }
    s.dump("stains.json");
    const P germTip[4] = {{}, {-10, 5}, {0, 15}, {10, -10}};  // middles of the three wanderings
    for (int i = 1; i <= 3; ++i) {
        s.lookAt(l.germs[i] + P{0, 25});
        s.pick(3);
        s.rub(hunt::touchForTip(3, l.germs[i] + germTip[i]), 90);
        if (i == 1) s.screenshot("zapping.png");
        s.lift(hunt::touchForTip(3, l.germs[i] + germTip[i]));
    }
    s.dump("germs.json");
    for (int i = 1; i <= 3; ++i) {
        s.lookAt(l.plaques[i] + P{0, 45});
        s.pick(4);
        s.rub(hunt::touchForTip(4, l.plaques[i] + P{80, 0}), 90);
        if (i == 1) s.screenshot("spraying.png");
        if (i == 3) s.dump("last_spray.json");  // 98 moves finish a plaque: not yet
        s.rub(hunt::touchForTip(4, l.plaques[i] + P{80, 0}), 10);
        s.lift(hunt::touchForTip(4, l.plaques[i] + P{80, 0}));
    }
    s.wait(1.0);
    s.dump("done.json");
    s.screenshot("done.png");
    s.tap(centre(l.nextBox));
    s.wait(0.6);
    const GameRun run = hunt::runHunt(s.text(), kSeed);
    ASSERT_EQ(run.status, 0) << run.errors;

    auto ticks = [&](const std::string& file) {
        std::vector<bool> out;
        const json d = run.dump(file);
        for (const json* t : hunt::nodesShowing(d, "Right_complet.png"))
            out.push_back(shown(*t) && (*t)["tag"].get<int>() == 1);
        return out;
    };
    EXPECT_EQ(ticks("stains.json"), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(ticks("germs.json"), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(ticks("done.json"), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(nth(hunt::nodesShowing(run.dump("last_spray.json"), "View_Next.png"), 1)["actions"].get<int>(),
              0)
        << "Next pulsed before the fourth tick";

    const json done = run.dump("done.json");
    for (const char* image : {"blood_Dust1.png", "Bool_Injury.png", "Green_Dust1.png"})
        for (const json* n : hunt::nodesShowing(done, image)) {
            EXPECT_FALSE(shown(*n)) << image;
            EXPECT_EQ((*n)["tag"].get<int>(), std::string(image) == "Green_Dust1.png" ? 10 : 11) << image;
        }
    for (const json* n : hunt::nodesShowing(done, "UseTool_2.png")) EXPECT_EQ((*n)["opacity"].get<int>(), 0);
    for (const json* g : hunt::germNodes(done)) {
        EXPECT_FALSE(shown(*g));
        EXPECT_EQ((*g)["tag"].get<int>(), 10);
    }
    const json& next = nth(hunt::nodesShowing(done, "View_Next.png"), 1);
    EXPECT_EQ(next["actions"].get<int>(), 1) << "Next does not pulse after four ticks";
    const std::vector<std::string> effects = run.effects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "object_tap_sparkle.mp3"), 12);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "jums.mp3"), 3);
    EXPECT_EQ(run.scenes().back(), "Teeth_Color");
}

// Tools are picked where they are painted, not anywhere in their box: tool 1's picture is mostly
// empty around its wand.
TEST(GermHuntFlow, APressOnTheEmptyPartOfAToolPicksNothing) {
    const hunt::Layout& l = hunt::layoutFor(kSeed);
    ASSERT_TRUE(l.ok && l.gripsOk);
    ASSERT_GE(l.emptyOfTool1.x, 0) << "tool 1 has no clear corner on screen";
    Script s(l);
    s.down(l.emptyOfTool1);
    s.move({400, 600});
    s.dump("empty.json");
    s.up({400, 600});
    s.waitFrames(10);
    s.down(l.grip[1]);
    s.move({400, 600});
    s.dump("painted.json");
    s.up({400, 600});
    const GameRun run = hunt::runHunt(s.text(), kSeed);
    ASSERT_EQ(run.status, 0) << run.errors;
    auto held = [&](const std::string& file) {
        const json d = run.dump(file);
        return shown(nth(hunt::nodesShowing(d, "Zoom_Tool1.png"), 2));
    };
    EXPECT_FALSE(held("empty.json"));
    EXPECT_TRUE(held("painted.json"));
    const std::vector<std::string> effects = run.effects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "tap.mp3"), 1);
}

// With the window brought down to the tray, the magnifier's square box (400 x 400, its glass
// and rim a circle of radius 164 in it) lies over the tools: a press on a tool's painted pixels
// in a clear corner of the box picks the tool and leaves the magnifier where it is; a press on
// the magnifier's rim drags it.
TEST(GermHuntFlow, AToolUnderTheMagnifiersBoxIsPickedByAPressOnIt) {
    const hunt::Layout& l = hunt::layoutFor(kSeed);
    ASSERT_TRUE(l.ok && l.gripsOk);
    for (const int k : {2, 3}) {
        SCOPED_TRACE(k);
        Script s(l);
        // The grip point in the box's lower left corner, 175 left of and below the magnifier's
        // middle (which is 13 right of and 42 above the cover's).
        const P cover = l.grip[k] + P{175, 175} - P{13, 42};
        s.dragCover(cover, 20);
        s.dump("low.json");
        s.down(l.grip[k]);
        s.move(l.grip[k] + P{30, 200});
        s.dump("picked.json");
        s.up(l.grip[k] + P{30, 200});
        s.wait(1.5);
        // A press on the rim, 150 above the middle, drags the magnifier again.
        s.down(l.grip[k] + P{175, 175 + 150});
        s.move(P{400, 600});
        s.dump("dragged.json");
        s.up(P{400, 600});
        const GameRun run = hunt::runHunt(s.text(), kSeed);
        ASSERT_EQ(run.status, 0) << run.errors;
        const json low = run.dump("low.json");
        const json* glass = tc::test::findImage(low, "Find_Glass.png");
        ASSERT_NE(glass, nullptr);
        ASSERT_TRUE(hunt::boxOf(*glass).contains(l.grip[k])) << "the box does not reach the tool";
        const json picked = run.dump("picked.json");
        const std::string tool = "Zoom_Tool" + std::to_string(k) + ".png";
        EXPECT_TRUE(shown(nth(hunt::nodesShowing(picked, tool), 2))) << "the tool is not in hand";
        EXPECT_FALSE(shown(nth(hunt::nodesShowing(picked, tool), 1)));
        EXPECT_EQ(at(*tc::test::findImage(picked, "Black_image.png")).x,
                  at(*tc::test::findImage(low, "Black_image.png")).x);
        EXPECT_EQ(at(*tc::test::findImage(picked, "Black_image.png")).y,
                  at(*tc::test::findImage(low, "Black_image.png")).y);
        const P moved = at(*tc::test::findImage(run.dump("dragged.json"), "Black_image.png"));
        EXPECT_FLOAT_EQ(moved.x, 400);
        EXPECT_FLOAT_EQ(moved.y, 600);
    }
}

// The straightener and the shower loop while held and stop when the finger lifts; the back key
// asks for an ad, silences everything and goes to patient selection.
TEST(GermHuntFlow, ToolSoundsLoopWhileHeldAndTheBackKeyLeadsToPatientSelection) {
    const hunt::Layout& l = hunt::layoutFor(kSeed);
    ASSERT_TRUE(l.ok && l.gripsOk);
    Script s(l);
    s.useTool(1, {400, 600}, 10);
    s.useTool(4, {400, 600}, 10);
    s.useTool(2, {400, 600}, 10);
    s.key("back");
    s.wait(0.2);
    const GameRun run = hunt::runHunt(s.text(), kSeed);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> loops;
    for (const json& e : run.eventsOf("effect")) {
        if (!e["loop"].get<bool>()) continue;
        loops.push_back(e["file"]);
        const auto stops = run.eventsOf("effect_stop");
        EXPECT_TRUE(
            std::any_of(stops.begin(), stops.end(), [&](const json& st) { return st["id"] == e["id"]; }))
            << e["file"] << " never stopped";
    }
    EXPECT_EQ(loops, (std::vector<std::string>{"Sfxlab_hair straightener.mp3", "Sfxlab_shower.mp3"}));
    const int ad = indexOf(run, "host", "method", "showFullAd");
    ASSERT_GE(ad, 0);
    const int stopAll = [&] {
        for (size_t n = static_cast<size_t>(ad); n < run.events.size(); ++n)
            if (run.events[n]["ev"] == "effects_stop_all") return static_cast<int>(n);
        return -1;
    }();
    ASSERT_GT(stopAll, ad);
    EXPECT_EQ(run.events[static_cast<size_t>(stopAll) + 1]["file"], "tap.mp3");
    EXPECT_EQ(run.scenes().back(), "LevelScreen");
}

// A tool picked up while the Next press is still pulsing must not take its loop to the studio.
TEST(GermHuntFlow, ALoopingToolSoundEndsWithTheHunt) {
    const hunt::Layout& l = hunt::layoutFor(kSeed);
    ASSERT_TRUE(l.ok && l.gripsOk);
    Script s(l);
    s.tap(centre(l.nextBox));
    s.pick(1);
    s.rub({400, 600}, 40);  // the scene changes under the finger
    const GameRun run = hunt::runHunt(s.text(), kSeed);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.scenes().back(), "Teeth_Color");
    const int loop = indexOf(run, "effect", "file", "Sfxlab_hair straightener.mp3");
    ASSERT_GE(loop, 0);
    const auto stops = run.eventsOf("effect_stop");
    EXPECT_TRUE(std::any_of(stops.begin(), stops.end(), [&](const json& st) {
        return st["id"] == run.events[static_cast<size_t>(loop)]["id"];
    }));
}

// On a narrow screen the scene is squeezed, the background stretched, Next and the hint raised;
// a tap where Next shows still leads on.
TEST(GermHuntFlow, TallLayoutSqueezesTheSceneAndNextStillLeadsOn) {
    const GameRun first = hunt::runHunt("0 dump layout.json\n0.02 quit", kSeed, "640x1136");
    ASSERT_EQ(first.status, 0) << first.errors;
    const json d = first.dump("layout.json");
    const json* layer = tc::test::findType(d, "Find_View");
    ASSERT_TRUE(layer);
    EXPECT_FLOAT_EQ((*layer)["scaleY"].get<float>(), 0.75f);
    EXPECT_FLOAT_EQ((*layer)["scaleX"].get<float>(), 1.0f);
    EXPECT_FLOAT_EQ((*tc::test::findImage(d, "Find_Zoomview_background.png"))["scaleY"].get<float>(), 1.35f);
    const json& next = *tc::test::findImage(d, "View_Next.png");
    EXPECT_FLOAT_EQ(next["x"].get<float>(), 710);
    EXPECT_FLOAT_EQ(next["y"].get<float>(), 960 + 167);
    EXPECT_FLOAT_EQ(next["scaleX"].get<float>(), 1);
    const json& hint = *tc::test::findImage(d, "Zoom_Hint_1.png");
    EXPECT_FLOAT_EQ(hint["y"].get<float>(), 870 + 167);

    // The window's centre in view pixels of the 640x1136 frame (design space 768x1024 stretched).
    const json& w = next["wbox"];
    const double cx = (w[0].get<double>() + w[2].get<double>() / 2) * 640 / 768;
    const double cy = (1024 - (w[1].get<double>() + w[3].get<double>() / 2)) * 1136 / 1024;
    char tap[96];
    std::snprintf(tap, sizeof tap, "0.5 tap %.2f %.2f\n1.2 quit", cx, cy);
    const GameRun run = hunt::runHunt(tap, kSeed, "640x1136");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.scenes().back(), "Teeth_Color");
}
