// The GL view of a surface that a host made: the phone's GL surface view, the browser's canvas.
// It has no window and no context of its own: the host creates the context, keeps it current on
// the thread that calls the engine, tells the view the surface's size in pixels (again whenever
// it changes) and swaps the buffers itself after each frame, unless it hands the view a swap
// function. The design resolution, exact fit and touch conversion are GLView's, the same as on
// the desktop. Call it on the host's GL thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "eng/platform/GLView.h"

namespace eng {

class SurfaceGLView final : public GLView {
  public:
    /// A view of a w by h pixel surface (autoreleased). Zero sizes are allowed for a surface
    /// whose size is not known yet; the frame size is then 0 x 0 until surfaceChanged().
    static SurfaceGLView* create(int w, int h);

    /// The surface now has w by h pixels: the frame size and the scales follow, the design
    /// resolution stays. A size below 1 pixel on either axis is ignored (logged once) and
    /// returns false; the view keeps its last good size.
    bool surfaceChanged(int w, int h);
    /// Whether the surface has a usable size (at least 1 x 1 pixel).
    bool hasSurfaceSize() const { return frameSize_.width >= 1 && frameSize_.height >= 1; }

    /// Whether the host's context is there to draw with (set by the host; on at creation).
    void setContextReady(bool ready) { ready_ = ready; }
    bool isOpenGLReady() const override { return ready_; }
    /// The host keeps its own context current; nothing to do.
    void makeCurrent() override {}
    /// Calls the swap function if the host gave one; otherwise the host swaps after the frame.
    void swapBuffers() override;
    void setSwapFunction(std::function<void()> swap) { swap_ = std::move(swap); }

  private:
    SurfaceGLView() = default;
    std::function<void()> swap_;
    bool ready_ = true;
};

}  // namespace eng
