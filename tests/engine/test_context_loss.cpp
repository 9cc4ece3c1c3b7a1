// A lost GL context while the game goes on: the context is really thrown away and a new one
// made (tests::recreateContext), and what was on screen must come back from the engine's own
// records: pictures from their files, pictures made from pixels, render targets' kept pixels,
// and an owner's redraw where a target's pixels were not kept.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/events/Events.h"
#include "eng/nodes/Layer.h"
#include "eng/nodes/RenderTexture.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"
#include "eng/renderer/GLContext.h"
#include "eng/renderer/Renderer.h"
#include "eng/renderer/Texture2D.h"

using namespace eng;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255}, kClear{0, 0, 0, 0};

Color4B checker(int x, int y) {
    return (x + y) % 2 ? kRed : kGreen;
}

class ContextLossTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::ensureGL()) GTEST_SKIP() << "no GL here";
        dir_ = test::makeTempDir("ctxloss");
        FileUtils::instance().setSearchPaths({dir_});
        test::writePng(dir_ + "checker.png", 4, 4, checker);
        test::writePng(dir_ + "blue.png", 8, 8, [](int, int) { return kBlue; });
    }
    void TearDown() override {
        GLContext::setLossPossible(false);
        TextureCache::instance().removeAll();
        test::resetDirector();
    }
    // Loses the context the way a phone does: the engine is told, the context goes, a new one
    // comes, the engine is told again.
    static void loseAndRestore() {
        GLContext::lost();
        ASSERT_TRUE(GLContext::isLost());
        ASSERT_TRUE(test::recreateContext());
        // Names in the new context start again from the bottom: a texture that kept its old
        // name would now show this one.
        GLuint decoy = 0;
        glGenTextures(1, &decoy);
        const uint8_t yellow[4] = {255, 255, 0, 255};
        glBindTexture(GL_TEXTURE_2D, decoy);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, yellow);
        GLContext::restored();
        EXPECT_FALSE(GLContext::isLost());
    }
    // Fills a target with one colour, then draws a sprite of blue.png into it at p.
    static void paint(RenderTexture* rt, Color4B fill, Vec2 p) {
        rt->beginWithClear(fill.r / 255.0f, fill.g / 255.0f, fill.b / 255.0f, fill.a / 255.0f);
        RefPtr<Sprite> s = Sprite::create("blue.png");
        s->setPosition(p.x, p.y);
        s->visit(*Director::getInstance()->getRenderer());
        rt->end();
        Director::getInstance()->getRenderer()->render();
    }
    static Color4B at(const std::vector<uint8_t>& f, int x, int yTop) { return test::pixelAt(f, x, yTop); }
    std::string dir_;
};

TEST_F(ContextLossTest, EveryPictureAndTargetComesBackInANewContext) {
    RefPtr<Layer> root = Layer::create();
    // A picture from a file, shown with nearest filtering (which must come back too).
    Sprite* fromFile = Sprite::create("checker.png");
    fromFile->getTexture()->setLinearFilter(false);
    fromFile->setScale(20);
    fromFile->setPosition(100, 900);
    root->addChild(fromFile);
    // A picture made from pixels in memory (no file to read again).
    Image img;
    img.width = img.height = 2;
    img.rgba = {255, 255, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 0, 255};
    Sprite* fromPixels = Sprite::createWithTexture(Texture2D::createWithImage(img));
    fromPixels->getTexture()->setLinearFilter(false);
    fromPixels->setScale(40);
    fromPixels->setPosition(300, 900);
    root->addChild(fromPixels);
    // A drawing surface that keeps its pixels (the studio's canvas).
    RenderTexture* canvas = RenderTexture::create(200, 200);
    ASSERT_NE(canvas, nullptr);
    paint(canvas, kRed, {50, 150});
    canvas->setPosition(150, 400);
    root->addChild(canvas);
    // A photo: its target is gone, a sprite holds only the texture.
    Sprite* photo = nullptr;
    {
        RefPtr<RenderTexture> shot = RenderTexture::create(100, 100);
        paint(shot.get(), kGreen, {20, 80});
        photo = Sprite::createWithTexture(shot->getTexture());
    }
    photo->setFlippedY(true);
    photo->setPosition(450, 400);
    root->addChild(photo);
    // A target its owner can draw again: it says so and redraws when asked.
    RenderTexture* cached = RenderTexture::create(100, 100);
    cached->setContentPolicy(RenderTexture::ContentPolicy::Redraw);
    int redraws = 0;
    cached->setContentLostCallback([&](RenderTexture* rt) {
        ++redraws;
        paint(rt, kYellow, {70, 30});
    });
    paint(cached, kYellow, {70, 30});
    cached->setPosition(650, 400);
    root->addChild(cached);
    const std::vector<uint8_t> before = test::renderToPixels(root.get());
    // What each picture shows, held as literals: the comparison below is then not of two blanks.
    EXPECT_EQ(at(before, 70, 1024 - 930), kGreen);
    EXPECT_EQ(at(before, 90, 1024 - 930), kRed);
    EXPECT_EQ(at(before, 270, 1024 - 930), kYellow);
    EXPECT_EQ(at(before, 270, 1024 - 870), kBlue);
    EXPECT_EQ(at(before, 60, 1024 - 310), kRed);
    EXPECT_EQ(at(before, 100, 1024 - 450), kBlue);
    EXPECT_EQ(at(before, 405, 1024 - 435), kGreen);
    EXPECT_EQ(at(before, 420, 1024 - 430), kBlue);
    EXPECT_EQ(at(before, 670, 1024 - 380), kBlue);
    EXPECT_EQ(at(before, 690, 1024 - 380), kYellow);

    // The canvas and the photo are kept; the redrawn target is not copied.
    EXPECT_TRUE(GLContext::hasUnsavedTargets());
    EXPECT_EQ(GLContext::saveTargetContents(), 2);
    EXPECT_FALSE(GLContext::hasUnsavedTargets());
    const uint32_t generation = GLContext::generation();
    loseAndRestore();
    EXPECT_EQ(GLContext::generation(), generation + 1);
    EXPECT_EQ(redraws, 1);
    const std::vector<uint8_t> after = test::renderToPixels(root.get());
    EXPECT_TRUE(after == before) << "the picture after a new context differs";
    EXPECT_EQ(at(after, 70, 1024 - 930), kGreen);
    EXPECT_EQ(at(after, 420, 1024 - 430), kBlue);
    // Drawing goes on in the new context.
    paint(canvas, kGreen, {150, 50});
    const std::vector<uint8_t> painted = test::renderToPixels(root.get());
    EXPECT_EQ(at(painted, 60, 1024 - 310), kGreen);
    EXPECT_EQ(at(painted, 200, 1024 - 350), kBlue);
}

