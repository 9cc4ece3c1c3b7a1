// Scene changes, the fade transition, one-shot schedules and the design resolution.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Trace.h"
#include "eng/nodes/Layer.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"
#include "eng/platform/GLView.h"
#include "eng/renderer/Texture2D.h"

using namespace eng;

namespace {

// Drives scene changes through the Director one fixed 1/60 s frame at a time and checks what runs,
// what is traced and which textures stay cached. NamedLayer's factory wraps one layer in a scene,
// and the layer's type name is what the tests later read back as the scene's name. The fixture
// resets the director around its tests and stores each "scene" trace event with the frame it
// arrived on. The design resolution test runs without the fixture, so it puts the view's sizes
// back itself.
class NamedLayer final : public Layer {
  public:
    explicit NamedLayer(const char* n) : name_(n) {}
    const char* typeName() const override { return name_; }
    static Scene* scene(const char* n) {
        Scene* s = Scene::create();
        auto* l = new NamedLayer(n);
        l->init();
        // Hands the creation reference to the autorelease pool; the scene takes its own in
        // addChild, so the layer then lives as long as the scene does.
        l->autorelease();
        s->addChild(l);
        return s;
    }

  private:
    // The pointer is kept, not the text, so the name must outlive the layer; string literals do.
    const char* name_;
};

class DirectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::resetDirector();
        // Set after the reset, so nothing the reset might trace lands in scenes_.
        Trace::setSink([this](const char* ev, const nlohmann::json& f) {
            if (std::string(ev) == "scene") scenes_.push_back({frame_, f});
        });
    }
    void TearDown() override {
        // The sink captures this, so it has to go before the fixture does, and before the reset
        // can trace into it.
        Trace::setSink({});
        test::resetDirector();
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counting before the loop runs makes a callback in the first step see frame 1.
            ++frame_;
            Director::getInstance()->mainLoop(1.0 / 60, false);
        }
    }
    int frame_ = 0;
    std::vector<std::pair<int, nlohmann::json>> scenes_;
};

}  // namespace

TEST_F(DirectorTest, OneShotAfterOnePointFiveSecondsFiresOnFrameNinety) {
    Scene* s = NamedLayer::scene("First");
    Director::getInstance()->runWithScene(s);
    int firedAt = -1;
    s->scheduleOnce([&](float) { firedAt = frame_; }, 1.5f, "open");
    step(120);
    // 1.5 s at 60 frames a second is 90 frames. The 30 further steps would overwrite firedAt if
    // the callback ran again in them.
    EXPECT_EQ(firedAt, 90);
}

TEST_F(DirectorTest, ReplaceSceneSwapsAtTheNextFrameAndReleasesTheOld) {
    Scene* first = NamedLayer::scene("First");
    // Keeps the old scene alive after the director lets go, so its state and count can still be
    // read.
    RefPtr<Scene> watch = first;
    Director::getInstance()->runWithScene(first);
    bool dropped = false;
    first->scheduleOnce([&](float) { dropped = true; }, 1.0f, "late");
    Director::getInstance()->replaceScene(NamedLayer::scene("Second"));
    step(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->screenName(), "Second");
    EXPECT_FALSE(watch->isRunning());
    EXPECT_EQ(watch->getReferenceCount(), 1u);  // only this test holds it
    // 90 frames are 1.5 s, well past the 1 s at which the old scene's timer was due.
    step(90);
    EXPECT_FALSE(dropped);  // the old scene's timer went with it
    ASSERT_EQ(scenes_.size(), 2u);
    EXPECT_EQ(scenes_[0].second["name"], "First");
    EXPECT_EQ(scenes_[1].second["name"], "Second");
    EXPECT_EQ(scenes_[1].second["transition"], "none");
}

