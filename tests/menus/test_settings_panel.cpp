// The settings overlay as a player meets it, carried by a play scene (the germ hunt): the gear
// unfolds and folds the row, the busy lock, the mute items, home, and the picture of the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <fstream>
#include <iterator>
#include "BuiltPictures.h"
#include "GameRun.h"
#include "ShownPicture.h"

#include "eng/renderer/Texture2D.h"

using tc::test::GameRun;
using tc::test::json;
using tc::test::runGame;

namespace {

// View pixels of the gear and of the unfolded items (design x = gear + offset, design y 972):
// the row unfolds 100 apart.
constexpr const char* kGear = "49 52";
constexpr const char* kHome = "149 52";
constexpr const char* kSound = "249 52";
constexpr const char* kCamera = "549 52";

GameRun runPanel(const std::string& script, int patient = 0) {
    tc::test::RunOptions options;
    options.start = "Find_View";
    options.patient = patient;
    return runGame(script, options);
}

// tag -> [x, visible, enabled] of the six items in a dump.
// The gear and the row's five items by tag (the parent corner's lock under the gear, tag 1007,
// is tests/parents').
std::map<int, json> items(const json& dump) {
    std::map<int, json> out;
    for (const json* n :
         tc::test::findNodes(dump, [](const json& j) { return j.value("type", "") == "MenuItem"; }))
        if ((*n)["tag"].get<int>() != 1007)
            out[(*n)["tag"].get<int>()] = json::array({(*n)["x"], (*n)["visible"], (*n)["enabled"]});
    return out;
}

bool readPng(const std::string& path, eng::Image& image) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return image.decodePng(bytes.data(), bytes.size());
}

}  // namespace

