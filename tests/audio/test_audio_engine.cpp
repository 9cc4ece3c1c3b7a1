// The audio engine against SDL2_mixer: ids, the event log, volumes, and real output through SDL's
// disk audio driver (the mixed samples land in a file that the test reads back): the worst case
// held under full scale by the limiter, a stop faded.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "GLTestEnv.h"
#include "eng/audio/AudioEngine.h"
#include "eng/audio/SdlMixerBackend.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Trace.h"

namespace fs = std::filesystem;
using eng::AudioEngine;
using nlohmann::json;

namespace {

struct Event {
    std::string ev;
    json fields;
};

// Collects every event for the life of the object.
struct TraceLog {
    std::vector<Event> events;
    TraceLog() {
        eng::Trace::setSink([this](const char* ev, const json& f) { events.push_back({ev, f}); });
    }
    ~TraceLog() { eng::Trace::setSink({}); }
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;
};

// A mono 16-bit WAV of a sine tone.
void writeToneWav(const std::string& path, double seconds, int rate = 44100, double amplitude = 0.5) {
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> pcm(frames);
    for (uint32_t i = 0; i < frames; ++i)
        pcm[i] = static_cast<int16_t>(amplitude * 32767.0 * std::sin(2.0 * M_PI * 440.0 * i / rate));
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = frames * 2;
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = eng::test::makeTempDir("audio");
        writeToneWav(dir_ + "/tone.wav", 0.25);
        eng::FileUtils::instance().setSearchPaths({dir_, TC_TEST_DATA "/audio"});
    }
    void TearDown() override {
        AudioEngine::shutdown();
        AudioEngine::setEffectsVolume(1.0f);
        AudioEngine::setBackgroundMusicVolume(1.0f);
        eng::FileUtils::instance().setSearchPaths({});
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Opens the device on the dummy driver (no output, real mixer).
    void openDummy() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(AudioEngine::init(std::make_unique<eng::SdlMixerBackend>()));
    }
    // Opens the device on the disk driver; everything mixed is appended to the returned file.
    std::string openDisk() {
        const std::string file = dir_ + "/out" + std::to_string(diskRuns_++) + ".raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        EXPECT_TRUE(AudioEngine::init(std::make_unique<eng::SdlMixerBackend>()));
        return file;
    }
    // Closes the device and reads what it wrote: interleaved stereo 16-bit frames.
    static std::vector<int16_t> closeAndRead(const std::string& file) {
        AudioEngine::shutdown();
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> s(bytes.size() / 2);
        std::memcpy(s.data(), bytes.data(), s.size() * 2);
        return s;
    }
    static void wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    std::string dir_;
    int diskRuns_ = 0;
};

int peak(const std::vector<int16_t>& s, size_t first, size_t step) {
    int p = 0;
    for (size_t i = first; i < s.size(); i += step) p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

// Frames between the first and the last non-silent frame.
size_t soundingFrames(const std::vector<int16_t>& s) {
    size_t first = SIZE_MAX, last = 0;
    for (size_t f = 0; f * 2 + 1 < s.size(); ++f) {
        if (s[f * 2] != 0 || s[f * 2 + 1] != 0) {
            first = std::min(first, f);
            last = f;
        }
    }
    return first == SIZE_MAX ? 0 : last - first + 1;
}

}  // namespace

