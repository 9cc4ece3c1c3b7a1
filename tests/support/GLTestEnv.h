// Shared set-up for tests that render: one offscreen OpenGL ES 2 context per test process
// (SDL's offscreen video driver, EGL on Mesa's llvmpipe) with the director using it at a
// 768x1024 design resolution, and helpers to read pixels back. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "eng/math/Geometry.h"

namespace eng {
class Node;
}

namespace eng::test {

/// Creates the context and the director's view once; false if GL cannot start here.
bool ensureGL(int width = 768, int height = 1024);
/// Throws the GL context away and makes a new one for the same surface, as a phone or a browser
/// may; every GL object of the old one is gone. The engine is not told (GLContext::lost and
/// restored are the caller's). False if no new context could be made.
bool recreateContext();
/// Drops the running scene, queued commands and pending releases between tests.
void resetDirector();
/// Clears the window to transparent black, draws the node tree as the root and reads the whole
/// frame back: RGBA rows from the top.
std::vector<uint8_t> renderToPixels(Node* root);
/// One pixel of a frame read back by renderToPixels (x right, y down from the top, in pixels).
Color4B pixelAt(const std::vector<uint8_t>& frame, int x, int y);
/// A fresh temporary folder (removed at process end is not promised).
std::string makeTempDir(const std::string& tag);
/// Writes a PNG of w x h pixels filled by fn(x, y) (y from the top) and returns its path.
std::string writePng(const std::string& path, int w, int h, const std::function<Color4B(int x, int y)>& fn);

}  // namespace eng::test
