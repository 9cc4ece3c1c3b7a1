// The parent corner as a grown-up meets it: the settings panel's lock, the parent gate, then the
// volumes, calmer effects and removing every photo; what it sets is kept across a restart.
// Through the headless driver on a 768x1024 frame, in room 1.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameRun.h"
#include "GateReader.h"
#include "Loudness.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/renderer/Texture2D.h"

using tc::test::findNodes;
using tc::test::GameRun;
using tc::test::json;
using tc::test::readGate;
using tc::test::runGame;

namespace fs = std::filesystem;

namespace {

constexpr const char* kGear = "49 52";
constexpr const char* kLock = "49 157";
constexpr const char* kPanelMusic = "349 52";  // the unfolded row's music item

std::string tapAt(const json& node, double t) {
    const json& b = node["wbox"];
    std::ostringstream s;
    s << t << " tap " << static_cast<int>(b[0].get<double>() + b[2].get<double>() / 2) << " "
      << static_cast<int>(1024 - (b[1].get<double>() + b[3].get<double>() / 2)) << "\n";
    return s.str();
}

// The corner's pictures, in drawing order, by file name.
std::vector<const json*> inCorner(const json& dump, const std::string& image) {
    const json* corner = tc::test::findType(dump, "ParentCorner");
    if (!corner) return {};
    return findNodes(*corner, [&](const json& j) { return j.value("image", json()) == image; });
}

tc::test::RunOptions room(std::function<void(const std::string&)> prepare = {}) {
    tc::test::RunOptions options;
    options.start = "PlayArea";
    options.prepare = std::move(prepare);
    return options;
}

// Opens the corner: the gear, the lock, the gate answered (its sum read from a first run with
// the same seed). Returns the script so far and a dump of the open corner taken at 4.0 s.
struct Opened {
    std::string script;
    json corner;
};
Opened openCorner(const tc::test::RunOptions& options) {
    const std::string toGate =
        std::string("0.5 tap ") + kGear + "\n1.6 tap " + kLock + "\n2.5 dump gate.json\n";
    GameRun probe = runGame(toGate + "2.6 quit\n", options);
    EXPECT_EQ(probe.status, 0) << probe.errors;
    const tc::test::GateView gate = readGate(probe.dump("gate.json"));
    EXPECT_TRUE(gate.open);
    if (!gate.open) return {};
    Opened o;
    o.script = toGate + gate.tapNumber(gate.answer(), 2.6) + "4.0 dump corner.json\n";
    GameRun run = runGame(o.script + "4.1 quit\n", options);
    EXPECT_EQ(run.status, 0) << run.errors;
    o.corner = run.dump("corner.json");
    return o;
}

std::vector<double> volumes(const GameRun& run, const std::string& channel, double after) {
    std::vector<double> out;
    for (const json& e : run.eventsOf("volume"))
        if (e["channel"] == channel && e["t"].get<double>() > after) out.push_back(e["value"].get<double>());
    return out;
}

}  // namespace

TEST(ParentCorner, OpensOnlyBehindTheGate) {
    GameRun run = runGame(
        std::string("0.5 tap ") + kGear + "\n1.6 tap " + kLock + "\n2.5 dump gate.json\n2.6 quit\n", room());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(readGate(run.dump("gate.json")).open);
    EXPECT_EQ(tc::test::findType(run.dump("gate.json"), "ParentCorner"), nullptr);
    const Opened o = openCorner(room());
    ASSERT_NE(tc::test::findType(o.corner, "ParentCorner"), nullptr);
    EXPECT_EQ(inCorner(o.corner, "Corner_BarOn.png").size(), 10u) << "both volumes at their full step";
}

