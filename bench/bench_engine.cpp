// Frame cost of the engine on screen-like and stress scenes, on Mesa's software renderer.
//   Screen: 150 sprites from 20 textures and 3 render-target draws per frame.
//   Stress: 5,000 moving sprites from 4 textures.
// "Visit" measures the engine's own CPU work (visiting the tree and queueing commands);
// "Frame" adds executing the queue in GL and waiting for the GPU (llvmpipe renders on the CPU).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocCounter.h"
#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/nodes/Layer.h"
#include "eng/nodes/RenderTexture.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Renderer.h"
#include "eng/renderer/Texture2D.h"

using namespace eng;

namespace {

// Builds node trees over small generated PNG files, then times how long a frame of them takes. The
// build functions make the scene, enter it and drain the autorelease pool before any timing, so
// setup stays out of the figures. Each benchmark then repeats one cycle: queue commands by
// visiting the tree, then either clear the queue or render it and wait for GL. The queue has to be
// emptied one way or the other before the next iteration. Allocation counts are differences of the
// process-wide counter, with a warm-up frame left out.
Color4B checker(int x, int y) {
    const bool on = ((x / 8) + (y / 8)) % 2 == 0;
    return on ? Color4B{240, 200, 80, 255} : Color4B{60, 120, 220, 200};
}

// Writes n small textures into a temp folder on the search path; returns their names.
std::vector<std::string> makeTextures(int n) {
    // Static, so the folder is made and put on the search path once per process. Later calls find
    // the files already written: makeTextures(4) after makeTextures(20) reuses bench0 to bench3.
    static std::string dir;
    if (dir.empty()) {
        dir = test::makeTempDir("bench");
        FileUtils::instance().setSearchPaths({dir});
    }
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
        const std::string name = "bench" + std::to_string(i) + ".png";
        // An empty path means the file is not there yet. Folder and name are joined without a
        // separator, so dir must end in one.
        if (!FileUtils::instance().fullPathForFilename(name).size())
            test::writePng(dir + name, 64, 64, checker);
        names.push_back(name);
    }
    return names;
}

// targetContent[i] is what gets drawn into targets[i]; the two vectors must stay the same length
// and order.
struct ScreenScene {
    RefPtr<Scene> scene;
    std::vector<RefPtr<RenderTexture>> targets;
    std::vector<RefPtr<Node>> targetContent;
};

// 150 sprites in 20 runs of one texture (a menu-like screen) plus 3 targets of 10 sprites each.
ScreenScene buildScreen() {
    ScreenScene s;
    s.scene = Scene::create();
    const auto tex = makeTextures(20);
    for (int i = 0; i < 150; ++i) {
        // Multiplying before dividing gives runs of 7 or 8 neighbours with one texture: i = 7
        // gives 140 / 150 = 0, i = 8 gives 1, i = 149 gives 19.
        Sprite* sp = Sprite::create(tex[static_cast<size_t>(i * 20 / 150)]);
        // Fixed arithmetic instead of random numbers, so every run has the same layout: x stays in
        // 20 to 749, y in 20 to 999.
        sp->setPosition(static_cast<float>(20 + (i * 37) % 730), static_cast<float>(20 + (i * 53) % 980));
        sp->setRotation(static_cast<float>(i % 30));
        sp->setScale(0.8f + 0.01f * static_cast<float>(i % 20));
        s.scene->addChild(sp);
    }
    for (int t = 0; t < 3; ++t) {
        RenderTexture* rt = RenderTexture::create(128, 128);
        s.scene->addChild(rt);
        s.targets.push_back(rt);
        Node* content = Node::create();
        for (int i = 0; i < 10; ++i) {
            Sprite* sp = Sprite::create(tex[static_cast<size_t>(t)]);
            sp->setPosition(static_cast<float>(10 * i), static_cast<float>(12 * i));
            content->addChild(sp);
        }
        // The content is never added to the scene, so this reference is what keeps it alive after
        // the pool is drained.
        s.targetContent.push_back(content);
    }
    s.scene->onEnter();
    AutoreleasePool::instance().drain();
    return s;
}

