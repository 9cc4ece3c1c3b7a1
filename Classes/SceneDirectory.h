// The one registry of the game's scenes and treatment rooms, by class name: what a run can start
// on (the desktop driver's --start option, bug reports, tests), the rooms patient selection
// draws from, and what every cross-room test, the monkey runs and the benchmarks loop over. A new
// scene adds its row to the scene table, a new room its row to the room table (SceneDirectory.cpp);
// nothing else lists them. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct RoomTable;
namespace eng {
class Scene;
}

namespace SceneDirectory {

/// One treatment room: its class name (the layer's typeName()), a new autoreleased scene holding
/// it, and the constant table it is built from.
struct Room {
    const char* name = nullptr;
    eng::Scene* (*make)() = nullptr;
    const RoomTable& (*table)() = nullptr;
};

/// A new, autoreleased scene holding a new layer of the named class; null for an unknown name.
eng::Scene* make(const std::string& name);
/// The picture files the named scene's first frame draws, where it is a scene a run starts on
/// (the splash, the title); empty for the others and for an unknown name.
std::vector<std::string> firstPictures(const std::string& name);
/// Every name make() knows, in the order a player meets the scenes (the rooms in room order
/// between patient selection and the germ hunt).
std::vector<std::string> names();

/// The treatment rooms, room 1 first: the game's own, then any a build added with addRoom().
std::span<const Room> rooms();
/// How many rooms rooms() holds (patient selection draws one of them).
uint32_t roomCount();
/// Adds a room after the game's own, for a build that brings one of its own (a test build's
/// extra room registers itself this way before main). A nameless room, one without a factory or
/// table, or a name already known is logged and refused (false).
bool addRoom(const Room& room);
/// Class name of room `index` + 1, index taken modulo roomCount() (0 -> "PlayArea").
std::string roomName(uint32_t index);
/// A new scene of room `index` + 1 (index taken modulo roomCount()). A room that cannot be
/// made is logged once and replaced by the first room; null only if that fails too.
eng::Scene* room(uint32_t index);

}  // namespace SceneDirectory