TEST(ParentCorner, VolumeStepsApplyAtOnceAreKeptAcrossARestartAndMutingStillWorks) {
    const Opened o = openCorner(room());
    const auto bars = inCorner(o.corner, "Corner_BarOn.png");
    ASSERT_EQ(bars.size(), 10u);
    // Bars in drawing order: music 1, effects 1, music 2, effects 2 ...
    const std::string script =
        o.script + tapAt(*bars[2], 4.2) + tapAt(*bars[5], 4.6) + "5.0 dump set.json\n5.2 quit\n";
    GameRun run = runGame(script, room());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(volumes(run, "music", 4.1), (std::vector<double>{0.2 * 2 / 5}));
    EXPECT_EQ(volumes(run, "effects", 4.1), (std::vector<double>{3.0 / 5}));
    EXPECT_EQ(inCorner(run.dump("set.json"), "Corner_BarOn.png").size(), 5u);

    // A restart with that data folder: the music starts at step 2, the title applies step 3, and
    // the mute buttons still silence and bring back the steps' levels.
    const std::string data = run.path("data");
    tc::test::RunOptions again;
    again.start = "PlayArea";
    again.prepare = [data](const std::string& dir) {
        fs::create_directories(dir + "/data");
        fs::copy_file(data + "/UserDefault.json", dir + "/data/UserDefault.json");
    };
    GameRun restart = runGame(std::string("0.5 tap ") + kGear + "\n1.6 tap " + kPanelMusic + "\n2.2 tap " +
                                  kPanelMusic + "\n3.0 quit\n",
                              again);
    ASSERT_EQ(restart.status, 0) << restart.errors;
    EXPECT_EQ(volumes(restart, "music", -1).front(), 0.2 * 2 / 5) << "the first music volume, at start";
    EXPECT_EQ(volumes(restart, "effects", -1).front(), 3.0 / 5);
    EXPECT_EQ(volumes(restart, "music", 1.0), (std::vector<double>{0.0, 0.2 * 2 / 5}));
}

TEST(ParentCorner, CalmerEffectsAreChosenAndKept) {
    const Opened o = openCorner(room());
    const auto calm = inCorner(o.corner, "Corner_Calm.png");
    ASSERT_EQ(calm.size(), 1u);
    GameRun run = runGame(o.script + tapAt(*calm[0], 4.2) + "4.6 dump calm.json\n4.8 quit\n", room());
    ASSERT_EQ(run.status, 0) << run.errors;
    bool stored = false;
    for (const json& e : run.eventsOf("kv"))
        if (e["key"] == "parentCalmEffects") stored = e["value"] == true;
    EXPECT_TRUE(stored);
    // The calm row's ring (the second: the rest row has the first) sits on the calm choice.
    const json after = run.dump("calm.json");
    const auto ring = inCorner(after, "Corner_Pick.png");
    const auto choice = inCorner(after, "Corner_Calm.png");
    ASSERT_EQ(ring.size(), 2u);
    ASSERT_EQ(choice.size(), 1u);
    EXPECT_EQ((*ring[1])["x"], (*choice[0])["x"]);
    EXPECT_EQ((*ring[1])["y"], (*choice[0])["y"]);
}

TEST(ParentCorner, TheBinTappedTwiceRemovesEveryPhoto) {
    auto prepare = [](const std::string& dir) {
        eng::Image img;
        img.width = img.height = 8;
        img.rgba.assign(8 * 8 * 4, 200);
        const std::vector<uint8_t> png = img.encodePng();
        fs::create_directories(dir + "/data/album");
        for (const char* n : {"000001", "000002"})
            for (const char* kind : {"photo-", "thumb-"})
                std::ofstream(dir + "/data/album/" + kind + n + ".png", std::ios::binary)
                    .write(reinterpret_cast<const char*>(png.data()),
                           static_cast<std::streamsize>(png.size()));
    };
    const Opened o = openCorner(room(prepare));
    const auto bin = inCorner(o.corner, "Album_BinAll.png");
    ASSERT_EQ(bin.size(), 1u);
    GameRun once = runGame(o.script + tapAt(*bin[0], 4.2) + "4.5 quit\n", room(prepare));
    ASSERT_EQ(once.status, 0) << once.errors;
    EXPECT_TRUE(fs::exists(once.path("data/album/photo-000001.png"))) << "one tap only arms the bin";
    GameRun twice =
        runGame(o.script + tapAt(*bin[0], 4.2) + tapAt(*bin[0], 4.6) + "5.0 quit\n", room(prepare));
    ASSERT_EQ(twice.status, 0) << twice.errors;
    EXPECT_TRUE(fs::is_empty(twice.path("data/album")));
    ASSERT_EQ(twice.eventsOf("album").size(), 1u);
    EXPECT_EQ(twice.eventsOf("album")[0]["removed"], 2);
}

