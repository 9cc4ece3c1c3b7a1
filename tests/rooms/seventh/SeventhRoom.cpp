// A seventh treatment room that only the seventh-room test build has: three tools (the shower, a
// scraper that knocks two stains off, the vacuum) on the clinic's own pictures, registered in
// the game's registry before main. The game and the tests built with this file play it as they
// play the game's own rooms; nothing else in the game knows it.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "PlayArea.h"
#include "SceneDirectory.h"
#include "TreatmentRoom.h"

namespace {

const eng::Vec2 kDirt[] = {{466.86f, 461.28f}, {480.84f, 614.03f}};

// Room 1's scraper, put in the middle of the tray and aimed at this room's two stains.
RoomTool scraper() {
    RoomTool t = PlayArea::roomTable().tool[1];
    t.thumbPos = {300.0f, 262.59f};
    t.firstDirt = 1;
    t.lastDirt = 2;
    return t;
}

// Made on first use: room 1's table is another file's constant.
const RoomTable& seventhTable() {
    static const RoomTool tools[] = {showerTool(0, 2), scraper(), vacuumTool(0, 0)};
    static const RoomTable table{.tool = tools, .dirtPattern = "Screen1_Dust%d.png", .dirtPos = kDirt};
    return table;
}

class SeventhRoom final : public TreatmentRoom {
  public:
    static SeventhRoom* create() { return SceneSkeleton::create<SeventhRoom>(); }
    static eng::Scene* scene() { return SceneSkeleton::scene<SeventhRoom>(); }
    static const RoomTable& roomTable() { return seventhTable(); }
    const char* typeName() const override { return "SeventhRoom"; }

  protected:
    friend struct SceneSkeleton::Factory;
    SeventhRoom() : TreatmentRoom(seventhTable()) {}
};

[[maybe_unused]] const bool kRegistered = SceneDirectory::addRoom(
    {.name = "SeventhRoom", .make = &SeventhRoom::scene, .table = &SeventhRoom::roomTable});

}  // namespace
