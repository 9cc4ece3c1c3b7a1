// The studio's photo as a child meets it, frame by frame on Mesa's software renderer: the
// studio's next page, ordinary frames, the camera tapped (the photo taken and shown in its
// frame), the photo saved (read back, then encoded and written on the background worker while
// the frames go on, as in a window) and closed. Each frame is Director::mainLoop drawn, then
// glFinish, timed on the wall clock. Reported: the median ordinary frame, the camera's and the
// save's frames, the longest frame while the photo is shown, and what the frames of the second
// after the camera and after the save took beyond the ordinary frame. One pass of the whole
// sequence per iteration. Take two-core figures with `taskset -c 0,1`.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "GLTestEnv.h"
#include "GameScreen.h"
#include "eng/base/BackgroundWork.h"
#include "eng/events/Events.h"
#include "eng/platform/Director.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60.0;

void tap(Vec2 view) {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    d->dispatchTouch(TouchPhase::Began, 0, view);
    d->dispatchTouch(TouchPhase::Ended, 0, view);
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_StudioPhoto(benchmark::State& state) {
    if (!test::ensureGL()) {
        state.SkipWithError("no GL");
        return;
    }
    Director* director = Director::getInstance();
    BackgroundWork::instance().setWaitForWork(false);  // as a window: the frames do not wait
    std::vector<double> ordinary, shown, camera, save, afterCamera, afterSave;
    for (auto _ : state) {
        if (!bench::startScreen("Teeth_Color")) {
            state.SkipWithError("no studio");
            return;
        }
        // One frame drawn and finished; its wall time in milliseconds.
        const auto frame = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            director->mainLoop(kFrame, true);
            glFinish();
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        };
        for (int i = 0; i < 30; ++i) frame();
        tap({720, 54});  // the next page: the camera and the magic camera
        for (int i = 0; i < 90; ++i) frame();
        std::vector<double> quiet;
        for (int i = 0; i < 60; ++i) quiet.push_back(frame());
        const double base = median(quiet);
        ordinary.push_back(base);
        tap({384, 784});  // the camera
        camera.push_back(frame());
        double extra = 0;
        for (int i = 0; i < 59; ++i) extra += std::max(0.0, frame() - base);
        afterCamera.push_back(extra);
        std::vector<double> open;
        for (int i = 0; i < 60; ++i) open.push_back(frame());
        shown.push_back(median(open));
        tap({384, 879});  // save
        save.push_back(frame());
        extra = 0;
        for (int i = 0; i < 59; ++i) extra += std::max(0.0, frame() - base);
        afterSave.push_back(extra);
        tap({685, 114});  // close
        for (int i = 0; i < 60; ++i) frame();
        BackgroundWork::instance().deliver(true);
    }
    state.counters["ordinary ms"] = median(ordinary);
    state.counters["camera ms"] = median(camera);
    state.counters["camera +1s ms"] = median(afterCamera);
    state.counters["shown ms"] = median(shown);
    state.counters["save ms"] = median(save);
    state.counters["save +1s ms"] = median(afterSave);
    test::resetDirector();
}

BENCHMARK(BM_StudioPhoto)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
