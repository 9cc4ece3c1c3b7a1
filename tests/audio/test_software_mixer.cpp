// The phone's software mixer with the game's real sounds (decoded here by libmpg123, where the
// phone's media decoder stands): mixed sample for sample, shaped by pitch, pan, gain and the two
// volumes, looped, paused and resumed, stopped by id, every stop and change faded; its limiter
// keeping a worst case under full scale; through the audio engine with missing and broken
// files; and heard once through a real SDL device (the disk driver writes what it plays).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "AudioRecorder.h"
#include "GLTestEnv.h"
#include "eng/audio/AudioEngine.h"
#include "eng/audio/SdlAudioOutput.h"
#include "eng/audio/SoftwareMixer.h"
#include "eng/base/FileUtils.h"

using eng::PcmSound;
using eng::SoftwareMixer;

namespace {

std::shared_ptr<const PcmSound> decoded(const std::string& file) {
    auto pcm = std::make_shared<PcmSound>();
    std::string why;
    desktop::Mpg123Decoder dec;
    if (dec.decode(file, *pcm, why) != eng::SoundDecoder::Result::Ok) return nullptr;
    return pcm;
}

class MixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::FileUtils::instance().setDefaultRoot(TC_ASSET_DIR);
        tap = decoded("tap.mp3");  // the button sound: mono, 44.1 kHz
        ASSERT_TRUE(tap) << "tap.mp3 could not be decoded";
        ASSERT_EQ(tap->channels, 1);
        ASSERT_EQ(tap->rate, 44100);
        n = tap->frames();
        ASSERT_GT(n, 4000u);
    }
    // The next frames of the mix.
    std::vector<int16_t> mix(size_t frames) {
        std::vector<int16_t> out(frames * 2, 12345);
        mixer.mix(out.data(), static_cast<int>(frames));
        return out;
    }
    static int peak(const std::vector<int16_t>& s, size_t channel) {
        int p = 0;
        for (size_t i = channel; i < s.size(); i += 2) p = std::max(p, std::abs(static_cast<int>(s[i])));
        return p;
    }
    static size_t sounding(const std::vector<int16_t>& s) {
        size_t last = 0;
        for (size_t f = 0; f * 2 < s.size(); ++f)
            if (s[f * 2] != 0 || s[f * 2 + 1] != 0) last = f + 1;
        return last;
    }
    SoftwareMixer mixer{44100};
    std::shared_ptr<const PcmSound> tap;
    size_t n = 0;
};

