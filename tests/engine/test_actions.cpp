// Timed actions and the action manager, driven through the director's frame loop at 60 Hz (or
// chosen steps). Frame 0 is the frame on which an action is started: it shows the start state;
// a 0.5 s action is done on frame 30.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GLTestEnv.h"
#include "eng/actions/Action.h"
#include "eng/actions/ActionManager.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Ref.h"
#include "eng/nodes/Layer.h"
#include "eng/nodes/Node.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"

using namespace eng;

namespace {

// A duration of d seconds ends on frame 60 d, because frame 0 adds no elapsed time: 0.2 s ends on
// frame 12. 1/60 has no exact binary form, so the checks on exact frames also require that the
// rounding in thirty summed steps does not push an end to frame 31.
constexpr double kFrame = 1.0 / 60.0;

// Looked up on each call instead of being kept, so no pointer is held across the director resets
// in SetUp and TearDown.
ActionManager* manager() {
    return Director::getInstance()->getActionManager();
}

// A node that reports its destruction, to show that removal really frees it.
class Probe final : public Node {
  public:
    // The flag is only stored here, so the caller must set it to false first and keep it alive
    // longer than the node.
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }
    // The new node is handed to the autorelease pool. Unless a parent or a RefPtr takes it before
    // the next frame drains the pool, it is destroyed then.
    static Probe* create(bool* destroyed) {
        auto* p = new Probe(destroyed);
        p->autorelease();
        return p;
    }

  private:
    // Borrowed from the test and written once, by the destructor.
    bool* destroyed_;
};

// Gives a test a fresh director with a running scene and a frame counter. The usual path is
// addNode, then start, then toFrame or step, then checks on the node. Calling the main loop
// directly would leave frame_ behind, and the expected numbers count from the last start.
class ActionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Reset comes first, so that the checks for a target count of 0 do not meet targets left
        // by an earlier test.
        test::resetDirector();
        scene_ = Scene::create();
        // Actions advance only on nodes in the running scene, so it must run before the first
        // frame is counted.
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override { test::resetDirector(); }

    // The scene holds the node, and the returned pointer is borrowed: it is good until the node is
    // removed or the scene goes.
    Node* addNode(Vec2 at = {}) {
        Node* n = Node::create();
        n->setPosition(at);
        scene_->addChild(n);
        return n;
    }
    // Starts an action on a running node; the next frame is its frame 0.
    void start(Node* n, Action* a) {
        // To start several actions together, tests call runAction for the others first and pass
        // the last one here; no frame runs in between, so they share frame 0.
        n->runAction(a);
        // The counter goes up before the loop runs, so -1 makes the next frame number 0.
        frame_ = -1;
    }
    // Runs frames until frame k (of the last start) has been updated.
    void toFrame(int k, double dt = kFrame) {
        // k is an absolute frame number, not a number of frames to run. After a start, toFrame(6)
        // runs seven loops, 0 to 6; if frame k has already run, nothing happens.
        while (frame_ < k) {
            ++frame_;  // call-backs during the frame see its number
            Director::getInstance()->mainLoop(dt, false);
        }
    }
    // One frame of dt seconds.
    void step(double dt) {
        // Counted before the loop, as in toFrame, so that both can be mixed and call-backs read
        // the right number.
        ++frame_;
        Director::getInstance()->mainLoop(dt, false);
    }

    // Borrowed from the director. A test that replaces the scene sets it to null and must not call
    // addNode afterwards.
    Scene* scene_ = nullptr;
    // Number of the latest frame begun since the last start, or -1 if none has run.
    int frame_ = -1;
};

// --- values over time ----------------------------------------------------------------------

struct ValueCase {
    const char* name;
    // Runs before the action is started, because relative actions build on the state the node has
    // at their start.
    std::function<void(Node*)> setup;
    // A factory, so that the action is created just before its own case runs. One created along
    // with the table would sit in the autorelease pool, which the frames of earlier cases drain.
    std::function<Action*()> make;
    int frame;
    std::function<double(Node*)> value;
    double expected;
};

double posX(Node* n) {
    return n->getPositionX();
}
double posY(Node* n) {
    return n->getPositionY();
}
double scaleX(Node* n) {
    return n->getScaleX();
}
double scaleY(Node* n) {
    return n->getScaleY();
}
// The two rotation axes are read separately, and the table uses both, so an action that turned
// only one of them would be noticed.
double rotX(Node* n) {
    return n->getRotationSkewX();
}
double rotY(Node* n) {
    return n->getRotationSkewY();
}
// Opacity comes in whole steps, so within the 1e-4 tolerance an expected 9 means exactly 9.
double opacity(Node* n) {
    return n->getOpacity();
}

