// Drawing at the art's resolution: the size the scene target takes for a window, design and
// scale; and, through the director's own frame on real GL, a window larger than the art needs
// drawn into a target of that size (never over the GL's largest side) and shown with one
// unblended quad over the whole window, a frame that changes nothing presenting nothing, a lost
// context making the target again, and a scale of 0 drawing straight into the window.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/nodes/Layer.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"
#include "eng/platform/GLView.h"
#include "eng/renderer/GLContext.h"
#include "eng/renderer/Renderer.h"
#include "eng/renderer/SceneTarget.h"
#include "eng/renderer/Texture2D.h"

using namespace eng;

TEST(SceneTargetSize, FollowsTheDesignTimesTheScaleWithinTheFrameAndTheLargestSide) {
    using PS = SceneTarget::PixelSize;
    const struct {
        Size frame, design;
        float scale;
        int largest;
        PS size;
        bool through;
    } cases[] = {
        {{1080, 1920}, {768, 1024}, 1.0f, 0, {768, 1024}, true},        // a phone: the art's size
        {{1440, 2560}, {768, 1024}, 1.25f, 0, {960, 1280}, true},       // rounded up
        {{1080, 1920}, {768, 1024}, 1.5f, 0, {1080, 1536}, false},      // too little left to save
        {{1080, 1920}, {768, 1024}, 2.0f, 0, {1080, 1920}, false},      // no smaller: drawn directly
        {{768, 1024}, {768, 1024}, 1.0f, 0, {768, 1024}, false},        // the design size itself
        {{640, 1136}, {768, 1024}, 1.25f, 0, {640, 1136}, false},       // a small tall window
        {{640, 1136}, {768, 1024}, 1.0f, 0, {640, 1024}, false},        // ... at one unit a pixel
        {{1080, 1440}, {768, 1024}, 1.0f, 0, {768, 1024}, true},        // 1.98 times the pixels
        {{1000, 1400}, {768, 1024}, 1.0f, 0, {768, 1024}, true},        // 1.78 times
        {{980, 1400}, {768, 1024}, 1.0f, 0, {768, 1024}, false},        // 1.74 times
        {{2880, 5120}, {768, 1024}, 2.5f, 2048, {1920, 2048}, true},    // the GL's largest side
        {{1080, 1920}, {768, 1024}, 0.0f, 0, {1080, 1920}, false},      // off
        {{1080, 1920}, {0, 0}, 1.0f, 0, {1080, 1920}, false},           // no design yet
        {{1152, 1536}, {768, 1024}, 1.0f / 3.0f, 0, {256, 342}, true},  // a third, rounded up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height << " at " << c.scale);
        const PS s = SceneTarget::sizeFor(c.frame, c.design, c.scale, c.largest);
        EXPECT_EQ(s.width, c.size.width);
        EXPECT_EQ(s.height, c.size.height);
        EXPECT_EQ(SceneTarget::worthIt(c.frame, s), c.through);
    }
}

namespace {

class SceneTargetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::ensureGL()) GTEST_SKIP() << "no GL here";
        test::resetDirector();
        const std::string dir = test::makeTempDir("scene-target");
        FileUtils::instance().setSearchPaths({dir});
        test::writePng(dir + "back.png", 64, 64, [](int x, int y) {
            return Color4B{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 90, 255};
        });
        view_ = Director::getInstance()->getOpenGLView();
        saved_ = view_->getFrameSize();
        Scene* scene = Scene::create();
        back_ = Sprite::create("back.png");
        back_->setPosition(384, 512);
        back_->setScale(12, 16);  // the whole design area
        scene->addChild(back_);
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        Director* d = Director::getInstance();
        d->setSceneScale(Director::kDefaultSceneScale);
        d->getRenderer()->setSkipUnchangedFrames(false);
        Texture2D::limitLargestSide(0);
        if (view_) view_->setFrameSize(saved_.width, saved_.height);
        test::resetDirector();
        TextureCache::instance().removeAll();
    }
    static void frame() { Director::getInstance()->mainLoop(1.0 / 60.0, true); }
    static const RenderStats& stats() { return Director::getInstance()->getRenderer()->frameStats(); }
    GLView* view_ = nullptr;
    Size saved_;
    Sprite* back_ = nullptr;
};

}  // namespace

