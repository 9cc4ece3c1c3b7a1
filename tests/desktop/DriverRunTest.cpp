// The driver contract through whole headless runs of the built executable: the start as the
// event log tells it, the virtual clock, background and foreground, every output command,
// scene dumps, exit statuses and messages, and the same output for the same seed and script.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

using tc::test::GameRun;
using tc::test::json;
using tc::test::runGame;
using tc::test::RunOptions;

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Width, height, bit depth and colour type from a PNG's header; zeros when it is not one.
struct PngHeader {
    uint32_t width = 0, height = 0;
    int depth = 0, colourType = -1;
};
PngHeader pngHeader(const std::string& path) {
    const std::string b = bytesOf(path);
    PngHeader h;
    if (b.size() < 33 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) return h;
    auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24) |
               (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8) |
               static_cast<uint8_t>(b[at + 3]);
    };
    h.width = be32(16);
    h.height = be32(20);
    h.depth = static_cast<uint8_t>(b[24]);
    h.colourType = static_cast<uint8_t>(b[25]);
    return h;
}

// The events at time t, as "ev" names in order.
std::vector<std::string> namesAt(const GameRun& run, double t) {
    std::vector<std::string> out;
    for (const json& e : run.events)
        if (e.value("t", -1.0) == t) out.push_back(e.value("ev", ""));
    return out;
}

double lastTime(const GameRun& run) {
    double t = 0;
    for (const json& e : run.events) t = std::max(t, e.value("t", 0.0));
    return t;
}

const json* sceneEvent(const GameRun& run, const std::string& name) {
    for (const json& e : run.events)
        if (e.value("ev", "") == "scene" && e.value("name", "") == name) return &e;
    return nullptr;
}

TEST(DriverRun, TheStartIsLoggedInOrderAndTheSplashGivesWayAtOnePointFiveExactly) {
    // Touches, a drag and the back key during the splash change nothing.
    const char* scripts[] = {
        "3 quit",
        "0.2 tap 384 512\n0.5 key back\n0.7 drag 100 100 600 900 0.4\n1.2 key 4\n1.49 tap 10 10\n3 quit",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        const GameRun run = runGame(script);
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_GE(run.events.size(), 6u);
        const json want[] = {
            {{"t", 0.0}, {"ev", "kv"}, {"key", "AdScaleRatio"}, {"value", 1.0}},
            {{"t", 0.0}, {"ev", "kv_flush"}},
            {{"t", 0.0}, {"ev", "music"}, {"file", "BG_Sound.mp3"}, {"loop", true}},
            {{"t", 0.0}, {"ev", "volume"}, {"channel", "music"}, {"value", 0.2}},
            {{"t", 0.0}, {"ev", "scene"}, {"name", "SplashScreen"}, {"transition", "none"}},
        };
        for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(run.events[i], want[i]) << i;
        // Nothing else happens until the main screen is built, on frame 90.
        for (size_t i = std::size(want); i < run.events.size(); ++i)
            EXPECT_EQ(run.events[i]["t"], 1.5) << run.events[i];
        const json* main = sceneEvent(run, "MainScreen");
        ASSERT_NE(main, nullptr);
        EXPECT_EQ((*main)["t"], 1.5);
        EXPECT_EQ((*main)["transition"], "none");
        EXPECT_EQ(run.scenes(), (std::vector<std::string>{"SplashScreen", "MainScreen"}));
        EXPECT_TRUE(run.eventsOf("host").empty());
    }
}

