// Pose math: world transforms of bone chains, attachment corners with trimming and rotation,
// and the atlas text format.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "SkelTestUtil.h"
#include "skel/AnimationState.h"
#include "skel/Skeleton.h"

using namespace skel;

namespace {

TEST(Pose, TwoBoneWorldTransform) {
    // root at (10, 20) turned 30 degrees; its child 100 along root's x axis, turned 60 more and
    // stretched 2x along its own x. By hand: child origin = (10 + 100 cos 30, 20 + 100 sin 30)
    // = (96.6025, 70); child axes: x -> (0, 2), y -> (-1, 0); so (5, 3) lands at (93.6025, 80).
    SkeletonData* data = skeltest::makeData(R"({
      "bones": [ { "name": "root", "x": 10, "y": 20, "rotation": 30 },
                 { "name": "child", "parent": "root", "x": 100, "rotation": 60, "scaleX": 2 },
                 { "name": "sheared", "shearY": -30 } ] })");
    ASSERT_NE(data, nullptr);
    Skeleton sk(data);
    const Bone& child = sk.bones()[1];
    EXPECT_NEAR(child.worldX, 96.6025f, 1e-3f);
    EXPECT_NEAR(child.worldY, 70.0f, 1e-3f);
    EXPECT_NEAR(child.a, 0.0f, 1e-5f);
    EXPECT_NEAR(child.c, 2.0f, 1e-5f);
    EXPECT_NEAR(child.b, -1.0f, 1e-5f);
    EXPECT_NEAR(child.d, 0.0f, 1e-5f);
    EXPECT_NEAR(child.worldRotationX(), 90.0f, 1e-3f);
    const eng::Vec2 p = child.localToWorld({5, 3});
    EXPECT_NEAR(p.x, 93.6025f, 1e-3f);
    EXPECT_NEAR(p.y, 80.0f, 1e-3f);

    // Shearing y by -30 degrees leans the y axis to (cos 60, sin 60) and keeps x.
    const Bone& sheared = sk.bones()[2];
    EXPECT_NEAR(sheared.localToWorld({0, 1}).x, 0.5f, 1e-5f);
    EXPECT_NEAR(sheared.localToWorld({0, 1}).y, 0.8660254f, 1e-5f);
    EXPECT_NEAR(sheared.localToWorld({1, 0}).x, 1.0f, 1e-5f);

    // A change of the parent moves the child once world transforms are recomputed.
    sk.bones()[0].rotation = 0;
    sk.updateWorldTransform();
    EXPECT_NEAR(child.worldX, 110.0f, 1e-3f);
    EXPECT_NEAR(child.worldY, 20.0f, 1e-3f);
    sk.setToSetupPose();
    sk.updateWorldTransform();
    EXPECT_NEAR(child.worldX, 96.6025f, 1e-3f);
}

TEST(Pose, TrimmedRotatedRegionCornersAndTextureCoordinates) {
    // "trim": 10x6 picture cut from a 20x10 original at (4, 2) from its top-left, stored turned
    // on the page. Untrimmed box [-10, 10] x [-5, 5]; trimmed: x -6..4, y -3..3.
    SkeletonData* data = skeltest::makeData(R"({
      "bones": [ { "name": "root" } ],
      "slots": [ { "name": "a", "bone": "root", "attachment": "trim" },
                 { "name": "b", "bone": "root", "attachment": "big" },
                 { "name": "c", "bone": "root", "attachment": "turned" } ],
      "skins": { "default": {
        "a": { "trim": {} },
        "b": { "big": { "path": "trim", "width": 40, "height": 20 } },
        "c": { "turned": { "path": "trim", "x": 100, "rotation": 90 } } } } })");
    ASSERT_NE(data, nullptr);
    Skeleton sk(data);
    float v[8];
    struct Case {
        int slot;
        float expected[8];
    } cases[] = {
        {0, {-6, -3, 4, -3, -6, 3, 4, 3}},
        {1, {-12, -6, 8, -6, -12, 6, 8, 6}},
        {2, {103, -6, 103, 4, 97, -6, 97, 4}},  // (x, y) -> (100 - y, x)
    };
    for (const Case& c : cases) {
        const Slot& s = sk.slots()[static_cast<size_t>(c.slot)];
        ASSERT_NE(s.attachment, nullptr);
        Skeleton::computeVertices(s, sk.bones()[0], v);
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(v[i], c.expected[i], 1e-4f) << "slot " << c.slot << " value " << i;
    }
    // Turned 90 degrees clockwise on the page: 6 wide, 10 high at (32, 0) of 64x64.
    const AtlasRegion& r = *sk.slots()[0].attachment->region;
    EXPECT_TRUE(r.rotated);
    const float u[4] = {0.5f, 0.5f, 0.59375f, 0.59375f};
    const float vv[4] = {0.0f, 0.15625f, 0.0f, 0.15625f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(r.u[i], u[i]);
        EXPECT_FLOAT_EQ(r.v[i], vv[i]);
    }
    eng::Rect box;
    ASSERT_TRUE(sk.bounds(box));
    EXPECT_EQ(box, eng::Rect(-12, -6, 115, 12));
}

