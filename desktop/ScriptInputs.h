// What the driver's script inputs do to the game, shared by every host that plays scripts (the
// desktop's headless and windowed runs, the browser's): touches, keys and tilt go to the event
// dispatcher as a device would send them, background and foreground to the host's own hooks;
// and a frame drawn without advancing the game, for a screenshot while its loop is stopped.
// Owned by the platform engineer. Main thread only; GL current for the drawing.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "Script.h"
#include "eng/events/Events.h"

namespace eng {
class GLView;
}

namespace desktop {

/// Delivers one input at time now (seconds on the host's clock). A tilt reaches the game only
/// while its accelerometer is on, as a sensor reports only then. toBackground(true) and
/// toBackground(false) are the host's background and foreground; keyHook, if given, hears each
/// key's press and release after the game (a host without a sensor tilts by the arrows there);
/// screenshot, dump and quit are the host's to handle and do nothing here.
void deliverScriptInput(const ScriptInput& in, double now, const std::function<void(bool)>& toBackground,
                        const std::function<void(eng::KeyCode, bool)>& keyHook = {});
/// Clears the window and draws the running scene as it is, advancing nothing.
void drawWithoutAdvancing(const eng::GLView& view);

}  // namespace desktop