TEST_F(SceneTargetTest, ALargeWindowIsDrawnAtTheScaleAndShownWithOneUnblendedQuadOverIt) {
    Director* d = Director::getInstance();
    SceneTarget* target = d->getSceneTarget();
    const struct {
        Size frame;
        float scale;
        int largest;
        SceneTarget::PixelSize size;  // {0, 0}: drawn straight into the window
    } cases[] = {
        {{1536, 2048}, 1.0f, 0, {768, 1024}},
        {{2880, 5120}, 2.5f, 2048, {1920, 2048}},
        {{1440, 2560}, 0.0f, 0, {0, 0}},
        {{768, 1024}, 1.0f, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height << " at " << c.scale);
        view_->setFrameSize(c.frame.width, c.frame.height);
        Texture2D::limitLargestSide(c.largest);
        d->setSceneScale(c.scale);
        frame();
        const double window = static_cast<double>(c.frame.width) * c.frame.height;
        if (c.size.width > 0) {
            EXPECT_TRUE(d->isDrawingThroughSceneTarget());
            ASSERT_NE(target->texture(), nullptr);
            EXPECT_EQ(target->size(), c.size);
            EXPECT_TRUE(target->holdsFrame());
            // The scene's picture over the target, then the target over the window, unblended.
            EXPECT_DOUBLE_EQ(stats().opaquePixels,
                             static_cast<double>(c.size.width) * c.size.height + window);
            EXPECT_DOUBLE_EQ(stats().blendedPixels, 0.0);
        } else {
            EXPECT_FALSE(d->isDrawingThroughSceneTarget());
            EXPECT_EQ(target->texture(), nullptr) << "a target no frame uses is let go";
            EXPECT_DOUBLE_EQ(stats().opaquePixels, window);
        }
        if (c.largest > 0) {
            EXPECT_LE(Texture2D::stats().largestSide, c.largest);
        }
    }
}

TEST_F(SceneTargetTest, AnUnchangedFramePresentsNothingAndALostContextMakesTheTargetAgain) {
    Director* d = Director::getInstance();
    Renderer& r = *d->getRenderer();
    view_->setFrameSize(1536, 2048);
    d->setSceneScale(1.0f);
    r.setSkipUnchangedFrames(true);
    frame();
    ASSERT_TRUE(r.frameDrawn());
    const unsigned fbo = d->getSceneTarget()->framebuffer();
    ASSERT_NE(fbo, 0u);
    frame();
    EXPECT_FALSE(r.frameDrawn()) << "the same frame again";
    EXPECT_EQ(stats().drawnQuads, 0u) << "nothing drawn into the target nor over the window";
    EXPECT_TRUE(d->getSceneTarget()->holdsFrame());
    back_->setOpacity(200);  // a change: drawn into the target and shown
    frame();
    EXPECT_TRUE(r.frameDrawn());
    EXPECT_EQ(stats().drawnQuads, 2u);
    EXPECT_DOUBLE_EQ(stats().opaquePixels, 1536.0 * 2048.0);
    EXPECT_DOUBLE_EQ(stats().blendedPixels, 768.0 * 1024.0);

    GLContext::lost();
    EXPECT_FALSE(d->getSceneTarget()->holdsFrame());
    GLContext::restored();
    frame();
    EXPECT_TRUE(r.frameDrawn());
    EXPECT_TRUE(d->isDrawingThroughSceneTarget());
    EXPECT_TRUE(d->getSceneTarget()->holdsFrame());
    EXPECT_TRUE(glIsFramebuffer(d->getSceneTarget()->framebuffer()));
    EXPECT_EQ(stats().drawnQuads, 2u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
