// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/nodes/RenderTexture.h"

#include <GLES2/gl2.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "eng/base/BackgroundWork.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"
#include "eng/base/Trace.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Texture2D.h"

namespace eng {

// Draws into a texture that is then shown through a sprite. begin, clear, end and saveToFile only
// queue commands; the GL work happens in onBegin, onClear, onEnd and onSave when the renderer
// reaches them, so drawing meant for the target must be queued between begin and end. onBegin
// saves the framebuffer, viewport and projection, and onEnd puts them back. After a lost GL
// context the framebuffer is built again around the restored texture, and the owner is told if the
// picture did not survive.
RenderTexture::RenderTexture() : GLResource(Rank::Target) {}

RenderTexture* RenderTexture::create(int w, int h) {
    auto* rt = new RenderTexture();
    if (!rt->init(w, h)) {
        delete rt;  // never shared: init failed before anyone saw it
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::init(int w, int h) {
    // A side of zero or less becomes one pixel, so the texture and the divisions by the size in
    // onBegin stay valid.
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    width_ = w;
    height_ = h;
    texture_ = Texture2D::createEmpty(w, h);
    if (!texture_) {
        logOnce("rt-no-gl",
                "render target not made (no GL context, or a side over the largest texture side)");
        return false;
    }
    if (!makeFramebuffer()) return false;
    // Transparent from the start, cleared by the GL through the target's own framebuffer.
    GLint prev = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // glClear obeys the scissor box, so a test left on could leave part of the new target
    // uncleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prev));

    anchor_ = Vec2(0.5f, 0.5f);
    setContentSize(Size(static_cast<float>(w), static_cast<float>(h)));
    // Not added as a child but held by its own reference, which the destructor gives back. visit
    // draws it explicitly.
    sprite_ = Sprite::createWithTexture(texture_.get());
    sprite_->retain();
    // GL stores the rendered rows from the bottom up, so the sprite has to turn them over.
    sprite_->setFlippedY(true);
    sprite_->setPosition(static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f);
    beginCmd_.setCallback([this] { onBegin(); });
    endCmd_.setCallback([this] { onEnd(); });
    clearCmd_.setCallback([this] { onClear(); });
    saveCmd_.setCallback([this] { onSave(); });
    return true;
}

// The framebuffer on the texture, with a depth buffer; the texture's pixels are left as they are.
bool RenderTexture::makeFramebuffer() {
    // The binding is read and put back, because this may run while another framebuffer is in use.
    GLint prev = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    GLuint fbo = 0, rb = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->getName(), 0);
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prev));
    // Stored even when the framebuffer is incomplete, so that the destructor can delete both
    // objects after a failed init.
    fbo_ = fbo;
    depthStencil_ = rb;
    if (!complete) log(LogLevel::Error, "render target framebuffer is incomplete");
    return complete;
}

void RenderTexture::setAutoDraw(bool on) {
    autoDraw_ = on;
    // The children are drawn again on every visit, so the pixels need not be kept. Turning auto
    // drawing off leaves this policy in place.
    if (on) setContentPolicy(ContentPolicy::Redraw);
}

void RenderTexture::setContentPolicy(ContentPolicy policy) {
    // The policy is held by the texture alone, so without a texture the call has no effect and the
    // getter answers Keep.
    if (texture_) texture_->setKeepsContent(policy == ContentPolicy::Keep);
}

RenderTexture::ContentPolicy RenderTexture::getContentPolicy() const {
    return !texture_ || texture_->keepsContent() ? ContentPolicy::Keep : ContentPolicy::Redraw;
}

void RenderTexture::glContextLost() {
    // The GL objects went with the context. Zeroing the names keeps the destructor from deleting
    // new objects that happen to get the same numbers.
    fbo_ = 0;
    depthStencil_ = 0;
}

void RenderTexture::glContextRestored() {
    // The texture (a lower rank) is already back, with its kept pixels or transparent.
    if (!texture_) return;
    makeFramebuffer();
    // Only noted here; the owner's callback waits for glAfterRestore.
    contentLostPending_ = !texture_->contentSurvived();
}

void RenderTexture::glAfterRestore() {
    if (!contentLostPending_) return;
    // Cleared before the call and even without a callback, so one loss is reported at most once.
    contentLostPending_ = false;
    if (contentLost_) {
        retain();  // the owner may let go of the target in its callback
        contentLost_(this);
        release();
    }
}

