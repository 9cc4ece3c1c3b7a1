// Particles on real GL pixels: one draw call per system, premultiplied colours and opacity,
// a mirrored system drawing the mirror image, and the game's own particle files drawing
// something (their previews are written next to the build for a look).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <filesystem>
#include <string>

#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Random.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Renderer.h"
#include "eng/renderer/Texture2D.h"

namespace {

constexpr int kW = 768, kH = 1024;
const std::string kData = std::string(TC_TEST_DATA) + "/particles/";

// Particles 16 units square fly right at 400 units per second, twenty a second, carried with
// the emitter. The texture half.png is opaque white on its left half only.
eng::ParticleConfig sideways() {
    eng::ParticleConfig c;
    c.texture = "half.png";
    c.maxParticles = 100;
    c.emissionRate = 20;
    c.life = 1;
    c.angle = 0;
    c.speed = 400;
    c.startSize = c.endSize = 16;
    c.positionType = eng::PositionType::Relative;
    return c;
}

int litPixels(const std::vector<uint8_t>& frame, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = x0; x < x1; ++x) n += eng::test::pixelAt(frame, x, y).a > 0;
    return n;
}

class ParticleRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!eng::test::ensureGL(kW, kH)) GTEST_SKIP() << "no GL here";
        eng::FileUtils::instance().setSearchPaths({kData});
        eng::Random::seed(3);
    }
    void TearDown() override { eng::test::resetDirector(); }

    // A system at the centre of the window, run for `seconds`, drawn and read back.
    std::vector<uint8_t> render(const eng::ParticleConfig& c, float scaleX, float seconds,
                                uint8_t opacity = 255) {
        auto* root = eng::Node::create();
        auto* ps = eng::ParticleSystem::createWithConfig(c, "test");
        ps->setPosition(384, 512);
        ps->setScaleX(scaleX);
        ps->setOpacity(opacity);
        root->setCascadeOpacityEnabled(true);
        root->addChild(ps);
        if (ps->getTexture()) ps->getTexture()->setLinearFilter(false);  // crisp texel edges
        ps->update(seconds);
        count_ = ps->getParticleCount();
        return eng::test::renderToPixels(root);
    }
    size_t count_ = 0;
};

}  // namespace

TEST_F(ParticleRenderTest, AllParticlesGoInOneDrawCall) {
    const auto frame = render(sideways(), 1.0f, 0.98f);  // born at 0, 0.05 ... 0.95 s
    ASSERT_EQ(count_, 20u);
    const eng::RenderStats& stats = eng::Director::getInstance()->getRenderer()->lastStats();
    EXPECT_EQ(stats.drawCalls, 1u);
    EXPECT_EQ(stats.quads, 20u);
    EXPECT_GT(litPixels(frame, 0, kW), 0);
}

TEST_F(ParticleRenderTest, MirroredSystemDrawsTheMirrorImage) {
    const auto plain = render(sideways(), 1.0f, 0.7f);
    const auto mirrored = render(sideways(), -1.0f, 0.7f);
    ASSERT_EQ(count_, 14u);
    // Plain: everything right of the emitter (the newest, 20 units out, starts 12 units right).
    EXPECT_EQ(litPixels(plain, 0, 384 - 8), 0);
    EXPECT_GT(litPixels(plain, 384, kW), 1000);
    EXPECT_EQ(litPixels(mirrored, 384 + 8, kW), 0);
    EXPECT_GT(litPixels(mirrored, 0, 384), 1000);
    // The particle of age 0.25 s is centred at x = 484: its picture's left half is lit, the
    // right half clear (row 511 is the emitter's height).
    EXPECT_EQ(eng::test::pixelAt(plain, 479, 511).a, 255);
    EXPECT_EQ(eng::test::pixelAt(plain, 489, 511).a, 0);
    // Mirrored about x = 384, pixel column x shows what column 767 - x showed, pictures included.
    int differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const eng::Color4B a = eng::test::pixelAt(plain, kW - 1 - x, y),
                               b = eng::test::pixelAt(mirrored, x, y);
            differ += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
        }
    EXPECT_EQ(differ, 0);
}

