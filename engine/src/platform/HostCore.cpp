// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/platform/HostCore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "eng/audio/AudioEngine.h"
#include "eng/base/Log.h"
#include "eng/platform/Application.h"
#include "eng/platform/Director.h"
#include "eng/platform/GLView.h"
#include "eng/renderer/GLContext.h"

namespace eng {

namespace {

// Samples of a polled sensor: 60 a second of game time, whatever the display's rate.
constexpr double kSampleInterval = 1.0 / 60.0;
// A step of 0.11 s owes six samples: four go out in that frame, and the remaining time stays in
// sampleDue_ for later frames.
constexpr int kMostSamplesAFrame = 4;

}  // namespace

GameInput GameInput::touch(TouchPhase phase, int id, Vec2 point) {
    GameInput in;
    in.kind = Kind::Touch;
    in.phase = phase;
    in.id = id;
    in.point = point;
    return in;
}

GameInput GameInput::keyEvent(KeyCode key, bool pressed) {
    GameInput in;
    in.kind = Kind::Key;
    in.key = key;
    in.pressed = pressed;
    return in;
}

GameInput GameInput::tilt(const Acceleration& sample) {
    GameInput in;
    in.kind = Kind::Tilt;
    in.sample = sample;
    return in;
}

// Gives the game time between two clock readings. A clock that stands still or runs backwards
// gives 0, and a gap within a microsecond of the interval becomes exactly the interval, so timer
// sums don't collect clock noise. Longer gaps are cut: with maxStep 0.1, half a second away counts
// as 0.1. The snap comes before the cut, so an interval above maxStep is still returned whole.
double HostCore::stepBetween(double last, double now, double interval, double maxStep) {
    if (!(now > last)) return 0.0;
    const double dt = now - last;
    if (std::fabs(dt - interval) < 1e-6) return interval;
    return dt > maxStep ? maxStep : dt;
}

uint32_t HostCore::seedFromClock() {
    // The standard allows random_device to repeat its sequence from run to run, so the clock is
    // mixed in.
    return static_cast<uint32_t>(std::random_device{}()) ^
           static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void HostCore::attachThread() {
    // Until this has run, onMainThread() is false on every thread, so background() and
    // foreground() only queue their change.
    mainThread_ = std::this_thread::get_id();
    hasMainThread_ = true;
}

bool HostCore::onMainThread() const {
    return hasMainThread_ && std::this_thread::get_id() == mainThread_;
}

bool HostCore::openAudio(std::unique_ptr<AudioBackend> backend) {
    // The first backend opened wins. A host with its own must pass it before launch(), which opens
    // the silent one when nothing is open yet.
    if (AudioEngine::isOpen()) return true;
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    return AudioEngine::init(std::move(backend));
}

void HostCore::prepareContext() {
    if (Application* app = Application::getInstance()) app->initGLContextAttrs();
}

bool HostCore::launch(GLView& view, int hasAccelerometer) {
    if (launched_) return true;
    Application* app = Application::getInstance();
    if (!app) {
        logOnce("host-no-app", "no application delegate: the game cannot start");
        return false;
    }
    Director::getInstance()->setOpenGLView(&view);
    // Without a device the game still runs, silently.
    openAudio(nullptr);
    // A negative value means the host doesn't know, and leaves the Device flag as it was. View,
    // audio and this flag are set before the application's callback, which may use them.
    if (hasAccelerometer >= 0) Device::setHasAccelerometer(hasAccelerometer != 0);
    launched_ = true;
    if (!app->applicationDidFinishLaunching()) {
        log(LogLevel::Error, "the game did not start");
        return false;
    }
    return true;
}

bool HostCore::frame(double now, bool draw, double presentedStep) {
    if (!launched_) {
        logOnce("host-frame-early", "frame before the game launched: ignored");
        return false;
    }
    // This comes before the background check below because a queued Foreground arrives through the
    // same queue; behind that check it would never be delivered and the game would stay paused.
    deliverQueued();
    Director* d = Director::getInstance();
    const double before = last_;
    // The clock is followed on every turn, so a loop the game stopped and started again steps
    // from the turn before, not from when it stopped.
    last_ = now;
    if (inBackground_ || contextLost_ || !d->isAnimating()) return false;
    const double interval = d->getAnimationInterval();
    double dt = 0.0;
    // The first frame has no turn before it to measure from, so it steps by 0.
    if (firstFrame_) {
        firstFrame_ = false;
    } else if (stepOneInterval_) {
        dt = interval;
    } else if (presentedStep >= 0) {
        // A step measured by the host gets the same snapping and cut as the clock's, by treating
        // it as a reading taken from 0.
        dt = stepBetween(0.0, presentedStep, interval, kMaxStep);
    } else {
        dt = stepBetween(before, now, interval, kMaxStep);
    }
    stepOneInterval_ = false;
    lastStep_ = dt;
    // Tilt goes out before the main loop, so this frame's updates already see the new samples.
    sampleTilt(now, dt);
    ++framesRun_;
    d->mainLoop(dt, draw);
    return true;
}

void HostCore::sampleTilt(double now, double step) {
    if (!tiltSampler_ || !Device::isAccelerometerEnabled()) return;
    // Time adds up only while a sampler is set and the sensor is on, so switching it on later
    // brings no burst of overdue samples.
    sampleDue_ += step;
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    // The very first sample goes out without waiting for a full interval; the max below keeps that
    // early one from leaving a negative balance.
    for (int n = 0; (sampleDue_ >= kSampleInterval || firstSample_) && n < kMostSamplesAFrame; ++n) {
        events->dispatchAcceleration(tiltSampler_(now));
        sampleDue_ = std::max(0.0, sampleDue_ - kSampleInterval);
        firstSample_ = false;
    }
}

void HostCore::post(const GameInput& input) {
    // Input may come from any thread; it is handled later, on the thread that calls frame().
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(input);
}

void HostCore::postTask(std::function<void()> task) {
    GameInput in;
    in.kind = GameInput::Kind::Task;
    in.task = std::move(task);
    post(in);
}

void HostCore::setTiltSampler(std::function<Acceleration(double now)> sampler) {
    tiltSampler_ = std::move(sampler);
}

void HostCore::deliverQueued() {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapping under the lock and delivering after it lets a handler call post() without
        // deadlock. What it posts lands in queue_ and waits for the next frame.
        pending_.swap(queue_);
    }
    for (const GameInput& in : pending_) deliver(in);
    pending_.clear();
}

void HostCore::deliver(const GameInput& in) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    switch (in.kind) {
        case GameInput::Kind::Touch:
            events->dispatchTouch(in.phase, in.id, in.point);
            break;
        case GameInput::Kind::Key:
            events->dispatchKey(in.key, in.pressed);
            break;
        case GameInput::Kind::Tilt:
            // Samples taken before the game switched the sensor off are dropped.
            if (Device::isAccelerometerEnabled()) events->dispatchAcceleration(in.sample);
            break;
        case GameInput::Kind::Background:
            // Back on the main thread, the call now makes the change instead of queueing it again.
            background();
            break;
        case GameInput::Kind::Foreground:
            foreground();
            break;
        case GameInput::Kind::Task:
            if (in.task) in.task();
            break;
    }
}

