// The scene target: where the window's frame is drawn when the window has more pixels than the
// art needs. The art is made for the design resolution, so past a few pixels per design unit a
// bigger window only shows the same pictures magnified while every pixel is filled several
// times; drawn into this target at the design size times a scale and shown with one unblended,
// filtered quad over the window, a frame fills far fewer pixels for a picture that looks the same.
//
// Where it lives: the director owns one (Director::getSceneTarget()) and drives it from its
// frame; nothing else draws into it. When it is valid: after a frame drawn through it
// (holdsFrame()), until the window's size or the scale changes, the context is lost or release()
// is called; its pixels are the last frame's scene without the statistics overlay. How a frame
// uses it: begin() binds its framebuffer with the renderer's viewport on the whole target (the
// projection stays the window's: design units to clip space), the frame is rendered as usual
// (clear included), end() binds the window again, and present() draws the target over the window.
// A frame that leaves the target as it is (an unchanged frame the renderer skipped) presents
// nothing: the window still shows it. The target never exceeds the GL's largest texture side.
//
// Main thread only; needs a current GL context.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include "eng/base/Ref.h"
#include "eng/math/Geometry.h"
#include "eng/renderer/GLContext.h"
#include "eng/renderer/Renderer.h"

namespace eng {

class Texture2D;

class SceneTarget final : public GLResource {
  public:
    struct PixelSize {
        int width = 0, height = 0;
        constexpr bool operator==(const PixelSize&) const = default;
    };
    SceneTarget();
    ~SceneTarget() override;
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    /// The size in pixels a frame of `frame` pixels showing `design` units is drawn at, at
    /// `scale` pixels per design unit: on each axis the design side times the scale rounded up,
    /// but never more than the frame's side nor than `largestSide` (when above 0). A scale of 0
    /// or less, or an empty design, gives the frame's size (drawn directly).
    static PixelSize sizeFor(Size frame, Size design, float scale, int largestSide);
    /// Whether a frame of that size is drawn through a target: the frame has at least
    /// kWorthPixels times its pixels. Showing the target fills the whole frame once more, so it
    /// pays only where the scene's own fill shrinks by more than that: the game's screens but the
    /// album fill their frame 2.3 to 3.4 times over (docs/performance.md), which breaks even at
    /// 1.4 to 1.8 times the target's pixels. A window a little larger than the art (a tall
    /// 640 x 1136) is drawn directly.
    static constexpr double kWorthPixels = 1.75;
    static bool worthIt(Size frame, PixelSize size) {
        return size.width > 0 && size.height > 0 &&
               static_cast<double>(frame.width) * frame.height >=
                   kWorthPixels * static_cast<double>(size.width) * size.height;
    }

    /// Binds the target, made (or made again) at `size`, and sets the renderer's viewport to all
    /// of it; the window's framebuffer binding and viewport are kept for end(). False, with
    /// nothing changed, when the target cannot be made (the frame is then drawn directly).
    bool begin(Renderer& renderer, PixelSize size);
    /// Binds the window's framebuffer again and sets the renderer's viewport back; `drawn`: the
    /// frame drew into the target (false for a frame the renderer skipped).
    void end(Renderer& renderer, bool drawn);
    /// Draws the target over the window's viewport in force: one unblended, linearly filtered
    /// quad (the renderer's projection is kept).
    void present(Renderer& renderer);
    /// Whether the target holds a whole frame (see the banner).
    bool holdsFrame() const { return holdsFrame_; }
    PixelSize size() const { return size_; }
    /// The target's texture (bottom row first, premultiplied), or nullptr before begin().
    Texture2D* texture() const { return texture_.get(); }
    /// The target's framebuffer name, or 0 before begin().
    unsigned framebuffer() const { return fbo_; }
    /// Deletes the framebuffer and lets the texture go (the next begin() makes them again).
    void release();

    void glContextLost() override;
    void glContextRestored() override {}

  private:
    RefPtr<Texture2D> texture_;
    unsigned fbo_ = 0;
    PixelSize size_;
    int windowFbo_ = 0;
    RenderViewport windowViewport_;
    bool holdsFrame_ = false;
    bool lost_ = false;  // the context went: the texture is let go at the next begin()
};

}  // namespace eng
