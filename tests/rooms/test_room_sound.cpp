// A room's loudest moments as the player hears them: a headless run of room 4 with
// --audio-out, tools picked one after another (the shower's loop starts and stops, each
// patient reaction replaces the one before), recorded through the phone's mixer on the virtual
// clock and measured: the recording is as long as the run, never reaches full scale, makes no
// step at any stop larger than the mix's own steps in the quarter second before it (in a whole
// game's mix, taps and sparkles raise the 99.9th percentile of the steps over the run above
// what a cut hum jumps; the mixer's tests, with the sound alone, use that pass mark), and the
// music stays
// audible under the tools in the band a phone's speaker plays (500 Hz to 4 kHz). (A stop in the
// frame where a new sound starts is left out here: the new sound's own attack is no click. The
// mixer's tests take the new sound out of the mix and measure those stops too.)
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "Loudness.h"
#include "PlayArea4.h"
#include "RoomScript.h"

using eng::Vec2;
using namespace tc::test;

namespace {

constexpr int kRate = 44100;
const RoomLayout kNormal{768, 1024};
const std::vector<Vec2> kPieces = {
    {424.43f, 620.52f}, {313.62f, 615.53f}, {380.01f, 488.24f}, {275.18f, 610.04f},
    {479.34f, 612.03f}, {305.13f, 458.79f}, {468.86f, 461.28f},
};

int largestStep(const std::vector<int16_t>& s, size_t from, size_t to, double quantile = 1.0) {
    std::vector<int> steps;
    for (size_t f = std::max<size_t>(from, 1); f < to && 2 * f + 1 < s.size(); ++f)
        for (size_t c = 0; c < 2; ++c) steps.push_back(std::abs(s[2 * f + c] - s[2 * (f - 1) + c]));
    if (steps.empty()) return 0;
    std::sort(steps.begin(), steps.end());
    return steps[std::min(steps.size() - 1,
                          static_cast<size_t>(quantile * static_cast<double>(steps.size())))];
}

size_t frameAt(double seconds) {
    return static_cast<size_t>(seconds * kRate);
}

TEST(RoomSound, TheLoudestMomentsNeitherClipNorClickAndTheMusicIsHeard) {
    RoomScript s(PlayArea4::roomTable(), kNormal, kPieces);
    s.wait(1.0);  // the music alone
    const double musicTo = s.now();
    s.lampOn();
    double showerFrom = 0;
    for (int tool : {1, 2, 3, 5, 1, 2}) {
        if (tool == 1) showerFrom = s.now() + 0.2;
        s.pick(tool).wait(0.6);
        s.up(s.thumb(tool)).wait(0.25);
    }
    // The scrubber on its stain hums (and its foam with it) until it is taken off the stain.
    s.pick(3).move(s.fingerFor(3, s.piece(3))).wait(0.6);
    s.move(s.fingerFor(3, {150, 300})).wait(0.3);
    s.up(s.fingerFor(3, {150, 300})).wait(0.5);
    const std::string wav = ::testing::TempDir() + "room4-mix.wav";
    std::filesystem::remove(wav);
    const GameRun run = s.run("PlayArea4", 1, {"--audio-out", wav});
    ASSERT_RAN(run);
    const std::vector<int16_t> mix = readWav(wav);
    ASSERT_FALSE(mix.empty()) << wav << " is not the WAV file the run should have written";
    const double seconds = static_cast<double>(mix.size() / 2) / kRate;
    // The script ends a few frames after its last command.
    EXPECT_NEAR(seconds, s.now() + 0.1, 0.1) << "the recording follows the run's virtual clock";

    size_t full = 0;
    for (int16_t v : mix) full += v >= 32767 || v <= -32767 ? 1 : 0;
    EXPECT_EQ(full, 0u) << "samples at full scale";

    // Every stop the game made alone in its frame (a tool put back or taken off its stain),
    // 30 ms from its frame on.
    size_t stops = 0;
    const std::vector<json> starts = run.eventsOf("effect");
    for (const json& e : run.eventsOf("effect_stop")) {
        const double t = e["t"].get<double>();
        if (std::any_of(starts.begin(), starts.end(),
                        [&](const json& st) { return st["t"].get<double>() == t; }))
            continue;
        const int step = largestStep(mix, frameAt(t), frameAt(t + 0.03));
        const int before = largestStep(mix, frameAt(t - 0.25), frameAt(t));
        EXPECT_LE(step, before) << "a click at " << t << " s (effect " << e["id"] << ")";
        ++stops;
    }
    EXPECT_GE(stops, 2u) << "the run stopped too few sounds to tell";

    // The music alone against the shower with the music, in the band a phone plays.
    const std::vector<float> f = toFloat(mix);
    const double music = bandPowerDb(f, kRate, 500, 4000, frameAt(0.4), frameAt(musicTo));
    const double tools = bandPowerDb(f, kRate, 500, 4000, frameAt(showerFrom), frameAt(showerFrom + 0.4));
    RecordProperty("music_band_db", std::to_string(music));
    RecordProperty("tools_band_db", std::to_string(tools));
    EXPECT_GT(music, tools - 13.0) << "the music is buried under the tools (" << music << " dB against "
                                   << tools << " dB)";
    EXPECT_LT(music, tools) << "the music is louder than a tool";
}

}  // namespace

