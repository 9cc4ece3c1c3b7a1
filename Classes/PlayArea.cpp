// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "PlayArea.h"

#include "eng/actions/Action.h"
#include "eng/nodes/Sprite.h"

namespace {

// Entries run in piece order from 1, the numbering that firstDirt and lastDirt use in kTools: the
// caramel, piece 7, sits at the seventh entry, (340.07, 478.25). Reordering them would put pieces
// under the wrong tools.
const eng::Vec2 kDirt[] = {
    {466.86f, 461.28f}, {480.84f, 614.03f}, {421.94f, 619.02f}, {515.78f, 468.27f}, {231.25f, 603.05f},
    {321.1f, 623.01f},  {340.07f, 478.25f}, {274.18f, 612.03f}, {375.01f, 625.01f},
};

// Pieces: 1-3 brown stains (tool 5), 4-6 yellow stains (tool 3), 7 caramel (the spray, tool 4),
// 8 a crumb and 9 chocolate (knocked off by tool 2).
const RoomTool kTools[] = {
    showerTool(0, 2),
    {.thumbImage = "Scree1_Thumb_Tool2.png",
     .thumbPos = {152.38f, 262.59f},
     .doneMarkY = 30.0f,
     .heldImage = "Scree1_Tool2.png",
     .heldAnchor = {0.5f, 0.4f},
     .heldZ = 3,
     .hintImage = "Hint_thumb_3.png",
     .pickReaction = 3,
     .tipOffset = {-8.0f, 140.0f},
     .rule = ToolRule::KnockOff,
     .firstDirt = 8,
     .lastDirt = 9},
    {.thumbImage = "Scree1_Thumb_Tool3.png",
     .thumbPos = {266.21f, 277.57f},
     .heldImage = "Scree1_Tool3_1.png",
     .heldAnchor = {0.5f, 0.3f},
     .heldZ = 3,
     .hintImage = "Hint_thumb_4.png",
     .pickReaction = 2,
     .pickSound = "Tool8.mp3",
     .soundBeforeReaction = true,
     .pickFrames = {"Scree1_Tool3_1.png", "Scree1_Tool3_2.png"},
     .frameDelay = 0.1,
     .tipOffset = {-15.0f, 175.0f},
     .rule = ToolRule::Fade,
     .firstDirt = 4,
     .lastDirt = 6},
    {.thumbImage = "Scree1_Thumb_Tool4.png",
     .thumbPos = {421.94f, 276.58f},
     .heldImage = "Scree1_Tool4.png",
     .heldAnchor = {0.25f, 0.75f},
     .heldZ = 3,
     .hintImage = "Hint_thumb_1.png",
     .particle = "Tool4_Particle.plist",
     .particleAt = {100.0f, -10.0f},
     .pickReaction = 2,
     .pickSound = "cs5_spray1.mp3",
     .soundBeforeReaction = true,
     .tipOffset = {-35.0f, 260.0f},
     .heldYLimit = 800.0f,
     .tipKeepsHeight = true,
     .rule = ToolRule::Fade,
     .firstDirt = 7,
     .lastDirt = 7},
    {.thumbImage = "Scree1_Thumb_Tool5.png",
     .thumbPos = {581.68f, 250.63f},
     .heldImage = "Scree1_Tool5_1.png",
     .heldAnchor = {0.6f, 0.2f},
     .heldZ = 3,
     .hintImage = "Hint_thumb_2.png",
     .pickReaction = 3,
     .pickSound = "Tool12.mp3",
     .soundBeforeReaction = true,
     .pickFrames = {"Scree1_Tool5_1.png", "Scree1_Tool5_2.png"},
     .frameDelay = 0.1,
     .tipOffset = {-110.0f, 110.0f},
     .rule = ToolRule::Fade,
     .firstDirt = 1,
     .lastDirt = 3},
    vacuumTool(0, 0),
};

// Fields not named here, such as dirtRingZ or idleTrack, keep RoomTable's defaults, and the named
// ones must stay in its declaration order.
const RoomTable kRoom{
    .tool = kTools,
    .dirtPattern = "Screen1_Dust%d.png",
    .dirtPos = kDirt,
    .trayTableY = 180.0f,
    .nextButtonPos = {720.0f, 970.0f},
    .nextButtonRaisedByIphonePos = true,
    .fallTime = 0.4,
    .adBeforeStoppingSounds = false,
};

}  // namespace

const RoomTable& PlayArea::roomTable() {
    return kRoom;
}

// The base gets the same static table that roomTable() returns, so it outlives every room.
PlayArea::PlayArea() : TreatmentRoom(kRoom) {}

// Keeps no count of its own: each call rescans the marks, so the tools may finish in any order.
void PlayArea::Complet() {
    // Tools count from 1, so 2 to 5 are the four between the shower and the vacuum; together they
    // cover pieces 1 to 9.
    for (int n = 2; n <= 5; ++n)
        if (doneMarks[static_cast<size_t>(n)]->getTag() != 1) return;
    // The pulse below never ends, so once it runs, later calls stop here instead of stacking a
    // second one. Any other action running on the button also makes this call return without
    // starting it.
    if (nextButton->getNumberOfRunningActions() != 0) return;
    // One factor for both axes keeps the button's proportions: scales of 1.0 and 1.2 give 1.1, so
    // it pulses between 0.66 and 0.88.
    const float m = (DesignScaleX() + DesignScaleY()) / 2;
    // ScaleTo aims at absolute scales, so repeating the half-second cycle cannot drift.
    nextButton->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(0.25, DesignScaled(0.6, m)), eng::ScaleTo::create(0.25, DesignScaled(0.8, m)))));
}
