// Patient selection hands the patient over to one of the registered rooms, drawn uniformly: over
// a run of seeds every registered room comes up (a room added to the registry included) and
// nothing else does. In process, on the real director and scenes.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GLTestEnv.h"
#include "LevelScreen.h"
#include "SceneDirectory.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Random.h"
#include "eng/nodes/Layer.h"
#include "eng/platform/Director.h"

TEST(RoomDraw, PatientSelectionDrawsEveryRegisteredRoomAndNothingElse) {
    ASSERT_TRUE(eng::test::ensureGL());
    eng::FileUtils::instance().setSearchPaths({std::string(TC_ASSET_DIR) + "/"});
    std::map<std::string, int> drawn;
    for (const SceneDirectory::Room& r : SceneDirectory::rooms()) drawn[r.name] = 0;
    const size_t registered = drawn.size();
    constexpr int kSeeds = 80;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        eng::test::resetDirector();
        eng::Director* director = eng::Director::getInstance();
        director->runWithScene(LevelScreen::scene());
        director->mainLoop(1.0 / 60, false);
        auto* screen = dynamic_cast<LevelScreen*>(director->getRunningScene()->getChildren().front());
        ASSERT_NE(screen, nullptr);
        eng::Random::seed(seed);
        screen->GotoPlay();
        director->mainLoop(1.0 / 60, false);
        ++drawn[director->getRunningScene()->getChildren().front()->typeName()];
    }
    eng::test::resetDirector();
    EXPECT_EQ(drawn.size(), registered) << "a scene that is not a registered room was drawn";
    for (const auto& [name, count] : drawn) {
        EXPECT_GT(count, 0) << name << " never drawn in " << kSeeds << " seeds";
        // Uniform: each about kSeeds / rooms times, well within a factor of three.
        EXPECT_LT(count, 3 * kSeeds / static_cast<int>(registered)) << name;
    }
}
