// One-shot timers and per-frame updates of nodes. A one-shot fires at the first frame at which
// its delay has elapsed (with a microsecond of tolerance, so a 1.5 s timer fires on frame 90 of
// a 60 Hz clock). Timers of a node pause while it is not running and are dropped by its cleanup.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Node;

class Scheduler {
  public:
    /// Calls fn(elapsed) once after delay seconds; a timer with the same key and target is replaced.
    void scheduleOnce(Node* target, std::function<void(float)> fn, double delay, const std::string& key);
    void unschedule(Node* target, const std::string& key);
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    /// Drops every timer and update of the target.
    void unscheduleAllForTarget(Node* target);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// Advances time by dt seconds: updates, then due timers in order of scheduling.
    void update(double dt);
    size_t timerCount() const;

  private:
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> fn;
        double delay;
        double elapsed;
        bool paused;
        bool dead;
    };
    struct Update {
        Node* target;
        bool paused;
        bool dead;
    };
    std::vector<Timer> timers_;
    std::vector<Update> updates_;
    bool updating_ = false;
};

}  // namespace eng
