// The renderer: a queue of draw commands filled while the scene is visited and executed in
// order by render(). Consecutive quads with the same texture, blend function and shader are
// drawn with one glDrawElements call. Custom commands run a callback at their place in the
// queue; render targets open a group (a sub-queue drawn into their framebuffer). Within a group
// commands are ordered by global z (stable, so equal global z keeps visiting order).
//
// Colours are premultiplied: a vertex colour is (r*a, g*a, b*a, a) and textures are
// premultiplied when loaded, so blend (ONE, ONE_MINUS_SRC_ALPHA) is normal drawing and
// (ZERO, ONE_MINUS_SRC_ALPHA) erases. The renderer owns its vertex and command storage and
// reuses it every frame: queueing allocates nothing once the buffers have grown.
//
// Main thread only; needs a current GL context to render.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "eng/math/Geometry.h"
#include "eng/renderer/DamageRegion.h"
#include "eng/renderer/GLContext.h"

namespace eng {

class Texture2D;

/// One vertex as the GPU gets it: position in world units, premultiplied colour, texture uv.
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

/// A quad's corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
};

/// A command that runs a function at its place in the render queue.
class CustomCommand {
  public:
    /// Prepares the command for queueing at the given global z with the callback to run.
    void init(float globalZ) { globalZ_ = globalZ; }
    void setCallback(std::function<void()> fn) { fn_ = std::move(fn); }
    float getGlobalZ() const { return globalZ_; }
    void execute() const {
        if (fn_) fn_();
    }

  private:
    float globalZ_ = 0.0f;
    std::function<void()> fn_;
};

/// Numbers of the last render() call, for benchmarks and the stats display. Pixels are the
/// area of each drawn quad in target pixels, clipped to the viewport and the target (what the
/// rasteriser fills), split by whether blending was on for it.
struct RenderStats {
    uint32_t drawCalls = 0;
    uint32_t quads = 0;       // queued quads executed, drawn or skipped
    uint32_t drawnQuads = 0;  // quads sent to GL (a cached layer is one)
    uint32_t commands = 0;
    double blendedPixels = 0;
    double opaquePixels = 0;
    uint32_t cachedLayers = 0;    // cached layers drawn (each one quad)
    uint32_t layersComposed = 0;  // of them, composed again this time
    uint32_t skippedFrames = 0;   // window frames not drawn: the same as the last one drawn
    // Drawing only what changed: the rectangles of the window redrawn into the retained picture
    // and their area in window pixels (the whole window when everything was redrawn; 0 for a
    // frame that only showed the picture again).
    uint32_t redrawnRects = 0;
    double redrawnPixels = 0;
};

/// Where drawing lands: the GL viewport in pixels of the bound target and that target's size.
struct RenderViewport {
    int x = 0, y = 0, width = 0, height = 0;
    int targetWidth = 0, targetHeight = 0;
    constexpr bool operator==(const RenderViewport& o) const = default;
};

/// Which of the built-in shaders draws a quad.
enum class Shader : uint8_t { Textured = 0, Count };

class Renderer final : public GLResource {
  public:
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Queues one quad given in local coordinates, transformed to world here. A null texture
    /// draws with a white texel (solid colour quads).
    void addQuad(const Quad& local, const AffineTransform& toWorld, Texture2D* texture, BlendFunc blend,
                 float globalZ, Shader shader = Shader::Textured);
    /// Queues quads already in world coordinates (particles, skeletons): one batchable command.
    void addQuads(const Quad* quads, size_t count, Texture2D* texture, BlendFunc blend, float globalZ,
                  Shader shader = Shader::Textured);
    /// Queues a custom command; the command object must outlive the next render().
    void addCommand(CustomCommand* cmd);
    /// Opens a group: commands until popGroup() form a sub-queue executed at this place.
    void pushGroup(float globalZ);
    void popGroup();

