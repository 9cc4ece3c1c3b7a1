// Frame cost of skeletons: three characters of 40 bones and 60 slots each (a room's patient, a
// germ hunt's germs) playing a looping animation that keys every bone, on Mesa's software
// renderer.
//   Update:      advancing the tracks, posing and computing vertices (three update(dt) calls).
//   UpdateQueue: the same plus visiting the nodes into the renderer, the queue then dropped.
//   Frame:       the same plus executing the queue in GL and waiting for it.
// allocs/frame counts heap allocations in the timed frames (steady state: the nodes have run a
// second first).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/nodes/Layer.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Renderer.h"
#include "skel/SkeletonAnimation.h"
#include "skel/SkeletonData.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kBones = 40;
constexpr int kSlots = 60;
constexpr int kCharacters = 3;

eng::Color4B opaque(int x, int y) {
    return {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 128, 255};
}

// "b7", "s12", "part3": a name and a number. Appended rather than `"b" + std::to_string(i)`,
// whose inlined insert at the front GCC 12 at -O3 takes for an overlapping copy (-Wrestrict).
std::string named(const char* prefix, int i) {
    std::string s(prefix);
    s += std::to_string(i);
    return s;
}

// A chain-and-fan rig: bone i hangs from bone (i - 1) / 2; slot j sits on bone j % 40 and shows
// one of eight 32 x 32 regions; the animation rotates, moves and scales every bone with
// Bezier keys and switches and tints a few slots.
skel::SkeletonData* benchData() {
    const std::string dir = eng::test::makeTempDir("bench-skel");
    eng::test::writePng(dir + "bench_skel.png", 128, 64, opaque);
    std::string atlas = "tc-atlas 1\npage " + dir + "bench_skel.png w=128 h=64\n";
    for (int r = 0; r < 8; ++r)
        atlas += named("region part", r) + named(" x=", (r % 4) * 32) + named(" y=", (r / 4) * 32) +
                 " w=32 h=32\n";
    nlohmann::json j;
    j["format"] = "tc-skeleton";
    for (int i = 0; i < kBones; ++i) {
        nlohmann::json b = {{"name", named("b", i)}, {"x", 12}, {"y", 6}, {"rotation", 8 * (i % 5)}};
        if (i > 0) b["parent"] = named("b", (i - 1) / 2);
        j["bones"].push_back(b);
    }
    for (int s = 0; s < kSlots; ++s) {
        const std::string name = named("s", s);
        j["slots"].push_back({{"name", name}, {"bone", named("b", s % kBones)}, {"attachment", "a"}});
        j["skins"]["default"][name]["a"] = {{"path", named("part", s % 8)}, {"width", 30}, {"height", 30}};
        j["skins"]["default"][name]["b"] = {
            {"path", named("part", (s + 3) % 8)}, {"width", 30}, {"height", 30}};
    }
    const nlohmann::json ease = {0.42, 0, 0.58, 1};
    for (int i = 0; i < kBones; ++i) {
        auto& tl = j["animations"]["Idle"]["bones"][named("b", i)];
        tl["rotate"] = {{{"time", 0}, {"angle", 0}, {"curve", ease}},
                        {{"time", 0.5}, {"angle", 15}, {"curve", ease}},
                        {{"time", 1}, {"angle", 0}}};
        tl["translate"] = {{{"time", 0}, {"x", 0}, {"y", 0}}, {{"time", 1}, {"x", 3}, {"y", -2}}};
        tl["scale"] = {{{"time", 0}, {"x", 1}, {"y", 1}},
                       {{"time", 0.5}, {"x", 1.1}, {"y", 0.9}},
                       {{"time", 1}, {"x", 1}, {"y", 1}}};
    }
    for (int s = 0; s < kSlots; s += 10) {
        auto& tl = j["animations"]["Idle"]["slots"][named("s", s)];
        tl["attachment"] = {{{"time", 0}, {"name", "a"}}, {{"time", 0.5}, {"name", "b"}}};
        tl["color"] = {{{"time", 0}, {"color", "FFFFFFFF"}}, {{"time", 1}, {"color", "FF8080C0"}}};
    }
    skel::Atlas* a = skel::Atlas::createFromText(atlas, "", "bench.atlas");
    return skel::SkeletonData::createFromJson(j.dump(), a, 1.0f, "bench.json");
}

enum class Work { Update, UpdateQueue, Frame };

void runSkeletons(benchmark::State& state, Work work) {
    if (!eng::test::ensureGL()) {
        state.SkipWithError("no GL");
        return;
    }
    eng::RefPtr<skel::SkeletonData> data(benchData());
    if (!data) {
        state.SkipWithError("the bench skeleton did not parse");
        return;
    }
    eng::RefPtr<eng::Scene> scene(eng::Scene::create());
    std::vector<skel::SkeletonAnimation*> nodes;
    for (int c = 0; c < kCharacters; ++c) {
        skel::SkeletonAnimation* n = skel::SkeletonAnimation::createWithData(data.get());
        n->setPosition(150.0f + 230.0f * static_cast<float>(c), 300.0f);
        n->setAnimation(0, "Idle", true);
        scene->addChild(n);
        nodes.push_back(n);
    }
    scene->onEnter();
    eng::AutoreleasePool::instance().drain();
    eng::Renderer& r = *eng::Director::getInstance()->getRenderer();
    const auto frame = [&] {
        for (skel::SkeletonAnimation* n : nodes) n->update(kDt);
        if (work == Work::Update) return;
        r.setProjection(eng::Director::getInstance()->windowProjection());
        scene->visit(r);
        if (work == Work::UpdateQueue) {
            r.clear();
        } else {
            r.render();
            glFinish();
        }
    };
    for (int f = 0; f < 60; ++f) frame();  // a second: buffers grown, every key met
    const uint64_t a0 = bench::allocations();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocations() - a0) / static_cast<double>(state.iterations());
    if (work == Work::Frame) state.counters["draws/frame"] = r.lastStats().drawCalls;
    scene->onExit();
    scene->cleanup();
}

void BM_SkeletonsUpdate(benchmark::State& state) {
    runSkeletons(state, Work::Update);
}
void BM_SkeletonsUpdateQueue(benchmark::State& state) {
    runSkeletons(state, Work::UpdateQueue);
}
void BM_SkeletonsFrame(benchmark::State& state) {
    runSkeletons(state, Work::Frame);
}
BENCHMARK(BM_SkeletonsUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkeletonsUpdateQueue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkeletonsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