TEST_F(AudioTest, EveryCallIsReportedWithTheLoggedFields) {
    openDummy();
    TraceLog log;
    AudioEngine::playBackgroundMusic("tone.mp3", true);
    AudioEngine::setBackgroundMusicVolume(0.2f);
    const unsigned a = AudioEngine::playEffect("tone.wav");
    const unsigned b = AudioEngine::playEffect("tone.wav", true);
    AudioEngine::stopEffect(b);
    AudioEngine::setEffectsVolume(0.0f);
    AudioEngine::pauseBackgroundMusic();
    AudioEngine::pauseAllEffects();
    AudioEngine::resumeBackgroundMusic();
    AudioEngine::resumeAllEffects();
    AudioEngine::stopAllEffects();

    std::vector<std::string> names;
    for (const auto& e : log.events) names.push_back(e.ev);
    EXPECT_EQ(names, (std::vector<std::string>{"music", "volume", "effect", "effect", "effect_stop", "volume",
                                               "music_pause", "effects_pause_all", "music_resume",
                                               "effects_resume_all", "effects_stop_all"}));
    EXPECT_EQ(log.events[0].fields, (json{{"file", "tone.mp3"}, {"loop", true}}));
    // 0.2f is logged as the decimal the game wrote, not as 0.20000000298...
    EXPECT_EQ(log.events[1].fields.dump(), R"({"channel":"music","value":0.2})");
    EXPECT_EQ(log.events[2].fields, (json{{"file", "tone.wav"}, {"id", a}, {"loop", false}}));
    EXPECT_EQ(log.events[3].fields, (json{{"file", "tone.wav"}, {"id", b}, {"loop", true}}));
    EXPECT_EQ(log.events[4].fields, (json{{"id", b}}));
    EXPECT_EQ(log.events[5].fields, (json{{"channel", "effects"}, {"value", 0}}));
    for (size_t i = 6; i < log.events.size(); ++i) EXPECT_TRUE(log.events[i].fields.empty()) << names[i];
}

TEST_F(AudioTest, IdsAreUniqueAndNonZeroEvenForMissingFilesAndWithoutADevice) {
    std::set<unsigned> ids;
    {
        TraceLog log;
        ids.insert(AudioEngine::playEffect("tone.wav"));  // device not open yet
        EXPECT_EQ(log.events.size(), 1u);
    }
    openDummy();
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) ids.insert(AudioEngine::playEffect("no_such_sound_xyz.mp3"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    for (int i = 0; i < 5; ++i) ids.insert(AudioEngine::playEffect("tone.wav"));
    EXPECT_EQ(ids.size(), 9u);
    EXPECT_EQ(ids.count(0u), 0u);
    // The missing file is named in the log exactly once and plays nothing.
    size_t mentions = 0;
    for (size_t p = err.find("no_such_sound_xyz.mp3"); p != std::string::npos;
         p = err.find("no_such_sound_xyz.mp3", p + 1))
        ++mentions;
    EXPECT_EQ(mentions, 1u);
}

TEST_F(AudioTest, CorruptFileIsSilenceNotACrash) {
    { std::ofstream(dir_ + "/broken.mp3") << "this is not audio at all"; }
    openDummy();
    const unsigned id = AudioEngine::playEffect("broken.mp3", true);
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(id));
    AudioEngine::playBackgroundMusic("broken.mp3", true);  // survives too
    AudioEngine::stopEffect(id);
}

TEST_F(AudioTest, StopByIdStopsOnlyThatEffectEvenAfterItsChannelIsReused) {
    openDummy();
    const unsigned a = AudioEngine::playEffect("tone.wav", true);
    ASSERT_TRUE(AudioEngine::isEffectPlaying(a));
    AudioEngine::stopEffect(a);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(a));
    const unsigned b = AudioEngine::playEffect("tone.wav", true);  // takes the freed channel
    const unsigned c = AudioEngine::playEffect("tone.wav", true);
    AudioEngine::stopEffect(a);  // a stale id must not hit the effect now on its channel
    EXPECT_TRUE(AudioEngine::isEffectPlaying(b));
    AudioEngine::stopEffect(c);
    EXPECT_TRUE(AudioEngine::isEffectPlaying(b));
    EXPECT_FALSE(AudioEngine::isEffectPlaying(c));
    AudioEngine::stopAllEffects();
    EXPECT_FALSE(AudioEngine::isEffectPlaying(b));
}

TEST_F(AudioTest, MoreEffectsThanMixerChannelsAllPlay) {
    openDummy();
    std::vector<unsigned> ids;
    for (int i = 0; i < 80; ++i) ids.push_back(AudioEngine::playEffect("tone.wav", true));
    for (unsigned id : ids) EXPECT_TRUE(AudioEngine::isEffectPlaying(id)) << id;
}