void queueScreen(ScreenScene& s, Renderer& r) {
    for (size_t t = 0; t < s.targets.size(); ++t) {
        s.targets[t]->begin();
        s.targetContent[t]->visit(r);
        s.targets[t]->end();
    }
    // Set after the last target has ended, so that the scene is queued under the window's
    // projection.
    r.setProjection(Director::getInstance()->windowProjection());
    s.scene->visit(r);
}

void BM_ScreenVisit(benchmark::State& state) {
    if (!test::ensureGL()) {
        state.SkipWithError("no GL");
        return;
    }
    ScreenScene s = buildScreen();
    Renderer& r = *Director::getInstance()->getRenderer();
    queueScreen(s, r);  // warm the buffers
    r.clear();
    // Read after the warm-up, so buffers growing on the first frame do not count as a per-frame
    // cost.
    const uint64_t a0 = bench::allocations();
    for (auto _ : state) {
        queueScreen(s, r);
        r.clear();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocations() - a0) / static_cast<double>(state.iterations());
    s.scene->onExit();
}
BENCHMARK(BM_ScreenVisit)->Unit(benchmark::kMicrosecond);

void BM_ScreenFrame(benchmark::State& state) {
    if (!test::ensureGL()) {
        state.SkipWithError("no GL");
        return;
    }
    ScreenScene s = buildScreen();
    Renderer& r = *Director::getInstance()->getRenderer();
    queueScreen(s, r);
    r.render();
    const uint64_t a0 = bench::allocations();
    for (auto _ : state) {
        queueScreen(s, r);
        r.render();
        // Without this wait an iteration could end with drawing still pending, and its cost would
        // be missed or fall on a later one.
        glFinish();
    }
    state.counters["draws/frame"] = r.lastStats().drawCalls;
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocations() - a0) / static_cast<double>(state.iterations());
    s.scene->onExit();
}
BENCHMARK(BM_ScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_StressMovingSprites(benchmark::State& state) {
    if (!test::ensureGL()) {
        state.SkipWithError("no GL");
        return;
    }
    const auto tex = makeTextures(4);
    RefPtr<Scene> scene = Scene::create();
    // Plain pointers for moving the sprites; the scene holds them as children and must outlive
    // their use.
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 5000; ++i) {
        Sprite* sp = Sprite::create(tex[static_cast<size_t>(i / 1250)]);
        sp->setScale(0.25f);
        scene->addChild(sp);
        sprites.push_back(sp);
    }
    scene->onEnter();
    AutoreleasePool::instance().drain();
    Renderer& r = *Director::getInstance()->getRenderer();
    const bool render = state.range(0) != 0;
    int frame = 0;
    uint64_t a0 = 0;
    for (auto _ : state) {
        // The first iteration serves as the warm-up here, so counting starts with the second and
        // the total is divided by frame - 1.
        if (frame == 1) a0 = bench::allocations();
        ++frame;
        // Moving is part of the timed work. Each frame shifts a sprite by 1 across and 2 up,
        // wrapping at 768 and 1024: sprite 110 in frame 1 has x = 771 % 768 = 3.
        for (size_t i = 0; i < sprites.size(); ++i)
            sprites[i]->setPosition(static_cast<float>((i * 7 + static_cast<size_t>(frame)) % 768),
                                    static_cast<float>((i * 13 + static_cast<size_t>(frame) * 2) % 1024));
        r.setProjection(Director::getInstance()->windowProjection());
        scene->visit(r);
        if (render) {
            r.render();
            glFinish();
        } else {
            r.clear();
        }
    }
    // Without rendering there are no draw statistics of this run to report, hence 0.
    state.counters["draws/frame"] = render ? r.lastStats().drawCalls : 0;
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocations() - a0) / static_cast<double>(std::max<int64_t>(1, frame - 1));
    scene->onExit();
}
BENCHMARK(BM_StressMovingSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
