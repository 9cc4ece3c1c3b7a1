// The skeleton art tool on real files: `skelpack pack` trims and places pictures on a page as
// small as they fit whose pixels are the pictures' own (premultiplied), and `skelpack rig` turns parts
// (pictures with pivots and parents) and a rig into a skeleton whose set-up pose puts every picture where the
// parts say and whose animations turn them about their pivots. Bad input makes the tool fail with a message,
// never a half-written output.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/nodes/Layer.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Renderer.h"
#include "eng/renderer/Texture2D.h"
#include "skel/Atlas.h"
#include "skel/SkeletonAnimation.h"
#include "skel/SkeletonData.h"

namespace fs = std::filesystem;

namespace {

const std::string kTool = std::string(TC_BINARY_DIR) + "/tools/skelpack";

struct ToolRun {
    int status = -1;
    std::string output;  // standard error and output together
};

ToolRun runTool(const std::string& args) {
    ToolRun r;
    const std::string cmd = "'" + kTool + "' " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.output += buf;
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// A picture w x h whose pixel (x, y), y from the top, is fn(x, y).
eng::Image picture(int w, int h, eng::Color4B (*fn)(int, int)) {
    eng::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const eng::Color4B c = fn(x, y);
            uint8_t* px = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
            px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = c.a;
        }
    return img;
}

void save(const eng::Image& img, const std::string& path) {
    const std::vector<uint8_t> png = img.encodePng();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

eng::Image load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::Image img;
    img.decodePng(bytes.data(), bytes.size());
    return img;
}

eng::Color4B at(const eng::Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The colour as a premultiplied page stores it.
eng::Color4B premultiplied(eng::Color4B c) {
    const auto pm = [&](uint8_t v) { return static_cast<uint8_t>((v * c.a + 127) / 255); };
    return {pm(c.r), pm(c.g), pm(c.b), c.a};
}

std::string text(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Four pictures: an opaque gradient, one with a transparent border to trim, an empty one, a
// wide one.
eng::Color4B gradient(int x, int y) {
    return {static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 8), 200, 255};
}
eng::Color4B framed(int x, int y) {
    if (x < 10 || x >= 30 || y < 5 || y >= 45) return {0, 0, 0, 0};
    return {static_cast<uint8_t>(100 + x), 30, static_cast<uint8_t>(y * 5), static_cast<uint8_t>(128 + y)};
}
eng::Color4B clear(int, int) {
    return {0, 0, 0, 0};
}
eng::Color4B wide(int x, int) {
    return {20, static_cast<uint8_t>(x * 2), 90, 255};
}

class SkelpackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::access(kTool.c_str(), X_OK) != 0) GTEST_SKIP() << "skelpack not built at " << kTool;
        dir = eng::test::makeTempDir("skelpack");
    }
    std::string dir;
};

