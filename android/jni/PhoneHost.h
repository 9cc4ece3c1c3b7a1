// The phone's side of the game loop: what the app's GL surface view and activity tell the native
// library (surface created and changed, frames, touches, keys, accelerometer samples, pause and
// resume, a new GL context) handed to the host core (eng/platform/HostCore.h), which runs the
// loop as on every platform. What stays here is the phone's own: its surface, its clock in
// nanoseconds, its key codes and sensor units, and how it tells a new GL context from the old
// one. Plain C++ without JNI (NativeEntries.cpp binds it to the app's Java class).
//
// Threads: the surface, frame, pause and resume calls come on the host's GL thread, which is the
// game's main thread. Touches, keys and samples may come on any thread (the UI thread): they are
// queued and delivered at the start of the next frame, before its update, in arrival order.
// Pause and resume from another thread are queued the same way.
//
// The game launches at the first usable surface size after a surface was created (the tall
// layout needs the size). Bad input (a frame before there is a surface, input before the game
// launched, a second surface with the same context, a pause while paused, sizes of nothing) is
// logged once and ignored. A resume while not paused is the host's normal first resume: ignored
// without a word.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "eng/base/Ref.h"
#include "eng/events/Events.h"
#include "eng/platform/HostCore.h"

namespace eng {
class AudioBackend;
class SurfaceGLView;
}  // namespace eng

namespace phone {

/// Android's key code of the back key, and the one the game listens for.
inline constexpr int kAndroidBackKey = 4;
/// Standard gravity in m/s^2, the unit the game's samples are divided into.
inline constexpr double kStandardGravity = 9.80665;

/// An accelerometer sample as the game's listener takes it: the platform's axes (x to the right
/// of the screen, y to its top, z out of it, in the screen's portrait orientation, at rest
/// upright y is +1) and units of g instead of m/s^2; the timestamp in seconds.
eng::Acceleration accelerationFromSensor(double xMs2, double yMs2, double zMs2, int64_t timestampNs);

class PhoneHost {
  public:
    /// Longest step of one frame, in seconds (a stall is not played back as a jump).
    static constexpr double kMaxStep = eng::HostCore::kMaxStep;

    static PhoneHost& instance();

    /// The app's writable directory (key-value store, "Image_Save.png") and the folder of the
    /// shipped assets (empty: keep the asset source already set, e.g. the APK's). Called by
    /// every new activity; the random source is seeded by the first call only.
    void configure(const std::string& writableDir, const std::string& assetFolder);
    /// The backend the game's sound goes to when it launches (default: silent).
    void setAudioBackend(std::unique_ptr<eng::AudioBackend> backend);

    /// The GL thread has a current context. A new context after the first brings every texture
    /// and target back; the same one again changes nothing. (Context handles can be reused by a
    /// new context, so the host keeps a one-pixel texture of its own and asks the context whether
    /// it still knows it.)
    void surfaceCreated();
    /// The surface has w by h pixels; the first usable size launches the game.
    void surfaceChanged(int w, int h);
    /// One frame at the host's clock (nanoseconds): queued input, then the game's update and
    /// drawing. The host swaps the buffers afterwards.
    void drawFrame(int64_t nowNs);

    void touch(eng::TouchPhase phase, int pointerId, float x, float y);
    /// Android key codes: the back key becomes the game's key 6; other keys are not the game's.
    void key(int androidKeyCode, bool down);
    void acceleration(float xMs2, float yMs2, float zMs2, int64_t timestampNs);

    /// Whether the device has an accelerometer (the engine assumes one until told): before the
    /// launch, as the first scene reads it; a later answer counts from the next scene on.
    void setHasAccelerometer(bool present);

    /// The person's "reduce motion" setting (the device's animations off), from any thread: the
    /// game's receiver (setReduceMotionHandler) gets it on the GL thread at the start of the
    /// next frame the game runs, a setting told before the launch at the first frame.
    void setReduceMotion(bool reduce);
    using ReduceMotionHandler = std::function<void(bool reduce)>;
    /// The game's receiver of the setting; installed once, before the launch.
    void setReduceMotionHandler(ReduceMotionHandler handler) { reduceMotion_ = std::move(handler); }

    /// The app goes to the background: the delegate's background hook (the frame loop stops,
    /// the music and the effects pause); render targets are copied while the context is here.
    void pause();
    /// The app comes back: the delegate's foreground hook; the next frame steps one interval.
    /// Ignored while not paused: the host sends one with every resume of an activity, also the
    /// first and that of an activity new to a game already running.
    void resume();

    bool launched() const { return core_.launched(); }
    bool paused() const { return core_.inBackground(); }
    /// Frames that ran the game's loop so far.
    uint64_t framesRun() const { return core_.framesRun(); }

  private:
    PhoneHost() = default;
    void launch();

    eng::HostCore core_;
    ReduceMotionHandler reduceMotion_;
    bool surface_ = false;
    uint32_t marker_ = 0;  // the host's own texture in the current context
    bool seeded_ = false;
    eng::RefPtr<eng::SurfaceGLView> view_;
    std::unique_ptr<eng::AudioBackend> audio_;
};

}  // namespace phone
