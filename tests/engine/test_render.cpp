// Rendered pixels read back from real GL (offscreen Mesa): sprite placement, tint and opacity,
// batching, render targets, the eraser blend and saved PNGs.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/nodes/Layer.h"
#include "eng/nodes/RenderTexture.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Renderer.h"
#include "eng/renderer/Texture2D.h"

using namespace eng;

namespace {

// All four have alpha 255, so their straight and premultiplied values are the same and a pixel
// read back can be compared with them exactly.
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

// 2x2 picture: top row red, green; bottom row blue, white.
Color4B quadrants(int x, int y) {
    return y == 0 ? (x == 0 ? kRed : kGreen) : (x == 0 ? kBlue : kWhite);
}
Color4B solidWhite(int, int) {
    return kWhite;
}
Color4B solidBlue(int, int) {
    return kBlue;
}

// Gives each test a directory of small pictures that serves as both search path and writable path,
// so files are loaded by bare name and saved files land beside them. When SetUp skips for want of
// GL, googletest leaves out the test body but still runs TearDown, so TearDown must also work with
// nothing loaded.
class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::ensureGL()) GTEST_SKIP() << "no GL here";
        dir_ = test::makeTempDir("render");
        FileUtils::instance().setSearchPaths({dir_});
        FileUtils::instance().setWritablePath(dir_);
        test::writePng(dir_ + "quad.png", 2, 2, quadrants);
        test::writePng(dir_ + "white.png", 8, 8, solidWhite);
        test::writePng(dir_ + "blue.png", 8, 8, solidBlue);
        // Nearest filtering has to be set on the cached texture before the tests make sprites from
        // it by name. Linear filtering would mix neighbouring texels: the green sample of the
        // skewed sprite lies about 67 units into a width of 100, short of the green texel's centre
        // at 75, and would pick up some red.
        TextureCache::instance().addImage("quad.png")->setLinearFilter(false);
    }
    void TearDown() override {
        TextureCache::instance().removeAll();
        SpriteFrameCache::instance().removeAll();
        test::resetDirector();
    }
    // Screen pixel with y measured from the top of the 768x1024 frame.
    static Color4B at(const std::vector<uint8_t>& f, float x, float yFromTop) {
        // Sprite positions count y upwards, so the world point (100, 100) is read as at(f, 100,
        // 1024 - 100). The window's centre has the same numbers either way.
        return test::pixelAt(f, static_cast<int>(x), static_cast<int>(yFromTop));
    }
    std::string dir_;
};

struct PlacementCase {
    const char* name;
    float scale;
    float rotation;
    Vec2 anchor;
    bool flipX, flipY;
    // Expected colours of the screen quadrants around (384, 512): top-left, top-right,
    // bottom-left, bottom-right.
    Color4B tl, tr, bl, br;
};

}  // namespace

