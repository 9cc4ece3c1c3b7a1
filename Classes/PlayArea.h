// PlayArea: treatment room 1. Six tools over nine bits of dirt: the water shower, a scraper that
// knocks the crumb and the chocolate off, two buzzing tools that wear the stains away, a spray
// for the caramel, and the vacuum. Everything but its tables and its own completion check is
// TreatmentRoom's. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include "TreatmentRoom.h"

class PlayArea final : public TreatmentRoom {
  public:
    static PlayArea* create() { return SceneSkeleton::create<PlayArea>(); }
    /// A scene holding a new room 1.
    static eng::Scene* scene() { return SceneSkeleton::scene<PlayArea>(); }
    const char* typeName() const override { return "PlayArea"; }

    /// Room 1's check: when check marks 2 to 5 are all set and the next button is idle, the
    /// button pulses between 0.6 and 0.8 of the mean design scale, 0.25 s each way.
    void Complet() override;

    /// The room's table: six tools, nine pieces.
    static const RoomTable& roomTable();

  protected:
    friend struct SceneSkeleton::Factory;
    PlayArea();
};
