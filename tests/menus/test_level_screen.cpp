// Patient selection through the driver: the carousel's slots and opacity markers, the arrows'
// lock, home versus back key, and the hand-over to a room drawn at random.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "GLTestEnv.h"
#include "GameRun.h"
#include "LevelScreen.h"
#include "SceneDirectory.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Random.h"
#include "eng/nodes/Layer.h"
#include "eng/platform/Director.h"

using tc::test::findImage;
using tc::test::GameRun;
using tc::test::json;
using tc::test::runGame;

namespace {

constexpr const char* kNext = "675 874";
constexpr const char* kPrevious = "84 874";
constexpr const char* kHome = "60 54";
constexpr const char* kCentre = "384 412";
constexpr const char* kRight = "700 412";

GameRun runLevel(const std::string& script, int patient = 0, uint32_t seed = 1) {
    tc::test::RunOptions options;
    options.start = "LevelScreen";
    options.patient = patient;
    options.seed = seed;
    return runGame(script, options);
}

struct Thumb {
    float x, y;
    int opacity;
};

Thumb thumb(const json& dump, int k) {
    const json* t = findImage(dump, "Level_Thumb" + std::to_string(k) + ".png");
    if (!t) return {0, 0, -1};
    return {(*t)["x"].get<float>(), (*t)["y"].get<float>(), (*t)["opacity"].get<int>()};
}

int arrowOpacity(const json& dump, bool previous) {
    for (const json* n :
         tc::test::findNodes(dump, [](const json& j) { return j.value("image", "") == "View_Next.png"; }))
        if ((*n)["flipX"].get<bool>() == previous) return (*n)["opacity"].get<int>();
    return -1;
}

}  // namespace

TEST(LevelScreen, RowSlidesIntoItsSlotsAroundTheChosenPatient) {
    struct Case {
        int patient;
        std::vector<float> xs;  // thumbnails 1..4 after the slide (design units)
        int previous, next;     // arrow opacities
    };
    const Case cases[] = {
        {1, {384, 888, 1168, 1168}, 150, 255},  // 4 stays off screen on the right
        {2, {-120, 384, 888, 1168}, 255, 255},
        {4, {-400, -400, -120, 384}, 255, 150},  // 1 waits off screen on the left
    };
    for (const Case& c : cases) {
        GameRun run = runLevel("1 dump row.json\n1.1 quit", c.patient);
        ASSERT_EQ(run.status, 0) << run.errors;
        const json dump = run.dump("row.json");
        for (int k = 1; k <= 4; ++k) {
            const Thumb t = thumb(dump, k);
            EXPECT_FLOAT_EQ(t.x, c.xs[static_cast<size_t>(k - 1)])
                << "patient " << c.patient << " thumb " << k;
            EXPECT_EQ(t.opacity, k == c.patient ? 255 : 254) << "patient " << c.patient << " thumb " << k;
        }
        EXPECT_EQ(arrowOpacity(dump, true), c.previous) << c.patient;
        EXPECT_EQ(arrowOpacity(dump, false), c.next) << c.patient;
    }
}

TEST(LevelScreen, ArrowsMoveOnePatientPerLockAndDimmedArrowsIgnoreTaps) {
    // Two taps on next within 0.8 s, then one after; a tap on the dimmed previous arrow first.
    GameRun run = runLevel(std::string("0.5 tap ") + kPrevious + "\n1 tap " + kNext + "\n1.3 tap " + kNext +
                               "\n2 tap " + kNext + "\n3 dump row.json\n3.1 quit",
                           1);
    ASSERT_EQ(run.status, 0) << run.errors;
    const json dump = run.dump("row.json");
    EXPECT_EQ(thumb(dump, 3).opacity, 255);
    EXPECT_FLOAT_EQ(thumb(dump, 3).x, 384);
    EXPECT_EQ(arrowOpacity(dump, true), 255);
    const auto effects = run.effects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "tap.mp3"), 2);
}

TEST(LevelScreen, BackKeyKeepsThePatientAndHomeResetsIt) {
    // Browse to patient 4, back key to the title, Play back in: 4 is still centred.
    GameRun kept = runLevel(
        std::string("1 tap ") + kNext + "\n2 key back\n3 tap 155 776\n4.5 dump row.json\n4.6 quit", 3);
    ASSERT_EQ(kept.status, 0) << kept.errors;
    EXPECT_EQ(kept.scenes(),
              (std::vector<std::string>{"SplashScreen", "LevelScreen", "MainScreen", "LevelScreen"}));
    EXPECT_EQ(thumb(kept.dump("row.json"), 4).opacity, 255);
    // Home: patient 1 again, after the press animation of 0.4 s.
    GameRun reset =
        runLevel(std::string("1 tap ") + kHome + "\n2 tap 155 776\n3.5 dump row.json\n3.6 quit", 3);
    ASSERT_EQ(reset.status, 0) << reset.errors;
    EXPECT_EQ(thumb(reset.dump("row.json"), 1).opacity, 255);
    const auto main = reset.eventsOf("scene");
    ASSERT_GE(main.size(), 3u);
    EXPECT_EQ(main[2]["name"], "MainScreen");
    EXPECT_NEAR(main[2]["t"].get<double>(), 1.45, 0.02);
}

