// Pictures packed by the asset pipeline (picpack) and drawn through the picture index: a sprite
// made by name from a trimmed, turned, cut-up, edge-extended or smaller-stored frame draws the
// pixels the whole picture draws, keeps the whole picture's size, box and name, and its page is
// decoded only when drawn and let go with the last screen that shows it. Also the atlas reader's
// own rules (quoted names, premultiplied pages, the fields a region may carry).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/nodes/Layer.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"
#include "eng/platform/GLView.h"
#include "eng/renderer/AtlasText.h"
#include "eng/renderer/PictureIndex.h"
#include "eng/renderer/Renderer.h"
#include "eng/renderer/Texture2D.h"

using namespace eng;

namespace {

const std::string kPicpack = std::string(TC_BINARY_DIR) + "/tools/picpack";

int run(const std::string& cmd, std::string* out = nullptr) {
    FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        if (out) *out += buf;
    const int st = ::pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint8_t u8(double v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

// The test pictures, straight alpha, each made to bring out one way of storing it.
// A diagonal stroke across a tall, mostly empty canvas: cut into pieces round its paint.
Color4B stroke(int x, int y) {
    const double d = std::abs((x - 10) - (y - 20) * 0.35);
    if (y < 20 || y > 230 || d > 9) return {0, 0, 0, 0};
    return {u8(200 - y / 2), u8(60 + x), 90, u8(255 - d * 20)};
}
// A long opaque bar: turned on a page narrower than it is long.
Color4B bar(int x, int y) {
    return {u8(x), u8(100 + y * 4), 200, 255};
}
// A large opaque slab: its piece is drawn unblended.
Color4B slab(int x, int y) {
    return {u8(40 + x), u8(200 - y), u8((x * y) % 256), 255};
}
// An opaque plate in a translucent frame 12 pixels wide: its opaque middle is cut out as a piece
// of its own, drawn unblended.
Color4B plate(int x, int y) {
    const int d = std::min({x, y, 199 - x, 159 - y});
    return {u8(90 + x / 2), u8(30 + y), 160, u8(d >= 12 ? 255 : 40 + d * 15)};
}
// A soft blob with a clear border: trimmed to its paint.
Color4B blob(int x, int y) {
    const double r = std::hypot(x - 40, y - 22);
    if (r > 18) return {0, 0, 0, 0};
    return {240, u8(r * 10), 40, u8(255 - r * 12)};
}
// A flat dark sheet round a sharp-edged clear window: its flat border is left to the edges.
Color4B sheet(int x, int y) {
    const bool window = std::hypot(x - 70, y - 60) < 20;
    return window ? Color4B{0, 0, 0, 0} : Color4B{34, 24, 58, 230};
}
// A smooth translucent gradient: stored smaller.
Color4B dim(int x, int y) {
    const double t = std::hypot((x - 63.5) / 64.0, (y - 47.5) / 48.0);
    return {59, 42, 74, u8(150 + 30 * t)};
}

struct TestPicture {
    const char* name;
    int w, h;
    Color4B (*fn)(int, int);
    const char* trim;  // how picpack is told to store it
};
const TestPicture kPictures[] = {{"stroke.png", 120, 250, stroke, "transparent"},
                                 {"bar.png", 200, 24, bar, "transparent"},
                                 {"blob.png", 80, 44, blob, "transparent"},
                                 {"slab.png", 160, 120, slab, "transparent"},
                                 {"plate.png", 200, 160, plate, "transparent"},
                                 {"sheet.png", 300, 200, sheet, "edges"},
                                 {"dim.png", 128, 96, dim, "edges"}};

class AtlasFrames : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::ensureGL()) GTEST_SKIP() << "no GL here";
        if (std::ifstream(kPicpack).fail()) GTEST_SKIP() << "picpack not built at " << kPicpack;
        src_ = test::makeTempDir("frames-src");
        out_ = test::makeTempDir("frames-out");
        std::string parts, atlasFiles;
        for (const TestPicture& p : kPictures) test::writePng(src_ + p.name, p.w, p.h, p.fn);
        // Five share an atlas; the flat and the smooth one get pages of their own.
        ASSERT_EQ(pack("atlas_t.png", "transparent",
                       {"stroke.png", "bar.png", "blob.png", "slab.png", "plate.png"}),
                  0)
            << log_;
        ASSERT_EQ(pack("sheet.png", "edges", {"sheet.png"}), 0) << log_;
        ASSERT_EQ(pack("dim.png", "edges", {"dim.png"}), 0) << log_;
        ASSERT_EQ(run("'" + kPicpack + "' index --out '" + out_ + "pictures.atlas' '" + out_ +
                          "atlas_t.png.part' '" + out_ + "sheet.png.part' '" + out_ + "dim.png.part'",
                      &log_),
                  0)
            << log_;
        index_ = readText(out_ + "pictures.atlas");
        FileUtils::instance().setSearchPaths({out_});
    }
    void TearDown() override {
        test::resetDirector();
        SpriteFrameCache::instance().removeAll();
        TextureCache::instance().removeAll();
    }
    int pack(const std::string& page, const std::string& trim, std::initializer_list<const char*> names) {
        std::string cmd = "'" + kPicpack + "' pack --rotate --trim " + trim + " --page '" + out_ + page +
                          "' --part '" + out_ + page + ".part'";
        for (const char* n : names) cmd += " '" + src_ + n + "'";
        return run(cmd, &log_);
    }
    // The same sprite placement drawn from the index and from the whole picture file.
    static void place(Sprite* s, float scale, float rotation, bool flip) {
        s->setPosition(400, 500);
        s->setScale(scale);
        s->setRotation(rotation);
        s->setFlippedX(flip);
        s->setFlippedY(flip);
    }
    std::string src_, out_, log_, index_;
};

}  // namespace

