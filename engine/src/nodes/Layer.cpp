// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/nodes/Layer.h"

#include "eng/platform/Director.h"
#include "eng/renderer/Renderer.h"

namespace eng {

// Builds the window-sized containers of the scene graph: plain layers, layers filled with one
// colour, and scenes. Layers and scenes turn and scale about their centre, yet their position
// places the lower left corner, because the anchor is left out of positioning. The create
// functions hand back autoreleased objects, so a caller that keeps one must retain it or add it to
// a parent.
Layer::Layer() {
    ignoreAnchorForPosition_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
}

Layer* Layer::create() {
    auto* l = new Layer();
    l->init();
    l->autorelease();
    return l;
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create(Color4B color) {
    const Size s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* l = new LayerColor();
    l->init();
    // Must follow init, which sets the size to the whole window.
    l->setContentSize(Size(width, height));
    l->setColor(Color3B{color.r, color.g, color.b});
    l->setOpacity(color.a);
    l->autorelease();
    return l;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    const unsigned a = displayedOpacity_;
    if (a == 0) return;
    // Premultiplies a channel with rounding, as the blend function expects: 200 at alpha 128 gives
    // (25600 + 127) / 255 = 100.
    const auto pm = [a](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
    const uint8_t r = pm(color_.r), g = pm(color_.g), b = pm(color_.b), al = static_cast<uint8_t>(a);
    const float w = contentSize_.width, h = contentSize_.height;
    const Quad q{{0, 0, r, g, b, al, 0, 0},
                 {w, 0, r, g, b, al, 1, 0},
                 {0, h, r, g, b, al, 0, 1},
                 {w, h, r, g, b, al, 1, 1}};
    renderer.addQuad(q, transform, nullptr, BlendFunc::alphaPremultiplied(), globalZ_);
}

Scene::Scene() {
    ignoreAnchorForPosition_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
}

Scene* Scene::create() {
    auto* s = new Scene();
    s->setContentSize(Director::getInstance()->getWinSize());
    s->autorelease();
    return s;
}

std::string Scene::screenName() const {
    // getChildren sorts first, so the layer with the lowest z gives the name; without a layer the
    // scene's own type name is used.
    for (const Node* c : getChildren()) {
        if (dynamic_cast<const Layer*>(c)) return c->typeName();
    }
    return typeName();
}

}  // namespace eng
