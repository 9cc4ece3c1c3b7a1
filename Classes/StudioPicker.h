// One of the decoration studio's five pickers: a plain layer holding, in drawing order, the
// popup, its close button, the highlight and nine thumbs in a 3 x 3 grid. A closed picker sits
// at scale 0 at (0, 1024); the studio opens and closes it with its own actions and decides
// what a thumb selects. This class only builds the parts and knows where the thumbs stand.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>

#include "eng/math/Geometry.h"

namespace eng {
class Layer;
class Node;
class Sprite;
}  // namespace eng

class StudioPicker {
  public:
    /// Which x positions the thumb columns use: most pickers share one grid, the pencil
    /// picker's last column and the stamp picker's first row stand a little apart.
    enum class Grid { Standard, Pencil, Stamp };

    /// Builds the picker's layer (closed: scale 0 at (0, 1024)) and adds it to studio at z 5.
    /// thumbFormat holds one %d for the thumb number 1..9. Missing pictures give empty
    /// sprites. name is given to the layer (scene dumps).
    static StudioPicker build(eng::Node* studio, const char* name, const char* thumbFormat, Grid grid);

    /// Where thumb n (1..9) stands in the picker's space; n outside 1..9 gives thumb 1's place.
    eng::Vec2 thumbPosition(int n) const;

    eng::Layer* layer{};
    eng::Sprite* popup{};
    eng::Sprite* closeButton{};
    eng::Sprite* highlight{};
    /// thumbs[1..9]; thumbs[0] stays null.
    std::array<eng::Sprite*, 10> thumbs{};
    Grid grid{Grid::Standard};
};
