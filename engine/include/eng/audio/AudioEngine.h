// The simple audio engine: one background music track with its volume, and sound effects by
// file name with one shared effects volume. Effects get a unique id (never 0) even when their
// file is missing or cannot be decoded; such a file is logged once and plays silence. Decoded
// effects are cached by name. Every call is reported to Trace for the event log.
// This is the portable front: ids, volumes, clamping and reports are kept here; the sound is
// made by the backend given to init() (AudioBackend.h: SdlMixerBackend on the desktop). Before
// init, after shutdown or without an output, calls are still reported and return ids.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "eng/audio/AudioBackend.h"

namespace eng {

class AudioEngine {
  public:
    /// Opens the backend's output and plays through it from now on; false if it could not be
    /// opened (the backend is then dropped and the engine stays silent). Replaces an open one.
    static bool init(std::unique_ptr<AudioBackend> backend);
    /// Closes the backend's output and frees every cached sound; the volumes stay.
    static void shutdown();
    /// Whether a backend's output is open.
    static bool isOpen();

    /// Starts a music file (replacing the current one).
    static void playBackgroundMusic(const std::string& file, bool loop);
    static void stopBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    /// Music volume, 0..1 (clamped).
    static void setBackgroundMusicVolume(float volume);
    static float getBackgroundMusicVolume();

    /// Plays an effect: pitch 1 is normal speed (clamped to 1/8..8; not above 0 means 1), pan
    /// -1..1, gain 0..1 multiplied by the effects volume (both clamped, NaN as 0 and 0 gain).
    /// Returns the effect's id.
    static unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                   float pan = 0.0f, float gain = 1.0f);
    static void stopEffect(unsigned int id);
    static void stopAllEffects();
    static void pauseAllEffects();
    static void resumeAllEffects();
    /// Effects volume, 0..1 (clamped); applies to playing effects at once.
    static void setEffectsVolume(float volume);
    static float getEffectsVolume();
    /// Decodes and caches an effect ahead of time.
    static void preloadEffect(const std::string& file);
    /// Whether an effect with this id is still playing.
    static bool isEffectPlaying(unsigned int id);
};

}  // namespace eng
