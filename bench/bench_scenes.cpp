// Frame cost of the game's own screens, with their real assets, on Mesa's software renderer:
// one frame = Director::mainLoop (actions, schedulers, particles, skeletons, visit, GL), then
// glFinish. Arg 0 runs the frame without drawing (the game's update only, as headless runs do
// between screenshots); arg 1 draws it. Allocations are counted after one second of warm-up,
// so buffers that grow once are not counted.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "GLTestEnv.h"
#include "SceneDirectory.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Random.h"
#include "eng/nodes/Layer.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Renderer.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_GameScene(benchmark::State& state, const std::string& name) {
    if (!test::ensureGL()) {
        state.SkipWithError("no GL");
        return;
    }
    FileUtils::instance().setSearchPaths({std::string(TC_ASSET_DIR) + "/"});
    test::resetDirector();
    Random::seed(7);
    Director* director = Director::getInstance();
    Scene* scene = SceneDirectory::make(name);
    if (!scene) {
        state.SkipWithError("scene not in this build");
        return;
    }
    director->runWithScene(scene);
    const bool draw = state.range(0) != 0;
    for (int i = 0; i < 60; ++i) director->mainLoop(kFrame, draw);
    glFinish();
    const uint64_t a0 = bench::allocations();
    for (auto _ : state) {
        director->mainLoop(kFrame, draw);
        if (draw) glFinish();
    }
    state.counters["draws/frame"] = draw ? director->getRenderer()->lastStats().drawCalls : 0;
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocations() - a0) / static_cast<double>(state.iterations());
    test::resetDirector();
}

}  // namespace

// Every screen a player meets, the six rooms included.
const bool kRegistered = [] {
    for (const char* name : {"MainScreen", "LevelScreen", "PlayArea", "PlayArea2", "PlayArea3", "PlayArea4",
                             "PlayArea5", "PlayArea6", "Find_View", "Teeth_Color"})
        benchmark::RegisterBenchmark((std::string("BM_GameScene/") + name).c_str(), BM_GameScene,
                                     std::string(name))
            ->Arg(0)
            ->Arg(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();
