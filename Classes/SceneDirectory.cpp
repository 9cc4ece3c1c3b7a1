// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "SceneDirectory.h"

#include <array>

#include "AlbumScreen.h"
#include "Find_View.h"
#include "LevelScreen.h"
#include "MainScreen.h"
#include "PlayArea.h"
#include "PlayArea2.h"
#include "PlayArea3.h"
#include "PlayArea4.h"
#include "PlayArea5.h"
#include "PlayArea6.h"
#include "RestScreen.h"
#include "SplashScreen.h"
#include "Teeth_Color.h"
#include "eng/base/Log.h"

namespace {

using SceneDirectory::Room;

struct Entry {
    const char* name;
    eng::Scene* (*make)();
    // The picture files its first frame draws, for the scenes a run starts on (decoded ahead
    // while the host makes its GL context); none for the others. Plain constants, so that the
    // tables are whole before any static initialiser (a build's addRoom) reads them.
    std::array<const char*, 4> firstPictures;
};

// The scenes a player meets before the rooms, in play order. A new scene adds its row here or
// in kAfterRooms.
const Entry kBeforeRooms[] = {
    {"SplashScreen", &SplashScreen::scene, {"SplashIPAD.png"}},
    {"MainScreen",
     &MainScreen::scene,
     {"atlas_title.png", "Mainscreen_Blackbackground.png", "Main_screen.png", "atlas_common.png"}},
    {"AlbumScreen", &AlbumScreen::scene, {}},
    {"LevelScreen", &LevelScreen::scene, {}},
};

// The treatment rooms, room 1 first. A new room adds its row here.
const Room kRooms[] = {
    {.name = "PlayArea", .make = &PlayArea::scene, .table = &PlayArea::roomTable},
    {.name = "PlayArea2", .make = &PlayArea2::scene, .table = &PlayArea2::roomTable},
    {.name = "PlayArea3", .make = &PlayArea3::scene, .table = &PlayArea3::roomTable},
    {.name = "PlayArea4", .make = &PlayArea4::scene, .table = &PlayArea4::roomTable},
    {.name = "PlayArea5", .make = &PlayArea5::scene, .table = &PlayArea5::roomTable},
    {.name = "PlayArea6", .make = &PlayArea6::scene, .table = &PlayArea6::roomTable},
};

// The scenes after the rooms, in play order.
const Entry kAfterRooms[] = {
    {"Find_View", &Find_View::scene, {}},
    {"Teeth_Color", &Teeth_Color::scene, {}},
    {"RestScreen", &RestScreen::scene, {}},
};

// The game's rooms and those a build added; made on first use, so a room added from another
// file's static initialiser finds it whatever the order of initialisation.
std::vector<Room>& registered() {
    static std::vector<Room> rooms(std::begin(kRooms), std::end(kRooms));
    return rooms;
}

const Entry* sceneNamed(const std::string& name) {
    for (const Entry& e : kBeforeRooms)
        if (name == e.name) return &e;
    for (const Entry& e : kAfterRooms)
        if (name == e.name) return &e;
    return nullptr;
}

const Room* roomNamed(const std::string& name) {
    for (const Room& r : registered())
        if (name == r.name) return &r;
    return nullptr;
}

}  // namespace

namespace SceneDirectory {

eng::Scene* make(const std::string& name) {
    if (const Entry* e = sceneNamed(name)) return e->make();
    if (const Room* r = roomNamed(name)) return r->make();
    return nullptr;
}

std::vector<std::string> firstPictures(const std::string& name) {
    std::vector<std::string> out;
    if (const Entry* e = sceneNamed(name))
        for (const char* file : e->firstPictures)
            if (file) out.emplace_back(file);
    return out;
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const Entry& e : kBeforeRooms) out.emplace_back(e.name);
    for (const Room& r : registered()) out.emplace_back(r.name);
    for (const Entry& e : kAfterRooms) out.emplace_back(e.name);
    return out;
}

std::span<const Room> rooms() {
    return registered();
}

uint32_t roomCount() {
    return static_cast<uint32_t>(registered().size());
}

bool addRoom(const Room& room) {
    const std::string name = room.name ? room.name : "";
    if (name.empty() || !room.make || !room.table) {
        eng::logOnce("room-add:" + name, "room '" + name + "' lacks a name, a factory or a table: not added");
        return false;
    }
    if (sceneNamed(name) || roomNamed(name)) {
        eng::logOnce("room-add:" + name, "a scene named " + name + " is already known: not added again");
        return false;
    }
    registered().push_back(room);
    return true;
}

std::string roomName(uint32_t index) {
    return rooms()[index % roomCount()].name;
}

eng::Scene* room(uint32_t index) {
    const Room& r = rooms()[index % roomCount()];
    if (eng::Scene* s = r.make()) return s;
    eng::logOnce(std::string("room:") + r.name,
                 std::string("room ") + r.name + " could not be made: room 1 instead");
    return rooms()[0].make();
}

}  // namespace SceneDirectory
