// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "GLTestEnv.h"

#include <GLES2/gl2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "eng/base/BackgroundWork.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Ref.h"
#include "eng/nodes/Node.h"
#include "eng/platform/Director.h"
#include "eng/platform/SdlGLView.h"
#include "eng/renderer/Renderer.h"
#include "eng/renderer/Texture2D.h"

namespace eng::test {

// Gives tests one offscreen GL view per process and the means to draw a node tree and check its
// pixels. ensureGL has to succeed first, because the rendering helpers fetch the view from the
// director. Its outcome is kept in a static, so later calls ignore their width and height, and a
// failed start is not tried again. renderToPixels returns a frame with the top row first, which
// pixelAt indexes by the width of the current view.
bool ensureGL(int width, int height) {
    static int state = 0;  // 0 untried, 1 ready, -1 failed
    if (state != 0) return state == 1;
    // The final 0 leaves a value already in the environment alone, so another audio driver can be
    // chosen from outside.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SdlGLView* view = SdlGLView::create("tests", width, height, true);
    if (!view) {
        state = -1;
        return false;
    }
    view->setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
    Director::getInstance()->setOpenGLView(view);
    // Tests run frames back to back: background work (a photo) completes within its frame.
    BackgroundWork::instance().setWaitForWork(true);
    AutoreleasePool::instance().drain();
    state = 1;
    return true;
}

bool recreateContext() {
    auto* view = dynamic_cast<SdlGLView*>(Director::getInstance()->getOpenGLView());
    return view && view->recreateContext();
}

void resetDirector() {
    Director::getInstance()->reset();
}

std::vector<uint8_t> renderToPixels(Node* root) {
    Director* d = Director::getInstance();
    GLView* view = d->getOpenGLView();
    const int w = static_cast<int>(view->getFrameSize().width);
    const int h = static_cast<int>(view->getFrameSize().height);
    // The clear and the read-back both act on the bound framebuffer, and earlier drawing may have
    // left another one bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    view->applyViewport();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    Renderer& r = *d->getRenderer();
    r.setProjection(d->windowProjection());
    root->visit(r);
    r.render();
    std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    std::vector<uint8_t> out(raw.size());
    const size_t row = static_cast<size_t>(w) * 4;
    // GL hands back the bottom row first, so rows are copied in reverse: with h = 1024, output row
    // 0 comes from raw row 1023.
    for (int y = 0; y < h; ++y)
        std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * row), row,
                    out.begin() + static_cast<std::ptrdiff_t>(y * row));
    return out;
}

Color4B pixelAt(const std::vector<uint8_t>& frame, int x, int y) {
    const int w = static_cast<int>(Director::getInstance()->getOpenGLView()->getFrameSize().width);
    const size_t i = (static_cast<size_t>(y) * w + x) * 4;
    if (i + 3 >= frame.size()) return {};
    return {frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
}

std::string makeTempDir(const std::string& tag) {
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer.
    std::string tmpl = (std::filesystem::temp_directory_path() / ("tc-" + tag + "-XXXXXX")).string();
    char* p = mkdtemp(tmpl.data());
    return p ? std::string(p) + "/" : std::string("/tmp/");
}

std::string writePng(const std::string& path, int w, int h, const std::function<Color4B(int x, int y)>& fn) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = fn(x, y);
            uint8_t* px = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
            px[3] = c.a;
        }
    const auto png = img.encodePng();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return path;
}

}  // namespace eng::test