TEST(SettingsPanel, GearUnfoldsTheRowIgnoresASecondTapWhileJumpingAndFoldsItBack) {
    GameRun run = runPanel(std::string("0.5 dump folded.json\n0.6 tap ") + kGear + "\n0.9 tap " + kGear +
                           "\n2 dump open.json\n2.1 tap " + kGear + "\n3.5 dump closed.json\n3.6 quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const float gearX = -335;
    // Folded at the start: only the gear can be seen and used.
    for (const auto& [tag, s] : items(run.dump("folded.json"))) {
        EXPECT_FLOAT_EQ(s[0].get<float>(), gearX) << tag;
        EXPECT_EQ(s[1].get<bool>(), tag == 1001) << tag;
        EXPECT_EQ(s[2].get<bool>(), tag == 1001) << tag;
    }
    // Unfolded: 4 x d to the right of the gear; the second tap did not fold it halfway.
    const std::map<int, float> offset = {{1002, 100}, {1003, 200}, {1005, 300}, {1004, 400}, {1006, 500}};
    for (const auto& [tag, s] : items(run.dump("open.json"))) {
        if (tag == 1001) continue;
        EXPECT_NEAR(s[0].get<float>(), gearX + offset.at(tag), 1e-3) << tag;
        EXPECT_TRUE(s[1].get<bool>() && s[2].get<bool>()) << tag;
    }
    // Folded again: back on the gear, still visible behind it, disabled.
    for (const auto& [tag, s] : items(run.dump("closed.json"))) {
        EXPECT_NEAR(s[0].get<float>(), gearX, 1e-3) << tag;
        EXPECT_EQ(s[2].get<bool>(), tag == 1001) << tag;
    }
}

TEST(SettingsPanel, ItemsLandExactlyOnTheGearAfterManyFolds) {
    // Ten gear taps 1.5 s apart (five unfolds and five folds), each followed by a tap in the
    // middle of the jump that must be ignored: no drift may build up over the cycles.
    std::string script;
    for (int i = 0; i < 10; ++i) {
        const double t = 0.6 + 1.5 * i;
        script +=
            std::to_string(t) + " tap " + kGear + "\n" + std::to_string(t + 0.25) + " tap " + kGear + "\n";
        if (i == 8) script += std::to_string(t + 1.45) + " dump open.json\n";
    }
    GameRun run = runPanel(script + "16 dump folded.json\n16.1 quit\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const float gearX = -335;
    const std::map<int, float> offset = {{1002, 100}, {1003, 200}, {1005, 300}, {1004, 400}, {1006, 500}};
    for (const auto& [tag, s] : items(run.dump("open.json")))
        if (tag != 1001) {
            EXPECT_FLOAT_EQ(s[0].get<float>(), gearX + offset.at(tag)) << tag;
        }
    for (const auto& [tag, s] : items(run.dump("folded.json"))) {
        EXPECT_FLOAT_EQ(s[0].get<float>(), gearX) << tag;
        EXPECT_EQ(s[2].get<bool>(), tag == 1001) << tag;
    }
}

TEST(SettingsPanel, FoldedItemsIgnoreTapsAndSoundTogglesOnceForTwoQuickTaps) {
    GameRun run = runPanel(std::string("0.5 tap ") + kSound + "\n0.6 tap " + kGear + "\n2 tap " + kSound +
                           "\n2.2 tap " + kSound + "\n3 dump muted.json\n3.1 quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<double> effects;
    for (const json& e : run.eventsOf("volume"))
        if (e["channel"] == "effects" && e["t"].get<double>() > 0.4)
            effects.push_back(e["value"].get<double>());
    EXPECT_EQ(effects, std::vector<double>{0.0});
    const json dump = run.dump("muted.json");
    EXPECT_NE(tc::test::findImage(dump, "mute.png"), nullptr);
}

TEST(SettingsPanel, HomeAsksForAnAdAndKeepsThePatient) {
    GameRun run = runPanel(
        std::string("0.5 tap ") + kGear + "\n1.6 tap " + kHome + "\n2.5 dump level.json\n2.6 quit", 3);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.scenes().back(), "LevelScreen");
    const auto host = run.eventsOf("host");
    ASSERT_EQ(host.size(), 1u);
    EXPECT_EQ(host[0]["method"], "showFullAd");
    const json dump = run.dump("level.json");
    const json* chosen = tc::test::findImage(dump, "Level_Thumb3.png");
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ((*chosen)["opacity"], 255);
}

TEST(SettingsPanel, CameraSavesAPictureWithoutThePanelThenAsksTheHost) {
    GameRun run = runPanel(std::string("0.5 tap ") + kGear + "\n1.6 screenshot screen.png\n1.6 tap " +
                           kCamera + "\n2.5 quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<json> files;  // the hand-over file; the album's own copies are tests/parents'
    for (const json& e : run.eventsOf("file"))
        if (e["name"] == "Image_Save.png") files.push_back(e);
    const auto host = run.eventsOf("host");
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(host.size(), 1u);
    EXPECT_EQ(host[0]["method"], "SaveImageToAlbum");
    EXPECT_LE(files[0]["t"].get<double>(), host[0]["t"].get<double>());

    eng::Image saved, screen;
    ASSERT_TRUE(readPng(run.path("data/Image_Save.png"), saved));
    ASSERT_TRUE(readPng(run.path("screen.png"), screen));
    ASSERT_EQ(saved.width, 768);
    ASSERT_EQ(saved.height, 1024);
    // Where the gear is drawn on screen the picture shows the scene beneath it instead; away
    // from the panel the two agree.
    auto px = [](const eng::Image& im, int x, int y) {
        const uint8_t* p =
            im.rgba.data() +
            (static_cast<size_t>(y) * static_cast<size_t>(im.width) + static_cast<size_t>(x)) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_NE(px(saved, 49, 52), px(screen, 49, 52));
    int same = 0;
    for (int y = 400; y < 1000; y += 50)
        for (int x = 100; x < 700; x += 50) same += px(saved, x, y) == px(screen, x, y) ? 1 : 0;
    EXPECT_GT(same, 130);  // of 144 samples; the germs move between the two frames
}

TEST(SettingsPanel, TallLayoutPictureIsTallerByTheEdgeOffset) {
    tc::test::RunOptions tall;
    tall.start = "Find_View";
    tall.size = "640x1136";
    // The gear sits at (-325, 450 + 167) from the centre, design (59, 1129) in the layer, seen
    // through its 0.75 squeeze at y 512 + 617 x 0.75; the camera 500 units to its right.
    // View pixels: x * 640 / 768, y = 1136 x (1 - design y / 1024).
    GameRun run = runGame("0.5 tap 49 51\n0.5 dump tall.json\n1.6 tap 466 51\n2.5 quit", tall);
    ASSERT_EQ(run.status, 0) << run.errors;
    const json dump = run.dump("tall.json");
    const json* gear = tc::test::findImage(dump, "Setting.png");
    ASSERT_NE(gear, nullptr);
    EXPECT_FLOAT_EQ((*gear)["y"].get<float>(), 450 + 167);
    ASSERT_EQ(run.eventsOf("host").size(), 1u) << "camera not reached";
    EXPECT_EQ(run.eventsOf("host").at(0)["method"], "SaveImageToAlbum");
    eng::Image saved;
    ASSERT_TRUE(readPng(run.path("data/Image_Save.png"), saved));
    EXPECT_EQ(saved.width, 768);
    EXPECT_EQ(saved.height, 1024 + 167);
}

namespace {

// The row of a layout as the player sees it, in view pixels: the gear and the five items at
// their centres (gear, home, sound, music, share, camera), and the items' scale on screen.
struct Row {
    const char* size;
    int width, height;
    double centres[6][2];
    double scaleX, scaleY;  // picture pixels to view pixels
};
// Normal: the gear at design (49, 972), the items 100 apart at 0.8. Tall (640 x 1136): the gear
// at (59, 1129) of the layer squeezed to 0.75 about its middle, the items 100 apart at 0.8.
const Row kRows[] = {
    {"768x1024", 768, 1024, {{49, 52}, {149, 52}, {249, 52}, {349, 52}, {449, 52}, {549, 52}}, 0.8, 0.8},
    {"640x1136",
     640,
     1136,
     {{49.17, 54.64}, {132.5, 54.64}, {215.83, 54.64}, {299.17, 54.64}, {382.5, 54.64}, {465.83, 54.64}},
     0.8 * 640 / 768,
     0.8 * 0.75 * 1136 / 1024},
};
const char* const kPictures[6] = {"Setting.png", "Level.png", "Sound.png",
                                  "Music.png",   "Share.png", "Setting_Camera.png"};

std::string at(const double (&p)[2]) {
    return std::to_string(p[0]) + " " + std::to_string(p[1]);
}

}  // namespace

TEST(SettingsPanel, EveryItemIsFullyVisibleAndAnswersATapAtItsCentreInBothLayouts) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.size);
        tc::test::RunOptions options;
        options.start = "Find_View";
        options.size = row.size;
        // Unfolded, then each item tapped at its centre: sound, music, share, camera, home.
        const std::string script = "0.5 tap " + at(row.centres[0]) + "\n1.7 screenshot row.png\n" +
                                   "1.8 tap " + at(row.centres[2]) + "\n2.4 tap " + at(row.centres[3]) +
                                   "\n3.0 tap " + at(row.centres[4]) + "\n3.6 tap " + at(row.centres[5]) +
                                   "\n4.2 tap " + at(row.centres[1]) + "\n5 quit\n";
        GameRun run = runGame(script, options);
        ASSERT_EQ(run.status, 0) << run.errors;

        // Each item's painted disc shows whole in the picture of the row: every solid pixel of
        // its picture, seen at its place and scale, has the picture's colour (a neighbour drawn
        // over it would not).
        eng::Image shot;
        ASSERT_TRUE(readPng(run.path("row.png"), shot));
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(kPictures[k]);
            eng::Image pic;
            ASSERT_TRUE(tc::test::loadBuiltPicture(TC_ASSET_DIR, kPictures[k], pic));
            const tc::test::Shown shown = tc::test::compareShown(shot, pic, row.centres[k][0],
                                                                 row.centres[k][1], row.scaleX, row.scaleY);
            EXPECT_GT(shown.flat, 400);
            EXPECT_TRUE(shown.whole())
                << shown.unlike << " of " << shown.flat << " pixels are not the item's";
        }

        // Each tap reached its own item.
        std::vector<std::string> got;
        for (const json& e : run.events) {
            const std::string ev = e.value("ev", "");
            if (e["t"].get<double>() < 1.75) continue;
            if (ev == "volume" && e["value"].get<double>() == 0.0)
                got.push_back("mute " + e.value("channel", ""));
            if (ev == "host") got.push_back(e.value("method", ""));
            if (ev == "scene") got.push_back(e.value("name", ""));
        }
        EXPECT_EQ(got, (std::vector<std::string>{"mute effects", "mute music", "ShowShareDailog",
                                                 "SaveImageToAlbum", "showFullAd", "LevelScreen"}));
    }
}

