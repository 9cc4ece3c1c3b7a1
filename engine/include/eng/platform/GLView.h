// The window (or offscreen surface) the engine draws into, with the design resolution.
// Exact fit stretches the design space over the whole frame, each axis on its own. View
// coordinates are frame pixels with the origin at the top left; GL coordinates are design units
// with the origin at the bottom left. Two kinds of view exist: SdlGLView (SdlGLView.h, in the
// engine_sdl library) makes its own window and context on the desktop; SurfaceGLView
// (SurfaceGLView.h) wraps a surface and context that a host made (the phone's GL surface view,
// the browser's canvas). The design resolution, exact fit and everything built on them live
// here, so every platform decides them the same way. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "eng/base/Ref.h"
#include "eng/math/Geometry.h"

namespace eng {

enum class ResolutionPolicy { ExactFit };

/// Bits of the GL surface the game asks for.
struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class GLView : public Ref {
  public:
    /// The frame (window or surface) size in pixels.
    Size getFrameSize() const { return frameSize_; }
    void setFrameSize(float w, float h);
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    /// The design size, or the frame size while no design resolution is set.
    Size getDesignResolutionSize() const;
    bool hasDesignResolution() const { return designSize_.width > 0; }
    /// Design units per... pixels per design unit on each axis.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// View pixels (origin top left) to GL design units (origin bottom left).
    Vec2 convertToGL(Vec2 viewPoint) const;
    /// Sets the viewport to the whole frame.
    void applyViewport() const;
    virtual void swapBuffers() = 0;
    virtual bool isOpenGLReady() const = 0;
    virtual void makeCurrent() = 0;
    /// The title of the window (ignored offscreen).
    virtual void setTitle(const std::string& title) { title_ = title; }
    const std::string& getTitle() const { return title_; }

    static void setGLContextAttrs(const GLContextAttrs& a);
    static GLContextAttrs getGLContextAttrs();

    /// Makes the view a host's platform offers when the game starts without one (the desktop
    /// installs its window); title, and the size in pixels.
    using Factory = GLView* (*)(const std::string& title, int w, int h);
    static void setDefaultFactory(Factory factory);
    /// A view from the installed factory (autoreleased), or nullptr when there is none or it fails.
    static GLView* createDefault(const std::string& title, int w, int h);

  protected:
    GLView() = default;
    void updateScale();
    Size frameSize_;
    Size designSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    std::string title_;
};

}  // namespace eng
