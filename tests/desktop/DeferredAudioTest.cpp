// The window's sound device opened on a worker: what the game asks to hear while the device is
// still opening is heard once it is open (music and effects, in order, a stopped loop not at
// all), and a device that never opens leaves the game silent without harm. Real output through
// SDL's disk audio driver; the device's opening is held back by a gate so that the calls are sure
// to come before it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "DeferredAudio.h"
#include "GLTestEnv.h"
#include "eng/audio/SdlMixerBackend.h"
#include "eng/base/FileUtils.h"

namespace {

// A mono 16-bit WAV of a 440 Hz tone at half of full scale.
void writeTone(const std::string& path, double seconds) {
    const int rate = 44100;
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> pcm(frames);
    for (uint32_t i = 0; i < frames; ++i)
        pcm[i] = static_cast<int16_t>(0.5 * 32767.0 * std::sin(2.0 * M_PI * 440.0 * i / rate));
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(frames * 2));
}

// The real device, its opening held until the test opens the gate.
class GatedDevice final : public eng::AudioBackend {
  public:
    explicit GatedDevice(std::shared_future<void> gate) : gate_(std::move(gate)) {}
    bool open() override {
        gate_.wait();
        return real_.open();
    }
    void close() override { real_.close(); }
    void playMusic(const std::string& f, bool loop, float v) override { real_.playMusic(f, loop, v); }
    void stopMusic() override { real_.stopMusic(); }
    void pauseMusic() override { real_.pauseMusic(); }
    void resumeMusic() override { real_.resumeMusic(); }
    void setMusicVolume(float v) override { real_.setMusicVolume(v); }
    void playEffect(unsigned int id, const std::string& f, bool loop, float pitch, float pan, float gain,
                    float volume) override {
        real_.playEffect(id, f, loop, pitch, pan, gain, volume);
    }
    void stopEffect(unsigned int id) override { real_.stopEffect(id); }
    void stopAllEffects() override { real_.stopAllEffects(); }
    void pauseAllEffects() override { real_.pauseAllEffects(); }
    void resumeAllEffects() override { real_.resumeAllEffects(); }
    void setEffectsVolume(float v) override { real_.setEffectsVolume(v); }
    void preloadEffect(const std::string& f) override { real_.preloadEffect(f); }
    bool isEffectPlaying(unsigned int id) override { return real_.isEffectPlaying(id); }

  private:
    std::shared_future<void> gate_;
    eng::SdlMixerBackend real_;
};

class DeferredAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = eng::test::makeTempDir("deferred-audio");
        writeTone(dir_ + "/tone.wav", 0.25);
        eng::FileUtils::instance().setSearchPaths({dir_});
    }
    void TearDown() override {
        eng::FileUtils::instance().setSearchPaths({});
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::string dir_;
};

TEST_F(DeferredAudio, WhatIsAskedForWhileTheDeviceOpensIsHeardOnceItIsOpen) {
    const std::string file = dir_ + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::promise<void> gate;
    desktop::DeferredAudioBackend audio(std::make_unique<GatedDevice>(gate.get_future().share()));
    ASSERT_TRUE(audio.open()) << "opening never waits for the device";

    audio.playMusic("tone.wav", false, 1.0f);
    audio.playEffect(1, "tone.wav", false, 1.0f, 0.0f, 1.0f, 1.0f);
    audio.playEffect(2, "tone.wav", true, 1.0f, 0.0f, 1.0f, 1.0f);  // a loop, stopped before it is heard
    audio.stopEffect(2);
    EXPECT_FALSE(audio.poll()) << "the device is still opening";
    EXPECT_TRUE(audio.isEffectPlaying(1)) << "an effect asked for is playing, as far as the game can tell";
    EXPECT_FALSE(audio.isEffectPlaying(2));

    gate.set_value();
    audio.waitUntilOpened();
    EXPECT_TRUE(audio.poll());
    EXPECT_TRUE(audio.isEffectPlaying(1)) << "the kept effect was started on the device";
    EXPECT_FALSE(audio.isEffectPlaying(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    audio.close();

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    int peak = 0;
    size_t first = SIZE_MAX, last = 0;
    for (size_t f = 0; f * 2 + 1 < s.size(); ++f) {
        const int v =
            std::max(std::abs(static_cast<int>(s[f * 2])), std::abs(static_cast<int>(s[f * 2 + 1])));
        peak = std::max(peak, v);
        if (v != 0) {
            first = std::min(first, f);
            last = f;
        }
    }
    ASSERT_NE(first, SIZE_MAX) << "nothing was heard";
    const double seconds = static_cast<double>(last - first + 1) / 44100.0;
    // One tone peaks at 16383; the two together stand over it, held under full scale by the
    // output's limiter (which bends everything over -6 dBFS).
    EXPECT_GT(peak, 19000) << "the music and the effect sound together (one tone peaks at 16383)";
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 0.4) << "the stopped loop was heard";
}

TEST_F(DeferredAudio, ADeviceThatNeverOpensLeavesTheGameSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::promise<void> gate;
    gate.set_value();
    desktop::DeferredAudioBackend audio(std::make_unique<GatedDevice>(gate.get_future().share()));
    ASSERT_TRUE(audio.open());
    audio.playMusic("tone.wav", true, 1.0f);
    audio.playEffect(1, "tone.wav", true, 1.0f, 0.0f, 1.0f, 1.0f);
    audio.waitUntilOpened();
    EXPECT_FALSE(audio.poll());
    EXPECT_FALSE(audio.isEffectPlaying(1)) << "nothing plays without a device";
    audio.playEffect(2, "tone.wav", false, 1.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FALSE(audio.isEffectPlaying(2));
    audio.close();
}

}  // namespace