TEST_F(SkelpackTest, PackTrimsAndPlacesPicturesWithTheirOwnPixels) {
    struct Source {
        const char* name;
        eng::Image image;
        int tx, ty, tw, th;  // the part left after trimming
    };
    std::vector<Source> sources = {{"grad", picture(40, 30, gradient), 0, 0, 40, 30},
                                   {"framed", picture(50, 50, framed), 10, 5, 20, 40},
                                   {"empty", picture(8, 8, clear), 0, 0, 1, 1},
                                   {"wide", picture(100, 20, wide), 0, 0, 100, 20}};
    std::string files;
    for (const Source& s : sources) {
        save(s.image, dir + s.name + ".png");
        files += " '" + dir + s.name + ".png'";
    }
    const ToolRun run = runTool("pack --name T --out '" + dir + "out' --padding 2" + files);
    ASSERT_EQ(run.status, 0) << run.output;
    eng::RefPtr<skel::Atlas> atlas(
        skel::Atlas::createFromText(text(dir + "out/T.atlas"), dir + "out/", "T.atlas"));
    ASSERT_EQ(atlas->pages().size(), 1u);
    const skel::AtlasPage& page = atlas->pages()[0];
    const eng::Image pageImage = load(page.file);
    ASSERT_EQ(pageImage.width, page.width);
    ASSERT_EQ(pageImage.height, page.height);
    EXPECT_TRUE(page.premultiplied);
    // As small as the pictures fit, not a power of two: smaller than the 128 x 64 page that the
    // wide picture and its padding would need as one.
    EXPECT_LT(page.width * page.height, 128 * 64) << page.width << " x " << page.height;
    ASSERT_EQ(atlas->regions().size(), sources.size());
    for (const Source& s : sources) {
        SCOPED_TRACE(s.name);
        const skel::AtlasRegion* r = atlas->findRegion(s.name);
        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(r->rotated);
        EXPECT_EQ(r->width, s.tw);
        EXPECT_EQ(r->height, s.th);
        EXPECT_EQ(r->originalWidth, s.image.width);
        EXPECT_EQ(r->originalHeight, s.image.height);
        if (std::string(s.name) != "empty") {
            EXPECT_EQ(r->offsetX, s.tx);
            EXPECT_EQ(r->offsetY, s.ty);
            int wrong = 0;
            for (int y = 0; y < s.th; ++y)
                for (int x = 0; x < s.tw; ++x) {
                    const eng::Color4B a = at(pageImage, r->x + x, r->y + y);
                    const eng::Color4B b = premultiplied(at(s.image, s.tx + x, s.ty + y));
                    wrong += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
                }
            EXPECT_EQ(wrong, 0);
        }
        // No two regions share a pixel, padding included.
        for (const skel::AtlasRegion& o : atlas->regions()) {
            if (&o == r) continue;
            const bool apart = r->x + r->width + 2 <= o.x || o.x + o.width + 2 <= r->x ||
                               r->y + r->height + 2 <= o.y || o.y + o.height + 2 <= r->y;
            EXPECT_TRUE(apart) << s.name << " and " << o.name;
        }
    }
}

TEST_F(SkelpackTest, RigPutsPartsWhereTheySayAndTurnsThemAboutTheirPivots) {
    // A red body 40 x 60 centred at (0, 30) and a blue arm 40 x 10 centred at (40, 50) that
    // turns about its left end (20, 50), on the body.
    save(picture(40, 60, [](int, int) { return eng::Color4B{255, 0, 0, 255}; }), dir + "body.png");
    save(picture(40, 10, [](int, int) { return eng::Color4B{0, 0, 255, 255}; }), dir + "arm.png");
    std::ofstream(dir + "parts.json") << R"({"character": "Doll", "origin": [0, 0], "parts": [
        {"name": "body", "size": [40, 60], "pos": [0, 30], "pivot": [0, 0], "z": 0},
        {"name": "arm", "size": [40, 10], "pos": [40, 50], "pivot": [20, 50], "parent": "body", "z": 1}]})";
    std::ofstream(dir + "rig.json") << R"({"required": ["Wave"], "animations": {"Wave": {"bones": {"arm": {
        "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}}}})";
    ToolRun run = runTool("pack --name Doll --out '" + dir + "' '" + dir + "body.png' '" + dir + "arm.png'");
    ASSERT_EQ(run.status, 0) << run.output;
    run = runTool("rig --parts '" + dir + "parts.json' --rig '" + dir + "rig.json' --atlas '" + dir +
                  "Doll.atlas' --out '" + dir + "Doll.json'");
    ASSERT_EQ(run.status, 0) << run.output;

    if (!eng::test::ensureGL()) GTEST_SKIP() << "no GL here";
    eng::FileUtils::instance().setSearchPaths({dir});
    eng::RefPtr<skel::SkeletonAnimation> doll(
        skel::SkeletonAnimation::createWithFile("Doll.json", "Doll.atlas", 1.0f));
    ASSERT_NE(doll->getSkeletonData(), nullptr);
    const skel::SkeletonData& data = *doll->getSkeletonData();
    ASSERT_EQ(data.bones().size(), 3u);
    EXPECT_EQ(data.bones()[2].name, "arm");
    EXPECT_FLOAT_EQ(data.bones()[2].x, 20.0f) << "the arm's pivot relative to the body's";
    EXPECT_FLOAT_EQ(data.bones()[2].y, 50.0f);
    EXPECT_EQ(data.slots()[1].name, "arm") << "drawn above the body";
    ASSERT_NE(data.findAnimation("Wave"), nullptr);

    // The node at (300, 400): the body covers (280..320, 400..460), the arm (320..360, 445..455).
    doll->setPosition(300, 400);
    doll->updateWorldTransform();
    const auto colour = [](const std::vector<uint8_t>& f, float gx, float gy) {
        return eng::test::pixelAt(f, static_cast<int>(gx), 1024 - 1 - static_cast<int>(gy));
    };
    std::vector<uint8_t> frame = eng::test::renderToPixels(doll.get());
    EXPECT_EQ(colour(frame, 300, 430).r, 255) << "body";
    EXPECT_EQ(colour(frame, 350, 450).b, 255) << "arm, level";
    EXPECT_EQ(colour(frame, 350, 480).a, 0) << "nothing above the level arm";
    // Half-way through Wave the arm points up-right at 45 degrees about (320, 450).
    doll->setAnimation(0, "Wave", false);
    doll->update(0.5f);
    frame = eng::test::renderToPixels(doll.get());
    const float d = 25.0f / std::sqrt(2.0f);
    EXPECT_EQ(colour(frame, 320 + d, 450 + d).b, 255) << "arm, turned";
    EXPECT_EQ(colour(frame, 350, 450).a, 0) << "the arm has left its level place";
    eng::test::resetDirector();
}