// Colour and opacity are rounded to the nearest whole value, halves up. One frame of a 0.5 s fade
// from 0 gives 255 / 30 = 8.5, shown as 9; one frame of a 1 s fade-out gives 255 * 59 / 60 =
// 250.75, shown as 251; half a tint from white to green 128 gives 191.5, shown as 192.
TEST_F(ActionTest, IntervalValuesAtChosenFrames) {
    // The inner lambda copies x and y because it is stored in the table and called after this one
    // has returned.
    auto at = [](float x, float y) { return [x, y](Node* n) { n->setPosition(x, y); }; };
    auto none = [](Node*) {};
    // Each row gives a name, a setup, a factory, the frame to stop on, a reader and the expected
    // value. In the short-way rows the start angle of 350 is taken as -10, so the turn to 10
    // covers 20 degrees and stands at 0 half way; going the long way would pass 180 instead.
    const ValueCase cases[] = {
        {"move-by start state on frame 0", at(10, 20),
         [] {
             return MoveBy::create(0.5, {100, -50});
         },
         0, posX, 10},
        {"move-by half", at(10, 20),
         [] {
             // 15 frames are 0.25 s, half of the move: 20 - 50 * 0.5 = -5.
             return MoveBy::create(0.5, {100, -50});
         },
         15, posY, -5},
        {"move-by end", at(10, 20),
         [] {
             return MoveBy::create(0.5, {100, -50});
         },
         30, posX, 110},
        {"move-by stays after end", at(10, 20),
         [] {
             return MoveBy::create(0.5, {100, -50});
         },
         45, posX, 110},
        {"move-to third", at(0, 0),
         [] {
             // 6 frames are 0.1 s, a third of 0.3 s, so x is 90 / 3 = 30.
             return MoveTo::create(0.3, {90, 30});
         },
         6, posX, 30},
        {"move-to lands exactly", at(0.1f, 0.7f),
         [] {
             // None of these fractions is exact in float. Near 315 neighbouring floats lie about
             // 0.00003 apart, so the tolerance of 1e-4 leaves room for only about three such steps
             // at the landing.
             return MoveTo::create(0.3, {85.57f, 315.82f});
         },
         18, posY, 315.82f},
        {"jump-by peak at half", at(0, 0),
         [] {
             // The lift at fraction f of one jump is height * 4 * f * (1 - f), so half way gives
             // 40 * 4 * 0.5 * 0.5 = 40.
             return JumpBy::create(0.5, {100, 0}, 40, 1);
         },
         15, posY, 40},
        {"jump-by quarter", at(0, 0),
         [] {
             // A quarter of the way the lift is 40 * 4 * 0.25 * 0.75 = 30, which tells a parabola
             // from a straight rise, where it would be 20.
             return JumpBy::create(1.0, {100, 0}, 40, 1);
         },
         15, posY, 30},
        {"jump-by lands", at(0, 0),
         [] {
             return JumpBy::create(0.5, {100, 0}, 40, 1);
         },
         30, posY, 0},
        {"two jumps: ground at half", at(0, 0),
         [] {
             // Each of the two jumps takes half of the time, so 0.5 s is the landing between them.
             return JumpBy::create(1.0, {100, 0}, 40, 2);
         },
         30, posY, 0},
        {"two jumps: first peak", at(0, 0),
         [] {
             // A quarter of the whole is the middle of the first jump, which reaches the full
             // height of 40: the height is not shared among the jumps.
             return JumpBy::create(1.0, {100, 0}, 40, 2);
         },
         15, posY, 40},
        {"downward arc", at(0, 100),
         [] {
             // A negative height turns the arc over: half way, y is 100 - 25 = 75.
             return JumpBy::create(0.2, {25, 0}, -25, 1);
         },
         6, posY, 75},
        {"jump-to end", at(5, 5),
         [] {
             // The target is absolute: x ends on -40, not on 5 - 40, whatever the number of jumps.
             return JumpTo::create(0.5, {-40, 60}, 80, 3);
         },
         30, posX, -40},
        {"scale-to half", none, [] { return ScaleTo::create(0.5, 2.0f); }, 15, scaleX, 1.5},
        {"scale-to two axes", none, [] { return ScaleTo::create(0.2, 0.8f, 0.6f); }, 12, scaleY, 0.6f},
        {"scale-by end", [](Node* n) { n->setScale(2); }, [] { return ScaleBy::create(0.5, 3.0f); }, 30,
         scaleX, 6},
        {"rotate-to half", none, [] { return RotateTo::create(0.2, -5); }, 6, rotX, -2.5},
        {"rotate-to the short way", [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(0.5, 10); }, 15, rotY, 0},
        {"rotate-to ends on angle", [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(0.5, 10); }, 30, rotX, 10},
        {"rotate-by both skews", none, [] { return RotateBy::create(1.2, 360); }, 36, rotY, 180},
        {"skew-to x", none, [] { return SkewTo::create(0.5, 20, -10); }, 15,
         [](Node* n) { return n->getSkewX(); }, 10},
        {"skew-to y", none, [] { return SkewTo::create(0.5, 20, -10); }, 15,
         [](Node* n) { return n->getSkewY(); }, -5},
        {"fade-to rounds 8.5 up", [](Node* n) { n->setOpacity(0); }, [] { return FadeTo::create(0.5, 255); },
         1, opacity, 9},
        {"fade-to rounds 127.5 up", [](Node* n) { n->setOpacity(0); },
         [] { return FadeTo::create(0.5, 255); }, 15, opacity, 128},
        {"fade-out 250.75", none, [] { return FadeOut::create(1.0); }, 1, opacity, 251},
        {"fade-out two thirds", none, [] { return FadeOut::create(1.0); }, 20, opacity, 170},
        {"fade-in end", [](Node* n) { n->setOpacity(30); }, [] { return FadeIn::create(0.5); }, 30, opacity,
         255},
        {"fade of length 0 acts on frame 0", [](Node* n) { n->setOpacity(0); },
         [] { return FadeTo::create(0, 255); }, 0, opacity, 255},
        {"tint red", none, [] { return TintTo::create(0.5, 0, 128, 255); }, 15,
         [](Node* n) { return n->getColor().r; }, 128},
        {"tint green", none, [] { return TintTo::create(0.5, 0, 128, 255); }, 15,
         [](Node* n) { return n->getColor().g; }, 192},
        {"delay leaves the node", at(3, 4), [] { return DelayTime::create(0.5); }, 30, posX, 3},
        {"back-out overshoot", [](Node* n) { n->setScale(0); },
         [] { return EaseBackOut::create(ScaleTo::create(0.5, 1.0f)); }, 15, scaleX, 1.0876975},
        {"back-out ends on 1", [](Node* n) { n->setScale(0); },
         [] { return EaseBackOut::create(ScaleTo::create(0.5, 1.0f)); }, 30, scaleY, 1},
        {"cubic in-out quarter", none,
         [] {
             // The first half of the curve is 4 t^3, so t = 0.25 gives 0.0625, or 6.25 of the 100
             // units.
             return EaseCubicInOut::create(MoveBy::create(1.0, {100, 0}));
         },
         15, posX, 6.25},
        // Elastic-out (period 0.2) over a jump of height 150, as the studio's camera button: at
        // t = 0.5 the eased fraction is 1 + 2^-5 sin(4.5 pi) = 1.03125; the lift at fraction
        // 0.03125 of the jump is 150 * 4 * 0.03125 * 0.96875 = 18.1640625.
        {"elastic jump x", at(384, -300),
         [] {
             // Start and target share x = 384, so an eased fraction above 1 scales a distance of 0
             // and must not push the node sideways.
             return EaseElasticOut::create(JumpTo::create(0.2, {384, 240}, 150, 1), 0.2f);
         },
         6, posX, 384},
        {"elastic jump y", at(384, -300),
         [] {
             // An eased fraction above 1 carries y past the target while the arc begins again with
             // the part above 1. The sum is -300 + 556.875 + 18.1640625 = 275.0390625.
             return EaseElasticOut::create(JumpTo::create(0.2, {384, 240}, 150, 1), 0.2f);
         },
         6, posY, -300 + 540 * 1.03125 + 18.1640625},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for each case, so no position, scale or colour carries over from the row
        // before.
        Node* n = addNode();
        c.setup(n);
        start(n, c.make());
        toFrame(c.frame);
        EXPECT_NEAR(c.value(n), c.expected, 1e-4);
        // Some rows stop before their action ends, as on frame 0. Removing the node takes such an
        // action away, so it is not stepped during later cases.
        n->removeFromParent();
    }
}

