// The phone's own costs: mixing a buffer of the software mixer (what its output thread does 43
// times a second) and bringing a whole screen back after a lost GL context (what a resume with
// a new context costs before its first frame).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "GLTestEnv.h"
#include "GameScreen.h"
#include "eng/audio/SoftwareMixer.h"
#include "eng/nodes/Layer.h"
#include "eng/platform/Director.h"
#include "eng/renderer/GLContext.h"

using namespace eng;

namespace {

// range(0) effects at once, each a different pitch (the resampling path), over looping music.
void BM_MixerBuffer(benchmark::State& state) {
    auto tone = std::make_shared<PcmSound>();
    tone->rate = 44100;
    tone->channels = 1;
    for (int i = 0; i < 44100; ++i) tone->samples.push_back(static_cast<int16_t>((i * 37) % 20000 - 10000));
    auto music = std::make_shared<PcmSound>(*tone);
    music->channels = 2;
    SoftwareMixer mixer(44100);
    mixer.playMusic(music, true, 0.2f);
    for (int v = 0; v < state.range(0); ++v)
        mixer.playEffect(static_cast<unsigned>(v + 1), tone, true, 1.0f + 0.1f * static_cast<float>(v), 0.3f,
                         1.0f, 1.0f);
    std::vector<int16_t> out(2 * 1024);
    for (auto _ : state) {
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["buffers/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixerBuffer)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// A screen built and drawn, then its context taken away and a new one made: every texture read
// from its file again, targets remade, the renderer's objects made on the first frame drawn.
void BM_RestoreScreen(benchmark::State& state, const std::string& name) {
    if (!test::ensureGL()) {
        state.SkipWithError("no GL");
        return;
    }
    if (!bench::startScreen(name)) {
        state.SkipWithError("scene not in this build");
        return;
    }
    Director* d = Director::getInstance();
    for (int i = 0; i < 30; ++i) d->mainLoop(1.0 / 60, i >= 25);
    GLContext::saveTargetContents();
    glFinish();
    for (auto _ : state) {
        GLContext::lost();
        test::recreateContext();
        GLContext::restored();
        d->mainLoop(1.0 / 60, true);
        glFinish();
    }
    test::resetDirector();
}
BENCHMARK_CAPTURE(BM_RestoreScreen, PlayArea, std::string("PlayArea"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RestoreScreen, Teeth_Color, std::string("Teeth_Color"))->Unit(benchmark::kMillisecond);

}  // namespace
