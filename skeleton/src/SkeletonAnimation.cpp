// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "skel/SkeletonAnimation.h"

#include <nlohmann/json.hpp>

namespace skel {

// Plays animations on the skeleton of its renderer base. Track calls are passed to state_, and
// each update advances that state by the scaled time, resets the skeleton to its set-up pose,
// applies the tracks and then refreshes the world transforms.
SkeletonAnimation::SkeletonAnimation(SkeletonData* data, bool ownsData)
    : SkeletonRenderer(data, ownsData), state_(data) {}

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data, bool ownsData) {
    return eng::makeAutoreleased<SkeletonAnimation>(data, ownsData);
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& jsonFile,
                                                     const std::string& atlasFile, float scale) {
    // If loading fails, null data is passed on and a node still comes back; its update then
    // returns early.
    return createWithData(SkeletonData::createFromFiles(jsonFile, atlasFile, scale), true);
}

const TrackEntry* SkeletonAnimation::setAnimation(int track, std::string_view name, bool loop) {
    return state_.setAnimation(track, name, loop);
}

const TrackEntry* SkeletonAnimation::addAnimation(int track, std::string_view name, bool loop, float delay) {
    return state_.addAnimation(track, name, loop, delay);
}

void SkeletonAnimation::clearTracks() {
    state_.clearTracks();
}

void SkeletonAnimation::clearTrack(int track) {
    state_.clearTrack(track);
}

void SkeletonAnimation::onEnter() {
    SkeletonRenderer::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::update(float dt) {
    if (!skeleton_.data()) return;
    state_.update(dt * timeScale_);
    // Without entries the pose is whatever was set last (set-up pose or a manual change).
    if (!state_.hasEntries()) return;
    // Resetting first clears values left by the previous frame that no track writes now. It also
    // means manual pose changes are lost while any entry exists.
    skeleton_.setToSetupPose();
    state_.apply(skeleton_);
    updateWorldTransform();
}

void SkeletonAnimation::dumpFields(nlohmann::json& out) const {
    SkeletonRenderer::dumpFields(out);
    const std::string_view name = state_.getCurrentName(0);
    // Only track 0 is reported, with null when it has no name to give.
    if (name.empty())
        out["animation"] = nullptr;
    else
        out["animation"] = std::string(name);
}

}  // namespace skel