bool HostCore::postLifecycle(GameInput::Kind kind) {
    GameInput in;
    in.kind = kind;
    post(in);
    // True here means the change was queued, not that it has taken effect.
    return true;
}

bool HostCore::background() {
    if (!onMainThread()) return postLifecycle(GameInput::Kind::Background);
    // A repeated call returns false, so the application hears of each move to the background once.
    if (!launched_ || inBackground_) return false;
    inBackground_ = true;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
    // The context may not come back: copy what only it holds now, while it is current.
    if (GLContext::isLossPossible() && !contextLost_) GLContext::saveTargetContents();
    return true;
}

bool HostCore::foreground() {
    if (!onMainThread()) return postLifecycle(GameInput::Kind::Foreground);
    if (!inBackground_) return false;
    inBackground_ = false;
    stepOneInterval_ = true;  // the time away is not game time
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
    return true;
}

void HostCore::contextLost() {
    // Repeated reports of one loss are ignored; frame() does not step the game until
    // contextRestored() clears the flag.
    if (contextLost_) return;
    contextLost_ = true;
    GLContext::lost();
}

void HostCore::contextRestored() {
    contextLost_ = false;
    GLContext::restored();
    // The time without a context is not game time either, so the next frame steps one interval.
    stepOneInterval_ = true;
}

}  // namespace eng
