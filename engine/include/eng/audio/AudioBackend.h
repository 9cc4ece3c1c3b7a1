// The seam under the audio engine: AudioEngine (the front) keeps the public calls, the effect
// ids, the two volumes, the clamping of every argument and the event-log reports; a backend makes
// the sound. Each platform brings its own: SdlMixerBackend on the desktop (engine_sdl), a
// software mixer with the platform's decoder and output on the phone, the browser's audio there.
// SilentAudioBackend plays nothing, for builds and runs without sound.
//
// The contract every backend keeps (the front calls it only between open() and close(), on the
// main thread, with arguments already checked as stated):
//   - Files are asset names found through FileUtils (any asset source, not only folders). A file
//     that is missing or cannot be decoded plays silence and is reported once through
//     reportMissingSound / reportUndecodableSound; a backend neither retries nor reports it again.
//     An MP3 that is damaged or cut short counts as undecodable (soundIsWhole, before the
//     decoder sees it; with the phone's mixer, in the platform's decoder): decoders would play
//     it as far as they can, with noise where it broke.
//   - Music: one track at a time; playMusic replaces the current one (even a paused one) and
//     starts it at the music volume; loop repeats it without end. pauseMusic / resumeMusic hold
//     and continue it where it was (nothing happens without music). stopMusic ends it.
//     setMusicVolume applies at once.
//   - Effects: playEffect gets a fresh id (never 0, never reused while the backend is open);
//     pitch in [1/8, 8] (1 normal; 2 plays an octave up in half the time), pan in [-1, 1]
//     (-1 left only, 1 right only; at 0 both channels at full), gain in [0, 1]. The level heard
//     is gain times the effects volume, and setEffectsVolume changes it at once for every
//     effect playing. Any number of effects may sound together. A looping effect repeats until
//     stopped. stopEffect(id) stops that effect only (a stale or unknown id does nothing);
//     stopAllEffects stops every effect. pauseAllEffects holds the effects sounding now and
//     resumeAllEffects continues them; an effect started while others are paused plays at once.
//   - isEffectPlaying(id): true from playEffect until the effect ends or is stopped, paused
//     time included; false for a file that plays silence.
//   - preloadEffect decodes and keeps an effect so that its first play does not wait.
//   - close() stops everything and frees every decoded sound; open() may follow again.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace eng {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// Opens the output; false when there is none (the front then plays silence).
    virtual bool open() = 0;
    virtual void close() = 0;

    /// volume: the music volume in force, 0..1.
    virtual void playMusic(const std::string& file, bool loop, float volume) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;

    /// effectsVolume: the effects volume in force, 0..1.
    virtual void playEffect(unsigned int id, const std::string& file, bool loop, float pitch, float pan,
                            float gain, float effectsVolume) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual bool isEffectPlaying(unsigned int id) = 0;

  protected:
    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = default;
    AudioBackend& operator=(const AudioBackend&) = default;
};

/// Plays nothing and reports nothing: every effect has ended at once.
class SilentAudioBackend final : public AudioBackend {
  public:
    bool open() override { return true; }
    void close() override {}
    void playMusic(const std::string&, bool, float) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    void playEffect(unsigned int, const std::string&, bool, float, float, float, float) override {}
    void stopEffect(unsigned int) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
    void preloadEffect(const std::string&) override {}
    bool isEffectPlaying(unsigned int) override { return false; }
};

/// Logs once per file that a sound ("sound" or "music") is missing and plays silence.
void reportMissingSound(const std::string& file, const char* what);
/// Logs once per file that a sound cannot be decoded, with the decoder's reason.
void reportUndecodableSound(const std::string& file, const char* what, const std::string& reason);
/// Whether the bytes of a sound file may be handed to a decoder: false, with why, for an MP3 (by
/// its name, ".mp3" in any case) that is damaged or cut short; true for any other file (its
/// decoder judges it). The caller reports a refused file as undecodable.
bool soundIsWhole(const std::string& file, const std::string& bytes, std::string& why);

}  // namespace eng
