// The base actions and the single-property actions: movement, jumps, scale, rotation, skew,
// opacity, colour and the instants. Values are worked out in double precision and narrowed to
// the node's float (or 8-bit) fields once per update.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "eng/base/Log.h"
#include "eng/nodes/Node.h"

namespace eng {

namespace {

// Ends and part boundaries count as reached within this fraction of their time, so that sums of
// 1/60 s steps land on the frame where the exact sum would.
constexpr double kTimeTolerance = 1e-9;

// Exact at both ends; eased fractions outside 0..1 extrapolate (overshoot).
double lerp(double a, double b, double t) {
    return t == 1.0 ? b : a + (b - a) * t;
}

uint8_t roundToByte(double v) {
    // lround rounds halves away from zero; the clamp covers eased values past the ends.
    return static_cast<uint8_t>(std::clamp<long>(std::lround(v), 0, 255));
}

// The y lift of a jump arc at fraction t of `jumps` jumps.
double jumpLift(double height, int jumps, double t) {
    if (jumps <= 0) return 0.0;
    const double u = t * jumps;
    const double frac = u - std::floor(u);  // also right for eased t outside 0..1
    return height * 4.0 * frac * (1.0 - frac);
}

template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

// --- base ------------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    originalTarget_ = target_ = target;
    ++generation_;
}

void Action::stop() {
    target_ = nullptr;
    ++generation_;
}

ActionInterval::ActionInterval(double duration) {
    // A negative or NaN duration would never end; such input means "at once".
    duration_ = (duration > 0.0) ? duration : 0.0;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    compensation_ = 0.0;
    firstTick_ = true;
}

void ActionInterval::advance(double dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0;
        compensation_ = 0.0;
        return;
    }
    if (!(dt > 0.0)) return;
    // Compensated summation: thousands of 1/60 s steps land on the exact multiple.
    const double y = dt - compensation_;
    const double sum = elapsed_ + y;
    compensation_ = (sum - elapsed_) - y;
    elapsed_ = sum;
}

double ActionInterval::fraction() const {
    if (duration_ <= 0.0) return 1.0;
    if (elapsed_ >= duration_ * (1.0 - kTimeTolerance)) return 1.0;
    return std::clamp(elapsed_ / duration_, 0.0, 1.0);
}

void ActionInterval::step(double dt) {
    advance(dt);
    update(fraction());
}

bool ActionInterval::isDone() const {
    return !firstTick_ && fraction() >= 1.0;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
    fired_ = false;
}

void ActionInstant::step(double) {
    if (done_) return;
    // Done before acting, so a call-back that counts its node's running actions sees it finished.
    done_ = true;
    update(1.0);
}

void ActionInstant::update(double) {
    if (fired_ || target_ == nullptr) return;
    fired_ = true;
    execute();
}

// --- movement ----------------------------------------------------------------------------------

MoveBy* MoveBy::create(double duration, Vec2 delta) {
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    previous_ = start_ = target->getPosition();
}

void MoveBy::update(double t) {
    if (target_ == nullptr) return;
    // Whatever moved the node since our last update is kept: it shifts our start.
    start_ += target_->getPosition() - previous_;
    const Vec2 p(static_cast<float>(static_cast<double>(start_.x) + static_cast<double>(delta_.x) * t),
                 static_cast<float>(static_cast<double>(start_.y) + static_cast<double>(delta_.y) * t));
    target_->setPosition(p);
    previous_ = p;
}

MoveTo* MoveTo::create(double duration, Vec2 position) {
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    if (target == nullptr) return;
    delta_ = end_ - start_;
}

void MoveTo::update(double t) {
    if (target_ == nullptr) return;
    const Vec2 p(static_cast<float>(lerp(start_.x, end_.x, t)),
                 static_cast<float>(lerp(start_.y, end_.y, t)));
    target_->setPosition(p);
    previous_ = p;
}

JumpBy* JumpBy::create(double duration, Vec2 delta, float height, int jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    previous_ = start_ = target->getPosition();
}

void JumpBy::update(double t) {
    if (target_ == nullptr) return;
    start_ += target_->getPosition() - previous_;
    const double lift = jumpLift(height_, jumps_, t);
    const Vec2 p(
        static_cast<float>(static_cast<double>(start_.x) + static_cast<double>(delta_.x) * t),
        static_cast<float>(static_cast<double>(start_.y) + static_cast<double>(delta_.y) * t + lift));
    target_->setPosition(p);
    previous_ = p;
}

JumpTo* JumpTo::create(double duration, Vec2 position, float height, int jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    if (target == nullptr) return;
    delta_ = end_ - start_;
}

