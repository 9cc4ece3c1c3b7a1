// Headless screenshots of the screens a player sees first: the splash, the title screen, patient
// selection and treatment room 1 (lamp on and tray in; the drill on a stain; the shower filling
// the mouth; the tall layout), each run as the driver runs the game. Every shot must be a real
// picture of the frame's size with plenty going on in it, the menus' shots must show their
// pictures in their places (the splash, the Play button, the sound and music buttons as the
// mute state has them, the chosen patient in the middle), and the room's shots what they claim
// (the tool in hand). The pictures are kept in <build>/screenshots/ to look at.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "BuiltPictures.h"
#include "GameRun.h"
#include "ShownPicture.h"
#include "eng/renderer/Texture2D.h"

using tc::test::GameRun;
using tc::test::json;
using tc::test::runGame;

namespace fs = std::filesystem;

namespace {

const std::string kKeep = std::string(TC_BINARY_DIR) + "/screenshots/";

struct Shot {
    const char* file;
    int width, height;
};

// Decodes a screenshot, keeps a copy and checks it is a picture of the frame with many colours
// (a blank, a single flat colour or a missing layer shows up as few colours).
void checkShot(const GameRun& run, const Shot& s) {
    SCOPED_TRACE(s.file);
    std::ifstream in(run.path(s.file), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::Image img;
    ASSERT_TRUE(img.decodePng(bytes.data(), bytes.size())) << "no screenshot " << run.path(s.file);
    EXPECT_EQ(img.width, s.width);
    EXPECT_EQ(img.height, s.height);
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4 * 7)
        colours.insert((uint32_t{img.rgba[i]} << 16) | (uint32_t{img.rgba[i + 1]} << 8) | img.rgba[i + 2]);
    EXPECT_GT(colours.size(), 400u) << "a flat picture";
    fs::create_directories(kKeep);
    fs::copy_file(run.path(s.file), kKeep + s.file, fs::copy_options::overwrite_existing);
}

// Whether the asset picture shows whole in a screenshot with its centre at view (x, y), at
// scale 1 on the 768 x 1024 frame.
bool shows(const GameRun& run, const std::string& shot, const std::string& picture, double x, double y) {
    eng::Image screen, pic;
    if (!tc::test::loadPng(run.path(shot), screen) || !tc::test::loadBuiltPicture(TC_ASSET_DIR, picture, pic))
        return false;
    const tc::test::Shown s = tc::test::compareShown(screen, pic, x, y, 1.0, 1.0);
    return s.whole();
}

bool visibleImage(const json& dump, const std::string& image) {
    return tc::test::findNode(dump, [&](const json& n) {
               return n.value("image", "") == image && n.value("visible", false);
           }) != nullptr;
}

}  // namespace

TEST(Screenshots, SplashTitleAndPatientSelection) {
    const GameRun splash = runGame("0.5 screenshot splash.png\n0.6 quit\n");
    ASSERT_EQ(splash.status, 0) << splash.errors;
    checkShot(splash, {"splash.png", 768, 1024});

    EXPECT_TRUE(shows(splash, "splash.png", "SplashIPAD.png", 384, 512)) << "no splash picture";

    // The title screen: the Play button at (154.88, 247.93), the sound button at (385, 165)
    // with its speaker (sound on), the music button at (599.65, 165); a tap on the sound
    // button mutes the effects and shows the muted speaker there instead.
    tc::test::RunOptions main;
    main.start = "MainScreen";
    const GameRun title =
        runGame("2.5 screenshot main.png\n2.6 tap 385 859\n3.4 screenshot muted.png\n3.5 quit\n", main);
    ASSERT_EQ(title.status, 0) << title.errors;
    checkShot(title, {"main.png", 768, 1024});
    EXPECT_TRUE(shows(title, "main.png", "Mainscreen_Playbutton.png", 154.88, 1024 - 247.93))
        << "no Play button";
    EXPECT_TRUE(shows(title, "main.png", "Sound.png", 385, 1024 - 165)) << "not the speaker of sound on";
    EXPECT_FALSE(shows(title, "main.png", "mute.png", 385, 1024 - 165));
    EXPECT_TRUE(shows(title, "main.png", "Music.png", 599.65, 1024 - 165)) << "not the note of music on";
    EXPECT_TRUE(shows(title, "muted.png", "mute.png", 385, 1024 - 165)) << "not the muted speaker";
    EXPECT_FALSE(shows(title, "muted.png", "Sound.png", 385, 1024 - 165));

    // Patient selection opened on patient 3: patient 3's picture in the middle slot
    // (384, 612), at full size; no other patient there.
    tc::test::RunOptions level;
    level.start = "LevelScreen";
    level.patient = 3;
    const GameRun select = runGame("1.5 screenshot level.png\n1.6 quit\n", level);
    ASSERT_EQ(select.status, 0) << select.errors;
    checkShot(select, {"level.png", 768, 1024});
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(shows(select, "level.png", "Level_Thumb" + std::to_string(k) + ".png", 384, 1024 - 612),
                  k == 3)
            << "patient " << k << " in the middle";
}

// Room 1 by the numbers of its table: the drill's thumb at (581.68, 250.63), its tip 110 left
// and 110 above the finger, held over stain 2 at (480.84, 614.03); the shower's head on the tray
// near (80, 260), held so that its jet lands in the middle of the water at (386, 493).
TEST(Screenshots, TreatmentRoomOne) {
    tc::test::RunOptions room;
    room.start = "PlayArea";
    room.patient = 1;
    const GameRun run = runGame(
        "0.3 tap 400 300\n"
        "1.2 screenshot room.png\n"
        "3.0 down 582 773\n"
        "3.1 move 591 520\n"
        "3.4 move 592 520\n"
        "3.5 screenshot room_drill.png\n"
        "3.5 dump room_drill.json\n"
        "3.6 up 592 520\n"
        "4.5 down 80 762\n"
        "4.6 move 326 781\n"
        "5.5 move 327 781\n"
        "5.6 screenshot room_shower.png\n"
        "5.6 dump room_shower.json\n"
        "5.7 up 327 781\n"
        "6.0 quit\n",
        room);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_FALSE(run.scenes().empty());
    ASSERT_EQ(run.scenes().back(), "PlayArea");
    checkShot(run, {"room.png", 768, 1024});
    checkShot(run, {"room_drill.png", 768, 1024});
    checkShot(run, {"room_shower.png", 768, 1024});
    const json drill = run.dump("room_drill.json");
    EXPECT_TRUE(visibleImage(drill, "Scree1_Tool5_1.png") || visibleImage(drill, "Scree1_Tool5_2.png"))
        << "the drill is not in hand";
    EXPECT_TRUE(visibleImage(run.dump("room_shower.json"), "Scree1_Thumb_Tool1.png")) << "no shower";

    room.size = "640x1136";  // the tall layout
    const GameRun tall = runGame("0.3 tap 320 300\n1.2 screenshot room_tall.png\n1.3 quit\n", room);
    ASSERT_EQ(tall.status, 0) << tall.errors;
    checkShot(tall, {"room_tall.png", 640, 1136});
}
