// What each screen costs in textures and in getting to its first frame, with the real assets on
// Mesa's software renderer. One iteration builds the screen from nothing (the previous one let
// go, its pictures with it) and draws its first frame, pictures decoded; the time is that. After
// the last iteration the screen plays one more second, then the counters report every live
// texture (render targets included): the bytes in GL ("texMB"), the bytes of everything the
// screen holds once all of it has been shown ("heldMB", pages not drawn yet counted in), how
// many textures and the longest side of any.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <string>

#include "GLTestEnv.h"
#include "SceneDirectory.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Random.h"
#include "eng/base/Ref.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Texture2D.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kMiB = 1024.0 * 1024.0;

// Drops the running screen and every picture nothing holds any more.
void letGo() {
    test::resetDirector();
    AutoreleasePool::instance().drain();
    SpriteFrameCache::instance().removeUnusedSpriteFrames();
    TextureCache::instance().removeUnusedTextures();
}

void BM_ScreenTextures(benchmark::State& state, const std::string& name) {
    if (!test::ensureGL()) {
        state.SkipWithError("no GL");
        return;
    }
    FileUtils::instance().setSearchPaths({std::string(TC_ASSET_DIR) + "/"});
    Director* director = Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        letGo();
        Random::seed(7);
        state.ResumeTiming();
        Scene* scene = SceneDirectory::make(name);
        if (!scene) {
            state.SkipWithError("scene not in this build");
            return;
        }
        director->runWithScene(scene);
        director->mainLoop(0.0, true);
        glFinish();
    }
    for (int i = 0; i < 60; ++i) director->mainLoop(kFrame, true);
    glFinish();
    const TextureStats s = Texture2D::stats();
    state.counters["texMB"] = static_cast<double>(s.bytes) / kMiB;
    state.counters["heldMB"] = static_cast<double>(s.heldBytes) / kMiB;
    state.counters["textures"] = static_cast<double>(s.count);
    state.counters["largest"] = s.largestSide;
    letGo();
}

}  // namespace

// Every screen a player meets, every registered room included.
const bool kRegisteredTextures = [] {
    for (const std::string& name : SceneDirectory::names())
        benchmark::RegisterBenchmark(("BM_ScreenTextures/" + name).c_str(), BM_ScreenTextures, name)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    return true;
}();
