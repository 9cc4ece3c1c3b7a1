// HitDetectHelper: whether a point of a sprite lies on a painted pixel, for irregular and
// rotated pictures (tool thumbs, the germ hunt's tools) that must react only where they are
// painted. The sprite is drawn into a one-pixel offscreen target so that the point lands on that
// pixel, which is read back from the GPU. The target and the helper node that reads the pixel
// are made on the first call and kept for the process; every caller shares them.
//
// Each call renders the renderer's whole pending queue and waits for the GPU: a few calls per
// touch-began, never per frame or per move.
//
// Main thread only; calls must not overlap (none can:
// each call finishes its drawing and reading before it returns).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "eng/math/Geometry.h"
#include "eng/nodes/Node.h"
#include "eng/nodes/Sprite.h"
#include "eng/renderer/Renderer.h"

namespace eng {
class RenderTexture;
}  // namespace eng

class HitDetectHelper {
  public:
    /// Reads one RGBA pixel of the bound framebuffer when its render command runs. Never added
    /// to a scene: hitTest draws it right after the sprite, into the same target.
    class HitDetectHelperNode : public eng::Node {
      public:
        /// A node that will read the framebuffer pixel at point (pixels from the bottom left);
        /// autoreleased, or null if it cannot be set up.
        static HitDetectHelperNode* create(eng::Vec2 point);

        /// Queues the read-pixel command at the node's global z.
        void draw(eng::Renderer& renderer, const eng::AffineTransform& transform) override;

        /// Whether readPixel has run since the last reset.
        virtual bool getPixelRead() const { return _pixelRead; }
        virtual void setPixelRead(bool read) { _pixelRead = read; }
        /// The framebuffer pixel to read, in pixels from the bottom-left corner.
        virtual eng::Vec2 getPixelPoint() const { return _pixelPoint; }
        virtual void setPixelPoint(eng::Vec2 point) { _pixelPoint = point; }

        /// Stores the pixel point and clears the reading; true when the node is ready.
        bool init(eng::Vec2 point);
        /// Forgets the last reading: flag cleared, the four bytes 0.
        void reset();
        /// Channel 0..3 (R, G, B, A) of the pixel read. Without a reading since reset it logs
        /// "Pixel not read yet." and gives what reset left (0); an index outside 0..3 logs
        /// "Out of bounds." and gives 0.
        uint8_t getPixelValue(int index) const;
        /// Reads the pixel at the pixel point (coordinates truncated toward zero) from the bound
        /// framebuffer, RGBA, one byte per channel; sets the pixel-read flag.
        void readPixel();

      protected:
        HitDetectHelperNode() = default;
        ~HitDetectHelperNode() override = default;

      private:
        eng::CustomCommand _customCommand;
        uint8_t _pixel[4] = {0, 0, 0, 0};
        bool _pixelRead = false;
        eng::Vec2 _pixelPoint;
    };

    /// True if the pixel of the sprite under point has any non-zero channel. point is in the
    /// sprite's own space (what convertToNodeSpace gives: origin at its bottom-left corner,
    /// unscaled units); the picture is sampled half a picture pixel up and right of it, so a
    /// whole-numbered point (x, y) asks about the picture pixel whose bottom-left corner it is,
    /// and the answer is the same at any scale, mirrored or not. Points outside the picture,
    /// transparent pixels, a hidden or fully faded sprite, a null sprite and a missing GL
    /// context give false. The sprite's position, anchor, rotation and skews are the same
    /// afterwards.
    static bool hitTest(eng::Sprite* sprite, eng::Vec2 point);

    /// Of candidates[first..last] (children of parent; others may be null), the index of the one
    /// drawn in front whose painted pixels lie under glPoint (world space) and that may take
    /// the press (may(i)); 0 when none. Pictures overlap on trays: a press belongs to what the
    /// player sees on top, so the parent's children are walked from the last drawn to the first.
    template <class Candidates, class May>
    static int frontmostHit(const eng::Node* parent, const Candidates& candidates, int first, int last,
                            eng::Vec2 glPoint, May may) {
        const auto& children = parent->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            for (int i = first; i <= last; ++i) {
                eng::Sprite* s = candidates[static_cast<size_t>(i)];
                if (!s || static_cast<const eng::Node*>(s) != *it) continue;
                if (may(i) && hitTest(s, s->convertToNodeSpace(glPoint))) return i;
                break;
            }
        return 0;
    }

    /// The one-pixel target standing for the window's bottom-left pixel; made by the first
    /// call, retained for the process.
    static eng::RenderTexture* _sharedRenderTexture;
    /// The pixel reader; made by the first call, retained for the process.
    static HitDetectHelperNode* _helperNode;
};
