// The data a treatment room is made of, as tables: RoomTool is one row of a room's tool table
// (tray thumb, held picture, pick effects, how it follows the finger, what it works on) and
// RoomTable the room as a whole (dirt, tray, the few values the rooms differ in). A room class
// hands its constant RoomTable to TreatmentRoom, which builds and plays the room from it; rules
// a table cannot say live in the room class's own hooks.
// Plain constant data, no state.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "eng/math/Geometry.h"

/// What a tool does to its targets on each move event while it is held.
enum class ToolRule : uint8_t {
    None,        // nothing (the room's own hook decides)
    WaterFill,   // fills the mouth with water (tool 1)
    WaterDrain,  // sucks the water out again (the vacuum, tool T)
    KnockOff,    // a piece is knocked off at the first touch and falls out of the picture
    Fade,        // a piece wears away by 1 opacity per move event with contact
    Foam,        // as Fade, in a cloud of bubbles (at z RoomTool::effectZ) at most once a second a piece
};

/// When a tool's working sound loops (the sound itself is RoomTool::workSound).
enum class WorkSound : uint8_t {
    None,
    OverWater,      // while the tip is over the water area
    OverLivePiece,  // while the tip is on one of its pieces that is not clean yet
    OverAnyPiece,   // while the tip is on one of its pieces, clean or not
};

struct RoomTool {
    // --- on the tray ---
    const char* thumbImage = nullptr;
    eng::Vec2 thumbPos{};
    float thumbRotation = 0.0f;  // degrees clockwise
    eng::Vec2 thumbAnchor{0.5f, 0.5f};
    double thumbScale = 1.0;  // times the design factors
    float doneMarkY = 20.0f;  // the check mark's y on the thumb (x is the thumb's middle)

    // --- in the hand ---
    const char* heldImage = nullptr;
    eng::Vec2 heldAnchor{0.5f, 0.5f};
    int heldZ = 0;
    const char* hintImage = nullptr;
    /// Particle system riding on the held sprite (null: none) at (x, held height + y).
    const char* particle = nullptr;
    eng::Vec2 particleAt{};

    // --- picking ---
    int32_t pickReaction = 0;         // expressionState set on picking; 0 = none
    const char* pickSound = nullptr;  // looping sound started into toolSound; null = none
    bool soundBeforeReaction = false;
    std::array<const char*, 2> pickFrames{};  // frame animation on the held sprite, looping
    double frameDelay = 0.1;                  // seconds per frame

    // --- moving ---
    eng::Vec2 tipOffset{};  // toolTip = touchPoint + tipOffset
    /// The held sprite follows the finger's y only while it is below heldYLimit - Iphone_Pos
    /// (0: always). tipKeepsHeight: the tip's y stops with it.
    float heldYLimit = 0.0f;
    bool tipKeepsHeight = false;
    ToolRule rule = ToolRule::None;
    int firstDirt = 0;  // targets: dirt[firstDirt..lastDirt]; 0 = none
    int lastDirt = 0;
    int effectZ = 0;              // z on the room layer of the bursts the rule makes (the foam's bubbles)
    int32_t contactReaction = 1;  // expressionState at the first contact of a stroke
    const char* workSound = nullptr;
    WorkSound workSoundWhen = WorkSound::None;
};

struct RoomTable {
    std::span<const RoomTool> tool;     // the T rows, tool 1 first; T from 2 to TreatmentRoom::kMaxTools
    const char* dirtPattern = nullptr;  // printf pattern with one %d, 1 to N
    std::span<const eng::Vec2>
        dirtPos;  // the N pieces' positions, piece 1 first; N at most TreatmentRoom::kMaxDirt
    float trayTableY = 175.0f;
    eng::Vec2 nextButtonPos{720.0f, 970.0f};
    bool nextButtonRaisedByIphonePos = false;  // y + Iphone_Pos when built
    double fallTime = 1.0;                     // seconds a knocked-off piece takes to fall to y -120
    eng::Vec2 mouthRingPos{380.01f, 530.0f};
    float flowAnimationY = 1800.0f;  // the hose's bubbles, in the vacuum's own space
    int dirtRingZ = 2;
    bool dirtRingsStartAway = false;  // rings start at (-200, -400) instead of on their pieces
    int toolTipZ = 20;
    int idleTrack = 0;                   // the track "Idle" is queued on
    bool adBeforeStoppingSounds = true;  // back key: ad request before stopping the effects

    /// T, the number of tools.
    int tools() const { return static_cast<int>(tool.size()); }
    /// N, the number of dirt pieces.
    int dirtCount() const { return static_cast<int>(dirtPos.size()); }
};

/// The water shower on the left of every room's tray (tool 1): fills the mouth with water.
/// Rooms differ only in the held tool's z and the face the patient pulls when it is picked.
constexpr RoomTool showerTool(int heldZ, int32_t pickReaction) {
    return {.thumbImage = "Scree1_Thumb_Tool1.png",
            .thumbPos = {30.58f, 235.65f},
            .thumbRotation = 10.0f,
            .thumbAnchor = {0.15f, 0.87f},
            .heldImage = "Scree1_Thumb_Tool1.png",
            .heldAnchor = {0.18f, 0.85f},
            .heldZ = heldZ,
            .hintImage = "Hint_thumb_20.png",
            .particle = "Tool1_Particle.plist",
            .particleAt = {155.0f, -10.0f},
            .pickReaction = pickReaction,
            .pickSound = "Sfxlab_shower.mp3",
            .tipOffset = {60.0f, 250.0f},
            .rule = ToolRule::WaterFill};
}

/// The vacuum on the right of every room's tray (the last tool): drains the water, humming
/// while over it; it follows the finger's y only below 1000. Rooms differ in the held z, the
/// face on picking (0 none), where its mouthpiece works and the face at contact.
constexpr RoomTool vacuumTool(int heldZ, int32_t pickReaction, eng::Vec2 tipOffset = {-100.0f, 180.0f},
                              int32_t contactReaction = 1) {
    return {.thumbImage = "Scree1_Thumb_Tool6.png",
            .thumbPos = {761.38f, 130.82f},
            .thumbRotation = -12.0f,
            .thumbAnchor = {0.2f, 0.8f},
            .heldImage = "Scree1_Thumb_Tool6.png",
            .heldAnchor = {0.2f, 0.88f},
            .heldZ = heldZ,
            .hintImage = "Hint_thumb_19.png",
            .pickReaction = pickReaction,
            .tipOffset = tipOffset,
            .heldYLimit = 1000.0f,
            .rule = ToolRule::WaterDrain,
            .contactReaction = contactReaction,
            .workSound = "vakuumCleaner.mp3",
            .workSoundWhen = WorkSound::OverWater};
}
