// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/audio/SdlAudioOutput.h"

#include <SDL.h>

#include <string>

#include "eng/base/Log.h"

namespace eng {

// Plays 16-bit stereo sound by letting SDL call back for each buffer, from start() until stop().
// SDL holds a raw pointer to this object meanwhile, so the device must be closed before the
// members go.
SdlAudioOutput::~SdlAudioOutput() {
    stop();
}

// A frame is two 16-bit samples, 4 bytes: a buffer of 4096 bytes asks pull_ for 1024 frames. SDL
// calls this on its audio thread.
void SdlAudioOutput::callback(void* self, uint8_t* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    out->pull_(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(2 * sizeof(int16_t)));
}

bool SdlAudioOutput::start(int rate, Pull pull) {
    stop();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log(LogLevel::Warning, std::string("no audio: ") + SDL_GetError());
            return false;
        }
        // Remembered so that stop() quits the subsystem only when this object started it.
        sdlAudio_ = true;
    }
    // Set before the device opens, because the callback reads it without a lock.
    pull_ = std::move(pull);
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to the device
    if (device_ == 0) {
        log(LogLevel::Warning, std::string("cannot open the audio device: ") + SDL_GetError());
        stop();
        return false;
    }
    // SDL opens a device paused; nothing is pulled until this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::setHeld(bool held) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, held ? 1 : 0);
}

bool SdlAudioOutput::isPulling() const {
    return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING;
}

void SdlAudioOutput::stop() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
}

}  // namespace eng
