// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
// The host loop every platform shares: how a host starts the game, runs its frames, hands it
// input, sends it to the background and back, and survives the loss of its GL context. A host
// (desktop/, web/src/, android/jni/) keeps only what its platform gives: a window or surface and
// its GL context, a clock, and its input sources; everything below is the same on every platform.
// This is the porting guide for a new platform: fill in those three, call these in the order
// given, and the game behaves as it does everywhere else.
//
// The contract (what a host calls, and what it can rely on):
//   - Start-up, in this order: (1) the host sets where files are (FileUtils: the writable folder,
//     the assets) and seeds eng::Random (seedFromClock() when the run names no seed);
//     (2) openAudio(backend) with the platform's sound, or nothing (the game then plays
//     silently); (3) prepareContext(): the delegate names the GL context it wants, and the host
//     makes that context and its GLView (2 and 3 in either order); (4) launch(view): the view
//     becomes the director's, the host's answer on a tilt sensor is given, and the delegate
//     starts the game. launch() opens silent audio when (2) gave none.
//   - Threads: the game's main thread is the one that holds the GL context; the host names it
//     with attachThread() before launch. post(), postTask(), background() and foreground() may
//     be called on any thread: from another one they are queued and take effect at the start of
//     the next frame, in the order they came. Everything else is main-thread only.
//   - frame(now): one turn of the host's loop, now in seconds on the host's clock (any origin,
//     never going back by design; a clock that does is stepped 0). First the queued input and
//     lifecycle calls, then, unless the game is in the background, the context is lost or the
//     game stopped its loop: the tilt samples of a polled sensor, the update by the step and
//     the drawing. The step of the very first frame is 0; after a foreground or a restored
//     context it is exactly one animation interval (the time away is not game time); else the
//     time since the last frame, exactly the interval when within a microsecond of it (a
//     virtual 60 Hz clock steps exactly), and never more than kMaxStep (a stall is not played
//     back as a jump). A host that knows its display's step better than the time between its
//     calls (the time between the last two frames presented) passes it as presentedStep; the
//     same first, resume and limit rules apply to it.
//   - Input: post() touches (view pixels from the top left), keys (the game's codes: the back
//     key is KeyCode::Back) and tilt samples (in g, the screen's axes). They reach the game at
//     the start of the next frame, before its update, in the order posted; a tilt sample only
//     while the game has its accelerometer on, as a sensor reports only then. Input that comes
//     on the main thread between frames (a desktop's window events, a driver script's lines) may
//     go to the director's EventDispatcher directly: it reaches the game at the same point. A
//     host whose sensor is polled rather than pushed gives setTiltSampler(): it is asked 60 times
//     a second of game time (at most 4 times a frame, once on the first frame that listens)
//     while the accelerometer is on.
//   - background() / foreground(): the app is hidden or shown again (the phone's pause and
//     resume, a minimised window, a hidden page). Repeats are ignored (the call returns false):
//     the delegate's hooks run once each way. In the background no frame runs; when the host's
//     context can be lost (GLContext::setLossPossible), render targets' pixels are copied while
//     the context is still there, so that they survive it.
//   - contextLost() / contextRestored(): the host's GL context went, or a new one (or the old one
//     made usable again) is current. While lost no frame runs and no GL call is made; restored,
//     every texture, buffer and render target comes back (with its kept pixels) and the game
//     goes on where it was. Repeats of contextLost() are ignored.
// Bad calls (a frame before the launch, a launch without a delegate) are logged once and
// ignored; a pause before the launch or a resume while not paused is ignored (returns false).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "eng/events/Events.h"
#include "eng/math/Geometry.h"

namespace eng {

class AudioBackend;
class GLView;

/// One input a host hands the game: a touch, a key or a tilt sample.
struct GameInput {
    enum class Kind : uint8_t { Touch, Key, Tilt, Background, Foreground, Task };
    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    int id = 0;  // the touch's pointer
    Vec2 point;  // the touch, in view pixels from the top left
    KeyCode key = KeyCode::Back;
    bool pressed = false;
    Acceleration sample;         // the tilt, in g
    std::function<void()> task;  // a host's own work for the main thread

