// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/platform/Director.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "eng/actions/ActionManager.h"
#include "eng/base/BackgroundWork.h"
#include "eng/base/Log.h"
#include "eng/base/Trace.h"
#include "eng/events/Events.h"
#include "eng/nodes/Layer.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/GLView.h"
#include "eng/platform/Scheduler.h"
#include "eng/renderer/GLContext.h"
#include "eng/renderer/Renderer.h"
#include "eng/renderer/SceneTarget.h"
#include "eng/renderer/Texture2D.h"

namespace eng {

namespace {

// A scene that fades the old screen out to a colour and the new one in from it.
class TransitionFade final : public Scene {
  public:
    static TransitionFade* create(Scene* from, Scene* to, float duration, Color3B color) {
        auto* t = new TransitionFade();
        t->from_ = from;
        t->to_ = to;
        t->duration_ = duration > 0 ? duration : 0;
        t->color_ = color;
        t->setContentSize(Director::getInstance()->getWinSize());
        t->autorelease();
        return t;
    }
    const char* typeName() const override { return "Scene"; }
    Scene* incoming() const { return to_.get(); }
    Scene* outgoing() const { return from_.get(); }
    void advance(double dt) { elapsed_ += dt; }
    /// Past the midpoint the outgoing screen is no longer shown: it is cleaned up and let go,
    /// so that its pictures can leave before the incoming screen's are decoded. True when that
    /// happened in this call.
    bool dropHiddenOutgoing() {
        if (!from_ || from_.get() == to_.get() || (duration_ > 0 && elapsed_ / duration_ < 0.5)) return false;
        from_->cleanup();
        from_.reset();
        return true;
    }
    double duration() const { return duration_; }
    bool finished() const { return elapsed_ + 1e-6 >= duration_; }
    void visit(Renderer& r, const AffineTransform& parent, uint8_t op) override {
        const double t = duration_ > 0 ? std::min(1.0, elapsed_ / duration_) : 1.0;
        Scene* shown = t < 0.5 ? from_.get() : to_.get();
        if (shown) shown->visit(r, parent, op);
        // Opacity rises to full at the midpoint and falls back to zero at the end.
        const double k = t < 0.5 ? t * 2.0 : (1.0 - t) * 2.0;
        const auto a = static_cast<uint8_t>(std::lround(255.0 * k));
        if (a == 0) return;
        const uint8_t cr = static_cast<uint8_t>(color_.r * a / 255),
                      cg = static_cast<uint8_t>(color_.g * a / 255),
                      cb = static_cast<uint8_t>(color_.b * a / 255);
        const Size s = getContentSize();
        const Quad q{{0, 0, cr, cg, cb, a, 0, 0},
                     {s.width, 0, cr, cg, cb, a, 1, 0},
                     {0, s.height, cr, cg, cb, a, 0, 1},
                     {s.width, s.height, cr, cg, cb, a, 1, 1}};
        r.addQuad(q, parent, nullptr, BlendFunc::alphaPremultiplied(), 0);
    }
    nlohmann::json dumpIncoming() const { return to_ ? to_->dump() : nlohmann::json(); }

  private:
    TransitionFade() = default;
    RefPtr<Scene> from_;
    RefPtr<Scene> to_;
    double duration_ = 0;
    double elapsed_ = 0;
    Color3B color_;
};

void reportScene(Scene* scene, const char* transition, double duration) {
    if (!Trace::enabled() || !scene) return;
    nlohmann::json f = {{"name", scene->screenName()}, {"transition", transition}};
    if (duration >= 0) f["duration"] = duration;
    Trace::emit("scene", f);
}

}  // namespace

Director* Director::getInstance() {
    static Director d;
    return &d;
}

Director::Director()
    : renderer_(std::make_unique<Renderer>()),
      scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()),
      sceneTarget_(std::make_unique<SceneTarget>()) {}

