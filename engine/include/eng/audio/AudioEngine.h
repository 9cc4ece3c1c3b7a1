// The simple audio engine: one background music track with its volume, and sound effects by
// file name with one shared effects volume. Effects get a unique id (never 0) even when their
// file is missing or cannot be decoded; such a file is logged once and plays silence. Decoded
// effects are cached by name. Every call is reported to Trace for the event log.
// Backed by SDL2_mixer; without an audio device (or before init) calls are still reported and
// return ids. Main thread only.
#pragma once

#include <string>

namespace eng {

class AudioEngine {
  public:
    /// Opens the audio device (the SDL audio driver in force); false if none could be opened.
    static bool init();
    /// Closes the device and frees every cached sound.
    static void shutdown();

    /// Starts a music file (replacing the current one).
    static void playBackgroundMusic(const std::string& file, bool loop);
    static void stopBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    /// Music volume, 0..1 (clamped).
    static void setBackgroundMusicVolume(float volume);
    static float getBackgroundMusicVolume();

    /// Plays an effect: pitch 1 is normal speed, pan -1..1, gain 0..1 multiplied by the
    /// effects volume. Returns the effect's id.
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