// Calls ease() directly with a time fraction. No director or frame is involved, so the plain TEST
// macro is enough and the wrapped DelayTime serves only as something to wrap.
TEST(Easing, KnownValues) {
    struct Case {
        const char* name;
        // Borrowed from the RefPtrs below, which keep the eases alive until the test ends.
        ActionEase* ease;
        double t, expected;
    };
    // Elastic-out with period 0.3: 2^-10t sin((t - 0.075) 2 pi / 0.3) + 1, where the sine is
    // 0.5 at t = 0.1, 0.2 and 0.5. With period 0.2 the sine is 1, 0, -1 at 0.1, 0.15, 0.2.
    RefPtr<ActionEase> e3 = EaseElasticOut::create(DelayTime::create(1));
    RefPtr<ActionEase> e2 = EaseElasticOut::create(DelayTime::create(1), 0.2f);
    RefPtr<ActionEase> back = EaseBackOut::create(DelayTime::create(1));
    RefPtr<ActionEase> cubic = EaseCubicInOut::create(DelayTime::create(1));
    // A period of 0 would divide by zero in the sine's argument. The fallback is 0.3, so its value
    // at 0.2 must equal that of e3: 0.25 * 0.5 + 1 = 1.125.
    RefPtr<ActionEase> bad = EaseElasticOut::create(DelayTime::create(1), 0.0f);
    const Case cases[] = {
        {"elastic 0", e3.get(), 0.0, 0.0},
        {"elastic 0.1", e3.get(), 0.1, 1.25},
        {"elastic 0.2", e3.get(), 0.2, 1.125},
        {"elastic 0.5", e3.get(), 0.5, 1.015625},
        {"elastic 1", e3.get(), 1.0, 1.0},
        {"elastic p0.2 0.1", e2.get(), 0.1, 1.5},
        {"elastic p0.2 0.15", e2.get(), 0.15, 1.0},
        {"elastic p0.2 0.2", e2.get(), 0.2, 0.75},
        {"elastic bad period uses 0.3", bad.get(), 0.2, 1.125},
        // u = t - 1 = -0.5: 0.25 * (2.70158 * -0.5 + 1.70158) + 1
        {"back 0.5", back.get(), 0.5, 1.0876975},
        // the peak, at u = -2s / (3 (s + 1)), is the classic 10 % overshoot
        {"back peak", back.get(), 1.0 - 2 * 1.70158 / (3 * 2.70158), 1.1000041},
        {"back 0", back.get(), 0.0, 0.0},
        {"back 1", back.get(), 1.0, 1.0},
        {"cubic 0.25", cubic.get(), 0.25, 0.0625},
        {"cubic 0.5", cubic.get(), 0.5, 0.5},
        {"cubic 0.75", cubic.get(), 0.75, 0.9375},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.ease->ease(c.t), c.expected, 1e-6);
    }
    // Compared exactly because an ended action must land on its target. The bare elastic formula
    // would give 1 + 2^-10 * 0.5, about 1.00049, at t = 1, so the end needs its own case.
    EXPECT_EQ(e3->ease(1.0), 1.0);
    EXPECT_EQ(back->ease(0.0), 0.0);
}

// --- frame timing ------------------------------------------------------------------------------

TEST_F(ActionTest, HalfSecondActionIsDoneOnFrameThirty) {
    Node* n = addNode();
    start(n, MoveBy::create(0.5, {60, 0}));
    toFrame(29);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    EXPECT_NEAR(n->getPositionX(), 58, 1e-4);
    toFrame(30);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->getPositionX(), 60);
    // The manager drops the node along with its last action, so idle nodes do not pile up in its
    // list.
    EXPECT_EQ(manager()->getTargetCount(), 0u);
}

TEST_F(ActionTest, CallBackAtTheEndOfASequenceFiresOnItsFrame) {
    Node* n = addNode();
    // -1 and 99 are values the call-back cannot produce here, so a check can tell that it has not
    // run.
    int firedAt = -1;
    size_t runningInside = 99;
    // The parts last 0.2 + 0.2 + 0 s, so the call-back is due at 0.4 s, on frame 24.
    start(n, Sequence::create(MoveBy::create(0.2, {10, 0}), DelayTime::create(0.2), CallFunc::create([&] {
                                  firedAt = frame_;
                                  runningInside = n->getNumberOfRunningActions();
                              })));
    toFrame(23);
    EXPECT_EQ(firedAt, -1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    toFrame(24);
    EXPECT_EQ(firedAt, 24);
    // The node counts as idle from inside the call-back on, so a busy lock opens at once.
    EXPECT_EQ(runningInside, 0u);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->getPositionX(), 10);
}

