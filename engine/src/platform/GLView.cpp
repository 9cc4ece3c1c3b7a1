// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/platform/GLView.h"

#include <GLES2/gl2.h>

#include "eng/base/Log.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Renderer.h"

namespace eng {

namespace {
GLContextAttrs g_attrs;
GLView::Factory g_factory = nullptr;
}  // namespace

void GLView::setGLContextAttrs(const GLContextAttrs& a) {
    g_attrs = a;
}
GLContextAttrs GLView::getGLContextAttrs() {
    return g_attrs;
}

void GLView::setDefaultFactory(Factory factory) {
    g_factory = factory;
}

GLView* GLView::createDefault(const std::string& title, int w, int h) {
    return g_factory ? g_factory(title, w, h) : nullptr;
}

void GLView::setFrameSize(float w, float h) {
    frameSize_ = Size(w, h);
    updateScale();
}

void GLView::setDesignResolutionSize(float w, float h, ResolutionPolicy /*policy*/) {
    designSize_ = Size(w, h);
    updateScale();
}

Size GLView::getDesignResolutionSize() const {
    // Without a design resolution the frame size stands in, so both scales come out as 1.
    return hasDesignResolution() ? designSize_ : frameSize_;
}

void GLView::updateScale() {
    const Size d = getDesignResolutionSize();
    // Exact fit: each axis stretched on its own.
    scaleX_ = d.width > 0 ? frameSize_.width / d.width : 1.0f;
    scaleY_ = d.height > 0 ? frameSize_.height / d.height : 1.0f;
}

Vec2 GLView::convertToGL(Vec2 viewPoint) const {
    const Size d = getDesignResolutionSize();
    // A surface of no size yet has no scale: points pass through unscaled rather than as infinity.
    const float sx = scaleX_ > 0 ? scaleX_ : 1.0f;
    const float sy = scaleY_ > 0 ? scaleY_ : 1.0f;
    // View points count y downwards, so it is flipped after scaling: with a 1536x2048 frame and a
    // 768x1024 design, (768, 512) becomes (384, 768).
    return {viewPoint.x / sx, d.height - viewPoint.y / sy};
}

void GLView::applyViewport() const {
    const int w = static_cast<int>(frameSize_.width), h = static_cast<int>(frameSize_.height);
    Director::getInstance()->getRenderer()->setViewport(RenderViewport{0, 0, w, h, w, h});
}

}  // namespace eng
