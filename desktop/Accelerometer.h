// The device's tilt on the desktop: a real accelerometer through SDL's sensor API when the
// machine has one (m/s^2 turned into g), otherwise a virtual device tilted by the arrow keys:
// Up y = +0.8 g, Down y = -0.8 g, Left x = -0.8 g, Right x = +0.8 g, nothing held 0 (opposite
// keys cancel). The host tells it which arrows are held (from the window's key events or the
// script's), samples it 60 times a second while the game has it switched on, and once more at
// each press and release, so that a short tap of a key tilts the device too.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include "eng/events/Events.h"

struct _SDL_Sensor;

namespace desktop {

class Accelerometer {
  public:
    Accelerometer() = default;
    ~Accelerometer() { close(); }
    Accelerometer(const Accelerometer&) = delete;
    Accelerometer& operator=(const Accelerometer&) = delete;

    /// Opens the first accelerometer SDL knows of; false (and the arrow keys) if there is none.
    bool open();
    void close();
    bool hasSensor() const { return sensor_ != nullptr; }
    /// One sample now, stamped with timestamp seconds.
    eng::Acceleration sample(double timestamp) const;
    /// An arrow key went down or up; false for other keys (which tilt nothing).
    bool setKey(eng::KeyCode key, bool pressed);

    /// The virtual device for the arrow keys held.
    static eng::Acceleration fromKeys(bool up, bool down, bool left, bool right);
    /// A sensor reading in m/s^2 as g.
    static eng::Acceleration fromSensor(const float metresPerSecond2[3]);

  private:
    _SDL_Sensor* sensor_ = nullptr;
    bool subsystem_ = false;
    bool up_ = false, down_ = false, left_ = false, right_ = false;  // arrows held
};

}  // namespace desktop
