// Drawing only what changed gives the very picture of drawing everything: a scene whose pictures
// move, turn, fade, change colour, appear, vanish and change places, with particles, a skeleton
// and a render target drawn into, is drawn frame by frame into the window with only the changed
// rectangles redrawn into the retained picture, and each frame equals the same scene drawn whole.
// Frames where nothing changed redraw nothing; frames where one thing changed redraw a small part.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Random.h"
#include "eng/nodes/RenderTexture.h"
#include "eng/nodes/Sprite.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/platform/Director.h"
#include "eng/platform/GLView.h"
#include "eng/renderer/Renderer.h"
#include "eng/renderer/Texture2D.h"
#include "skel/SkeletonAnimation.h"

using namespace eng;

namespace {

constexpr int kW = 768, kH = 1024;
constexpr double kWindow = double{kW} * kH;

Color4B stripes(int x, int y) {
    return {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y), static_cast<uint8_t>((x + y) % 256), 255};
}
Color4B disc(int x, int y) {
    const int dx = x - 32, dy = y - 32;
    return dx * dx + dy * dy < 30 * 30
               ? Color4B{200, static_cast<uint8_t>(x * 4), 60, static_cast<uint8_t>(90 + y)}
               : Color4B{0, 0, 0, 0};
}

Renderer& renderer() {
    return *Director::getInstance()->getRenderer();
}

// The scene: an opaque background, a row of discs on one picture (one run of quads), a picture
// that moves, one that fades, one that is recoloured, one added and removed, two that change
// places, particles rising, a skeleton, and a render target shown as a sprite.
struct Scene {
    RefPtr<Node> root = Node::create();
    std::vector<Sprite*> row;
    Sprite* mover = nullptr;
    Sprite* fader = nullptr;
    Sprite* tinted = nullptr;
    Sprite* under[2] = {};
    Sprite* over[2] = {};
    RefPtr<Sprite> extra;
    ParticleSystem* particles = nullptr;
    skel::SkeletonAnimation* rig = nullptr;
    RefPtr<RenderTexture> target;
    RefPtr<Sprite> brush;

    Scene() {
        Random::seed(7);  // the same particles in both scenes
        Sprite* back = Sprite::create("back.png");
        back->setPosition(384, 512);
        back->setScale(6, 4);
        root->addChild(back);
        for (int i = 0; i < 6; ++i) {
            Sprite* d = Sprite::create("disc.png");
            d->setPosition(100.0f + 90.0f * static_cast<float>(i), 150);
            root->addChild(d);
            row.push_back(d);
        }
        mover = add("mover.png", 120, 700);
        fader = add("fader.png", 500, 620);
        fader->setScale(2.5f);
        tinted = add("tinted.png", 640, 420);
        // Two runs of two pictures each, one over the other.
        under[0] = add("under.png", 300, 420);
        under[1] = add("under.png", 200, 330);
        over[0] = add("over.png", 330, 440);
        over[1] = add("over.png", 430, 330);
        for (int i = 0; i < 2; ++i) {
            under[i]->setLocalZOrder(1);
            over[i]->setLocalZOrder(2);
        }
        extra = Sprite::create("extra.png");
        extra->setPosition(290, 170);  // over the row
        particles = ParticleSystem::create("rise.plist");
        particles->setPosition(200, 850);
        root->addChild(particles);
        rig = skel::SkeletonAnimation::createWithFile("rig.json", "rig.atlas");
        rig->setPosition(520, 820);
        root->addChild(rig);
        target = RenderTexture::create(64, 64);
        target->setPosition(680, 960);
        root->addChild(target.get());
        brush = Sprite::create("disc.png");
        brush->setPosition(32, 32);
    }
    Sprite* add(const char* file, float x, float y) {
        Sprite* s = Sprite::create(file);
        s->setPosition(x, y);
        root->addChild(s);
        return s;
    }
};

