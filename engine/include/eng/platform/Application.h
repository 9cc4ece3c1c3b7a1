// The application base: the game's delegate derives from it and overrides its hooks. The
// constructor registers the one running application. The host (desktop or phone) calls the
// hooks: context attributes before the surface exists, launching once it is ready, background
// and foreground as the app is hidden and shown. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

namespace eng {

class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    /// The running application, or nullptr.
    static Application* getInstance();

    /// Asks for the GL surface's attributes (before it is created).
    virtual void initGLContextAttrs() {}
    /// The surface is ready: build the first scene. Returns false to quit.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

/// Device services the game switches, and what the device has.
class Device {
  public:
    /// Turns the device accelerometer on or off (reported to Trace and to the host).
    static void setAccelerometerEnabled(bool on);
    static bool isAccelerometerEnabled();
    /// Whether the device has an accelerometer, as its host says (the desktop from its sensor
    /// list; a phone or a browser from theirs). True until the host answers, as a phone has one.
    static bool hasAccelerometer();
    /// The host's answer, given before the first scene is built.
    static void setHasAccelerometer(bool present);
};

}  // namespace eng
