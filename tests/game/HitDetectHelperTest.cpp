// The pixel hit test on real GL: painted versus transparent pixels, rotated and scaled thumbs
// tested in their own space, points outside the picture, batched versus lone sprites, the
// sprite's state afterwards, and the shared target and reader made once.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "GLTestEnv.h"
#include "HitDetectHelper.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Ref.h"
#include "eng/nodes/RenderTexture.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"
#include "eng/platform/GLView.h"
#include "eng/renderer/Texture2D.h"

namespace {

using eng::Color4B;
using eng::Vec2;

// The thumb picture, 40 x 30, in its own space (x right, y up from the bottom-left corner):
// bottom-left 20 x 20 opaque orange, next to it 10 x 20 opaque black (painted, only alpha is
// non-zero), the rest transparent, white-transparent at the right edge.
constexpr int kW = 40;
constexpr int kH = 30;
bool painted(int x, int y) {
    return x >= 0 && x < 30 && y >= 0 && y < 20;
}
Color4B thumbPixel(int x, int y) {
    if (!painted(x, y)) return x >= 30 ? Color4B{255, 255, 255, 0} : Color4B{0, 0, 0, 0};
    return x < 20 ? Color4B{230, 120, 20, 255} : Color4B{0, 0, 0, 255};
}

// Points in the thumb's own space with the answer they must give.
struct Probe {
    Vec2 p;
    bool hit;
};
const Probe kProbes[] = {
    {{5, 5}, true},       {{0, 0}, true},        {{19, 19}, true},        {{25, 10}, true},
    {{29, 19}, true},     {{12.4f, 7.7f}, true},  // between pixels
    {{5, 20}, false},     {{25, 25}, false},     {{35, 5}, false},        {{39, 29}, false},  // transparent
    {{-1, 5}, false},     {{5, -1}, false},      {{-0.6f, -0.6f}, false},                     // negative
    {{40, 5}, false},     {{5, 30}, false},      {{41, 31}, false},       {{500, 700}, false},
    {{-300, 900}, false},
};

class HitDetectHelperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!eng::test::ensureGL()) GTEST_SKIP() << "no GL here";
        dir = eng::test::makeTempDir("hittest");
        savedPaths = eng::FileUtils::instance().getSearchPaths();
        std::vector<std::string> paths = savedPaths;
        paths.insert(paths.begin(), dir);
        eng::FileUtils::instance().setSearchPaths(paths);
        eng::test::writePng(dir + "hit_thumb.png", kW, kH,
                            [](int x, int y) { return thumbPixel(x, kH - 1 - y); });
        // An atlas holding the thumb twice: as it is at (3, 5), and turned 90 degrees clockwise
        // at (50, 2) (30 wide, 40 high); a 2-pixel transparent gutter around each, as atlas
        // packers leave, and opaque noise everywhere else.
        eng::test::writePng(dir + "hit_atlas.png", 96, 48, [](int x, int y) {
            const auto within = [&](int x0, int y0, int w, int h, int pad) {
                return x >= x0 - pad && x < x0 + w + pad && y >= y0 - pad && y < y0 + h + pad;
            };
            if (within(3, 5, kW, kH, 0)) return thumbPixel(x - 3, kH - 1 - (y - 5));
            if (within(50, 2, kH, kW, 0)) {
                // Clockwise storage: the picture's top row is the region's right column.
                const int rx = x - 50, ry = y - 2;
                const int px = ry, top = kH - 1 - rx;  // picture x, row from the top
                return thumbPixel(px, kH - 1 - top);
            }
            if (within(3, 5, kW, kH, 2) || within(50, 2, kH, kW, 2)) return Color4B{0, 0, 0, 0};
            return Color4B{40, 200, 90, 255};
        });
    }
    void TearDown() override {
        eng::FileUtils::instance().setSearchPaths(savedPaths);
        eng::test::resetDirector();
    }

    std::string dir;
    std::vector<std::string> savedPaths;
};

eng::Sprite* loneThumb() {
    eng::Sprite* s = eng::Sprite::create("hit_thumb.png");
    s->setPosition(300, 400);
    return s;
}