TEST_F(DirectorTest, FadeThroughWhiteHandsOverAfterItsDuration) {
    Director::getInstance()->runWithScene(NamedLayer::scene("Room"));
    Scene* next = NamedLayer::scene("Hunt");
    Director::getInstance()->replaceSceneWithFade(next, 0.1f, Color3B::white());
    step(1);
    ASSERT_EQ(scenes_.size(), 2u);
    EXPECT_EQ(scenes_[1].second["name"], "Hunt");
    EXPECT_EQ(scenes_[1].second["transition"], "fade");
    // The duration starts as a float, and 0.1f widened to double is not exactly 0.1, hence the
    // tolerance.
    EXPECT_NEAR(scenes_[1].second["duration"].get<double>(), 0.1, 1e-6);
    // While the fade runs, the incoming scene already counts as running but is not yet the
    // director's running scene.
    EXPECT_NE(Director::getInstance()->getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
    step(6);  // 0.1 s
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
}

TEST(GLViewDesign, ExactFitStretchesEachAxisAndConvertsTouches) {
    if (!test::ensureGL()) GTEST_SKIP();
    GLView* v = Director::getInstance()->getOpenGLView();
    // The view is shared with other tests, so both sizes are saved here and restored at the end;
    // the checks between are EXPECTs, which let the test reach that point even when one fails.
    const Size oldFrame = v->getFrameSize();
    const Size oldDesign = v->getDesignResolutionSize();
    v->setFrameSize(1080, 1920);
    v->setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(768, 1024));
    EXPECT_FLOAT_EQ(v->getScaleX(), 1080.0f / 768.0f);
    EXPECT_FLOAT_EQ(v->getScaleY(), 1920.0f / 1024.0f);
    // The scales are 1.40625 and 1.875, so 540 / 1.40625 = 384 across and 480 / 1.875 = 256 down
    // from the top, which y up turns into 1024 - 256 = 768.
    const Vec2 p = Director::getInstance()->convertToGL({540, 480});
    EXPECT_FLOAT_EQ(p.x, 384);
    EXPECT_FLOAT_EQ(p.y, 1024 - 256);
    v->setFrameSize(oldFrame.width, oldFrame.height);
    v->setDesignResolutionSize(oldDesign.width, oldDesign.height, ResolutionPolicy::ExactFit);
}

TEST_F(DirectorTest, AScenesPicturesLeaveTheCacheWithItAndSharedOnesStay) {
    ASSERT_TRUE(test::ensureGL());
    const std::string dir = test::makeTempDir("purge");
    FileUtils::instance().setSearchPaths({dir});
    auto solid = [](int, int) { return Color4B{200, 40, 40, 255}; };
    test::writePng(dir + "only_old.png", 8, 8, solid);
    test::writePng(dir + "shared.png", 8, 8, solid);
    TextureCache& cache = TextureCache::instance();

    Scene* first = NamedLayer::scene("First");
    first->addChild(Sprite::create("only_old.png"));
    first->addChild(Sprite::create("shared.png"));
    Director::getInstance()->runWithScene(first);
    step(2);
    Scene* second = NamedLayer::scene("Second");
    // Created before the change, so the incoming scene already uses shared.png when the outgoing
    // one leaves.
    second->addChild(Sprite::create("shared.png"));
    Director::getInstance()->replaceScene(second);
    step(1);
    EXPECT_EQ(cache.getTextureForKey("only_old.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("shared.png"), nullptr);
    // Asked for again, it is simply loaded again.
    const size_t loads = cache.loadCount();
    EXPECT_NE(cache.addImage("only_old.png"), nullptr);
    EXPECT_EQ(cache.loadCount(), loads + 1);
}

// Past a fade's midpoint only the incoming screen is shown: the outgoing one and its pictures go
// then, before the incoming screen's are drawn, not at the fade's end.
TEST_F(DirectorTest, AFadeLetsTheOutgoingScreensPicturesGoAtItsMidpoint) {
    ASSERT_TRUE(test::ensureGL());
    const std::string dir = test::makeTempDir("fade");
    FileUtils::instance().setSearchPaths({dir});
    test::writePng(dir + "room.png", 8, 8, [](int, int) { return Color4B{200, 40, 40, 255}; });
    test::writePng(dir + "hunt.png", 8, 8, [](int, int) { return Color4B{40, 40, 200, 255}; });
    TextureCache& cache = TextureCache::instance();
    Scene* room = NamedLayer::scene("Room");
    room->addChild(Sprite::create("room.png"));
    Director::getInstance()->runWithScene(room);
    step(1);
    Scene* hunt = NamedLayer::scene("Hunt");
    hunt->addChild(Sprite::create("hunt.png"));
    // 0.2 s is 12 frames, with the midpoint at frame 6: the checks fall after 5, 8 and 13 steps.
    Director::getInstance()->replaceSceneWithFade(hunt, 0.2f, Color3B::white());
    step(5);  // 5 of 12 frames: the room still shows
    EXPECT_NE(cache.getTextureForKey("room.png"), nullptr);
    step(3);  // past the midpoint
    EXPECT_EQ(cache.getTextureForKey("room.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("hunt.png"), nullptr);
    EXPECT_NE(Director::getInstance()->getRunningScene(), hunt) << "the fade still runs";
    step(5);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), hunt);
}
