#include "eng/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "eng/base/Random.h"
#include "eng/renderer/Renderer.h"

namespace eng {

namespace {

// A uniform draw in [-1, 1) that scales a variance.
float spread() {
    return Random::looksUnit() * 2.0f - 1.0f;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Color4F varied(const Color4F& base, const Color4F& var) {
    // Fixed order of draws: r, g, b, a.
    const float r = clamp01(base.r + var.r * spread());
    const float g = clamp01(base.g + var.g * spread());
    const float b = clamp01(base.b + var.b * spread());
    const float a = clamp01(base.a + var.a * spread());
    return {r, g, b, a};
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

// Sine and cosine of an angle in radians to about 1e-7 (plus the reduction's rounding), for
// every particle every frame: the library's versions cost more than the rest of the drawing.
inline void sinCos(float x, float& s, float& c) {
    constexpr float kTwoOverPi = 0.636619772f;
    constexpr float kHalfPiHi = 1.57079601f, kHalfPiLo = 3.13916473e-07f;  // pi/2 in two parts
    // Nearest quadrant by integer conversion (a library rounding call would cost as much).
    const int quadrant = static_cast<int>(x * kTwoOverPi + std::copysign(0.5f, x));
    const float n = static_cast<float>(quadrant);
    const float r = (x - n * kHalfPiHi) - n * kHalfPiLo;  // in [-pi/4, pi/4]
    const float r2 = r * r;
    const float sr = r * (1.0f + r2 * (-1.0f / 6 + r2 * (1.0f / 120 + r2 * (-1.0f / 5040))));
    const float cr = 1.0f + r2 * (-0.5f + r2 * (1.0f / 24 + r2 * (-1.0f / 720 + r2 * (1.0f / 40320))));
    // Quadrant fix-up without branches: spins are random, so a switch mispredicts.
    const float a = (quadrant & 1) ? cr : sr;
    const float b = (quadrant & 1) ? sr : cr;
    s = (quadrant & 2) ? -a : a;
    c = ((quadrant + 1) & 2) ? -b : b;
}

}  // namespace

void ParticleEmitter::reset(const ParticleConfig& config) {
    config_ = config;
    particles_.assign(config.maxParticles, Particle{});
    restart();
}

void ParticleEmitter::restart() {
    count_ = 0;
    elapsed_ = 0.0;
    births_ = 0;
    active_ = !particles_.empty();
}

void ParticleEmitter::update(float dt, const AffineTransform& toWorld) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;

    // Age the live particles; a dead one takes the place of the last.
    for (size_t i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            p = particles_[--count_];
            continue;
        }
        step(p, dt);
        ++i;
    }