TEST_F(HitDetectHelperTest, PaintedPixelsHitAndTransparentOnesDoNot) {
    eng::Sprite* thumb = loneThumb();
    ASSERT_EQ(thumb->getContentSize(), eng::Size(kW, kH));
    for (const Probe& pr : kProbes) {
        SCOPED_TRACE(testing::Message() << "(" << pr.p.x << ", " << pr.p.y << ")");
        EXPECT_EQ(HitDetectHelper::hitTest(thumb, pr.p), pr.hit);
    }
    // Every pixel of the picture, sampled at its centre's lower-left corner.
    int wrong = 0;
    for (int y = -2; y < kH + 2; ++y)
        for (int x = -2; x < kW + 2; ++x)
            wrong += HitDetectHelper::hitTest(thumb, Vec2(static_cast<float>(x), static_cast<float>(y))) !=
                     painted(x, y);
    EXPECT_EQ(wrong, 0);
}

TEST_F(HitDetectHelperTest, RotatedScaledThumbIsTestedInItsOwnSpace) {
    // As on a room's tray in the tall layout: the tray's layer squeezed to 0.75 vertically, the
    // thumb scaled 0.8, rotated 10 degrees, anchored off centre.
    eng::RefPtr<eng::Node> layer(eng::Node::create());
    layer->setScale(1.0f, 0.75f);
    layer->setPosition(20, 60);
    eng::Sprite* thumb = loneThumb();
    thumb->setScale(0.8f);
    thumb->setRotation(10);
    thumb->setAnchorPoint(Vec2(0.3f, 0.6f));
    layer->addChild(thumb);
    for (const Probe& pr : kProbes) {
        // A touch where this point of the thumb is on screen, converted back as a room does.
        const Vec2 touch = thumb->convertToWorldSpace(pr.p);
        const Vec2 own = thumb->convertToNodeSpace(touch);
        SCOPED_TRACE(testing::Message()
                     << "(" << pr.p.x << ", " << pr.p.y << ") -> (" << own.x << ", " << own.y << ")");
        EXPECT_EQ(HitDetectHelper::hitTest(thumb, own), pr.hit);
    }
    // The far painted corner: only right if the 0.8 scale is allowed for.
    EXPECT_TRUE(HitDetectHelper::hitTest(thumb, Vec2(28, 18)));
    EXPECT_FALSE(HitDetectHelper::hitTest(thumb, Vec2(31, 18)));
    EXPECT_FLOAT_EQ(thumb->getRotation(), 10.0f);
}

TEST_F(HitDetectHelperTest, BatchedSpritesAnswerLikeLoneOnes) {
    eng::Texture2D* atlas = eng::TextureCache::instance().addImage("hit_atlas.png");
    ASSERT_NE(atlas, nullptr);
    struct Frame {
        eng::Rect rect;
        bool rotated;
    };
    const Frame frames[] = {{eng::Rect(3, 5, kW, kH), false}, {eng::Rect(50, 2, kW, kH), true}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.rotated ? "rotated frame" : "plain frame");
        eng::RefPtr<eng::SpriteBatchNode> batch(eng::SpriteBatchNode::createWithTexture(atlas));
        eng::Sprite* batched = eng::Sprite::createWithTexture(atlas, f.rect, f.rotated);
        batch->addChild(batched, 0, 7);
        ASSERT_EQ(batched->getBatchNode(), batch.get());
        batched->setPosition(200, 300);
        batched->setScale(0.8f);
        batched->setRotation(-25);
        eng::Sprite* lone = eng::Sprite::createWithTexture(atlas, f.rect, f.rotated);
        lone->setPosition(500, 100);
        lone->setScale(0.8f);
        ASSERT_EQ(lone->getBatchNode(), nullptr);
        for (const Probe& pr : kProbes) {
            SCOPED_TRACE(testing::Message() << "(" << pr.p.x << ", " << pr.p.y << ")");
            const bool a = HitDetectHelper::hitTest(batched, pr.p);
            const bool b = HitDetectHelper::hitTest(lone, pr.p);
            EXPECT_EQ(a, b);
            EXPECT_EQ(a, pr.hit);
        }
        EXPECT_EQ(batched->getParent(), batch.get()) << "the batched sprite stays in its batch";
    }
}

