// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "skel/Curve.h"

#include <algorithm>
#include <cmath>

namespace skel {

namespace {
// Bezier polynomial of one coordinate with end points 0 and 1 and control values p1, p2.
inline float bez(float p1, float p2, float u) {
    const float v = 1.0f - u;
    return 3.0f * v * v * u * p1 + 3.0f * v * u * u * p2 + u * u * u;
}
inline float bezDerivative(float p1, float p2, float u) {
    const float v = 1.0f - u;
    return 3.0f * v * v * p1 + 6.0f * v * u * (p2 - p1) + 3.0f * u * u * (1.0f - p2);
}
}  // namespace

Curve Curve::bezier(float x1, float y1, float x2, float y2) {
    return {CurveType::Bezier, std::clamp(x1, 0.0f, 1.0f), y1, std::clamp(x2, 0.0f, 1.0f), y2};
}

float bezierValueAt(float x1, float y1, float x2, float y2, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float kEps = 1e-6f;
    // Newton steps from u = t converge in a few iterations for ordinary easing curves.
    float u = t;
    for (int i = 0; i < 8; ++i) {
        const float err = bez(x1, x2, u) - t;
        if (std::fabs(err) < kEps) return bez(y1, y2, u);
        const float slope = bezDerivative(x1, x2, u);
        if (std::fabs(slope) < 1e-6f) break;
        u -= err / slope;
        if (u < 0.0f || u > 1.0f) break;
    }
    // Flat spots (control x at 0 or 1) defeat Newton: bisection always works because x(u) rises.
    float lo = 0.0f, hi = 1.0f;
    u = t;
    for (int i = 0; i < 40; ++i) {
        const float x = bez(x1, x2, u);
        if (std::fabs(x - t) < kEps) break;
        if (x < t)
            lo = u;
        else
            hi = u;
        u = 0.5f * (lo + hi);
    }
    return bez(y1, y2, u);
}

float Curve::apply(float t) const {
    switch (type) {
        case CurveType::Linear:
            return std::clamp(t, 0.0f, 1.0f);
        case CurveType::Stepped:
            return t >= 1.0f ? 1.0f : 0.0f;
        case CurveType::Bezier:
            return bezierValueAt(cx1, cy1, cx2, cy2, t);
    }
    return t;
}

}  // namespace skel
