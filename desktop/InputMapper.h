// What the desktop's window events mean to the game: the left mouse button and touch-screen
// fingers become one touch at a time (SDL's mouse events made from touches are ignored, so a
// finger is never seen twice), Escape, Backspace and the Android back key become the back key
// (key code 6), the arrow keys (main or keypad) the game's arrows, F11 and Alt+Enter toggle full screen, a
// minimised or unfocused window sends the game to the background (cancelling a touch in progress
// first, whose end the game may never hear) and a restored one brings it back. Kept
// apart from the host's loop so that the mapping can be tested with made-up events.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <SDL.h>

#include <vector>

#include "eng/events/Events.h"
#include "eng/math/Geometry.h"

namespace desktop {

struct HostInput {
    enum class Kind { Touch, Key, ToggleFullscreen, Background, Foreground, Resized, Quit };
    Kind kind = Kind::Quit;
    eng::TouchPhase phase = eng::TouchPhase::Began;  // Touch
    eng::Vec2 point;                                 // Touch: frame pixels from the top left
    eng::KeyCode key = eng::KeyCode::None;           // Key
    bool pressed = false;                            // Key: pressed (true) or released
};

class InputMapper {
  public:
    /// The window's size in its own coordinates (what mouse events use) and the frame's size
    /// in pixels (what touches are reported in); sizes of 0 leave coordinates as they are.
    void setGeometry(int windowWidth, int windowHeight, float frameWidth, float frameHeight);
    /// Appends what one SDL event stands for (often nothing). minimized: whether the window is
    /// minimised now, so that a focus gain while minimised does not bring the game back.
    void map(const SDL_Event& e, bool minimized, std::vector<HostInput>& out);
    /// Whether a touch is in progress, and from which device.
    bool touching() const { return holder_ != Holder::None; }

  private:
    eng::Vec2 fromWindow(int x, int y) const;
    /// A touch in progress is cancelled (the window lost focus or went to the background).
    void cancelTouch(std::vector<HostInput>& out);
    enum class Holder { None, Mouse, Finger } holder_ = Holder::None;
    SDL_FingerID finger_ = 0;
    eng::Vec2 last_;  // where the touch in progress was last seen, frame pixels
    int windowW_ = 0, windowH_ = 0;
    float frameW_ = 0, frameH_ = 0;
};

}  // namespace desktop
