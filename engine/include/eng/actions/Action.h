// Timed actions. An action runs on one target node, driven by elapsed time from the
// ActionManager: step(dt) adds dt to the elapsed time and calls update(t) with t the
// fraction of the duration done, 0..1. Durations of 0 complete on their first step. Times are
// kept in double precision so long sequences lose nothing; a sequence hands the time left over
// by one part to the next, so its parts run back to back. "By" actions are relative to the
// state when they start; "To" actions go to absolute values. Stopping an action leaves the
// node where it stands. Every action is a Ref and is retained by the manager while it runs.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "eng/base/Ref.h"
#include "eng/math/Geometry.h"

namespace eng {

class Node;
class SpriteFrame;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    /// Called when the action starts on a target (also for each repetition of a repeat).
    virtual void startWithTarget(Node* target);
    /// Called when the action ends or is stopped.
    virtual void stop();
    /// Advances the action by dt seconds.
    virtual void step(double dt) = 0;
    /// Applies the state at fraction t (0..1) of the duration.
    virtual void update(double t) = 0;
    virtual bool isDone() const = 0;
    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

/// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration_; }

protected:
    double duration_ = 0.0;
};

/// An action spread over its duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(double duration);
    double elapsed_ = 0.0;
    bool firstTick_ = true;
};

/// An action that happens at once.
class ActionInstant : public FiniteTimeAction {
public:
    void step(double dt) override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;

protected:
    bool done_ = false;
};

// --- movement, scale, rotation, skew, opacity, colour -------------------------------------

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(double duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    MoveBy(double d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(double duration, Vec2 position);
    void startWithTarget(Node* target) override;

private:
    MoveTo(double d, Vec2 p) : MoveBy(d, {}), end_(p) {}
    Vec2 end_;
};

/// Moves by delta along `jumps` arcs of the given height.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(double duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    JumpBy(double d, Vec2 delta, float h, int j) : ActionInterval(d), delta_(delta), height_(h), jumps_(j) {}
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_;
    Vec2 previous_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(double duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;

private:
    JumpTo(double d, Vec2 p, float h, int j) : JumpBy(d, {}, h, j), end_(p) {}
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(double duration, float s);
    static ScaleTo* create(double duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    ScaleTo(double d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
    float deltaX_ = 0, deltaY_ = 0;
};

/// Multiplies the scale at start by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(double duration, float s);
    static ScaleBy* create(double duration, float sx, float sy);
    void startWithTarget(Node* target) override;

private:
    ScaleBy(double d, float sx, float sy) : ScaleTo(d, sx, sy) {}
};

class RotateTo : public ActionInterval {
public:
    /// Turns the shorter way to the angle (degrees clockwise).
    static RotateTo* create(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    RotateTo(double d, float deg) : ActionInterval(d), end_(deg) {}
    float end_;
    float start_ = 0;
    float delta_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    RotateBy(double d, float deg) : ActionInterval(d), delta_(deg) {}
    float delta_;
    float startX_ = 0, startY_ = 0;
};

class SkewTo : public ActionInterval {
public:
    static SkewTo* create(double duration, float skewX, float skewY);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    SkewTo(double d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    float endX_, endY_;
    float startX_ = 0, startY_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(double duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    FadeTo(double d, uint8_t o) : ActionInterval(d), end_(o) {}
    uint8_t end_;
    uint8_t start_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(double duration);

private:
    explicit FadeIn(double d) : FadeTo(d, 255) {}
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(double duration);

private:
    explicit FadeOut(double d) : FadeTo(d, 0) {}
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(double duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    TintTo(double d, Color3B c) : ActionInterval(d), end_(c) {}
    Color3B end_;
    Color3B start_;
};

// --- instants -------------------------------------------------------------------------------

class Show : public ActionInstant {
public:
    static Show* create();
    void update(double t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(double t) override;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(double t) override;

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

/// Removes the target from its parent (with cleanup) when reached.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(double t) override;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(double duration);
    void update(double) override {}

private:
    explicit DelayTime(double d) : ActionInterval(d) {}
};

// --- composition ----------------------------------------------------------------------------

/// Runs its actions one after the other.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Sequence* create(A*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    ~Sequence() override;

private:
    Sequence(FiniteTimeAction* one, FiniteTimeAction* two);
    FiniteTimeAction* actions_[2] = {nullptr, nullptr};
    double split_ = 0;
    int last_ = -1;
};

/// Runs its actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Spawn* create(A*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    ~Spawn() override;

private:
    Spawn(FiniteTimeAction* one, FiniteTimeAction* two);
    FiniteTimeAction* one_ = nullptr;
    FiniteTimeAction* two_ = nullptr;
};

/// Runs an action `times` times (1 .. 4294967295).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, uint32_t times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    bool isDone() const override;
    ~Repeat() override;

private:
    Repeat(FiniteTimeAction* a, uint32_t times);
    FiniteTimeAction* inner_;
    uint32_t times_;
    uint64_t total_ = 0;
    double nextDt_ = 0;
    bool isInstant_ = false;
};

/// Repeats an interval action until stopped.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    void update(double) override {}
    bool isDone() const override { return false; }
    void stop() override;
    ~RepeatForever() override;

private:
    explicit RepeatForever(ActionInterval* a);
    ActionInterval* inner_;
};

// --- easing -----------------------------------------------------------------------------

/// Applies an easing curve to an inner interval action.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    ~ActionEase() override;
    /// The eased fraction for t in 0..1.
    virtual double ease(double t) const = 0;

protected:
    explicit ActionEase(ActionInterval* inner);
    ActionInterval* inner_;
};

class EaseElasticOut : public ActionEase {
public:
    /// period: length of one oscillation as a fraction of the duration (default 0.3).
    static EaseElasticOut* create(ActionInterval* inner, float period = 0.3f);
    double ease(double t) const override;

private:
    EaseElasticOut(ActionInterval* inner, float period) : ActionEase(inner), period_(period) {}
    float period_;
};

class EaseBackOut : public ActionEase {
public:
    /// Overshoots by the classic 1.70158 and settles.
    static EaseBackOut* create(ActionInterval* inner);
    double ease(double t) const override;

private:
    using ActionEase::ActionEase;
};

class EaseCubicInOut : public ActionEase {
public:
    static EaseCubicInOut* create(ActionInterval* inner);
    double ease(double t) const override;

private:
    using ActionEase::ActionEase;
};

// --- frame animation ----------------------------------------------------------------------

/// Frames shown one after another, each for delayPerUnit seconds, `loops` times.
class Animation : public Ref {
public:
    /// Frames by file or frame name (through the sprite-frame cache; missing ones are skipped).
    static Animation* createWithFileNames(const std::vector<std::string>& names, float delayPerUnit,
                                          uint32_t loops = 1);
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             uint32_t loops = 1);
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool getRestoreOriginalFrame() const { return restore_; }
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    uint32_t getLoops() const { return loops_; }
    /// Total length of one run: frames * delay * loops.
    double getDuration() const;

private:
    Animation() = default;
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0.1f;
    uint32_t loops_ = 1;
    bool restore_ = false;
};

/// Plays an Animation on a sprite target.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

private:
    explicit Animate(Animation* a);
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    int current_ = -1;
};

}  // namespace eng
