// The application delegate: the one object through which the host starts the game, sends it
// to the background and brings it back. It decides the tall layout and the design resolution
// at start (again when a host's frame changes shape), stores "AdScaleRatio", draws at the
// art's size unless the store says not, starts the background music and runs the splash screen.
// The host's start options (a chosen patient) take effect at the start, before the first scene.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include "eng/platform/Application.h"

namespace eng {
class GLView;
}

/// The store's key that, set to false, draws every frame at the window's own size instead of at
/// the art's size shown magnified (the default).
constexpr const char* kDrawAtArtSizeKey = "drawAtArtSize";

class AppDelegate final : public eng::Application {
  public:
    /// What a host may choose for the game before it starts (a command line's or a test's
    /// choice); every field's default is the game's own.
    struct StartOptions {
        int patient = 0;  // 1-4: chosen as if picked on the patient screen; 0 (or out of range): the default
    };

    AppDelegate() = default;
    explicit AppDelegate(StartOptions start) : start_(start) {}
    ~AppDelegate() override = default;

    /// Asks for an RGBA8888 surface with a 24-bit depth and an 8-bit stencil buffer.
    void initGLContextAttrs() override;
    /// The start-up sequence; false only when there is no GL view and none can be made.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop, then pauses the music, then every effect.
    void applicationDidEnterBackground() override;
    /// Starts the frame loop, then resumes the music, then every effect. A muted channel stays
    /// silent because its volume is still 0.
    void applicationWillEnterForeground() override;

    /// Decides the tall layout (isIphone5, Iphone_Pos) and the exact-fit design resolution from
    /// the view's frame in pixels: at start, and from hosts whose frame can change shape (a
    /// browser window); scenes built from then on follow it.
    static void adaptToFrame(eng::GLView* view);

    /// Asks the host for its exit dialog ("showExitDialog"); returns at once.
    void ExitPopUp();

  private:
    StartOptions start_;
};
