// The audio engine's front, which every backend shares: what it hands a backend (arguments
// checked, volumes in force, ids), and what the game sees when a backend cannot open.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "eng/audio/AudioEngine.h"
#include "eng/base/Trace.h"

using eng::AudioEngine;

namespace {

// Writes down every call it gets.
class RecordingBackend final : public eng::AudioBackend {
  public:
    // The log is borrowed, not owned: it must outlive this backend, which the engine takes over at
    // init. With opens false, open() fails.
    explicit RecordingBackend(std::vector<std::string>* log, bool opens = true) : log_(log), opens_(opens) {}
    // The comma operator logs first and then gives the result, so a refused open still leaves
    // "open" in the log.
    bool open() override { return note("open"), opens_; }
    void close() override { note("close"); }
    void playMusic(const std::string& f, bool loop, float v) override {
        note("music " + f + (loop ? " loop " : " once ") + num(v));
    }
    void stopMusic() override { note("stopMusic"); }
    void pauseMusic() override { note("pauseMusic"); }
    void resumeMusic() override { note("resumeMusic"); }
    void setMusicVolume(float v) override { note("musicVolume " + num(v)); }
    void playEffect(unsigned id, const std::string& f, bool loop, float pitch, float pan, float gain,
                    float volume) override {
        lastId = id;
        note("effect " + f + (loop ? " loop" : " once") + " pitch " + num(pitch) + " pan " + num(pan) +
             " gain " + num(gain) + " at " + num(volume));
    }
    void stopEffect(unsigned id) override { note("stop " + std::to_string(id)); }
    void stopAllEffects() override { note("stopAll"); }
    void pauseAllEffects() override { note("pauseAll"); }
    void resumeAllEffects() override { note("resumeAll"); }
    void setEffectsVolume(float v) override { note("effectsVolume " + num(v)); }
    void preloadEffect(const std::string& f) override { note("preload " + f); }
    // Only the latest effect counts as playing, and neither a stop nor close() resets lastId. Ask
    // about an older id and the answer is false.
    bool isEffectPlaying(unsigned id) override { return id == lastId; }
    unsigned lastId = 0;

