// The play-time rest as a child and a grown-up meet it, through the headless driver: with ten
// minutes set, play goes on until ten minutes of play (not of time in the background) have
// passed, then the patient yawns under a dimming screen and the resting scene follows, with the
// music quieter and nothing else sounding; only the parent gate leads back to the title, and
// the count starts again from there. Screenshots of the yawn and the rest in both layouts.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameRun.h"
#include "GateReader.h"
#include "Loudness.h"
#include "RestTimer.h"
#include "ShownPicture.h"

using tc::test::findImage;
using tc::test::findType;
using tc::test::GameRun;
using tc::test::json;
using tc::test::readGate;
using tc::test::runGame;

namespace fs = std::filesystem;

namespace {

constexpr const char* kLock = "700 954";  // the resting scene's lock, view pixels of 768x1024
constexpr int kRate = 44100;

// A run whose store says ten minutes of play before the rest.
tc::test::RunOptions withRest(const std::string& start, const std::string& size = "768x1024") {
    tc::test::RunOptions options;
    options.start = start;
    options.size = size;
    options.prepare = [](const std::string& dir) {
        fs::create_directories(dir + "/data");
        std::ofstream(dir + "/data/UserDefault.json") << R"({"parentRestMinutes":10})";
    };
    return options;
}

std::string layerOf(const json& dump) {
    if (dump.is_null() || dump["children"].empty()) return "";
    return dump["children"][0].value("type", "");
}

std::vector<json> restEvents(const GameRun& run, const std::string& state) {
    std::vector<json> out;
    for (const json& e : run.eventsOf("rest"))
        if (e["state"] == state) out.push_back(e);
    return out;
}

// Five minutes of play, two in the background, then play again: the rest is due at 12 minutes
// of the run's clock (10 of play). Dumps just before 10 minutes and just before 12, the yawn,
// and the resting scene.
const std::string kPlayWithABreak =
    "300 background\n420 foreground\n"
    "599 dump ten.json\n719 dump twelve.json\n720.8 dump yawn.json\n720.8 screenshot yawn.png\n"
    "724 dump rest.json\n724 screenshot rest.png\n";

}  // namespace

TEST(PlayTimeRest, ComesAfterTheSetPlayTimeAndTheBackgroundDoesNotCount) {
    GameRun run = runGame(kPlayWithABreak + "724.5 quit\n", withRest("PlayArea"));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(layerOf(run.dump("ten.json")), "PlayArea") << "ten minutes of the clock, eight of play";
    EXPECT_EQ(findType(run.dump("ten.json"), "RestCurtain"), nullptr);
    EXPECT_EQ(layerOf(run.dump("twelve.json")), "PlayArea") << "the background counted";
    EXPECT_EQ(findType(run.dump("twelve.json"), "RestCurtain"), nullptr);

    const auto due = restEvents(run, "due");
    ASSERT_EQ(due.size(), 1u);
    EXPECT_NEAR(due[0]["t"].get<double>(), 720.0, 0.05);
    EXPECT_NEAR(due[0]["played"].get<double>(), 600.0, 0.05);

    // The patient yawns under the dimming screen, which takes every touch.
    const json yawn = run.dump("yawn.json");
    const json* patient = findType(yawn, "Skeleton");
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ((*patient)["animation"], "Yawn");
    EXPECT_NE(findType(yawn, "RestCurtain"), nullptr);

    EXPECT_EQ(layerOf(run.dump("rest.json")), "RestScreen");
    EXPECT_EQ(run.scenes().back(), "RestScreen");
    EXPECT_EQ(restEvents(run, "resting").size(), 1u);
    const json rest = run.dump("rest.json");
    for (const char* picture :
         {"Rest_Background.png", "Rest_Moon.png", "Rest_Sleeper.png", "Parent_Lock.png"})
        EXPECT_NE(findImage(rest, picture), nullptr) << picture;
}

