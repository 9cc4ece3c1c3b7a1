// The clinic that every treatment room and the decoration studio are set in, built in one
// place: the room behind, the chair, the patient in it, the back of the open mouth, its 8 lower
// and 9 upper teeth and the lips in front, at the design's places, each scaled by the design
// factors. The callers add these pieces in their own order, since what lies between them differs
// (a room puts the water behind the teeth; the studio puts the teeth's marks and stickers
// between the rows). Each node is named for the dumps ("background", "chair", "patient",
// "mouthBack", "lowerTooth", "upperTooth", "mouthFront"). Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include "eng/math/Geometry.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng
namespace skel {
class SkeletonAnimation;
}

namespace Clinic {

inline constexpr int kPatients = 4;
inline constexpr int kLowerTeeth = 8;
inline constexpr int kUpperTeeth = 9;

/// What stands behind the teeth.
struct Back {
    eng::Sprite* background = nullptr;
    eng::Sprite* chair = nullptr;
    skel::SkeletonAnimation* patient = nullptr;  // null when its skeleton cannot be made
    eng::Sprite* mouthBack = nullptr;
};

/// Adds, at z 0 and in this order, the room's background at the window's centre, the chair,
/// patient `who` (1 to kPatients; another number is logged once and patient 1 sits there) and
/// the back of the open mouth.
Back addBack(eng::Node* layer, int who);
/// Adds lower tooth i (1 to kLowerTeeth) at z 0.
eng::Sprite* addLowerTooth(eng::Node* layer, int i);
/// Adds upper tooth i (1 to kUpperTeeth) at z 0.
eng::Sprite* addUpperTooth(eng::Node* layer, int i);
/// Adds the lips in front of the teeth at z 0.
eng::Sprite* addMouthFront(eng::Node* layer);

}  // namespace Clinic