TEST_F(AtlasFrames, EachWayOfStoringAPictureDrawsTheWholePicturesPixels) {
    // Every way of storing was used: pieces, a turn, edges, a smaller copy.
    EXPECT_NE(index_.find("extend=1"), std::string::npos) << index_;
    EXPECT_NE(index_.find("scale="), std::string::npos) << index_;
    EXPECT_NE(index_.find("rotated=1"), std::string::npos) << index_;
    EXPECT_GT(PictureIndex::instance().pieces("stroke.png").size(), 1u) << index_;

    struct Placement {
        float scale, rotation;
        bool flip;
    };
    const Placement placements[] = {{1, 0, false}, {0.8f, 0, true}, {1.35f, 10, false}, {2, -30, true}};
    for (const TestPicture& p : kPictures) {
        SCOPED_TRACE(p.name);
        RefPtr<Sprite> packed = Sprite::create(p.name);
        RefPtr<Sprite> whole = Sprite::createWithTexture(TextureCache::instance().addImage(src_ + p.name));
        ASSERT_NE(packed->getTexture(), nullptr);
        EXPECT_NE(packed->getTexture(), whole->getTexture());
        // The sprite is the whole picture's size, under the picture's own name.
        EXPECT_EQ(packed->getContentSize(), Size(static_cast<float>(p.w), static_cast<float>(p.h)));
        EXPECT_EQ(packed->getImageName(), p.name);
        for (const Placement& at : placements) {
            SCOPED_TRACE(testing::Message() << "scale " << at.scale << " rotation " << at.rotation);
            place(packed.get(), at.scale, at.rotation, at.flip);
            place(whole.get(), at.scale, at.rotation, at.flip);
            EXPECT_EQ(packed->getBoundingBox(), whole->getBoundingBox());
            const auto a = test::renderToPixels(packed.get());
            const auto b = test::renderToPixels(whole.get());
            // Filtering rounds differently on another texture (one step here); a smooth picture
            // stored smaller is one step off at most before that. A turned picture in pieces may
            // differ in a lone pixel whose centre lies on its very edge (a ten-thousandth of a
            // pixel away): inside the whole quad and outside the piece's, or the other way.
            const int w = static_cast<int>(Director::getInstance()->getOpenGLView()->getFrameSize().width);
            const auto off = [&](size_t px) {
                int most = 0;
                for (size_t k = 0; k < 4; ++k) most = std::max(most, std::abs(a[px * 4 + k] - b[px * 4 + k]));
                return most;
            };
            int worst = 0, painted = 0, lone = 0;
            for (size_t px = 0; px < a.size() / 4; ++px) {
                painted += b[px * 4 + 3] > 0;
                if (off(px) <= 2) continue;
                bool alone = at.rotation != 0;
                for (const int d : {-1, 1, -w, w, -w - 1, -w + 1, w - 1, w + 1}) {
                    const auto n = static_cast<ptrdiff_t>(px) + d;
                    alone = alone && (n < 0 || static_cast<size_t>(n) >= a.size() / 4 ||
                                      off(static_cast<size_t>(n)) <= 2);
                }
                if (alone && lone < 2)
                    ++lone;
                else
                    worst = std::max(worst, off(px));
            }
            EXPECT_GT(painted, 200);
            EXPECT_LE(worst, 2);
        }
    }
}

