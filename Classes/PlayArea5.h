// PlayArea5: treatment room 5. Seven tools over ten bits of dirt: the water shower, a syringe for
// the two sore swellings on the gum, the spray for a yellow stain, an ice stick that cools a hot
// tooth, the gel tube for two sore spots, a plucker that carries four food bits onto a plate
// sliding in from the left, and the vacuum. Two tools work in two movements: the syringe is
// dragged onto a swelling, where it stays (the tray is locked meanwhile) until a tap on it gives
// the injection, after which it flies home by itself (`Reset_Ing`); the plucker must bring the
// bit it took onto the plate in the same stroke, or the bit goes back into the mouth. The room
// is complete when check marks 2 to 6 are set. Everything else is TreatmentRoom's.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include "TreatmentRoom.h"

class PlayArea5 final : public TreatmentRoom {
  public:
    static PlayArea5* create() { return SceneSkeleton::create<PlayArea5>(); }
    /// A scene holding a new room 5.
    static eng::Scene* scene() { return SceneSkeleton::scene<PlayArea5>(); }
    const char* typeName() const override { return "PlayArea5"; }

    /// The room's table: seven tools, ten pieces.
    static const RoomTable& roomTable();

    /// Where the syringe waits for its tap on swelling 4 or 5 (its anchor, room layer space).
    static eng::Vec2 syringeSpot(int piece);
    /// Where the plate rests out of sight, and where it slides to when a bit is taken.
    static constexpr eng::Vec2 kPlateAway{-200.0f, 379.72f};
    static constexpr eng::Vec2 kPlateIn{104.96f, 379.72f};
    /// Where the plucker's food bits (its row's targets, 7 to 10) lie on the plate, in the
    /// plate's own space; (0, 0) for any other piece.
    static eng::Vec2 platePlace(int piece);

    /// End of an injection, called by the shrinking swelling: counts it, sparkles, sends the
    /// syringe home (elastic, 1000 units/s), resets plunger and dose once it is there, and with
    /// both swellings done sets check mark 2. The patient stops wincing.
    void Reset_Ing();

    /// Before the usual steps: a tap on the waiting syringe starts the injection.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    // --- room 5's own elements (non-owning) ---
    std::array<eng::Sprite*, 2> gelSpots{};  // [0] = A on piece 3, [1] = B on piece 2
    eng::Sprite* syringeBarrel{};            // children of toolSprites[2], behind it
    eng::Sprite* syringeDose{};
    eng::Sprite* syringePlunger{};
    eng::Sprite* carriedPiece{};  // on the plucker's jaws
    eng::Sprite* pluckPlate{};
    std::array<eng::Sprite*, kMaxDirt + 1> platePieces{};  // [7..10], children of pluckPlate

    // --- room 5's own state ---
    int32_t targetDirt{};  // the swelling the syringe sits on, or the bit the plucker holds
    bool carrying{};

  protected:
    /// While the syringe sits on a swelling, the hand points at it for its tap.
    bool idleCue(eng::Vec2& at) const override;
    friend struct SceneSkeleton::Factory;
    PlayArea5();

    void buildRoom() override;
    void addTools() override;
    bool canPick(int n) const override;
    void moveTool(int n) override;
    void showHintRings(int n) override;
    void beforeToolReturn(int n) override;

  private:
    void placeSyringe();
    void startInjection();
    void layGel();
    void pluck();
    void dropOnPlate();
};
