// Frame cost of particles: ten systems of 200 particles each (a busy treatment room has about
// that many hint rings and sprays), on Mesa's software renderer.
//   Update:      the simulation alone (ten update(dt) calls).
//   UpdateQueue: simulation plus visiting the systems into the renderer (the engine's CPU work
//                per frame for particles), the queue then dropped.
//   Frame:       the same plus executing the queue in GL and waiting for it (llvmpipe rasterises
//                on the CPU, so this includes pixel work a phone's GPU would do).
// Every benchmark runs two seconds of simulation first, so the pools are full and the buffers
// grown; allocs/frame counts heap allocations in the timed frames.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Random.h"
#include "eng/nodes/Layer.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Renderer.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSystems = 10;

Color4B softDot(int x, int y) {
    const float dx = (static_cast<float>(x) - 15.5f) / 16.0f, dy = (static_cast<float>(y) - 15.5f) / 16.0f;
    const float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
    return {255, 255, 255, static_cast<uint8_t>(a * 255.0f)};
}

// 240 particles a second living about a second in a 200-slot pool, every variance in use; half the
// systems leave free particles behind, half carry theirs.
ParticleConfig benchConfig(int i) {
    static std::string texture;
    if (texture.empty()) {
        const std::string dir = test::makeTempDir("bench-particles");
        test::writePng(dir + "bench_dot.png", 32, 32, softDot);
        texture = dir + "bench_dot.png";
    }
    ParticleConfig c;
    c.texture = texture;
    c.maxParticles = 200;
    c.emissionRate = 240;  // more than the pool holds: it stays full
    c.life = 0.9f;
    c.lifeVariance = 0.1f;
    c.angle = 90;
    c.angleVariance = 30;
    c.speed = 120;
    c.speedVariance = 30;
    c.gravity = Vec2(0, -80);
    c.radialAccel = 10;
    c.radialAccelVariance = 5;
    c.tangentialAccel = 5;
    c.startSize = 24;
    c.startSizeVariance = 6;
    c.endSize = 6;
    c.startSpin = 0;
    c.endSpin = 180;
    c.startColor = {1.0f, 0.9f, 0.6f, 1.0f};
    c.startColorVariance = {0.0f, 0.1f, 0.1f, 0.0f};
    c.endColor = {0.6f, 0.8f, 1.0f, 0.0f};
    c.sourcePositionVariance = Vec2(10, 4);
    c.positionType = i % 2 ? PositionType::Free : PositionType::Relative;
    return c;
}

struct Room {
    RefPtr<Scene> scene;
    std::vector<ParticleSystem*> systems;
};

Room buildRoom() {
    Random::seed(11);
    Room room;
    room.scene = Scene::create();
    for (int i = 0; i < kSystems; ++i) {
        ParticleSystem* ps = ParticleSystem::createWithConfig(benchConfig(i), "bench");
        ps->setPosition(60.0f + 70.0f * static_cast<float>(i), 200.0f + 60.0f * static_cast<float>(i % 5));
        room.scene->addChild(ps);
        room.systems.push_back(ps);
    }
    room.scene->onEnter();
    AutoreleasePool::instance().drain();
    for (int f = 0; f < 120; ++f)
        for (ParticleSystem* ps : room.systems) ps->update(kDt);
    return room;
}

size_t liveParticles(const Room& room) {
    size_t n = 0;
    for (const ParticleSystem* ps : room.systems) n += ps->getParticleCount();
    return n;
}

enum class Work { Update, UpdateQueue, Frame };

void runParticles(benchmark::State& state, Work work) {
    if (!test::ensureGL()) {
        state.SkipWithError("no GL");
        return;
    }
    Room room = buildRoom();
    Renderer& r = *Director::getInstance()->getRenderer();
    const auto frame = [&] {
        for (ParticleSystem* ps : room.systems) ps->update(kDt);
        if (work == Work::Update) return;
        r.setProjection(Director::getInstance()->windowProjection());
        room.scene->visit(r);
        if (work == Work::UpdateQueue) {
            r.clear();
        } else {
            r.render();
            glFinish();
        }
    };
    frame();  // grow the renderer's buffers
    const uint64_t a0 = bench::allocations();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocations() - a0) / static_cast<double>(state.iterations());
    state.counters["particles"] = static_cast<double>(liveParticles(room));
    if (work == Work::Frame) state.counters["draws/frame"] = r.lastStats().drawCalls;
    room.scene->onExit();
    room.scene->cleanup();
}

void BM_ParticlesUpdate(benchmark::State& state) {
    runParticles(state, Work::Update);
}
void BM_ParticlesUpdateQueue(benchmark::State& state) {
    runParticles(state, Work::UpdateQueue);
}
void BM_ParticlesFrame(benchmark::State& state) {
    runParticles(state, Work::Frame);
}
BENCHMARK(BM_ParticlesUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticlesUpdateQueue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticlesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
