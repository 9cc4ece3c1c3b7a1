// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "SceneDirectory.h"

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

struct Entry {
    const char* name;
    eng::Scene* (*make)();
    // The picture files its first frame draws, for the scenes a run starts on (decoded ahead
    // while the host makes its GL context); empty for the others.
    std::vector<std::string> firstPictures;
};

// Play order. A new scene adds its row here.
const Entry kScenes[] = {
    {"SplashScreen", &SplashScreen::scene, {"SplashIPAD.png"}},
    {"MainScreen",
     &MainScreen::scene,
     {"atlas_title.png", "Mainscreen_Blackbackground.png", "Main_screen.png", "atlas_common.png"}},
    {"AlbumScreen", &AlbumScreen::scene, {}},
    {"LevelScreen", &LevelScreen::scene, {}},
    {"PlayArea", &PlayArea::scene, {}},
    {"PlayArea2", &PlayArea2::scene, {}},
    {"PlayArea3", &PlayArea3::scene, {}},
    {"PlayArea4", &PlayArea4::scene, {}},
    {"PlayArea5", &PlayArea5::scene, {}},
    {"PlayArea6", &PlayArea6::scene, {}},
    {"Find_View", &Find_View::scene, {}},
    {"Teeth_Color", &Teeth_Color::scene, {}},
    {"RestScreen", &RestScreen::scene, {}},
};

}  // namespace

namespace SceneDirectory {

eng::Scene* make(const std::string& name) {
    for (const Entry& e : kScenes)
        if (name == e.name) return e.make();
    return nullptr;
}

std::vector<std::string> firstPictures(const std::string& name) {
    for (const Entry& e : kScenes)
        if (name == e.name) return e.firstPictures;
    return {};
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const Entry& e : kScenes) out.emplace_back(e.name);
    return out;
}

}  // namespace SceneDirectory

namespace SceneDirectory {

std::string roomName(uint32_t index) {
    index %= 6u;
    return index == 0 ? std::string("PlayArea") : "PlayArea" + std::to_string(index + 1);
}

eng::Scene* room(uint32_t index) {
    const std::string name = roomName(index);
    if (eng::Scene* s = make(name)) return s;
    eng::logOnce("room:" + name, "room " + name + " is not in this build: room 1 instead");
    return make(roomName(0));
}

}  // namespace SceneDirectory
