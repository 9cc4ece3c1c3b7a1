// Timed actions. An action runs on one target node, driven by elapsed time from the
// ActionManager: step(dt) adds dt to the elapsed time and calls update(t) with t the
// fraction of the duration done, 0..1. Durations of 0 complete on their first step. Times are
// kept in double precision so long sequences lose nothing; a sequence hands the time left over
// by one part to the next, so its parts run back to back. "By" actions are relative to the
// state when they start; "To" actions go to absolute values. Stopping an action leaves the
// node where it stands. Every action is a Ref and is retained by the manager while it runs.
//
// Frame timing: the first step of an action sets its elapsed time to 0 whatever dt is, so the
// node shows the start state on the frame the action was started; each later step adds dt. A
// 0.5 s action started at frame k (before or during that frame's action update) is therefore
// done at frame k + 30 at 60 Hz. Ends and the boundaries between the parts of a sequence or a
// repeat are met within 1e-9 of their time, so 30 steps of 1/60 s finish a 0.5 s action.
// Elapsed time is summed with compensation, so hours of 1/60 s steps stay exact to ~1e-12 s.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "eng/base/Ref.h"
#include "eng/math/Geometry.h"
// Animation keeps its frames in RefPtrs, whose destructor needs the complete SpriteFrame.
#include "eng/nodes/Sprite.h"

namespace eng {

class Node;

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
    /// Bumped by every start and stop. A composite compares it around a child's update: game
    /// code run by the child (a call-back) may stop or restart the composite meanwhile.
    uint32_t generation_ = 0;

  private:
    friend class ActionManager;
    bool managed_ = false;  // held by the action manager now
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
    /// Seconds since the first step (0 until the second step).
    double getElapsed() const { return elapsed_; }

  protected:
    explicit ActionInterval(double duration);
    /// The first step sets elapsed to 0; later steps add dt (negative or NaN dt adds nothing).
    void advance(double dt);
    /// Fraction of the duration done, 0..1; 1 within 1e-9 of the end or for duration 0.
    double fraction() const;
    double elapsed_ = 0.0;
    double compensation_ = 0.0;  // low-order bits lost by elapsed_ (compensated sum)
    bool firstTick_ = true;
};

/// An action that happens at once. It acts exactly once per start, however often update() is
/// called (a sequence eased past its end calls its parts' update again).
class ActionInstant : public FiniteTimeAction {
  public:
    void step(double dt) override;
    void update(double t) final;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;

  protected:
    /// What the instant does to its target.
    virtual void execute() = 0;
    bool done_ = false;
    bool fired_ = false;
};

// --- movement, scale, rotation, skew, opacity, colour -------------------------------------

/// Moves by delta. Movement of the node by others meanwhile (another MoveBy, setPosition) is
/// kept: the action adds its own progress on top, so concurrent moves add up.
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

/// Moves from the position at start to an absolute position, ending exactly there.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(double duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  private:
    MoveTo(double d, Vec2 p) : MoveBy(d, {}), end_(p) {}
    Vec2 end_;
};

/// Moves by delta along `jumps` arcs of the given height (negative: arcs downwards). The arc
/// adds height * 4 * f * (1 - f) to y, f the fraction of the current jump. Stacks like MoveBy.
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

/// Jumps to an absolute position, ending exactly there.
class JumpTo : public JumpBy {
  public:
    static JumpTo* create(double duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  private:
    JumpTo(double d, Vec2 p, float h, int j) : JumpBy(d, {}, h, j), end_(p) {}
    Vec2 end_;
};

/// Scales to absolute factors; ends exactly on them.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(double duration, float s);
    static ScaleTo* create(double duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  protected:
    ScaleTo(double d, float sx, float sy) : ActionInterval(d), byX_(sx), byY_(sy) {}
    float byX_, byY_;  // the factors as given
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

/// Multiplies the scale at start by the factors (the end is fixed at start; not stacking).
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
    /// Turns both rotation skews the shorter way (at most 180 degrees) to the angle (degrees
    /// clockwise) and ends exactly on it; exactly half a turn goes clockwise.
    static RotateTo* create(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  private:
    RotateTo(double d, float deg) : ActionInterval(d), end_(deg) {}
    float end_;
    double deltaX_ = 0, deltaY_ = 0;
};

/// Turns both rotation skews by an angle; concurrent turns add up like MoveBy.
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  private:
    RotateBy(double d, float deg) : ActionInterval(d), delta_(deg) {}
    float delta_;
    float startX_ = 0, startY_ = 0;
    float previousX_ = 0, previousY_ = 0;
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

/// Opacity goes linearly to the value, rounded to the nearest integer (halves away from 0).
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

/// Colour goes linearly to (r, g, b), each channel rounded like FadeTo.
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

  protected:
    void execute() override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();

  protected:
    void execute() override;
};

class CallFunc : public ActionInstant {
  public:
    /// fn may stop actions, remove nodes (its own target too), run actions, replace the scene.
    static CallFunc* create(std::function<void()> fn);

