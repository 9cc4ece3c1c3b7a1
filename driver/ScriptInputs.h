// What the driver's script inputs do to the game, shared by every host that plays scripts (the
// desktop's headless and windowed runs, the browser's): a frame's inputs taken from the script
// and split into what goes to the game before the update and what is written after it;
// touches, keys and tilt go to the event dispatcher as a device would send them, background and
// foreground to the host's own hooks; and a frame drawn without advancing the game, for a
// screenshot while its loop is stopped.
// Main thread only; GL current for the drawing.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Script.h"
#include "eng/events/Events.h"

namespace eng {
class GLView;
}

namespace driver {

/// One frame's share of a script.
struct FrameInputs {
    std::vector<ScriptInput> inputs;   // for the game, before the update, in delivery order
    std::vector<ScriptInput> outputs;  // screenshots and dumps, written after the frame
    bool quit = false;                 // the script quits at this frame (nothing after it is taken)
    /// Whether one of the outputs is a screenshot (the frame is then drawn).
    bool screenshot() const;
};

/// This frame's script inputs: everything due at or before frame, up to a quit, into out
/// (cleared first). A bad line met on the way ends the taking; script.error() then says which.
void takeFrameInputs(ScriptStream& script, int64_t frame, FrameInputs& out);

/// Delivers one input at time now (seconds on the host's clock). A tilt reaches the game only
/// while its accelerometer is on, as a sensor reports only then. toBackground(true) and
/// toBackground(false) are the host's background and foreground; keyHook, if given, hears each
/// key's press and release after the game (a host without a sensor tilts by the arrows there);
/// screenshot, dump and quit are the host's to handle and do nothing here.
void deliverScriptInput(const ScriptInput& in, double now, const std::function<void(bool)>& toBackground,
                        const std::function<void(eng::KeyCode, bool)>& keyHook = {});
/// Clears the window and draws the running scene as it is, advancing nothing.
void drawWithoutAdvancing(const eng::GLView& view);

}  // namespace driver
