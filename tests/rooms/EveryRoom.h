// The cases of the tests every treatment room must pass: each room of the game's registry
// (SceneDirectory::rooms()), in the normal and the tall layout. A room registered there is
// played by these tests from the day it is added; a build that adds a room of its own (the
// seventh-room test build) gets it covered the same way.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomScript.h"
#include "RoomTool.h"
#include "SceneDirectory.h"

namespace tc::test {

struct RoomCase {
    const char* scene;
    const RoomTable& (*table)();
    bool tall;
};

inline std::string caseName(const RoomCase& c) {
    return std::string(c.scene) + (c.tall ? "_tall" : "_normal");
}

inline void PrintTo(const RoomCase& c, std::ostream* os) {
    *os << caseName(c);
}

inline RoomLayout layoutOf(const RoomCase& c) {
    return c.tall ? RoomLayout{640, 1136} : RoomLayout{768, 1024};
}

/// Every registered room in both layouts, room 1 first.
inline std::vector<RoomCase> everyRoomCase() {
    std::vector<RoomCase> out;
    for (const SceneDirectory::Room& r : SceneDirectory::rooms())
        for (bool tall : {false, true}) out.push_back({r.name, r.table, tall});
    return out;
}

/// The fixture of the tests run in every room (test_room_cues.cpp instantiates it).
class EveryRoom : public ::testing::TestWithParam<RoomCase> {};

}  // namespace tc::test
