// The director: owns the frame loop's parts (renderer, scheduler, action manager, event
// dispatcher), the running scene and the GL view. A frame (mainLoop), driven by the host:
//   1. step the actions, then the scheduler, by dt;
//   2. advance a running fade (its incoming scene takes over when it ends), then swap in a scene
//      asked for by replaceScene(); when a screen was let go, what is queued is rendered and
//      the pictures no scene uses any more are released before the new screen decodes its own;
//   3. visit the running scene into the renderer (when the frame is drawn and a GL context is
//      there) and render the queue: into the window, or, where the window has more pixels than
//      the art needs, into the scene target, which is then shown over the window
//      (SceneTarget.h); an undrawn frame still renders the render-target work the game queued;
//   4. where the GL context can be lost (GLContext.h), copy render targets that changed once no
//      finger is down;
//   5. run callbacks that waited for the render (saved files) and deliver finished background
//      work;
//   6. drain the autorelease pool (and release the pictures it held, after a scene change).
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "eng/base/Ref.h"
#include "eng/math/Geometry.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class SceneTarget;
class Scheduler;

class Director {
  public:
    static Director* getInstance();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_.get(); }

    /// Runs the first scene.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the start of the next frame; the old one is released.
    void replaceScene(Scene* scene);
    /// Replaces the running scene through a fade via color lasting duration seconds.
    void replaceSceneWithFade(Scene* scene, float duration, Color3B color);
    Scene* getRunningScene() const { return running_.get(); }
    /// True from a replaceScene() until the frame that swaps the new scene in: the running
    /// scene is on its way out.
    bool isSceneChangePending() const { return static_cast<bool>(next_); }

    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    /// Seconds between frames the host aims for.
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    /// Stops and starts the frame loop (the host stops calling mainLoop while stopped).
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }

    /// Pixels per design unit the scene is drawn at by default where the window has more: the
    /// least at which every screen, magnified to a phone's window, stays within the screenshot
    /// comparison's tolerance of the scene drawn at the window's own size (docs/performance.md).
    static constexpr float kDefaultSceneScale = 1.0f;
    /// Drawing at the art's resolution: where the window has more than `pixelsPerUnit` pixels
    /// per design unit on an axis, the scene is drawn into the scene target at that many and
    /// shown magnified with one filtered quad; 0 draws every frame straight into the window.
    void setSceneScale(float pixelsPerUnit);
    float getSceneScale() const { return sceneScale_; }
    /// The retained target the scene is drawn into when the window is larger (SceneTarget.h).
    SceneTarget* getSceneTarget() const { return sceneTarget_.get(); }
    /// Whether the last drawn frame went through the scene target.
    bool isDrawingThroughSceneTarget() const { return throughTarget_; }
    /// Window size in design units.
    Size getWinSize() const;
    /// Frame size in pixels.
    Size getWinSizeInPixels() const;
    /// The visible rectangle's origin (always (0, 0) with exact fit).
    Vec2 getVisibleOrigin() const { return {}; }
    /// View pixels (origin top left) to GL design units (origin bottom left).
    Vec2 convertToGL(Vec2 viewPoint) const;

    /// One frame of dt seconds; draws the running scene into the window when draw is true.
    void mainLoop(double dt, bool draw = true);
    /// Seconds of game time since start.
    double getTotalTime() const { return totalTime_; }
    uint64_t getTotalFrames() const { return frames_; }
    /// Runs fn after the current or next render (used for completed file writes).
    void runAfterRender(std::function<void()> fn);

    Renderer* getRenderer() const { return renderer_.get(); }
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actions_.get(); }
    EventDispatcher* getEventDispatcher() const { return events_.get(); }

    /// The projection of the window: design space onto clip space.
    AffineTransform windowProjection() const;
    /// Ends the game: the running scene is released; the host ends its loop.
    void end();
    bool isEnding() const { return ending_; }
    /// Releases scenes and caches (tests start clean with it).
    void reset();

  private:
    Director();
    ~Director();
    void setNextScene();
    void drawStats();
    /// Lets go of the sprite frames and textures nothing but their caches holds.
    void releaseUnusedPictures();

    RefPtr<GLView> view_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    std::unique_ptr<SceneTarget> sceneTarget_;
    std::vector<std::function<void()>> afterRender_;
    double interval_ = 1.0 / 60.0;
    float sceneScale_ = kDefaultSceneScale;
    bool throughTarget_ = false;
    double totalTime_ = 0;
    uint64_t frames_ = 0;
    bool displayStats_ = false;
    bool animating_ = true;
    bool ending_ = false;
    bool purgeTextures_ = false;  // a screen was let go this frame: drop its pictures after it
};

}  // namespace eng