namespace {

// The settings row in the room layer (the normal layout: design y is 1024 - view y).
const Vec2 kGear{49, 972};
const Vec2 kPanelSound{249, 972};  // the unfolded row's effects item
const Vec2 kPanelMusic{349, 972};  // and its music item

// One recorded room 4 run: the lamp, the settings row unfolded, the shower held twice; `mutes`
// says whether the row's items are tapped (music off at 2.0 s and on at 3.5 s, effects off at
// 5.0 s and on at 7.0 s), `shower` whether the shower is held at all.
std::vector<int16_t> mutedRun(const std::string& name, bool mutes, bool shower, GameRun* out = nullptr) {
    RoomScript s(PlayArea4::roomTable(), kNormal, kPieces);
    s.lampOn().at(0.8).tap(kGear);
    if (mutes) s.at(2.0).tap(kPanelMusic).at(3.5).tap(kPanelMusic).at(5.0).tap(kPanelSound);
    if (shower) s.at(5.5).pick(1).at(6.5).up(s.thumb(1));
    if (mutes) s.at(7.0).tap(kPanelSound);
    if (shower) s.at(7.5).pick(1).at(8.5).up(s.thumb(1));
    s.at(9.0);
    const std::string wav = ::testing::TempDir() + name + ".wav";
    std::filesystem::remove(wav);
    GameRun run = s.run("PlayArea4", 1, {"--audio-out", wav});
    EXPECT_EQ(run.status, 0) << run.errors;
    if (out) *out = run;
    return readWav(wav);
}

// The RMS level (dBFS) of the difference of two recordings over [a, b) seconds.
double differenceDb(const std::vector<int16_t>& x, const std::vector<int16_t>& y, double a, double b) {
    std::vector<int16_t> d(std::min(x.size(), y.size()));
    for (size_t i = 0; i < d.size(); ++i) d[i] = static_cast<int16_t>(x[i] - y[i]);
    return rmsDb(d, frameAt(a), frameAt(b));
}

}  // namespace

// The settings row's two mutes as a player hears them, in a recorded room run: with the music
// off only the effects sound (silence where nothing else plays), with the effects off the held
// shower is not heard at all (the mix is the music alone, sample for sample), and each comes
// back at its level when tapped again.
TEST(RoomSound, TheMutesSilenceTheirChannelAndBringItBack) {
    GameRun run;
    const auto muted = mutedRun("mutes", true, true, &run);
    const auto plain = mutedRun("no-mutes", false, true);
    const auto musicOnly = mutedRun("music-only", false, false);
    ASSERT_FALSE(muted.empty());
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(musicOnly.empty());
    std::vector<std::pair<std::string, double>> volumes;
    for (const json& e : run.eventsOf("volume"))
        if (e["t"].get<double>() > 1.5) volumes.emplace_back(e["channel"], e["value"].get<double>());
    EXPECT_EQ(volumes, (std::vector<std::pair<std::string, double>>{
                           {"music", 0.0}, {"music", 0.2}, {"effects", 0.0}, {"effects", 1.0}}));

    const struct {
        const char* what;
        double from, to;
    } windows[] = {{"music off", 2.3, 3.4},
                   {"music back", 3.9, 4.9},
                   {"effects off", 5.7, 6.4},
                   {"effects back", 7.7, 8.4}};
    std::map<std::string, double> level;
    for (const auto& w : windows) level[w.what] = rmsDb(muted, frameAt(w.from), frameAt(w.to));
    for (const auto& [what, db] : level) RecordProperty(what, std::to_string(db));
    EXPECT_LT(level["music off"], -90.0) << "the music is heard while muted";
    EXPECT_GT(rmsDb(plain, frameAt(2.3), frameAt(3.4)), -45.0) << "the unmuted run has no music to tell";
    EXPECT_LT(differenceDb(muted, plain, 3.9, 4.9), -80.0) << "the music came back otherwise than it was";
    EXPECT_LT(differenceDb(muted, musicOnly, 5.7, 6.4), -80.0) << "the muted shower is heard";
    EXPECT_GT(rmsDb(plain, frameAt(5.7), frameAt(6.4)), level["effects off"] + 4.0)
        << "the shower is not loud";
    EXPECT_LT(differenceDb(muted, plain, 7.7, 8.4), -80.0) << "the shower came back otherwise than it was";
}
