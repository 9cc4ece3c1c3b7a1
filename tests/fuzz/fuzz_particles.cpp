// The particle file reader, then a second of the emitter it configures: a file that parses
// must give a system that runs and draws without fault.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "eng/base/Random.h"
#include "eng/particles/ParticleEmitter.h"
#include "eng/renderer/Renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::ParticleConfig config;
    std::string error, warnings;
    if (eng::parseParticleConfig(text, config, error, &warnings)) {
        fuzz::require(config.maxParticles >= 1 && config.maxParticles <= eng::kMaxParticlesPerSystem,
                      "maxParticles within its bounds");
        eng::Random::seed(1);
        eng::ParticleEmitter emitter;
        emitter.reset(config);
        std::vector<eng::Quad> quads(emitter.capacity());
        const eng::AffineTransform place{1, 0, 0, 1, 384, 512};
        for (int frame = 0; frame < 60; ++frame) {
            emitter.update(1.0f / 60.0f, place);
            fuzz::require(emitter.count() <= emitter.capacity(), "no more particles than slots");
            emitter.buildQuads(place, 1.0f, 1.0f, quads.data());
        }
    } else {
        fuzz::require(!error.empty(), "a refused file says why");
    }
    fuzz::endInput();
    return 0;
}
