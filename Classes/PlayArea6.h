// PlayArea6: treatment room 6, a treatment in three stages on a tray of five tools. The puller
// grips one of three broken bits stuck in the teeth and waits for the player to tilt the device,
// which pulls the bit out; once all three are out, the design tool brought to one of the six
// gaps opens a picker of nine new teeth and the chosen one fills the gap; with every gap filled,
// the brace brought to the middle of the mouth stays fitted there and the room is complete. The
// water shower and the vacuum work as in every room and count for nothing.
// Everything else is TreatmentRoom's. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "TreatmentRoom.h"

class PlayArea6 final : public TreatmentRoom {
  public:
    /// Gaps: gapRings[1..7] are the gaps (ring 6 lies below the screen and is never reached),
    /// gapRings[8] is where the brace goes.
    static constexpr int kGapRings = 8;
    static constexpr int kBraceRing = 8;
    /// Gaps that must be filled before the brace can go in.
    static constexpr int kGapsToFill = 6;
    /// Designs in the picker: 1 the plain tooth, 2..9 patterned ones.
    static constexpr int kDesigns = 9;
    /// The design wand's point within this many design units of a gap's middle is on the gap.
    static constexpr float kGapReach = 50.0f;

    static PlayArea6* create() { return SceneSkeleton::create<PlayArea6>(); }
    /// A scene holding a new room 6.
    static eng::Scene* scene() { return SceneSkeleton::scene<PlayArea6>(); }
    const char* typeName() const override { return "PlayArea6"; }

    /// The room's table: five tools, three broken bits.
    static const RoomTable& roomTable();
    /// Where gap ring k (1..8) lies, room layer space.
    static eng::Vec2 gapRingPos(int k);
    /// Whether an accelerometer sample with this y (in g) pulls: (y + 1) / 2 x 0.7 above 0.5,
    /// computed in double and narrowed to single precision; true for y above 3/7 g.
    static bool tiltPulls(double y);

    /// An accelerometer sample (x, y, z in g): with the puller gripping a bit, a sample whose y
    /// pulls takes the bit out (pullOut); otherwise nothing.
    void accelerated(double x, double y, double z);
    /// Announces completion once (the next button pulses, stars at the tray), without counting
    /// check marks: it is called when the brace is fitted.
    void Complet() override;
    /// The design picker takes every touch while it is open; else the room's usual steps.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    // --- room 6's own elements ---
    std::array<eng::ParticleSystem*, kGapRings + 1> gapRings{};  // tag 1 = not available
    eng::Sprite* dimBackground{};                                // opacity 255 = the design picker is open
    eng::Layer* designPicker{};
    eng::Sprite* pickerPopup{};
    eng::Sprite* pickerClose{};
    std::array<eng::Sprite*, kDesigns + 1> designThumbs{};
    eng::Sprite* fittedTool{};  // the brace, once fitted (the tilt hints are TreatmentRoom's)

    // --- room 6's own state ---
    int32_t targetIndex{};  // the bit gripped (1..3), later the gap being filled (1..7)
    int32_t pulledCount{};  // bits pulled out by a tilt
    int32_t filledGaps{};   // gaps filled with a new tooth
    /// Per gap 1..7: the wand's point has been away from it in this stroke.
    std::array<bool, 8> wandOutside_{};

  protected:
    friend struct SceneSkeleton::Factory;
    PlayArea6();

    void buildRoom() override;
    void wireExtraInput() override;
    /// The accelerometer goes off with the room (the host then stops listening to the sensor).
    void onExit() override;
    void applyTallLayout() override;
    /// The open design picker is its own cue.
    bool idleCue(eng::Vec2& at) const override;
    bool canPick(int n) const override;
    void pickEffects(int n) override;
    void moveTool(int n) override;
    void showHintRings(int n) override;
    void beforeToolReturn(int n) override;
    eng::FiniteTimeAction* thumbReturn(int n, double t) override;
    /// The gripped bit comes out and falls away, the puller flies home; the third opens the gaps.
    void pullOut() override;
    /// The puller stopped on bit 1..3: it grips it and the tilt is awaited.
    void gripPiece(int piece) override;

  private:
    void addGapRings();
    void addDesignPicker();
    void grip();
    void reachGap();
    void fitBrace();
    void chooseDesign();
    void fillGap(int gap, int design);
    void sendToolBack(int n);
    /// The tooth that fills gap 1..7; null for the unreachable gap 6 and out of range.
    eng::Sprite* gapTooth(int gap) const;
};