TEST(SettingsPanel, AGearTapAsTheRowSettlesStillLandsEveryItemExactlyInPlace) {
    // The sound item (the busy lock) lands 0.95 s after the gear's tap, home 0.05 s later: a
    // gear tap in between folds the row while home is still in the air; it must land on the
    // gear all the same. And the other way: a tap as the fold settles unfolds it to its exact
    // places. Every frame of that window, and one either side.
    const float gearX = -335;
    const std::map<int, float> offset = {{1002, 100}, {1003, 200}, {1005, 300}, {1004, 400}, {1006, 500}};
    for (int frame = 56; frame <= 61; ++frame) {
        SCOPED_TRACE(frame);
        const double second = 0.55 + frame / 60.0;  // the first tap lifts at 0.55 s
        std::string script = std::string("0.5 tap ") + kGear + "\n" + std::to_string(second - 0.05) +
                             " tap " + kGear + "\n" + std::to_string(second + 1.3) + " dump first.json\n";
        // Back the other way from wherever that left the row.
        const double third = second + 1.5, fourth = third + 0.05 + frame / 60.0;
        script += std::to_string(third) + " tap " + kGear + "\n" + std::to_string(fourth - 0.05) + " tap " +
                  kGear + "\n" + std::to_string(fourth + 1.3) + " dump second.json\n" +
                  std::to_string(fourth + 1.4) + " quit\n";
        GameRun run = runPanel(script);
        ASSERT_EQ(run.status, 0) << run.errors;
        for (const char* file : {"first.json", "second.json"}) {
            const json dump = run.dump(file);
            const json* gear = tc::test::findImage(dump, "Setting.png");
            ASSERT_NE(gear, nullptr);
            bool open = false;
            for (const auto& [tag, state] : items(dump)) open = open || (tag != 1001 && state[2].get<bool>());
            for (const json* n :
                 tc::test::findNodes(dump, [](const json& j) { return j.value("type", "") == "MenuItem"; })) {
                const int tag = (*n)["tag"].get<int>();
                if (tag == 1007) continue;  // the parent corner's lock stays under the gear
                EXPECT_FLOAT_EQ((*n)["x"].get<float>(), gearX + (open && tag != 1001 ? offset.at(tag) : 0.0f))
                    << file << " " << tag;
                EXPECT_FLOAT_EQ((*n)["y"].get<float>(), (*gear)["y"].get<float>()) << file << " " << tag;
            }
        }
    }
}

