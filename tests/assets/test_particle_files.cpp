// The game's particle files as built into the asset folder: each parses with no unknown key and
// draws a picture that exists; bursts end by themselves (one is added per event, so a burst that
// never ended would pile up) while the rings, twinkles and sprays that ride on nodes go on for
// ever (the sprays' reach is checked against room 1's table in test_room1_art.cpp). Each file
// also leaves a film strip of five moments in <build>/particles_film/ to look at.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Random.h"
#include "eng/nodes/Node.h"
#include "eng/particles/ParticleConfig.h"
#include "eng/particles/ParticleEmitter.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/renderer/Texture2D.h"

namespace {

const std::string kAssets = TC_ASSET_DIR;
constexpr int kW = 768, kH = 1024;
constexpr float kFrame = 1.0f / 60.0f;

struct GameFile {
    const char* name;
    bool burst;         // added once per event and gone by itself
    float x, y, scale;  // where the film shows it (design units), at the game's scale
    float moments[5];   // seconds shown in the film
};

// Every particle file the game's scenes create, but the germ hunt's smoke (drawn with the germ
// hunt's art).
const GameFile kFiles[] = {
    {"Ring_Hint.plist", false, 384, 512, 0.5f, {0.1f, 0.4f, 0.8f, 1.2f, 2.0f}},
    {"Clean.plist", true, 384, 512, 1.0f, {0.05f, 0.15f, 0.3f, 0.5f, 0.8f}},
    {"Teeth_Clean.plist", false, 384, 512, 1.0f, {0.3f, 0.8f, 1.3f, 1.8f, 2.5f}},
    {"Zoom_Blast.plist", true, 384, 512, 1.0f, {0.05f, 0.15f, 0.3f, 0.5f, 0.8f}},
    {"view_complet.plist", true, 384, 200, 1.0f, {0.2f, 0.5f, 1.0f, 1.6f, 2.4f}},
    {"Tool1_Particle.plist", false, 384, 300, 1.0f, {0.1f, 0.25f, 0.5f, 1.0f, 1.5f}},
    {"Tool4_Particle.plist", false, 450, 300, 1.0f, {0.1f, 0.25f, 0.5f, 1.0f, 1.5f}},
    {"Sprey_smok.plist", false, 300, 350, 1.0f, {0.2f, 0.5f, 0.8f, 1.2f, 2.0f}},
    {"smok.plist", false, 450, 350, 1.0f, {0.2f, 0.5f, 0.8f, 1.2f, 2.0f}},
    {"effect_yayi_paomo1.plist", true, 384, 512, 1.0f, {0.05f, 0.2f, 0.4f, 0.7f, 1.0f}},
};

bool pngSize(const std::string& file, int& w, int& h) {
    const auto bytes = eng::FileUtils::instance().getContents(file);
    eng::Image img;
    if (!bytes || !img.decodePng(bytes->data(), bytes->size())) return false;
    w = img.width;
    h = img.height;
    return true;
}

class ParticleFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kAssets + "/Ring_Hint.plist"))
            GTEST_SKIP() << "assets not built in " << kAssets;
        eng::FileUtils::instance().setSearchPaths({kAssets});
        eng::Random::seed(11);
    }
};

}  // namespace

TEST_F(ParticleFilesTest, EveryFileParsesCleanlyAndItsPictureDecodes) {
    for (const GameFile& f : kFiles) {
        SCOPED_TRACE(f.name);
        const auto text = eng::FileUtils::instance().getContents(f.name);
        ASSERT_TRUE(text.has_value());
        eng::ParticleConfig c;
        std::string error, warnings;
        ASSERT_TRUE(eng::parseParticleConfig(*text, c, error, &warnings)) << error;
        EXPECT_EQ(warnings, "") << "keys the engine does not know";
        int w = 0, h = 0;
        EXPECT_TRUE(pngSize(c.texture, w, h)) << c.texture;
        EXPECT_GT(c.startSize + c.endSize, 0.0f);
    }
}

