// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "Accelerometer.h"

#include <SDL.h>

#include "eng/base/Log.h"

namespace desktop {

namespace {
constexpr double kTilt = 0.8;  // g of a held arrow key
}

// Does nothing and returns true if a sensor is already open. After a false return sensor_ is still
// null, which makes sample() use the arrows.
bool Accelerometer::open() {
    if (sensor_) return true;
    if (!SDL_WasInit(SDL_INIT_SENSOR)) {
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return false;
        // Remembered so that close() shuts the sensor subsystem down only if this object started
        // it.
        subsystem_ = true;
    }
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        // Other kinds of sensor are passed over, and an accelerometer that fails to open does not
        // end the search.
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        sensor_ = SDL_SensorOpen(i);
        if (sensor_) {
            eng::log(eng::LogLevel::Info, std::string("accelerometer: ") + SDL_SensorGetDeviceName(i));
            return true;
        }
    }
    return false;
}

void Accelerometer::close() {
    // The sensor is closed before its subsystem. Both members are reset, so the destructor can run
    // this again after an explicit call.
    if (sensor_) SDL_SensorClose(sensor_);
    sensor_ = nullptr;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    subsystem_ = false;
}

eng::Acceleration Accelerometer::sample(double timestamp) const {
    eng::Acceleration a;
    float data[3] = {0, 0, 0};
    if (sensor_) {
        // SDL_SensorGetData() returns the last stored reading, so the readings are refreshed
        // first. If the read fails, a keeps its initial values and still gets its timestamp.
        SDL_SensorUpdate();
        if (SDL_SensorGetData(sensor_, data, 3) == 0) a = fromSensor(data);
    } else {
        a = fromKeys(up_, down_, left_, right_);
    }
    a.timestamp = timestamp;
    return a;
}

bool Accelerometer::setKey(eng::KeyCode key, bool pressed) {
    switch (key) {
        case eng::KeyCode::Up:
            up_ = pressed;
            return true;
        case eng::KeyCode::Down:
            down_ = pressed;
            return true;
        case eng::KeyCode::Left:
            left_ = pressed;
            return true;
        case eng::KeyCode::Right:
            right_ = pressed;
            return true;
        default:
            return false;
    }
}

eng::Acceleration Accelerometer::fromKeys(bool up, bool down, bool left, bool right) {
    eng::Acceleration a;
    a.x = (right ? kTilt : 0.0) - (left ? kTilt : 0.0);
    a.y = (up ? kTilt : 0.0) - (down ? kTilt : 0.0);
    a.z = 0.0;
    return a;
}

// Divides by standard gravity, 9.80665 m/s^2, so a reading of 4.903325 becomes 0.5 g.
eng::Acceleration Accelerometer::fromSensor(const float metresPerSecond2[3]) {
    eng::Acceleration a;
    a.x = static_cast<double>(metresPerSecond2[0]) / static_cast<double>(SDL_STANDARD_GRAVITY);
    a.y = static_cast<double>(metresPerSecond2[1]) / static_cast<double>(SDL_STANDARD_GRAVITY);
    a.z = static_cast<double>(metresPerSecond2[2]) / static_cast<double>(SDL_STANDARD_GRAVITY);
    return a;
}

}  // namespace desktop
