// Frame cost of the game's own screens, with their real assets, on Mesa's software renderer:
// one frame = Director::mainLoop (actions, schedulers, particles, skeletons, visit, GL), then
// glFinish. Arg 0 runs the frame without drawing (the game's update only, as headless runs do
// between screenshots); arg 1 draws it; arg 2 draws it with a tool in use: a finger holds the
// screen's tool (found at a painted point of its picture by the game's own pixel hit test) and
// circles over the mouth, one move a frame. Allocations are counted after two seconds of
// warm-up (the last frames of it drawn), so buffers that grow once are not counted. Besides
// time, each screen reports the renderer's own counts for a frame: draw calls, and blended and
// unblended pixels as full-window layers (768 x 1024 pixels each). A second argument of 1 draws as
// a window does: only what changed since the last drawn frame, unchanged frames skipped; then
// "redrawn" is the share of the window redrawn a frame and "still" the share of frames that
// drew nothing.
//
// BM_Reference draws one full-window picture a frame, translucent or opaque, to set the
// screens' figures against a known fill cost measured in the same run. Take two-core figures
// with `taskset -c 0,1` (llvmpipe then starts two raster threads).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "AllocCounter.h"
#include "Find_View.h"
#include "GLTestEnv.h"
#include "GameScreen.h"
#include "HitDetectHelper.h"
#include "SceneDirectory.h"
#include "Teeth_Color.h"
#include "TreatmentRoom.h"
#include "eng/base/FileUtils.h"
#include "eng/events/Events.h"
#include "eng/nodes/Layer.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Renderer.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kWindowPixels = 768.0 * 1024.0;

enum Mode : int64_t { UpdateOnly = 0, Drawn = 1, ToolInUse = 2 };

// Design point (y up) to the view pixels (y down) the host delivers; the benchmark's frame is
// the 768 x 1024 design.
Vec2 toView(Vec2 p) {
    return {p.x, 1024.0f - p.y};
}

void touch(TouchPhase phase, Vec2 designPoint) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, toView(designPoint));
}

// A painted point of the sprite's picture in world units, the one nearest its middle; the
// sprite's position when nothing of it is painted on screen.
Vec2 paintedPoint(Sprite* s) {
    const Rect box = s->getParent()
                         ? s->getParent()->getNodeToWorldTransform().applyToRect(s->getBoundingBox())
                         : s->getBoundingBox();
    const Vec2 mid{box.getMidX(), box.getMidY()};
    Vec2 best = s->convertToWorldSpace(s->getAnchorPointInPoints());
    float bestDistance = 1e9f;
    for (float y = box.getMinY() + 4; y < box.getMaxY(); y += 8)
        for (float x = box.getMinX() + 4; x < box.getMaxX(); x += 8) {
            if (x < 4 || x > 764 || y < 4 || y > 1020) continue;
            const float d = std::hypot(x - mid.x, y - mid.y);
            if (d >= bestDistance) continue;
            if (!HitDetectHelper::hitTest(s, s->convertToNodeSpace({x, y}))) continue;
            best = {x, y};
            bestDistance = d;
        }
    return best;
}

// The tool a player would pick on this screen, after the touches that make it pickable; null
// on screens without one.
Sprite* toolOf(Scene* scene) {
    for (Node* child : scene->getChildren()) {
        if (auto* room = dynamic_cast<TreatmentRoom*>(child)) {
            // The lamp first: the tray comes in once it is on.
            touch(TouchPhase::Began, {384, 800});
            touch(TouchPhase::Ended, {384, 800});
            for (int i = 0; i < 60; ++i) Director::getInstance()->mainLoop(kFrame, false);
            return room->toolThumbs[2];
        }
        if (auto* studio = dynamic_cast<Teeth_Color*>(child)) return studio->colorTool;
        if (auto* hunt = dynamic_cast<Find_View*>(child)) return hunt->trayTools[1];
    }
    return nullptr;
}

