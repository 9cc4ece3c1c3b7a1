#include "DrawingCanvas.h"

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

int DrawingCanvas::drawLine(eng::Vec2 a, eng::Vec2 b, float offsetY, const Brush& brush) {
    if (!target_ || !brush_) return 0;
    const float d = a.distance(b);
    // k / d is undefined for a line of no length; such a move paints nothing.
    if (!(d > 0.0f)) return 0;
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
    for (float k = 0.0f; k <= d; k += 1.0f) {
        const float t = k / d;
        s.setPosition(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t - offsetY);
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