TEST_F(AudioTest, VolumesAreClampedAndKept) {
    AudioEngine::setBackgroundMusicVolume(1.7f);
    EXPECT_EQ(AudioEngine::getBackgroundMusicVolume(), 1.0f);
    AudioEngine::setEffectsVolume(-3.0f);
    EXPECT_EQ(AudioEngine::getEffectsVolume(), 0.0f);
    AudioEngine::setEffectsVolume(std::nanf(""));
    EXPECT_EQ(AudioEngine::getEffectsVolume(), 0.0f);
    openDummy();  // volumes set before the device opens survive its opening
    EXPECT_EQ(AudioEngine::getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(AudioEngine::getEffectsVolume(), 0.0f);
}

// --- real output ----------------------------------------------------------------------------

TEST_F(AudioTest, EffectAtVolumeOneIsHeardAndAtVolumeZeroIsSilent) {
    struct Case {
        float volume;
        bool heard;
    };
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.volume);
        const std::string file = openDisk();
        AudioEngine::setEffectsVolume(c.volume);
        AudioEngine::playEffect("tone.wav");
        wait(450);
        const auto s = closeAndRead(file);
        ASSERT_GT(s.size(), 44100u / 4);  // the driver ran for the whole tone
        if (c.heard) {
            // A 0.5 amplitude tone on both channels, nearly unchanged by the mixer.
            EXPECT_GT(peak(s, 0, 2), 14000);
            EXPECT_GT(peak(s, 1, 2), 14000);
            EXPECT_NEAR(static_cast<double>(soundingFrames(s)), 0.25 * 44100, 0.25 * 44100 * 0.02);
        } else {
            EXPECT_EQ(peak(s, 0, 1), 0);
        }
    }
}

TEST_F(AudioTest, DecodedEffectsAreKeptByName) {
    // Once an effect has been decoded, its file is not needed again: removed from the disk,
    // it still plays, and at full length. A file never played before is not found.
    writeToneWav(dir_ + "/kept.wav", 0.25);
    writeToneWav(dir_ + "/gone.wav", 0.25);
    const std::string file = openDisk();
    AudioEngine::setEffectsVolume(0.0f);
    AudioEngine::playEffect("kept.wav");  // decoded now, heard at volume 0
    fs::remove(dir_ + "/kept.wav");
    fs::remove(dir_ + "/gone.wav");
    AudioEngine::stopAllEffects();
    AudioEngine::setEffectsVolume(1.0f);
    ::testing::internal::CaptureStderr();
    AudioEngine::playEffect("gone.wav");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("gone.wav"), std::string::npos) << "the missing file is reported: " << err;
    AudioEngine::playEffect("kept.wav");
    wait(450);
    const auto s = closeAndRead(file);
    EXPECT_GT(peak(s, 0, 2), 14000);
    EXPECT_NEAR(static_cast<double>(soundingFrames(s)), 0.25 * 44100, 0.25 * 44100 * 0.02);
}

TEST_F(AudioTest, PitchTwoPlaysInHalfTheTime) {
    const std::string file = openDisk();
    AudioEngine::playEffect("tone.wav", false, 2.0f);
    wait(400);
    const auto s = closeAndRead(file);
    EXPECT_NEAR(static_cast<double>(soundingFrames(s)), 0.125 * 44100, 0.125 * 44100 * 0.03);
    EXPECT_GT(peak(s, 0, 2), 14000);
}

TEST_F(AudioTest, PanAndGainShapeTheChannels) {
    struct Case {
        float pan, gain;
        int leftMin, leftMax, rightMin, rightMax;
    };
    const Case cases[] = {
        {-1.0f, 1.0f, 14000, 17000, 0, 0},     // hard left
        {1.0f, 1.0f, 0, 0, 14000, 17000},      // hard right
        {0.0f, 0.5f, 7000, 8500, 7000, 8500},  // centred at half gain
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pan " << c.pan << " gain " << c.gain);
        const std::string file = openDisk();
        AudioEngine::playEffect("tone.wav", false, 1.0f, c.pan, c.gain);
        wait(350);
        const auto s = closeAndRead(file);
        EXPECT_GE(peak(s, 0, 2), c.leftMin);
        EXPECT_LE(peak(s, 0, 2), c.leftMax);
        EXPECT_GE(peak(s, 1, 2), c.rightMin);
        EXPECT_LE(peak(s, 1, 2), c.rightMax);
    }
}