// What happens before each frame; `part` is the most of the window the frame may redraw (0:
// nothing at all).
struct Step {
    const char* change;
    void (*apply)(Scene&);
    double part;
};
const Step kSteps[] = {
    {"first frame", [](Scene&) {}, 1.0},
    {"nothing", [](Scene&) {}, 0},
    {"a picture moves", [](Scene& s) { s.mover->setPosition(150, 690); }, 0.03},
    {"nothing", [](Scene&) {}, 0},
    // What does not change under it becomes a cached layer, composed while only the moving
    // picture's rectangle is redrawn, and drawn from in the next rectangles elsewhere.
    {"the picture moves on", [](Scene& s) { s.mover->setPosition(160, 690); }, 0.03},
    {"the picture moves on", [](Scene& s) { s.mover->setPosition(170, 690); }, 0.03},
    {"the picture moves on", [](Scene& s) { s.mover->setPosition(180, 690); }, 0.03},
    {"a picture fades", [](Scene& s) { s.fader->setOpacity(90); }, 0.05},
    {"a picture appears", [](Scene& s) { s.root->addChild(s.extra.get()); }, 0.02},
    {"a picture vanishes", [](Scene& s) { s.extra->removeFromParent(); }, 0.02},
    {"one of a run of pictures moves", [](Scene& s) { s.row[3]->setPosition(372, 170); }, 0.02},
    {"a picture turns", [](Scene& s) { s.mover->setRotation(30); }, 0.03},
    {"a picture is recoloured",
     [](Scene& s) {
         s.tinted->setColor({255, 80, 80});
     },
     0.02},
    {"nothing", [](Scene&) {}, 0},
    {"one of a run of pictures vanishes", [](Scene& s) { s.row[1]->setVisible(false); }, 0.02},
    {"two runs of pictures change places, a picture of each moving",
     [](Scene& s) {
         for (Sprite* p : s.under) p->setLocalZOrder(2);
         for (Sprite* p : s.over) p->setLocalZOrder(1);
         s.under[1]->setPositionX(190);
         s.over[1]->setPositionX(440);
     },
     0.1},
    {"a picture goes fully transparent", [](Scene& s) { s.tinted->setOpacity(0); }, 0.02},
    {"the render target is drawn into",
     [](Scene& s) {
         s.target->begin();
         s.brush->visit(renderer());
         s.target->end();
     },
     0.02},
    {"the target's new contents", [](Scene&) {}, 0.02},
    {"nothing", [](Scene&) {}, 0},
    {"particles rise", [](Scene& s) { s.particles->update(0.5f); }, 0.1},
    {"particles rise", [](Scene& s) { s.particles->update(1.0f / 60.0f); }, 0.1},
    {"the skeleton moves",
     [](Scene& s) {
         s.rig->setAnimation(0, "Tap", false);
         s.rig->update(0.25f);
     },
     0.05},
    {"the skeleton moves", [](Scene& s) { s.rig->update(0.25f); }, 0.05},
    {"nothing", [](Scene&) {}, 0},
    {"the whole scene moves", [](Scene& s) { s.root->setPosition(3, -2); }, 1.0},
    {"nothing", [](Scene&) {}, 0},
    {"then a picture moves", [](Scene& s) { s.mover->setPosition(220, 690); }, 0.03},
    {"nothing", [](Scene&) {}, 0},
};

class DamageMatch : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::ensureGL(kW, kH)) GTEST_SKIP() << "no GL here";
        dir_ = test::makeTempDir("damage");
        FileUtils::instance().setSearchPaths(
            {dir_, std::string(TC_TEST_DATA) + "/skeleton/", std::string(TC_TEST_DATA) + "/particles/"});
        test::writePng(dir_ + "back.png", 128, 256, stripes);
        for (const char* name :
             {"disc.png", "mover.png", "fader.png", "tinted.png", "under.png", "over.png", "extra.png"})
            test::writePng(dir_ + name, 64, 64, disc);
        // As headless runs draw.
        renderer().setDrawDirectlyWhenMostChanged(false);
    }
    void TearDown() override {
        renderer().setDrawOnlyChanges(false);
        renderer().setSkipUnchangedFrames(false);
        renderer().setDrawDirectlyWhenMostChanged(true);
        TextureCache::instance().removeAll();
        test::resetDirector();
    }
    // One window frame as the director draws it (the renderer clears the window), read back.
    static std::vector<uint8_t> window(Node* root) {
        Director* d = Director::getInstance();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        d->getOpenGLView()->applyViewport();
        renderer().setProjection(d->windowProjection());
        root->visit(renderer());
        static constexpr Color4F kBlack{0, 0, 0, 1};
        renderer().renderFrame(&kBlack);
        renderer().endFrame();
        std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    static int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int most = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            most = std::max(most, std::abs(int{a[i]} - int{b[i]}));
        return most;
    }
    // Every frame of the steps drawn whole.
    static std::vector<std::vector<uint8_t>> drawnWhole() {
        renderer().setDrawOnlyChanges(false);
        Scene s;
        std::vector<std::vector<uint8_t>> frames;
        for (const Step& step : kSteps) {
            step.apply(s);
            frames.push_back(window(s.root.get()));
        }
        return frames;
    }
    std::string dir_;
};

