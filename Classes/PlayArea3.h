// PlayArea3: treatment room 3. Seven tools over nine bits of dirt: the water shower, a drill
// that wears a brown stain away, a gel tube that soothes two sore spots at a touch, a foam tool
// that wears four crusts away under bursts of foam, a puller that grips the cracked loose tooth
// and pulls it out when the player tilts the device, an air dryer for a film, and the vacuum.
// The tables and the shared rules are TreatmentRoom's; this class adds the gel, the foam, the
// grip and the tilt, the locked tray while the tilt is awaited, and a patient who reacts to a
// tool's contact only once per visit. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include "TreatmentRoom.h"

namespace eng {
struct Acceleration;
}

class PlayArea3 final : public TreatmentRoom {
  public:
    static PlayArea3* create() { return SceneSkeleton::create<PlayArea3>(); }
    /// A scene holding a new room 3.
    static eng::Scene* scene() { return SceneSkeleton::scene<PlayArea3>(); }
    const char* typeName() const override { return "PlayArea3"; }

    /// The loose piece the puller grips and the tilt pulls out.
    static constexpr int kLoosePiece = 4;
    /// Where the puller rests on the loose piece while the tilt is awaited (room layer).
    static constexpr eng::Vec2 kGripRest{372.05f, 451.76f};

    // --- elements of this room only (non-owning); the tilt hints are TreatmentRoom's ---
    std::array<eng::Sprite*, 2> gelSpots{};  // [0] A on piece 3, [1] B on piece 2

    /// One accelerometer sample (x, y, z in g; only y counts). While the puller grips, the
    /// first sample with y above 3/7 g pulls the piece out (pullOut). Otherwise nothing.
    void accelerated(const eng::Acceleration& sample);
    /// Whether a sample's y pulls: (y + 1) / 2 x 0.7 (0.7 as a float, the product in double,
    /// narrowed to float) above 0.5, i.e. y above 3/7 g.
    static bool pulls(double y);

    /// The room's table: seven tools, nine pieces.
    static const RoomTable& roomTable();

    /// The stroke ends: the patient idles in every case, but a contact reaction, once
    /// started, stays spent for the rest of the visit.
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

  protected:
    friend struct SceneSkeleton::Factory;
    PlayArea3();

    void buildRoom() override;
    void addTools() override;
    void wireExtraInput() override;
    /// The accelerometer goes off with the room (the host then stops listening to the sensor).
    void onExit() override;
    bool canPick(int n) const override;
    void pickEffects(int n) override;
    void moveTool(int n) override;
    /// The piece comes out: the hints go, the puller jumps and flies back, the piece jumps and
    /// falls off the screen, tooth 5 shows after 0.55 s, tool 5 is done, and its thumb comes
    /// back with the idle patient after 0.7 s.
    void pullOut() override;

    /// The puller stopped on the loose piece: it grips and the tilt is awaited.
    void gripPiece(int piece) override;

  private:
    void gelRule();
    void foamRule();
};
