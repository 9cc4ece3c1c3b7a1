// Real GL pixels of the two-bone test rig: the squares land where the pose puts them, take
// the node's tint and opacity, and follow an animation.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Ref.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Renderer.h"
#include "skel/SkeletonAnimation.h"

using namespace skel;

namespace {

class SkeletonRender : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!eng::test::ensureGL()) GTEST_SKIP() << "no GL context here";
        eng::FileUtils::instance().setSearchPaths({std::string(TC_TEST_DATA) + "/skeleton/"});
    }
    void TearDown() override {
        eng::test::resetDirector();
        eng::AutoreleasePool::instance().drain();
    }
};

// Window pixel of a design point (the test window is 768x1024 at the design size; rows from the top).
eng::Color4B at(const std::vector<uint8_t>& frame, float x, float y) {
    return eng::test::pixelAt(frame, static_cast<int>(x), 1023 - static_cast<int>(y));
}

TEST_F(SkeletonRender, PixelsLandWhereThePoseSays) {
    eng::RefPtr<SkeletonAnimation> node = SkeletonAnimation::createWithFile("rig.json", "rig.atlas");
    ASSERT_NE(node->getSkeletonData(), nullptr);
    node->setPosition(300, 400);

    // Set-up pose: red 40x40 centred on (300, 400); the arm bone at (400, 400) points up, so the
    // blue 20x20 square is centred 60 above it, on (400, 460).
    auto frame = eng::test::renderToPixels(node.get());
    EXPECT_EQ(at(frame, 300, 400), (eng::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(at(frame, 285, 415), (eng::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(at(frame, 400, 460), (eng::Color4B{0, 0, 255, 255}));
    EXPECT_EQ(at(frame, 325, 400).a, 0);  // just right of the red square
    EXPECT_EQ(at(frame, 400, 475).a, 0);  // just above the blue one
    EXPECT_EQ(at(frame, 460, 400).a, 0);  // where blue goes once the arm turns
    const eng::RenderStats& stats = eng::Director::getInstance()->getRenderer()->lastStats();
    EXPECT_EQ(stats.quads, 2u);
    EXPECT_EQ(stats.drawCalls, 1u);  // both slots on one page: one batch

    // "Tap" turns the arm by -90 degrees in 0.5 s: blue swings to the right, centred on (460, 400).
    node->setAnimation(0, "Tap", false);
    node->update(0.5f);
    frame = eng::test::renderToPixels(node.get());
    EXPECT_EQ(at(frame, 460, 400), (eng::Color4B{0, 0, 255, 255}));
    EXPECT_EQ(at(frame, 400, 460).a, 0);
    EXPECT_EQ(at(frame, 300, 400), (eng::Color4B{255, 0, 0, 255}));
}

TEST_F(SkeletonRender, TintAndOpacityReachEverySlot) {
    eng::RefPtr<SkeletonAnimation> node = SkeletonAnimation::createWithFile("rig.json", "rig.atlas");
    node->setPosition(300, 400);
    node->setColor({0, 255, 255});  // removes red: the red square turns black
    node->setOpacity(128);
    const auto frame = eng::test::renderToPixels(node.get());
    const eng::Color4B red = at(frame, 300, 400);
    const eng::Color4B blue = at(frame, 400, 460);
    EXPECT_EQ(red.r, 0);
    EXPECT_NEAR(red.a, 128, 2);
    EXPECT_NEAR(blue.b, 128, 2);  // premultiplied: colour scaled by alpha
    EXPECT_NEAR(blue.a, 128, 2);
}

TEST_F(SkeletonRender, EmptyNodeDrawsNothing) {
    eng::RefPtr<SkeletonAnimation> node = SkeletonAnimation::createWithFile("gone.json", "gone.atlas");
    node->setPosition(300, 400);
    const auto frame = eng::test::renderToPixels(node.get());
    EXPECT_EQ(at(frame, 300, 400).a, 0);
}

}  // namespace
