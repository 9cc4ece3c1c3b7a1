// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/renderer/SceneTarget.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "eng/base/Log.h"
#include "eng/renderer/Texture2D.h"

namespace eng {

SceneTarget::SceneTarget() : GLResource(Rank::Target) {}

// The framebuffer is not deleted here: at the end the context may be gone before the director.
SceneTarget::~SceneTarget() = default;

SceneTarget::PixelSize SceneTarget::sizeFor(Size frame, Size design, float scale, int largestSide) {
    const int fw = static_cast<int>(frame.width), fh = static_cast<int>(frame.height);
    if (!(scale > 0) || !(design.width > 0) || !(design.height > 0)) return {fw, fh};
    const auto side = [&](float d, int f) {
        int s = std::min(f, static_cast<int>(std::ceil(d * scale - 1e-3f)));
        if (largestSide > 0) s = std::min(s, largestSide);
        return std::max(s, 1);
    };
    return {side(design.width, fw), side(design.height, fh)};
}

bool SceneTarget::begin(Renderer& renderer, PixelSize size) {
    if (size.width <= 0 || size.height <= 0) return false;
    if (lost_) {
        // Let go here, not while the context's list of resources was being walked.
        texture_.reset();
        size_ = {};
        lost_ = false;
    }
    if (texture_ && !(size == size_)) release();
    if (!texture_) {
        RefPtr<Texture2D> tex = Texture2D::createEmpty(size.width, size.height);
        if (!tex) return false;
        tex->setLinearFilter(true);   // shown magnified: filtered, as the pictures in it are
        tex->setKeepsContent(false);  // every frame draws it whole
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        GLint prev = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->getName(), 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prev));
        if (!complete) {
            glDeleteFramebuffers(1, &fbo);
            logOnce("scene-target-fbo",
                    "the scene target's framebuffer is incomplete; drawing to the window");
            return false;
        }
        texture_ = tex;
        fbo_ = fbo;
        size_ = size;
        holdsFrame_ = false;
    }
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFbo_);
    windowViewport_ = renderer.getViewport();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    renderer.setViewport(RenderViewport{0, 0, size_.width, size_.height, size_.width, size_.height});
    return true;
}

void SceneTarget::end(Renderer& renderer, bool drawn) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(windowFbo_));
    renderer.setViewport(windowViewport_);
    if (drawn) {
        texture_->markDrawn(false);
        holdsFrame_ = true;
    }
}

void SceneTarget::present(Renderer& renderer) {
    if (!texture_ || !holdsFrame_) return;
    // The whole viewport in clip space, texels bottom row first as the window's rows are.
    const AffineTransform projection = renderer.getProjection();
    renderer.setProjection(AffineTransform::identity());
    const Quad q{{-1, -1, 255, 255, 255, 255, 0, 0},
                 {1, -1, 255, 255, 255, 255, 1, 0},
                 {-1, 1, 255, 255, 255, 255, 0, 1},
                 {1, 1, 255, 255, 255, 255, 1, 1}};
    renderer.addQuad(q, AffineTransform::identity(), texture_.get(), BlendFunc{1, 0}, 0.0f);
    renderer.render();
    renderer.setProjection(projection);
}

void SceneTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    fbo_ = 0;
    texture_.reset();
    size_ = {};
    holdsFrame_ = false;
}

void SceneTarget::glContextLost() {
    // The names went with the context; the next begin() makes new ones.
    fbo_ = 0;
    lost_ = static_cast<bool>(texture_);
    holdsFrame_ = false;
}

}  // namespace eng
