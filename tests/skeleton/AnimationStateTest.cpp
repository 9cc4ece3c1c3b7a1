// Track and queue semantics, track mixing, and independent nodes on shared data.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkelTestUtil.h"
#include "skel/AnimationState.h"
#include "skel/SkeletonAnimation.h"

using namespace skel;

namespace {

// A, B and C carry only a duration, so they exercise the clock and the queue without posing
// anything. Turn and Lift both key the arm's rotation, but only Turn keys its translation, which
// lets the mixing test tell an overridden value from one left alone.
const char* kJson = R"({
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 50 } ],
  "slots": [ { "name": "s", "bone": "arm", "attachment": "sq" } ],
  "skins": { "default": { "s": { "sq": {} } } },
  "animations": {
    "A": { "duration": 1 },
    "B": { "duration": 0.5 },
    "C": { "duration": 2 },
    "Turn": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 100 } ],
                                  "translate": [ { "time": 0, "x": 0 }, { "time": 1, "x": 10 } ] } } },
    "Lift": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": -40 } ] } } }
  }
})";

// The verbs of a small script: the first five drive an AnimationState, Expect checks it. A
// scenario is then plain data, run in order by one switch.
enum class Op { Set, Add, Advance, ClearTrack, ClearAll, Expect };
// One script line. Fields an operation has no use for keep their defaults, so a Step means
// something only together with its op.
struct Step {
    Op op;
    const char* name = "";  // animation; for Expect the expected current ("" = none)
    bool loop = false;
    // A negative value is a real delay for Add, but for Expect it means the entry's time is not
    // checked.
    float value = 0;  // delay for Add, dt for Advance, expected entry time for Expect
    int track = 0;
};
// The steps share one state, so each depends on those before it; the text only labels a failure.
struct Scenario {
    const char* what;
    std::vector<Step> steps;
};

Step set(const char* n, bool loop, int track = 0) {
    return {Op::Set, n, loop, 0, track};
}
Step add(const char* n, bool loop, float delay, int track = 0) {
    return {Op::Add, n, loop, delay, track};
}
Step adv(float dt) {
    return {Op::Advance, "", false, dt, 0};
}
// With the default time of -1 only the name is compared, for moments where the clock is not the
// point.
Step expect(const char* n, float time = -1, int track = 0) {
    return {Op::Expect, n, false, time, track};
}
Step clearTrack(int track) {
    return {Op::ClearTrack, "", false, 0, track};
}
Step clearAll() {
    return {Op::ClearAll};
}

TEST(AnimationState, QueueSemantics) {
    // A lasts 1 s, B 0.5 s, C 2 s. Expected times are the current entry's own clock.
    const Scenario scenarios[] = {
        {"set plays now", {set("A", false), expect("A", 0), adv(0.25f), expect("A", 0.25f)}},
        {"one-shot holds its end", {set("B", false), adv(3), expect("B", 3)}},
        {"add with delay 0 follows the end, carrying left-over time",
         {set("A", false), add("B", false, 0), adv(0.9f), expect("A"), adv(0.2f), expect("B", 0.1f)}},
        {"add behind a loop waits for the end of its cycle",
         {set("A", true), adv(1.5f), add("B", false, 0), adv(0.4f), expect("A", 1.9f), adv(0.2f),
          expect("B", 0.1f)}},
        {"loop then queued: first cycle ends it",
         {set("A", true), add("B", false, 0), adv(0.99f), expect("A"), adv(0.02f), expect("B", 0.01f)}},
        {"delay > 0 counts from the previous start",
         {set("C", true), add("B", false, 0.3f), adv(0.29f), expect("C"), adv(0.02f), expect("B", 0.01f)}},
        {"negative delay starts before the end",
         {set("A", false), add("B", false, -0.25f), adv(0.74f), expect("A"), adv(0.02f), expect("B", 0.01f)}},
        {"add on an empty track with a delay waits",
         {add("A", false, 0.5f), expect(""), adv(0.49f), expect(""), adv(0.02f), expect("A", 0.01f)}},
        {"add on an empty track starts at once", {add("B", false, 0), expect("B", 0)}},
        {"chain of one-shots, one long step passes several",
         {set("B", false), add("B", false, 0), add("A", false, 0), add("C", true, 0), adv(2.25f),
          expect("C", 0.25f), adv(2), expect("C", 2.25f)}},
        {"set drops the queue",
         {set("A", false), add("B", false, 0), set("C", false), adv(1.5f), expect("C", 1.5f)}},
        {"add after a finished one-shot starts now",
         {set("B", false), adv(2), add("A", false, 0), adv(0.1f), expect("A", 0.1f)}},
        {"clear track empties it",
         {set("A", true), add("B", false, 0), clearTrack(0), expect(""), adv(2), expect("")}},
        {"clear all empties every track",
         {set("A", true), set("C", true, 1), clearAll(), expect("", -1, 0), expect("", -1, 1)}},
        {"tracks run independently",
         {set("A", false), add("B", false, 0), set("C", false, 1), adv(1.25f), expect("B", 0.25f, 0),
          expect("C", 1.25f, 1)}},
        {"unknown names change nothing",
         {set("A", false), set("Nope", true), add("Nope", false, 0), adv(0.5f), expect("A", 0.5f)}},
        {"out-of-range track is refused", {set("A", false, 99), expect("", -1, 0)}},
    };
    SkeletonData* data = skeltest::makeData(kJson, skeltest::kAtlas, "queue.json");
    ASSERT_NE(data, nullptr);
    for (const Scenario& sc : scenarios) {
        // A fresh state per scenario keeps tracks and queues from leaking into the next; the
        // skeleton data is shared by them all.
        AnimationState st(data);
        // Counted from 1 and raised before the step runs, so a failure message gives the step's
        // place in the scenario's list.
        int stepNo = 0;
        for (const Step& s : sc.steps) {
            ++stepNo;
            switch (s.op) {
                case Op::Set:
                    st.setAnimation(s.track, s.name, s.loop);
                    break;
                case Op::Add:
                    st.addAnimation(s.track, s.name, s.loop, s.value);
                    break;
                case Op::Advance:
                    st.update(s.value);
                    break;
                case Op::ClearTrack:
                    st.clearTrack(s.track);
                    break;
                case Op::ClearAll:
                    st.clearTracks();
                    break;
                case Op::Expect: {
                    EXPECT_EQ(st.getCurrentName(s.track), s.name) << sc.what << ", step " << stepNo;
                    const TrackEntry* e = st.getCurrent(s.track);
                    // An empty track has no entry to read a time from, so there the name check
                    // above stands alone.
                    if (e && s.value >= 0) {
                        // The clock is a sum of float steps, with left-over time carried between
                        // entries, so it is compared with a tolerance.
                        EXPECT_NEAR(e->time, s.value, 1e-4) << sc.what << ", step " << stepNo;
                    }
                    break;
                }
            }
        }
    }
}