TEST_F(RenderTest, SpritePixelsLandWhereTheTransformSays) {
    // The colours are those seen on the screen after the transform. A positive rotation turns
    // clockwise: at 90 degrees the picture's bottom-left blue moves to the top-left and its
    // top-left red to the top-right, which gives blue, red, white, green.
    const PlacementCase cases[] = {
        {"plain", 100, 0, {0.5f, 0.5f}, false, false, kRed, kGreen, kBlue, kWhite},
        {"flip x", 100, 0, {0.5f, 0.5f}, true, false, kGreen, kRed, kWhite, kBlue},
        {"flip y", 100, 0, {0.5f, 0.5f}, false, true, kBlue, kWhite, kRed, kGreen},
        {"rotate 90 clockwise", 100, 90, {0.5f, 0.5f}, false, false, kBlue, kRed, kWhite, kGreen},
        {"rotate 180", 100, 180, {0.5f, 0.5f}, false, false, kWhite, kBlue, kGreen, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Sprite> s = Sprite::create("quad.png");
        s->setPosition(384, 512);
        s->setScale(c.scale);
        s->setRotation(c.rotation);
        s->setAnchorPoint(c.anchor);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        const auto f = test::renderToPixels(s.get());
        // At scale 100 the 2 x 2 picture spans x 284..484 and y 412..612, so a sample 50 pixels
        // from the centre on both axes falls in the middle of a quadrant, well away from the
        // edges. The clear sample at y 400 is 12 pixels above the top edge.
        EXPECT_EQ(at(f, 334, 462), c.tl);
        EXPECT_EQ(at(f, 434, 462), c.tr);
        EXPECT_EQ(at(f, 334, 562), c.bl);
        EXPECT_EQ(at(f, 434, 562), c.br);
        EXPECT_EQ(at(f, 384, 400).a, 0);  // outside the 200x200 square
    }
}

TEST_F(RenderTest, AnchorScaleAndSkewMoveThePicture) {
    RefPtr<Sprite> s = Sprite::create("quad.png");
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 100);
    s->setScale(50, 25);  // covers x 100..200, y 100..150 (y up)
    auto f = test::renderToPixels(s.get());
    // Anchored at its bottom-left corner, the picture grows right and up. World y 140 is in its
    // upper row (125..150) and x 125 in its left column, hence red; (175, 110) is lower right,
    // hence white. The two clear samples lie 10 units beyond the top and right edges.
    EXPECT_EQ(at(f, 125, 1024 - 140), kRed);
    EXPECT_EQ(at(f, 175, 1024 - 110), kWhite);
    EXPECT_EQ(at(f, 125, 1024 - 160).a, 0);
    EXPECT_EQ(at(f, 210, 1024 - 120).a, 0);
    // A 45 degree x skew shifts the top edge right by the height.
    s->setSkewX(45);
    f = test::renderToPixels(s.get());
    // The bottom edge stays put and a row moves right by its height above it. At y 148 that is
    // about 48, so the row covers roughly x 148..248: 215 falls in its right half, green, and 105,
    // inside the picture before the skew, is now clear.
    EXPECT_EQ(at(f, 215, 1024 - 148), kGreen);
    EXPECT_EQ(at(f, 105, 1024 - 148).a, 0);
}

TEST_F(RenderTest, TintAndOpacityArePremultiplied) {
    RefPtr<Sprite> s = Sprite::create("white.png");
    s->setPosition(384, 512);
    s->setScale(10);
    s->setColor({255, 0, 0});
    auto f = test::renderToPixels(s.get());
    EXPECT_EQ(at(f, 384, 512), kRed);
    s->setOpacity(128);
    f = test::renderToPixels(s.get());
    // The frame starts transparent, so this is the sprite's own premultiplied colour: red is
    // scaled by 128/255 along with alpha. A straight colour would keep red at 255 beside alpha
    // 128. The tolerance of 1 allows for rounding.
    const Color4B half = at(f, 384, 512);
    EXPECT_NEAR(half.r, 128, 1);
    EXPECT_EQ(half.g, 0);
    EXPECT_NEAR(half.a, 128, 1);
}

TEST_F(RenderTest, BatchNodeDrawsTheSamePixelsInOneCall) {
    // Shared by both scenes so that they differ only in how the sprites are parented. The squares
    // are at most 64 units wide and 150 apart, so they do not overlap and draw order cannot affect
    // the comparison.
    auto place = [](Sprite* s, int i) {
        s->setPosition(100.0f + 150.0f * i, 300.0f + 40.0f * i);
        s->setRotation(15.0f * i);
        s->setScale(30.0f + i);
    };
    RefPtr<Node> lone = Node::create();
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::create("quad.png");
        place(s, i);
        lone->addChild(s);
    }
    const auto a = test::renderToPixels(lone.get());
    RefPtr<Node> root = Node::create();
    SpriteBatchNode* batch = SpriteBatchNode::create("quad.png");
    root->addChild(batch);
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::create("quad.png");
        place(s, i);
        batch->addChild(s);
        EXPECT_EQ(s->getBatchNode(), batch);
    }
    const auto b = test::renderToPixels(root.get());
    // lastStats describes the latest render, so it has to be read before anything else is drawn.
    EXPECT_EQ(Director::getInstance()->getRenderer()->lastStats().drawCalls, 1u);
    EXPECT_TRUE(a == b);
    // A sprite of another texture is refused by the batch.
    Sprite* other = Sprite::create("white.png");
    batch->addChild(other);
    EXPECT_EQ(other->getParent(), nullptr);
}