// Packed as the asset pipeline packs thumbs: only its painted 32 x 22 corner stored (the rest of
// the 40 x 30 picture transparent), in one piece or cut in two; lone or batched, the answer is
// the whole picture's, point for point.
TEST_F(HitDetectHelperTest, TrimmedAndCutUpThumbsAnswerLikeTheWholePicture) {
    eng::Texture2D* atlas = eng::TextureCache::instance().addImage("hit_atlas.png");
    ASSERT_NE(atlas, nullptr);
    // The thumb's bottom 22 rows are the region's last ones (the atlas has y down).
    const float top = 5 + kH - 22;
    eng::RefPtr<eng::SpriteFrame> one(
        eng::SpriteFrame::create(atlas, eng::Rect(3, top, 32, 22), false, Vec2(-4, -4), eng::Size(kW, kH)));
    eng::RefPtr<eng::SpriteFrame> two(
        eng::SpriteFrame::create(atlas, eng::Rect(3, top, 16, 22), false, Vec2(-12, -4), eng::Size(kW, kH)));
    two->setMorePieces({eng::FramePiece{eng::Rect(19, top, 16, 22), false, Vec2(4, -4)}});
    for (eng::SpriteFrame* frame : {one.get(), two.get()}) {
        SCOPED_TRACE(frame == one.get() ? "one piece" : "two pieces");
        eng::RefPtr<eng::SpriteBatchNode> batch(eng::SpriteBatchNode::createWithTexture(atlas));
        eng::Sprite* batched = eng::Sprite::createWithSpriteFrame(frame);
        batch->addChild(batched, 0, 7);
        batched->setPosition(200, 300);
        batched->setRotation(-25);
        eng::RefPtr<eng::Sprite> lone(eng::Sprite::createWithSpriteFrame(frame));
        lone->setPosition(500, 100);
        lone->setScale(0.8f);
        ASSERT_EQ(lone->getContentSize(), eng::Size(kW, kH));
        int wrong = 0;
        for (int y = -2; y < kH + 2; ++y)
            for (int x = -2; x < kW + 2; ++x) {
                const Vec2 p(static_cast<float>(x), static_cast<float>(y));
                wrong += HitDetectHelper::hitTest(lone.get(), p) != painted(x, y);
                wrong += HitDetectHelper::hitTest(batched, p) != painted(x, y);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(HitDetectHelperTest, TheAnswerDoesNotDependOnScaleOrMirroring) {
    // The point is in the picture's own unscaled units, so a thumb shrunk on a tray, enlarged
    // under the finger or mirrored answers every point alike; mirroring flips which pixel is
    // under a point, as it flips what is on screen.
    struct Case {
        float sx, sy;
        bool flipX;
    };
    const Case cases[] = {{1, 1, false},    {0.5f, 0.5f, false}, {0.8f, 0.6f, false}, {1.7f, 1.7f, false},
                          {3, 2.5f, false}, {0.8f, 0.8f, true},  {-1, 1, false}};
    eng::Texture2D* atlas = eng::TextureCache::instance().addImage("hit_atlas.png");
    ASSERT_NE(atlas, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.sx << " x " << c.sy << (c.flipX ? ", flipped" : ""));
        eng::Sprite* lone = loneThumb();
        lone->setScale(c.sx, c.sy);
        lone->setFlippedX(c.flipX);
        // The same picture from the atlas, drawn through a batch.
        eng::RefPtr<eng::SpriteBatchNode> batch(eng::SpriteBatchNode::createWithTexture(atlas));
        eng::Sprite* batched = eng::Sprite::createWithTexture(atlas, eng::Rect(3, 5, kW, kH));
        batch->addChild(batched, 0, 1);
        batched->setScale(c.sx, c.sy);
        batched->setFlippedX(c.flipX);
        int wrongLone = 0, wrongBatched = 0;
        for (int y = -1; y <= kH; ++y)
            for (int x = -1; x <= kW; ++x) {
                const bool want = painted(c.flipX ? kW - 1 - x : x, y);
                const Vec2 p(static_cast<float>(x), static_cast<float>(y));
                wrongLone += HitDetectHelper::hitTest(lone, p) != want;
                wrongBatched += HitDetectHelper::hitTest(batched, p) != want;
            }
        EXPECT_EQ(wrongLone, 0);
        EXPECT_EQ(wrongBatched, 0);
        // Just outside the bottom-left corner and just inside the top-right one.
        EXPECT_FALSE(HitDetectHelper::hitTest(lone, Vec2(-0.6f, -0.6f)));
        EXPECT_FALSE(HitDetectHelper::hitTest(batched, Vec2(-0.6f, -0.6f)));
    }
}

TEST_F(HitDetectHelperTest, TheAnswerDoesNotDependOnTheWindowsPixelsPerDesignUnit) {
    // The design space stays 768 x 1024 whatever the window: a phone with twice the pixels, a
    // tall one, a small one. The read pixel then covers more or less than a design unit.
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    const eng::Size savedFrame = view->getFrameSize();
    const struct { float w, h; } windows[] = {{1536, 2048}, {640, 1136}, {384, 512}, {1080, 1920}};
    for (const auto& win : windows) {
        SCOPED_TRACE(testing::Message() << win.w << " x " << win.h);
        view->setFrameSize(win.w, win.h);
        view->setDesignResolutionSize(768, 1024, eng::ResolutionPolicy::ExactFit);
        eng::Sprite* thumb = loneThumb();
        thumb->setScale(0.8f);
        int wrong = 0;
        for (int y = -1; y <= kH; ++y)
            for (int x = -1; x <= kW; ++x)
                wrong += HitDetectHelper::hitTest(
                             thumb, Vec2(static_cast<float>(x), static_cast<float>(y))) != painted(x, y);
        EXPECT_EQ(wrong, 0);
        EXPECT_FALSE(HitDetectHelper::hitTest(thumb, Vec2(-0.6f, -0.6f)));
    }
    view->setFrameSize(savedFrame.width, savedFrame.height);
    view->setDesignResolutionSize(768, 1024, eng::ResolutionPolicy::ExactFit);
}

TEST_F(HitDetectHelperTest, HiddenOrFullyFadedSpritesAreNotHit) {
    eng::RefPtr<eng::SpriteBatchNode> batch(eng::SpriteBatchNode::create("hit_thumb.png"));
    eng::Sprite* batched = eng::Sprite::createWithTexture(batch->getTexture());
    batch->addChild(batched, 0, 1);
    for (eng::Sprite* s : {loneThumb(), batched}) {
        SCOPED_TRACE(s->getBatchNode() ? "batched" : "lone");
        EXPECT_TRUE(HitDetectHelper::hitTest(s, Vec2(5, 5)));
        s->setOpacity(0);
        EXPECT_FALSE(HitDetectHelper::hitTest(s, Vec2(5, 5)));
        s->setOpacity(40);
        EXPECT_TRUE(HitDetectHelper::hitTest(s, Vec2(5, 5)));
        s->setVisible(false);
        EXPECT_FALSE(HitDetectHelper::hitTest(s, Vec2(5, 5)));
    }
}

TEST_F(HitDetectHelperTest, SpriteStateIsTheSameAfterwards) {
    eng::RefPtr<eng::SpriteBatchNode> batch(eng::SpriteBatchNode::create("hit_thumb.png"));
    eng::Sprite* batched = eng::Sprite::createWithTexture(batch->getTexture());
    batch->addChild(batched, 0, 1);
    for (eng::Sprite* s : {loneThumb(), batched}) {
        s->setPosition(123.5f, 456.25f);
        s->setAnchorPoint(Vec2(0.3f, 0.7f));
        s->setRotationSkewX(12);
        s->setRotationSkewY(-7);
        s->setSkewX(5);
        s->setSkewY(3);
        s->setScale(0.8f, 1.1f);
        const eng::AffineTransform before = s->getNodeToParentTransform();
        for (const Probe& pr : kProbes) HitDetectHelper::hitTest(s, pr.p);
        EXPECT_EQ(s->getPosition().x, 123.5f);
        EXPECT_EQ(s->getPosition().y, 456.25f);
        EXPECT_EQ(s->getAnchorPoint().x, 0.3f);
        EXPECT_EQ(s->getAnchorPoint().y, 0.7f);
        EXPECT_EQ(s->getRotationSkewX(), 12.0f);
        EXPECT_EQ(s->getRotationSkewY(), -7.0f);
        EXPECT_EQ(s->getSkewX(), 5.0f);
        EXPECT_EQ(s->getSkewY(), 3.0f);
        EXPECT_EQ(s->getScaleX(), 0.8f);
        EXPECT_EQ(s->getScaleY(), 1.1f);
        const eng::AffineTransform after = s->getNodeToParentTransform();
        EXPECT_EQ(after.a, before.a);
        EXPECT_EQ(after.b, before.b);
        EXPECT_EQ(after.c, before.c);
        EXPECT_EQ(after.d, before.d);
        EXPECT_EQ(after.tx, before.tx);
        EXPECT_EQ(after.ty, before.ty);
    }
}

TEST_F(HitDetectHelperTest, TargetAndReaderAreMadeOnceAndReused) {
    // Held: the pool is drained below and would take an unowned sprite with it.
    eng::RefPtr<eng::Sprite> thumb(loneThumb());
    HitDetectHelper::hitTest(thumb.get(), Vec2(5, 5));
    eng::RenderTexture* target = HitDetectHelper::_sharedRenderTexture;
    HitDetectHelper::HitDetectHelperNode* reader = HitDetectHelper::_helperNode;
    ASSERT_NE(target, nullptr);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(target->getPixelsWide(), 1);
    EXPECT_EQ(target->getPixelsHigh(), 1);
    eng::AutoreleasePool::instance().drain();  // the statics survive the frame's pool
    const uint32_t targetRefs = target->getReferenceCount();
    const uint32_t readerRefs = reader->getReferenceCount();
    const size_t pending = eng::AutoreleasePool::instance().size();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(HitDetectHelper::hitTest(thumb.get(), Vec2(5, 5)), true);
        EXPECT_EQ(HitDetectHelper::hitTest(thumb.get(), Vec2(35, 25)), false);
    }
    EXPECT_EQ(HitDetectHelper::_sharedRenderTexture, target);
    EXPECT_EQ(HitDetectHelper::_helperNode, reader);
    EXPECT_EQ(target->getReferenceCount(), targetRefs);
    EXPECT_EQ(reader->getReferenceCount(), readerRefs);
    EXPECT_EQ(eng::AutoreleasePool::instance().size(), pending)
        << "a lone sprite's test makes no temporaries";
    EXPECT_TRUE(eng::Director::getInstance()->getRenderer()->empty());
}

TEST_F(HitDetectHelperTest, ReaderReportsItsChannelsAndComplainsAboutMisuse) {
    eng::Sprite* thumb = loneThumb();
    ASSERT_TRUE(HitDetectHelper::hitTest(thumb, Vec2(5, 5)));
    HitDetectHelper::HitDetectHelperNode* reader = HitDetectHelper::_helperNode;
    // Orange at full alpha, premultiplied: exactly the picture's bytes.
    EXPECT_EQ(reader->getPixelValue(0), 230);
    EXPECT_EQ(reader->getPixelValue(1), 120);
    EXPECT_EQ(reader->getPixelValue(2), 20);
    EXPECT_EQ(reader->getPixelValue(3), 255);

    testing::internal::CaptureStderr();
    EXPECT_EQ(reader->getPixelValue(4), 0);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Out of bounds."), std::string::npos) << log;
    EXPECT_NE(log.find("HitDetectHelper.cpp:"), std::string::npos)
        << "the source location is logged: " << log;

    eng::RefPtr<HitDetectHelper::HitDetectHelperNode> fresh(
        HitDetectHelper::HitDetectHelperNode::create(Vec2(0, 0)));
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->getPixelRead());
    testing::internal::CaptureStderr();
    EXPECT_EQ(fresh->getPixelValue(3), 0);
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Pixel not read yet."), std::string::npos) << log;
    EXPECT_NE(log.find("HitDetectHelper.cpp:"), std::string::npos) << log;

    // A reading is forgotten by reset.
    reader->reset();
    EXPECT_FALSE(reader->getPixelRead());
    testing::internal::CaptureStderr();
    EXPECT_EQ(reader->getPixelValue(0), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Pixel not read yet."), std::string::npos);
}

TEST_F(HitDetectHelperTest, WherePartsOfTheTreeSitDoesNotMatter) {
    // The sprite is drawn as if it had no parent: a parent far off screen changes nothing.
    eng::RefPtr<eng::Node> far(eng::Node::create());
    far->setPosition(-5000, 8000);
    eng::Sprite* thumb = loneThumb();
    far->addChild(thumb);
    EXPECT_TRUE(HitDetectHelper::hitTest(thumb, Vec2(5, 5)));
    EXPECT_FALSE(HitDetectHelper::hitTest(thumb, Vec2(35, 25)));
    EXPECT_FALSE(HitDetectHelper::hitTest(nullptr, Vec2(5, 5)));
}

}  // namespace