// A part with a large opaque middle: packed with that interior named, it is drawn with the
// interior unblended (counted as opaque) and the same pixels as the part drawn whole, standing
// and turned: the pose is unchanged.
TEST_F(SkelpackTest, APartsOpaqueInteriorIsDrawnUnblendedWithTheSamePixels) {
    // A disc of radius 140 in 300 x 300, opaque to radius 125 above and left of (210, 200) and
    // translucent elsewhere (so a misplaced interior shows).
    save(picture(300, 300,
                 [](int x, int y) {
                     const double r = std::hypot(x - 150.0, y - 150.0);
                     if (r > 140) return eng::Color4B{0, 0, 0, 0};
                     const bool solid = r <= 125 && x < 210 && y < 200;
                     const auto a = static_cast<uint8_t>(solid ? 255 : r <= 125 ? 200 : 255 - (r - 125) * 16);
                     return eng::Color4B{static_cast<uint8_t>(x / 2), 90, static_cast<uint8_t>(y / 2), a};
                 }),
         dir + "face.png");
    std::ofstream(dir + "parts.json") << R"({"character": "Doll", "origin": [0, 0], "parts": [
        {"name": "face", "size": [300, 300], "pos": [0, 150], "pivot": [0, 0], "z": 0}]})";
    std::ofstream(dir + "rig.json") << R"({"required": ["Turn"], "animations": {"Turn": {"bones": {"face": {
        "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}}}})";
    ToolRun run = runTool("pack --name Doll --out '" + dir + "' '" + dir + "face.png'");
    ASSERT_EQ(run.status, 0) << run.output;
    run = runTool("rig --parts '" + dir + "parts.json' --rig '" + dir + "rig.json' --atlas '" + dir +
                  "Doll.atlas' --out '" + dir + "Doll.json'");
    ASSERT_EQ(run.status, 0) << run.output;
    // The same atlas without the interior: the part drawn whole, blended.
    std::string plain = text(dir + "Doll.atlas");
    const size_t ix = plain.find(" ix=");
    ASSERT_NE(ix, std::string::npos) << plain;
    plain.erase(ix, plain.find('\n', ix) - ix);
    std::ofstream(dir + "Plain.atlas") << plain;
    std::filesystem::copy_file(dir + "Doll.json", dir + "Plain.json");

    eng::RefPtr<skel::Atlas> atlas(skel::Atlas::createFromText(text(dir + "Doll.atlas"), dir, "Doll.atlas"));
    const skel::AtlasRegion* face = atlas->findRegion("face");
    ASSERT_NE(face, nullptr);
    // Inside the opaque disc (radius 125 about the trimmed part's middle, 140 - 0.5 in).
    const double cx = 150.0 - face->offsetX, cy = 150.0 - face->offsetY;
    for (const auto& [x, y] :
         {std::pair{face->interiorX, face->interiorY},
          std::pair{face->interiorX + face->interiorWidth, face->interiorY + face->interiorHeight}})
        EXPECT_LE(std::hypot(x - cx, y - cy), 125.0) << x << ", " << y;
    EXPECT_LE(face->offsetY + face->interiorY + face->interiorHeight, 200);
    EXPECT_LE(face->offsetX + face->interiorX + face->interiorWidth, 210);
    EXPECT_GE(face->interiorWidth * face->interiorHeight, 128 * 128);

    if (!eng::test::ensureGL()) GTEST_SKIP() << "no GL here";
    eng::FileUtils::instance().setSearchPaths({dir});
    eng::Renderer& renderer = *eng::Director::getInstance()->getRenderer();
    const auto draw = [&](const char* name, float time) {
        eng::RefPtr<eng::Node> root = eng::Node::create();
        root->addChild(eng::LayerColor::create(eng::Color4B{30, 140, 90, 160}));  // shows a wrong blend
        auto* doll = skel::SkeletonAnimation::createWithFile(std::string(name) + ".json",
                                                             std::string(name) + ".atlas", 1.3f);
        doll->setPosition(384, 400);
        doll->setAnimation(0, "Turn", false);
        doll->update(time);
        root->addChild(doll);
        std::vector<uint8_t> frame = eng::test::renderToPixels(root.get());
        return std::pair{frame, renderer.lastStats().opaquePixels};
    };
    for (const float time : {0.0f, 0.37f}) {
        SCOPED_TRACE(testing::Message() << "at " << time << " s");
        const auto [cut, opaque] = draw("Doll", time);
        const auto [whole, none] = draw("Plain", time);
        const double area = 1.3 * 1.3 * face->interiorWidth * face->interiorHeight;
        EXPECT_NEAR(opaque, area, area * 0.01);
        EXPECT_EQ(none, 0.0);
        int worst = 0, painted = 0;
        for (size_t i = 0; i < cut.size(); ++i) {
            worst = std::max(worst, std::abs(int{cut[i]} - int{whole[i]}));
            painted += i % 4 == 0 && whole[i] != whole[0];  // the corner shows the backdrop
        }
        EXPECT_LE(worst, 1);
        EXPECT_GT(painted, 50000) << "the part is drawn";
    }
    eng::test::resetDirector();
}