  protected:
    void execute() override;

  private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

/// Removes the target from its parent (with cleanup) when reached.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create();

  protected:
    void execute() override;
};

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(double duration);
    void update(double) override {}

  private:
    explicit DelayTime(double d) : ActionInterval(d) {}
};

// --- composition ----------------------------------------------------------------------------

/// Runs its actions one after the other (a chain of pairs). Time a step carries past the end of
/// one part goes to the next; a big step runs every part it passes, instants exactly once.
/// An empty list gives a sequence of length 0 that does nothing; null entries are skipped.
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

/// Runs its actions at the same time; lasts as long as the longest (shorter ones are padded
/// with a delay, so they end at their own time).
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

/// Runs an action `times` times (0 .. 4294967295; 0 runs nothing and is done at once). Each
/// repetition restarts the inner action; time past the end of one goes to the next, and a big
/// step runs every repetition it passes. An inner action of length 0 runs `times` times at once.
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
    uint64_t total_ = 0;  // repetitions completed since start
};

/// Repeats an interval action until stopped. Repetitions are counted from the start of the
/// whole action, so none of them drifts, however many run; an inner action of length 0 runs
/// once per step. Meant to be run on its own (its update() does nothing inside a sequence).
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
    uint64_t cycles_ = 0;  // repetitions completed since start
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
    /// period: length of one oscillation as a fraction of the duration (default 0.3); a period
    /// that is not positive uses 0.3. f(t) = 2^(-10 t) sin((t - p/4) 2 pi / p) + 1, f(0) = 0,
    /// f(1) = 1.
    static EaseElasticOut* create(ActionInterval* inner, float period = 0.3f);
    double ease(double t) const override;

  private:
    EaseElasticOut(ActionInterval* inner, float period) : ActionEase(inner), period_(period) {}
    float period_;
};

class EaseBackOut : public ActionEase {
  public:
    /// Overshoots and settles: with s = 1.70158 and u = t - 1, f(t) = u^2 ((s + 1) u + s) + 1.
    static EaseBackOut* create(ActionInterval* inner);
    double ease(double t) const override;

  private:
    using ActionEase::ActionEase;
};

class EaseCubicInOut : public ActionEase {
  public:
    /// 4 t^3 below t = 0.5, 1 - (2 - 2 t)^3 / 2 above.
    static EaseCubicInOut* create(ActionInterval* inner);
    double ease(double t) const override;

  private:
    using ActionEase::ActionEase;
};

// --- frame animation ----------------------------------------------------------------------

/// Frames shown one after another, each for delayPerUnit seconds, `loops` times. For an endless
/// animation run Animate under RepeatForever.
class Animation : public Ref {
  public:
    /// Frames by file or frame name (through the sprite-frame cache; missing ones are skipped).
    /// delayPerUnit in seconds (kept in double, so 0.2 means 0.2 s exactly; negative gives 0).
    static Animation* createWithFileNames(const std::vector<std::string>& names, double delayPerUnit,
                                          uint32_t loops = 1);
    /// The same from frames; null entries are skipped.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, double delayPerUnit,
                                             uint32_t loops = 1);
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool getRestoreOriginalFrame() const { return restore_; }
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    double getDelayPerUnit() const { return delay_; }
    uint32_t getLoops() const { return loops_; }
    /// Total length of one run: frames * delay * loops.
    double getDuration() const;

  private:
    Animation() = default;
    std::vector<RefPtr<SpriteFrame>> frames_;
    double delay_ = 0.1;
    uint32_t loops_ = 1;
    bool restore_ = false;
};

/// Plays an Animation on a sprite target: frame i of n is shown from t = i / (n * loops) on.
/// With the animation's restore option the sprite gets its picture back when the action
/// stops. On a node that is not a sprite, or with no frames, it only waits its duration.
class Animate : public ActionInterval {
  public:
    /// A null animation gives an Animate of no frames and length 0.
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

  private:
    explicit Animate(Animation* a);
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    Sprite* sprite_ = nullptr;  // the target as a sprite, or null
    int current_ = -1;
};

}  // namespace eng