// The back key is no way out: pressed during the yawn it leaves the room, and the rest follows.
TEST(PlayTimeRest, TheBackKeyDuringTheYawnDoesNotEscapeIt) {
    GameRun run = runGame("600.5 key back\n606 dump rest.json\n606.1 quit\n", withRest("PlayArea"));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(layerOf(run.dump("rest.json")), "RestScreen");
    EXPECT_EQ(restEvents(run, "resting").size(), 1u);
}

TEST(PlayTimeRest, WithoutTheSettingPlayGoesOn) {
    tc::test::RunOptions options;
    options.start = "PlayArea";
    GameRun run = runGame("1900 dump late.json\n1900.1 quit\n", options);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(layerOf(run.dump("late.json")), "PlayArea") << "over 30 minutes, and no rest was set";
    EXPECT_TRUE(run.eventsOf("rest").empty());
}

TEST(PlayTimeRest, OnlyTheGateEndsItAndTheCountStartsAgain) {
    // A child's taps and the back key do nothing; the lock opens the gate.
    const std::string toGate = kPlayWithABreak +
                               "725 tap 384 300\n725.5 tap 200 800\n726 key back\n727 dump still.json\n"
                               "728 tap " +
                               kLock + "\n729 dump gate.json\n";
    GameRun probe = runGame(toGate + "729.1 quit\n", withRest("PlayArea"));
    ASSERT_EQ(probe.status, 0) << probe.errors;
    EXPECT_EQ(layerOf(probe.dump("still.json")), "RestScreen");
    const tc::test::GateView gate = readGate(probe.dump("gate.json"));
    ASSERT_TRUE(gate.open);

    // A wrong answer keeps the rest; the right one returns to the title with a new count.
    GameRun wrong = runGame(toGate + gate.tapNumber(gate.answer() == 99 ? 98 : gate.answer() + 1, 729.2) +
                                "731 dump wrong.json\n731.1 quit\n",
                            withRest("PlayArea"));
    ASSERT_EQ(wrong.status, 0) << wrong.errors;
    EXPECT_EQ(layerOf(wrong.dump("wrong.json")), "RestScreen");
    EXPECT_TRUE(restEvents(wrong, "woken").empty());

    GameRun passed =
        runGame(toGate + gate.tapNumber(gate.answer(), 729.2) +
                    "732 dump title.json\n1320 dump before.json\n1340 dump after.json\n1340.1 quit\n",
                withRest("PlayArea"));
    ASSERT_EQ(passed.status, 0) << passed.errors;
    ASSERT_EQ(restEvents(passed, "woken").size(), 1u);
    const double woken = restEvents(passed, "woken")[0]["t"].get<double>();
    EXPECT_EQ(layerOf(passed.dump("title.json")), "MainScreen");
    // Ten minutes of play after the gate the rest comes again, not before.
    EXPECT_EQ(layerOf(passed.dump("before.json")), "MainScreen");
    const auto due = restEvents(passed, "due");
    ASSERT_EQ(due.size(), 2u);
    EXPECT_NEAR(due[1]["t"].get<double>(), woken + 600.0, 0.1);
    EXPECT_EQ(layerOf(passed.dump("after.json")), "RestScreen");
}

