// The renderer's queue as its parts inside the engine see it: what one queued entry is, and the
// tests on a queued quad that both the execution (Renderer.cpp) and the cached layers
// (LayerCache.cpp) make. Private to the renderer; nothing outside engine/src/renderer includes it.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>

#include "eng/renderer/Renderer.h"
#include "eng/renderer/Texture2D.h"

namespace eng {

inline constexpr BlendFunc kNormalBlend = BlendFunc::alphaPremultiplied();
inline constexpr BlendFunc kUnblended{1, 0};  // ONE, ZERO: drawn with blending off

struct Renderer::Entry {
    enum class Kind : uint8_t { Quads, Custom, Group };
    Kind kind;
    Shader shader;
    float globalZ;
    BlendFunc blend;
    Texture2D* texture;  // retained while queued
    uint32_t first;      // Quads: first quad in the arena; Group: queue index
    uint32_t count;
    CustomCommand* cmd;
};

/// A point in target pixels.
struct PixelPoint {
    float x, y;
};

/// Whether a quad leaves the target as it is: nothing of it is painted (opacity 0, hence a zero
/// premultiplied colour) under a blend that then adds nothing and keeps the destination.
inline bool leavesTargetAsItIs(const Quad& q, BlendFunc blend) {
    const bool clear = (q.bl.a | q.br.a | q.tl.a | q.tr.a) == 0;
    if (!clear) return false;
    if (blend == BlendFunc::additive() || blend == BlendFunc::eraser()) return true;
    const bool black = (q.bl.r | q.bl.g | q.bl.b | q.br.r | q.br.g | q.br.b | q.tl.r | q.tl.g | q.tl.b |
                        q.tr.r | q.tr.g | q.tr.b) == 0;
    return blend == kNormalBlend && black;
}

inline bool fullyOpaque(const Quad& q) {
    return (q.bl.a & q.br.a & q.tl.a & q.tr.a) == 255;
}

/// Whether a quad drawn in normal blending covers what is under it: full opacity, and only
/// opaque texels under its texture coordinates (a colour quad has none). With premultiplied
/// colours a source alpha of 1 leaves nothing of the destination, so drawing it unblended gives
/// the very same pixels.
inline bool coversWhatIsUnder(const Quad& q, const Texture2D* texture) {
    if (!fullyOpaque(q)) return false;
    if (!texture) return true;
    if (texture->isOpaque()) return true;
    const float u0 = std::min(std::min(q.bl.u, q.br.u), std::min(q.tl.u, q.tr.u));
    const float u1 = std::max(std::max(q.bl.u, q.br.u), std::max(q.tl.u, q.tr.u));
    const float v0 = std::min(std::min(q.bl.v, q.br.v), std::min(q.tl.v, q.tr.v));
    const float v1 = std::max(std::max(q.bl.v, q.br.v), std::max(q.tl.v, q.tr.v));
    return texture->isOpaqueWithin(u0, v0, u1, v1);
}

}  // namespace eng
