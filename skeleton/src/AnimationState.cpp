// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "skel/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "eng/base/Log.h"
#include "skel/Skeleton.h"

namespace skel {

// Each track runs its current entry on that entry's own clock, and the entry at the head of its
// queue holds a start time on the same clock. Queueing calls resolve the name in the retained data
// before they touch a track; update moves the clocks and hands over to queued entries; apply turns
// each clock into an animation time and writes the sampled values into the skeleton. A negative
// clock marks an entry that still waits, while hasCurrent tells whether the track holds one.
// Posing writes local values, so world transforms must be recomputed afterwards.
float TrackEntry::animationTime() const {
    const double d = animation ? animation->duration : 0.0;
    if (time <= 0 || d <= 0) return 0.0f;
    if (loop) return static_cast<float>(std::fmod(time, d));
    return static_cast<float>(std::min(time, d));
}

bool TrackEntry::isComplete() const {
    return !loop && animation && time >= animation->duration;
}

AnimationState::AnimationState(SkeletonData* data) : data_(data) {
    // Reserved so that TrackEntry pointers handed out stay valid when a new track is used.
    tracks_.reserve(kMaxTracks);
}

const Animation* AnimationState::lookup(std::string_view name, int track, const char* what) const {
    const Animation* a = data_ ? data_->findAnimation(name) : nullptr;
    if (!a) {
        const std::string skel = data_ ? data_->name() : std::string("(empty skeleton)");
        // The key leaves out the track, so a name missing on track 0 is not logged again for track
        // 1.
        eng::logOnce("skel.anim." + skel + "." + std::string(name),
                     std::string(what) + " on track " + std::to_string(track) + ": skeleton " + skel +
                         " has no animation '" + std::string(name) + "'");
    }
    return a;
}

AnimationState::Track* AnimationState::track(int index, bool create, const char* what) {
    if (index < 0 || index >= kMaxTracks) {
        eng::logOnce("skel.track." + std::to_string(index),
                     std::string(what) + ": track " + std::to_string(index) + " is out of range");
        return nullptr;
    }
    const size_t i = static_cast<size_t>(index);
    if (i >= tracks_.size()) {
        if (!create) return nullptr;
        // Creates the lower tracks too, as empty ones: asking for track 3 first makes 0 to 3.
        tracks_.resize(i + 1);
    }
    return &tracks_[i];
}

const TrackEntry* AnimationState::setAnimation(int trackIndex, std::string_view name, bool loop) {
    const Animation* a = lookup(name, trackIndex, "setAnimation");
    if (!a) return nullptr;
    // Name and index are both checked before anything is cleared, so a failed call leaves the
    // track playing as it was.
    Track* t = track(trackIndex, true, "setAnimation");
    if (!t) return nullptr;
    t->queue.clear();
    t->head = 0;
    t->hasCurrent = true;
    t->current = TrackEntry{a, loop, 0.0f, 0.0, 0.0};
    return &t->current;
}

// Sets the start of the queue's head on the current entry's clock. It has to run whenever a new
// pair of current and head forms, because a queued entry carries startAt 0 until then.
void AnimationState::scheduleNext(Track& t, bool notBeforeNow) {
    if (t.head >= t.queue.size() || !t.hasCurrent) return;
    TrackEntry& next = t.queue[t.head];
    const TrackEntry& prev = t.current;
    double start;
    if (next.delay > 0) {
        start = next.delay;
    } else {
        const double d = prev.animation->duration;
        double end = d;
        // A looping entry already past its first cycle ends at the end of the cycle it is in.
        if (prev.loop && d > 0 && prev.time > d) end = std::ceil(prev.time / d) * d;
        start = std::max(0.0, end + next.delay);
    }
    // Queued while the previous entry plays: a start in the past means now. Right after a
    // hand-over the previous clock holds carried time, which the new start must not swallow.
    next.startAt = notBeforeNow ? std::max(start, prev.time) : start;
}

const TrackEntry* AnimationState::addAnimation(int trackIndex, std::string_view name, bool loop,
                                               float delay) {
    const Animation* a = lookup(name, trackIndex, "addAnimation");
    if (!a) return nullptr;
    Track* t = track(trackIndex, true, "addAnimation");
    if (!t) return nullptr;
    if (!t->hasCurrent) {
        t->hasCurrent = true;
        // The wait is a negative clock: a delay of 0.5 starts at -0.5 and the entry plays once
        // update brings it to 0. A negative delay has nothing to overlap here and starts at 0.
        t->current = TrackEntry{a, loop, delay, delay > 0 ? -static_cast<double>(delay) : 0.0, 0.0};
        return &t->current;
    }
    if (t->head >= t->queue.size()) {
        // Reuse the storage of entries already played.
        t->queue.clear();
        t->head = 0;
    }
    t->queue.push_back(TrackEntry{a, loop, delay, 0.0, 0.0});
    // An entry behind another queued one gets its start once that one is playing.
    if (t->queue.size() - t->head == 1) scheduleNext(*t, true);
    return &t->queue.back();
}

void AnimationState::clearTracks() {
    for (Track& t : tracks_) {
        t.hasCurrent = false;
        t.queue.clear();
        t.head = 0;
    }
}

void AnimationState::clearTrack(int index) {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return;
    Track& t = tracks_[static_cast<size_t>(index)];
    // The old entry stays in current, so readers must test hasCurrent before using it.
    t.hasCurrent = false;
    t.queue.clear();
    t.head = 0;
}

const TrackEntry* AnimationState::getCurrent(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return nullptr;
    const Track& t = tracks_[static_cast<size_t>(index)];
    if (!t.hasCurrent || t.current.time < 0) return nullptr;
    return &t.current;
}

std::string_view AnimationState::getCurrentName(int index) const {
    const TrackEntry* e = getCurrent(index);
    return e ? std::string_view(e->animation->name) : std::string_view();
}

size_t AnimationState::queuedCount(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return 0;
    const Track& t = tracks_[static_cast<size_t>(index)];
    return t.queue.size() - t.head;
}

// Counts an entry that still waits out its delay, for which getCurrent gives nullptr.
bool AnimationState::hasEntries() const {
    for (const Track& t : tracks_) {
        if (t.hasCurrent) return true;
    }
    return false;
}

void AnimationState::update(float dt) {
    for (Track& t : tracks_) {
        if (!t.hasCurrent) continue;
        t.current.time += dt;
        // Start every queued entry whose time came; a long step may pass several short ones.
        while (t.head < t.queue.size() && t.current.time >= t.queue[t.head].startAt) {
            // With startAt 1.0 and the clock at 1.25, the next entry begins at 0.25; if it lasts
            // 0.1 and another follows with delay 0, the loop passes straight on to that one at
            // 0.15.
            const double carried = t.current.time - t.queue[t.head].startAt;
            t.current = t.queue[t.head];
            t.current.time = carried;
            ++t.head;
            // Must come before the loop tests the new head, whose startAt of 0 would otherwise
            // count as already reached.
            scheduleNext(t, false);
        }
        if (t.head >= t.queue.size()) {
            t.queue.clear();  // keeps capacity: later adds reuse it
            t.head = 0;
        }
    }
}

void AnimationState::apply(Skeleton& skeleton) const {
    for (const Track& t : tracks_) {
        // A finished non-looping entry is still applied, at its clamped time, which is what holds
        // its last pose.
        if (!t.hasCurrent || t.current.time < 0) continue;
        applyAnimation(*t.current.animation, t.current.animationTime(), skeleton);
    }
}

// Values are built from the set-up pose, not from what the bone holds, which makes a higher track
// override a lower one. Targets index the skeleton's arrays directly, so the animation must belong
// to the skeleton's own data.
void applyAnimation(const Animation& animation, float time, Skeleton& skeleton) {
    auto& bones = skeleton.bones();
    auto& slots = skeleton.slots();
    // Four floats fit the widest timeline, colour.
    float v[4];
    for (const Timeline& tl : animation.timelines) {
        // Before its first key a timeline writes nothing, so the value from a lower track or the
        // caller's reset stays.
        if (!tl.sample(time, v)) continue;
        const size_t target = static_cast<size_t>(tl.target);
        switch (tl.type) {
            case TimelineType::Rotate: {
                Bone& b = bones[target];
                // A set-up rotation of 30 with a key value of 15 gives 45, even if a lower track
                // had left the bone at 60.
                b.rotation = b.data->rotation + v[0];
                break;
            }
            case TimelineType::Translate: {
                Bone& b = bones[target];
                b.x = b.data->x + v[0];
                b.y = b.data->y + v[1];
                break;
            }
            case TimelineType::Scale: {
                Bone& b = bones[target];
                b.scaleX = b.data->scaleX * v[0];
                b.scaleY = b.data->scaleY * v[1];
                break;
            }
            case TimelineType::Attachment: {
                const int id = static_cast<int>(std::lround(v[0]));
                // Looks the attachment up only when the name id changes, not on every frame a key
                // holds.
                if (slots[target].attachmentName != id) skeleton.setAttachmentById(tl.target, id);
                break;
            }
            case TimelineType::Color:
                slots[target].color = {v[0], v[1], v[2], v[3]};
                break;
        }
    }
}

}  // namespace skel
