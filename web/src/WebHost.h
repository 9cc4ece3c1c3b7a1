// The web host: the browser's counterpart of the desktop host. The page's scripts (web/shell/)
// own the canvas, the pointer, keyboard and motion events, the page lifecycle, storage,
// downloads and dialogs; they call the functions below, and the host turns them into the
// game's inputs, frames and hooks. Two ways to run:
//   - the plain game: one frame per animation frame with the real time since the last;
//   - a driver script (the page address has script=URL): frame k at k / 60 s on the virtual
//     clock, frames run back to back in slices so the page stays responsive, the script's
//     inputs delivered before their frame's update, screenshots and dumps after it, as the
//     desktop's headless driver does (the driver of driver/: its script, inputs and event log).
// Page input is ignored while a script plays, so that a run repeats exactly.
// Main thread only (the browser's one thread).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

extern "C" {

/// Starts the game on "#canvas" whose drawing buffer is width x height pixels. seed is used
/// when hasSeed, else taken from the clock. events: write the event log. With scriptText the
/// run follows the script (scriptName names it in error messages). Returns 0 when the game
/// runs, 1 when there is no WebGL, 2 when the script is bad (the message was reported).
int tc_start(int width, int height, uint32_t seed, int hasSeed, int events, const char* scriptName,
             const char* scriptText);
/// The plain game: one frame, seconds since the page started; returns 0 once the game ended.
int tc_frame(double now);
/// A script run: frames back to back for about budgetMs milliseconds; 1 while the script
/// goes on, 0 when it has ended (the end was reported).
int tc_script_slice(double budgetMs);
/// A touch at (x, y) in canvas pixels from the top left: phase 0 began, 1 moved, 2 ended,
/// 3 cancelled.
void tc_touch(int phase, float x, float y);
/// A key by the game's code (6 = back), pressed or released.
void tc_key(int code, int pressed);
/// The device's tilt now, in g (x right, y up, z out of the screen).
void tc_tilt(double x, double y, double z);
/// The page was hidden (0) or shown again (1).
void tc_visible(int visible);
/// The canvas's drawing buffer changed size.
void tc_resize(int width, int height);
/// The WebGL context was lost (0) or restored (1).
void tc_context(int restored);
/// The running scene as a script's dump shows it, written to /tc-out/scene.json (1) or not (0):
/// what a page script watching a game played by hand reads.
int tc_dump_scene();
/// Whether the device has a motion sensor: the page's answer, given before tc_start and again
/// when it changes (a sensor that starts or stops delivering); the game's tilt hints and the
/// drag-out puller follow it.
void tc_sensor(int present);
/// Whether the game's accelerometer is on (the page then listens to the motion sensor).
int tc_accelerometer_enabled();
}