TEST_F(RenderTest, DrawCallsFollowTextureAndBlendChanges) {
    struct Case {
        const char* name;
        std::vector<const char*> textures;
        // Runs parallel to textures and must be as long, since the loop indexes both with the same
        // i.
        std::vector<bool> eraser;
        uint32_t calls;
    };
    // A draw call covers a run of neighbours that share texture and blend. Sprites are not
    // regrouped to save calls: two alternating textures cost four calls even though the sprites do
    // not overlap. In the last case the runs are normal, eraser twice, normal, so three calls.
    const Case cases[] = {
        {"one texture", {"quad.png", "quad.png", "quad.png", "quad.png"}, {false, false, false, false}, 1},
        {"alternating", {"quad.png", "white.png", "quad.png", "white.png"}, {false, false, false, false}, 4},
        {"runs", {"quad.png", "quad.png", "white.png", "white.png"}, {false, false, false, false}, 2},
        {"blend change", {"quad.png", "quad.png", "quad.png", "quad.png"}, {false, true, true, false}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> root = Node::create();
        for (size_t i = 0; i < c.textures.size(); ++i) {
            Sprite* s = Sprite::create(c.textures[i]);
            s->setPosition(50.0f + 60.0f * static_cast<float>(i), 50);
            if (c.eraser[i]) s->setBlendFunc(BlendFunc::eraser());
            root->addChild(s);
        }
        test::renderToPixels(root.get());
        EXPECT_EQ(Director::getInstance()->getRenderer()->lastStats().drawCalls, c.calls);
    }
}

TEST_F(RenderTest, GlobalZOrderDrawsLaterWhateverTheTree) {
    RefPtr<Node> root = Node::create();
    Sprite* top = Sprite::create("white.png");
    top->setPosition(384, 512);
    top->setScale(10);
    top->setGlobalZOrder(5);
    Sprite* under = Sprite::create("blue.png");
    under->setPosition(384, 512);
    under->setScale(10);
    root->addChild(top);
    root->addChild(under);  // later in the tree, but a lower global z
    const auto f = test::renderToPixels(root.get());
    // Both sprites cover the same 80 x 80 square, so the centre shows whichever was drawn last. By
    // tree order alone it would be blue.
    EXPECT_EQ(at(f, 384, 512), kWhite);
}

TEST_F(RenderTest, CustomCommandSeesWhatWasQueuedBeforeIt) {
    RefPtr<Sprite> s = Sprite::create("white.png");
    s->setAnchorPoint({0, 0});
    s->setPosition(0, 0);
    Renderer& r = *Director::getInstance()->getRenderer();
    // Starts at 1 so that neither an untouched buffer (1) nor a merely cleared window (0) can pass
    // for the sprite's 255.
    uint8_t px[4] = {1, 1, 1, 1};
    CustomCommand cmd;
    cmd.init(0);
    // The callback runs inside render(), and the queue is given a pointer to the command, so cmd
    // and px must outlive that call. The pixel at (2, 2) lies inside the 8 x 8 sprite at the
    // window's bottom-left corner, where glReadPixels also has its origin.
    cmd.setCallback([&] { glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px); });
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    r.setProjection(Director::getInstance()->windowProjection());
    s->visit(r);
    // Queued after the sprite's visit and before render(): the sprite's quad has to reach GL
    // before the callback reads, even if it is still waiting to be batched with later ones.
    r.addCommand(&cmd);
    r.render();
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[3], 255);
}

