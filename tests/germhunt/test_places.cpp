// Where the targets go: three lists of five candidate places, each shuffled a random number of
// times from the seed; stains (with their wounds and bandages) take list A, plaques B, germs C.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Find_View.h"
#include "GLTestEnv.h"
#include "HuntRun.h"
#include "eng/base/Random.h"

using hunt::P;

namespace {

const P kA[5] = {{384, 645.83f}, {634.59f, 568.91f}, {447.89f, 769.58f}, {363.53f, 415.58f}, {235.74f, 512}};
const P kB[5] = {
    {272.68f, 691.7f}, {453.39f, 571.9f}, {593.65f, 700.69f}, {324.1f, 362.75f}, {84.22f, 387.2f}};
const P kC[5] = {
    {101.46f, 636.8f}, {449.89f, 452.1f}, {650.06f, 662.75f}, {348.06f, 562.92f}, {221.77f, 782.56f}};

// Index of p in a list, -1 if it is none of its entries.
int entryOf(const P (&list)[5], P p) {
    for (int e = 0; e < 5; ++e)
        if (list[e].x == p.x && list[e].y == p.y) return e;
    return -1;
}

}  // namespace

TEST(GermHuntPlaces, TargetsTakeThreeDifferentEntriesOfTheirListAndSeedsDiffer) {
    std::set<std::vector<int>> arrangements;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        const tc::test::GameRun run = hunt::runHunt("0 dump layout.json\n0.02 quit", seed);
        ASSERT_EQ(run.status, 0) << run.errors;
        const tc::test::json dump = run.dump("layout.json");
        const hunt::Layout l = hunt::readLayout(dump);
        ASSERT_TRUE(l.ok) << "seed " << seed;
        std::vector<int> arrangement;
        for (auto [list, targets] :
             {std::pair{&kA, l.stains}, std::pair{&kB, l.plaques}, std::pair{&kC, l.germs}}) {
            std::set<int> used;
            for (int i = 1; i <= 3; ++i) {
                const int e = entryOf(*list, targets[i]);
                EXPECT_GE(e, 0) << "seed " << seed << " target " << i << " at " << targets[i].x << ","
                                << targets[i].y;
                used.insert(e);
                arrangement.push_back(e);
            }
            EXPECT_EQ(used.size(), 3u) << "seed " << seed;
        }
        arrangements.insert(arrangement);

        // A wound and its bandage lie where the stain is, at the same one of three angles.
        const auto wounds = hunt::nodesShowing(dump, "Bool_Injury.png");
        const auto bandages = hunt::nodesShowing(dump, "UseTool_2.png");
        ASSERT_EQ(wounds.size(), 3u);
        ASSERT_EQ(bandages.size(), 3u);
        for (size_t n = 0; n < 3; ++n) {
            const float rotation = (*wounds[n])["rotation"].get<float>();
            EXPECT_TRUE(rotation == -30 || rotation == 90 || rotation == 25) << rotation;
            EXPECT_EQ((*bandages[n])["rotation"].get<float>(), rotation);
            EXPECT_EQ((*wounds[n])["x"].get<float>(), l.stains[n + 1].x);
            EXPECT_EQ((*bandages[n])["y"].get<float>(), l.stains[n + 1].y);
            EXPECT_FALSE((*wounds[n])["visible"].get<bool>());
            EXPECT_FALSE((*bandages[n])["visible"].get<bool>());
        }
    }
    EXPECT_GE(arrangements.size(), 4u) << "six seeds gave almost the same places";
}

// The lists themselves, read off the scene: whatever the seed, each keeps its five entries
// (shuffled, none lost or doubled) and the unused slots stay empty.
TEST(GermHuntPlaces, EachListKeepsItsFiveEntries) {
    if (!eng::test::ensureGL()) GTEST_SKIP() << "no GL here";
    std::set<int> firstA, firstB, firstC;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        eng::Random::seed(seed);
        eng::RefPtr<Find_View> view(Find_View::create());
        ASSERT_TRUE(view);
        for (auto [list, places, firsts] :
             {std::tuple{&kA, &view->placesA, &firstA}, std::tuple{&kB, &view->placesB, &firstB},
              std::tuple{&kC, &view->placesC, &firstC}}) {
            std::vector<int> entries;
            for (int e = 1; e <= 5; ++e) entries.push_back(entryOf(*list, {(*places)[e].x, (*places)[e].y}));
            firsts->insert(entries.front());
            std::sort(entries.begin(), entries.end());
            EXPECT_EQ(entries, (std::vector<int>{0, 1, 2, 3, 4})) << "seed " << seed;
            EXPECT_EQ((*places)[0], eng::Vec2()) << "seed " << seed;
            for (size_t e = 6; e < places->size(); ++e)
                EXPECT_EQ((*places)[e], eng::Vec2()) << "seed " << seed;
        }
        eng::test::resetDirector();
    }
    // Over forty seeds every entry of every list has come first at least once.
    EXPECT_EQ(firstA.size(), 5u);
    EXPECT_EQ(firstB.size(), 5u);
    EXPECT_EQ(firstC.size(), 5u);
}