TEST(PlayTimeRest, TheMusicGoesOnQuieterAndNothingElseSounds) {
    // The same music from the same start: on the resting scene and on the (silent) empty album.
    const std::string wavRest = ::testing::TempDir() + "rest-music.wav";
    const std::string wavAlbum = ::testing::TempDir() + "album-music.wav";
    tc::test::RunOptions rest = withRest("RestScreen");
    rest.extra = {"--audio-out", wavRest};
    tc::test::RunOptions album = withRest("AlbumScreen");
    album.extra = {"--audio-out", wavAlbum};
    const std::string script = "4.0 tap 384 300\n4.5 tap 100 100\n6.0 quit\n";
    GameRun r = runGame(script, rest);
    GameRun a = runGame(script, album);
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_EQ(a.status, 0) << a.errors;
    EXPECT_TRUE(r.eventsOf("effect").empty()) << "a tap on the resting scene made a sound";
    const std::vector<int16_t> quiet = tc::test::readWav(wavRest);
    const std::vector<int16_t> full = tc::test::readWav(wavAlbum);
    ASSERT_FALSE(quiet.empty());
    ASSERT_FALSE(full.empty());
    const double q = tc::test::rmsDb(quiet, kRate, 6 * kRate);
    const double f = tc::test::rmsDb(full, kRate, 4 * kRate);
    const double qa = tc::test::rmsDb(quiet, kRate, 4 * kRate);
    RecordProperty("rest_music_db", std::to_string(qa));
    RecordProperty("music_db", std::to_string(f));
    // 0.35 of the level is 9.1 dB under it; the mixer is linear this far under full scale.
    EXPECT_NEAR(qa - f, -9.1, 0.3) << "rest " << qa << " dB, album " << f << " dB";
    EXPECT_GT(q, -60.0) << "the music still plays";
    const double lufs = tc::test::integratedLoudness(tc::test::toFloat(quiet), 2, kRate);
    RecordProperty("rest_lufs", std::to_string(lufs));
}

TEST(PlayTimeRest, ScreenshotsInBothLayouts) {
    struct Case {
        const char* size;
        const char* name;
    } cases[] = {{"768x1024", "normal"}, {"640x1136", "tall"}};
    for (const Case& c : cases) {
        GameRun run = runGame(kPlayWithABreak + "724.5 quit\n", withRest("PlayArea", c.size));
        ASSERT_EQ(run.status, 0) << run.errors;
        for (const char* shot : {"yawn.png", "rest.png"}) {
            eng::Image img;
            ASSERT_TRUE(tc::test::loadPng(run.path(shot), img)) << c.name << " " << shot;
            const std::string keep = ::testing::TempDir() + "rest-" + c.name + "-" + shot;
            fs::copy_file(run.path(shot), keep, fs::copy_options::overwrite_existing);
            // The resting scene is a night: its top is a dark blue sky, in both layouts.
            if (std::string(shot) == "rest.png") {
                const size_t at = (static_cast<size_t>(img.width) * 20 + 20) * 4;
                EXPECT_LT(img.rgba[at], 80) << c.name;
                EXPECT_GT(img.rgba[at + 2], img.rgba[at]) << c.name;
            }
        }
        EXPECT_EQ(layerOf(run.dump("rest.json")), "RestScreen") << c.name;
    }
}

// The count itself, on a host whose clock runs on while the app is away (the phone, a window):
// frames in the background and the first frame after it do not count, and no frame counts more
// than the longest step. (No rest is set here, so the count never ends play.)
TEST(PlayTimeRest, TheCountTakesOnlyFramesOfPlay) {
    RestTimer::reset();
    const struct {
        const char* what;
        double dt;
        double counted;  // the count after this step
    } steps[] = {
        {"play", 1.0 / 60, 1.0 / 60},
        {"play", 1.0 / 60, 2.0 / 60},
        {"background", 0, 2.0 / 60},
        {"a frame in the background", 0.5, 2.0 / 60},
        {"another", 30.0, 2.0 / 60},
        {"foreground", 0, 2.0 / 60},
        {"the first frame back, spanning the time away", 45.0, 2.0 / 60},
        {"play", 1.0 / 60, 3.0 / 60},
        {"a long frame", 5.0, 3.0 / 60 + RestTimer::kLongestStep},
    };
    for (const auto& s : steps) {
        if (std::string(s.what) == "background")
            RestTimer::enterBackground();
        else if (std::string(s.what) == "foreground")
            RestTimer::enterForeground();
        else
            RestTimer::tick(s.dt);
        EXPECT_NEAR(RestTimer::playedSeconds(), s.counted, 1e-9) << s.what;
    }
    RestTimer::reset();
    EXPECT_EQ(RestTimer::playedSeconds(), 0.0);
}