TEST(LevelScreen, OnlyTheCentreThumbnailStartsARoomAndOnlyOnce) {
    GameRun run = runLevel(std::string("1 tap ") + kRight + "\n1.5 tap " + kCentre + "\n1.6 tap " + kCentre +
                           "\n1.7 dump blast.json\n3 quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto effects = run.effects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "click.mp3"), 1);
    const json dump = run.dump("blast.json");
    const json* blast = tc::test::findType(dump, "Particles");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ((*blast)["plist"], "Zoom_Blast.plist");
    EXPECT_EQ((*blast)["z"], 10);
    const auto scenes = run.scenes();
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[2].rfind("PlayArea", 0), 0u) << scenes[2];
    EXPECT_NEAR(run.eventsOf("scene").back()["t"].get<double>(), 2.05, 0.02);
    EXPECT_TRUE(run.eventsOf("host").empty());  // no ad on the way in
}

TEST(LevelScreen, RoomsAreNumberedFromTheDrawsRemainder) {
    // The game's own mapping of a draw to a room, and the scene that room number opens.
    ASSERT_TRUE(eng::test::ensureGL());
    eng::FileUtils::instance().setSearchPaths({std::string(TC_ASSET_DIR) + "/"});
    const struct {
        uint32_t draw;
        uint32_t room;
        const char* name;
    } table[] = {
        {0, 0, "PlayArea"},
        {1, 1, "PlayArea2"},
        {2, 2, "PlayArea3"},
        {3, 3, "PlayArea4"},
        {4, 4, "PlayArea5"},
        {5, 5, "PlayArea6"},
        {6, 0, "PlayArea"},
        {13, 1, "PlayArea2"},
        {4294967295u, 3, "PlayArea4"},
        {4294967290u, 4, "PlayArea5"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.draw);
        EXPECT_EQ(LevelScreen::roomFor(c.draw), c.room);
        EXPECT_EQ(SceneDirectory::roomName(LevelScreen::roomFor(c.draw)), c.name);
        eng::test::resetDirector();
        eng::Scene* scene = SceneDirectory::room(LevelScreen::roomFor(c.draw));
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(scene->getChildren().empty());
        EXPECT_STREQ(scene->getChildren().front()->typeName(), c.name);
    }
    eng::test::resetDirector();
}

TEST(LevelScreen, RoomDrawIsUniform) {
    // The room is one 32-bit draw modulo 6: over successive draws of one run, and over the first
    // draw of many seeded runs, each room comes up about equally often (chi-square with 5
    // degrees of freedom under 20.5, p < 0.001).
    const auto chiSquare = [](const std::array<int, 6>& counts, int n) {
        double chi = 0;
        for (int c : counts) chi += (c - n / 6.0) * (c - n / 6.0) / (n / 6.0);
        return chi;
    };
    constexpr int kDraws = 6000;
    std::array<int, 6> successive{}, firstOfSeed{};
    // The game's draw (LevelScreen::drawRoom, what GotoPlay opens).
    eng::Random::seed(7);
    for (int i = 0; i < kDraws; ++i) ++successive.at(LevelScreen::drawRoom());
    for (uint32_t seed = 1; seed <= kDraws; ++seed) {
        eng::Random::seed(seed);
        ++firstOfSeed.at(LevelScreen::drawRoom());
    }
    EXPECT_LT(chiSquare(successive, kDraws), 20.5);
    EXPECT_LT(chiSquare(firstOfSeed, kDraws), 20.5);
}

TEST(LevelScreen, GotoPlayOpensTheRoomOfOneDrawModuloSix) {
    // In process: the same seed gives the draw; the room opened is that draw modulo 6 (a room
    // not in this build stands in as room 1). Over these seeds every room is drawn.
    ASSERT_TRUE(eng::test::ensureGL());
    eng::FileUtils::instance().setSearchPaths({std::string(TC_ASSET_DIR) + "/"});
    std::set<std::string> drawn;
    const std::set<std::string> built = [] {
        std::set<std::string> names;
        for (const std::string& n : SceneDirectory::names()) names.insert(n);
        return names;
    }();
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        eng::test::resetDirector();
        eng::Director* director = eng::Director::getInstance();
        director->runWithScene(LevelScreen::scene());
        director->mainLoop(1.0 / 60, false);
        auto* screen = dynamic_cast<LevelScreen*>(director->getRunningScene()->getChildren().front());
        ASSERT_NE(screen, nullptr);
        eng::Random::seed(seed);
        const std::string room = SceneDirectory::roomName(eng::Random::next32() % 6u);
        eng::Random::seed(seed);
        screen->GotoPlay();
        director->mainLoop(1.0 / 60, false);
        const std::string shown = director->getRunningScene()->getChildren().front()->typeName();
        EXPECT_EQ(shown, built.count(room) ? room : "PlayArea") << "seed " << seed << " drew " << room;
        drawn.insert(room);
    }
    eng::test::resetDirector();
    EXPECT_EQ(drawn.size(), 6u);
}