void Director::setSceneScale(float pixelsPerUnit) {
    sceneScale_ = pixelsPerUnit > 0 ? pixelsPerUnit : 0.0f;
    if (sceneScale_ == 0 && !GLContext::isLost()) sceneTarget_->release();
}

Director::~Director() {
    // The scenes go first: their cleanup still needs the scheduler, the actions and the
    // dispatcher (a process that ends without the host's teardown, as a phone's may).
    next_.reset();
    running_.reset();
}

void Director::setOpenGLView(GLView* view) {
    view_ = view;
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size(768, 1024);
}

Size Director::getWinSizeInPixels() const {
    return view_ ? view_->getFrameSize() : Size(768, 1024);
}

Vec2 Director::convertToGL(Vec2 viewPoint) const {
    if (view_) return view_->convertToGL(viewPoint);
    return {viewPoint.x, getWinSize().height - viewPoint.y};
}

AffineTransform Director::windowProjection() const {
    const Size s = getWinSize();
    return AffineTransform{2.0f / s.width, 0, 0, 2.0f / s.height, -1, -1};
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    scene->onEnter();
    reportScene(scene, "none", -1);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    next_ = scene;
}

void Director::replaceSceneWithFade(Scene* scene, float duration, Color3B color) {
    if (!scene) return;
    Scene* from = running_.get();
    if (auto* t = dynamic_cast<TransitionFade*>(from)) from = t->incoming();
    next_ = TransitionFade::create(from, scene, duration, color);
}

