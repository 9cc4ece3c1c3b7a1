// The particle simulation with hand-worked numbers: births on the emission schedule, motion,
// life, the particle cap, duration, free and relative origins, and the quads that draw them.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "eng/base/Random.h"
#include "eng/particles/ParticleEmitter.h"
#include "eng/renderer/Renderer.h"

namespace {

using eng::AffineTransform;
using eng::Vec2;

constexpr float kFrame = 1.0f / 60.0f;

// Ten particles a second straight up at 100 units per second, living one second, no variance.
eng::ParticleConfig riseConfig() {
    eng::ParticleConfig c;
    c.texture = "dot.png";
    c.maxParticles = 100;
    c.duration = -1;
    c.emissionRate = 10;
    c.life = 1;
    c.angle = 90;
    c.speed = 100;
    c.startSize = c.endSize = 4;
    return c;
}

std::vector<Vec2> sortedWorld(const eng::ParticleEmitter& e, const AffineTransform& m = {}) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < e.count(); ++i) out.push_back(e.worldPosition(i, m));
    std::sort(out.begin(), out.end(), [](Vec2 a, Vec2 b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return out;
}

void run(eng::ParticleEmitter& e, int frames, const AffineTransform& m = {}) {
    for (int i = 0; i < frames; ++i) e.update(kFrame, m);
}

}  // namespace

TEST(ParticleEmitter, RisingParticlesAfterHalfASecond) {
    eng::ParticleEmitter e;
    e.reset(riseConfig());
    e.update(0.5f, {});
    // Born at 0, 0.1, 0.2, 0.3 and 0.4 s: ages 0.5 down to 0.1 at 100 units per second.
    const auto p = sortedWorld(e);
    ASSERT_EQ(p.size(), 5u);
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_NEAR(p[i].y, 10.0f * static_cast<float>(i + 1), 1e-3f);
        EXPECT_NEAR(p[i].x, 0.0f, 1e-3f);
    }
    EXPECT_TRUE(e.isActive());
}

TEST(ParticleEmitter, SameTimeGivesSameParticlesWhateverTheFrames) {
    auto cfg = riseConfig();
    cfg.gravity = Vec2(0, -100);  // constant acceleration is integrated exactly too
    eng::ParticleEmitter once, framed;
    once.reset(cfg);
    framed.reset(cfg);
    once.update(0.45f, {});
    run(framed, 27);  // 27 frames of 1/60 s = 0.45 s
    const auto a = sortedWorld(once), b = sortedWorld(framed);
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // A particle of age t is at 100 t - 50 t^2; the youngest is 0.05 s old.
        const float t = 0.05f + 0.1f * static_cast<float>(i);
        EXPECT_NEAR(a[i].y, 100.0f * t - 50.0f * t * t, 1e-3f);
        EXPECT_NEAR(b[i].y, a[i].y, 1e-3f);
    }
}

TEST(ParticleEmitter, LifeKeepsRateTimesLifeAlive) {
    eng::ParticleEmitter e;
    e.reset(riseConfig());
    run(e, 183);  // 3.05 s: those born at 2.1 ... 3.0 s live
    const auto p = sortedWorld(e);
    ASSERT_EQ(p.size(), 10u);
    EXPECT_NEAR(p.front().y, 5.0f, 1e-2f);
    EXPECT_NEAR(p.back().y, 95.0f, 1e-2f);
}

TEST(ParticleEmitter, FullPoolDropsBirths) {
    auto cfg = riseConfig();
    cfg.maxParticles = 3;
    cfg.life = 0.97f;  // deaths between births, away from the emission schedule
    eng::ParticleEmitter e;
    e.reset(cfg);
    ASSERT_EQ(e.capacity(), 3u);
    size_t most = 0;
    for (int i = 0; i < 57; ++i) {  // 0.95 s
        e.update(kFrame, {});
        most = std::max(most, e.count());
    }
    EXPECT_EQ(most, 3u);
    // The three are the first born (0, 0.1, 0.2 s); the births of 0.3 ... 0.9 s were dropped.
    auto p = sortedWorld(e);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0].y, 75.0f, 0.1f);
    EXPECT_NEAR(p[2].y, 95.0f, 0.1f);
    // The first dies at 0.97 s and the birth due at 1.0 s takes its slot.
    run(e, 5);  // 1.033 s
    p = sortedWorld(e);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0].y, 3.33f, 0.1f);
    EXPECT_NEAR(p[1].y, 83.3f, 0.1f);
}

