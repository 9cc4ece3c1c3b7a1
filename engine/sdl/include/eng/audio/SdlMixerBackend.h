// The desktop's audio backend on SDL2_mixer (engine_sdl library), keeping the contract of
// AudioBackend.h. The device runs at 44.1 kHz, signed 16-bit stereo, held to that format so that
// every decoded chunk has one known layout: pitch is done by resampling a chunk (once per file
// and pitch, then cached). Each playing effect sits on one mixer channel; a table remembers
// which effect id plays on each channel and with what gain. The music is decoded whole and
// plays on a channel of its own, so that it is faded like an effect.
// Levels and fades are ours, not the mixer's (whose volumes and fades move once per buffer, a
// step every 23 ms): every channel plays at the mixer's full volume through a gain stage of
// ours that moves sample by sample, 15 ms from silence to full (stops, pauses, resumes, a loop's
// and the music's start, changes of volume); every channel is mixed 12 dB down so that the
// mixer's own sum does not clip, and a post-mix stage takes the 12 dB back through the soft
// limiter (SoftLimiter.h), so the output never reaches full scale. Sounds are read through
// FileUtils, so any asset source works. SDL's audio thread mixes inside SDL2_mixer; every call
// here is made on the main thread.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "eng/audio/AudioBackend.h"

namespace eng {

class SdlMixerBackend final : public AudioBackend {
  public:
    SdlMixerBackend();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    /// Opens the device of the SDL audio driver in force (SDL_AUDIODRIVER: dummy, disk ...).
    bool open() override;
    void close() override;
    void playMusic(const std::string& file, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void playEffect(unsigned int id, const std::string& file, bool loop, float pitch, float pan, float gain,
                    float effectsVolume) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& file) override;
    bool isEffectPlaying(unsigned int id) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
