// Observable events for the headless driver's event log (scene changes, sounds, files,
// key-value writes...). The engine and the game call emit(); the desktop host installs a
// sink that writes JSON Lines. Without a sink emit() costs one branch. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <nlohmann/json.hpp>

namespace eng {

class Trace {
  public:
    using Sink = std::function<void(const char* ev, const nlohmann::json& fields)>;
    /// Installs (or with an empty function removes) the receiver of all events.
    static void setSink(Sink sink);
    /// True when a sink is installed; callers may skip building the fields otherwise.
    static bool enabled();
    /// Reports one event with its fields (an object; may be empty).
    static void emit(const char* ev, const nlohmann::json& fields = nlohmann::json::object());
};

}  // namespace eng