TEST_F(AtlasFrames, APageIsDecodedWhenFirstDrawnAndLeavesWithTheLastScreenShowingIt) {
    TextureCache& cache = TextureCache::instance();
    const size_t before = cache.loadCount();
    Scene* first = Scene::create();
    first->addChild(Sprite::create("stroke.png"));
    first->addChild(Sprite::create("sheet.png"));
    EXPECT_EQ(cache.loadCount(), before) << "nothing decoded to build a screen";
    Director* d = Director::getInstance();
    d->runWithScene(first);
    d->mainLoop(1.0 / 60, true);
    EXPECT_EQ(cache.loadCount(), before + 2) << "its two pages, once drawn";
    ASSERT_NE(cache.getTextureForKey("atlas_t.png"), nullptr);
    EXPECT_TRUE(cache.getTextureForKey("atlas_t.png")->isLoaded());

    // The next screen shows the blob (same page as the stroke) but not the sheet.
    Scene* second = Scene::create();
    second->addChild(Sprite::create("blob.png"));
    d->replaceScene(second);
    d->mainLoop(1.0 / 60, true);
    EXPECT_EQ(cache.getTextureForKey("sheet.png"), nullptr) << "let go with the first screen";
    EXPECT_NE(cache.getTextureForKey("atlas_t.png"), nullptr) << "still shown";
    EXPECT_EQ(cache.loadCount(), before + 2) << "the shared page was not decoded again";
}

