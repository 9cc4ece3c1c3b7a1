// The desktop's GL view: an SDL2 window (or a surface on SDL's offscreen video driver, EGL on
// Mesa, for headless runs and tests) with an OpenGL ES 2 context of its own. Part of the
// engine_sdl library: the portable engine core never includes SDL. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "eng/platform/GLView.h"

struct SDL_Window;

namespace eng {

class SdlGLView final : public GLView {
  public:
    /// A window of w by h pixels (resizable), or with offscreen true a surface on SDL's
    /// offscreen video driver. nullptr when SDL or GL cannot start: lastFailure() says why, in
    /// one line, and the caller reports it (a game has one message for its player to read).
    static SdlGLView* create(const std::string& title, int w, int h, bool offscreen);
    /// Why the last create() gave nullptr ("" after one that worked).
    static const std::string& lastFailure();
    void swapBuffers() override;
    bool isOpenGLReady() const override { return context_ != nullptr; }
    void makeCurrent() override;
    void setTitle(const std::string& title) override;
    SDL_Window* getWindow() const { return window_; }
    /// Re-reads the drawable size after a resize (high-DPI aware).
    void refreshFrameSize();
    bool isOffscreen() const { return offscreen_; }
    /// Drops the GL context and makes a new one for the same window, as a phone or a browser
    /// may do behind the game's back (tests of a lost context). Every GL object of the old
    /// context is gone afterwards; false (logged) if no new context could be made.
    bool recreateContext();
    /// Installs create(title, w, h, false) as GLView's default factory.
    static void installAsDefaultFactory();

  private:
    SdlGLView() = default;
    ~SdlGLView() override;
    bool init(const std::string& title, int w, int h, bool offscreen);
    bool makeContext();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
};

}  // namespace eng
