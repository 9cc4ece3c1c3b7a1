// AnimationState: the tracks of one skeleton node. Each track plays one animation at a time
// (its current entry) and holds a queue of entries that follow it. Tracks are applied in
// order of their index, each fully overriding what it keys, so a higher track wins over a
// lower one for the bones and slots it animates and leaves the rest alone.
//
// Queue rules (times in seconds):
//  - set: replaces the track's current entry and queue; it starts now.
//  - add on an empty track: becomes current; with delay > 0 it starts delay seconds from now.
//  - add behind an entry E: with delay <= 0 it starts when E ends, that is E's duration plus
//    delay after E started (a looping E finishes the cycle it is in); with delay > 0 it starts
//    delay seconds after E started. A start already in the past means now.
//  - a non-looping entry with nothing behind it holds its last pose until replaced.
//  - clear: the track is emptied; what it keyed falls back to the lower tracks. With every
//    track empty the skeleton keeps its last pose until setToSetupPose or a new animation.
// Time left over when an entry ends is carried into the next, so results do not depend on
// the frame rate. Main thread only; queueing allocates only while the queue grows beyond the
// largest size it had, updating never allocates.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

#include "skel/SkeletonData.h"

namespace skel {

class Skeleton;

struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = false;
    float delay = 0;     ///< as given to add
    double time = 0;     ///< seconds since the entry started (negative while it waits)
    double startAt = 0;  ///< for a queued entry: start time on the previous entry's clock
    /// Animation time to apply: wrapped for loops, clamped to the duration otherwise.
    float animationTime() const;
    /// True once a non-looping entry reached its end.
    bool isComplete() const;
};

class AnimationState {
  public:
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(SkeletonData* data);

    /// Plays an animation on a track now, dropping what the track had; nullptr (logged once,
    /// track left as it was) for an unknown name or a track outside 0..kMaxTracks-1.
    const TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    /// Queues an animation on a track (rules above); nullptr (logged once) for an unknown name.
    const TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay);
    /// Empties every track.
    void clearTracks();
    /// Empties one track (nothing for an unknown track).
    void clearTrack(int track);
    /// The entry playing on a track, nullptr when the track is empty or its entry still waits.
    /// The pointer is valid until the next call that changes or advances the state.
    const TrackEntry* getCurrent(int track) const;
    /// Name of the animation playing on a track, empty when none.
    std::string_view getCurrentName(int track) const;
    /// Number of entries queued behind the current one.
    size_t queuedCount(int track) const;
    /// True when any track has an entry.
    bool hasEntries() const;

    /// Advances every track by dt seconds, starting queued entries whose time came.
    void update(float dt);
    /// Poses the skeleton: each track's current entry applied in track order over what the
    /// skeleton holds (callers reset it to the set-up pose first).
    void apply(Skeleton& skeleton) const;

  private:
    struct Track {
        bool hasCurrent = false;
        TrackEntry current;
        std::vector<TrackEntry> queue;  // entries behind current, from head on
        size_t head = 0;
    };
    const Animation* lookup(std::string_view name, int track, const char* what) const;
    Track* track(int index, bool create, const char* what);
    static void scheduleNext(Track& t, bool notBeforeNow);

    eng::RefPtr<SkeletonData> data_;
    std::vector<Track> tracks_;
};

/// Applies one animation at time t (seconds, not wrapped) to the skeleton.
void applyAnimation(const Animation& animation, float t, Skeleton& skeleton);

}  // namespace skel