TEST(DriverRun, BackgroundStopsLoopMusicEffectsAndForegroundRestartsThemInThatOrder) {
    // Half a second in the background: the game's own time stands still, so the splash hands
    // over half a second late. A second background or foreground in a row changes nothing.
    const GameRun run = runGame("0.5 background\n0.6 background\n1 foreground\n1.1 foreground\n3 quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(namesAt(run, 0.5), (std::vector<std::string>{"loop", "music_pause", "effects_pause_all"}));
    EXPECT_EQ(namesAt(run, 1.0), (std::vector<std::string>{"loop", "music_resume", "effects_resume_all"}));
    EXPECT_TRUE(namesAt(run, 0.6).empty());
    EXPECT_TRUE(namesAt(run, 1.1).empty());
    const std::vector<json> loop = run.eventsOf("loop");
    ASSERT_EQ(loop.size(), 2u);
    EXPECT_EQ(loop[0]["running"], false);
    EXPECT_EQ(loop[1]["running"], true);
    const json* main = sceneEvent(run, "MainScreen");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ((*main)["t"], 2.0);
}

TEST(DriverRun, TheRunEndsWithTheScriptOrAtQuit) {
    {
        const GameRun run = runGame("2 dump end.json");
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_TRUE(run.dump("end.json").is_object()) << "the last line's frame is run";
        EXPECT_LE(lastTime(run), 2.0);
    }
    {
        const GameRun run = runGame("1 quit\n5 dump late.json");
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_FALSE(std::filesystem::exists(run.path("late.json")));
        EXPECT_LE(lastTime(run), 1.0);
        EXPECT_EQ(run.scenes(), std::vector<std::string>{"SplashScreen"});
    }
}

TEST(DriverRun, TheExitDialogAnsweredYesEndsTheRunThere) {
    // On the main screen the back key asks the host for its exit dialog; headless, the answer
    // is given on the command line.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        RunOptions o;
        o.extra = {"--exit-answer", yes ? "yes" : "no"};
        const GameRun run = runGame("2 key back\n4 dump late.json", o);
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::vector<json> host = run.eventsOf("host");
        ASSERT_EQ(host.size(), 1u);
        EXPECT_EQ(host[0]["method"], "showExitDialog");
        EXPECT_EQ(host[0]["t"], 2.0);
        EXPECT_EQ(std::filesystem::exists(run.path("late.json")), !yes);
        if (yes) {
            EXPECT_LE(lastTime(run), 2.0);
        }
    }
}

TEST(DriverRun, ScreenshotsAreRgbaPicturesOfTheFrameAsAWindowWouldShowIt) {
    const std::string script =
        "0.5 screenshot a.png\n0.6 background\n0.8 screenshot b.png\n1 foreground\n"
        "2 screenshot shots/main.png\n2 screenshot again.png\n";
    RunOptions o;
    o.size = "600x800";
    const GameRun run = runGame(script, o);
    // The screenshot into a missing folder makes the run a failure at its end.
    ASSERT_EQ(run.status, 1) << run.errors;
    for (const char* f : {"a.png", "b.png", "again.png"}) {
        const PngHeader h = pngHeader(run.path(f));
        EXPECT_EQ(h.width, 600u) << f;
        EXPECT_EQ(h.height, 800u) << f;
        EXPECT_EQ(h.depth, 8) << f;
        EXPECT_EQ(h.colourType, 6) << f << ": RGBA";
    }
    EXPECT_FALSE(std::filesystem::exists(run.path("shots/main.png"))) << "no folders are made";
    EXPECT_NE(
        run.errors.find("toothclinic: the screenshot shots/main.png could not be written: No such file or "
                        "directory"),
        std::string::npos)
        << "a screenshot that cannot be written is reported, and the run goes on: " << run.errors;
    // The splash does not move: in the background the frame shown is the one left behind.
    EXPECT_EQ(bytesOf(run.path("a.png")), bytesOf(run.path("b.png")));
    EXPECT_NE(bytesOf(run.path("a.png")), bytesOf(run.path("again.png")));

    // Drawing every frame, as a window does, shows the same pictures.
    RunOptions every = o;
    every.extra = {"--draw-every-frame"};
    const GameRun drawn = runGame(script, every);
    ASSERT_EQ(drawn.status, 1) << drawn.errors;
    for (const char* f : {"a.png", "b.png", "again.png"})
        EXPECT_EQ(bytesOf(run.path(f)), bytesOf(drawn.path(f))) << f;
    EXPECT_EQ(run.events, drawn.events);
}

