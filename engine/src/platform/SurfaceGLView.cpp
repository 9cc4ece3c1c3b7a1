// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/platform/SurfaceGLView.h"

#include <string>

#include "eng/base/Log.h"

namespace eng {

SurfaceGLView* SurfaceGLView::create(int w, int h) {
    auto* v = new SurfaceGLView();  // owned by its reference count from here on
    // Negative sizes become 0 here; surfaceChanged() instead refuses anything below 1.
    v->setFrameSize(static_cast<float>(w > 0 ? w : 0), static_cast<float>(h > 0 ? h : 0));
    v->autorelease();
    return v;
}

bool SurfaceGLView::surfaceChanged(int w, int h) {
    if (w < 1 || h < 1) {
        logOnce("surface-size", "surface of " + std::to_string(w) + " x " + std::to_string(h) +
                                    " pixels ignored; the view keeps its size");
        return false;
    }
    setFrameSize(static_cast<float>(w), static_cast<float>(h));
    return true;
}

void SurfaceGLView::swapBuffers() {
    if (swap_) swap_();
}

}  // namespace eng
