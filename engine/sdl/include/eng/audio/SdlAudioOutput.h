// The software mixer's output on an SDL audio device (engine_sdl library): the device of the
// SDL audio driver in force (SDL_AUDIODRIVER: the sound card, or "disk" to write what is played
// to a file), at the mixer's rate, stereo 16-bit, pulling from SDL's audio thread. The desktop
// plays through SdlMixerBackend; this output lets the phone's mixer be heard (and tested) here.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "eng/audio/SoftwareMixer.h"

namespace eng {

class SdlAudioOutput final : public AudioOutput {
  public:
    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool start(int rate, Pull pull) override;
    void stop() override;
    void setHeld(bool held) override;
    /// Whether the device is started and pulling now (not held, not stopped).
    bool isPulling() const;

  private:
    static void callback(void* self, uint8_t* stream, int bytes);
    Pull pull_;
    uint32_t device_ = 0;
    bool sdlAudio_ = false;  // we started SDL's audio subsystem
};

}  // namespace eng