RenderTexture::~RenderTexture() {
    if (sprite_) sprite_->release();
    // Zero means never made or lost with the context, and there is nothing to delete then.
    if (fbo_) {
        GLuint f = fbo_;
        glDeleteFramebuffers(1, &f);
    }
    if (depthStencil_) {
        GLuint r = depthStencil_;
        glDeleteRenderbuffers(1, &r);
    }
}

// Makes the target act as a window onto a larger view: fullRect is that view in design units,
// fullViewport its size in pixels, and rtBegin the point that falls on the target's lower left
// corner. The values are used at the next onBegin.
void RenderTexture::setVirtualViewport(Vec2 rtBegin, Rect fullRect, Rect fullViewport) {
    virtualViewport_ = true;
    rtBegin_ = rtBegin;
    fullRect_ = fullRect;
    fullViewport_ = fullViewport;
}

void RenderTexture::begin() {
    Renderer& r = *Director::getInstance()->getRenderer();
    // The group keeps what is queued up to end together, so the target's content is not mixed with
    // the commands around it.
    r.pushGroup(globalZ_);
    beginCmd_.init(globalZ_);
    r.addCommand(&beginCmd_);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // Kept in a member because onClear reads it later, when the queue runs.
    clearColor_ = Color4F{r, g, b, a};
    clearCmd_.init(globalZ_);
    Director::getInstance()->getRenderer()->addCommand(&clearCmd_);
}

void RenderTexture::end() {
    Renderer& r = *Director::getInstance()->getRenderer();
    endCmd_.init(globalZ_);
    // Queued before the group is closed, so the restore is the last step inside it.
    r.addCommand(&endCmd_);
    r.popGroup();
}

// A complete pass of its own: begin, clear and end, with nothing drawn in between.
void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::onBegin() {
    Renderer& r = *Director::getInstance()->getRenderer();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFbo_);
    savedViewport_ = r.getViewport();
    savedProjection_ = r.getProjection();
    // onEnd compares this count with the later one to tell whether anything was drawn into the
    // target.
    quadsAtBegin_ = r.lastStats().drawnQuads;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    texture_->markContentChanged();
    // With keepMatrix_ the current projection stays. Otherwise, on a target 200 wide, x = 0, 100
    // and 200 map to -1, 0 and 1.
    if (!keepMatrix_) {
        // One design unit per pixel, origin at the bottom left.
        r.setProjection(AffineTransform{2.0f / static_cast<float>(width_), 0, 0,
                                        2.0f / static_cast<float>(height_), -1, -1});
    }
    // An empty fullRect would divide by zero, so it falls back to the plain viewport.
    if (virtualViewport_ && fullRect_.size.width > 0 && fullRect_.size.height > 0) {
        const float sx = fullViewport_.size.width / fullRect_.size.width;
        const float sy = fullViewport_.size.height / fullRect_.size.height;
        // The viewport is shifted the opposite way to the target's place in the view. With a scale
        // of 2 and a target starting 100 units in, x is -200.
        r.setViewport(RenderViewport{static_cast<int>(-(rtBegin_.x - fullRect_.origin.x) * sx),
                                     static_cast<int>(-(rtBegin_.y - fullRect_.origin.y) * sy),
                                     static_cast<int>(fullViewport_.size.width),
                                     static_cast<int>(fullViewport_.size.height), width_, height_});
    } else {
        r.setViewport(RenderViewport{0, 0, width_, height_, width_, height_});
    }
}

void RenderTexture::onEnd() {
    Renderer& r = *Director::getInstance()->getRenderer();
    // Quads drawn in between: the target shows something now (what custom commands draw in GL
    // themselves is not seen here).
    if (r.lastStats().drawnQuads != quadsAtBegin_) texture_->markDrawn(false);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFbo_));
    r.setViewport(savedViewport_);
    r.setProjection(savedProjection_);
}

void RenderTexture::onClear() {
    // The clear has to reach the whole target, whatever scissor box was in use before.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The argument is true only for fully transparent black, which leaves the target with nothing
    // to show.
    texture_->markDrawn(clearColor_.r == 0 && clearColor_.g == 0 && clearColor_.b == 0 && clearColor_.a == 0);
}

namespace {

// The target's pixels as GL has them: premultiplied rows from the bottom.
std::vector<uint8_t> readRaw(uint32_t fbo, int w, int h) {
    GLint prev = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // Four bytes per pixel; the width is widened to size_t first, so the product is not computed
    // in int.
    std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prev));
    return raw;
}