TEST_F(AudioTest, MutingStoppingAndPausingSilenceAPlayingLoop) {
    // Each action is taken while a looping effect sounds; what is mixed afterwards must be silent.
    const std::vector<std::pair<const char*, void (*)(unsigned)>> actions = {
        {"volume 0", [](unsigned) { AudioEngine::setEffectsVolume(0.0f); }},
        {"stop by id", [](unsigned id) { AudioEngine::stopEffect(id); }},
        {"stop all", [](unsigned) { AudioEngine::stopAllEffects(); }},
        {"pause all", [](unsigned) { AudioEngine::pauseAllEffects(); }},
    };
    for (const auto& [name, act] : actions) {
        SCOPED_TRACE(name);
        const std::string file = openDisk();
        AudioEngine::setEffectsVolume(1.0f);
        const unsigned id = AudioEngine::playEffect("tone.wav", true);
        wait(200);
        act(id);
        wait(250);
        const auto s = closeAndRead(file);
        ASSERT_GT(s.size(), 2u * 44100 / 4);
        EXPECT_GT(peak(s, 0, 2), 14000);  // heard before
        // The last 0.1 s (well after the action, past the device's buffering) is silent.
        const std::vector<int16_t> tail(s.end() - 2 * 4410, s.end());
        EXPECT_EQ(peak(tail, 0, 1), 0);
    }
}

TEST_F(AudioTest, ResumedEffectsAreHeardAgain) {
    const std::string file = openDisk();
    AudioEngine::playEffect("tone.wav", true);
    AudioEngine::pauseAllEffects();
    wait(150);
    AudioEngine::resumeAllEffects();
    wait(200);
    const auto s = closeAndRead(file);
    const std::vector<int16_t> tail(s.end() - 2 * 4410, s.end());
    EXPECT_GT(peak(tail, 0, 2), 14000);
}

TEST_F(AudioTest, Mp3MusicLoopsAtItsVolumeAndPauses) {
    // tone.mp3 is a 0.3 s 440 Hz tone at half amplitude.
    const std::string file = openDisk();
    AudioEngine::setBackgroundMusicVolume(1.0f);
    AudioEngine::playBackgroundMusic("tone.mp3", true);
    wait(700);  // longer than the file: only a loop keeps it sounding
    const auto loud = closeAndRead(file);
    const std::vector<int16_t> loudTail(loud.end() - 2 * 4410, loud.end());
    EXPECT_GT(peak(loudTail, 0, 2), 12000);

    const std::string file2 = openDisk();
    AudioEngine::setBackgroundMusicVolume(0.2f);
    AudioEngine::playBackgroundMusic("tone.mp3", true);
    wait(300);
    AudioEngine::pauseBackgroundMusic();
    wait(250);
    const auto quiet = closeAndRead(file2);
    const int p = peak(quiet, 0, 2);
    EXPECT_GT(p, 2000);
    EXPECT_LT(p, 4000);  // a fifth of the full level
    const std::vector<int16_t> pausedTail(quiet.end() - 2 * 4410, quiet.end());
    EXPECT_EQ(peak(pausedTail, 0, 1), 0);
}

namespace {

// The largest step between neighbouring samples in frames [from, to), or its quantile.
int largestStep(const std::vector<int16_t>& s, size_t from, size_t to, double quantile = 1.0) {
    std::vector<int> steps;
    for (size_t f = std::max<size_t>(from, 1); f < to && 2 * f + 1 < s.size(); ++f)
        for (size_t c = 0; c < 2; ++c) steps.push_back(std::abs(s[2 * f + c] - s[2 * (f - 1) + c]));
    if (steps.empty()) return 0;
    std::sort(steps.begin(), steps.end());
    return steps[std::min(steps.size() - 1,
                          static_cast<size_t>(quantile * static_cast<double>(steps.size())))];
}

}  // namespace