TEST(ParticleEmitter, FiniteDurationStopsEmittingThenEmpties) {
    auto cfg = riseConfig();
    cfg.duration = 0.25f;
    eng::ParticleEmitter e;
    e.reset(cfg);
    e.update(0.15f, {});  // born at 0 and 0.1 s
    EXPECT_TRUE(e.isActive());
    EXPECT_EQ(e.count(), 2u);
    e.update(0.15f, {});  // 0.3 s: born at 0.2 s; the birth due at 0.3 s is past the end
    EXPECT_FALSE(e.isActive());
    EXPECT_EQ(e.count(), 3u);
    e.update(0.95f, {});  // 1.25 s: the last (born at 0.2 s) died at 1.2 s
    EXPECT_EQ(e.count(), 0u);
    EXPECT_FALSE(e.isActive());
    e.restart();
    EXPECT_TRUE(e.isActive());
    e.update(0.05f, {});
    EXPECT_EQ(e.count(), 1u);
}

TEST(ParticleEmitter, StopLetsLiveParticlesPlayOut) {
    eng::ParticleEmitter e;
    e.reset(riseConfig());
    e.update(0.5f, {});
    e.stop();
    e.update(0.55f, {});  // born at 0.1 ... 0.4 s: alive until 1.1 ... 1.4 s
    EXPECT_EQ(e.count(), 4u);
    EXPECT_FALSE(e.isActive());
    e.update(0.5f, {});
    EXPECT_EQ(e.count(), 0u);
}

TEST(ParticleEmitter, BadTimeStepsChangeNothing) {
    eng::ParticleEmitter e;
    e.reset(riseConfig());
    for (float dt :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        e.update(dt, {});
    EXPECT_EQ(e.count(), 0u);
    EXPECT_EQ(e.elapsed(), 0.0);
}

TEST(ParticleEmitter, LongFrameKeepsOnlyTheLiving) {
    auto cfg = riseConfig();
    cfg.emissionRate = 1000;
    eng::ParticleEmitter e;
    e.reset(cfg);
    e.update(1000.0f, {});  // a million births due; only the last second's can be alive
    EXPECT_EQ(e.count(), 100u);
    for (const Vec2& p : sortedWorld(e)) EXPECT_LT(p.y, 100.0f);
}

TEST(ParticleEmitter, RadialModeCircles) {
    eng::ParticleConfig c = riseConfig();
    c.mode = eng::EmitterMode::Radial;
    c.emissionRate = 1;
    c.life = 4;
    c.angle = 0;
    c.startRadius = 50;
    c.endRadius = 10;  // 10 units closer per second over the four-second life
    c.rotatePerSecond = 90;
    eng::ParticleEmitter e;
    e.reset(c);
    e.update(0.5f, {});
    e.update(0.5f, {});  // 1 s: the birth due at 1 s is not yet
    ASSERT_EQ(e.count(), 1u);
    const Vec2 p = e.worldPosition(0, {});
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 40.0f, 1e-3f);
}

TEST(ParticleEmitter, RadialAndTangentialAccelerations) {
    // Launched along +x from just right of the origin: a positive radial acceleration pushes
    // away from the origin, a positive tangential one turns counter-clockwise (towards +y).
    eng::ParticleConfig c = riseConfig();
    c.emissionRate = 1;
    c.angle = 0;
    c.sourcePositionVariance = Vec2(0, 0);
    struct Case {
        float radial, tangential;
        bool fartherThanFree, turnsUp, turnsDown;
    };
    for (const Case k : {Case{50, 0, true, false, false}, Case{0, 80, false, true, false},
                         Case{0, -80, false, false, true}}) {
        c.radialAccel = k.radial;
        c.tangentialAccel = k.tangential;
        eng::ParticleEmitter e;
        e.reset(c);
        run(e, 30);  // 0.5 s; the particle leaves the origin on its first step
        ASSERT_EQ(e.count(), 1u);
        const Vec2 p = e.worldPosition(0, {});
        EXPECT_EQ(p.x > 50.5f, k.fartherThanFree) << p.x;
        EXPECT_EQ(p.y > 0.5f, k.turnsUp) << p.y;
        EXPECT_EQ(p.y < -0.5f, k.turnsDown) << p.y;
    }
}

TEST(ParticleEmitter, FreeParticlesStayWhereBornRelativeOnesFollow) {
    for (const auto type : {eng::PositionType::Free, eng::PositionType::Relative}) {
        auto cfg = riseConfig();
        cfg.positionType = type;
        eng::ParticleEmitter e;
        e.reset(cfg);
        e.update(0.25f, AffineTransform::translation(0, 0));   // born at 0, 0.1, 0.2 s at x = 0
        e.update(0.1f, AffineTransform::translation(200, 0));  // born at 0.3 s at x = 200
        const auto p = sortedWorld(e, AffineTransform::translation(200, 0));
        ASSERT_EQ(p.size(), 4u);
        const bool isFree = type == eng::PositionType::Free;
        EXPECT_NEAR(p[0].x, 200.0f, 1e-3f) << "the youngest was born where the emitter is now";
        EXPECT_NEAR(p[0].y, 5.0f, 1e-3f);
        for (size_t i = 1; i < p.size(); ++i) EXPECT_NEAR(p[i].x, isFree ? 0.0f : 200.0f, 1e-3f);
        EXPECT_NEAR(p[3].y, 35.0f, 1e-3f);
    }
}