    static GameInput touch(TouchPhase phase, int id, Vec2 point);
    static GameInput keyEvent(KeyCode key, bool pressed);
    static GameInput tilt(const Acceleration& sample);
};

class HostCore {
  public:
    /// Longest step of one frame, in seconds.
    static constexpr double kMaxStep = 0.1;

    HostCore() = default;
    HostCore(const HostCore&) = delete;
    HostCore& operator=(const HostCore&) = delete;

    /// The step of a frame at now after one at last (seconds): 0 when now is not later, exactly
    /// interval when within a microsecond of it, at most maxStep.
    static double stepBetween(double last, double now, double interval, double maxStep);
    /// A seed for eng::Random from the machine's entropy and the clock (a run that names none).
    static uint32_t seedFromClock();

    /// The calling thread becomes the game's main thread (the one holding the GL context).
    void attachThread();
    /// Whether the calling thread is the main thread (false before attachThread()).
    bool onMainThread() const;

    /// Start-up (2): the audio engine on the platform's backend; false when it cannot open it
    /// (the game then plays silently). A second call, once the engine is open, changes nothing.
    bool openAudio(std::unique_ptr<AudioBackend> backend);
    /// Start-up (3): the delegate names the GL context it wants (GLView::getGLContextAttrs).
    void prepareContext();
    /// Start-up (4): the view becomes the director's, hasAccelerometer (when the host knows)
    /// goes to Device, the delegate starts the game. False when there is no delegate or the
    /// game did not start (logged). A second launch does nothing and returns launched().
    bool launch(GLView& view, int hasAccelerometer = -1);
    bool launched() const { return launched_; }

    /// One frame at now (seconds); draw: whether the frame is drawn. Returns whether the game's
    /// loop ran (false in the background, with the context lost, with the loop stopped, before
    /// the launch).
    bool frame(double now, bool draw = true, double presentedStep = -1);
    /// The step the last frame that ran advanced the game by, in seconds.
    double lastStep() const { return lastStep_; }
    /// Frames that ran the game's loop so far.
    uint64_t framesRun() const { return framesRun_; }

    /// Queues one input for the start of the next frame (any thread).
    void post(const GameInput& input);
    /// Queues a host's own work (a setting of the platform's for the game) to run on the main
    /// thread at the start of the next frame, in order with the input (any thread).
    void postTask(std::function<void()> task);
    /// A sensor the host polls: asked for a sample at now seconds (see above). Empty: none.
    void setTiltSampler(std::function<Acceleration(double now)> sampler);

    /// The app goes to the background; false when it already is (or the game has not launched).
    /// From another thread: queued (returns true).
    bool background();
    /// The app comes back; false when it was not in the background. From another thread: queued.
    bool foreground();
    bool inBackground() const { return inBackground_; }

    /// The GL context is gone; no frame runs until contextRestored().
    void contextLost();
    /// A usable context is current again: everything GL comes back; the next step is one interval.
    void contextRestored();
    bool contextIsLost() const { return contextLost_; }

  private:
    void deliverQueued();
    void deliver(const GameInput& in);
    void sampleTilt(double now, double step);
    bool postLifecycle(GameInput::Kind kind);  // a background or foreground from another thread

    std::mutex queueMutex_;
    std::vector<GameInput> queue_;    // filled on any thread, taken on the main thread
    std::vector<GameInput> pending_;  // the batch being delivered (kept to reuse its storage)
    std::thread::id mainThread_;
    bool hasMainThread_ = false;
    bool launched_ = false;
    bool inBackground_ = false;
    bool contextLost_ = false;
    bool firstFrame_ = true;
    bool stepOneInterval_ = false;  // the first frame after a foreground or a new context
    bool firstSample_ = true;
    double last_ = 0;
    double lastStep_ = 0;
    double sampleDue_ = 0;
    uint64_t framesRun_ = 0;
    std::function<Acceleration(double)> tiltSampler_;
};

}  // namespace eng
