// The particle simulation without any node or GL: births, motion, colour, size and spin of the
// particles of one system, and the quads that draw them. ParticleSystem (the scene node) owns
// one; tests and benchmarks drive it directly. Part of the particle runtime (engine).
//
// Timing is exact to the emission schedule, not to the frame: particle k is born at k / rate
// seconds after the start and is advanced from that moment, so the same elapsed time gives the
// same particles whatever the frame steps (motion without accelerations and constant gravity
// are integrated exactly; radial and tangential accelerations step per frame). A birth that
// finds every slot taken is dropped. Random draws come from eng::Random in a fixed order, so a
// seed reproduces a run.
//
// Storage is allocated once by reset() (maxParticles slots); update() and buildQuads() never
// allocate. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "eng/math/Geometry.h"
#include "eng/particles/ParticleConfig.h"

namespace eng {

struct Quad;

/// The state of one live particle.
struct Particle {
    Vec2 pos;     // offset from its origin, in the system's space
    Vec2 origin;  // free: world position of the emitter at birth; relative: (0, 0)
    Vec2 start;   // radial mode: centre offset (source variance) the circle is drawn around
    Vec2 vel;     // gravity mode, units per second
    float radialAccel = 0, tangentialAccel = 0;
    float radius = 0, deltaRadius = 0;          // radial mode
    float polarAngle = 0, deltaPolarAngle = 0;  // radial mode, radians and radians per second
    float size = 0, deltaSize = 0;
    float spin = 0, deltaSpin = 0;  // degrees clockwise
    Color4F color, deltaColor;
    float timeToLive = 0;
};

class ParticleEmitter {
  public:
    /// Takes the config's values, allocates its slots and starts emitting from time 0.
    void reset(const ParticleConfig& config);
    /// Clears the particles and restarts the emission clock (keeps the current values).
    void restart();
    /// Stops emitting; live particles play out.
    void stop() { active_ = false; }

    /// Advances by dt seconds (non-finite or non-positive dt does nothing). toWorld maps the
    /// system's space to world coordinates now; free particles take their origin from it.
    void update(float dt, const AffineTransform& toWorld);

    /// Writes one quad per live particle into out (room for capacity() quads) in world
    /// coordinates through toWorld, colours premultiplied and multiplied by opacity (0..1);
    /// quads are size wide and size * aspect high (aspect = texture height / width). Returns
    /// the number written.
    size_t buildQuads(const AffineTransform& toWorld, float opacity, float aspect, Quad* out) const;

    /// World position of live particle i under toWorld (tests and tools).
    Vec2 worldPosition(size_t i, const AffineTransform& toWorld) const;

    size_t count() const { return count_; }
    size_t capacity() const { return particles_.size(); }
    const Particle& particle(size_t i) const { return particles_[i]; }
    /// Emitting now (false after the duration has run out or after stop()).
    bool isActive() const { return active_; }
    /// Seconds since the start or the last restart.
    double elapsed() const { return elapsed_; }

    ParticleConfig& config() { return config_; }
    const ParticleConfig& config() const { return config_; }

  private:
    void spawn(float age, const AffineTransform& toWorld);
    void step(Particle& p, float dt) const;

    ParticleConfig config_;
    std::vector<Particle> particles_;
    size_t count_ = 0;
    double elapsed_ = 0.0;
    uint64_t births_ = 0;  // births scheduled so far (born or dropped)
    bool active_ = false;
};

}  // namespace eng
