// Frame cost of the game's own screens, with their real assets, on Mesa's software renderer:
// one frame = Director::mainLoop (actions, schedulers, particles, skeletons, visit, GL), then
// glFinish. Arg 0 runs the frame without drawing (the game's update only, as headless runs do
// between screenshots); arg 1 draws it; arg 2 draws it with a tool in use: a finger holds the
// screen's tool (found at a painted point of its picture by the game's own pixel hit test) and
// circles over the mouth, one move a frame. Allocations are counted after two seconds of
// warm-up (the last frames of it drawn), so buffers that grow once are not counted. Besides
// time, each screen reports the renderer's own counts for a frame: draw calls, blended and
// unblended pixels as full-window layers and all pixels drawn (millions a frame). A second
// argument of 1 draws as a window does: only what changed since the last drawn frame, unchanged
// frames skipped; then "redrawn" is the share of the window redrawn a frame and "still" the share
// of frames that drew nothing.
//
// The window is 768 x 1024 unless TC_BENCH_SIZE says another (WxH: 1080x1920 and 1440x2560 are
// phones, in the tall layout). The third argument says how a window larger than the art needs is
// drawn: 1 at the director's default scale and shown magnified, 0 at the window's own size (as
// before drawing at the art's size); the two run one after the other, so that each pair meets
// the same load.
//
// BM_Reference draws one full-window picture a frame at the window's own size, translucent or
// opaque, to set the screens' figures against a known fill cost measured in the same run. Take
// two-core figures with `taskset -c 0,1` (llvmpipe then starts two raster threads).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AllocCounter.h"
#include "AppDelegate.h"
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
#include "eng/platform/GLView.h"
#include "eng/renderer/Renderer.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct WindowSize {
    int width = 768, height = 1024;
};
// TC_BENCH_SIZE, or 768 x 1024.
WindowSize windowSize() {
    WindowSize s;
    if (const char* v = std::getenv("TC_BENCH_SIZE")) {
        int w = 0, h = 0;
        if (std::sscanf(v, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) s = {w, h};
    }
    return s;
}
const double kWindowPixels = static_cast<double>(windowSize().width) * windowSize().height;

// The GL context at the window's size, its layout decided as the game decides it, and the scene
// drawn at the art's size (scaled) or the window's; false without GL.
bool startGL(bool scaled = true) {
    const WindowSize s = windowSize();
    if (!test::ensureGL(s.width, s.height)) return false;
    AppDelegate::adaptToFrame(Director::getInstance()->getOpenGLView());
    Director::getInstance()->setSceneScale(scaled ? Director::kDefaultSceneScale : 0.0f);
    return true;
}

enum Mode : int64_t { UpdateOnly = 0, Drawn = 1, ToolInUse = 2 };

// Design point (y up) to the view pixels (y down) the host delivers.
Vec2 toView(Vec2 p) {
    const WindowSize s = windowSize();
    return {p.x * static_cast<float>(s.width) / 768.0f,
            (1024.0f - p.y) * static_cast<float>(s.height) / 1024.0f};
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
    if (!startGL(state.range(2) != 0)) {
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
    state.counters["Mpx/frame"] = (blended + opaque) / n / 1e6;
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
    if (!startGL(false)) {  // the window's own pixels, every one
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
    Director::getInstance()->setSceneScale(Director::kDefaultSceneScale);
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
        b->Args({UpdateOnly, 0, 1});
        for (int64_t changes : {0, 1}) {
            b->Args({Drawn, changes, 0})->Args({Drawn, changes, 1});
            if (afterSelection) b->Args({ToolInUse, changes, 0})->Args({ToolInUse, changes, 1});
        }
        b->Unit(benchmark::kMillisecond)->UseRealTime();
        afterSelection = afterSelection || name == "LevelScreen";
    }
    return true;
}();