TEST_F(ContextLossTest, ATargetDrawnAfterItsLastCopyComesBackAsThatCopyAndSaysSo) {
    RefPtr<RenderTexture> canvas = RenderTexture::create(64, 64);
    ASSERT_TRUE(canvas);
    int lost = 0;
    canvas->setContentLostCallback([&](RenderTexture*) { ++lost; });
    paint(canvas.get(), kRed, {-100, -100});  // all red
    ASSERT_EQ(GLContext::saveTargetContents(), 1);
    paint(canvas.get(), kGreen, {-100, -100});  // not copied
    loseAndRestore();
    EXPECT_EQ(lost, 1);
    std::vector<uint8_t> px;
    ASSERT_TRUE(canvas->readPixels(px));
    EXPECT_EQ((Color4B{px[0], px[1], px[2], px[3]}), kRed);
    // A target never drawn into comes back transparent, which is what it was: nothing to tell.
    RefPtr<RenderTexture> blank = RenderTexture::create(8, 8);
    int blankLost = 0;
    blank->setContentLostCallback([&](RenderTexture*) { ++blankLost; });
    loseAndRestore();
    EXPECT_EQ(blankLost, 0);
    ASSERT_TRUE(blank->readPixels(px));
    EXPECT_EQ((Color4B{px[0], px[1], px[2], px[3]}), kClear);
}

TEST_F(ContextLossTest, WhereLossIsPossibleTheDirectorKeepsATargetOnceTheFingerLifts) {
    Scene* scene = Scene::create();
    RenderTexture* canvas = RenderTexture::create(32, 32);
    scene->addChild(canvas);
    Director* d = Director::getInstance();
    d->runWithScene(scene);
    EventDispatcher& events = *d->getEventDispatcher();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    events.addEventListenerWithSceneGraphPriority(listener, scene);
    d->mainLoop(0, true);

    // Off (the desktop): nothing is copied behind the game's back.
    paint(canvas, kRed, {-100, -100});
    d->mainLoop(1.0 / 60, true);
    EXPECT_TRUE(GLContext::hasUnsavedTargets());

    GLContext::setLossPossible(true);
    events.dispatchTouch(TouchPhase::Began, 0, {10, 10});
    paint(canvas, kGreen, {-100, -100});
    d->mainLoop(1.0 / 60, true);
    EXPECT_TRUE(GLContext::hasUnsavedTargets()) << "copied while the finger is still down";
    events.dispatchTouch(TouchPhase::Ended, 0, {10, 10});
    d->mainLoop(1.0 / 60, true);
    EXPECT_FALSE(GLContext::hasUnsavedTargets());

    loseAndRestore();
    std::vector<uint8_t> px;
    ASSERT_TRUE(canvas->readPixels(px));
    EXPECT_EQ((Color4B{px[0], px[1], px[2], px[3]}), kGreen);
    // While the context is lost, frames step the game and draw nothing.
    GLContext::lost();
    const double t = d->getTotalTime();
    d->mainLoop(1.0 / 60, true);
    EXPECT_GT(d->getTotalTime(), t);
    ASSERT_TRUE(test::recreateContext());
    GLContext::restored();
}

}  // namespace
