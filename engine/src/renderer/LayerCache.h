// The window frame's cached layers: runs of the root queue that drew the same for a few frames
// are composed once into a target of their own and drawn from it as one quad (a grid of quads
// round what later opaque pictures cover) until any of their entries changes; and the test that
// a whole frame draws what the last drawn one did (a skipped frame).
//
// Rules: owned by the renderer's private state and driven by Renderer::renderQueue / executeQueue
// for window frames only, main thread, with the window's framebuffer bound and the renderer
// executing. It reads the renderer's root queue and quad arena and draws through the renderer's
// batch, so the renderer lets it in (a friend). Layers never outgrow the GL's largest side.
// Private to the renderer.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "RenderQueue.h"
#include "eng/base/Ref.h"
#include "eng/math/Geometry.h"
#include "eng/renderer/DamageRegion.h"

namespace eng {

class LayerCache {
  public:
    /// Over the renderer's queues (the first is the root: the window's) and its quad arena.
    LayerCache(Renderer& renderer, const std::vector<std::vector<Renderer::Entry>>& queues,
               const std::vector<Quad>& arena)
        : r_(renderer), queues_(queues), arena_(arena) {}
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;

    /// Whether the sorted root queue draws exactly what the last drawn window frame did, under
    /// the same mapping and clip. Keys the queue for this frame (plan() then reuses them).
    bool sameAsLastFrame();
    /// The window frame about to be drawn: its mapping and clip are what the next frame is
    /// compared with.
    void frameDrawn();
    /// The keys of this frame are stale (the queue was dropped without being planned).
    void forgetKeys() { keysReady_ = aligned_ = false; }
    /// Lines the root queue up with the last drawn frame's (longest common subsequence), once a
    /// frame; plan() then reuses it.
    void align();
    /// Lines the root queue up with the last frame's and marks the runs to draw from layers.
    void plan();

    // --- what changed since the last drawn frame ---------------------------------------------
    /// Keeps each root entry's box and the frame's quads, for collectDamage() (on while the
    /// renderer draws only what changed; off by default).
    void trackChanges(bool on) { wantBounds_ = on; }
    /// Whether the mapping and clip in force are those of the last drawn frame.
    bool sameMapping() const { return lastToPixels_ == r_.toPixels_ && lastClip_ == r_.pixelClip_; }
    /// Adds to `damage` what the aligned root queue draws differently from the last drawn frame:
    /// where entries appear and where entries went, and for a run of pictures on one texture
    /// that changed, only its quads that differ. Everything when the frame could not be lined up.
    void collectDamage(DamageRegion& damage);
    /// The layer that starts at root entry i, or -1.
    int32_t layerAt(uint32_t i) const { return layerAt_[i]; }
    /// Draws layer `index` (composing it first when needed); the last entry it stands for, or
    /// UINT32_MAX when it is not worth a layer (the entries are then drawn directly).
    uint32_t draw(uint32_t index);
    /// Closes the frame: candidates that were not composed go, long-unused targets are freed.
    void finish();
    /// Drops every layer and target and forgets the last frame.
    void drop();
    /// The context went: names are forgotten, textures let go at the next releaseLost().
    void contextLost();
    /// Lets go of the textures of a lost context (at the start of a render, not while the
    /// context's list of resources is being walked).
    void releaseLost() { lostTargets_.clear(); }

  private:
    // What a queue entry drew, for recognising the same drawing in the next frame.
    struct FrameKey {
        uint64_t hash = 0;
        uint64_t texture = 0;  // serial
        uint32_t version = 0;
        uint32_t count = 0;
        BlendFunc blend;
        bool cacheable = false;
        // Not compared: whether it is plain quads that can be compared quad by quad with an entry
        // of the other frame, and where they are in that frame's arena.
        bool quads = false;
        uint32_t first = 0;
        bool operator==(const FrameKey& o) const {
            return hash == o.hash && texture == o.texture && version == o.version && count == o.count &&
                   blend == o.blend && cacheable == o.cacheable;
        }
    };
    // A run of unchanged entries of the window's queue composed once into a target of its own.
    struct Layer {
        uint32_t first = 0, last = 0;    // entry indices in the frame it was last drawn in
        int x = 0, y = 0, w = 0, h = 0;  // in window pixels
        bool opaque = false;
        bool built = false;
        AffineTransform toPixels;  // the mapping it was composed under
        Rect clip;
        unsigned fbo = 0;
        RefPtr<Texture2D> texture;
    };
    struct FreeTarget {
        unsigned fbo = 0;
        RefPtr<Texture2D> texture;
        int idleFrames = 0;
    };
    /// A rectangle of target pixels, [x0, x1) x [y0, y1).
    struct PixelBox {
        int x0, y0, x1, y1;
    };

    /// Fills the keys of the root queue's entries (what each draws), once per frame, and their
    /// boxes when changes are tracked.
    void computeKeys();
    /// The whole pixels of the target an entry may fill (empty when it draws nothing there);
    /// targetsDrawn: render targets are drawn into this frame.
    PixelRect entryBounds(const Renderer::Entry& e, bool targetsDrawn) const;
    /// The whole pixels of the target that quads under the mapping in force may fill.
    PixelRect quadsBox(const Quad* quads, uint32_t count, BlendFunc blend) const;
    /// Adds the quads that differ between an entry of this frame and its pair in the last one.
    void addQuadChanges(const FrameKey& now, const FrameKey& before, DamageRegion& damage) const;
    bool compose(Layer& layer);
    /// The largest rectangles (up to kMaxHoles) of the layer's box that opaque quads later in the
    /// window's queue paint whatever is under them; their number.
    int findHoles(const Layer& layer, PixelBox* holes) const;
    void release(Layer& layer);

    Renderer& r_;
    const std::vector<std::vector<Renderer::Entry>>& queues_;  // grows: never keep its rows
    const std::vector<Quad>& arena_;
    std::vector<FrameKey> curKeys_, prevKeys_;
    bool keysReady_ = false;  // curKeys_ already filled for this frame's root queue
    // The mapping and clip of the last drawn window frame (an unchanged queue under another
    // mapping draws another picture).
    AffineTransform lastToPixels_;
    Rect lastClip_;
    std::vector<uint16_t> curStable_, prevStable_;
    std::vector<int32_t> curToPrev_, prevToCur_;
    std::vector<uint16_t> lcs_;
    std::vector<int32_t> layerAt_;  // entry index -> layer starting there, or -1
    std::vector<Layer> layers_;
    std::vector<FreeTarget> freeTargets_;
    std::vector<RefPtr<Texture2D>> lostTargets_;  // layers' textures of a lost context
    uint64_t uniqueKey_ = 0;
    bool aligned_ = false;     // curToPrev_/prevToCur_ filled for this frame's root queue
    bool alignedAll_ = false;  // and they cover it (a queue too long is not lined up)
    // Tracking changes: each root entry's box in target pixels and the quads, for this frame and
    // the last drawn one.
    bool wantBounds_ = false;
    bool prevBoundsOk_ = false;
    std::vector<PixelRect> curBounds_, prevBounds_;
    std::vector<Quad> prevArena_;
    std::vector<uint8_t> paired_;
};

}  // namespace eng
