// Actions made of actions: sequences, spawns, repeats and easing. Children are driven through
// update(t) with fractions derived from the parent's own time, so no time is lost between
// parts. A child's update may run game code (a call-back) that stops or restarts this action;
// every composite checks its generation after such a call and returns at once if it changed.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <numbers>

#include "eng/actions/Action.h"
#include "eng/base/Log.h"

namespace eng {

namespace {

// Each class here holds one or two inner actions, keeps them retained for its lifetime, starts
// them on its own target and turns the parent's fraction t into a local fraction for them. Lists
// given to a sequence or spawn become nested pairs, so each pair class handles just two children.
// A part is ended by update(1.0) followed by stop(), and a repetition is ended the same way before
// the inner action starts again. RepeatForever works in step() from elapsed time, because it has
// no end to take a fraction of; the others work in update(). A null target_ means the action is
// not running, and then nothing is driven.
constexpr double kTimeTolerance = 1e-9;  // the same tolerance as ActionInterval's ends

template <class T>
T* autoreleased(T* action) {
    // The caller gets an object it does not own, which is why the constructors below retain the
    // actions they are given.
    action->autorelease();
    return action;
}

// Null entries are dropped (logged once); a missing action stands as a no-op of length 0.
std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& in, const char* what) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(in.size());
    for (FiniteTimeAction* a : in) {
        if (a != nullptr) {
            out.push_back(a);
        } else {
            logOnce(std::string("null-action-in-") + what,
                    std::string("a null action in a ") + what + " was skipped");
        }
    }
    return out;
}

}  // namespace

// --- Sequence ------------------------------------------------------------------------------

Sequence::Sequence(FiniteTimeAction* one, FiniteTimeAction* two)
    : ActionInterval(one->getDuration() + two->getDuration()) {
    actions_[0] = one;
    actions_[1] = two;
    one->retain();
    two->retain();
    const double total = one->getDuration() + two->getDuration();
    // The first part's share of the whole: 1 s followed by 3 s gives 0.25. When both have no
    // length it is 0, so the first update runs part one through and goes on to part two.
    split_ = total > 0.0 ? one->getDuration() / total : 0.0;
}

Sequence::~Sequence() {
    actions_[0]->release();
    actions_[1]->release();
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& list) {
    std::vector<FiniteTimeAction*> parts = withoutNulls(list, "sequence");
    if (parts.empty()) parts.push_back(DelayTime::create(0.0));
    // At least one pair must be built, or the cast at the end would be applied to a bare action
    // that is no Sequence.
    if (parts.size() == 1) parts.push_back(DelayTime::create(0.0));
    // A left-leaning chain of pairs: ((a, b), c), d ...
    FiniteTimeAction* chain = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) chain = autoreleased(new Sequence(chain, parts[i]));
    return static_cast<Sequence*>(chain);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No part is started yet; update() starts each one when its turn comes.
    last_ = -1;
}

void Sequence::stop() {
    // Only the part in progress needs a stop; with last_ at -1 neither is running.
    if (last_ != -1 && target_ != nullptr) actions_[last_]->stop();
    last_ = -1;
    ActionInterval::stop();
}

void Sequence::update(double t) {
    // Target and generation are copied before a child runs, since a call-back can change the
    // members.
    Node* const target = target_;
    if (target == nullptr) return;
    const uint32_t gen = generation_;

    int found = 0;
    double local = 0.0;
    // A time within the tolerance below the boundary already belongs to the second part. With a
    // split of 0.5, t = 0.4999999999 selects part two with a local time of 0.
    if (t < split_ * (1.0 - kTimeTolerance)) {
        found = 0;
        local = split_ > 0.0 ? t / split_ : 1.0;
    } else {
        found = 1;
        // The second part has no length, so the division below would be by zero; it gets 1.0 and
        // runs to its end at once.
        if (split_ >= 1.0) {
            local = 1.0;
        } else {
            // With a split of 0.25, t = 0.4 gives 0.15 / 0.75 = 0.2 of the second part.
            local = t <= split_ ? 0.0 : (t - split_) / (1.0 - split_);
        }
    }

    if (found == 1) {
        if (last_ == -1) {
            // A step jumped over the whole first part: run it through once.
            last_ = 0;
            // last_ is already 0 here, so if a call-back in this part stops the sequence, stop()
            // still ends the part.
            actions_[0]->startWithTarget(target);
            actions_[0]->update(1.0);
            if (gen != generation_) return;
            actions_[0]->stop();
        } else if (last_ == 0) {
            // The previous step probably left the first part short of its end, so it is brought to
            // exactly 1.0 before the second starts.
            actions_[0]->update(1.0);
            if (gen != generation_) return;
            actions_[0]->stop();
        }
    } else if (last_ == 1) {
        // An easing brought the time back before the boundary.
        actions_[1]->update(0.0);
        if (gen != generation_) return;
        actions_[1]->stop();
    }

    if (found != last_) {
        last_ = found;
        actions_[found]->startWithTarget(target);
    }
    // Nothing is read or written after this call, so it needs no generation check.
    actions_[found]->update(local);
}

