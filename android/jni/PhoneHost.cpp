// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "PhoneHost.h"

#include <GLES2/gl2.h>

#include <chrono>
#include <cmath>
#include <random>

#include "eng/audio/AudioEngine.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"
#include "eng/base/Random.h"
#include "eng/platform/Application.h"
#include "eng/platform/Director.h"
#include "eng/platform/SurfaceGLView.h"
#include "eng/renderer/GLContext.h"

namespace phone {

eng::Acceleration accelerationFromSensor(double xMs2, double yMs2, double zMs2, int64_t timestampNs) {
    // The platform reports the reaction to gravity in m/s^2 on the screen's axes; the game takes
    // the same axes in g, as the desktop's sensor path gives them.
    eng::Acceleration a;
    a.x = xMs2 / kStandardGravity;
    a.y = yMs2 / kStandardGravity;
    a.z = zMs2 / kStandardGravity;
    a.timestamp = static_cast<double>(timestampNs) / 1e9;
    return a;
}

double frameStep(int64_t lastNs, int64_t nowNs, double interval, double maxStep) {
    if (nowNs <= lastNs) return 0.0;
    const double dt = static_cast<double>(nowNs - lastNs) / 1e9;
    if (std::fabs(dt - interval) < 1e-6) return interval;
    return dt > maxStep ? maxStep : dt;
}

PhoneHost& PhoneHost::instance() {
    static PhoneHost host;
    return host;
}

void PhoneHost::configure(const std::string& writableDir, const std::string& assetFolder) {
    eng::FileUtils& files = eng::FileUtils::instance();
    if (!writableDir.empty()) files.setWritablePath(writableDir);
    if (!assetFolder.empty()) files.setDefaultRoot(assetFolder);
    // The phone may take the context away after a pause: keep render targets' pixels.
    eng::GLContext::setLossPossible(true);
    // Every visit draws its own room and germs; seeded once a process: a new activity (which
    // configures again) plays on with the same draw.
    if (seeded_) return;
    seeded_ = true;
    eng::Random::seed(static_cast<uint32_t>(std::random_device{}()) ^
                      static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void PhoneHost::setAudioBackend(std::unique_ptr<eng::AudioBackend> backend) {
    audio_ = std::move(backend);
}

bool PhoneHost::onGLThread() const {
    return hasGLThread_ && std::this_thread::get_id() == glThread_;
}

namespace {

// A texture that marks the context it was made in (a fresh context knows no texture names).
uint32_t makeMarker() {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    const uint8_t px[4] = {0, 0, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

}  // namespace

void PhoneHost::surfaceCreated() {
    glThread_ = std::this_thread::get_id();
    hasGLThread_ = true;
    if (!surface_) {
        surface_ = true;
        marker_ = makeMarker();
        if (eng::Application* app = eng::Application::getInstance()) app->initGLContextAttrs();
        return;
    }
    if (marker_ && glIsTexture(marker_) == GL_TRUE) {
        eng::logOnce("phone-surface-again",
                     "surface created again with the same GL context: nothing to restore");
        return;
    }
    // A new context: everything the old one held comes back; the game goes on where it was.
    marker_ = makeMarker();
    eng::GLContext::restored();
    stepOneInterval_ = true;
}

void PhoneHost::surfaceChanged(int w, int h) {
    if (!surface_) {
        eng::logOnce("phone-size-early", "surface size before any surface was created: ignored");
        return;
    }
    if (!view_) {
        view_ = eng::SurfaceGLView::create(0, 0);
        eng::Director::getInstance()->setOpenGLView(view_.get());
    }
    if (!view_->surfaceChanged(w, h)) return;
    if (!launched_) launch();
}

void PhoneHost::launch() {
    eng::Application* app = eng::Application::getInstance();
    if (!app) {
        eng::logOnce("phone-no-app", "no application delegate: the game cannot start");
        return;
    }
    launched_ = true;
    // Without a device the game still runs, silently.
    if (!eng::AudioEngine::isOpen())
        eng::AudioEngine::init(audio_ ? std::move(audio_) : std::make_unique<eng::SilentAudioBackend>());
    if (!app->applicationDidFinishLaunching()) eng::log(eng::LogLevel::Error, "the game did not start");
}

void PhoneHost::drawFrame(int64_t nowNs) {
    if (!launched_) {
        eng::logOnce("phone-frame-early",
                     "frame before the game launched (no surface or no size yet): ignored");
        return;
    }
    if (!onGLThread()) {
        eng::logOnce("phone-frame-thread", "frame on a thread that is not the GL thread: ignored");
        return;
    }
    deliverQueued();
    eng::Director* d = eng::Director::getInstance();
    if (paused_ || !d->isAnimating()) return;  // in the background no frame runs
    double dt = 0.0;
    if (firstFrame_) {
        firstFrame_ = false;
    } else if (stepOneInterval_) {
        dt = d->getAnimationInterval();
    } else {
        dt = frameStep(lastNs_, nowNs, d->getAnimationInterval(), kMaxStep);
    }
    stepOneInterval_ = false;
    lastNs_ = nowNs;
    ++framesRun_;
    d->mainLoop(dt, true);
}

void PhoneHost::enqueue(const Input& in) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(in);
}

void PhoneHost::deliverQueued() {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        pending_.swap(queue_);
    }
    for (const Input& in : pending_) deliver(in);
    pending_.clear();
}

void PhoneHost::deliver(const Input& in) {
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    switch (in.kind) {
        case Input::Kind::Touch:
            events->dispatchTouch(in.phase, in.id, {in.x, in.y});
            break;
        case Input::Kind::Key:
            events->dispatchKey(eng::KeyCode::Back, in.down);
            break;
        case Input::Kind::Tilt:
            // Samples registered before the game switched the sensor off are dropped.
            if (eng::Device::isAccelerometerEnabled()) events->dispatchAcceleration(in.sample);
            break;
        case Input::Kind::Pause:
            pause();
            break;
        case Input::Kind::Resume:
            resume();
            break;
        case Input::Kind::ReduceMotion:
            if (reduceMotion_) reduceMotion_(in.down);
            break;
    }
}

void PhoneHost::touch(eng::TouchPhase phase, int pointerId, float x, float y) {
    if (!launched_) {
        eng::logOnce("phone-touch-early", "touch before the game launched: ignored");
        return;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
        eng::logOnce("phone-touch-nan", "touch at a point that is not a number: ignored");
        return;
    }
    Input in(Input::Kind::Touch);
    in.phase = phase;
    in.id = pointerId;
    in.x = x;
    in.y = y;
    enqueue(in);
}

void PhoneHost::key(int androidKeyCode, bool down) {
    if (androidKeyCode != kAndroidBackKey) return;  // the game listens for the back key only
    if (!launched_) {
        eng::logOnce("phone-key-early", "key before the game launched: ignored");
        return;
    }
    Input in(Input::Kind::Key);
    in.down = down;
    enqueue(in);
}

void PhoneHost::acceleration(float xMs2, float yMs2, float zMs2, int64_t timestampNs) {
    if (!launched_) return;  // nothing listens yet
    if (!std::isfinite(xMs2) || !std::isfinite(yMs2) || !std::isfinite(zMs2)) {
        eng::logOnce("phone-tilt-nan", "accelerometer sample that is not a number: ignored");
        return;
    }
    Input in(Input::Kind::Tilt);
    in.sample = accelerationFromSensor(xMs2, yMs2, zMs2, timestampNs);
    enqueue(in);
}

void PhoneHost::setHasAccelerometer(bool present) {
    eng::Device::setHasAccelerometer(present);
}

void PhoneHost::setReduceMotion(bool reduce) {
    // Always queued: the game's state is the GL thread's, and before the launch it waits there.
    Input in(Input::Kind::ReduceMotion);
    in.down = reduce;
    enqueue(in);
}

void PhoneHost::pause() {
    if (!onGLThread()) {
        enqueue(Input(Input::Kind::Pause));
        return;
    }
    if (!launched_) {
        eng::logOnce("phone-pause-early", "pause before the game launched: ignored");
        return;
    }
    if (paused_) {
        eng::logOnce("phone-pause-twice", "pause while already paused: ignored");
        return;
    }
    paused_ = true;
    if (eng::Application* app = eng::Application::getInstance()) app->applicationDidEnterBackground();
    // The context may not come back: copy what only it holds now, while it is current.
    if (surface_) eng::GLContext::saveTargetContents();
}

void PhoneHost::resume() {
    if (!onGLThread()) {
        enqueue(Input(Input::Kind::Resume));
        return;
    }
    if (!paused_) return;  // the first resume of an activity, or one the game never paused for
    paused_ = false;
    stepOneInterval_ = true;
    if (eng::Application* app = eng::Application::getInstance()) app->applicationWillEnterForeground();
}

}  // namespace phone
