/*
 * Creates the browser's WebGL context for a canvas and ties its lifetime to a view object.
 * create() returns a view only once a context exists and is current, and the destructor destroys
 * that context. The engine's context attributes are read at the start of create(), so they must be
 * set before it.
 */
#include "WebGLView.h"

#include "eng/base/Log.h"

namespace web {

WebGLView* WebGLView::create(const char* canvasSelector) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    const eng::GLContextAttrs want = eng::GLView::getGLContextAttrs();
    // The page behind the canvas must never show through: the frame is opaque, as a window's.
    attrs.alpha = false;
    // WebGL takes only yes or no here, so a request for 24 depth bits becomes true and 0 becomes
    // false.
    attrs.depth = want.depth > 0;
    attrs.stencil = want.stencil > 0;
    attrs.antialias = false;
    attrs.premultipliedAlpha = true;
    attrs.preserveDrawingBuffer = false;
    attrs.enableExtensionsByDefault = true;
    attrs.failIfMajorPerformanceCaveat = false;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = 0;
    int version = 0;
    for (int major : {2, 1}) {
        attrs.majorVersion = major;
        attrs.minorVersion = 0;
        ctx = emscripten_webgl_create_context(canvasSelector, &attrs);
        if (ctx > 0) {
            version = major;
            break;
        }
    }
    if (ctx <= 0) {
        eng::log(eng::LogLevel::Error, "this browser gives the page no WebGL");
        return nullptr;
    }
    if (emscripten_webgl_make_context_current(ctx) != EMSCRIPTEN_RESULT_SUCCESS) {
        eng::log(eng::LogLevel::Error, "the WebGL context could not be made current");
        // No view owns the context yet, so this path must destroy it itself.
        emscripten_webgl_destroy_context(ctx);
        return nullptr;
    }
    auto* v = new WebGLView();
    v->context_ = ctx;
    v->version_ = version;
    v->setTitle("Tooth Clinic");
    int w = 0, h = 0;
    emscripten_webgl_get_drawing_buffer_size(ctx, &w, &h);
    v->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    v->autorelease();
    return v;
}

WebGLView::~WebGLView() {
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebGLView::isOpenGLReady() const {
    // Losing the context leaves the handle positive, so the handle alone cannot tell whether
    // drawing works.
    return context_ > 0 && !emscripten_is_webgl_context_lost(context_);
}

void WebGLView::makeCurrent() {
    if (context_ > 0) emscripten_webgl_make_context_current(context_);
}

}  // namespace web