// GL's premultiplied rows from the bottom as straight-alpha rows from the top (any thread).
void toStraightRows(const std::vector<uint8_t>& raw, int w, int h, std::vector<uint8_t>& rgba) {
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // Turns the picture over: with three rows, output row 0 reads source row 2.
        const uint8_t* src = raw.data() + static_cast<size_t>(h - 1 - y) * row;
        uint8_t* dst = rgba.data() + static_cast<size_t>(y) * row;
        for (size_t i = 0; i < row; i += 4) {
            const unsigned a = src[i + 3];
            // Divides the alpha back out with rounding: 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128. Alpha zero would divide by zero and yields black, and a channel larger than its
            // alpha is held at 255.
            for (int k = 0; k < 3; ++k)
                dst[i + k] =
                    a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (src[i + k] * 255u + a / 2) / a));
            dst[i + 3] = static_cast<uint8_t>(a);
        }
    }
}

}  // namespace

bool RenderTexture::readPixels(std::vector<uint8_t>& rgba) {
    // Runs the queued commands first, so drawing that is still waiting gets into the pixels. The
    // read then blocks until GL has finished.
    Director::getInstance()->getRenderer()->render();
    toStraightRows(readRaw(fbo_, width_, height_), width_, height_, rgba);
    return true;
}

// Queues a save of the target under the writable folder. The callback runs only if the file was
// written.
void RenderTexture::saveToFile(const std::string& file, SaveCallback cb) {
    saveFile_ = file;
    saveCallback_ = std::move(cb);
    retain();  // kept alive until the save has run, even if the caller lets go at once
    saveCmd_.init(globalZ_);
    Director::getInstance()->getRenderer()->addCommand(&saveCmd_);
}

void RenderTexture::onSave() {
    // Only the read-back happens here, in the render queue; converting, encoding and writing
    // run on the worker, and the callback follows on the main thread once the file is whole.
    struct Save {
        std::vector<uint8_t> raw;
        int width, height;
        std::string path;
        bool ok = false;
        size_t bytes = 0;
        std::string problem;
    };
    // Shared by both steps below: the worker fills in the result and the main thread reads it
    // afterwards. The path is fixed here, so a later change of saveFile_ does not affect this
    // save.
    auto save = std::make_shared<Save>(Save{readRaw(fbo_, width_, height_),
                                            width_,
                                            height_,
                                            FileUtils::instance().getWritablePath() + saveFile_,
                                            false,
                                            0,
                                            {}});
    SaveCallback cb = std::move(saveCallback_);
    // A moved-from callback need not be empty, so it is reset by hand and cannot keep its captures
    // alive here.
    saveCallback_ = {};
    const std::string name = saveFile_;
    // Without a folder to save into (no usable home) the picture is made and not written.
    if (!FileUtils::instance().canSave()) save->problem = FileUtils::instance().noSaveReason();
    BackgroundWork::instance().post(
        [save] {
            if (!save->problem.empty()) return;
            Image img;
            img.width = save->width;
            img.height = save->height;
            toStraightRows(save->raw, save->width, save->height, img.rgba);
            save->raw = {};
            const std::vector<uint8_t> png = img.encodePng(PngEncoding::fast());
            save->ok =
                !png.empty() && FileUtils::writeAtomic(save->path, png.data(), png.size(), &save->problem);
            save->bytes = png.size();
        },
        [this, save, cb, name] {
            if (save->ok) {
                if (Trace::enabled()) Trace::emit("file", {{"name", name}, {"bytes", save->bytes}});
                if (cb) cb(this, save->path);
            } else if (FileUtils::instance().canSave()) {  // else the host said once that nothing is saved
                log(LogLevel::Warning,
                    "could not save " + name + (save->problem.empty() ? "" : ": " + save->problem));
            }
            // Gives back the reference taken in saveToFile. It comes after the callback, since it
            // may delete this target.
            release();
        });
}

// Replaces the usual walk: children are drawn only into the texture and only with auto drawing on,
// never straight to the screen. The parent's opacity is left out.
void RenderTexture::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) {
    if (!visible_) return;
    displayedOpacity_ = opacity_;
    (void)parentOpacity;
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    if (autoDraw_) {
        begin();
        sortAllChildren();
        // Each child starts from the identity, so its position is in the target's own space and
        // this node's transform is applied once, through the sprite.
        for (Node* c : children_) c->visit(renderer);
        end();
    }
    if (sprite_) {
        // The sprite has no parent, so Node::visit would not mix in the opacity passed to it; the
        // value has to be set on the sprite itself.
        sprite_->setOpacity(opacity_);
        sprite_->visit(renderer, world, displayedOpacity_);
    }
}

}  // namespace eng
