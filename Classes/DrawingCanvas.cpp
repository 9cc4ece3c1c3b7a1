// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "DrawingCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "eng/nodes/RenderTexture.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Renderer.h"

DrawingCanvas::DrawingCanvas() = default;
DrawingCanvas::~DrawingCanvas() = default;

void DrawingCanvas::attach(eng::RenderTexture* target, const std::string& brushFile) {
    target_ = target;
    brush_ = eng::Sprite::create(brushFile);
}

namespace {

// The part [t0, t1] of the segment p + (q - p) t, 0 <= t <= 1, inside the box [lo, hi] on both
// axes (Liang-Barsky); false when none of it is.
bool clipToBox(double px, double py, double qx, double qy, double loX, double loY, double hiX, double hiY,
               double& t0, double& t1) {
    t0 = 0.0;
    t1 = 1.0;
    const double dx = qx - px, dy = qy - py;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {px - loX, hiX - px, py - loY, hiY - py};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;  // parallel to this edge and outside it
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    return t0 <= t1;
}

}  // namespace

int DrawingCanvas::drawLine(eng::Vec2 a, eng::Vec2 b, float offsetY, const Brush& brush) {
    if (!target_ || !brush_) return 0;
    // In double precision: a broken touch may put a point millions of units away.
    const double ax = a.x, ay = static_cast<double>(a.y) - offsetY;
    const double bx = b.x, by = static_cast<double>(b.y) - offsetY;
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return 0;
    const double dx = bx - ax, dy = by - ay;
    const double d = std::hypot(dx, dy);
    // k / d is undefined for a line of no length; such a move paints nothing.
    if (!(d > 0.0)) return 0;
    // Only the stamps that can touch the target are drawn: those on the part of the line
    // within the target grown by the brush's reach. They are the stamps k of the whole line
    // (k a whole number, 0 <= k <= d), so the picture is the same as if every one were drawn.
    const eng::Size brushSize = brush_->getContentSize();
    const double reach = 0.5 * std::hypot(brushSize.width, brushSize.height) * std::fabs(brush.scale) + 1.0;
    double t0 = 0.0, t1 = 1.0;
    if (!clipToBox(ax, ay, bx, by, -reach, -reach, target_->getPixelsWide() + reach,
                   target_->getPixelsHigh() + reach, t0, t1))
        return 0;
    const int64_t first = static_cast<int64_t>(std::ceil(t0 * d));
    const int64_t last = static_cast<int64_t>(std::floor(std::min(t1 * d, d)));
    if (last < first) return 0;

    eng::Renderer& renderer = *eng::Director::getInstance()->getRenderer();
    eng::Sprite& s = *brush_;
    s.setScale(brush.scale);
    if (brush.eraser) {
        s.setBlendFunc(eng::BlendFunc::eraser());
        s.setColor(eng::Color3B::white());
    } else {
        s.setBlendFunc(eng::BlendFunc::alphaPremultiplied());
        s.setColor(brush.color);
    }
    target_->begin();
    int stamps = 0;
    for (int64_t k = first; k <= last; ++k) {
        const double t = static_cast<double>(k) / d;
        s.setPosition(static_cast<float>(ax + dx * t), static_cast<float>(ay + dy * t));
        s.visit(renderer);  // the quad is placed when queued, so one sprite serves every stamp
        ++stamps;
    }
    target_->end();
    renderer.render();
    return stamps;
}

void DrawingCanvas::stamp(const std::string& file, eng::Vec2 p) {
    if (!target_) return;
    eng::Renderer& renderer = *eng::Director::getInstance()->getRenderer();
    target_->begin();
    eng::Sprite* picture = eng::Sprite::create(file);
    picture->setPosition(p);
    picture->setScale(1.0f);
    picture->visit(renderer);
    target_->end();
    renderer.render();
}
