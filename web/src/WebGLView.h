// The engine's GL view on the page's canvas: a WebGL context (WebGL 2 where the browser has
// it, else WebGL 1; both run the engine's OpenGL ES 2 shaders) that the web host creates on
// "#canvas". The frame size is the canvas's drawing-buffer size, set by the host whenever the
// page's layout changes. The browser shows a frame when control returns to it, so swapping
// does nothing. Owned by the web platform. Main thread only.
#pragma once

#include <emscripten/html5.h>

#include "eng/platform/GLView.h"

namespace web {

class WebGLView final : public eng::GLView {
  public:
    /// A view on the canvas with this CSS selector; nullptr (logged) when the browser gives
    /// neither WebGL 2 nor WebGL 1.
    static WebGLView* create(const char* canvasSelector);

    void swapBuffers() override {}
    bool isOpenGLReady() const override;
    void makeCurrent() override;
    /// 2 or 1.
    int webglVersion() const { return version_; }

  private:
    WebGLView() = default;
    ~WebGLView() override;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    int version_ = 0;
};

}  // namespace web