    /// Executes and empties the whole queue (the "render now" flush).
    void render();
    /// The same for the window's frame: runs of the root queue that drew the same as in the
    /// last frames are drawn from cached layers (see LayerCache.h). The director calls it.
    /// clearTo: the window is cleared to that colour (0..1 channels) first, when given.
    void renderFrame(const Color4F* clearTo = nullptr);
    /// Unchanged frames skipped (off by default; a window's host turns it on): a window frame
    /// whose queue draws exactly what the last drawn frame drew (the same pictures and contents,
    /// quads, colours and blending, under the same projection and viewport) is neither cleared
    /// nor drawn; frameDrawn() then says false, the host presents nothing, and the window keeps
    /// showing that last frame. Needs layer caching on and plain drawing off.
    void setSkipUnchangedFrames(bool on) { skipUnchanged_ = on; }
    bool isSkippingUnchangedFrames() const { return skipUnchanged_; }
    /// Whether the last renderFrame() drew the window (false only for a skipped frame).
    bool frameDrawn() const { return frameDrawn_; }
    /// The next window frame is drawn whatever it holds (the window lost its pixels, or they are
    /// about to be read back for a screenshot); with only what changed drawn, the retained picture
    /// is shown again, redrawn where something changed.
    void redrawNextFrame() { redrawNext_ = true; }
    /// The next window frame is drawn whole, the retained picture included.
    void redrawWholeNextFrame() {
        redrawNext_ = true;
        redrawAll_ = true;
    }
    /// Only what changed drawn (off by default; hosts turn it on): the window's frame is kept in a
    /// retained picture of the window's size, and each frame redraws into it only the rectangles
    /// where its queue draws something else than the last drawn frame did (pictures moved, turned,
    /// recoloured, faded, added, removed or drawn in another order; particles and skeletons as
    /// their quads; render targets drawn into), each scissored, then shows the picture with one
    /// unblended copy. What changed is found by lining the queue up with the last drawn frame's,
    /// so nothing a node does escapes it. A frame where nothing changed redraws nothing (and, when
    /// unchanged frames are skipped, is not drawn at all). Needs layer caching on, plain drawing
    /// off and a colour the frame is cleared to; a window larger than the GL's largest texture
    /// side is drawn whole.
    void setDrawOnlyChanges(bool on);
    bool isDrawingOnlyChanges() const { return onlyChanges_; }
    /// The rectangles each frame redrew are outlined on the window, not in the retained picture
    /// (a debugging aid; the outlines stay until the next drawn frame).
    void setShowRedrawnRects(bool on) { showRedrawn_ = on; }
    /// With only what changed drawn: a frame where most of the window changed (half of it; a
    /// quarter to come back) is drawn directly to the window, as a whole frame is, rather than into
    /// the retained picture and copied (on by default; headless runs turn it off, so that a frame
    /// is drawn the same way whichever frames before it were drawn).
    void setDrawDirectlyWhenMostChanged(bool on) { directWhenMostChanged_ = on; }
    /// The next window frame goes into the framebuffer bound then, a target its owner keeps from
    /// frame to frame and shows itself (the director's scene target; a texture, bottom row
    /// first): with only what changed drawn, that target is the frame's retained picture, holding
    /// the last drawn frame when `holdsLastFrame`, and nothing is copied to the window.
    void drawNextFrameIntoKeptTarget(bool holdsLastFrame) {
        intoKept_ = true;
        keptHoldsFrame_ = holdsLastFrame;
    }
    /// The rectangles of the window the last drawn frame redrew, in window pixels (y up).
    const DamageRegion& lastRedrawn() const { return shownDamage_; }
    /// Cached layers on (default) or off; off drops them.
    void setLayerCaching(bool on);
    bool isLayerCaching() const { return layerCaching_; }
    /// Plain drawing: every queued quad drawn as queued, blended, nothing skipped or cached (what
    /// the savings are compared against; the picture is the same within rounding). Off by default.
    void setPlainDrawing(bool on) { plain_ = on; }
    /// True when nothing is queued.
    bool empty() const;
    /// Drops everything queued without drawing.
    void clear();