// Time left over when one part ends must pass into the next. After 0.3 s the second part has had
// 0.05 of its 0.25 s, a fifth, so y is 20; without the carry it would still be 0.
TEST_F(ActionTest, SequencePartsRunBackToBackWithChosenSteps) {
    Node* n = addNode();
    start(n, Sequence::create(MoveBy::create(0.25, {100, 0}), MoveBy::create(0.25, {0, 100})));
    // Frame 0 runs first because its dt is not counted; only the steps after it add time.
    toFrame(0);
    for (int i = 0; i < 3; ++i) step(0.1);  // 0.3 s: the first part and 0.05 s of the second
    EXPECT_NEAR(n->getPositionX(), 100, 1e-4);
    EXPECT_NEAR(n->getPositionY(), 20, 1e-4);
    // Brings the total to 0.5 s, the exact length of both parts together.
    step(0.2);
    EXPECT_EQ(n->getPosition(), Vec2(100, 100));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, InstantsFireOnceInOrderEvenWhenOneStepSkipsThem) {
    std::string log;
    // Takes the log by reference and the letter by value, since the call-back runs long after note
    // has returned.
    auto note = [&log](char c) { return CallFunc::create([&log, c] { log += c; }); };
    Node* n = addNode();
    // Starts hidden, so that Show and then Hide in the sequence end on hidden only if they run in
    // that order.
    n->setVisible(false);
    start(n, Sequence::create(note('a'), MoveBy::create(0.1, {10, 0}), note('b'), Show::create(), note('c'),
                              DelayTime::create(0.3), Hide::create(), note('d'), MoveBy::create(0.1, {0, 10}),
                              note('e')));
    toFrame(0);
    EXPECT_EQ(log, "a");
    // The whole sequence lasts 0.5 s, so this one step jumps over all that is left. Each skipped
    // part must still run to its end, in order.
    step(10.0);
    EXPECT_EQ(log, "abcde");
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getPosition(), Vec2(10, 10));
    // Another long step shows that the finished sequence is not run again.
    step(10.0);
    EXPECT_EQ(log, "abcde");

    // Only instants: all on frame 0, then never again.
    log.clear();
    Node* m = addNode();
    start(m, Sequence::create(note('x'), Hide::create(), note('y'), Show::create(), note('z')));
    toFrame(5);
    EXPECT_EQ(log, "xyz");
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->getNumberOfRunningActions(), 0u);
}

// The parts end at 0.5, 0.25 and 0.1 s, and the spawn lasts as long as the first. Those done early
// must hold their end state and not fire again: a second call would overwrite calledAt, which is
// still 6 at the end.
TEST_F(ActionTest, SpawnEndsWithItsLongestPart) {
    Node* n = addNode();
    int calledAt = -1;
    start(n, Spawn::create(
                 MoveBy::create(0.5, {100, 0}), FadeTo::create(0.25, 0),
                 Sequence::create(DelayTime::create(0.1), CallFunc::create([&] { calledAt = frame_; }))));
    toFrame(15);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-4);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_EQ(calledAt, 6);
    toFrame(29);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    toFrame(30);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->getPositionX(), 100);
    EXPECT_EQ(calledAt, 6);
}

// --- repeats -----------------------------------------------------------------------------------

TEST_F(ActionTest, RepeatRunsItsCountWithCarriedTime) {
    int count = 0;
    // A factory, because each of the two Repeats needs a sequence of its own. One round lasts 0.2
    // s, or 12 frames, with the count going up at its end.
    auto body = [&count] {
        return Sequence::create(MoveBy::create(0.2, {10, 0}), CallFunc::create([&count] { ++count; }));
    };
    Node* n = addNode();
    start(n, Repeat::create(body(), 3));
    toFrame(11);
    EXPECT_EQ(count, 0);
    toFrame(12);
    EXPECT_EQ(count, 1);
    // One and a half rounds: 10 from the first and 5 from the second.
    toFrame(18);
    EXPECT_NEAR(n->getPositionX(), 15, 1e-4);
    // The last frame before the third round ends on 36, so the count must still be 2.
    toFrame(35);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    toFrame(36);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->getPositionX(), 30);

    // One long step runs every repetition it passes, once each.
    count = 0;
    Node* m = addNode();
    start(m, Repeat::create(body(), 5));
    toFrame(0);
    // Far beyond the 1 s that five rounds take. The count must stop at 5, and the moves must add
    // up to 5 * 10 = 50.
    step(100.0);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(m->getPositionX(), 50);

    // An instant repeated runs all its repetitions on frame 0.
    count = 0;
    Node* k = addNode();
    // The body has no length, so the rounds cannot be told apart by elapsed time and the count
    // alone must end them.
    start(k, Repeat::create(CallFunc::create([&count] { ++count; }), 4));
    toFrame(3);
    EXPECT_EQ(count, 4);
}

