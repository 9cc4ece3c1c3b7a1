// Interpolation curves between two keys of a timeline: linear, stepped (hold the first key's
// value) or a cubic Bezier from (0, 0) to (1, 1) with two control points; x is the fraction of
// the time between the keys, y the fraction of the value change. Control x values are clamped
// to 0..1 so that x(u) rises monotonically and x(u) = t has one solution, found by Newton steps
// with a bisection fallback. Pure math, no allocation; any thread.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace skel {

enum class CurveType : uint8_t { Linear, Stepped, Bezier };

struct Curve {
    CurveType type = CurveType::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    static Curve linear() { return {}; }
    static Curve stepped() { return {CurveType::Stepped, 0, 0, 1, 1}; }
    /// A Bezier with control points (x1, y1) and (x2, y2); x values are clamped to 0..1.
    static Curve bezier(float x1, float y1, float x2, float y2);

    /// Value fraction at time fraction t (t clamped to 0..1): 0 for stepped below 1.
    float apply(float t) const;
};

/// Solves x(u) = t for the Bezier x polynomial with control x values x1, x2 (in 0..1) and
/// returns y(u) for the y control values y1, y2. Exact to about 1e-6 in t.
float bezierValueAt(float x1, float y1, float x2, float y2, float t);

}  // namespace skel
