// The benchmarks' way into one of the game's screens: the built assets, a fresh director, the
// seed every benchmark plays with (7), and the screen made and run, not yet drawn. Main thread
// only, once a GL context is current (test::ensureGL).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "GLTestEnv.h"
#include "SceneDirectory.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Random.h"
#include "eng/platform/Director.h"

namespace bench {

/// The screen named as SceneDirectory names it, running; null when this build has no such screen.
inline eng::Scene* startScreen(const std::string& name) {
    eng::FileUtils::instance().setSearchPaths({std::string(TC_ASSET_DIR) + "/"});
    eng::test::resetDirector();
    eng::Random::seed(7);
    eng::Scene* scene = SceneDirectory::make(name);
    if (scene) eng::Director::getInstance()->runWithScene(scene);
    return scene;
}

}  // namespace bench
