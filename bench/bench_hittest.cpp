// Cost of the pixel hit test on Mesa's software renderer: one call (drawing the sprite into
// the one-pixel target, running the renderer's queue and reading the pixel back, which waits
// for the GPU), and seven in a row over seven tool thumbs as a room's touch-began does when the
// finger misses every thumb until the last. Thumbs are 160 x 160 pictures, scaled 0.8 and
// rotated as on a room's tray; one of the seven is drawn through a batch node (the substitute
// sprite is the only allocation a call makes).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "GLTestEnv.h"
#include "HitDetectHelper.h"
#include "eng/base/FileUtils.h"
#include "eng/nodes/Layer.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Texture2D.h"

namespace {

// A round thumb: painted inside a circle, transparent outside.
eng::Color4B roundThumb(int x, int y) {
    const float dx = static_cast<float>(x) - 79.5f, dy = static_cast<float>(y) - 79.5f;
    if (dx * dx + dy * dy > 75.0f * 75.0f) return {0, 0, 0, 0};
    return {240, 180, 60, 255};
}

struct Tray {
    eng::RefPtr<eng::Scene> scene;
    std::vector<eng::Sprite*> thumbs;
};

Tray buildTray() {
    static std::string file;
    if (file.empty()) {
        const std::string dir = eng::test::makeTempDir("bench-hit");
        eng::test::writePng(dir + "bench_thumb.png", 160, 160, roundThumb);
        file = dir + "bench_thumb.png";
    }
    Tray tray;
    tray.scene = eng::Scene::create();
    for (int i = 0; i < 7; ++i) {
        eng::Sprite* s = nullptr;
        if (i == 3) {
            eng::SpriteBatchNode* batch = eng::SpriteBatchNode::create(file);
            tray.scene->addChild(batch);
            s = eng::Sprite::createWithTexture(batch->getTexture());
            batch->addChild(s, 0, 1);
        } else {
            s = eng::Sprite::create(file);
            tray.scene->addChild(s);
        }
        s->setPosition(60.0f + 105.0f * static_cast<float>(i), 90.0f);
        s->setScale(0.8f);
        s->setRotation(static_cast<float>(i * 10 - 30));
        tray.thumbs.push_back(s);
    }
    tray.scene->onEnter();
    eng::AutoreleasePool::instance().drain();
    return tray;
}

void BM_HitTestOne(benchmark::State& state) {
    if (!eng::test::ensureGL()) {
        state.SkipWithError("no GL");
        return;
    }
    Tray tray = buildTray();
    eng::Sprite* thumb = tray.thumbs[0];
    HitDetectHelper::hitTest(thumb, eng::Vec2(80, 80));  // makes the shared target and reader
    bool hit = false;
    const uint64_t a0 = bench::allocations();
    for (auto _ : state) hit = HitDetectHelper::hitTest(thumb, eng::Vec2(80, 80));
    state.counters["allocs/call"] =
        static_cast<double>(bench::allocations() - a0) / static_cast<double>(state.iterations());
    if (!hit) state.SkipWithError("the thumb's centre was not hit");
    tray.scene->onExit();
    tray.scene->cleanup();
}

void BM_HitTestTouchBeganOverSevenThumbs(benchmark::State& state) {
    if (!eng::test::ensureGL()) {
        state.SkipWithError("no GL");
        return;
    }
    Tray tray = buildTray();
    HitDetectHelper::hitTest(tray.thumbs[0], eng::Vec2(80, 80));
    int picked = -1;
    for (auto _ : state) {
        // A point in the transparent corner of every thumb but the last, as the rooms test
        // thumb after thumb until one is hit.
        picked = -1;
        for (int i = 0; i < 7 && picked < 0; ++i) {
            const eng::Vec2 p = i == 6 ? eng::Vec2(80, 80) : eng::Vec2(6, 6);
            if (HitDetectHelper::hitTest(tray.thumbs[static_cast<size_t>(i)], p)) picked = i;
        }
        benchmark::DoNotOptimize(picked);
    }
    if (picked != 6) state.SkipWithError("the seventh thumb was not the one picked");
    tray.scene->onExit();
    tray.scene->cleanup();
}

BENCHMARK(BM_HitTestOne)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestTouchBeganOverSevenThumbs)->Unit(benchmark::kMicrosecond);

}  // namespace