// Calmer effects keep about a third of every particle system's particles.
TEST(ParticleDensity, AShareOfTheParticlesForCalmerEffects) {
    eng::ParticleConfig config;
    config.maxParticles = 100;
    config.emissionRate = 40;
    config.duration = -1;
    const struct {
        float density;
        size_t slots;
        float rate;
    } cases[] = {{1.0f, 100, 40}, {0.35f, 35, 14}, {0.0f, 5, 2}};
    for (const auto& c : cases) {
        eng::ParticleSystem::setDensity(c.density);
        eng::ParticleSystem* ps = eng::ParticleSystem::createWithConfig(config, "test");
        EXPECT_EQ(ps->getTotalParticles(), c.slots) << c.density;
        EXPECT_FLOAT_EQ(ps->getEmissionRate(), c.rate) << c.density;
    }
    eng::ParticleSystem::setDensity(1.0f);
}

// The play-time rest's row: none, 10, 20 or 30 minutes; the choice is stored, the ring shows it,
// and a restart keeps it (the rest then comes after ten minutes of that run's play).
TEST(ParentCorner, ThePlayTimeRestIsChosenAndKeptAcrossARestart) {
    const Opened o = openCorner(room());
    const auto none = inCorner(o.corner, "Corner_Time0.png");
    const auto ten = inCorner(o.corner, "Corner_Time10.png");
    ASSERT_EQ(none.size(), 1u);
    ASSERT_EQ(ten.size(), 1u);
    EXPECT_EQ(inCorner(o.corner, "Corner_Time20.png").size(), 1u);
    EXPECT_EQ(inCorner(o.corner, "Corner_Time30.png").size(), 1u);
    auto ringOn = [](const json& dump, const std::string& choice) {
        // The corner's rings: the rest row's first, then the calm row's.
        const auto rings = inCorner(dump, "Corner_Pick.png");
        const auto c = inCorner(dump, choice);
        return rings.size() == 2 && c.size() == 1 && (*rings[0])["x"] == (*c[0])["x"] &&
               (*rings[0])["y"] == (*c[0])["y"];
    };
    EXPECT_TRUE(ringOn(o.corner, "Corner_Time0.png")) << "no rest by default";

    GameRun run = runGame(o.script + tapAt(*ten[0], 4.2) + "4.6 dump ten.json\n4.8 quit\n", room());
    ASSERT_EQ(run.status, 0) << run.errors;
    int stored = -1;
    for (const json& e : run.eventsOf("kv"))
        if (e["key"] == "parentRestMinutes") stored = e["value"].get<int>();
    EXPECT_EQ(stored, 10);
    EXPECT_TRUE(ringOn(run.dump("ten.json"), "Corner_Time10.png"));

    const std::string data = run.path("data");
    tc::test::RunOptions again = room([data](const std::string& dir) {
        fs::create_directories(dir + "/data");
        fs::copy_file(data + "/UserDefault.json", dir + "/data/UserDefault.json");
    });
    const Opened reopened = openCorner(again);
    EXPECT_TRUE(ringOn(reopened.corner, "Corner_Time10.png")) << "the choice was not kept";
    GameRun restart = runGame("599 dump before.json\n605 dump after.json\n605.1 quit\n", again);
    ASSERT_EQ(restart.status, 0) << restart.errors;
    ASSERT_FALSE(restart.dump("after.json").is_null());
    EXPECT_EQ(restart.dump("before.json")["children"][0]["type"], "PlayArea");
    EXPECT_EQ(restart.dump("after.json")["children"][0]["type"], "RestScreen");
}

namespace {

std::vector<double> asDouble(const std::vector<int16_t>& s) {
    return std::vector<double>(s.begin(), s.end());
}

// RMS in dBFS of interleaved stereo frames [a, b) seconds of x (-200 for silence).
double rmsOf(const std::vector<double>& x, double a, double b) {
    const auto from = static_cast<size_t>(a * 44100) * 2,
               to = std::min(x.size(), static_cast<size_t>(b * 44100) * 2);
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += x[i] * x[i];
    if (to <= from || sum <= 0) return -200.0;
    return 10.0 * std::log10(sum / static_cast<double>(to - from)) - 20.0 * std::log10(32768.0);
}

std::vector<double> combine(const std::vector<double>& x, double gx, const std::vector<double>& y,
                            double gy) {
    std::vector<double> out(std::min(x.size(), y.size()));
    for (size_t i = 0; i < out.size(); ++i) out[i] = gx * x[i] + gy * y[i];
    return out;
}

}  // namespace