TEST_F(ActionTest, RepeatOfTheLargestCountKeepsItsPhaseForMinutes) {
    // The hint bubble's wobble: four 0.2 s turns repeated 4294967295 times.
    auto wobble = [] {
        return Sequence::create(RotateTo::create(0.2, -5), RotateTo::create(0.2, 0), RotateTo::create(0.2, 5),
                                RotateTo::create(0.2, 0));
    };
    RefPtr<Repeat> r = Repeat::create(wobble(), 4294967295u);
    // About 3.4e9 s. A float can hold such a length only to the nearest 256 s, so it has to be
    // kept as a double.
    EXPECT_DOUBLE_EQ(r->getDuration(), 0.8 * 4294967295.0);
    Node* n = addNode();
    start(n, r.get());
    const int tenMinutes = 36000;  // 750 whole wobbles
    // 0.1 s is half way through the first turn, from 0 to -5, hence -2.5. Time is summed over
    // 36000 frames, so the tolerance is wider than elsewhere.
    toFrame(tenMinutes + 6);       // 0.1 s into a wobble
    EXPECT_NEAR(n->getRotation(), -2.5, 1e-3);
    toFrame(tenMinutes + 30);  // 0.5 s: half way from 0 to 5
    EXPECT_NEAR(n->getRotationSkewY(), 2.5, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

// Small errors would add up if each cycle started from a slightly wrong time or place. After 2000
// cycles of 36 frames the positions are therefore compared exactly.
TEST_F(ActionTest, RepeatForeverDoesNotDriftOverManyCycles) {
    Node* wobble = addNode({384, 512});
    Node* rays = addNode();
    wobble->runAction(
        RepeatForever::create(Sequence::create(MoveBy::create(0.3, {10, 0}), MoveBy::create(0.3, {-10, 0}))));
    // Resets the counter for both nodes: the wobble was given its action just before, and no frame
    // has run since.
    start(rays, RepeatForever::create(RotateBy::create(4.0, 360)));
    const int cycles = 2000;  // of the wobble: 1200 s, 300 turns of the rays
    toFrame(36 * cycles);
    EXPECT_EQ(wobble->getPositionX(), 384);
    // The angle is not wrapped at 360: 300 turns of 4 s add up to 108000 degrees.
    EXPECT_EQ(rays->getRotation(), 300 * 360);
    // 18 frames are 0.3 s, the turning point of the wobble, where x is 384 + 10.
    toFrame(36 * cycles + 18);
    EXPECT_EQ(wobble->getPositionX(), 394);
    // 120 frames are 2 s, half a turn of the rays.
    toFrame(36 * cycles + 120);
    EXPECT_NEAR(rays->getRotation(), 300 * 360 + 180, 1e-2);
    EXPECT_EQ(wobble->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(rays->getNumberOfRunningActions(), 1u);

    // A long step runs every repetition it passes, then the rhythm goes on.
    int count = 0;
    Node* ticker = addNode();
    start(ticker, RepeatForever::create(
                      Sequence::create(DelayTime::create(0.5), CallFunc::create([&] { ++count; }))));
    toFrame(0);
    // 10 s hold 20 rounds of 0.5 s and leave nothing over, so the next call is due exactly 30
    // frames later: not on the 29th, but on the 30th.
    step(10.0);
    EXPECT_EQ(count, 20);
    toFrame(frame_ + 29);
    EXPECT_EQ(count, 20);
    toFrame(frame_ + 1);
    EXPECT_EQ(count, 21);
}

// --- concurrent and stopped actions ------------------------------------------------------------

TEST_F(ActionTest, ConcurrentMovesAddUpAndKeepOutsideMoves) {
    Node* n = addNode({10, 10});
    n->runAction(MoveBy::create(0.5, {100, 0}));
    start(n, MoveBy::create(0.5, {0, 50}));
    toFrame(15);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-4);
    EXPECT_NEAR(n->getPositionY(), 35, 1e-4);
    // Moves (60, 35) to (55, 40); the second halves of both moves then add 50 and 25, giving (105,
    // 65).
    n->setPosition(n->getPosition() + Vec2(-5, 5));  // a drag in the middle is kept
    toFrame(30);
    EXPECT_NEAR(n->getPositionX(), 105, 1e-4);
    EXPECT_NEAR(n->getPositionY(), 65, 1e-4);
}

TEST_F(ActionTest, StoppingLeavesTheNodeWhereItStands) {
    Node* n = addNode();
    Action* tagged = FadeOut::create(1.0);
    tagged->setTag(7);
    n->runAction(tagged);
    n->runAction(RepeatForever::create(RotateBy::create(1.0, 360)));
    start(n, MoveTo::create(1.0, {600, 0}));
    toFrame(10);
    // Compared by address while the manager still holds the action. After the stop by tag the
    // pointer must not be used.
    EXPECT_EQ(n->getActionByTag(7), tagged);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    toFrame(20);
    EXPECT_EQ(n->getOpacity(), 213);  // 255 - 255 * 10 / 60 = 212.5, rounded up; frozen since frame 10
    const Vec2 pos = n->getPosition();
    const float rot = n->getRotation();
    // 20 of 60 frames of a move to 600 give 200, so stopping the fade did not disturb the other
    // actions.
    EXPECT_NEAR(pos.x, 200, 1e-3);
    n->stopAllActions();
    // Runs past the time at which the 1 s move would have ended, so an action that was still alive
    // would show in the position or the rotation.
    toFrame(90);
    EXPECT_EQ(n->getPosition(), pos);
    EXPECT_EQ(n->getRotation(), rot);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SettingsRowUnfoldsAndFoldsBackExactlyOntoTheGear) {
    // Each item: a pause, show, then two pairs of 0.2 s jumps of d (up 25, then down 25).
    const Vec2 gear(-335, 460);
    // Step of one jump for each item. Four jumps make the row, so the first item ends 4 * 109 =
    // 436 to the right of the gear.
    const float ds[] = {109, 95, 72, 48, 25};
    // In frames the pauses are 3, 3, 6, 9 and 12. With 48 frames of jumps after them, the last
    // item lands on frame 60, which is where the later 12 + 48 comes from.
    const double pauses[] = {0.05, 0.05, 0.1, 0.15, 0.2};
    // Used for both directions: a negative d folds the row back along the same path, with the same
    // pauses.
    auto jumps = [](double pause, float d) {
        return Sequence::create(DelayTime::create(pause), Show::create(),
                                Repeat::create(Sequence::create(JumpBy::create(0.2, {d, 0}, 25, 1),
                                                                JumpBy::create(0.2, {d, 0}, -25, 1)),
                                               2));
    };
    std::vector<Node*> items;
    for (int i = 0; i < 5; ++i) {
        items.push_back(addNode(gear));
        items.back()->setVisible(false);
    }
    // The rounds build on each other's end positions, so a rounding error left by one would grow
    // over the 20 and fail the exact comparisons.
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 5; ++i) items[i]->runAction(jumps(pauses[i], ds[i]));
        // The five actions went in through runAction, so the counter is reset by hand to make the
        // next frame their frame 0.
        frame_ = -1;
        toFrame(3);  // camera: 0.05 s pause, then its first jump starts
        EXPECT_TRUE(items[0]->isVisible());
        // Checked in the first round only, because nothing hides the items again afterwards.
        if (round == 0) {
            EXPECT_FALSE(items[4]->isVisible());  // shown after its longer pause
        }
        toFrame(3 + 6);  // the top of the camera's first arc
        EXPECT_NEAR(items[0]->getPositionY(), gear.y + 25, 1e-3);
        toFrame(3 + 48);
        EXPECT_EQ(items[0]->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(items[0]->getPosition(), Vec2(gear.x + 4 * ds[0], gear.y));
        toFrame(12 + 48);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(items[i]->getPosition(), Vec2(gear.x + 4 * ds[i], gear.y));
        for (int i = 0; i < 5; ++i) items[i]->runAction(jumps(pauses[i], -ds[i]));
        frame_ = -1;
        toFrame(12 + 48);
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(items[i]->getPosition(), gear) << "round " << round << " item " << i;
    }
}

// --- call-backs that change the world ------------------------------------------------------

TEST_F(ActionTest, CallBackRemovingItsOwnTargetFreesItSafely) {
    bool destroyed = false;
    Probe* p = Probe::create(&destroyed);
    scene_->addChild(p);
    // A second, endless action on the same node, so that the removal has to clear more than the
    // sequence that caused it.
    p->runAction(RepeatForever::create(RotateBy::create(1.0, 90)));
    start(p, Sequence::create(MoveBy::create(0.1, {10, 0}), CallFunc::create([p] { p->removeFromParent(); }),
                              MoveBy::create(0.1, {10, 0})));
    toFrame(5);
    EXPECT_FALSE(destroyed);
    toFrame(6);
    EXPECT_TRUE(destroyed);
    toFrame(20);
    EXPECT_EQ(manager()->getTargetCount(), 0u);

    bool gone = false;
    Probe* q = Probe::create(&gone);
    scene_->addChild(q);
    // FAIL() marks the part after RemoveSelf as one that must not be reached: removing the node
    // also ends the sequence.
    start(q,
          Sequence::create(DelayTime::create(0.1), RemoveSelf::create(), CallFunc::create([] { FAIL(); })));
    toFrame(6);
    EXPECT_TRUE(gone);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

// The manager's list changes while it is being walked: one call-back stops nodes already stepped,
// the node in hand and one still to come, and removes a fourth.
TEST_F(ActionTest, CallBackStoppingActionsOfItsOwnAndOtherNodes) {
    Node* before = addNode();
    Node* self = addNode();
    Node* after = addNode();
    bool gone = false;
    Probe* doomed = Probe::create(&gone);
    scene_->addChild(doomed);
    // The order of these runAction calls matters for the numbers below: "before" is stepped ahead
    // of self, and "after" behind it. Each moves or turns by 1 per frame, so the order shows as 30
    // against 29.
    before->runAction(MoveBy::create(1.0, {60, 0}));
    self->runAction(RepeatForever::create(RotateBy::create(1.0, 60)));
    after->runAction(MoveBy::create(1.0, {0, 60}));
    doomed->runAction(RepeatForever::create(MoveBy::create(1.0, {1, 1})));
    int fired = 0;
    // Added after the rotation of the same node, which therefore gets its step on frame 30 before
    // the call-back stops it and ends on 30 degrees.
    start(self, Sequence::create(DelayTime::create(0.5), CallFunc::create([&] {
                                     ++fired;
                                     before->stopAllActions();
                                     self->stopAllActions();
                                     after->stopAllActions();
                                     doomed->removeFromParent();
                                 }),
                                 MoveBy::create(1.0, {500, 500})));
    toFrame(30);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(gone);
    // "before" was stepped on frame 30 ahead of the call-back, "after" was stopped first.
    EXPECT_NEAR(before->getPositionX(), 30, 1e-4);
    EXPECT_NEAR(after->getPositionY(), 29, 1e-4);
    EXPECT_NEAR(self->getRotation(), 30, 1e-3);
    // A further 30 frames must change nothing, including the 500-unit move that waited behind the
    // call-back.
    toFrame(60);
    EXPECT_NEAR(before->getPositionX(), 30, 1e-4);
    EXPECT_NEAR(after->getPositionY(), 29, 1e-4);
    EXPECT_EQ(self->getPosition(), Vec2(0, 0));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(manager()->getTargetCount(), 0u);
}

// An action started inside a call-back takes that frame as its frame 0, whatever the node's place
// in the list. The three 0.5 s moves start on frame 12, so they are half way on 27 and done on 42.
TEST_F(ActionTest, ActionStartedByACallBackKeepsFrameTiming) {
    Node* a = addNode();
    Node* earlier = addNode();  // already stepped this frame when the call-back runs
    earlier->runAction(DelayTime::create(5));
    Node* b = addNode();
    int restartedAt = -1;
    start(b, Sequence::create(DelayTime::create(0.2), CallFunc::create([&] {
                                  // Must come before the new runAction, or it would stop the new
                                  // sequence as well. It also ends the sequence this call-back
                                  // belongs to.
                                  b->stopAllActions();
                                  b->runAction(
                                      Sequence::create(MoveBy::create(0.5, {30, 0}),
                                                       CallFunc::create([&] { restartedAt = frame_; })));
                                  // This node already has an action and was stepped earlier in the
                                  // frame, while a, on the next line, has had none so far. Both
                                  // must keep the same timing as b.
                                  earlier->runAction(MoveBy::create(0.5, {0, 30}));
                                  a->runAction(MoveBy::create(0.5, {0, 30}));
                              })));
    toFrame(12);
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    // Still 0: starting on this frame must not add this frame's time to the move.
    EXPECT_EQ(b->getPositionX(), 0);
    toFrame(27);
    EXPECT_NEAR(b->getPositionX(), 15, 1e-4);
    EXPECT_NEAR(a->getPositionY(), 15, 1e-4);
    EXPECT_NEAR(earlier->getPositionY(), 15, 1e-4);
    toFrame(42);
    EXPECT_EQ(restartedAt, 42);
    EXPECT_EQ(a->getPositionY(), 30);
}

TEST_F(ActionTest, CallBackReplacingTheSceneCleansTheOldOne) {
    bool gone = false;
    Probe* p = Probe::create(&gone);
    scene_->addChild(p);
    p->runAction(RepeatForever::create(RotateBy::create(1.0, 90)));
    Node* n = addNode();
    // Held by a RefPtr because the director does not take the scene until frame 6, and the frames
    // before that drain the autorelease pool.
    RefPtr<Scene> next = Scene::create();
    Node* survivor = Node::create();
    next->addChild(survivor);
    survivor->runAction(MoveBy::create(0.5, {50, 0}));  // paused until the new scene runs
    // The lambda keeps a plain pointer; next, declared above, keeps the scene alive beyond the
    // call.
    start(n, Sequence::create(DelayTime::create(0.1), CallFunc::create([s = next.get()] {
                                  Director::getInstance()->replaceScene(s);
                              }),
                              MoveBy::create(1.0, {100, 0})));
    scene_ = nullptr;  // the director owns it; it goes with the replacement
    toFrame(6);
    EXPECT_TRUE(gone);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next.get());
    EXPECT_EQ(survivor->getPositionX(), 0);
    // If frame 7, the first after the replacement, is the survivor's frame 0, its 0.5 s end on
    // frame 37.
    toFrame(6 + 31);
    EXPECT_EQ(survivor->getPositionX(), 50);
    EXPECT_EQ(manager()->getTargetCount(), 0u);
}

// --- ownership and pausing -------------------------------------------------------------------

TEST_F(ActionTest, FinishedActionsAndTheirPartsAreReleased) {
    Node* n = addNode();
    RefPtr<MoveBy> part = MoveBy::create(0.1, {1, 0});
    RefPtr<Sequence> whole = Sequence::create(part.get(), DelayTime::create(0.1));
    start(n, whole.get());
    // Two frames drain the pool's references, so a count above 1 now means that the manager holds
    // the sequence.
    toFrame(1);
    EXPECT_GT(whole->getReferenceCount(), 1u);
    toFrame(12);
    EXPECT_EQ(whole->getReferenceCount(), 1u);  // the manager let go
    EXPECT_EQ(part->getReferenceCount(), 2u);   // still held by the sequence
    // The sequence is freed here and lets go of its parts, which leaves the test as the only
    // holder of the first one.
    whole.reset();
    EXPECT_EQ(part->getReferenceCount(), 1u);
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsOffStageAndDieWithIt) {
    // No parent holds this node for much of the test, so the RefPtr has to, through the drains and
    // the removal.
    RefPtr<Node> n = Node::create();
    start(n.get(), MoveBy::create(0.5, {50, 0}));
    toFrame(20);
    EXPECT_EQ(n->getPositionX(), 0);  // not in the running scene: paused
    scene_->addChild(n.get());
    // The action has not advanced yet, so its frame 0 is the first frame on stage, not the one run
    // after start.
    frame_ = -1;
    toFrame(15);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-4);
    n->removeFromParentAndCleanup(false);  // off stage, actions kept but paused
    toFrame(40);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-4);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    scene_->addChild(n.get());
    // 15 frames are left, and they end on 40 + 15 = 55: coming back on stage costs no second frame
    // 0.
    toFrame(55);
    EXPECT_EQ(n->getPositionX(), 50);

    // A node dropped with actions still on it takes them along.
    {
        bool gone = false;
        Probe* p = Probe::create(&gone);
        // A running action must not keep its node alive; if it did, the node would outlast the
        // drain below.
        p->runAction(RepeatForever::create(RotateBy::create(1.0, 90)));
        toFrame(frame_ + 1);  // the frame drains the autorelease pool
        EXPECT_TRUE(gone);
    }
    EXPECT_EQ(manager()->getTargetCount(), 0u);
}