TEST(Atlas, ParsesPagesRegionsAndSkipsBadLines) {
    Atlas* atlas = Atlas::createFromText(R"(# comment
tc-atlas 1
page one.png w=32 h=16
region a x=0 y=0 w=16 h=16
region outside x=20 y=0 w=16 h=16
region badnum x=zero y=0 w=4 h=4
page two.png w=8 h=8
region b x=2 y=2 w=4 h=2 ow=6 oh=4 ox=1 oy=1
mystery line
)",
                                         "pages/", "test.atlas");
    ASSERT_EQ(atlas->pages().size(), 2u);
    EXPECT_EQ(atlas->pages()[0].file, "pages/one.png");
    ASSERT_EQ(atlas->regions().size(), 2u);
    const AtlasRegion* a = atlas->findRegion("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->page, 0);
    EXPECT_FLOAT_EQ(a->u[1], 0.5f);  // br
    EXPECT_FLOAT_EQ(a->v[1], 1.0f);
    EXPECT_FLOAT_EQ(a->v[2], 0.0f);  // tl: v runs down the page
    const AtlasRegion* b = atlas->findRegion("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->page, 1);
    EXPECT_EQ(b->originalWidth, 6);
    EXPECT_EQ(b->offsetY, 1);
    EXPECT_EQ(atlas->findRegion("outside"), nullptr);
    EXPECT_EQ(atlas->findRegion("badnum"), nullptr);

    EXPECT_TRUE(
        Atlas::createFromText("not an atlas\nregion a x=0 y=0 w=1 h=1", "", "junk")->regions().empty());
    EXPECT_TRUE(Atlas::createFromText("", "", "empty")->pages().empty());
}

TEST(SkeletonJson, BadInputIsSurvived) {
    // Not JSON, wrong root, wrong format marker: no data.
    EXPECT_EQ(skeltest::makeData("{ not json"), nullptr);
    EXPECT_EQ(skeltest::makeData("[1, 2]"), nullptr);
    EXPECT_EQ(skeltest::makeData(R"({"format": "something-else"})"), nullptr);
    // Wrong types and unknown names: the usable rest is kept.
    SkeletonData* data = skeltest::makeData(R"({
      "bones": [ { "name": "root", "x": "far" }, { "name": "orphan", "parent": "nobody" }, 7, { "name": "root" } ],
      "slots": [ { "name": "s", "bone": "ghost" }, { "name": "t", "bone": "orphan", "attachment": "missing", "color": "zz" } ],
      "skins": { "default": { "t": { "missing": { "path": "no-such-region" } }, "u": {} } },
      "animations": { "A": { "bones": { "ghost": { "rotate": [ { "time": 0 } ] },
                                         "orphan": { "wiggle": [], "rotate": [ { "time": 1 }, { "time": 0.5 } ] } },
                             "slots": { "t": { "color": "oops" } } } } })",
                                            skeltest::kAtlas, "bad.json");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->bones().size(), 2u);
    EXPECT_EQ(data->bones()[0].x, 0.0f);
    EXPECT_EQ(data->bones()[1].parent, -1);  // unknown parent: made a root
    ASSERT_EQ(data->slots().size(), 1u);
    EXPECT_EQ(data->slots()[0].color, Rgba{});
    const Animation* a = data->findAnimation("A");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->timelines.size(), 1u);
    EXPECT_EQ(a->timelines[0].times.size(), 1u);  // the out-of-order key was dropped
    Skeleton sk(data);
    EXPECT_EQ(sk.slots()[0].attachment, nullptr);
    applyAnimation(*a, 2.0f, sk);
}

}  // namespace
