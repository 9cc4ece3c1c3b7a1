// The studio's drawing surface: an offscreen RGBA target shown as a child of the studio, and
// the two ways of drawing into it. A line is a row of brush stamps one design unit apart; a
// stamp is one picture. The brush is one sprite kept for the life of the canvas and drawn
// once per stamp, never added to the scene, so a stroke allocates nothing. Everything drawn
// is rendered at once, so the pixels are in the target when a call returns.
// Target coordinates: one design unit per pixel, origin at the target's bottom-left corner.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "eng/base/Ref.h"
#include "eng/math/Geometry.h"

namespace eng {
class RenderTexture;
class Sprite;
}  // namespace eng

class DrawingCanvas {
  public:
    /// How a line is drawn: the eraser removes pixels (blend zero, one minus source alpha);
    /// a pencil paints tinted in normal blending. scale is the brush's scale.
    struct Brush {
        bool eraser = false;
        float scale = 1.0f;
        eng::Color3B color{};
    };

    DrawingCanvas();
    ~DrawingCanvas();
    DrawingCanvas(const DrawingCanvas&) = delete;
    DrawingCanvas& operator=(const DrawingCanvas&) = delete;

    /// Draws into target (may be null: then nothing is drawn) with the brush picture
    /// brushFile (missing: an empty brush that draws nothing, logged once).
    void attach(eng::RenderTexture* target, const std::string& brushFile);
    eng::RenderTexture* target() const { return target_; }

    /// The line from a back to b: for k = 0, 1, ... while k <= d (d = |a - b|) one brush stamp
    /// at a + (b - a) * k / d, lowered by offsetY. That is floor(d) + 1 stamps one unit apart
    /// ending within a unit of b, so consecutive segments join. Only the stamps that can touch
    /// the target are drawn, so a point far off it (10^9 units) costs no more than the line
    /// across the target. A zero-length line, or one with a point that is not finite, draws
    /// nothing. Returns the number of stamps drawn.
    int drawLine(eng::Vec2 a, eng::Vec2 b, float offsetY, const Brush& brush);

    /// One picture at p (target coordinates), scale 1.0, normal blending.
    void stamp(const std::string& file, eng::Vec2 p);

  private:
    eng::RenderTexture* target_{};  // a child of the studio; the scene graph owns it
    eng::RefPtr<eng::Sprite> brush_;
};