// --- frame animation ---------------------------------------------------------------------------

Color4B red(int, int) {
    return {255, 0, 0, 255};
}
Color4B green(int, int) {
    return {0, 255, 0, 255};
}
Color4B blue(int, int) {
    return {0, 0, 255, 255};
}

// Adds three one-colour pictures in a temporary folder and makes that folder the only search path.
// The tests can then tell frames apart by name, size or pixel.
class AnimateTest : public ActionTest {
  protected:
    void SetUp() override {
        // Must come before the rest of the set-up. Skipping returns from here, but gtest still
        // calls TearDown, which has to cope with a half-prepared fixture.
        if (!test::ensureGL()) GTEST_SKIP() << "no GL here";
        ActionTest::SetUp();
        dir_ = test::makeTempDir("animate");
        // The three pictures differ in size, so a change of frame can also be seen in the sprite's
        // content size.
        test::writePng(dir_ + "/anim_red.png", 8, 8, red);
        test::writePng(dir_ + "/anim_green.png", 16, 8, green);
        test::writePng(dir_ + "/anim_blue.png", 4, 4, blue);
        oldPaths_ = FileUtils::instance().getSearchPaths();
        FileUtils::instance().setSearchPaths({dir_});
    }
    void TearDown() override {
        // An empty dir_ means that SetUp was skipped before the old paths were saved; writing
        // oldPaths_ back then would wipe the search paths.
        if (!dir_.empty()) FileUtils::instance().setSearchPaths(oldPaths_);
        ActionTest::TearDown();
    }
    // Looks frames up by file name in the shared cache, so the tests call it after a sprite or
    // animation has used that file.
    static SpriteFrame* frame(const char* name) {
        return SpriteFrameCache::instance().getSpriteFrameByName(name);
    }
    std::string dir_;
    std::vector<std::string> oldPaths_;
};