// --- Spawn -----------------------------------------------------------------------------------

Spawn::Spawn(FiniteTimeAction* one, FiniteTimeAction* two)
    : ActionInterval(std::max(one->getDuration(), two->getDuration())) {
    // Both lengths are read before either pointer is replaced, so at most one of the two branches
    // applies. For 1 s and 3 s, the first becomes a sequence of itself and a 2 s delay.
    const double d1 = one->getDuration();
    const double d2 = two->getDuration();
    // The shorter one waits out the difference, so both end with the spawn.
    if (d1 > d2) two = Sequence::create(two, DelayTime::create(d1 - d2));
    if (d2 > d1) one = Sequence::create(one, DelayTime::create(d2 - d1));
    one_ = one;
    two_ = two;
    // Retained only after the padding, so that the wrapping sequence is what the destructor later
    // releases.
    one_->retain();
    two_->retain();
}

Spawn::~Spawn() {
    one_->release();
    two_->release();
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& list) {
    std::vector<FiniteTimeAction*> parts = withoutNulls(list, "spawn");
    if (parts.empty()) parts.push_back(DelayTime::create(0.0));
    if (parts.size() == 1) parts.push_back(DelayTime::create(0.0));
    FiniteTimeAction* chain = parts[0];
    // Each new pair takes the earlier chain as its first child, so updates reach the actions in
    // list order.
    for (size_t i = 1; i < parts.size(); ++i) chain = autoreleased(new Spawn(chain, parts[i]));
    return static_cast<Spawn*>(chain);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    one_->startWithTarget(target);
    two_->startWithTarget(target);
}