void Director::setNextScene() {
    RefPtr<Scene> next = next_;
    next_.reset();
    RefPtr<Scene> old = running_;
    auto* fade = dynamic_cast<TransitionFade*>(next.get());
    if (fade) {
        // The outgoing screen stops at once; the incoming one starts and shows after the midpoint.
        Scene* out = fade->outgoing();
        if (out && out->isRunning()) out->onExit();
        if (old && old.get() != out) {
            if (old->isRunning()) old->onExit();
            old->cleanup();
        }
        running_ = next;
        fade->onEnter();
        if (Scene* in = fade->incoming()) in->onEnter();
        reportScene(fade->incoming(), "fade", fade->duration());
        return;
    }
    if (old) {
        if (auto* t = dynamic_cast<TransitionFade*>(old.get())) {
            if (Scene* out = t->outgoing()) out->cleanup();
            if (Scene* in = t->incoming(); in && in != next.get()) {
                in->onExit();
                in->cleanup();
            }
        }
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    running_ = next;
    if (!next->isRunning()) next->onEnter();
    reportScene(next.get(), "none", -1);
}

void Director::stopAnimation() {
    if (!animating_) return;
    animating_ = false;
    if (Trace::enabled()) Trace::emit("loop", {{"running", false}});
}

void Director::startAnimation() {
    if (animating_) return;
    animating_ = true;
    if (Trace::enabled()) Trace::emit("loop", {{"running", true}});
}

void Director::runAfterRender(std::function<void()> fn) {
    afterRender_.push_back(std::move(fn));
}

void Director::mainLoop(double dt, bool draw) {
    if (ending_) return;
    totalTime_ += dt;
    ++frames_;
    actions_->update(dt);
    scheduler_->update(dt);
    if (auto* fade = dynamic_cast<TransitionFade*>(running_.get())) {
        fade->advance(dt);
        if (fade->dropHiddenOutgoing()) purgeTextures_ = true;
        if (fade->finished() && !next_) {
            // The incoming scene is already running: hand over without a second enter.
            RefPtr<Scene> in = fade->incoming();
            if (Scene* out = fade->outgoing()) out->cleanup();
            running_ = in;
            purgeTextures_ = true;
        }
    }
    if (next_) {
        setNextScene();
        purgeTextures_ = true;
    }
    if (purgeTextures_ && view_) {
        // A screen was let go: what the game queued this frame (render targets) may still draw
        // with its pictures, so that runs first; then they go, before the screen now shown
        // decodes its own (pages are decoded when first drawn), so the two never fill memory
        // together.
        renderer_->render();
        releaseUnusedPictures();
    }

    // Without a context (lost, not yet restored) the frame still steps; nothing is drawn.
    if (GLContext::isLost()) draw = false;
    if (draw && view_ && running_) {
        view_->applyViewport();
        renderer_->setProjection(windowProjection());
        running_->visit(*renderer_);
    }
    if (view_ && !GLContext::isLost()) {
        if (draw && running_) {
            // Cleared by the renderer, so that a frame it skips (the same as the last one shown)
            // leaves the window's pixels alone. The statistics overlay is drawn over the frame.
            static constexpr Color4F kBlack{0, 0, 0, 1};
            if (displayStats_) renderer_->redrawNextFrame();
            const Size frame = view_->getFrameSize();
            const SceneTarget::PixelSize size =
                SceneTarget::sizeFor(frame, getWinSize(), sceneScale_, Texture2D::largestSide());
            const bool through = SceneTarget::worthIt(frame, size) && sceneTarget_->begin(*renderer_, size);
            if (!through && sceneTarget_->texture()) sceneTarget_->release();  // its memory goes too
            throughTarget_ = through;
            // A target made anew (or after a lost context) holds nothing the window could keep.
            if (through && !sceneTarget_->holdsFrame()) renderer_->redrawNextFrame();
            // Drawing only what changed, the scene target is the frame's retained picture.
            if (through) renderer_->drawNextFrameIntoKeptTarget(sceneTarget_->holdsFrame());
            renderer_->renderFrame(&kBlack);
            if (through) {
                sceneTarget_->end(*renderer_, renderer_->frameDrawn());
                if (renderer_->frameDrawn()) sceneTarget_->present(*renderer_);
            }
        } else
            renderer_->render();
    }
    renderer_->endFrame();
    if (displayStats_) drawStats();
    // Where the context can go without warning, a finished stroke or a new photo is copied to
    // memory once no finger is down any more (GLContext.h).
    if (GLContext::isLossPossible() && GLContext::hasUnsavedTargets() && !events_->touchInProgress())
        GLContext::saveTargetContents();

    std::vector<std::function<void()>> after;
    after.swap(afterRender_);
    for (auto& fn : after) fn();
    // Finished background work (a photo written) reports here, on the main thread.
    BackgroundWork::instance().deliver(BackgroundWork::instance().waitsForWork());
    AutoreleasePool::instance().drain();
    if (purgeTextures_) {
        purgeTextures_ = false;
        releaseUnusedPictures();  // what the drained pool held too
    }
}

void Director::releaseUnusedPictures() {
    // Frames first: a frame nothing else holds keeps its atlas page alive in the cache.
    SpriteFrameCache::instance().removeUnusedSpriteFrames();
    TextureCache::instance().removeUnusedTextures();
}

void Director::drawStats() {
    static double acc = 0;
    static uint64_t frames = 0;
    acc += interval_;
    ++frames;
    if (acc >= 1.0) {
        log(LogLevel::Info, "frame stats: " + std::to_string(frames) + " frames, " +
                                std::to_string(renderer_->frameStats().drawCalls) + " draw calls last frame");
        acc = 0;
        frames = 0;
    }
}

void Director::end() {
    // A photo being written completes first: its file and callback are not lost.
    BackgroundWork::instance().deliver(true);
    ending_ = true;
    if (running_) {
        if (running_->isRunning()) running_->onExit();
        running_->cleanup();
    }
    running_.reset();
    next_.reset();
    renderer_->clear();
    AutoreleasePool::instance().drain();
}

void Director::reset() {
    end();
    ending_ = false;
    afterRender_.clear();
    events_->resetTouch();
    totalTime_ = 0;
    frames_ = 0;
    animating_ = true;
}

}  // namespace eng
