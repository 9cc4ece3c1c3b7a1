// The renderer's savings, read back from real GL: pictures that cannot be seen are not drawn,
// opaque ones are drawn unblended, and unchanged runs of the window's pictures are drawn from
// cached layers that follow every change at once. Each is checked against the same frame drawn
// plainly (every picture as queued, blended).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>

#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/nodes/Layer.h"
#include "eng/nodes/RenderTexture.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"
#include "eng/platform/GLView.h"
#include "eng/renderer/GLContext.h"
#include "eng/renderer/Renderer.h"
#include "eng/renderer/Texture2D.h"

using namespace eng;

namespace {

Color4B opaqueStripes(int x, int y) {
    return {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y), static_cast<uint8_t>((x + y) % 256), 255};
}
Color4B translucentDisc(int x, int y) {
    const int dx = x - 32, dy = y - 32;
    const bool in = dx * dx + dy * dy < 30 * 30;
    return in ? Color4B{200, static_cast<uint8_t>(x * 4), 60, static_cast<uint8_t>(90 + y)}
              : Color4B{0, 0, 0, 0};
}

class RenderSavingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::ensureGL()) GTEST_SKIP() << "no GL here";
        dir_ = test::makeTempDir("savings");
        FileUtils::instance().setSearchPaths({dir_});
        test::writePng(dir_ + "back.png", 128, 256, opaqueStripes);
        test::writePng(dir_ + "disc.png", 64, 64, translucentDisc);
        test::writePng(dir_ + "mover.png", 64, 64, translucentDisc);
        renderer().setPlainDrawing(false);
    }
    void TearDown() override {
        renderer().setPlainDrawing(false);
        renderer().setSkipUnchangedFrames(false);
        TextureCache::instance().removeAll();
        test::resetDirector();
    }
    static Renderer& renderer() { return *Director::getInstance()->getRenderer(); }
    // An opaque picture over the whole window, added to `root`.
    static Sprite* addCover(Node* root) {
        Sprite* back = Sprite::create("back.png");
        back->setPosition(384, 512);
        back->setScale(6, 4);
        root->addChild(back);
        return back;
    }

    // One window frame as the director draws it (cached layers on unless plain), read back.
    static std::vector<uint8_t> frame(Node* root, bool plain = false) {
        renderer().setPlainDrawing(plain);
        Director* d = Director::getInstance();
        GLView* view = d->getOpenGLView();
        const int w = static_cast<int>(view->getFrameSize().width),
                  h = static_cast<int>(view->getFrameSize().height);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        view->applyViewport();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer().setProjection(d->windowProjection());
        root->visit(renderer());
        renderer().renderFrame();
        renderer().endFrame();
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        renderer().setPlainDrawing(false);
        return px;
    }
    // Largest difference of one channel between two frames.
    static int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int most = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            most = std::max(most, std::abs(int{a[i]} - int{b[i]}));
        return most;
    }
    std::string dir_;
};

