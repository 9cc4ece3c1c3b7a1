// The portable sound of platforms that give the game a plain PCM output (the phone): a mixer of
// decoded sounds, fed by a platform's decoder and drained by a platform's output.
//   - SoundDecoder turns a sound file (found through FileUtils) into 16-bit PCM at its own rate
//     (the phone: the NDK's media decoder; tests here: libmpg123), refusing a damaged or cut
//     MP3 as undecodable (soundIsWhole) before decoding it.
//   - AudioOutput pulls stereo 16-bit frames from a callback on a thread of its own (the phone:
//     OpenSL ES; here: an SDL audio device, SdlAudioOutput).
//   - SoftwareMixer mixes one music track and any number of effects into those frames: pitch by
//     resampling with linear interpolation (which also converts a sound's rate to the output's),
//     pan (the far channel falls linearly to silence at -1 or 1), gain times the effects volume,
//     loops, pause and resume. Nothing starts or stops in one sample: a stop, a stop of all, a
//     pause and a change of volume fade over 15 ms (kFadeSeconds), a loop and the music fade in
//     over the same time when they start and when they resume (a one-shot starts as its file
//     starts: its own attack is the sound). A stopped effect is no longer playing at once, its
//     fade is only heard. The mix goes through a SoftLimiter, so it never reaches full scale.
//     Control calls come from the main thread, mix() from the output's thread; a mutex keeps
//     them apart (held only while one buffer is mixed).
//   - MixerBackend is the AudioBackend over the three, keeping AudioBackend.h's contract: it
//     decodes each file once and keeps it by name (a file that fails is remembered as silence).
//     While the music and every effect are paused (the app in the background) it holds the
//     output: a paused phone app keeps no audio thread awake.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "eng/audio/AudioBackend.h"
#include "eng/audio/SoftLimiter.h"

namespace eng {

/// Decoded sound: interleaved 16-bit samples, 1 or 2 channels, at rate frames per second.
struct PcmSound {
    int rate = 44100;
    int channels = 2;
    std::vector<int16_t> samples;
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

class SoundDecoder {
  public:
    enum class Result { Ok, Missing, Undecodable };
    virtual ~SoundDecoder() = default;
    /// Decodes a whole file; why says what went wrong when the result is not Ok.
    virtual Result decode(const std::string& file, PcmSound& out, std::string& why) = 0;

  protected:
    SoundDecoder() = default;
    SoundDecoder(const SoundDecoder&) = default;
    SoundDecoder& operator=(const SoundDecoder&) = default;
};

class AudioOutput {
  public:
    /// Fills frames stereo 16-bit frames (2 * frames samples); called on the output's thread.
    using Pull = std::function<void(int16_t* stereo, int frames)>;
    virtual ~AudioOutput() = default;
    /// Starts pulling at rate frames per second; false when there is no output.
    virtual bool start(int rate, Pull pull) = 0;
    /// Stops pulling; when it returns the callback is not running and will not run again.
    virtual void stop() = 0;
    /// Holds the output while nothing can sound (the app in the background), so that the
    /// device and its thread rest; false lets it pull again. Ignored when not started.
    virtual void setHeld(bool held) = 0;

  protected:
    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = default;
    AudioOutput& operator=(const AudioOutput&) = default;
};

class SoftwareMixer {
  public:
    /// A mixer producing rate frames per second.
    explicit SoftwareMixer(int rate = 44100);
    int rate() const { return rate_; }
    /// Length of every fade (stop, pause, resume, loop start, volume change), in seconds.
    static constexpr double kFadeSeconds = 0.015;
    /// Output frames a fade lasts at this mixer's rate.
    int fadeFrames() const { return fadeFrames_; }

    void playMusic(std::shared_ptr<const PcmSound> sound, bool loop, float volume);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    void setMusicVolume(float volume);

    /// Arguments as AudioBackend's (checked by the audio engine's front).
    void playEffect(unsigned int id, std::shared_ptr<const PcmSound> sound, bool loop, float pitch, float pan,
                    float gain, float effectsVolume);
    void stopEffect(unsigned int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    bool isEffectPlaying(unsigned int id) const;
    /// Effects sounding or paused now (not counting the fades of stopped ones).
    size_t effectCount() const;

    /// Mixes the next frames into out (stereo, interleaved), replacing what was there.
    void mix(int16_t* out, int frames);

  private:
    // What a voice does when its fade reaches silence.
    enum class Then { Nothing, Stop, Pause };
    struct Voice {
        std::shared_ptr<const PcmSound> sound;
        unsigned int id = 0;
        double position = 0;  // in the sound's frames
        double step = 1;      // the sound's frames per output frame
        float gain = 1, left = 1, right = 1;
        float fade = 1, fadeTo = 1;  // the fade's level now and where it goes, 0..1
        Then then = Then::Nothing;
        bool loop = false;
        bool paused = false;  // held: it neither sounds nor moves on
        bool stopping() const { return then == Then::Stop; }
        // Fades to silence, then does what.
        void fadeOut(Then what);
        void fadeIn();
    };
    // Adds one voice's next frames to acc at the bus's level per frame (times its gain, pan and
    // fade); false once it ended or its stop faded out.
    bool addVoice(Voice& v, const float* level, float* acc, int frames) const;
    // Steps a bus level towards its target over a fade, one value per frame into out.
    void rampBus(float& level, float target, float* out, int frames) const;

    const int rate_;
    const int fadeFrames_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<Voice> musicTails_;             // music that was stopped or replaced, fading out
    std::vector<float> acc_;                    // the mix in [-1, 1] units before the limiter, reused
    std::vector<float> musicBus_, effectsBus_;  // the two volumes per frame, reused
    SoftLimiter limiter_;
    Voice music_;
    bool hasMusic_ = false;
    float musicVolume_ = 1, musicLevel_ = 1;  // the volume asked for and the one sounding
    float effectsVolume_ = 1, effectsLevel_ = 1;
};

class MixerBackend final : public AudioBackend {
  public:
    MixerBackend(std::unique_ptr<SoundDecoder> decoder, std::unique_ptr<AudioOutput> output,
                 int rate = 44100);
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    bool open() override;
    void close() override;
    void playMusic(const std::string& file, bool loop, float volume) override;
    void stopMusic() override { mixer_.stopMusic(); }
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override { mixer_.setMusicVolume(volume); }
    void playEffect(unsigned int id, const std::string& file, bool loop, float pitch, float pan, float gain,
                    float effectsVolume) override;
    void stopEffect(unsigned int id) override { mixer_.stopEffect(id); }
    void stopAllEffects() override { mixer_.stopAllEffects(); }
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override { mixer_.setEffectsVolume(volume); }
    void preloadEffect(const std::string& file) override { soundFor(file, "sound"); }
    bool isEffectPlaying(unsigned int id) override { return mixer_.isEffectPlaying(id); }

    SoftwareMixer& mixer() { return mixer_; }

  private:
    std::shared_ptr<const PcmSound> soundFor(const std::string& file, const char* what);
    // Holds the output exactly while both the music and the effects are paused.
    void holdWhenQuiet();

    std::unique_ptr<SoundDecoder> decoder_;
    std::unique_ptr<AudioOutput> output_;
    SoftwareMixer mixer_;
    bool open_ = false;
    bool musicPaused_ = false, effectsPaused_ = false, held_ = false;
    // Decoded sounds by name; null remembers a file that plays silence.
    std::unordered_map<std::string, std::shared_ptr<const PcmSound>> sounds_;
};

}  // namespace eng
