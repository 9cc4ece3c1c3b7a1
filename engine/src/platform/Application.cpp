// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/platform/Application.h"

#include "eng/base/Trace.h"

namespace eng {

namespace {
// Holds the latest Application constructed; the pointer is not owned, and it is null before the
// first one exists.
Application* g_app = nullptr;
bool g_accelerometer = false;
bool g_hasAccelerometer = true;
}  // namespace

Application::Application() {
    g_app = this;
}

Application::~Application() {
    // A newer instance may have taken the slot, so destroying an older one must leave it alone.
    if (g_app == this) g_app = nullptr;
}

Application* Application::getInstance() {
    return g_app;
}

void Device::setAccelerometerEnabled(bool on) {
    // Only the flag changes here; HostCore reads it before passing a tilt sample on.
    g_accelerometer = on;
    if (Trace::enabled()) Trace::emit("accelerometer", {{"enabled", on}});
}

bool Device::isAccelerometerEnabled() {
    return g_accelerometer;
}

bool Device::hasAccelerometer() {
    return g_hasAccelerometer;
}

void Device::setHasAccelerometer(bool present) {
    g_hasAccelerometer = present;
}

}  // namespace eng