// Checks every node of a dump for the fields of the contract; returns the number of nodes.
int checkFields(const json& n, const std::string& where) {
    static const char* common[] = {"type",  "x",       "y",       "scaleX",  "scaleY", "rotation",
                                   "skewX", "skewY",   "anchorX", "anchorY", "width",  "height",
                                   "z",     "visible", "opacity", "color",   "tag",    "actions",
                                   "box",   "wbox",    "children"};
    int count = 1;
    const std::string here = where + "/" + n.value("type", "?");
    for (const char* f : common) EXPECT_TRUE(n.contains(f)) << here << " has no " << f;
    EXPECT_EQ(n["color"].size(), 3u) << here;
    EXPECT_EQ(n["box"].size(), 4u) << here;
    EXPECT_EQ(n["wbox"].size(), 4u) << here;
    const std::string type = n.value("type", "");
    if (type == "Sprite" || type == "MenuItem") {
        EXPECT_TRUE(n.contains("image")) << here;
    }
    if (type == "MenuItem") {
        EXPECT_TRUE(n.contains("enabled")) << here;
    }
    if (type == "Sprite") {
        EXPECT_TRUE(n.contains("flipX")) << here;
    }
    if (type == "Particles") {
        EXPECT_TRUE(n.value("plist", "").size() > 0) << here;
    }
    if (type == "Skeleton") {
        EXPECT_TRUE(n.value("skeleton", "").size() > 0) << here;
        EXPECT_TRUE(n.contains("animation")) << here;
    }
    for (const json& c : n["children"]) count += checkFields(c, here);
    return count;
}

TEST(DriverRun, DumpsCarryEveryFieldAndBoxesInBothSpaces) {
    // The main screen in the tall layout: its layer squeezed to 0.75 about its centre, so
    // world boxes of its children are the parent-space boxes squeezed the same way.
    RunOptions o;
    o.size = "640x1136";
    const GameRun run = runGame("0 dump splash.json\n2 dump main.json", o);
    ASSERT_EQ(run.status, 0) << run.errors;
    const json splash = run.dump("splash.json");
    ASSERT_TRUE(splash.is_object());
    EXPECT_EQ(splash["type"], "Scene");
    ASSERT_EQ(splash["children"].size(), 1u);
    EXPECT_EQ(splash["children"][0]["type"], "SplashScreen");
    EXPECT_NE(tc::test::findImage(splash, "SplashIPAD.png"), nullptr);

    const json main = run.dump("main.json");
    ASSERT_TRUE(main.is_object());
    EXPECT_GT(checkFields(main, ""), 5);
    EXPECT_EQ(main["box"], (json{0.0, 0.0, 768.0, 1024.0})) << "the design space";
    const json& layer = main["children"][0];
    EXPECT_EQ(layer["type"], "MainScreen");
    ASSERT_FLOAT_EQ(layer["scaleY"].get<float>(), 0.75f);
    int checked = 0;
    for (const json& c : layer["children"]) {
        const json& b = c["box"];
        const json& w = c["wbox"];
        SCOPED_TRACE(c.dump().substr(0, 200));
        EXPECT_NEAR(w[0].get<double>(), b[0].get<double>(), 0.01);
        EXPECT_NEAR(w[2].get<double>(), b[2].get<double>(), 0.01);
        EXPECT_NEAR(w[1].get<double>(), 512 + (b[1].get<double>() - 512) * 0.75, 0.01);
        EXPECT_NEAR(w[3].get<double>(), b[3].get<double>() * 0.75, 0.01);
        ++checked;
    }
    EXPECT_GT(checked, 3);
    // The title character's box comes from its attachments, in both spaces.
    const json* character = tc::test::findType(main, "Skeleton");
    ASSERT_NE(character, nullptr);
    EXPECT_EQ((*character)["skeleton"], "Main_screen.json");
    EXPECT_GT((*character)["wbox"][2].get<double>(), 10);
    EXPECT_GT((*character)["wbox"][3].get<double>(), 10);
}

TEST(DriverRun, ASavedPictureIsCompleteBeforeTheHostIsAskedAndTheDesktopFilesACopy) {
    // The settings panel's camera in a room: unfold the row with the gear, then the camera, the
    // last of the row, 500 right of the gear.
    RunOptions o;
    o.start = "PlayArea";
    const GameRun run = runGame("0.5 tap 49 52\n2 tap 549 52\n2.5 tap 549 52\n3 quit", o);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> order;
    // The hand-over file only (a saved picture also goes into the game's album: tests/parents).
    std::vector<json> files;
    for (const json& e : run.events) {
        const std::string ev = e.value("ev", "");
        if (ev == "file" && e.value("name", "") != "Image_Save.png") continue;
        if (ev == "file" || ev == "host") order.push_back(ev);
        if (ev == "file") files.push_back(e);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"file", "host", "file", "host"}));
    ASSERT_EQ(files.size(), 2u);
    const std::string picture = bytesOf(run.path("data/Image_Save.png"));
    EXPECT_EQ(files[1]["name"], "Image_Save.png");
    EXPECT_EQ(files[1]["bytes"].get<size_t>(), picture.size());
    EXPECT_EQ(pngHeader(run.path("data/Image_Save.png")).colourType, 6);
    for (const json& h : run.eventsOf("host")) EXPECT_EQ(h["method"], "SaveImageToAlbum");
    // Headless, the album is under the data folder; two saves, two pictures.
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(run.path("data/Pictures/Tooth Clinic")))
        copies.push_back(bytesOf(entry.path().string()));
    ASSERT_EQ(copies.size(), 2u);
    // Each copy is one of the two complete pictures, the latest among them.
    std::multiset<size_t> copySizes, written;
    for (const std::string& c : copies) copySizes.insert(c.size());
    for (const json& f : files) written.insert(f["bytes"].get<size_t>());
    EXPECT_EQ(copySizes, written);
    EXPECT_TRUE(copies[0] == picture || copies[1] == picture);
}

