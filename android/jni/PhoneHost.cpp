// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "PhoneHost.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "eng/audio/AudioEngine.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"
#include "eng/base/Random.h"
#include "eng/platform/Application.h"
#include "eng/platform/Director.h"
#include "eng/platform/SurfaceGLView.h"
#include "eng/renderer/GLContext.h"

namespace phone {

// A phone at rest reports 9.80665 on the axis pointing up, which becomes 1.0; a timestamp of
// 1500000000 ns becomes 1.5 s.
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
    eng::Random::seed(eng::HostCore::seedFromClock());
}

void PhoneHost::setAudioBackend(std::unique_ptr<eng::AudioBackend> backend) {
    audio_ = std::move(backend);
}

namespace {

// A texture that marks the context it was made in (a fresh context knows no texture names).
uint32_t makeMarker() {
    GLuint t = 0;
    glGenTextures(1, &t);
    // glGenTextures only reserves a name; glIsTexture reports it as a texture once it has been
    // bound, so the check in surfaceCreated depends on this bind.
    glBindTexture(GL_TEXTURE_2D, t);
    const uint8_t px[4] = {0, 0, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

}  // namespace

void PhoneHost::surfaceCreated() {
    core_.attachThread();
    if (!surface_) {
        surface_ = true;
        marker_ = makeMarker();
        core_.prepareContext();
        return;
    }
    if (marker_ && glIsTexture(marker_) == GL_TRUE) {
        eng::logOnce("phone-surface-again",
                     "surface created again with the same GL context: nothing to restore");
        return;
    }
    // A new context: everything the old one held comes back; the game goes on where it was.
    marker_ = makeMarker();
    core_.contextRestored();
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
    if (!core_.launched()) launch();
}

void PhoneHost::launch() {
    if (!eng::Application::getInstance()) {
        eng::logOnce("phone-no-app", "no application delegate: the game cannot start");
        return;
    }
    // Without a device the game still runs, silently.
    core_.openAudio(std::move(audio_));
    core_.launch(*view_);
}

void PhoneHost::drawFrame(int64_t nowNs) {
    if (!core_.launched()) {
        eng::logOnce("phone-frame-early",
                     "frame before the game launched (no surface or no size yet): ignored");
        return;
    }
    if (!core_.onMainThread()) {
        eng::logOnce("phone-frame-thread", "frame on a thread that is not the GL thread: ignored");
        return;
    }
    core_.frame(static_cast<double>(nowNs) / 1e9);
}

void PhoneHost::touch(eng::TouchPhase phase, int pointerId, float x, float y) {
    if (!core_.launched()) {
        eng::logOnce("phone-touch-early", "touch before the game launched: ignored");
        return;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
        eng::logOnce("phone-touch-nan", "touch at a point that is not a number: ignored");
        return;
    }
    core_.post(eng::GameInput::touch(phase, pointerId, {x, y}));
}

void PhoneHost::key(int androidKeyCode, bool down) {
    if (androidKeyCode != kAndroidBackKey) return;  // the game listens for the back key only
    if (!core_.launched()) {
        eng::logOnce("phone-key-early", "key before the game launched: ignored");
        return;
    }
    core_.post(eng::GameInput::keyEvent(eng::KeyCode::Back, down));
}

void PhoneHost::acceleration(float xMs2, float yMs2, float zMs2, int64_t timestampNs) {
    if (!core_.launched()) return;  // nothing listens yet
    if (!std::isfinite(xMs2) || !std::isfinite(yMs2) || !std::isfinite(zMs2)) {
        eng::logOnce("phone-tilt-nan", "accelerometer sample that is not a number: ignored");
        return;
    }
    core_.post(eng::GameInput::tilt(accelerationFromSensor(xMs2, yMs2, zMs2, timestampNs)));
}

void PhoneHost::setHasAccelerometer(bool present) {
    eng::Device::setHasAccelerometer(present);
}

void PhoneHost::setReduceMotion(bool reduce) {
    // Always queued: the game's state is the GL thread's, and before the launch it waits there.
    core_.postTask([this, reduce] {
        if (reduceMotion_) reduceMotion_(reduce);
    });
}

void PhoneHost::pause() {
    if (core_.onMainThread()) {
        if (!core_.launched()) {
            eng::logOnce("phone-pause-early", "pause before the game launched: ignored");
            return;
        }
        if (core_.inBackground()) {
            eng::logOnce("phone-pause-twice", "pause while already paused: ignored");
            return;
        }
    }
    core_.background();  // from another thread: queued for the next frame
}

void PhoneHost::resume() {
    // Ignored while not paused: the first resume of an activity, or one the game never paused for.
    core_.foreground();
}

}  // namespace phone