TEST_F(RenderTest, RenderTargetEraserBrushClearsOnlyWhereItTouches) {
    RefPtr<RenderTexture> rt = RenderTexture::create(100, 100);
    ASSERT_TRUE(rt);
    // An empty pass is enough to fill the target with opaque red. The brush pass below uses
    // begin() without a clear, so that red is still there to be erased.
    rt->beginWithClear(1, 0, 0, 1);
    rt->end();
    RefPtr<Sprite> brush = Sprite::create("white.png");  // 8x8 opaque
    brush->setBlendFunc(BlendFunc::eraser());
    brush->setScale(2.5f);       // 20x20
    brush->setPosition(30, 70);  // y up inside the target
    rt->begin();
    brush->visit(*Director::getInstance()->getRenderer());
    rt->end();
    std::vector<uint8_t> px;
    ASSERT_TRUE(rt->readPixels(px));
    auto get = [&](int x, int yTop) {
        // Rows come top first, 100 pixels of 4 bytes each: (30, 30) starts at byte (30 * 100 + 30)
        // * 4 = 12120. The brush covers y 60..80 counted upwards, which is rows 20..40 here.
        const size_t i = (static_cast<size_t>(yTop) * 100 + x) * 4;
        return Color4B{px[i], px[i + 1], px[i + 2], px[i + 3]};
    };
    EXPECT_EQ(get(30, 30), (Color4B{0, 0, 0, 0}));  // erased: rows from the top
    EXPECT_EQ(get(80, 80), kRed);
    EXPECT_EQ(get(30, 80), kRed);
}

TEST_F(RenderTest, RenderTargetSpriteShowsTheRightWayUp) {
    RefPtr<RenderTexture> rt = RenderTexture::create(200, 200);
    ASSERT_TRUE(rt);
    RefPtr<Sprite> s = Sprite::create("quad.png");
    s->setScale(100);
    // Centred at (100, 100) with a side of 200, the picture exactly fills the target, so the
    // window samples below can be the same ones as for a plain sprite.
    s->setPosition(100, 100);
    rt->beginWithClear(0, 0, 0, 0);
    s->visit(*Director::getInstance()->getRenderer());
    rt->end();
    rt->setPosition(384, 512);
    const auto f = test::renderToPixels(rt.get());
    EXPECT_EQ(at(f, 334, 462), kRed);  // top-left stays top-left
    EXPECT_EQ(at(f, 434, 562), kWhite);
    // A plain sprite of the target's texture shows it upside down.
    RefPtr<Sprite> raw = Sprite::createWithTexture(rt->getTexture());
    raw->setPosition(384, 512);
    const auto g = test::renderToPixels(raw.get());
    // The point that was red above now shows the picture's bottom-left colour. Code that draws a
    // target's texture through its own sprite has to flip it.
    EXPECT_EQ(at(g, 334, 462), kBlue);
}

