// The play-time rest: counts the minutes the child plays and, once the rest a grown-up set in
// the parent corner (ParentSettings::restMinutes) is reached, ends the play: the screen dims and
// takes every touch, the patient of a treatment room yawns, and the resting scene (RestScreen)
// follows, where only the parent gate leads back to the title (which starts a new count).
//
// Only play counts: frames while the app is in the background are not counted (the delegate's
// background and foreground hooks, which the host core runs once each way, reach
// enterBackground / enterForeground), nor the first frame after a return (the core already
// steps it by one interval; a host of its own might not); a frame never counts more than
// kLongestStep. The count is not kept across runs. The rest waits
// while a parent gate or the corner is open (a grown-up is there) and while a scene change is
// under way. Reports "rest" events (docs/driver.md). Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

namespace RestTimer {

/// The longest step one frame may add to the count, in seconds.
constexpr double kLongestStep = 0.1;
/// Seconds from the end of play to the resting scene: the dimming and the patient's yawn.
constexpr double kYawnSeconds = 2.6;

/// Starts counting (once, after the settings are loaded): a per-frame update on the director's
/// scheduler. Calling it again does nothing.
void start();
/// The app went to the background: nothing counts until it comes back.
void enterBackground();
/// The app came back: counting resumes from the frame after the next.
void enterForeground();
/// Seconds of play counted since the start, the last rest or the last change of the setting.
double playedSeconds();
/// True from the end of play until the gate is passed on the resting scene.
bool resting();
/// A new count from zero, playing (the gate passed on the resting scene, the setting changed).
void reset();
/// The resting scene tells that it is shown. Until then, once play has ended, a scene that
/// lost the dimming curtain (the back key during the yawn) is replaced by the resting scene.
void restShown();
/// One frame of dt seconds (the scheduler calls it; tests may too).
void tick(double dt);

}  // namespace RestTimer