// A large piece whose texels and the ring of one round them are all opaque is marked so and
// drawn unblended (the same pixels: its alpha 1 leaves nothing of what is under it), scaled and
// turned too; a small one (the bar) is not worth the draw calls; a piece the page's pixels do
// not bear out is drawn blended whatever the index says.
TEST_F(AtlasFrames, OpaquePiecesAreDrawnUnblendedOnlyWhereThePageIsOpaque) {
    const auto regionLine = [&](const std::string& name) {
        const size_t at = index_.find("region " + name);
        return at == std::string::npos ? std::string() : index_.substr(at, index_.find('\n', at) - at);
    };
    EXPECT_NE(regionLine("slab.png").find(" opaque=1"), std::string::npos) << index_;
    EXPECT_NE(regionLine("plate.png").find(" opaque=1"), std::string::npos) << "its middle first: " << index_;

    const auto renderer = [] { return Director::getInstance()->getRenderer(); };
    const auto drawOver = [&](const char* name, float scale, float rotation, bool plain) {
        RefPtr<Node> root = Node::create();
        root->addChild(LayerColor::create(Color4B{30, 140, 90, 160}));  // translucent: it shows a blend
        Sprite* s = Sprite::create(name);
        place(s, scale, rotation, false);
        root->addChild(s);
        renderer()->setPlainDrawing(plain);
        auto px = test::renderToPixels(root.get());
        renderer()->setPlainDrawing(false);
        return px;
    };
    const auto largestDifference = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int most = 0;
        for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
        return most;
    };
    struct Case {
        float scale, rotation;
    };
    for (const Case c : {Case{1, 0}, Case{2.5f, 0}, Case{0.7f, 0}, Case{1.6f, 33}, Case{2.2f, -71}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " rotation " << c.rotation);
        const auto plain = drawOver("slab.png", c.scale, c.rotation, true);
        const auto fast = drawOver("slab.png", c.scale, c.rotation, false);
        // The slab, 160 x 120 scaled, is all unblended.
        EXPECT_NEAR(renderer()->lastStats().opaquePixels, 160.0 * 120.0 * c.scale * c.scale, 1.0);
        EXPECT_LE(largestDifference(plain, fast), 1);
        // The plate's middle but a pixel at the frame (whose filtering reads the frame): 174 x 134.
        const auto plainPlate = drawOver("plate.png", c.scale, c.rotation, true);
        const auto fastPlate = drawOver("plate.png", c.scale, c.rotation, false);
        EXPECT_NEAR(renderer()->lastStats().opaquePixels, 174.0 * 134.0 * c.scale * c.scale, 1.0);
        EXPECT_LE(largestDifference(plainPlate, fastPlate), 1);
    }

    // The index says the blob's piece is opaque; its page says otherwise.
    std::string lie = index_;
    const std::string blob = regionLine("blob.png");
    lie.replace(lie.find(blob), blob.size(), blob + " opaque=1");
    { std::ofstream(out_ + "pictures.atlas", std::ios::binary) << lie; }
    test::resetDirector();
    SpriteFrameCache::instance().removeAll();
    TextureCache::instance().removeAll();
    FileUtils::instance().setSearchPaths({src_});
    FileUtils::instance().setSearchPaths({out_});
    ASSERT_TRUE(PictureIndex::instance().find("blob.png") &&
                PictureIndex::instance().find("blob.png")->opaque);
    const auto plain = drawOver("blob.png", 1.5f, 20, true);
    const auto fast = drawOver("blob.png", 1.5f, 20, false);
    EXPECT_EQ(renderer()->lastStats().opaquePixels, 0.0);
    EXPECT_LE(largestDifference(plain, fast), 1);
}

TEST(AtlasText, ReadsQuotedNamesFlagsAndRejectsRegionsThatDoNotFit) {
    const AtlasText a = parseAtlasText(R"(tc-atlas 1
page p.png w=64 h=32 premultiplied=1
region "Hint_Round indication.png" x=0 y=0 w=10 h=10 ow=20 oh=12 ox=5 oy=1
region turned.png x=20 y=0 w=8 h=30 rotated=1
region "open quote.png x=0 y=0 w=1 h=1
region small.png x=40 y=0 w=8 h=8 ow=32 oh=32 scale=4
region toosmall.png x=40 y=10 w=8 h=8 ow=16 oh=16 scale=4
region flag.png x=0 y=0 w=1 h=1 rotated=2
region solid.png x=40 y=20 w=4 h=10 rotated=1 opaque=1
region face.png x=50 y=0 w=10 h=12 rotated=1 ix=2 iy=3 iw=5 ih=4
region outside.png x=50 y=14 w=10 h=12 ix=6 iy=3 iw=5 ih=4
page whole.png w=16 h=16
region edge.png x=0 y=0 w=16 h=16 ow=100 oh=100 ox=40 oy=40 extend=1
region edgepart.png x=0 y=0 w=8 h=16 ow=100 oh=100 extend=1
)",
                                       "", "test");
    ASSERT_EQ(a.pages.size(), 2u);
    EXPECT_TRUE(a.pages[0].premultiplied);
    EXPECT_FALSE(a.pages[1].premultiplied);
    std::vector<std::string> names;
    for (const AtlasRegionText& r : a.regions) names.push_back(r.name);
    // Turned 8 x 30 takes 30 x 8 on the page; stored 4 times smaller, 8 x 8 covers 32 x 32 but
    // not within 16 x 16; an interior must lie inside its region; an edge-extended region must be
    // its whole page.
    EXPECT_EQ(names, (std::vector<std::string>{"Hint_Round indication.png", "turned.png", "small.png",
                                               "solid.png", "face.png", "edge.png"}));
    EXPECT_EQ(a.regions[0].originalWidth, 20);
    EXPECT_EQ(a.regions[0].offsetX, 5);
    EXPECT_TRUE(a.regions[1].rotated);
    EXPECT_EQ(a.regions[2].scale, 4);
    // An opaque region's stored rectangle (turned: 10 x 4 on the page) is its page's.
    EXPECT_TRUE(a.regions[3].opaque);
    EXPECT_FALSE(a.regions[0].opaque);
    // A turned interior: the picture's rows 3 to 6 are the page's columns 12 - 7 to 12 - 4.
    EXPECT_EQ(a.regions[4].interiorWidth, 5);
    EXPECT_EQ(a.pages[0].opaqueRects, (std::vector<TexelRect>{{40, 20, 10, 4}, {55, 2, 4, 5}}));
    EXPECT_TRUE(a.pages[1].opaqueRects.empty());
    EXPECT_TRUE(a.regions[5].extend);
}