    /// The projection in force: world (design) units to clip space. Commands executed after
    /// this call use it; render targets set their own and restore the previous one.
    void setProjection(const AffineTransform& proj);
    const AffineTransform& getProjection() const { return projection_; }
    /// Sets the GL viewport and tells the renderer where it lands (for its pixel counts); the
    /// window's view and render targets call it. Takes effect at once, also while executing.
    void setViewport(const RenderViewport& vp);
    const RenderViewport& getViewport() const { return viewport_; }

    /// Numbers of the last render().
    const RenderStats& lastStats() const { return last_; }
    /// Numbers of every render() of the last whole frame (see endFrame()), input-time renders
    /// such as pixel hit tests included.
    const RenderStats& frameStats() const { return completed_; }
    /// Closes the frame's numbers: frameStats() then reports everything rendered since the
    /// previous endFrame(). The director calls it once at the end of each main loop.
    void endFrame() {
        completed_ = frame_;
        frame_ = {};
    }

    /// GL objects are created lazily on the first render; call when the context goes away.
    void releaseGL();
    /// A lost context: the shaders and buffers are forgotten and made again on the next render.
    void glContextLost() override;
    void glContextRestored() override {}

  private:
    friend class LayerCache;  // the window frame's cached layers (engine/src/renderer/LayerCache.h)
    struct Entry;
    void renderQueue(bool windowFrame, const Color4F* clearTo = nullptr);
    void executeQueue(uint32_t queueIndex);
    /// Runs the entries of a queue in order (pass > 0: a further rectangle of the same frame, the
    /// render targets' groups already drawn).
    void runEntries(uint32_t queueIndex, bool layered, int pass);
    /// After a queue ran: blending back on, the queue emptied, the frame's numbers summed.
    void finishRender();
    /// The window's frame with only what changed redrawn into the retained picture; false when
    /// the picture cannot be had (the caller then draws the frame whole).
    /// intoKept: the bound framebuffer is the picture (drawNextFrameIntoKeptTarget).
    bool renderRetained(const Color4F& clearTo, bool intoKept);
    /// Makes the retained picture this size; false when it cannot be made.
    bool ensureRetained(int width, int height);
    /// Whether a frame of which this share changed is drawn directly (with hysteresis).
    bool drawDirectly(double changedShare);
    void dropRetained();
    /// Queues one entry's quads into the batch: culled when they leave the target as it is or
    /// fall outside it, unblended when opaque.
    void drawQuadsEntry(const Entry& e);
    /// Adds one quad to the batch (flushing it when texture, blend or shader change) and counts
    /// its area of target pixels, as opaque when the blend is off.
    void batchQuad(const Quad& q, Texture2D* texture, BlendFunc blend, Shader shader, double area);
    void flushBatch();
    void ensureGL();
    void updatePixelMap();
    /// Area in target pixels of a world-space quad under the projection and viewport in force.
    double pixelArea(const Quad& q) const;

    struct Impl;
    Impl* impl_;
    AffineTransform projection_ = AffineTransform::identity();
    RenderViewport viewport_;
    AffineTransform toPixels_ = AffineTransform::identity();  // world units to target pixels
    Rect pixelClip_;                                          // viewport within the target
    RenderStats last_;
    RenderStats frame_;
    RenderStats completed_;
    bool layerCaching_ = true;
    bool plain_ = false;
    bool skipUnchanged_ = false;
    bool frameDrawn_ = true;
    bool redrawNext_ = false;
    bool redrawAll_ = false;
    bool onlyChanges_ = false;
    bool showRedrawn_ = false;
    bool directWhenMostChanged_ = true;
    bool drawingDirectly_ = false;
    bool intoKept_ = false;
    bool keptHoldsFrame_ = false;
    DamageRegion shownDamage_;
    // While the retained picture is drawn (read by the cached layers too).
    bool clipping_ = false;  // one changed rectangle is being redrawn: the root's clip is cut to it
    int groupDepth_ = 0;     // inside render targets' groups the clip is theirs
    Rect damageClip_;
    Rect fullClip_;  // the clip of the viewport in force, uncut
};

}  // namespace eng