TEST_F(ParticleRenderTest, ColoursArePremultipliedAndTakeTheNodeOpacity) {
    eng::ParticleConfig c = sideways();
    c.texture = "dot.png";  // all opaque white
    c.speed = 0;
    c.emissionRate = 1;
    c.startColor = c.endColor = {1.0f, 0.0f, 0.0f, 0.5f};
    const auto full = render(c, 1.0f, 0.5f);
    ASSERT_EQ(count_, 1u);
    const eng::Color4B p = eng::test::pixelAt(full, 384, 511);
    EXPECT_NEAR(p.r, 128, 2);
    EXPECT_EQ(p.g, 0);
    EXPECT_NEAR(p.a, 128, 2);
    const eng::Color4B h = eng::test::pixelAt(render(c, 1.0f, 0.5f, 128), 384, 511);
    EXPECT_NEAR(h.r, 64, 2);
    EXPECT_NEAR(h.a, 64, 2);
    // Additive files ask for (source alpha, one); with premultiplied colours that is (one, one).
    c.blend = {0x0302, 1};
    EXPECT_EQ(eng::ParticleSystem::createWithConfig(c)->getBlendFunc(), (eng::BlendFunc{1, 1}));
}

TEST_F(ParticleRenderTest, MissingTextureDrawsNothing) {
    eng::ParticleConfig c = sideways();
    c.texture = "no_such_texture.png";
    const auto frame = render(c, 1.0f, 0.5f);
    EXPECT_EQ(count_, 10u) << "it still simulates";
    EXPECT_EQ(eng::Director::getInstance()->getRenderer()->lastStats().quads, 0u);
    EXPECT_EQ(litPixels(frame, 0, kW), 0);
}

// Every particle file the game loads draws something once it has run a little; a preview of
// each goes to <build>/particles_preview/.
TEST_F(ParticleRenderTest, GameParticleFilesDraw) {
    const std::string assets = TC_ASSET_DIR;
    struct File {
        const char* name;
        float seconds;  // when it shows best
    };
    const File files[] = {
        {"Ring_Hint.plist", 1.5f},          {"Clean.plist", 0.25f},
        {"Teeth_Clean.plist", 1.5f},        {"Zoom_Blast.plist", 0.3f},
        {"view_complet.plist", 1.0f},       {"Tool1_Particle.plist", 1.0f},
        {"Tool4_Particle.plist", 1.0f},     {"Zoom_Smok.plist", 0.8f},
        {"Sprey_smok.plist", 0.8f},         {"smok.plist", 0.8f},
        {"effect_yayi_paomo1.plist", 0.4f},
    };
    if (!std::filesystem::exists(assets + "/Ring_Hint.plist"))
        GTEST_SKIP() << "assets not built in " << assets;
    eng::FileUtils::instance().setSearchPaths({assets});
    const std::string out = std::string(TC_BINARY_DIR) + "/particles_preview/";
    std::filesystem::create_directories(out);
    for (const File& f : files) {
        auto* root = eng::Node::create();
        auto* ps = eng::ParticleSystem::create(f.name);
        ASSERT_TRUE(ps->isLoaded()) << f.name;
        ASSERT_NE(ps->getTexture(), nullptr) << f.name;
        ps->setPosition(384, 512);
        root->addChild(ps);
        for (float t = 0; t < f.seconds; t += 1.0f / 60.0f) ps->update(1.0f / 60.0f);
        const auto frame = eng::test::renderToPixels(root);
        EXPECT_GT(litPixels(frame, 0, kW), 50) << f.name;
        eng::Image img;
        img.width = kW;
        img.height = kH;
        img.rgba = frame;
        // Over a mid grey so that light and dark particles both show.
        for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
            const unsigned a = img.rgba[i + 3];
            for (int k = 0; k < 3; ++k)
                img.rgba[i + k] = static_cast<uint8_t>(img.rgba[i + k] + (96 * (255 - a)) / 255);
            img.rgba[i + 3] = 255;
        }
        const auto png = img.encodePng();
        EXPECT_TRUE(eng::FileUtils::writeAtomic(out + f.name + ".png", png.data(), png.size()));
    }
}