// Pages are decoded a strip of rows at a time into their texture: a straight page over several
// strips comes out premultiplied row for row; a page that is not the size its index says, or not
// a PNG, is logged once and its pictures draw nothing.
TEST(AtlasPages, DecodedInStripsAndBadPagesDrawNothing) {
    if (!test::ensureGL()) GTEST_SKIP() << "no GL here";
    const std::string dir = test::makeTempDir("pages");
    // 16 x 100: rows fade from opaque to clear and change hue, so a misplaced strip shows.
    test::writePng(dir + "tall.png", 16, 100, [](int x, int y) {
        return Color4B{u8(200 - y), u8(x * 10), u8(y * 2), u8(255 - y * 2)};
    });
    test::writePng(dir + "small.png", 4, 4, [](int, int) { return Color4B{255, 0, 0, 255}; });
    std::ofstream(dir + "junk.png") << "not a png";
    std::ofstream(dir + "pictures.atlas")
        << "tc-atlas 1\n"
           "page tall.png w=16 h=100\nregion tall_pic.png x=0 y=0 w=16 h=100\n"
           "page small.png w=8 h=8\nregion wrong_pic.png x=0 y=0 w=8 h=8\n"
           "page junk.png w=8 h=8\nregion junk_pic.png x=0 y=0 w=8 h=8\n";
    FileUtils::instance().setSearchPaths({dir});
    RefPtr<Sprite> tall = Sprite::create("tall_pic.png");
    tall->setAnchorPoint({0, 0});
    tall->setPosition(100, 100);
    const auto f = test::renderToPixels(tall.get());
    for (int y : {0, 31, 32, 33, 64, 99}) {  // rows from the picture's top, across strips
        const Color4B c = test::pixelAt(f, 100 + 5, 1024 - 100 - 100 + y);
        const unsigned a = 255 - static_cast<unsigned>(y) * 2;
        EXPECT_EQ(c.a, a) << "row " << y;
        EXPECT_NEAR(c.r, (200 - y) * a / 255.0, 1) << "row " << y;
        EXPECT_NEAR(c.b, (y * 2) * a / 255.0, 1) << "row " << y;
    }
    testing::internal::CaptureStderr();
    for (const char* name : {"wrong_pic.png", "junk_pic.png"}) {
        RefPtr<Sprite> s = Sprite::create(name);
        EXPECT_EQ(s->getContentSize(), Size(8, 8)) << name;
        s->setPosition(300, 300);
        s->setScale(4);
        EXPECT_EQ(test::pixelAt(test::renderToPixels(s.get()), 300, 1024 - 300).a, 0) << name;
        test::renderToPixels(s.get());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("small.png is 4 x 4, not the 8 x 8 its atlas says"), std::string::npos) << log;
    EXPECT_NE(log.find("junk.png"), std::string::npos) << log;
    EXPECT_EQ(log.find("junk.png"), log.rfind("junk.png")) << "once";
    SpriteFrameCache::instance().removeAll();
    TextureCache::instance().removeAll();
}