void JumpTo::update(double t) {
    if (target_ == nullptr) return;
    const double lift = jumpLift(height_, jumps_, t);
    const Vec2 p(static_cast<float>(lerp(start_.x, end_.x, t)),
                 static_cast<float>(lerp(start_.y, end_.y, t) + lift));
    target_->setPosition(p);
    previous_ = p;
}

// --- scale, rotation, skew ------------------------------------------------------------------

ScaleTo* ScaleTo::create(double duration, float s) {
    return autoreleased(new ScaleTo(duration, s, s));
}

ScaleTo* ScaleTo::create(double duration, float sx, float sy) {
    return autoreleased(new ScaleTo(duration, sx, sy));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    endX_ = byX_;
    endY_ = byY_;
}

void ScaleTo::update(double t) {
    if (target_ == nullptr) return;
    target_->setScale(static_cast<float>(lerp(startX_, endX_, t)),
                      static_cast<float>(lerp(startY_, endY_, t)));
}

ScaleBy* ScaleBy::create(double duration, float s) {
    return autoreleased(new ScaleBy(duration, s, s));
}

ScaleBy* ScaleBy::create(double duration, float sx, float sy) {
    return autoreleased(new ScaleBy(duration, sx, sy));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    if (target == nullptr) return;
    endX_ = static_cast<float>(static_cast<double>(startX_) * byX_);
    endY_ = static_cast<float>(static_cast<double>(startY_) * byY_);
}

RotateTo* RotateTo::create(double duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

namespace {
// The turn from `from` to `to` the shorter way, in (-180, 180].
double shortestTurn(double from, double to) {
    double d = std::fmod(to - from, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}
}  // namespace

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    deltaX_ = shortestTurn(target->getRotationSkewX(), end_);
    deltaY_ = shortestTurn(target->getRotationSkewY(), end_);
}

void RotateTo::update(double t) {
    if (target_ == nullptr) return;
    // Counted back from the end, so the angle lands exactly on it; the start differs from the
    // node's angle at most by whole turns, which look the same.
    const double left = 1.0 - t;
    target_->setRotationSkewX(static_cast<float>(end_ - deltaX_ * left));
    target_->setRotationSkewY(static_cast<float>(end_ - deltaY_ * left));
}

RotateBy* RotateBy::create(double duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    previousX_ = startX_ = target->getRotationSkewX();
    previousY_ = startY_ = target->getRotationSkewY();
}

void RotateBy::update(double t) {
    if (target_ == nullptr) return;
    startX_ += target_->getRotationSkewX() - previousX_;
    startY_ += target_->getRotationSkewY() - previousY_;
    const auto x = static_cast<float>(static_cast<double>(startX_) + static_cast<double>(delta_) * t);
    const auto y = static_cast<float>(static_cast<double>(startY_) + static_cast<double>(delta_) * t);
    target_->setRotationSkewX(x);
    target_->setRotationSkewY(y);
    previousX_ = x;
    previousY_ = y;
}

SkewTo* SkewTo::create(double duration, float skewX, float skewY) {
    return autoreleased(new SkewTo(duration, skewX, skewY));
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    startX_ = target->getSkewX();
    startY_ = target->getSkewY();
}

void SkewTo::update(double t) {
    if (target_ == nullptr) return;
    target_->setSkewX(static_cast<float>(lerp(startX_, endX_, t)));
    target_->setSkewY(static_cast<float>(lerp(startY_, endY_, t)));
}

// --- opacity and colour ------------------------------------------------------------------------

FadeTo* FadeTo::create(double duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    start_ = target->getOpacity();
}

void FadeTo::update(double t) {
    if (target_ == nullptr) return;
    target_->setOpacity(roundToByte(lerp(start_, end_, t)));
}

FadeIn* FadeIn::create(double duration) {
    return autoreleased(new FadeIn(duration));
}

FadeOut* FadeOut::create(double duration) {
    return autoreleased(new FadeOut(duration));
}

TintTo* TintTo::create(double duration, uint8_t r, uint8_t g, uint8_t b) {
    return autoreleased(new TintTo(duration, Color3B{r, g, b}));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    start_ = target->getColor();
}

void TintTo::update(double t) {
    if (target_ == nullptr) return;
    target_->setColor(Color3B{roundToByte(lerp(start_.r, end_.r, t)), roundToByte(lerp(start_.g, end_.g, t)),
                              roundToByte(lerp(start_.b, end_.b, t))});
}

// --- instants ------------------------------------------------------------------------------

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::execute() {
    target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::execute() {
    target_->setVisible(false);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return autoreleased(new CallFunc(std::move(fn)));
}

void CallFunc::execute() {
    if (fn_) fn_();
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}

void RemoveSelf::execute() {
    // The manager holds the target while this runs, so it outlives its removal here.
    target_->removeFromParentAndCleanup(true);
}

DelayTime* DelayTime::create(double duration) {
    return autoreleased(new DelayTime(duration));
}

}  // namespace eng