TEST_F(SkelpackTest, BadInputFailsWithAMessageAndWritesNothing) {
    save(picture(4, 4, gradient), dir + "ok.png");
    std::ofstream(dir + "notpng.png") << "not a picture";
    std::ofstream(dir + "loop.json")
        << R"({"parts": [{"name": "a", "size": [1, 1], "pos": [0, 0], "parent": "b"},
        {"name": "b", "size": [1, 1], "pos": [0, 0], "parent": "a"}]})";
    std::ofstream(dir + "twice.json") << R"({"parts": [{"name": "a", "size": [1, 1], "pos": [0, 0]},
        {"name": "a", "size": [1, 1], "pos": [0, 0]}]})";
    std::ofstream(dir + "ok.atlas")
        << "tc-atlas 1\npage ok.png w=4 h=4\nregion a x=0 y=0 w=1 h=1\nregion b x=1 y=0 w=1 h=1\n";
    std::ofstream(dir + "needs.json") << R"({"required": ["Tap"], "animations": {}})";
    std::ofstream(dir + "one.json") << R"({"parts": [{"name": "a", "size": [1, 1], "pos": [0, 0]}]})";
    const struct {
        std::string args;
        const char* message;
        const char* output;  // must not exist afterwards
    } cases[] = {
        {"pack --name N --out '" + dir + "' '" + dir + "notpng.png'", "not a PNG", "N.atlas"},
        {"pack --name N --out '" + dir + "' '" + dir + "missing.png'", "cannot read", "N.atlas"},
        {"pack --name N --out '" + dir + "' --padding many '" + dir + "ok.png'", "padding", "N.atlas"},
        {"rig --parts '" + dir + "loop.json' --atlas '" + dir + "ok.atlas' --out '" + dir + "L.json'", "loop",
         "L.json"},
        {"rig --parts '" + dir + "twice.json' --atlas '" + dir + "ok.atlas' --out '" + dir + "T.json'",
         "twice", "T.json"},
        {"rig --parts '" + dir + "one.json' --rig '" + dir + "needs.json' --atlas '" + dir +
             "ok.atlas' --out '" + dir + "R.json'",
         "the rig lacks the animation 'Tap'", "R.json"},
        {"rig --parts '" + dir + "one.json' --out '" + dir + "M.json'", "missing --atlas", "M.json"},
        {"frobnicate", "usage", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun run = runTool(c.args);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        if (*c.output) {
            EXPECT_FALSE(fs::exists(dir + c.output));
        }
    }
}

}  // namespace