void BM_GameScene(benchmark::State& state, const std::string& name) {
    if (!test::ensureGL()) {
        state.SkipWithError("no GL");
        return;
    }
    Scene* scene = bench::startScreen(name);
    if (!scene) {
        state.SkipWithError("scene not in this build");
        return;
    }
    Director* director = Director::getInstance();
    const auto mode = static_cast<Mode>(state.range(0));
    const bool draw = mode != UpdateOnly;
    const bool onlyChanges = state.range(1) != 0;
    Renderer& renderer = *director->getRenderer();
    renderer.setDrawOnlyChanges(onlyChanges);
    renderer.setSkipUnchangedFrames(onlyChanges);
    // A second of play undrawn (the game's state does not depend on drawing), then a few drawn
    // frames so that every texture and buffer is in place.
    for (int i = 0; i < 60; ++i) director->mainLoop(kFrame, false);
    Sprite* tool = mode == ToolInUse ? toolOf(scene) : nullptr;
    if (mode == ToolInUse && !tool) {
        state.SkipWithError("no tool on this screen");
        test::resetDirector();
        return;
    }
    const Vec2 grip = tool ? paintedPoint(tool) : Vec2();
    if (tool) touch(TouchPhase::Began, grip);
    // The finger circles over the mouth, a turn a second, starting from where it took the tool.
    int step = 0;
    const auto moveFinger = [&] {
        if (!tool) return;
        const double a = 2.0 * 3.14159265358979 * static_cast<double>(step++) / 60.0;
        const Vec2 mouth{384.0f + 120.0f * static_cast<float>(std::cos(a)),
                         540.0f + 80.0f * static_cast<float>(std::sin(a))};
        const float k = std::min(1.0f, static_cast<float>(step) / 30.0f);  // half a second to get there
        touch(TouchPhase::Moved, grip + (mouth - grip) * k);
    };
    for (int i = 0; i < 60; ++i) {
        moveFinger();
        director->mainLoop(kFrame, draw && i >= 55);
    }
    glFinish();
    const uint64_t a0 = bench::allocations();
    double blended = 0, opaque = 0, draws = 0, redrawn = 0, still = 0;
    for (auto _ : state) {
        moveFinger();
        director->mainLoop(kFrame, draw);
        if (draw) glFinish();
        const RenderStats& s = director->getRenderer()->frameStats();
        blended += s.blendedPixels;
        opaque += s.opaquePixels;
        draws += s.drawCalls;
        redrawn += s.redrawnPixels;
        still += s.skippedFrames > 0 ? 1 : 0;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["draws/frame"] = draws / n;
    state.counters["blended layers"] = blended / n / kWindowPixels;
    state.counters["opaque layers"] = opaque / n / kWindowPixels;
    state.counters["allocs/frame"] = static_cast<double>(bench::allocations() - a0) / n;
    if (onlyChanges) {
        state.counters["redrawn"] = redrawn / n / kWindowPixels;
        state.counters["still"] = still / n;
    }
    if (tool) touch(TouchPhase::Ended, grip);
    renderer.setDrawOnlyChanges(false);
    renderer.setSkipUnchangedFrames(false);
    test::resetDirector();
}

// One full-window picture a frame: arg 1 a translucent one (blended), arg 0 an opaque one.
void BM_Reference(benchmark::State& state) {
    if (!test::ensureGL()) {
        state.SkipWithError("no GL");
        return;
    }
    const bool translucent = state.range(0) != 0;
    const std::string dir = test::makeTempDir("reference");
    const std::string file = dir + (translucent ? "translucent.png" : "opaque.png");
    test::writePng(file, 768, 1024, [translucent](int x, int y) {
        return Color4B{static_cast<uint8_t>(x / 3), static_cast<uint8_t>(y / 4), 120,
                       static_cast<uint8_t>(translucent ? 128 + (x + y) % 100 : 255)};
    });
    FileUtils::instance().setSearchPaths({dir});
    test::resetDirector();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    Sprite* picture = Sprite::create(file);
    picture->setPosition(384, 512);
    scene->addChild(picture);
    director->runWithScene(scene);
    for (int i = 0; i < 30; ++i) director->mainLoop(kFrame, true);
    glFinish();
    double blended = 0, opaque = 0;
    for (auto _ : state) {
        director->mainLoop(kFrame, true);
        glFinish();
        blended += director->getRenderer()->frameStats().blendedPixels;
        opaque += director->getRenderer()->frameStats().opaquePixels;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["blended layers"] = blended / n / kWindowPixels;
    state.counters["opaque layers"] = opaque / n / kWindowPixels;
    test::resetDirector();
}

}  // namespace

BENCHMARK(BM_Reference)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every screen a player meets, every registered room included, but the splash (it moves on by
// itself); the screens after patient selection (the rooms, the hunt, the studio) with a tool in
// use as well.
const bool kRegistered = [] {
    bool afterSelection = false;
    for (const std::string& name : SceneDirectory::names()) {
        if (name == "SplashScreen") continue;
        auto* b = benchmark::RegisterBenchmark(("BM_GameScene/" + name).c_str(), BM_GameScene, name);
        b->Args({UpdateOnly, 0})
            ->Args({Drawn, 0})
            ->Args({Drawn, 1})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        if (afterSelection) b->Args({ToolInUse, 0})->Args({ToolInUse, 1});
        afterSelection = afterSelection || name == "LevelScreen";
    }
    return true;
}();