TEST_F(RenderSavingsTest, WhatCannotBeSeenIsNotDrawnAndTheFrameStaysTheSame) {
    struct Case {
        const char* name;
        void (*set)(Sprite*);
        uint32_t quads;
    };
    const Case cases[] = {
        {"seen", [](Sprite*) {}, 1},
        {"opacity 0", [](Sprite* s) { s->setOpacity(0); }, 0},
        {"scale 0", [](Sprite* s) { s->setScale(0); }, 0},
        {"off the window", [](Sprite* s) { s->setPosition(-200, 512); }, 0},
        {"one pixel on the window", [](Sprite* s) { s->setPosition(-31, 512); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> root = Node::create();
        Sprite* s = Sprite::create("disc.png");
        s->setPosition(384, 512);
        c.set(s);
        root->addChild(s);
        const auto plain = frame(root.get(), true);
        const auto fast = frame(root.get());
        EXPECT_EQ(renderer().frameStats().drawnQuads, c.quads);
        EXPECT_LE(largestDifference(plain, fast), 1);
    }
    // A render target with nothing in it is not drawn; once drawn into, it is.
    RefPtr<RenderTexture> rt = RenderTexture::create(64, 64);
    ASSERT_TRUE(rt);
    rt->setPosition(384, 512);
    frame(rt.get());
    EXPECT_EQ(renderer().frameStats().drawnQuads, 0u);
    RefPtr<Sprite> disc = Sprite::create("disc.png");
    disc->setPosition(32, 32);
    rt->begin();
    disc->visit(renderer());
    rt->end();
    frame(rt.get());  // the drawing and the target's sprite in the same frame
    EXPECT_EQ(renderer().frameStats().drawnQuads, 2u);
    rt->clear(0, 0, 0, 0);
    frame(rt.get());
    EXPECT_EQ(renderer().frameStats().drawnQuads, 0u);
}

TEST_F(RenderSavingsTest, OpaquePicturesAreDrawnUnblended) {
    RefPtr<Node> root = Node::create();
    Sprite* back = Sprite::create("back.png");
    back->setPosition(64, 128);  // 128 x 256 pixels
    root->addChild(back);
    frame(root.get());
    EXPECT_DOUBLE_EQ(renderer().frameStats().opaquePixels, 128.0 * 256.0);
    EXPECT_DOUBLE_EQ(renderer().frameStats().blendedPixels, 0.0);
    // Not at full opacity it blends.
    back->setOpacity(200);
    frame(root.get());
    EXPECT_DOUBLE_EQ(renderer().frameStats().blendedPixels, 128.0 * 256.0);
}

// An opaque background under a pile of translucent discs and one disc that moves every frame.
TEST_F(RenderSavingsTest, UnchangedPicturesAreDrawnFromACachedLayerThatFollowsEveryChange) {
    RefPtr<Node> root = Node::create();
    addCover(root.get());
    std::vector<Sprite*> pile;
    for (int i = 0; i < 6; ++i) {
        Sprite* d = Sprite::create("disc.png");
        d->setPosition(300.0f + 10.0f * static_cast<float>(i), 400.0f + 7.0f * static_cast<float>(i));
        d->setScale(3);
        d->setRotation(static_cast<float>(i) * 17.0f);
        root->addChild(d);
        pile.push_back(d);
    }
    Sprite* mover = Sprite::create("mover.png");  // its own texture: not batched with the pile
    root->addChild(mover);
    int step = 0;
    const auto next = [&] { mover->setPosition(100.0f + 5.0f * static_cast<float>(step++), 800.0f); };

    // Three unchanged frames, then the pile (background and discs) is composed into one layer.
    for (int i = 0; i < 3; ++i) {
        next();
        frame(root.get());
        EXPECT_EQ(renderer().frameStats().cachedLayers, 0u) << "frame " << i;
    }
    next();
    auto fast = frame(root.get());
    EXPECT_EQ(renderer().frameStats().cachedLayers, 1u);
    EXPECT_EQ(renderer().frameStats().layersComposed, 1u);
    // Under an opaque cover the layer holds what the window would: the same but for the last bit
    // of rounding (blending off rounds the shader's colour its own way).
    EXPECT_LE(largestDifference(fast, frame(root.get(), true)), 1);
    next();
    fast = frame(root.get());
    EXPECT_EQ(renderer().frameStats().cachedLayers, 1u);
    EXPECT_EQ(renderer().frameStats().layersComposed, 0u) << "drawn from the layer";
    // The pile over the background, the mover and the layer itself: one blended quad for the
    // mover, the layer unblended.
    EXPECT_DOUBLE_EQ(renderer().frameStats().opaquePixels, 768.0 * 1024.0);
    EXPECT_LE(largestDifference(fast, frame(root.get(), true)), 1);

    // A change in the pile shows in the very next frame (drawn directly), and after three
    // unchanged frames the pile is a layer again, with the change in it.
    pile[2]->setOpacity(120);
    fast = frame(root.get());
    EXPECT_EQ(renderer().frameStats().cachedLayers, 0u);
    EXPECT_LE(largestDifference(fast, frame(root.get(), true)), 1);
    for (int i = 0; i < 3; ++i) frame(root.get());
    fast = frame(root.get());
    EXPECT_EQ(renderer().frameStats().cachedLayers, 1u);
    EXPECT_LE(largestDifference(fast, frame(root.get(), true)), 1);

    // A pile with nothing opaque under it stays pictures: composed apart it would round a few
    // pixels the other way.
    RefPtr<Node> over = Node::create();
    Sprite* under = Sprite::create("back.png");
    under->setPosition(384, 512);
    over->addChild(under);
    for (Sprite* d : pile) {
        d->retain();
        d->removeFromParentAndCleanup(false);
        over->addChild(d);
        d->release();
    }
    for (int i = 0; i < 6; ++i) {
        under->setRotation(static_cast<float>(i));
        fast = frame(over.get());
    }
    EXPECT_EQ(renderer().frameStats().cachedLayers, 0u);
    EXPECT_EQ(largestDifference(fast, frame(over.get(), true)), 0);
    // Back under the still background: a layer again.
    for (int i = 0; i < 5; ++i) fast = frame(root.get());
    ASSERT_EQ(renderer().frameStats().cachedLayers, 1u);

    // Losing the GL objects drops the layers: the next frame draws directly.
    renderer().releaseGL();
    fast = frame(root.get());
    EXPECT_EQ(renderer().frameStats().cachedLayers, 0u);
    EXPECT_LE(largestDifference(fast, frame(root.get(), true)), 1);
    // A lost and restored context: the layer is composed again in the new one, from the queue.
    for (int i = 0; i < 4; ++i) frame(root.get());
    ASSERT_EQ(renderer().frameStats().cachedLayers, 1u);
    GLContext::lost();
    GLContext::restored();
    fast = frame(root.get());
    EXPECT_EQ(renderer().frameStats().layersComposed, 1u);
    EXPECT_LE(largestDifference(fast, frame(root.get(), true)), 1);
}

}  // namespace

// A cached layer is not drawn under an opaque picture drawn after it: that picture paints those
// pixels whatever is under them. Turned, it leaves out an upright rectangle inside it.
TEST_F(RenderSavingsTest, ACachedLayerLeavesOutWhatAnOpaquePictureAboveItPaints) {
    RefPtr<Node> root = Node::create();
    addCover(root.get());
    for (int i = 0; i < 4; ++i) {
        Sprite* d = Sprite::create("disc.png");
        d->setPosition(200.0f + 60.0f * static_cast<float>(i), 500.0f);
        d->setScale(3);
        root->addChild(d);
    }
    // An opaque 128 x 256 picture that moves a whole pixel a frame (so it is no part of the
    // layer), over the discs, and a translucent one between them and it.
    Sprite* between = Sprite::create("mover.png");
    root->addChild(between);
    Sprite* lid = Sprite::create("back.png");
    root->addChild(lid);
    int step = 0;
    const auto next = [&](float rotation) {
        ++step;
        between->setPosition(250.0f + static_cast<float>(step), 520.0f);
        lid->setPosition(300.0f + static_cast<float>(step), 500.0f);
        lid->setRotation(rotation);
    };
    constexpr double kWindow = 768.0 * 1024.0, kLid = 128.0 * 256.0;
    for (int i = 0; i < 4; ++i) {
        next(0);
        frame(root.get());
    }
    next(0);
    auto fast = frame(root.get());
    ASSERT_EQ(renderer().frameStats().cachedLayers, 1u);
    // The layer but the lid's pixels, and the lid.
    EXPECT_DOUBLE_EQ(renderer().frameStats().opaquePixels, kWindow - kLid + kLid);
    EXPECT_LE(largestDifference(fast, frame(root.get(), true)), 1);
    // Half off the window's right edge: only what is on the window is left out.
    lid->setPosition(768.0f, 500.0f);
    fast = frame(root.get());
    EXPECT_DOUBLE_EQ(renderer().frameStats().opaquePixels, kWindow);
    EXPECT_LE(largestDifference(fast, frame(root.get(), true)), 1);
    // Turned, the lid leaves out an upright rectangle inside it (at 10 degrees, its box shrunk to
    // about 0.6: a good half of its pixels).
    next(10);
    fast = frame(root.get());
    EXPECT_EQ(renderer().frameStats().cachedLayers, 1u);
    EXPECT_LT(renderer().frameStats().opaquePixels, kWindow + 0.6 * kLid);
    EXPECT_GT(renderer().frameStats().opaquePixels, kWindow + 0.3 * kLid);
    EXPECT_LE(largestDifference(fast, frame(root.get(), true)), 1);
}

// A tall phone's window (1440 x 2560) on a GPU whose textures may be at most 2048 on a side:
// no cached layer, nor any render target, is made larger than that; the frame is drawn directly
// and stays the same picture. With the GL's own limit the same frame does make a window-sized
// layer, so the limit is what keeps it out.
TEST_F(RenderSavingsTest, NoTargetIsLargerThanTheGLsLargestTextureSide) {
    GLView* view = Director::getInstance()->getOpenGLView();
    const Size saved = view->getFrameSize();
    view->setFrameSize(1440, 2560);
    RefPtr<Node> root = Node::create();
    addCover(root.get());
    for (int i = 0; i < 6; ++i) {
        Sprite* d = Sprite::create("disc.png");
        d->setPosition(300.0f + 10.0f * static_cast<float>(i), 400.0f + 7.0f * static_cast<float>(i));
        d->setScale(3);
        root->addChild(d);
    }
    // What the surface holds (it stays 768 x 1024: the window's lower left corner).
    const auto draw = [&](bool plain) {
        renderer().setPlainDrawing(plain);
        Director* d = Director::getInstance();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        view->applyViewport();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer().setProjection(d->windowProjection());
        root->visit(renderer());
        renderer().renderFrame();
        renderer().endFrame();
        std::vector<uint8_t> px(768u * 1024u * 4u);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 768, 1024, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        renderer().setPlainDrawing(false);
        return px;
    };
    const struct {
        int limit;
        size_t layers;
    } cases[] = {{2048, 0}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "largest side forced to " << c.limit);
        Texture2D::limitLargestSide(c.limit);
        std::vector<uint8_t> fast;
        for (int i = 0; i < 5; ++i) fast = draw(false);
        EXPECT_EQ(renderer().frameStats().cachedLayers, c.layers);
        if (c.limit > 0) {
            EXPECT_EQ(Texture2D::largestSide(), c.limit);
            EXPECT_LE(Texture2D::stats().largestSide, c.limit) << "a texture over the limit was made";
            EXPECT_EQ(RenderTexture::create(1440, 2560), nullptr) << "a render target over the limit";
            EXPECT_NE(RenderTexture::create(c.limit, c.limit), nullptr);
        } else {
            EXPECT_EQ(Texture2D::stats().largestSide, 2560) << "the window-sized layer the limit keeps out";
        }
        EXPECT_LE(largestDifference(fast, draw(true)), 1);
    }
    Texture2D::limitLargestSide(0);
    view->setFrameSize(saved.width, saved.height);
}

