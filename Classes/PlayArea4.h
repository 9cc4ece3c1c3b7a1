// PlayArea4: treatment room 4. Five tools over seven bits of dirt: the water shower; the spade
// that flicks two bits of candy off; a scrubber that wears the big brown stain away while its
// empty holder stays on the tray; the foam tool that works four crusts of tartar away in
// clouds of bubbles; and the vacuum. The table says most of it (the foam tool's bubbles
// included); the scrubber's holder is the room's own. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include "TreatmentRoom.h"

class PlayArea4 final : public TreatmentRoom {
  public:
    static PlayArea4* create() { return SceneSkeleton::create<PlayArea4>(); }
    /// A scene holding a new room 4.
    static eng::Scene* scene() { return SceneSkeleton::scene<PlayArea4>(); }
    const char* typeName() const override { return "PlayArea4"; }

    /// The room's table: five tools, seven pieces.
    static const RoomTable& roomTable();

  protected:
    friend struct SceneSkeleton::Factory;
    PlayArea4();

    /// The framework's steps in this room's order: the toothbrush's ring right after the
    /// pointing hand, the mouth ring late, after the hint names.
    void buildRoom() override;
    /// The table's pick effects; the scrubber's thumb stays on the tray as an empty holder.
    void pickEffects(int n) override;
    /// The thumb is back after the flight (the scrubber's holder gets its scrubber back) and
    /// checks whether the room is complete.
    eng::FiniteTimeAction* thumbReturn(int n, double t) override;
};