TEST_F(RenderTest, SavedPngIsCompleteBeforeTheCallbackAndDecodesToTheDrawing) {
    RefPtr<RenderTexture> rt = RenderTexture::create(64, 32);
    ASSERT_TRUE(rt);
    RefPtr<Sprite> s = Sprite::create("quad.png");
    s->setAnchorPoint({0, 0});
    s->setScale(32, 16);  // fills the target
    rt->beginWithClear(0, 0, 0, 0);
    s->visit(*Director::getInstance()->getRenderer());
    rt->end();
    std::error_code ec;
    // Removes any earlier file of this name, so that only the new save can satisfy the checks.
    // With an error code, a file that is not there does not throw.
    std::filesystem::remove(dir_ + "Image_Save.png", ec);
    bool called = false;
    uintmax_t sizeAtCallback = 0;
    rt->saveToFile("Image_Save.png", [&](RenderTexture*, const std::string& path) {
        called = true;
        // Measured inside the callback to show that the file was already whole at that moment; the
        // same size is expected when it is read later. On failure file_size returns the largest
        // uintmax_t, which cannot match, and nothing is thrown through the engine.
        sizeAtCallback = std::filesystem::file_size(path, ec);
    });
    EXPECT_FALSE(called);
    // saveToFile only schedules the work: the callback must not have run before this turn of the
    // main loop. It captures locals by reference, so the turn has to happen while they are in
    // scope.
    Director::getInstance()->mainLoop(1.0 / 60, false);
    ASSERT_TRUE(called);
    std::ifstream in(dir_ + "Image_Save.png", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    EXPECT_EQ(sizeAtCallback, bytes.size());
    Image img;
    ASSERT_TRUE(img.decodePng(bytes.data(), bytes.size()));
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 32);
    auto px = [&](int x, int y) {
        // The size assertions above keep this index in range: the furthest sample, (50, 28),
        // starts at byte 7368 of 8192.
        const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * 64 + x) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(px(10, 5), kRed);
    EXPECT_EQ(px(50, 5), kGreen);
    EXPECT_EQ(px(10, 28), kBlue);
    EXPECT_EQ(px(50, 28), kWhite);
    // No temporary file is left behind.
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
}

TEST_F(RenderTest, MissingOrCorruptPictureGivesAnEmptySprite) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a sprite tries to load it.
    std::ofstream(dir_ + "broken.png") << "not a png at all";
    for (const char* name : {"nowhere.png", "broken.png"}) {
        RefPtr<Sprite> s = Sprite::create(name);
        EXPECT_EQ(s->getContentSize(), Size(0, 0));
        EXPECT_EQ(s->getTexture(), nullptr);
        s->setPosition(100, 100);
        const auto f = test::renderToPixels(s.get());  // draws nothing, no crash
        EXPECT_EQ(at(f, 100, 924).a, 0);
    }
}

TEST_F(RenderTest, PixelCountsAreTheFilledAreaInTheTarget) {
    // white.png is 8 x 8: scale 10 makes an 80 x 80 square (6,400 pixels) on the 768 x 1024 window.
    struct Case {
        const char* name;
        Vec2 pos;
        float rotation;
        double pixels;
    };
    // The counts are areas of the clipped shape, not of its bounding box, which for the turned
    // square would be 12,800. At 45 degrees the half diagonal is 40 * sqrt(2) = 56.57; centred at
    // x = 40, it leaves a right-angled corner 16.57 deep outside, whose area is that depth
    // squared, about 274.5.
    const Case cases[] = {
        {"inside", {384, 512}, 0, 6400},
        {"half off the left edge", {0, 512}, 0, 3200},
        {"a quarter in the bottom-left corner", {0, 0}, 0, 1600},
        {"off the window", {-100, 512}, 0, 0},
        {"turned 45 degrees, inside", {384, 512}, 45, 6400},
        // The turned square's corner pokes 56.6 - 40 units past x = 0: a triangle of 16.6^2 is cut off.
        {"turned 45 degrees, a corner off", {40, 512}, 45, 6400 - 16.5685 * 16.5685},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> root = Node::create();
        Sprite* s = Sprite::create("white.png");
        s->setPosition(c.pos);
        s->setScale(10);
        s->setRotation(c.rotation);
        root->addChild(s);
        test::renderToPixels(root.get());
        // white.png is opaque: drawn unblended.
        EXPECT_NEAR(Director::getInstance()->getRenderer()->lastStats().opaquePixels, c.pixels, 0.5);
        EXPECT_EQ(Director::getInstance()->getRenderer()->lastStats().blendedPixels, 0.0);
    }
    // Drawn into a 64 x 64 target at one design unit a pixel: clipped to the target.
    RefPtr<RenderTexture> rt = RenderTexture::create(64, 64);
    ASSERT_TRUE(rt);
    RefPtr<Sprite> s = Sprite::create("white.png");
    s->setPosition(48, 48);
    s->setScale(10);
    // Closes the count left running by the window cases, so that the frame total checked at the
    // end holds just the target's 3,136 pixels and the window's 6,400.
    Director::getInstance()->getRenderer()->endFrame();
    rt->beginWithClear(0, 0, 0, 0);
    s->visit(*Director::getInstance()->getRenderer());
    rt->end();
    Director::getInstance()->getRenderer()->render();
    // The square spans 8..88 in both axes: 56 x 56 of it lie in the target.
    EXPECT_NEAR(Director::getInstance()->getRenderer()->lastStats().opaquePixels, 56.0 * 56.0, 0.5);
    // A frame's count gathers every render since the last frame's end: the target's and the window's.
    s->setPosition(384, 512);
    test::renderToPixels(s.get());
    // frameStats is filled when the frame ends, so this must come before it is read. lastStats
    // would give the window's render alone.
    Director::getInstance()->getRenderer()->endFrame();
    EXPECT_NEAR(Director::getInstance()->getRenderer()->frameStats().opaquePixels, 56.0 * 56.0 + 6400, 0.5);
}

