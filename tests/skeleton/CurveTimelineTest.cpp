// Curves and timelines against values worked out by hand.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "SkelTestUtil.h"
#include "skel/AnimationState.h"
#include "skel/Curve.h"
#include "skel/Skeleton.h"

using namespace skel;

namespace {

// The expected value is the eased fraction between two keys, which can lie outside 0 to 1 when a
// bezier overshoots.
struct CurveCase {
    const char* what;
    Curve curve;
    float t;
    float expected;
};

// Only time is clamped, not the result: control y of 2 twice gives 0.75 + 0.75 + 0.125 = 1.625 at
// the middle. A stepped curve stays at 0 right up to the next key. With control points (0, 0) and
// (1, 1) x and y are the same polynomial, so the result equals t even though x(u) is flat at both
// ends.
TEST(Curve, ValuesAtChosenTimes) {
    // Bezier with control x at 1/3 and 2/3 has x(u) = u, so y(t) is the y polynomial itself:
    // y(0.25) = 3 * 0.75 * 0.0625 * 1 + 0.015625 = 0.15625 for y1 = 0, y2 = 1.
    // With x1 = 0.42, x2 = 1: x(0.5) = 3*.25*.5*.42 + 3*.5*.25 + .125 = 0.6575 and y(0.5) = 0.5
    // for y1 = 0, y2 = 1, so the solver must find u = 0.5 from t = 0.6575.
    const CurveCase cases[] = {
        {"linear mid", Curve::linear(), 0.25f, 0.25f},
        {"linear clamps", Curve::linear(), 1.5f, 1.0f},
        {"stepped holds", Curve::stepped(), 0.99f, 0.0f},
        {"stepped at start", Curve::stepped(), 0.0f, 0.0f},
        {"bezier x=u", Curve::bezier(1.0f / 3, 0, 2.0f / 3, 1), 0.25f, 0.15625f},
        {"bezier x=u mid", Curve::bezier(1.0f / 3, 0, 2.0f / 3, 1), 0.5f, 0.5f},
        {"bezier ease-in", Curve::bezier(0.42f, 0, 1, 1), 0.6575f, 0.5f},
        {"bezier overshoot y", Curve::bezier(1.0f / 3, 2, 2.0f / 3, 2), 0.5f, 3 * .25f * .5f * 2 * 2 + .125f},
        {"bezier flat x ends", Curve::bezier(0, 0, 1, 1), 0.5f, 0.5f},
        {"bezier end", Curve::bezier(0.42f, 0, 0.58f, 1), 1.0f, 1.0f},
        {"bezier start", Curve::bezier(0.42f, 0, 0.58f, 1), 0.0f, 0.0f},
    };
    for (const CurveCase& c : cases) EXPECT_NEAR(c.curve.apply(c.t), c.expected, 1e-4f) << c.what;
}

// With both control x values within 0 to 1, x(u) never turns back, so each time has one answer.
// Here -1 becomes 0 and 2 becomes 1.
TEST(Curve, ControlXIsClampedSoTheSolverStaysMonotonic) {
    const Curve c = Curve::bezier(-1, 0, 2, 1);
    EXPECT_EQ(c.cx1, 0.0f);
    EXPECT_EQ(c.cx2, 1.0f);
    // Starts below every expected value, so the first sample passes whatever its rounding.
    float last = -1;
    for (int i = 0; i <= 100; ++i) {
        const float v = c.apply(static_cast<float>(i) / 100.0f);
        // The small slack allows for rounding in the solved value between neighbouring samples.
        EXPECT_GE(v, last - 1e-5f);
        last = v;
    }
}

// Lin, Step and Bez have the same two keys and differ only in the curve. Move starts its translate
// keys at 0.5 s but its scale keys at 0, so an early time finds one keyed and the other not yet.
const char* kTimelineJson = R"({
  "bones": [ { "name": "root" }, { "name": "b", "parent": "root", "x": 10, "y": 5, "rotation": 30, "scaleX": 2 } ],
  "slots": [ { "name": "s", "bone": "b", "color": "ffffff80", "attachment": "sq" } ],
  "skins": { "default": { "s": { "sq": {}, "other": { "path": "sq", "width": 4, "height": 4 } } } },
  "animations": {
    "Lin": { "bones": { "b": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ] } } },
    "Step": { "bones": { "b": { "rotate": [ { "time": 0, "angle": 0, "curve": "stepped" }, { "time": 1, "angle": 90 } ] } } },
    "Bez": { "bones": { "b": { "rotate": [ { "time": 0, "angle": 0, "curve": [0.3333333, 0, 0.6666667, 1] },
                                            { "time": 1, "angle": 90 } ] } } },
    "Move": { "bones": { "b": {
        "translate": [ { "time": 0.5, "x": 0, "y": 0 }, { "time": 1.5, "x": 20, "y": -40 } ],
        "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 2, "x": 3, "y": 0.5 } ] } } },
    "Paint": { "slots": { "s": {
        "color": [ { "time": 0, "color": "ff000000" }, { "time": 1, "color": "0000ffff" } ],
        "attachment": [ { "time": 0.5, "name": "other" }, { "time": 1, "name": null } ] } } }
  }
})";