// The sound item toggled off, on and off again in the germ hunt, in both layouts: each tap sets
// the effects volume and shows the item for the new state; then Next to the studio, whose new
// panel reads the muted state (volume 0 at its build, the muted item shown).
TEST(SettingsPanel, SoundMutesUnmutesAndMutesAgainAndANewPanelKeepsItMuted) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.size);
        const bool tall = row.width == 640;
        const std::string next = tall ? "591.67 56.3" : "720 54";  // the hunt's Next
        tc::test::RunOptions options;
        options.start = "Find_View";
        options.size = row.size;
        const std::string sound = at(row.centres[2]);
        GameRun run =
            runGame("0.5 tap " + at(row.centres[0]) + "\n1.8 tap " + sound + "\n2.5 dump off.json\n" +
                        "2.6 tap " + sound + "\n3.3 dump on.json\n3.4 tap " + sound +
                        "\n4.1 dump off2.json\n4.5 tap " + next + "\n6.5 dump studio.json\n6.6 quit\n",
                    options);
        ASSERT_EQ(run.status, 0) << run.errors;
        // The effects volumes set after the row unfolded, and whether each came after Next.
        std::vector<std::pair<double, bool>> volumes;
        for (const json& e : run.events)
            if (e.value("ev", "") == "volume" && e.value("channel", "") == "effects" &&
                e["t"].get<double>() > 1.7)
                volumes.emplace_back(e["value"].get<double>(), e["t"].get<double>() > 4.5);
        EXPECT_EQ(volumes, (std::vector<std::pair<double, bool>>{
                               {0.0, false}, {1.0, false}, {0.0, false}, {0.0, true}}));
        ASSERT_EQ(run.scenes().back(), "Teeth_Color");
        for (const auto& [file, picture] : {std::pair<const char*, const char*>{"off.json", "mute.png"},
                                            {"on.json", "Sound.png"},
                                            {"off2.json", "mute.png"},
                                            {"studio.json", "mute.png"}}) {
            const json dump = run.dump(file);
            const json* item = tc::test::findNode(dump, [](const json& j) {
                return j.value("type", "") == "MenuItem" && j.value("tag", 0) == 1003;
            });
            ASSERT_NE(item, nullptr) << file;
            EXPECT_EQ(item->value("image", ""), picture) << file;
        }
    }
}
