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
// axes (Liang-Barsky), with the edge that set each end (0 to 3: lo x, hi x, lo y, hi y; -1: the
// segment's own end); false when none of it is.
bool clipToBox(double px, double py, double qx, double qy, double loX, double loY, double hiX, double hiY,
               double& t0, double& t1, int& edge0, int& edge1) {
    t0 = 0.0;
    t1 = 1.0;
    edge0 = edge1 = -1;
    const double dx = qx - px, dy = qy - py;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {px - loX, hiX - px, py - loY, hiY - py};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;  // parallel to this edge and outside it
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0 && r > t0) {
            t0 = r;
            edge0 = i;
        } else if (p[i] > 0.0 && r < t1) {
            t1 = r;
            edge1 = i;
        }
    }
    return t0 <= t1;
}

}  // namespace

int DrawingCanvas::drawLine(eng::Vec2 a, eng::Vec2 b, float offsetY, const Brush& brush) {
    if (!target_ || !brush_) return 0;
    // In double precision: a broken touch may put a point anywhere up to the largest float.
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
    const double box[4] = {-reach, target_->getPixelsWide() + reach, -reach,
                           target_->getPixelsHigh() + reach};
    double t0 = 0.0, t1 = 1.0;
    int edge0 = -1, edge1 = -1;
    if (!clipToBox(ax, ay, bx, by, box[0], box[2], box[1], box[3], t0, t1, edge0, edge1)) return 0;
    // The ends of the visible part, each worked out from the nearer end of the line and with the
    // clipped coordinate put exactly on its edge: a + (b - a) t of a point 10^30 away loses every
    // digit that says where on the canvas it is.
    const auto pointAt = [&](double t, int edge, double& x, double& y) {
        if (t <= 0.5) {
            x = ax + dx * t;
            y = ay + dy * t;
        } else {
            x = bx - dx * (1.0 - t);
            y = by - dy * (1.0 - t);
        }
        if (edge == 0 || edge == 1) x = box[edge];
        if (edge == 2 || edge == 3) y = box[edge];
    };
    double x0 = ax, y0 = ay, x1 = bx, y1 = by;
    if (edge0 >= 0) pointAt(t0, edge0, x0, y0);
    if (edge1 >= 0) pointAt(t1, edge1, x1, y1);
    const double ux = dx / d, uy = dy / d;
    // Stamps lie at whole distances from a; from the entry on, the first is this far in. Past
    // 2^40 the distance itself is not known to a pixel, and the stamps start at the entry.
    const double distIn = t0 * d;
    const double phase = distIn < 0x1p40 ? std::ceil(distIn) - distIn : 0.0;
    const double visible = std::hypot(x1 - x0, y1 - y0);
    if (phase > visible) return 0;
    const auto count = static_cast<int64_t>(std::floor(visible - phase)) + 1;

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
    for (int64_t k = 0; k < count; ++k) {
        const double along = phase + static_cast<double>(k);
        s.setPosition(static_cast<float>(x0 + ux * along), static_cast<float>(y0 + uy * along));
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