TEST_F(DamageMatch, OnlyWhatChangedIsRedrawnAndEachFrameEqualsTheSceneDrawnWhole) {
    const auto whole = drawnWhole();
    // As headless runs draw (every frame shown, each through the retained picture), and as a
    // window draws (unchanged frames skipped, frames where most of the window changed drawn
    // directly).
    for (const bool skipping : {false, true}) {
        SCOPED_TRACE(skipping ? "unchanged frames skipped (a window)" : "every frame shown (headless)");
        renderer().setDrawOnlyChanges(true);
        renderer().setSkipUnchangedFrames(skipping);
        renderer().setDrawDirectlyWhenMostChanged(skipping);
        renderer().redrawWholeNextFrame();
        Scene s;
        // A frame where most of the window changed is drawn directly, not into the retained
        // picture; the next one drawn then draws the whole picture once, whatever changed.
        bool afterWhole = false;
        for (size_t k = 0; k < std::size(kSteps); ++k) {
            const Step& step = kSteps[k];
            SCOPED_TRACE(testing::Message() << "frame " << k << ": " << step.change);
            step.apply(s);
            const std::vector<uint8_t> shown = window(s.root.get());
            const RenderStats& stats = renderer().frameStats();
            EXPECT_LE(stats.redrawnPixels,
                      afterWhole && renderer().frameDrawn() ? kWindow : step.part * kWindow);
            if (step.part > 0) {
                EXPECT_GT(stats.redrawnPixels, 0.0);
                EXPECT_TRUE(renderer().frameDrawn());
            } else {
                if (!afterWhole) {
                    EXPECT_EQ(stats.redrawnRects, 0u);
                }
                EXPECT_EQ(renderer().frameDrawn(), !skipping);
            }
            if (renderer().frameDrawn()) afterWhole = stats.redrawnPixels == kWindow;
            EXPECT_LE(stats.redrawnRects, static_cast<uint32_t>(DamageRegion::kMaxRects));
            EXPECT_LE(largestDifference(shown, whole[k]), 1);
        }
        renderer().setDrawOnlyChanges(false);
    }
}

// The retained picture follows what takes the window's pixels from it: a lost context, a
// window of another size, and being turned off.
TEST_F(DamageMatch, TheRetainedPictureIsDrawnWholeAgainWhenItCannotBeTrusted) {
    renderer().setDrawOnlyChanges(true);
    renderer().redrawWholeNextFrame();
    Scene s;
    // Drawn directly, then into the picture whole, then nothing.
    for (int i = 0; i < 3; ++i) window(s.root.get());
    ASSERT_EQ(renderer().frameStats().redrawnPixels, 0.0);
    // A lost and restored context: the picture is gone with it.
    GLContext::lost();
    GLContext::restored();
    auto shown = window(s.root.get());
    EXPECT_EQ(renderer().frameStats().redrawnPixels, kWindow);
    renderer().setDrawOnlyChanges(false);
    EXPECT_LE(largestDifference(shown, window(s.root.get())), 1);
    // Turned off and on again: drawn whole first.
    renderer().setDrawOnlyChanges(true);
    window(s.root.get());
    EXPECT_EQ(renderer().frameStats().redrawnPixels, kWindow);
    // A window too large for the GL's textures is drawn whole, without a retained picture, though
    // only a picture moved.
    for (int i = 0; i < 2; ++i) window(s.root.get());
    ASSERT_EQ(renderer().frameStats().redrawnPixels, 0.0);
    Texture2D::limitLargestSide(512);
    s.mover->setPosition(200, 600);
    shown = window(s.root.get());
    EXPECT_EQ(renderer().frameStats().redrawnPixels, kWindow);
    Texture2D::limitLargestSide(0);
    renderer().setDrawOnlyChanges(false);
    EXPECT_LE(largestDifference(shown, window(s.root.get())), 1);
}

}  // namespace
