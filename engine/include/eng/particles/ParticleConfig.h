// Particle definitions: the values of one particle file (an XML property list with the keys
// described in docs/particles.md) and the process-wide cache that reads and parses each file
// once. A missing or malformed file is logged once and cached as a failure, so asking for it
// again neither re-reads the file nor logs again. Part of the particle runtime (engine).
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "eng/math/Geometry.h"

namespace eng {

/// How particles move: by velocity and accelerations, or on circles around their origin.
enum class EmitterMode : uint8_t { Gravity, Radial };

/// Free particles stay in world space where they were born when the emitter moves; relative
/// particles are carried with the emitter.
enum class PositionType : uint8_t { Free, Relative };

/// The values of one particle file. Angles are degrees; emission angles count counter-clockwise
/// from +x (90 = straight up), spins count clockwise like node rotations. Sizes and distances
/// are design units (the system's own space), times are seconds, colours are straight RGBA 0..1.
struct ParticleConfig {
    std::string texture;
    uint32_t maxParticles = 1;
    float duration = -1.0f;     // negative: emits forever
    float emissionRate = 0.0f;  // particles per second
    float life = 1.0f, lifeVariance = 0.0f;
    float angle = 0.0f, angleVariance = 0.0f;
    float speed = 0.0f, speedVariance = 0.0f;
    EmitterMode mode = EmitterMode::Gravity;
    // Gravity mode.
    Vec2 gravity;
    float radialAccel = 0.0f, radialAccelVariance = 0.0f;
    float tangentialAccel = 0.0f, tangentialAccelVariance = 0.0f;
    // Radial mode.
    float startRadius = 0.0f, startRadiusVariance = 0.0f;
    float endRadius = 0.0f, endRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVariance = 0.0f;
    // Appearance over a particle's life.
    float startSize = 0.0f, startSizeVariance = 0.0f;
    float endSize = 0.0f, endSizeVariance = 0.0f;
    float startSpin = 0.0f, startSpinVariance = 0.0f;
    float endSpin = 0.0f, endSpinVariance = 0.0f;
    Color4F startColor{1, 1, 1, 1}, startColorVariance;
    Color4F endColor{1, 1, 1, 1}, endColorVariance;
    Vec2 sourcePositionVariance;
    BlendFunc blend = BlendFunc::alphaPremultiplied();
    PositionType positionType = PositionType::Free;

    /// Whether a system of this config stops by itself (a finite duration).
    bool isFinite() const { return duration >= 0.0f; }
};

/// Highest maxParticles a file may ask for.
inline constexpr uint32_t kMaxParticlesPerSystem = 10000;

/// Parses the text of a particle file. On failure returns false, leaves out unchanged and puts a
/// short reason into error. Unknown keys are ignored (listed in warnings, comma-separated).
bool parseParticleConfig(std::string_view text, ParticleConfig& out, std::string& error,
                         std::string* warnings = nullptr);

class ParticleConfigCache {
  public:
    static ParticleConfigCache& instance();
    /// The config of a particle file found through the search paths; nullptr (logged once) if
    /// it is missing or malformed. The file is read and parsed on the first request only.
    const ParticleConfig* get(const std::string& file);
    /// Forgets every parsed file (tests).
    void removeAll() { configs_.clear(); }

  private:
    // nullptr entries remember files that failed.
    std::map<std::string, std::unique_ptr<ParticleConfig>, std::less<>> configs_;
};

}  // namespace eng
