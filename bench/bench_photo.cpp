// What a photo costs to encode as PNG, per compression level and row filters: the studio's
// frame (768 x 1024) and the same drawn at the tall phone size (1080 x 1920), encoded on one
// thread as the background worker does it. Reports the file's size next to the time.
// BM_PhotoSaveFrame is what is left on the main thread: the frame that takes the photo.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GLTestEnv.h"
#include "GameScreen.h"
#include "eng/base/BackgroundWork.h"
#include "eng/base/FileUtils.h"
#include "eng/nodes/Layer.h"
#include "eng/nodes/RenderTexture.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Renderer.h"
#include "eng/renderer/Texture2D.h"

using namespace eng;

namespace {

// The studio after a second, drawn into a target of w x h pixels (the design stretched to it).
const Image& studioPicture(int w, int h) {
    static std::map<std::pair<int, int>, Image> pictures;
    auto it = pictures.find({w, h});
    if (it != pictures.end()) return it->second;
    Image& img = pictures[{w, h}];
    if (!test::ensureGL()) return img;
    Scene* scene = bench::startScreen("Teeth_Color");
    if (!scene) return img;
    Director* d = Director::getInstance();
    for (int i = 0; i < 60; ++i) d->mainLoop(1.0 / 60, false);
    RefPtr<RenderTexture> rt = RenderTexture::create(w, h);
    if (!rt) return img;
    rt->beginWithClear(0, 0, 0, 1);
    scene->visit(*d->getRenderer(),
                 AffineTransform::scaling(static_cast<float>(w) / 768.0f, static_cast<float>(h) / 1024.0f),
                 255);
    rt->end();
    img.width = w;
    img.height = h;
    rt->readPixels(img.rgba);
    test::resetDirector();
    return img;
}

void BM_PhotoEncode(benchmark::State& state, int w, int h, PngEncoding how) {
    const Image& img = studioPicture(w, h);
    if (img.rgba.empty()) {
        state.SkipWithError("no picture (GL or assets missing)");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> png = img.encodePng(how);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["KiB"] = static_cast<double>(bytes) / 1024.0;
}

// What a save costs the main thread now: the frame that takes the photo (the read-back in the
// render queue and handing the pixels over), without waiting for the worker.
void BM_PhotoSaveFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const Image& img = studioPicture(w, h);
    if (img.rgba.empty()) {
        state.SkipWithError("no picture (GL or assets missing)");
        return;
    }
    FileUtils::instance().setWritablePath(test::makeTempDir("photo-bench"));
    RefPtr<RenderTexture> rt = RenderTexture::create(w, h);
    rt->clear(0.3f, 0.6f, 0.9f, 1.0f);
    BackgroundWork& worker = BackgroundWork::instance();
    const bool waited = worker.waitsForWork();
    worker.setWaitForWork(false);
    for (auto _ : state) {
        rt->saveToFile("Bench_Photo.png");
        Director::getInstance()->mainLoop(1.0 / 60, false);
        state.PauseTiming();
        worker.deliver(true);  // the worker's part, not the frame's
        state.ResumeTiming();
    }
    worker.setWaitForWork(waited);
}

}  // namespace

BENCHMARK(BM_PhotoSaveFrame)
    ->Args({768, 1024})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

const bool kPhotoRegistered = [] {
    using F = PngEncoding::Filters;
    const std::pair<const char*, PngEncoding> settings[] = {
        {"level6_adaptive", {6, F::Adaptive}},
        {"level1_adaptive", {1, F::Adaptive}},
        {"level1_none", {1, F::None}},
        {"level1_sub", {1, F::Sub}},
        {"level1_up", {1, F::Up}},
        {"level3_none", {3, F::None}},
        {"level6_none", {6, F::None}},
        {"level0_none", {0, F::None}},
    };
    for (const auto& [w, h] : {std::pair{768, 1024}, std::pair{1080, 1920}})
        for (const auto& [name, how] : settings)
            benchmark::RegisterBenchmark(
                ("BM_PhotoEncode/" + std::to_string(w) + "x" + std::to_string(h) + "/" + name).c_str(),
                BM_PhotoEncode, w, h, how)
                ->Unit(benchmark::kMillisecond);
    return true;
}();