  private:
    void note(const std::string& s) { log_->push_back(s); }
    // %g keeps six significant digits and drops trailing zeros, so 1.0f prints as "1", and 0.2f as
    // "0.2" although widening it to double shows its rounding error.
    static std::string num(float v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
        return b;
    }
    std::vector<std::string>* log_;
    bool opens_;
};

class AudioFrontTest : public ::testing::Test {
  protected:
    // The engine's state is static and would carry over into the next test. Shutting down first
    // closes the backend while calls still exists, and keeps the two volume resets out of the log.
    void TearDown() override {
        AudioEngine::shutdown();
        AudioEngine::setEffectsVolume(1.0f);
        AudioEngine::setBackgroundMusicVolume(1.0f);
    }
    std::vector<std::string> calls;
};

TEST_F(AudioFrontTest, TheBackendGetsCheckedArgumentsAndTheVolumesInForce) {
    AudioEngine::setBackgroundMusicVolume(0.2f);
    AudioEngine::setEffectsVolume(7.0f);  // clamped to 1 before any backend exists
    ASSERT_TRUE(AudioEngine::init(std::make_unique<RecordingBackend>(&calls)));
    // Volumes set before init are handed over right after open, so a backend starts at the level
    // in force and not at its own default.
    EXPECT_EQ(calls, (std::vector<std::string>{"open", "musicVolume 0.2", "effectsVolume 1"}));
    calls.clear();
    AudioEngine::playBackgroundMusic("BG_Sound.mp3", true);
    AudioEngine::setEffectsVolume(0.5f);
    AudioEngine::playEffect("a.mp3");
    // A NaN pan falls back to the centre, 0, and a gain of 3 is cut to 1.
    AudioEngine::playEffect("b.mp3", true, 0.0f, std::nanf(""), 3.0f);  // pitch 0 means normal
    // Each value lies past a limit: pitch 20 becomes 8, pan -4 becomes -1 and gain -1 becomes 0.
    AudioEngine::playEffect("c.mp3", false, 20.0f, -4.0f, -1.0f);
    // Only the pitch is out of range here, raised from 0.01 to 0.125; pan and gain pass through
    // unchanged.
    AudioEngine::playEffect("d.mp3", false, 0.01f, 0.25f, 0.5f);
    const unsigned id = AudioEngine::playEffect("e.mp3");
    EXPECT_TRUE(AudioEngine::isEffectPlaying(id));
    AudioEngine::stopEffect(0);  // no effect has id 0: not passed on
    AudioEngine::stopEffect(id);
    AudioEngine::pauseBackgroundMusic();
    AudioEngine::pauseAllEffects();
    AudioEngine::resumeBackgroundMusic();
    AudioEngine::resumeAllEffects();
    AudioEngine::stopAllEffects();
    AudioEngine::preloadEffect("f.mp3");
    AudioEngine::stopBackgroundMusic();
    // The whole log is compared, so order counts and an extra call fails too, such as a "stop 0".
    // The id is put in at run time because the front chooses it.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "music BG_Sound.mp3 loop 0.2",
                         "effectsVolume 0.5",
                         "effect a.mp3 once pitch 1 pan 0 gain 1 at 0.5",
                         "effect b.mp3 loop pitch 1 pan 0 gain 1 at 0.5",
                         "effect c.mp3 once pitch 8 pan -1 gain 0 at 0.5",
                         "effect d.mp3 once pitch 0.125 pan 0.25 gain 0.5 at 0.5",
                         "effect e.mp3 once pitch 1 pan 0 gain 1 at 0.5",
                         "stop " + std::to_string(id),
                         "pauseMusic",
                         "pauseAll",
                         "resumeMusic",
                         "resumeAll",
                         "stopAll",
                         "preload f.mp3",
                         "stopMusic",
                     }));
    calls.clear();
    AudioEngine::shutdown();
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
    EXPECT_FALSE(AudioEngine::isOpen());
    // The recorder never forgets its last id, so this answer has to come from the front.
    EXPECT_FALSE(AudioEngine::isEffectPlaying(id));
}

TEST_F(AudioFrontTest, ABackendThatCannotOpenLeavesTheGameSilentWithIdsAndReports) {
    std::vector<std::string> events;
    // The sink holds a reference to the local events, so it must be taken out before this test
    // returns.
    eng::Trace::setSink([&](const char* ev, const nlohmann::json&) { events.emplace_back(ev); });
    EXPECT_FALSE(AudioEngine::init(std::make_unique<RecordingBackend>(&calls, false)));
    EXPECT_FALSE(AudioEngine::isOpen());
    // A set drops duplicates: five entries after five calls mean that every id was different.
    std::set<unsigned> ids;
    for (int i = 0; i < 5; ++i) ids.insert(AudioEngine::playEffect("tap.mp3"));
    AudioEngine::playBackgroundMusic("BG_Sound.mp3", true);
    eng::Trace::setSink({});
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(ids.count(0u), 0u);
    // The log holds no "close" either: a backend whose open failed is not closed.
    EXPECT_EQ(calls, std::vector<std::string>{"open"}) << "nothing reaches a backend that did not open";
    EXPECT_EQ(events, (std::vector<std::string>{"effect", "effect", "effect", "effect", "effect", "music"}));
    // The silent backend opens and plays nothing.
    ASSERT_TRUE(AudioEngine::init(std::make_unique<eng::SilentAudioBackend>()));
    // The effect loops, so it cannot count as stopped merely because a short sound has run out.
    EXPECT_FALSE(AudioEngine::isEffectPlaying(AudioEngine::playEffect("tap.mp3", true)));
}

}  // namespace
