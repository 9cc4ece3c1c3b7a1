// The application delegate: the one object through which the host starts the game, sends it
// to the background and brings it back. It decides the tall layout and the design resolution
// once, stores "AdScaleRatio", starts the background music and runs the splash screen.
// Owned by the application-shell engineer. Main thread only.
#pragma once

#include "eng/platform/Application.h"

class AppDelegate final : public eng::Application {
  public:
    AppDelegate() = default;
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

    /// Asks the host for its exit dialog ("showExitDialog"); returns at once.
    void ExitPopUp();
};
