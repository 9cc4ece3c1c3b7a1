// SkeletonAnimation: the animated skeleton node the game uses for patients, germs and the
// title character. It adds an AnimationState (tracks and queues) to SkeletonRenderer and
// advances it in update(dt), scheduled while the node runs: each frame the pose goes back to
// the set-up pose, the tracks are applied in order and world transforms and vertices are
// recomputed. Built on shared data, so many nodes of one skeleton each keep their own pose,
// skin and tracks. Unknown animation names are logged once and change nothing.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include "skel/AnimationState.h"
#include "skel/SkeletonRenderer.h"

namespace skel {

class SkeletonAnimation : public SkeletonRenderer {
  public:
    /// A node on shared data, not owning it (null data gives an empty node). Autoreleased.
    static SkeletonAnimation* createWithData(SkeletonData* data, bool ownsData = false);
    /// A node that reads and owns its own data. Autoreleased; empty when the files are missing.
    static SkeletonAnimation* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                             float scale = 1.0f);

    /// Track operations (see AnimationState for the queue rules); track 0 is the base track.
    const TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    const TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay = 0);
    void clearTracks();
    void clearTrack(int track = 0);
    /// The entry playing on a track, nullptr when none.
    const TrackEntry* getCurrent(int track = 0) const { return state_.getCurrent(track); }
    /// Name of the animation playing on a track, empty when none.
    std::string_view getCurrentName(int track = 0) const { return state_.getCurrentName(track); }
    AnimationState& getState() { return state_; }
    /// Multiplies dt in update (1 = normal speed, 0 = frozen).
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

    void onEnter() override;
    /// Advances the tracks by dt seconds and poses the skeleton.
    void update(float dt) override;
    void dumpFields(nlohmann::json& out) const override;

  protected:
    template <class T, class... A>
    friend T* eng::makeAutoreleased(A&&... args);
    SkeletonAnimation(SkeletonData* data, bool ownsData);
    ~SkeletonAnimation() override = default;

  private:
    AnimationState state_;
    float timeScale_ = 1.0f;
};

}  // namespace skel
