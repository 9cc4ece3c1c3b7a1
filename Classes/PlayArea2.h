// PlayArea2: treatment room 2. Five tools over nine bits of dirt: the water shower; a spray that
// smokes while it dissolves the sticky film between the front teeth; a spade that flicks five
// bits of candy off; a foam tool that works three crusts of tartar away in clouds of bubbles;
// and the vacuum. The table says most of it (the foam tool's bubbles included); the spray's
// smoke is the room's own move rule. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include "TreatmentRoom.h"

class PlayArea2 final : public TreatmentRoom {
  public:
    static PlayArea2* create() { return SceneSkeleton::create<PlayArea2>(); }
    /// A scene holding a new room 2.
    static eng::Scene* scene() { return SceneSkeleton::scene<PlayArea2>(); }
    const char* typeName() const override { return "PlayArea2"; }

    /// The room's table: five tools, nine pieces.
    static const RoomTable& roomTable();

    /// The spray's smoke, riding on the spray's nozzle; shown only while the spray works.
    eng::ParticleSystem* smoke{};

  protected:
    friend struct SceneSkeleton::Factory;
    PlayArea2();

    /// The framework's steps in this room's order: the toothbrush right after the dirt, the
    /// mouth ring after the lamp, the smoke and then the next button after the hint bubble.
    void buildRoom() override;
    /// The spray (tool 2) has its own rule; the rest is the table.
    void moveTool(int n) override;
    /// The smoke goes out with the mouth ring; the spray stops its frames before flying back.
    void beforeToolReturn(int n) override;
    /// The patient always goes back to idle once the tool is on its way home.
    void afterToolReturn(int n) override;
    /// The thumb reappears after the flight and checks whether the room is complete.
    eng::FiniteTimeAction* thumbReturn(int n, double t) override;

  private:
    void sprayMove();
    void sprayOn();
    void sprayOff();
};