TEST_F(AnimateTest, FramesFollowTimeAndMissingOnesAreLeftOut) {
    Animation* anim =
        Animation::createWithFileNames({"anim_red.png", "anim_not_there.png", "anim_green.png"}, 0.1, 2);
    // The missing picture takes up no time either: 2 frames of 0.1 s in 2 loops last 0.4 s, not
    // 0.6 s.
    ASSERT_EQ(anim->getFrames().size(), 2u);
    EXPECT_DOUBLE_EQ(anim->getDuration(), 0.4);
    // Starts on a picture that is not in the animation, so the check on frame 0 proves that the
    // first frame is set at once.
    Sprite* s = Sprite::create("anim_blue.png");
    s->setPosition(384, 512);
    scene_->addChild(s);
    start(s, Animate::create(anim));
    struct At {
        int frame;
        const char* shown;
    };
    // Each picture lasts 6 frames, and the rows sit on both sides of a change: 5 and 6, then 11
    // and 12, where the second loop begins. The action ends on frame 24, so the row for 30 shows
    // that the last picture stays.
    const At table[] = {{0, "anim_red.png"},    {5, "anim_red.png"},  {6, "anim_green.png"},
                        {11, "anim_green.png"}, {12, "anim_red.png"}, {18, "anim_green.png"},
                        {30, "anim_green.png"}};
    for (const At& at : table) {
        toFrame(at.frame);
        EXPECT_TRUE(s->isFrameDisplayed(frame(at.shown)))
            << "frame " << at.frame << " should show " << at.shown;
    }
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    // Real pixels: the sprite draws its last frame.
    const auto pixels = test::renderToPixels(scene_);
    EXPECT_EQ(test::pixelAt(pixels, 384, 512), (Color4B{0, 255, 0, 255}));
}