// Pictures decoded ahead on the worker (the first screen's, while the GL context is made) are
// drawn exactly as when decoded on first use, and each file is read and counted as decoded once.
TEST_F(RenderTest, PicturesDecodedAheadDrawAsWhenDecodedOnFirstUse) {
    // Translucent and opaque pixels, so that premultiplying (or not) shows.
    test::writePng(dir_ + "ahead.png", 8, 8, [](int x, int y) {
        // Rows 0 to 3 are opaque and rows 4 to 7 have alpha 100, which lets one opaque claim below
        // hold and the other fail on the same picture.
        return Color4B{200, static_cast<uint8_t>(30 * x), 90, static_cast<uint8_t>(y < 4 ? 255 : 100)};
    });
    test::writePng(dir_ + "ahead_opaque.png", 8, 8, [](int x, int) { return x < 4 ? kRed : kBlue; });
    enum class Make { StraightPage, PremultipliedPage, Image };
    const struct {
        const char* name;
        const char* file;
        Make make;
    } cases[] = {
        {"a straight page", "ahead.png", Make::StraightPage},
        {"a premultiplied page", "ahead.png", Make::PremultipliedPage},
        {"a picture loaded at once", "ahead.png", Make::Image},
        {"an opaque page", "ahead_opaque.png", Make::StraightPage},
    };
    TextureCache& cache = TextureCache::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Run twice per case, once decoding on first use and once after a prefetch, so both
        // results come from the same steps. It returns the frame and the texture's three answers
        // about opacity.
        const auto draw = [&]() {
            // Opaque claims of the atlas, checked when the page is decoded: the top one holds (its
            // ring of a texel included), the lower one does not.
            const std::vector<TexelRect> claims = {{1, 1, 6, 2}, {1, 4, 6, 2}};
            Texture2D* t =
                c.make == Make::Image
                    ? cache.addImage(c.file, Alpha::Straight)
                    : cache.addPage(c.file, 8, 8,
                                    c.make == Make::StraightPage ? Alpha::Straight : Alpha::Premultiplied,
                                    claims);
            EXPECT_NE(t, nullptr);
            RefPtr<Sprite> s = Sprite::createWithTexture(t);
            s->setPosition(384, 512);
            s->setScale(10);
            const auto frame = test::renderToPixels(s.get());
            // The claims again, as fractions of the 8-texel side: texels 1..7 by 1..3 become
            // 1/8..7/8 by 1/8..3/8. With its ring the upper claim reaches rows 0 to 3, all opaque
            // in ahead.png. A picture loaded through addImage is given no claims, so its answers
            // are only compared between the two runs.
            const std::array<bool, 3> opaque = {t->isOpaque(),
                                                t->isOpaqueWithin(1 / 8.f, 1 / 8.f, 7 / 8.f, 3 / 8.f),
                                                t->isOpaqueWithin(1 / 8.f, 4 / 8.f, 7 / 8.f, 6 / 8.f)};
            return std::make_pair(frame, opaque);
        };
        const auto usual = draw();
        // Without this the second draw would find the texture still cached and decode nothing. The
        // counters are read afterwards, so the differences below belong to the prefetch and the
        // second draw together.
        cache.removeAll();
        const size_t reads = FileUtils::instance().readCount(c.file), loads = cache.loadCount();
        cache.prefetch({c.file});
        const auto ahead = draw();
        // One read for both: had the draw ignored the prefetched picture and gone to the file
        // itself, this would be two more.
        EXPECT_EQ(FileUtils::instance().readCount(c.file), reads + 1);
        EXPECT_EQ(cache.loadCount(), loads + 1);
        EXPECT_EQ(cache.dropPrefetched(), 0u);  // taken
        EXPECT_EQ(ahead.second, usual.second);
        if (c.make != Make::Image && std::string(c.file) == "ahead.png") {
            EXPECT_EQ(ahead.second, (std::array<bool, 3>{false, true, false}));
        }
        EXPECT_TRUE(ahead.first == usual.first);
        // The next case may use the same file with another alpha mode, and must not get this
        // case's texture.
        cache.removeAll();
    }
    // A file of another size than its page is still left out, and what nothing took is let go.
    cache.prefetch({"ahead.png", "ahead_opaque.png"});
    RefPtr<Sprite> wrong =
        Sprite::createWithTexture(cache.addPage("ahead.png", 16, 16, Alpha::Premultiplied));
    wrong->setPosition(384, 512);
    wrong->setScale(10);
    EXPECT_EQ(at(test::renderToPixels(wrong.get()), 384, 512).a, 0);
    // ahead.png counts as taken even though its size did not fit the page, so only
    // ahead_opaque.png is left to drop.
    EXPECT_EQ(cache.dropPrefetched(), 1u);
}

