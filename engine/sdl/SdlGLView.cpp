// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/platform/SdlGLView.h"

#include <SDL.h>

#include "eng/base/Log.h"

namespace eng {

namespace {
// Makes a window with an OpenGL ES 2 context through SDL and reports its drawable size as the
// frame size. create() runs init(), which starts SDL video, sets the GL attributes, makes the
// window and then the context. The context can later be replaced while the window stays. The text
// here explains the latest failed step; create() clears it first.
std::string g_lastFailure;  // main thread only, as every SDL video call
}  // namespace

const std::string& SdlGLView::lastFailure() {
    return g_lastFailure;
}

SdlGLView* SdlGLView::create(const std::string& title, int w, int h, bool offscreen) {
    g_lastFailure.clear();
    auto* v = new SdlGLView();
    if (!v->init(title, w, h, offscreen)) {
        v->release();
        return nullptr;
    }
    v->autorelease();
    return v;
}

// The order matters: SDL picks its video driver when video starts, so the hint comes first, and
// the GL attributes must be set before the window whose pixel format they shape.
bool SdlGLView::init(const std::string& title, int w, int h, bool offscreen) {
    offscreen_ = offscreen;
    title_ = title;
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        g_lastFailure = std::string("SDL video could not start: ") + SDL_GetError();
        return false;
    }
    const GLContextAttrs a = getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL;
    // With high DPI the drawable can be larger than w x h: 800 x 600 on a display of scale 2 gives
    // 1600 x 1200 pixels, which refreshFrameSize() reads back.
    if (!offscreen) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        g_lastFailure = std::string("no OpenGL ES 2 window could be made: ") + SDL_GetError();
        return false;
    }
    if (!makeContext()) return false;
    refreshFrameSize();
    return true;
}

// On failure context_ stays null, which makeCurrent() and the destructor check for.
bool SdlGLView::makeContext() {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        g_lastFailure = std::string("no OpenGL ES 2 context could be made: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // Swaps wait for the display's refresh; offscreen there is none to wait for.
    if (!offscreen_) SDL_GL_SetSwapInterval(1);
    return true;
}

// GL objects of the old context are gone afterwards, and this method does not rebuild them.
// context_ is cleared at once so that a failed makeContext() leaves no deleted handle behind.
bool SdlGLView::recreateContext() {
    if (!window_) return false;
    if (context_) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (makeContext()) return true;
    log(LogLevel::Error, g_lastFailure);
    return false;
}

void SdlGLView::installAsDefaultFactory() {
    setDefaultFactory(
        [](const std::string& title, int w, int h) -> GLView* { return create(title, w, h, false); });
}

// The context goes before the window it was made for.
SdlGLView::~SdlGLView() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

void SdlGLView::refreshFrameSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Falls back to the window's size when SDL gives no usable drawable size.
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    setFrameSize(static_cast<float>(w), static_cast<float>(h));
}

void SdlGLView::swapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void SdlGLView::makeCurrent() {
    if (window_ && context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void SdlGLView::setTitle(const std::string& title) {
    title_ = title;
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace eng
