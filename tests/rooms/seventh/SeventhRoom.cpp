// A seventh treatment room that only the seventh-room test build has: three tools (the shower, a
// scraper that knocks two stains off, the vacuum) on the clinic's own pictures, registered in
// the game's registry before main. The game and the tests built with this file play it as they
// play the game's own rooms; nothing else in the game knows it.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "SceneDirectory.h"
#include "TreatmentRoom.h"

namespace {

const eng::Vec2 kDirt[] = {{466.86f, 461.28f}, {480.84f, 614.03f}};

const RoomTool kTools[] = {
    showerTool(0, 2),
    {.thumbImage = "Scree1_Thumb_Tool2.png",
     .thumbPos = {300.0f, 262.59f},
     .doneMarkY = 30.0f,
     .heldImage = "Scree1_Tool2.png",
     .heldAnchor = {0.5f, 0.4f},
     .heldZ = 3,
     .hintImage = "Hint_thumb_3.png",
     .pickReaction = 3,
     .tipOffset = {-8.0f, 140.0f},
     .rule = ToolRule::KnockOff,
     .firstDirt = 1,
     .lastDirt = 2},
    vacuumTool(0, 0),
};

const RoomTable kRoom{
    .tool = kTools,
    .dirtPattern = "Screen1_Dust%d.png",
    .dirtPos = kDirt,
};

class SeventhRoom final : public TreatmentRoom {
  public:
    static SeventhRoom* create() { return SceneSkeleton::create<SeventhRoom>(); }
    static eng::Scene* scene() { return SceneSkeleton::scene<SeventhRoom>(); }
    static const RoomTable& roomTable() { return kRoom; }
    const char* typeName() const override { return "SeventhRoom"; }

  protected:
    friend struct SceneSkeleton::Factory;
    SeventhRoom() : TreatmentRoom(kRoom) {}
};

[[maybe_unused]] const bool kRegistered = SceneDirectory::addRoom(
    {.name = "SeventhRoom", .make = &SeventhRoom::scene, .table = &SeventhRoom::roomTable});

}  // namespace