    const double end = elapsed_ + static_cast<double>(dt);
    if (active_ && config_.emissionRate > 0.0f) {
        const double interval = 1.0 / static_cast<double>(config_.emissionRate);
        const double emitEnd =
            config_.isFinite() ? std::min(end, static_cast<double>(config_.duration)) : end;
        // Births so old that even the longest life is over are skipped without drawing numbers:
        // a long frame costs no more than a normal one.
        const double longest = static_cast<double>(config_.life) + static_cast<double>(config_.lifeVariance);
        const double firstUseful = std::ceil((end - longest) / interval);
        if (firstUseful > static_cast<double>(births_)) births_ = static_cast<uint64_t>(firstUseful);
        for (;;) {
            const double birth = static_cast<double>(births_) * interval;
            if (birth >= emitEnd) break;
            ++births_;
            if (count_ < particles_.size()) spawn(static_cast<float>(end - birth), toWorld);
        }
    }
    elapsed_ = end;
    if (config_.isFinite() && elapsed_ >= static_cast<double>(config_.duration)) active_ = false;
}

void ParticleEmitter::spawn(float age, const AffineTransform& toWorld) {
    const ParticleConfig& c = config_;
    Particle& p = particles_[count_];
    // The order of the draws is part of the format's reproducibility: keep it.
    const float life = c.life + c.lifeVariance * spread();
    const Vec2 offset(c.sourcePositionVariance.x * spread(), c.sourcePositionVariance.y * spread());
    const float angle = degToRad(c.angle + c.angleVariance * spread());
    const float size0 = std::max(0.0f, c.startSize + c.startSizeVariance * spread());
    const float size1 = std::max(0.0f, c.endSize + c.endSizeVariance * spread());
    const float spin0 = c.startSpin + c.startSpinVariance * spread();
    const float spin1 = c.endSpin + c.endSpinVariance * spread();
    const Color4F color0 = varied(c.startColor, c.startColorVariance);
    const Color4F color1 = varied(c.endColor, c.endColorVariance);
    if (!(life > age)) return;  // dies before the present moment

    const float inv = 1.0f / life;
    p.timeToLive = life;
    p.origin = c.positionType == PositionType::Free ? Vec2(toWorld.tx, toWorld.ty) : Vec2();
    p.start = offset;
    p.pos = offset;
    p.size = size0;
    p.deltaSize = (size1 - size0) * inv;
    p.spin = spin0;
    p.deltaSpin = (spin1 - spin0) * inv;
    p.color = color0;
    p.deltaColor = {(color1.r - color0.r) * inv, (color1.g - color0.g) * inv, (color1.b - color0.b) * inv,
                    (color1.a - color0.a) * inv};
    if (c.mode == EmitterMode::Gravity) {
        const float speed = c.speed + c.speedVariance * spread();
        p.vel = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
        p.radialAccel = c.radialAccel + c.radialAccelVariance * spread();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * spread();
    } else {
        const float r0 = c.startRadius + c.startRadiusVariance * spread();
        const float r1 = c.endRadius + c.endRadiusVariance * spread();
        p.radius = r0;
        p.deltaRadius = (r1 - r0) * inv;
        p.polarAngle = angle;
        p.deltaPolarAngle = degToRad(c.rotatePerSecond + c.rotatePerSecondVariance * spread());
        p.pos = offset + Vec2(std::cos(angle) * r0, std::sin(angle) * r0);
    }
    ++count_;
    p.timeToLive -= age;
    step(p, age);
}

void ParticleEmitter::step(Particle& p, float dt) const {
    if (config_.mode == EmitterMode::Gravity) {
        Vec2 acc = config_.gravity;
        if (p.radialAccel != 0.0f || p.tangentialAccel != 0.0f) {
            const float len = p.pos.length();
            if (len > 0.0f) {
                const Vec2 radial = p.pos * (1.0f / len);
                const Vec2 tangential(-radial.y, radial.x);  // counter-clockwise
                acc += radial * p.radialAccel + tangential * p.tangentialAccel;
            }
        }
        // Exact for constant acceleration, so gravity does not depend on the frame steps.
        p.pos += p.vel * dt + acc * (0.5f * dt * dt);
        p.vel += acc * dt;
    } else {
        p.polarAngle += p.deltaPolarAngle * dt;
        p.radius += p.deltaRadius * dt;
        float sn, cs;
        sinCos(p.polarAngle, sn, cs);
        p.pos = p.start + Vec2(cs * p.radius, sn * p.radius);
    }
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.spin += p.deltaSpin * dt;
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
}

Vec2 ParticleEmitter::worldPosition(size_t i, const AffineTransform& m) const {
    const Particle& p = particles_[i];
    if (config_.positionType == PositionType::Relative) return m.apply(p.pos);
    // Free: born at its origin; the emitter's current scale and rotation still shape the motion.
    return {p.origin.x + m.a * p.pos.x + m.c * p.pos.y, p.origin.y + m.b * p.pos.x + m.d * p.pos.y};
}

size_t ParticleEmitter::buildQuads(const AffineTransform& m, float opacity, float aspect, Quad* out) const {
    const bool relative = config_.positionType == PositionType::Relative;
    for (size_t i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        const Vec2 centre = relative ? m.apply(p.pos)
                                     : Vec2(p.origin.x + m.a * p.pos.x + m.c * p.pos.y,
                                            p.origin.y + m.b * p.pos.x + m.d * p.pos.y);
        // Half-extent vectors along the particle's own axes, spun clockwise, then through the
        // linear part of the transform (so a mirrored system mirrors the pictures too).
        float sn = 0.0f, cs = 1.0f;
        if (p.spin != 0.0f) sinCos(-degToRad(p.spin), sn, cs);
        const float hw = p.size * 0.5f, hh = p.size * aspect * 0.5f;
        const Vec2 ax(cs * hw, sn * hw), ay(-sn * hh, cs * hh);
        const Vec2 wx(m.a * ax.x + m.c * ax.y, m.b * ax.x + m.d * ax.y);
        const Vec2 wy(m.a * ay.x + m.c * ay.y, m.b * ay.x + m.d * ay.y);

        const float a = clamp01(p.color.a) * opacity;
        const uint8_t r8 = toByte(p.color.r * a), g8 = toByte(p.color.g * a), b8 = toByte(p.color.b * a),
                      a8 = toByte(a);
        Quad& q = out[i];
        const auto set = [&](Vertex& v, Vec2 pos, float u, float tv) {
            v.x = pos.x;
            v.y = pos.y;
            v.r = r8;
            v.g = g8;
            v.b = b8;
            v.a = a8;
            v.u = u;
            v.v = tv;
        };
        set(q.bl, centre - wx - wy, 0.0f, 1.0f);
        set(q.br, centre + wx - wy, 1.0f, 1.0f);
        set(q.tl, centre - wx + wy, 0.0f, 0.0f);
        set(q.tr, centre + wx + wy, 1.0f, 0.0f);
    }
    return count_;
}

}  // namespace eng
