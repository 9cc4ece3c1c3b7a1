// The window (or offscreen surface) the engine draws into, with the design resolution.
// Exact fit stretches the design space over the whole frame, each axis on its own. View
// coordinates are frame pixels with the origin at the top left; GL coordinates are design units
// with the origin at the bottom left. SdlGLView is the SDL2 implementation with an OpenGL ES 2
// context, windowed or on SDL's offscreen video driver (EGL on Mesa) for tests.
// Main thread only.
#pragma once

#include <string>

#include "eng/base/Ref.h"
#include "eng/math/Geometry.h"

struct SDL_Window;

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

  protected:
    GLView() = default;
    void updateScale();
    Size frameSize_;
    Size designSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    std::string title_;
};

class SdlGLView : public GLView {
  public:
    /// A window of w by h pixels (resizable), or with offscreen true a surface on SDL's
    /// offscreen video driver. nullptr (logged) when SDL or GL cannot start.
    static SdlGLView* create(const std::string& title, int w, int h, bool offscreen);
    void swapBuffers() override;
    bool isOpenGLReady() const override { return context_ != nullptr; }
    void makeCurrent() override;
    void setTitle(const std::string& title) override;
    SDL_Window* getWindow() const { return window_; }
    /// Re-reads the drawable size after a resize (high-DPI aware).
    void refreshFrameSize();
    bool isOffscreen() const { return offscreen_; }

  private:
    SdlGLView() = default;
    ~SdlGLView() override;
    bool init(const std::string& title, int w, int h, bool offscreen);
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
};

}  // namespace eng
