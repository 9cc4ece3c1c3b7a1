// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/platform/Scheduler.h"

#include <algorithm>

#include "eng/nodes/Node.h"

namespace eng {

namespace {
constexpr double kTolerance = 1e-6;  // seconds: frame sums of 1/60 must not miss a due timer
}

// A live timer with the same target and key is replaced, so its delay starts over from zero.
void Scheduler::scheduleOnce(Node* target, std::function<void(float)> fn, double delay,
                             const std::string& key) {
    for (Timer& t : timers_) {
        if (!t.dead && t.target == target && t.key == key) t.dead = true;
    }
    timers_.push_back(Timer{target, key, std::move(fn), delay, 0.0, false, false});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    // Entries are only marked here, as this may be called from a callback while update() walks the
    // lists by index; erasing would shift the entries still to come.
    for (Timer& t : timers_)
        if (t.target == target && t.key == key) t.dead = true;
}

void Scheduler::scheduleUpdate(Node* target) {
    for (Update& u : updates_)
        if (!u.dead && u.target == target) return;
    updates_.push_back(Update{target, false, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (Update& u : updates_)
        if (u.target == target) u.dead = true;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (Timer& t : timers_)
        if (t.target == target) t.dead = true;
    unscheduleUpdate(target);
}

void Scheduler::pauseTarget(Node* target) {
    // A paused timer keeps its elapsed time and, once resumed, waits only for the rest of its
    // delay.
    for (Timer& t : timers_)
        if (t.target == target) t.paused = true;
    for (Update& u : updates_)
        if (u.target == target) u.paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    for (Timer& t : timers_)
        if (t.target == target) t.paused = false;
    for (Update& u : updates_)
        if (u.target == target) u.paused = false;
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.dead; }));
}

void Scheduler::update(double dt) {
    updating_ = true;
    // Entries added during the loop are appended and looked at by index, so nothing dangles.
    for (size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].dead || updates_[i].paused) continue;
        Node* n = updates_[i].target;
        // The node may remove itself from its parent inside update(), as a finished particle
        // system does; the extra reference keeps it alive until the call returns.
        n->retain();
        n->update(static_cast<float>(dt));
        n->release();
    }
    // The count is fixed before the loop, so a timer added by a callback first gains time in the
    // next frame, even with a delay of 0. Node updates added during the loop above do run in the
    // same frame.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (timers_[i].dead || timers_[i].paused) continue;
        timers_[i].elapsed += dt;
        if (timers_[i].elapsed + kTolerance < timers_[i].delay) continue;
        // Marking the timer dead and moving its function out come before the call, because the
        // callback may schedule the same key again and the growing vector may move this entry.
        timers_[i].dead = true;
        auto fn = std::move(timers_[i].fn);
        const auto elapsed = static_cast<float>(timers_[i].elapsed);
        Node* n = timers_[i].target;
        n->retain();
        fn(elapsed);
        n->release();
    }
    updating_ = false;
    // Dead entries leave the lists only here, once both loops are done and no index is in use.
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }),
                  timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const Update& u) { return u.dead; }),
                   updates_.end());
}

}  // namespace eng