// A page damaged halfway (cut short in its rows, as a flipped bit or a torn copy leaves it) shows
// the rows that decode and nothing below them, and the log names the page once. Once the whole
// page was left out: a screen with every picture of it gone.
TEST_F(RenderTest, ADamagedPageShowsTheRowsBeforeTheDamage) {
    // Rows of noise, so that the compressed rows fill many of the file's 8 KB data chunks, as
    // those of the game's pages do.
    test::writePng(dir_ + "whole.png", 256, 256, [](int x, int y) {
        const uint32_t h = (static_cast<uint32_t>(x) * 2654435761u) ^ (static_cast<uint32_t>(y) * 40503u);
        return Color4B{static_cast<uint8_t>(200 + h % 50), static_cast<uint8_t>(h >> 8), 0, 255};
    });
    std::ifstream in(dir_ + "whole.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    { std::ofstream(dir_ + "torn.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2); }
    testing::internal::CaptureStderr();
    RefPtr<Sprite> s =
        Sprite::createWithTexture(TextureCache::instance().addPage("torn.png", 256, 256, Alpha::Straight));
    s->setPosition(384, 512);  // rows from y = 384 to 640
    const auto frame = test::renderToPixels(s.get());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_GT(at(frame, 384, 390).r, 150) << "the rows before the damage are not shown";
    EXPECT_LT(at(frame, 384, 636).r, 50) << "below the damage something is drawn";
    EXPECT_NE(log.find("torn.png is damaged or cut short after row"), std::string::npos) << log;
    EXPECT_NE(log.find("shown as far as it decodes"), std::string::npos) << log;
    TextureCache::instance().removeAll();
}