TEST(ParticleEmitter, MirroredTransformMirrorsMotion) {
    auto cfg = riseConfig();
    cfg.angle = 0;  // to the right in the system's own space
    for (const auto type : {eng::PositionType::Free, eng::PositionType::Relative}) {
        cfg.positionType = type;
        eng::ParticleEmitter e;
        e.reset(cfg);
        const AffineTransform mirrored =
            AffineTransform::translation(300, 100) * AffineTransform::scaling(-1, 1);
        e.update(0.5f, mirrored);
        const auto p = sortedWorld(e, mirrored);
        ASSERT_EQ(p.size(), 5u);
        for (const Vec2& q : p) {
            EXPECT_LE(q.x, 290.0f + 1e-3f);  // all to the left of the emitter at x = 300
            EXPECT_NEAR(q.y, 100.0f, 1e-3f);
        }
    }
}

TEST(ParticleEmitter, QuadsCarrySizeSpinAndPremultipliedColour) {
    eng::ParticleConfig c = riseConfig();
    c.emissionRate = 1;
    c.startSize = 10;
    c.endSize = 30;
    c.startSpin = 0;
    c.endSpin = 180;
    c.startColor = {1, 0, 0, 1};
    c.endColor = {0, 0, 1, 0};
    c.positionType = eng::PositionType::Relative;
    eng::ParticleEmitter e;
    e.reset(c);
    e.update(0.5f, {});  // one particle, half-way: size 20, spin 90 clockwise, colour (0.5, 0, 0.5, 0.5)
    ASSERT_EQ(e.count(), 1u);
    std::vector<eng::Quad> quads(e.capacity());
    const AffineTransform at = AffineTransform::translation(100, 200);
    ASSERT_EQ(e.buildQuads(at, 1.0f, 0.5f, quads.data()), 1u);
    const eng::Quad& q = quads[0];
    // Centre (100, 250); 20 wide and 10 high, turned a quarter clockwise: the bottom-left corner
    // (-10, -5) goes to (-5, +10).
    EXPECT_NEAR(q.bl.x, 95.0f, 1e-3f);
    EXPECT_NEAR(q.bl.y, 260.0f, 1e-3f);
    EXPECT_NEAR(q.tr.x, 105.0f, 1e-3f);
    EXPECT_NEAR(q.tr.y, 240.0f, 1e-3f);
    EXPECT_EQ(q.bl.u, 0.0f);
    EXPECT_EQ(q.bl.v, 1.0f);
    EXPECT_EQ(q.tr.u, 1.0f);
    EXPECT_EQ(q.tr.v, 0.0f);
    EXPECT_EQ(q.tl.r, 64);  // 0.5 * 0.5 premultiplied
    EXPECT_EQ(q.tl.g, 0);
    EXPECT_EQ(q.tl.b, 64);
    EXPECT_EQ(q.tl.a, 128);
    ASSERT_EQ(e.buildQuads(at, 0.5f, 0.5f, quads.data()), 1u);  // half the node's opacity
    EXPECT_EQ(quads[0].br.r, 32);
    EXPECT_EQ(quads[0].br.a, 64);
}

TEST(ParticleEmitter, MirroredQuadsSwapTheirSides) {
    eng::ParticleConfig c = riseConfig();
    c.emissionRate = 1;
    c.speed = 0;
    eng::ParticleEmitter e;
    e.reset(c);
    e.update(0.1f, {});
    std::vector<eng::Quad> quads(e.capacity());
    ASSERT_EQ(e.buildQuads(AffineTransform::scaling(-1, 1), 1.0f, 1.0f, quads.data()), 1u);
    // The texture's left edge (u = 0) is drawn on the right.
    EXPECT_NEAR(quads[0].bl.x, 2.0f, 1e-4f);
    EXPECT_NEAR(quads[0].br.x, -2.0f, 1e-4f);
}

TEST(ParticleEmitter, SeedReproducesVariedRuns) {
    eng::ParticleConfig c = riseConfig();
    c.lifeVariance = 0.3f;
    c.angleVariance = 40;
    c.speedVariance = 30;
    c.sourcePositionVariance = Vec2(20, 5);
    c.startSizeVariance = 3;
    c.startColorVariance = {0.2f, 0.2f, 0.2f, 0};
    const auto runSeeded = [&](uint32_t seed) {
        eng::Random::seed(seed);
        eng::ParticleEmitter e;
        e.reset(c);
        run(e, 60);
        std::vector<Vec2> p;
        for (size_t i = 0; i < e.count(); ++i) p.push_back(e.worldPosition(i, {}));
        return p;
    };
    const auto a = runSeeded(42), b = runSeeded(42), other = runSeeded(43);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
}