// The corner's volumes as they are heard: a recorded run taps the five music bars one after
// another (or the five effects bars), another run taps the full bar as often, at the same
// moments. Each tap also plays the corner's tap sound at the effects level of that moment. The
// music after each tap is at step / 5 of its full level (20 log10(step / 5) dB), and the effects
// bars leave it as it was, sample for sample; the tap sounds at step / 5 of their level, and the
// music bars leave them as they were.
TEST(ParentCorner, TheVolumeStepsAreHeardInTheMixAndEachLeavesTheOtherAlone) {
    const Opened o = openCorner(room());
    const auto bars = inCorner(o.corner, "Corner_BarOn.png");
    ASSERT_EQ(bars.size(), 10u);
    const double kTaps[] = {4.5, 6.0, 7.5, 9.0, 10.5};
    auto record = [&](const std::string& name, auto barFor) {
        std::string script = o.script;
        for (size_t i = 0; i < 5; ++i) script += tapAt(*bars[barFor(i)], kTaps[i]);
        const std::string wav = ::testing::TempDir() + "corner-" + name + ".wav";
        fs::remove(wav);
        tc::test::RunOptions options = room();
        options.extra = {"--audio-out", wav};
        GameRun run = runGame(script + "12.0 quit\n", options);
        EXPECT_EQ(run.status, 0) << run.errors;
        return asDouble(tc::test::readWav(wav));
    };
    // Bars in drawing order: music 1, effects 1, music 2, effects 2 ...
    const auto full = record("full", [](size_t) { return size_t{8}; });
    const auto music = record("music", [](size_t i) { return 2 * i; });
    const auto effects = record("effects", [](size_t i) { return 2 * i + 1; });
    ASSERT_GT(full.size(), 11u * 44100 * 2);
    ASSERT_EQ(music.size(), full.size());
    ASSERT_EQ(effects.size(), full.size());

    double firstTap = 0;  // the tap's level at full volume, from the first step
    for (size_t i = 0; i < 5; ++i) {
        const double g = static_cast<double>(i + 1) / 5, t = kTaps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        // The music alone, once the tap sound and the 15 ms fade are over.
        const double heard = rmsOf(music, t + 0.3, t + 1.4) - rmsOf(full, t + 0.3, t + 1.4);
        RecordProperty("music_step_" + std::to_string(i + 1) + "_db", std::to_string(heard));
        EXPECT_NEAR(heard, 20 * std::log10(g), 0.1);
        EXPECT_LT(rmsOf(combine(effects, 1, full, -1), t + 0.3, t + 1.4), -90.0)
            << "the effects moved the music";
        // The tap sound, after the fade: the effects run differs from the full run by (g - 1) x tap.
        const auto tapDiff = combine(effects, 1, full, -1);
        if (i == 4) {
            EXPECT_LT(rmsOf(tapDiff, t + 0.03, t + 0.15), -90.0);
            continue;
        }
        const std::vector<double> tap = combine(tapDiff, 1 / (g - 1), full, 0);
        const double tapDb = rmsOf(tap, t + 0.03, t + 0.15);
        RecordProperty("effects_step_" + std::to_string(i + 1) + "_tap_db",
                       std::to_string(tapDb + 20 * std::log10(g)));
        EXPECT_GT(tapDb, -40.0) << "the tap was not heard";
        // Every step scales the same tap: its level at full volume comes out the same.
        if (i == 0) firstTap = tapDb;
        EXPECT_NEAR(tapDb, firstTap, 0.3);
        // The music bars leave the tap alone: the music run is the full run with only its music
        // part scaled, music = full + (g - 1) x (full - tap).
        const auto predicted = combine(full, g, tap, 1 - g);
        EXPECT_LT(rmsOf(combine(music, 1, predicted, -1), t + 0.03, t + 0.15), tapDb - 40.0)
            << "the music step changed the tap sound";
    }
}