// Bursts are finite and over within three seconds; the others run for ever and keep particles
// alive at every moment after the first second (a hint ring that blinked out would be a gap).
TEST_F(ParticleFilesTest, BurstsEndAndLoopsKeepGoing) {
    const eng::AffineTransform id = eng::AffineTransform::identity();
    for (const GameFile& f : kFiles) {
        SCOPED_TRACE(f.name);
        const eng::ParticleConfig* c = eng::ParticleConfigCache::instance().get(f.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->isFinite(), f.burst);
        eng::ParticleEmitter e;
        e.reset(*c);
        size_t fewest = SIZE_MAX, most = 0;
        for (int frame = 1; frame <= 60 * 4; ++frame) {
            e.update(kFrame, id);
            if (frame > 60 && frame <= 180) fewest = std::min(fewest, e.count());
            most = std::max(most, e.count());
        }
        EXPECT_GT(most, 0u);
        if (f.burst) {
            EXPECT_FALSE(e.isActive());
            EXPECT_EQ(e.count(), 0u) << "still alive after 4 s";
        } else {
            EXPECT_TRUE(e.isActive());
            EXPECT_GT(fewest, 0u);
        }
    }
}

// Film strips: five moments of each file side by side over the clinic's wall colour.
TEST_F(ParticleFilesTest, FilmStripsForALook) {
    if (!eng::test::ensureGL(kW, kH)) GTEST_SKIP() << "no GL here";
    const std::string out = std::string(TC_BINARY_DIR) + "/particles_film/";
    std::filesystem::create_directories(out);
    constexpr int kCell = 320;  // each moment: a 320 x 320 crop around the system
    for (const GameFile& f : kFiles) {
        SCOPED_TRACE(f.name);
        eng::Random::seed(5);
        auto* root = eng::Node::create();
        auto* ps = eng::ParticleSystem::create(f.name);
        ps->setPosition(f.x, f.y);
        ps->setScale(f.scale);
        ps->setAutoRemoveOnFinish(false);
        root->addChild(ps);
        eng::Image strip;
        strip.width = kCell * 5;
        strip.height = kCell;
        strip.rgba.assign(static_cast<size_t>(strip.width) * kCell * 4, 0);
        float t = 0.0f;
        int lit = 0;
        for (int m = 0; m < 5; ++m) {
            while (t + kFrame * 0.5f < f.moments[m]) {
                ps->update(kFrame);
                t += kFrame;
            }
            const auto frame = eng::test::renderToPixels(root);
            // The crop is centred above the emitter for jets and smoke, on it for the rest.
            const int cx = static_cast<int>(f.x), cy = kH - static_cast<int>(f.y) - (f.burst ? 0 : 80);
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) {
                    const int sx = std::clamp(cx - kCell / 2 + x, 0, kW - 1);
                    const int sy = std::clamp(cy - kCell / 2 + y, 0, kH - 1);
                    const eng::Color4B p = eng::test::pixelAt(frame, sx, sy);
                    lit += p.a > 0;
                    const unsigned inv = 255u - p.a;
                    uint8_t* d = &strip.rgba[(static_cast<size_t>(y) * strip.width + m * kCell + x) * 4];
                    d[0] = static_cast<uint8_t>(p.r + 0xB0 * inv / 255);  // a wall blue, darker
                    d[1] = static_cast<uint8_t>(p.g + 0xD4 * inv / 255);  // than the wall so
                    d[2] = static_cast<uint8_t>(p.b + 0xE6 * inv / 255);  // white shows
                    d[3] = 255;
                }
        }
        EXPECT_GT(lit, 500) << "nothing to see";
        const auto png = strip.encodePng();
        EXPECT_TRUE(eng::FileUtils::writeAtomic(out + f.name + ".png", png.data(), png.size()));
        eng::test::resetDirector();
    }
}