TEST_F(AnimateTest, RestoreOriginalFrameAndEndlessLoops) {
    Sprite* s = Sprite::create("anim_blue.png");
    scene_->addChild(s);
    Animation* once = Animation::createWithFileNames({"anim_red.png", "anim_green.png"}, 0.1);
    once->setRestoreOriginalFrame(true);
    start(s, Animate::create(once));
    toFrame(6);
    EXPECT_TRUE(s->isFrameDisplayed(frame("anim_green.png")));
    // On frame 12 the animation ends and the sprite's own picture comes back, along with its 4 by
    // 4 size.
    toFrame(12);
    EXPECT_TRUE(s->isFrameDisplayed(frame("anim_blue.png")));
    EXPECT_EQ(s->getContentSize(), Size(4, 4));

    // The vacuum's flow: three frames of 0.2 s, forever; the same frame every 0.6 s.
    Animation* flow =
        Animation::createWithFileNames({"anim_red.png", "anim_green.png", "anim_blue.png"}, 0.2);
    start(s, RepeatForever::create(Animate::create(flow)));
    const char* order[] = {"anim_red.png", "anim_green.png", "anim_blue.png"};
    for (int k = 0; k < 300; ++k) {
        // 3 frames after a change of picture, clear of the boundary, so rounding cannot decide the
        // result. The 300 pictures of 12 frames cover one minute, or 100 cycles.
        toFrame(k * 12 + 3);
        ASSERT_TRUE(s->isFrameDisplayed(frame(order[k % 3]))) << "frame " << frame_;
    }
    // Stopping restores nothing here: the sprite keeps the frame it shows.
    s->stopAllActions();
    EXPECT_TRUE(s->isFrameDisplayed(frame(order[299 % 3])));
}

TEST_F(AnimateTest, AnimationOfMissingFramesLeavesTheSpriteWorking) {
    Sprite* s = Sprite::create("anim_red.png");
    s->setPosition(100, 100);
    scene_->addChild(s);
    Animation* none = Animation::createWithFileNames({"anim_gone1.png", "anim_gone2.png"}, 0.1);
    EXPECT_TRUE(none->getFrames().empty());
    // With no frames the animation has no length, so an endless repeat of it must not loop forever
    // inside a single frame.
    s->runAction(RepeatForever::create(Animate::create(none)));
    start(s, Animate::create(Animation::createWithFileNames({"anim_gone1.png"}, 0.1)));
    toFrame(30);
    EXPECT_TRUE(s->isFrameDisplayed(frame("anim_red.png")));
    EXPECT_EQ(s->getNumberOfRunningActions(), 1u);  // the endless one
    // The endless action is still running here and must not undo a picture set from outside.
    s->setSpriteFrame(frame("anim_green.png"));
    const auto pixels = test::renderToPixels(scene_);
    // Rows of the image count from the top and node positions from the bottom, so y = 100 is read
    // at 1024 - 100.
    EXPECT_EQ(test::pixelAt(pixels, 100, 1024 - 100), (Color4B{0, 255, 0, 255}));

    // A frame animation on a node that is not a sprite only waits.
    Node* plain = addNode();
    start(plain, Sequence::create(Animate::create(Animation::createWithFileNames({"anim_red.png"}, 0.25)),
                                  MoveBy::create(0.0, {1, 0})));
    // The animation keeps its 0.25 s, 15 frames, even with no sprite to change. The move behind it
    // has length 0 and acts on the very frame on which the wait ends.
    toFrame(14);
    EXPECT_EQ(plain->getPositionX(), 0);
    toFrame(15);
    EXPECT_EQ(plain->getPositionX(), 1);
}

}  // namespace