// The game's loudest moment through SDL2_mixer as it is heard: three tool loops, the sparkle,
// a reaction, the injection and the music at full volume at once. The mixer's channels sum
// with headroom and the post-mix limiter holds the output under full scale.
TEST_F(AudioTest, TheWorstCaseNeverReachesFullScale) {
    eng::FileUtils::instance().setSearchPaths({TC_ASSET_DIR});
    const std::string file = openDisk();
    AudioEngine::setBackgroundMusicVolume(1.0f);
    AudioEngine::playBackgroundMusic("BG_Sound.mp3", true);
    for (const char* loop : {"Tool12.mp3", "Tool2.mp3", "vakuumCleaner.mp3"})
        AudioEngine::playEffect(loop, true);
    for (const char* shot : {"object_tap_sparkle.mp3", "char_expr4.mp3", "sc6_injection.mp3"})
        AudioEngine::playEffect(shot);
    wait(700);
    const auto s = closeAndRead(file);
    ASSERT_GT(s.size(), 2u * 44100 / 2);
    size_t full = 0;
    for (int16_t v : s) full += v >= 32767 || v <= -32767 ? 1 : 0;
    EXPECT_EQ(full, 0u) << "samples at full scale";
    EXPECT_GT(peak(s, 0, 1), 16384) << "the mix is loud: the limiter is what holds it";
}

// A held loop stopped through SDL2_mixer: its end fades, no larger a step than its own. (A
// steady tone: a cut in one sample lands far from its zero crossings nearly every time.)
TEST_F(AudioTest, AStoppedLoopEndsWithoutAClick) {
    const std::string file = openDisk();
    const unsigned id = AudioEngine::playEffect("tone.wav", true);
    wait(400);
    AudioEngine::stopEffect(id);
    wait(250);
    const auto s = closeAndRead(file);
    size_t last = 0;
    for (size_t f = 0; 2 * f + 1 < s.size(); ++f)
        if (s[2 * f] != 0 || s[2 * f + 1] != 0) last = f;
    ASSERT_GT(last, 44100u / 4) << "the loop was not heard";
    const int own = largestStep(s, 1, last - 2000, 0.999);
    // Its last 30 ms, and the step into the silence after it.
    EXPECT_LE(largestStep(s, last - 1323, last + 2), own);
}

namespace {

// The silent stretch in the middle of a recording: the last sounding frame before it and the
// first after it (0, 0 when there is none of at least `frames` frames).
std::pair<size_t, size_t> silentGap(const std::vector<int16_t>& s, size_t frames) {
    size_t run = 0;
    bool heard = false;
    for (size_t f = 0; 2 * f + 1 < s.size(); ++f) {
        const bool silent = s[2 * f] == 0 && s[2 * f + 1] == 0;
        if (!silent) {
            if (heard && run >= frames) return {f - run - 1, f};
            heard = true;
            run = 0;
        } else if (heard) {
            ++run;
        }
    }
    return {0, 0};
}

}  // namespace

// Pausing and resuming through SDL2_mixer, as the app does when it goes to the background and
// comes back: the sound fades out into the pause and fades in again after it, with no step
// larger than the tone's own 99.9th-percentile step on either side.
TEST_F(AudioTest, PauseAndResumeMakeNoClick) {
    const struct {
        const char* what;
        bool music;
        void (*pause)();
        void (*resume)();
    } cases[] = {
        {"effects", false, [] { AudioEngine::pauseAllEffects(); }, [] { AudioEngine::resumeAllEffects(); }},
        {"music", true, [] { AudioEngine::pauseBackgroundMusic(); },
         [] { AudioEngine::resumeBackgroundMusic(); }},
        {"both, as the app in the background", true,
         [] {
             AudioEngine::pauseBackgroundMusic();
             AudioEngine::pauseAllEffects();
         },
         [] {
             AudioEngine::resumeBackgroundMusic();
             AudioEngine::resumeAllEffects();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = openDisk();
        AudioEngine::setBackgroundMusicVolume(1.0f);
        if (c.music)
            AudioEngine::playBackgroundMusic("tone.wav", true);
        else
            AudioEngine::playEffect("tone.wav", true);
        wait(400);
        c.pause();
        wait(300);
        c.resume();
        wait(400);
        const auto s = closeAndRead(file);
        const auto [before, after] = silentGap(s, 4410);
        ASSERT_GT(before, 44100u / 4) << "no pause heard";
        ASSERT_GT(s.size() / 2, after + 8820) << "nothing heard after the resume";
        const int own = largestStep(s, 1, before - 2000, 0.999);
        ASSERT_GT(own, 1000) << "the tone was not heard";
        // The last 30 ms into the pause, and the first 30 ms out of it.
        EXPECT_LE(largestStep(s, before - 1323, before + 2), own) << "a click at the pause";
        EXPECT_LE(largestStep(s, after - 1, after + 1323), own) << "a click at the resume";
    }
}
