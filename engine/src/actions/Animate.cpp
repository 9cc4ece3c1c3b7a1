// Frame animations: an Animation is a list of sprite frames with a time per frame; Animate shows
// them on a sprite. A frame that cannot be found is left out (logged once), so a half-missing
// animation still plays the frames it has and a fully missing one only waits.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>

#include "eng/actions/Action.h"
#include "eng/base/Log.h"
#include "eng/nodes/Sprite.h"

namespace eng {

namespace {
// Frame switches count as reached within this fraction of a frame (sums of 1/60 s steps).
constexpr double kFrameTolerance = 1e-9;

double validDelay(double delay) {
    return delay > 0.0 ? delay : 0.0;
}
}  // namespace

Animation::~Animation() = default;

Animation* Animation::createWithFileNames(const std::vector<std::string>& names, double delayPerUnit,
                                          uint32_t loops) {
    auto* a = new Animation();
    a->autorelease();
    a->delay_ = validDelay(delayPerUnit);
    a->loops_ = loops;
    a->frames_.reserve(names.size());
    for (const std::string& name : names) {
        SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
        if (frame == nullptr) {
            logOnce("animation-frame:" + name, "animation frame \"" + name + "\" not found; left out");
            continue;
        }
        a->frames_.emplace_back(frame);
    }
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, double delayPerUnit,
                                             uint32_t loops) {
    auto* a = new Animation();
    a->autorelease();
    a->delay_ = validDelay(delayPerUnit);
    a->loops_ = loops;
    a->frames_.reserve(frames.size());
    for (SpriteFrame* frame : frames) {
        if (frame != nullptr) a->frames_.emplace_back(frame);
    }
    return a;
}

double Animation::getDuration() const {
    return static_cast<double>(frames_.size()) * delay_ * static_cast<double>(loops_);
}

Animate::Animate(Animation* a) : ActionInterval(a != nullptr ? a->getDuration() : 0.0), animation_(a) {}

Animate::~Animate() = default;

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate(animation);
    a->autorelease();
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = -1;
    original_ = nullptr;
    sprite_ = dynamic_cast<Sprite*>(target);
    if (target != nullptr && sprite_ == nullptr) {
        logOnce("animate-on-non-sprite",
                "a frame animation runs on a node that is not a sprite; it only waits");
    }
    if (sprite_ != nullptr && animation_ && animation_->getRestoreOriginalFrame() && sprite_->getTexture()) {
        // The picture shown now, to put back when the animation stops.
        original_ = sprite_->getSpriteFrame();
    }
}

void Animate::stop() {
    if (target_ != nullptr && sprite_ != nullptr && original_) sprite_->setSpriteFrame(original_.get());
    original_ = nullptr;
    sprite_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(double t) {
    if (target_ == nullptr || sprite_ == nullptr || !animation_) return;
    const auto& frames = animation_->getFrames();
    const uint64_t count = frames.size();
    const uint64_t units = count * animation_->getLoops();
    if (units == 0) return;
    uint64_t unit = units - 1;
    if (t < 1.0) {
        const double at = std::floor(std::max(0.0, t) * static_cast<double>(units) + kFrameTolerance);
        unit = std::min(units - 1, static_cast<uint64_t>(at));
    }
    const auto index = static_cast<int>(unit % count);
    if (index == current_) return;
    current_ = index;
    sprite_->setSpriteFrame(frames[static_cast<size_t>(index)].get());
}

}  // namespace eng