void Spawn::stop() {
    if (target_ != nullptr) {
        one_->stop();
        two_->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(double t) {
    if (target_ == nullptr) return;
    const uint32_t gen = generation_;
    // When both children set the same property, the second one's value stays.
    one_->update(t);
    if (gen != generation_) return;
    two_->update(t);
}

// --- Repeat ----------------------------------------------------------------------------------

Repeat::Repeat(FiniteTimeAction* a, uint32_t times)
    : ActionInterval(a->getDuration() * static_cast<double>(times)), inner_(a), times_(times) {
    inner_->retain();
}

Repeat::~Repeat() {
    inner_->release();
}

Repeat* Repeat::create(FiniteTimeAction* action, uint32_t times) {
    if (action == nullptr) {
        logOnce("null-action-in-repeat", "a repeat of a null action does nothing");
        action = DelayTime::create(0.0);
    }
    return autoreleased(new Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // total_ counts finished repetitions; the inner action is already started for the first when
    // update() arrives.
    total_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last repetition update() has already stopped the inner action, so it can receive a
    // second stop here.
    if (target_ != nullptr) inner_->stop();
    ActionInterval::stop();
}

bool Repeat::isDone() const {
    // Finished repetitions decide, not the time. A repeat of 0 times meets the count at once, so
    // only firstTick_ holds it back.
    return !firstTick_ && total_ >= times_;
}

void Repeat::update(double t) {
    Node* const target = target_;
    if (target == nullptr || times_ == 0) return;
    const uint32_t gen = generation_;
    // Position in repetitions: 2.25 means two done and a quarter of the third.
    const double u = (t == 1.0) ? static_cast<double>(times_) : t * static_cast<double>(times_);
    // One call may finish several repetitions. With 4 times, t = 0.5625 and one done, u is 2.25:
    // the second is finished, the third started and updated to 0.25.
    while (total_ < times_) {
        const double end = static_cast<double>(total_ + 1);
        if (u < end * (1.0 - kTimeTolerance)) break;
        inner_->update(1.0);
        if (gen != generation_) return;
        inner_->stop();
        ++total_;
        if (total_ < times_) inner_->startWithTarget(target);
    }
    // The tolerance may have counted a repetition just before its end, which makes the difference
    // slightly negative; hence the lower bound of 0.
    if (total_ < times_) inner_->update(std::max(0.0, u - static_cast<double>(total_)));
}

// --- RepeatForever -------------------------------------------------------------------------

RepeatForever::RepeatForever(ActionInterval* a) : ActionInterval(a->getDuration()), inner_(a) {
    inner_->retain();
}

RepeatForever::~RepeatForever() {
    inner_->release();
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (action == nullptr) {
        logOnce("null-action-in-repeat-forever", "a repeat-forever of a null action does nothing");
        action = DelayTime::create(0.0);
    }
    return autoreleased(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    cycles_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (target_ != nullptr) inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(double dt) {
    Node* const target = target_;
    if (target == nullptr) return;
    const uint32_t gen = generation_;
    advance(dt);
    const double period = inner_->getDuration();
    if (period <= 0.0) {
        // Nothing to spread over time: one run per step.
        if (cycles_ > 0) {
            // The restart waits for the next step, so the inner action stays started between
            // steps.
            inner_->stop();
            inner_->startWithTarget(target);
        }
        // Counted before the update, so a call-back that restarts this action does not have its
        // fresh count of 0 raised afterwards.
        ++cycles_;
        inner_->update(1.0);
        return;
    }
    // Time inside the current repetition, counted from the start of the whole action so that
    // rounding never piles up from one repetition to the next.
    double local = elapsed_ - static_cast<double>(cycles_) * period;
    // With a period of 0.5 s, 1.2 s elapsed and one cycle done, local is 0.7: the second cycle
    // ends, local becomes 0.2 and the third is updated to 0.4.
    while (local >= period * (1.0 - kTimeTolerance)) {
        inner_->update(1.0);
        if (gen != generation_) return;
        inner_->stop();
        ++cycles_;
        inner_->startWithTarget(target);
        local = elapsed_ - static_cast<double>(cycles_) * period;
    }
    inner_->update(std::clamp(local / period, 0.0, 1.0));
}

// --- easing ----------------------------------------------------------------------------------

namespace {
// The easing constructor reads the inner action's duration, so a null must be replaced before it
// gets there.
ActionInterval* orNoop(ActionInterval* inner) {
    if (inner != nullptr) return inner;
    logOnce("null-action-in-ease", "an easing of a null action does nothing");
    return DelayTime::create(0.0);
}
}  // namespace

ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner->getDuration()), inner_(inner) {
    inner_->retain();
}

ActionEase::~ActionEase() {
    inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (target_ != nullptr) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(double t) {
    if (target_ == nullptr) return;
    // The eased value may pass 1 or run backwards, so inner actions must accept both.
    inner_->update(ease(t));
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* inner, float period) {
    return autoreleased(new EaseElasticOut(orNoop(inner), period));
}

double EaseElasticOut::ease(double t) const {
    if (t <= 0.0) return 0.0;
    // The curve itself does not land on 1: with a period of 0.3 it would end near 1.0005. At t =
    // 0.15 it swings out to about 1.35.
    if (t >= 1.0) return 1.0;
    const double p = period_ > 0.0f ? static_cast<double>(period_) : 0.3;
    return std::pow(2.0, -10.0 * t) * std::sin((t - p / 4.0) * (2.0 * std::numbers::pi) / p) + 1.0;
}

EaseBackOut* EaseBackOut::create(ActionInterval* inner) {
    return autoreleased(new EaseBackOut(orNoop(inner)));
}

// Overshoots and then settles: t = 0.5 gives about 1.088. The ends are returned as exact values,
// free of rounding.
double EaseBackOut::ease(double t) const {
    if (t == 0.0) return 0.0;
    if (t == 1.0) return 1.0;
    constexpr double s = 1.70158;
    const double u = t - 1.0;
    return u * u * ((s + 1.0) * u + s) + 1.0;
}

EaseCubicInOut* EaseCubicInOut::create(ActionInterval* inner) {
    return autoreleased(new EaseCubicInOut(orNoop(inner)));
}

// Two mirrored halves that meet at 0.5: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
double EaseCubicInOut::ease(double t) const {
    if (t < 0.5) return 4.0 * t * t * t;
    const double u = 2.0 - 2.0 * t;
    return 1.0 - u * u * u / 2.0;
}

}  // namespace eng