// Tells the entry's running clock from the time the animation is sampled at. After 2.25 s the 1 s
// A samples at 0.25 when looping, two whole cycles having dropped out, and at 1.0 when played
// once. A loop does not count as complete however many cycles have passed.
TEST(AnimationState, LoopTimeWrapsAndOneShotClamps) {
    SkeletonData* data = skeltest::makeData(kJson, skeltest::kAtlas, "wrap.json");
    AnimationState st(data);
    st.setAnimation(0, "A", true);
    st.update(2.25f);
    EXPECT_NEAR(st.getCurrent(0)->animationTime(), 0.25f, 1e-5f);
    EXPECT_FALSE(st.getCurrent(0)->isComplete());
    // Setting A again replaces the looping entry with one whose clock starts at 0, so the next
    // 2.25 s are counted afresh.
    st.setAnimation(0, "A", false);
    st.update(2.25f);
    EXPECT_FLOAT_EQ(st.getCurrent(0)->animationTime(), 1.0f);
    EXPECT_TRUE(st.getCurrent(0)->isComplete());
}

// Tracks are laid over each other value by value, not pose by pose. Halfway through Turn, track 0
// gives rotation 50 and x 50 + 5 = 55; Lift on track 1 replaces the rotation with -40 and leaves x
// as it was.
TEST(AnimationState, HigherTrackOverridesWhatItKeys) {
    SkeletonData* data = skeltest::makeData(kJson, skeltest::kAtlas, "mix.json");
    SkeletonAnimation* node = SkeletonAnimation::createWithData(data);
    node->setAnimation(0, "Turn", false);
    node->setAnimation(1, "Lift", false);
    node->update(0.5f);
    Bone* arm = node->findBone("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_NEAR(arm->rotation, -40.0f, 1e-4f);  // track 1 keys rotate
    EXPECT_NEAR(arm->x, 55.0f, 1e-4f);          // only track 0 keys translate
    node->clearTrack(1);
    // A step of zero poses the bones again without moving the clock, so Turn is still at 0.5 s and
    // gives 50.
    node->update(0.0f);
    EXPECT_NEAR(arm->rotation, 50.0f, 1e-4f);  // back to track 0's value
    // With every track empty the last pose stays until the set-up pose is asked for.
    node->clearTracks();
    node->update(0.5f);
    EXPECT_NEAR(arm->rotation, 50.0f, 1e-4f);
    node->setToSetupPose();
    EXPECT_NEAR(arm->rotation, 0.0f, 1e-4f);
    // Read without another update, so going back to the set-up pose must refresh the world
    // position too, not just the local values.
    EXPECT_NEAR(arm->worldX, 50.0f, 1e-4f);
}

// The nodes share the skeleton data but keep their own tracks and bones. At 0.25 s Turn stands at
// a quarter of 100 degrees, while Lift has a single key and holds -40 throughout.
TEST(AnimationState, TwoNodesOfOneSkeletonShowDifferentAnimations) {
    SkeletonData* data = skeltest::makeData(kJson, skeltest::kAtlas, "two.json");
    SkeletonAnimation* a = SkeletonAnimation::createWithData(data);
    SkeletonAnimation* b = SkeletonAnimation::createWithData(data);
    EXPECT_EQ(a->getSkeletonData(), b->getSkeletonData());
    a->setAnimation(0, "Turn", true);
    b->setAnimation(0, "Lift", true);
    a->update(0.25f);
    b->update(0.25f);
    EXPECT_EQ(a->getCurrentName(), "Turn");
    EXPECT_EQ(b->getCurrentName(), "Lift");
    EXPECT_NEAR(a->findBone("arm")->rotation, 25.0f, 1e-4f);
    EXPECT_NEAR(b->findBone("arm")->rotation, -40.0f, 1e-4f);
    // Skins and attachments are per node too.
    EXPECT_TRUE(a->setAttachment("s", ""));
    // Taking the square off a's slot must not reach b, which would happen if the slots' current
    // state lived in the shared data.
    EXPECT_EQ(a->getSkeleton().slots()[0].attachment, nullptr);
    EXPECT_NE(b->getSkeleton().slots()[0].attachment, nullptr);
}

}  // namespace