TEST(DriverRun, BadArgumentsAndScriptsExitTwoNamingTheProblem) {
    const struct {
        std::vector<std::string> extra;
        std::string script;
        const char* message;
    } cases[] = {
        {{"--size", "0x100"}, "1 quit", "--size: expected WxH"},
        {{"--size", "big"}, "1 quit", "--size: expected WxH"},
        {{"--seed", "-4"}, "1 quit", "--seed: expected a whole number"},
        {{"--seed", "99999999999"}, "1 quit", "--seed: expected a whole number"},
        {{"--frobnicate"}, "1 quit", "unknown option '--frobnicate'"},
        {{"--headless=yes"}, "1 quit", "--headless takes no value"},
        {{"--events"}, "1 quit", "--events needs a value"},
        {{"--start", "Nowhere"}, "1 quit", "--start: no scene called 'Nowhere'"},
        {{"--patient", "7"}, "1 quit", "--patient: expected 1, 2, 3 or 4"},
        {{"--accelerometer", "maybe"}, "1 quit", "--accelerometer: expected 'yes' or 'no'"},
        {{"--assets", "/nonexistent-assets"}, "1 quit", "--assets: no such folder"},
        {{"--script", "/nonexistent/s.txt"}, "1 quit", "/nonexistent/s.txt:0: cannot read the script"},
        {{}, "0 tap 1 2\n0.5 tap 3\n", "script.txt:2: 'tap' takes 2 arguments"},
        {{}, "# start\n\n1 key back\n0.5 quit\n", "script.txt:4: time 0.5 is earlier than the line before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        RunOptions o;
        o.extra = c.extra;
        const GameRun run = runGame(c.script, o);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_TRUE(run.events.empty()) << "nothing runs";
    }
}

TEST(DriverRun, HelpEndsAtOnceWithStatusZero) {
    RunOptions o;
    o.extra = {"--help"};
    const GameRun run = runGame("1 quit", o);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.events.empty());
    EXPECT_FALSE(std::filesystem::exists(run.path("data"))) << "nothing is started or written";
}

TEST(DriverRun, TheSameSeedAndScriptGiveTheSameEventsDumpsAndScreenshots) {
    // Through the menus into a room drawn at random, with a few touches there.
    // Play on the title screen, then the first patient, then a few touches in the room.
    const std::string script =
        "2 tap 154 776\n3 dump level.json\n3.5 tap 384 412\n5 dump room.json\n5 screenshot room.png\n"
        "5.5 tap 384 512\n6 drag 700 900 380 520 0.5\n7 screenshot late.png\n7 dump late.json\n";
    RunOptions o;
    o.seed = 77;
    const GameRun a = runGame(script, o);
    const GameRun b = runGame(script, o);
    ASSERT_EQ(a.status, 0) << a.errors;
    ASSERT_EQ(b.status, 0) << b.errors;
    EXPECT_GT(a.scenes().size(), 3u) << "the run gets into a room";
    EXPECT_EQ(a.events, b.events);
    for (const char* f : {"level.json", "room.json", "late.json"}) {
        EXPECT_TRUE(a.dump(f).is_object()) << f;
        EXPECT_EQ(a.dump(f), b.dump(f)) << f;
    }
    for (const char* f : {"room.png", "late.png"}) {
        EXPECT_FALSE(bytesOf(a.path(f)).empty()) << f;
        EXPECT_EQ(bytesOf(a.path(f)), bytesOf(b.path(f))) << f;
    }
}

}  // namespace