// A window frame that draws exactly what the last drawn one did is neither cleared nor drawn,
// and the window still shows the right picture: a scene whose nodes move, fade, appear, vanish,
// change picture and are drawn into a render target, frame by frame, equals the same scene drawn
// whole every frame; the frames where nothing changed are the ones skipped.
TEST_F(RenderSavingsTest, UnchangedFramesAreSkippedAndTheWindowStillShowsEachFrame) {
    struct Scene {
        RefPtr<Node> root = Node::create();
        Sprite* mover = nullptr;
        Sprite* fader = nullptr;
        Sprite* extra = nullptr;
        RefPtr<RenderTexture> target;
    };
    const auto build = [&] {
        Scene s;
        addCover(s.root.get());
        for (int i = 0; i < 4; ++i) {
            Sprite* d = Sprite::create("disc.png");
            d->setPosition(200.0f + 60.0f * static_cast<float>(i), 300.0f);
            d->setScale(2);
            s.root->addChild(d);
        }
        s.mover = Sprite::create("mover.png");
        s.mover->setPosition(100, 700);
        s.root->addChild(s.mover);
        s.fader = Sprite::create("disc.png");
        s.fader->setPosition(500, 600);
        s.fader->setScale(2.5f);
        s.root->addChild(s.fader);
        s.extra = Sprite::create("mover.png");
        s.extra->setPosition(600, 200);
        s.extra->retain();  // added and removed by the steps
        s.target = RenderTexture::create(64, 64);
        s.target->setPosition(650, 900);
        s.root->addChild(s.target.get());
        return s;
    };
    // What changes before frame k (nothing on the frames marked so).
    const struct {
        const char* change;
        bool changes;
    } steps[] = {{"first frame", true},
                 {"nothing", false},
                 {"nothing", false},
                 {"move", true},
                 {"nothing", false},
                 {"fade", true},
                 {"nothing", false},
                 {"appear", true},
                 {"nothing", false},
                 {"vanish", true},
                 {"nothing", false},
                 {"target drawn", true},
                 {"the target's new contents, seen a frame late", true},
                 {"turn", true},
                 {"nothing", false},
                 {"nothing", false}};
    const auto apply = [](Scene& s, int k) {
        switch (k) {
            case 3:
                s.mover->setPosition(140, 690);
                break;
            case 5:
                s.fader->setOpacity(90);
                break;
            case 7:
                s.root->addChild(s.extra);
                break;
            case 9:
                s.extra->removeFromParent();
                break;
            case 11:
                s.target->clear(0.2f, 0.6f, 0.3f, 1.0f);
                break;
            case 13:
                s.mover->setRotation(30);
                break;
            default:
                break;
        }
    };
    // The window's frame as the director draws it: nothing cleared here, the renderer clears
    // what it draws.
    const auto window = [&](Node* root) {
        Director* d = Director::getInstance();
        GLView* view = d->getOpenGLView();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        view->applyViewport();
        renderer().setProjection(d->windowProjection());
        root->visit(renderer());
        static constexpr Color4F kBlack{0, 0, 0, 1};
        renderer().renderFrame(&kBlack);
        renderer().endFrame();
        std::vector<uint8_t> px(768u * 1024u * 4u);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 768, 1024, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    };
    const int n = static_cast<int>(std::size(steps));
    std::vector<std::vector<uint8_t>> whole;
    {
        Scene s = build();
        for (int k = 0; k < n; ++k) {
            apply(s, k);
            whole.push_back(frame(s.root.get(), true));
        }
        s.extra->release();
    }
    Scene s = build();
    renderer().setSkipUnchangedFrames(true);
    renderer().redrawNextFrame();
    int skipped = 0;
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << k << ": " << steps[k].change);
        apply(s, k);
        const std::vector<uint8_t> shown = window(s.root.get());
        EXPECT_EQ(renderer().frameDrawn(), steps[k].changes);
        EXPECT_EQ(renderer().frameStats().skippedFrames, steps[k].changes ? 0u : 1u);
        skipped += renderer().frameDrawn() ? 0 : 1;
        EXPECT_LE(largestDifference(shown, whole[static_cast<size_t>(k)]), 1);
    }
    EXPECT_EQ(skipped, 8);
    // A frame asked to be drawn again is drawn though nothing changed.
    renderer().redrawNextFrame();
    window(s.root.get());
    EXPECT_TRUE(renderer().frameDrawn());
    renderer().setSkipUnchangedFrames(false);
    window(s.root.get());
    EXPECT_TRUE(renderer().frameDrawn()) << "skipping is off";
    s.extra->release();
}