TEST_F(MixerTest, AnEffectPlaysSampleForSampleOnBothChannelsThenEnds) {
    mixer.playEffect(1, tap, false, 1.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(mixer.isEffectPlaying(1));
    const auto out = mix(n + 200);
    for (size_t f = 0; f < n; ++f) {
        ASSERT_EQ(out[2 * f], tap->samples[f]) << f;
        ASSERT_EQ(out[2 * f + 1], tap->samples[f]) << f;
    }
    for (size_t f = n; f < n + 200; ++f) ASSERT_EQ(out[2 * f], 0) << "after the end, at " << f;
    EXPECT_FALSE(mixer.isEffectPlaying(1));
}

TEST_F(MixerTest, PitchPanGainAndVolumeShapeTheSound) {
    int source = 0;
    for (int16_t v : tap->samples) source = std::max(source, std::abs(static_cast<int>(v)));
    struct Case {
        const char* what;
        float pitch, pan, gain, volume;
        double length;       // sounding frames, as a share of the sound's
        double left, right;  // peak of each channel, as a share of the sound's
    };
    const Case cases[] = {
        {"normal", 1, 0, 1, 1, 1.0, 1.0, 1.0},
        {"an octave up", 2, 0, 1, 1, 0.5, 1.0, 1.0},
        {"an octave down", 0.5f, 0, 1, 1, 2.0, 1.0, 1.0},
        {"hard left", 1, -1, 1, 1, 1.0, 1.0, 0.0},
        {"hard right", 1, 1, 1, 1, 1.0, 0.0, 1.0},
        {"half right", 1, 0.5f, 1, 1, 1.0, 0.5, 1.0},
        {"half gain", 1, 0, 0.5f, 1, 1.0, 0.5, 0.5},
        {"effects at 0.2", 1, 0, 1, 0.2f, 1.0, 0.2, 0.2},
        {"gain and volume", 1, 0, 0.5f, 0.5f, 1.0, 0.25, 0.25},
        {"muted", 1, 0, 1, 0, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mixer.setEffectsVolume(c.volume);
        mixer.playEffect(7, tap, false, c.pitch, c.pan, c.gain, c.volume);
        const auto out = mix(n * 3);
        EXPECT_NEAR(static_cast<double>(sounding(out)), c.length * static_cast<double>(n), 0.01 * n + 2);
        EXPECT_NEAR(peak(out, 0), c.left * source, 0.02 * source + 1);
        EXPECT_NEAR(peak(out, 1), c.right * source, 0.02 * source + 1);
        EXPECT_FALSE(mixer.isEffectPlaying(7));
    }
}

TEST_F(MixerTest, TheEffectsVolumeFadesToItsNewLevelForEffectsPlaying) {
    mixer.playEffect(1, tap, true, 1.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_GT(peak(mix(n / 2), 0), 1000);
    mixer.setEffectsVolume(0.0f);
    mix(static_cast<size_t>(mixer.fadeFrames()));
    EXPECT_EQ(peak(mix(n), 0), 0);
    mixer.setEffectsVolume(1.0f);
    EXPECT_GT(peak(mix(n), 0), 1000);
    EXPECT_TRUE(mixer.isEffectPlaying(1)) << "a muted loop keeps playing";
}

TEST_F(MixerTest, ALoopWrapsAndStopsOnlyWhenStoppedById) {
    mixer.playEffect(1, tap, true, 1.0f, 0.0f, 1.0f, 1.0f);
    mixer.playEffect(2, tap, true, 1.0f, 0.0f, 1.0f, 1.0f);
    mixer.stopEffect(2);
    mixer.stopEffect(99);  // no such effect
    const auto out = mix(n * 2 + 10);
    for (size_t f = 0; f < n + 10; ++f) ASSERT_EQ(out[2 * (n + f)], tap->samples[f % n]) << "loop at " << f;
    EXPECT_TRUE(mixer.isEffectPlaying(1));
    EXPECT_FALSE(mixer.isEffectPlaying(2));
    for (unsigned id = 10; id < 90; ++id) mixer.playEffect(id, tap, true, 1.0f, 0.0f, 0.01f, 1.0f);
    EXPECT_EQ(mixer.effectCount(), 81u);
    mixer.stopAllEffects();
    EXPECT_EQ(mixer.effectCount(), 0u);
    EXPECT_FALSE(mixer.isEffectPlaying(1)) << "stopped at once, though its fade is still heard";
    mix(static_cast<size_t>(mixer.fadeFrames()));
    EXPECT_EQ(peak(mix(100), 0), 0);
}

TEST_F(MixerTest, PausedEffectsWaitAndGoOnWhereTheyWere) {
    mixer.playEffect(1, tap, false, 1.0f, -1.0f, 1.0f, 1.0f);  // left only
    mix(1000);
    mixer.pauseAllEffects();
    EXPECT_TRUE(mixer.isEffectPlaying(1)) << "paused is still playing";
    mixer.playEffect(2, tap, false, 1.0f, 1.0f, 1.0f, 1.0f);  // started while paused: right only
    const auto fade = static_cast<size_t>(mixer.fadeFrames());
    const auto pausing = mix(fade);  // the left fades out as it goes on
    const auto paused = mix(500);
    EXPECT_EQ(peak(paused, 0), 0);
    EXPECT_GT(peak(pausing, 1) + peak(paused, 1), 1000);
    mixer.resumeAllEffects();
    // It fades in again and goes on after what its fade-out played.
    const auto resumed = mix(fade + 200);
    for (size_t f = fade; f < fade + 200; ++f) ASSERT_EQ(resumed[2 * f], tap->samples[1000 + fade + f]) << f;
}

TEST_F(MixerTest, MusicLoopsAtItsVolumePausesAndIsReplaced) {
    auto tone = std::make_shared<PcmSound>();
    tone->rate = 22050;  // half the output's rate: every frame lasts two output frames
    tone->channels = 2;
    for (int i = 0; i < 100; ++i) tone->samples.insert(tone->samples.end(), {10000, -10000});
    mixer.playMusic(tone, true, 0.5f);
    const auto fade = static_cast<size_t>(mixer.fadeFrames());
    auto out = mix(fade + 1000);  // it fades in, then five times the tone's length
    EXPECT_LT(std::abs(out[0]), 50) << "music starts with a fade";
    EXPECT_EQ(out[2 * fade], 5000);
    EXPECT_EQ(out[2 * fade + 1], -5000);
    EXPECT_EQ(out[2 * (fade + 999)], 5000) << "the loop goes on";
    mixer.setMusicVolume(0.2f);
    mix(fade);
    EXPECT_EQ(mix(1)[0], 2000);
    mixer.pauseMusic();
    mix(fade);
    EXPECT_EQ(peak(mix(100), 0), 0);
    mixer.resumeMusic();
    mix(fade);
    EXPECT_EQ(mix(1)[0], 2000);
    mixer.setMusicVolume(1.0f);
    mixer.playMusic(tap, false, 1.0f);
    out = mix(n + 10);
    EXPECT_EQ(out[2 * (fade + 100)], tap->samples[fade + 100]) << "the old music faded out, the new one in";
    EXPECT_EQ(out[2 * (n + 5)], 0) << "music that does not loop ends";
}

// The largest step between neighbouring samples of either channel (99.9th percentile or max).
int stepAt(const std::vector<int16_t>& s, size_t from, size_t to, double quantile) {
    std::vector<int> steps;
    for (size_t f = std::max<size_t>(from, 1); f < to && 2 * f + 1 < s.size(); ++f)
        for (size_t c = 0; c < 2; ++c) steps.push_back(std::abs(s[2 * f + c] - s[2 * (f - 1) + c]));
    if (steps.empty()) return 0;
    std::sort(steps.begin(), steps.end());
    return steps[std::min(steps.size() - 1,
                          static_cast<size_t>(quantile * static_cast<double>(steps.size())))];
}

// Nothing stops, pauses or changes in one sample: at every such moment the largest step of the
// mix is no larger than the sound's own 99.9th-percentile step while it plays undisturbed. (For
// a replaced reaction the new one, mixed on its own, is taken out of the mix first: what is
// left is the old one's end.)
TEST_F(MixerTest, NothingStopsOrChangesInOneSample) {
    auto buzz = decoded("Tool12.mp3"), ouch = decoded("char_expr4.mp3"), giggle = decoded("char_expr3.mp3");
    auto music = decoded("BG_Sound.mp3");
    ASSERT_TRUE(buzz && ouch && giggle && music);
    struct Case {
        const char* what;
        std::function<void(SoftwareMixer&)> start, act;
        std::function<void(SoftwareMixer&)> others = [](SoftwareMixer&) {};  // what starts with the stop
    };
    const Case cases[] = {
        {"a held tool is lifted", [&](SoftwareMixer& m) { m.playEffect(1, buzz, true, 1, 0, 1, 1); },
         [](SoftwareMixer& m) { m.stopEffect(1); }},
        {"every sound is stopped",
         [&](SoftwareMixer& m) {
             m.playEffect(1, buzz, true, 1, 0, 1, 1);
             m.playEffect(2, ouch, false, 1, 0, 1, 1);
         },
         [](SoftwareMixer& m) { m.stopAllEffects(); }},
        {"a reaction replaces the one before",
         [&](SoftwareMixer& m) { m.playEffect(1, ouch, false, 1, 0, 1, 1); },
         [&](SoftwareMixer& m) {
             m.stopEffect(1);
             m.playEffect(2, giggle, false, 1, 0, 1, 1);
         },
         [&](SoftwareMixer& m) { m.playEffect(2, giggle, false, 1, 0, 1, 1); }},
        {"the effects pause", [&](SoftwareMixer& m) { m.playEffect(1, buzz, true, 1, 0, 1, 1); },
         [](SoftwareMixer& m) { m.pauseAllEffects(); }},
        {"the effects are muted", [&](SoftwareMixer& m) { m.playEffect(1, buzz, true, 1, 0, 1, 1); },
         [](SoftwareMixer& m) { m.setEffectsVolume(0); }},
        {"the music stops", [&](SoftwareMixer& m) { m.playMusic(music, true, 1); },
         [](SoftwareMixer& m) { m.stopMusic(); }},
        {"the music is replaced", [&](SoftwareMixer& m) { m.playMusic(music, true, 1); },
         [&](SoftwareMixer& m) { m.playMusic(buzz, true, 1); }},
    };
    // The moment comes where the sound is at its loudest between 0.2 and 0.3 s (in the
    // reaction's vowel, in the buzz): there a stop in one sample would jump the most.
    const size_t after = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoftwareMixer alone{44100}, acted{44100}, others{44100};
        c.start(alone);
        c.start(acted);
        std::vector<int16_t> a(2 * (13230 + after));
        alone.mix(a.data(), static_cast<int>(a.size() / 2));
        size_t at = 8820;
        for (size_t f = 8820; f < 13230; ++f)
            if (std::abs(a[2 * f]) > std::abs(a[2 * at])) at = f;
        std::vector<int16_t> b(2 * (at + after)), o(2 * (at + after));
        acted.mix(b.data(), static_cast<int>(at));
        c.act(acted);
        acted.mix(b.data() + 2 * at, static_cast<int>(after));
        others.mix(o.data(), static_cast<int>(at));
        c.others(others);
        others.mix(o.data() + 2 * at, static_cast<int>(after));
        for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<int16_t>(b[i] - o[i]);
        const int own = stepAt(a, 1, a.size() / 2, 0.999);
        const int atStop = stepAt(b, at - 1, at + after, 1.0);
        EXPECT_GT(own, 0);
        EXPECT_LE(atStop, own) << "a step of " << atStop << " where the sound's own steps reach " << own;
    }
}

// The worst case the game can make: the three loudest tool loops, the sparkle, a reaction and
// the music at full volume all at once. The limiter keeps every sample under full scale.
TEST_F(MixerTest, TheWorstCaseNeverReachesFullScale) {
    const char* loud[] = {"Tool12.mp3",     "Tool2.mp3",        "vakuumCleaner.mp3", "object_tap_sparkle.mp3",
                          "char_expr4.mp3", "sc6_injection.mp3"};
    unsigned id = 1;
    for (const char* f : loud) {
        auto s = decoded(f);
        ASSERT_TRUE(s) << f;
        mixer.playEffect(id++, s, std::string(f).find("Tool") == 0 || f[0] == 'v', 1, 0, 1, 1);
    }
    auto music = decoded("BG_Sound.mp3");
    ASSERT_TRUE(music);
    mixer.playMusic(music, true, 1.0f);
    const auto out = mix(44100);
    size_t full = 0;
    for (int16_t v : out) full += v >= 32767 || v <= -32767 ? 1 : 0;
    EXPECT_EQ(full, 0u) << "samples at full scale";
    int p = 0;
    for (int16_t v : out) p = std::max(p, std::abs(static_cast<int>(v)));
    EXPECT_LT(p, 32768 * 0.97);
    EXPECT_GT(p, 32768 * 0.5) << "the mix is loud: the limiter is what holds it";
}

// Through the audio engine, as the phone plays: decoded once, missing and broken files silent.
TEST_F(MixerTest, TheBackendDecodesOnceAndSurvivesMissingAndBrokenFiles) {
    const std::string dir = eng::test::makeTempDir("mixer");
    { std::ofstream(dir + "broken.mp3") << "this is not audio at all"; }
    eng::FileUtils::instance().setSearchPaths({dir});
    // An output that nothing pulls: the test mixes by hand.
    struct HandOutput final : eng::AudioOutput {
        bool start(int, Pull) override { return true; }
        void stop() override {}
        void setHeld(bool) override {}
    };
    auto backend = std::make_unique<eng::MixerBackend>(std::make_unique<desktop::Mpg123Decoder>(),
                                                       std::make_unique<HandOutput>());
    eng::MixerBackend* b = backend.get();
    ASSERT_TRUE(eng::AudioEngine::init(std::move(backend)));
    const size_t reads = eng::FileUtils::instance().readCount("tap.mp3");
    ::testing::internal::CaptureStderr();
    unsigned last = 0;
    for (int i = 0; i < 3; ++i) {
        last = eng::AudioEngine::playEffect("tap.mp3");
        eng::AudioEngine::playEffect("no_such_sound.mp3");
        EXPECT_FALSE(eng::AudioEngine::isEffectPlaying(eng::AudioEngine::playEffect("broken.mp3", true)));
        eng::AudioEngine::playBackgroundMusic("broken.mp3", true);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(eng::FileUtils::instance().readCount("tap.mp3"), reads + 1) << "decoded once";
    EXPECT_TRUE(eng::AudioEngine::isEffectPlaying(last));
    std::vector<int16_t> out(2 * 256);
    b->mixer().mix(out.data(), 256);
    EXPECT_GT(peak(out, 0), 0);
    auto mentions = [&](const std::string& what) {
        size_t k = 0;
        for (size_t at = err.find(what); at != std::string::npos; at = err.find(what, at + 1)) ++k;
        return k;
    };
    EXPECT_EQ(mentions("no_such_sound.mp3"), 1u) << err;
    EXPECT_EQ(mentions("broken.mp3"), 1u) << err;
    eng::AudioEngine::shutdown();
    eng::FileUtils::instance().setSearchPaths({});
}

// In the background (music and every effect paused, as the game's background hook does) the
// output rests: the device pulls nothing until a sound may be heard again.
TEST_F(MixerTest, TheOutputRestsWhileEverythingIsPaused) {
    auto output = std::make_unique<eng::SdlAudioOutput>();
    const eng::SdlAudioOutput* out = output.get();
    ASSERT_TRUE(eng::AudioEngine::init(
        std::make_unique<eng::MixerBackend>(std::make_unique<desktop::Mpg123Decoder>(), std::move(output))));
    eng::AudioEngine::playBackgroundMusic("BG_Sound.mp3", true);
    EXPECT_TRUE(out->isPulling());
    eng::AudioEngine::pauseBackgroundMusic();
    EXPECT_TRUE(out->isPulling()) << "effects may still sound";
    eng::AudioEngine::pauseAllEffects();
    EXPECT_FALSE(out->isPulling()) << "nothing can sound, yet the device pulls";
    eng::AudioEngine::resumeBackgroundMusic();
    EXPECT_TRUE(out->isPulling()) << "the music came back silent";
    eng::AudioEngine::pauseBackgroundMusic();
    EXPECT_FALSE(out->isPulling());
    eng::AudioEngine::playEffect("tap.mp3");
    EXPECT_TRUE(out->isPulling()) << "a new effect is not heard";
    eng::AudioEngine::shutdown();
}

// Heard once for real: the mixer on an SDL audio device of the disk driver, which writes what it
// plays to a file.
TEST_F(MixerTest, TheGamesSoundIsHeardThroughARealDevice) {
    const std::string file = eng::test::makeTempDir("mixer-out") + "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ASSERT_TRUE(eng::AudioEngine::init(std::make_unique<eng::MixerBackend>(
        std::make_unique<desktop::Mpg123Decoder>(), std::make_unique<eng::SdlAudioOutput>())));
    eng::AudioEngine::playEffect("tap.mp3", false, 1.0f, -1.0f);  // left only
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    eng::AudioEngine::shutdown();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    ASSERT_GT(s.size(), 2 * n);
    size_t first = SIZE_MAX, last = 0;
    for (size_t f = 0; f * 2 < s.size(); ++f)
        if (s[f * 2] != 0) {
            first = std::min(first, f);
            last = f;
        }
    ASSERT_NE(first, SIZE_MAX) << "nothing was heard";
    EXPECT_NEAR(static_cast<double>(last - first + 1), static_cast<double>(n), 0.02 * n);
    EXPECT_EQ(peak(s, 1), 0) << "the right channel stays silent";
    // What was played is the sound itself.
    size_t from = 0;
    while (tap->samples[from] == 0) ++from;
    for (size_t f = 0; f < 500; ++f) ASSERT_EQ(s[2 * (first + f)], tap->samples[from + f]) << f;
}

}  // namespace