// The expected numbers are the bone's final local values, with the set-up pose already worked in,
// not the offsets written in the keys.
struct PoseCase {
    const char* animation;
    float time;
    float rotation, x, y, scaleX, scaleY;
};

// Rotation and translation add to the set-up pose, scale multiplies it. Move at 1 s is halfway
// between its keys: (10, -20) added to (10, 5) gives (20, -15), and (2, 0.75) times (2, 1) gives
// (4, 0.75).
TEST(Timeline, BoneValuesAtChosenTimes) {
    SkeletonData* data = skeltest::makeData(kTimelineJson);
    ASSERT_NE(data, nullptr);
    // Set-up pose of b: x 10, y 5, rotation 30, scale (2, 1). Bone timelines are relative to it.
    const PoseCase cases[] = {
        {"Lin", 0.0f, 30, 10, 5, 2, 1},
        {"Lin", 0.5f, 75, 10, 5, 2, 1},
        {"Lin", 2.0f, 120, 10, 5, 2, 1},  // past the last key: the last value
        {"Step", 0.99f, 30, 10, 5, 2, 1},
        {"Step", 1.0f, 120, 10, 5, 2, 1},
        {"Bez", 0.25f, 30 + 90 * 0.15625f, 10, 5, 2, 1},
        {"Move", 0.25f, 30, 10, 5, 2.5f, 0.9375f},  // before the first translate key: set-up
        {"Move", 1.0f, 30, 20, -15, 4, 0.75f},
        {"Move", 1.5f, 30, 30, -35, 5, 0.625f},
    };
    for (const PoseCase& c : cases) {
        // A new skeleton starts in the set-up pose. A reused one would bring the last case's
        // values along, and the check before the first translate key could not be relied on.
        Skeleton sk(data);
        applyAnimation(*data->findAnimation(c.animation), c.time, sk);
        const Bone& b = sk.bones()[1];
        const std::string where = std::string(c.animation) + " @" + std::to_string(c.time);
        EXPECT_NEAR(b.rotation, c.rotation, 1e-3f) << where;
        EXPECT_NEAR(b.x, c.x, 1e-4f) << where;
        EXPECT_NEAR(b.y, c.y, 1e-4f) << where;
        EXPECT_NEAR(b.scaleX, c.scaleX, 1e-4f) << where;
        EXPECT_NEAR(b.scaleY, c.scaleY, 1e-4f) << where;
    }
}

TEST(Timeline, SlotColourAndAttachmentSwitches) {
    SkeletonData* data = skeltest::makeData(kTimelineJson);
    ASSERT_NE(data, nullptr);
    const Animation& paint = *data->findAnimation("Paint");
    // Paint states no duration of its own, so it comes from its latest key, at 1 s.
    EXPECT_FLOAT_EQ(paint.duration, 1.0f);

    Skeleton sk(data);
    const Slot& s = sk.slots()[0];
    EXPECT_NEAR(s.color.a, 128.0f / 255.0f, 1e-6f);
    ASSERT_NE(s.attachment, nullptr);
    EXPECT_EQ(s.attachment->name, "sq");

    applyAnimation(paint, 0.25f, sk);
    // Keyed colour replaces the slot's own rather than tinting it: a quarter of the way from
    // ff000000 to 0000ffff the alpha is 0.25, with no trace of the set-up 128/255.
    EXPECT_NEAR(s.color.r, 0.75f, 1e-5f);
    EXPECT_NEAR(s.color.b, 0.25f, 1e-5f);
    EXPECT_NEAR(s.color.a, 0.25f, 1e-5f);
    EXPECT_EQ(s.attachment->name, "sq");  // before the first attachment key: unchanged

    // A key counts from exactly its own time on.
    applyAnimation(paint, 0.5f, sk);
    ASSERT_NE(s.attachment, nullptr);
    EXPECT_EQ(s.attachment->name, "other");
    applyAnimation(paint, 1.0f, sk);
    EXPECT_EQ(s.attachment, nullptr);
    // The name index must be cleared along with the pointer; -1 stands for no attachment.
    EXPECT_EQ(s.attachmentName, -1);

    sk.setSlotsToSetupPose();
    ASSERT_NE(s.attachment, nullptr);
    EXPECT_EQ(s.attachment->name, "sq");
    // The last key had left red at 0, so this shows that the colour is restored as well as the
    // attachment.
    EXPECT_NEAR(s.color.r, 1.0f, 1e-6f);
}

// The result is the index of the last key at or before the time: -1 ahead of the first key, and
// the last index, 3, however far past the end.
TEST(Timeline, KeysAreFoundByBinarySearchAtBoundaries) {
    Timeline tl;
    tl.times = {0.0f, 0.5f, 0.5f, 2.0f};
    EXPECT_EQ(tl.keyBefore(-0.1f), -1);
    EXPECT_EQ(tl.keyBefore(0.0f), 0);
    EXPECT_EQ(tl.keyBefore(0.49f), 0);
    EXPECT_EQ(tl.keyBefore(0.5f), 2);  // two keys at one time: the later one wins (a jump)
    EXPECT_EQ(tl.keyBefore(5.0f), 3);
}

}  // namespace
