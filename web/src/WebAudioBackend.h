// The audio engine's backend in the browser: Web Audio, through the page's web/shell/audio.js.
// Sounds are the asset files in the module's file system, decoded by the browser (MP3 included)
// once and kept; every promise of AudioBackend.h holds, with one browser rule on top: a page is
// silent until the person first touches it or presses a key, so a one-shot effect asked for
// before that is not played (it would be heard late), while music and loops wait for it. A
// damaged or cut MP3 is refused here, before the browser (which would play what it can of it).
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <unordered_map>

#include "eng/audio/AudioBackend.h"

namespace web {

class WebAudioBackend final : public eng::AudioBackend {
  public:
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
    // The sound's path in the module's file system, or empty (reported once) when it is missing
    // or damaged.
    std::string pathOf(const std::string& file, const char* what);

    bool open_ = false;
    std::unordered_map<std::string, std::string> paths_;  // by file: its path, empty for silence
};

}  // namespace web

extern "C" {
/// The page could not decode a sound (reason from the browser): logged once for that file.
void tc_audio_undecodable(const char* file, const char* reason);
}
