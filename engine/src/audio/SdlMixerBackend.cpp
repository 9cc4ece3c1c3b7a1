// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"

namespace eng {

namespace {

constexpr int kRate = 44100;
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kChannels = 2;
constexpr int kFirstMixChannels = 32;
// Frames per buffer: 1024 on a sound card (23 ms). The dummy driver of headless runs plays to
// nothing and sleeps about 2.7 buffers' time when it closes (62 ms at 1024 frames, 4.6 at 128),
// so it gets small buffers: what it is handed and when stays the same, only in finer steps.
constexpr int kBufferFrames = 1024;
constexpr int kDummyBufferFrames = 128;

// A decoded effect. Resampled variants own their samples in pcm (the chunk only points at them).
struct Sound {
    Mix_Chunk* chunk = nullptr;
    std::vector<Sint16> pcm;
    Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    ~Sound() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

struct Voice {
    unsigned int id = 0;
    float gain = 1.0f;
};

int mixVolume(float v) {
    return static_cast<int>(std::lround(static_cast<double>(std::clamp(v, 0.0f, 1.0f)) * MIX_MAX_VOLUME));
}

// Decodes a file (through FileUtils) into a chunk of the device format; null on failure.
std::unique_ptr<Sound> decode(const std::string& file) {
    const auto bytes = FileUtils::instance().getContents(file);
    if (!bytes) {
        reportMissingSound(file, "sound");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!c) {
        reportUndecodableSound(file, "sound", Mix_GetError());
        return nullptr;
    }
    auto s = std::make_unique<Sound>();
    s->chunk = c;
    return s;
}

// The same sound played pitch times faster: linear interpolation between stereo frames.
std::unique_ptr<Sound> resample(const Sound& src, float pitch) {
    const auto* in = reinterpret_cast<const Sint16*>(src.chunk->abuf);
    const size_t inFrames = src.chunk->alen / (sizeof(Sint16) * kChannels);
    const auto outFrames = static_cast<size_t>(static_cast<double>(inFrames) / pitch);
    auto s = std::make_unique<Sound>();
    if (inFrames == 0 || outFrames == 0) {
        s->pcm.assign(kChannels, 0);
    } else {
        s->pcm.resize(outFrames * kChannels);
        for (size_t i = 0; i < outFrames; ++i) {
            const double pos = static_cast<double>(i) * pitch;
            const auto i0 = std::min(static_cast<size_t>(pos), inFrames - 1);
            const size_t i1 = std::min(i0 + 1, inFrames - 1);
            const double f = pos - static_cast<double>(i0);
            for (int c = 0; c < kChannels; ++c) {
                const double a = in[i0 * kChannels + c];
                const double b = in[i1 * kChannels + c];
                s->pcm[i * kChannels + c] = static_cast<Sint16>(std::lround(a + (b - a) * f));
            }
        }
    }
    s->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(s->pcm.data()),
                                 static_cast<Uint32>(s->pcm.size() * sizeof(Sint16)));
    if (!s->chunk) return nullptr;
    return s;
}

}  // namespace

struct SdlMixerBackend::Impl {
    bool sdlAudio = false;  // we initialised SDL's audio subsystem
    bool open = false;      // the mixer device is open
    // Key: file name, or "name@pitch" for a resampled variant. A null entry remembers a file
    // that could not be decoded, so it is neither retried nor logged again.
    std::unordered_map<std::string, std::unique_ptr<Sound>> sounds;
    std::vector<Voice> voices;  // index = mixer channel
    float effectsVolume = 1.0f;
    Mix_Music* music = nullptr;
    std::string musicBytes;  // the music file, read whole: the mixer streams from it while it plays

    void freeMusic() {
        Mix_HaltMusic();
        if (music) Mix_FreeMusic(music);
        music = nullptr;
        musicBytes.clear();
    }

    // The cached sound for a file at a pitch (decoding and resampling on first use); null = silence.
    Sound* soundFor(const std::string& file, float pitch) {
        auto it = sounds.find(file);
        if (it == sounds.end()) it = sounds.emplace(file, decode(file)).first;
        Sound* base = it->second.get();
        if (!base || pitch == 1.0f) return base;
        // Pitches are cached at a resolution of 1/1000, which no listener can tell apart.
        const long milli = std::lround(static_cast<double>(pitch) * 1000.0);
        const std::string key = file + "@" + std::to_string(milli);
        auto pit = sounds.find(key);
        if (pit == sounds.end())
            pit = sounds.emplace(key, resample(*base, static_cast<float>(milli) / 1000.0f)).first;
        return pit->second.get();
    }

    // A free mixer channel, growing the channel table when every channel is busy.
    int freeChannel() {
        int ch = Mix_GroupAvailable(-1);
        if (ch >= 0) return ch;
        const int n = static_cast<int>(voices.size());
        Mix_AllocateChannels(n * 2);
        voices.resize(static_cast<size_t>(n) * 2);
        return Mix_GroupAvailable(-1);
    }

    int channelOf(unsigned int id) const {
        if (id == 0 || !open) return -1;
        for (size_t ch = 0; ch < voices.size(); ++ch)
            if (voices[ch].id == id) return static_cast<int>(ch);
        return -1;
    }
};

SdlMixerBackend::SdlMixerBackend() : impl_(std::make_unique<Impl>()) {}

SdlMixerBackend::~SdlMixerBackend() {
    close();
}

bool SdlMixerBackend::open() {
    Impl& s = *impl_;
    if (s.open) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log(LogLevel::Warning, std::string("no audio: ") + SDL_GetError());
            return false;
        }
        s.sdlAudio = true;
    }
    const int want = MIX_INIT_MP3 | MIX_INIT_OGG;
    if ((Mix_Init(want) & MIX_INIT_MP3) == 0)
        log(LogLevel::Warning, std::string("no mp3 decoder: ") + Mix_GetError());
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool dummy = driver && std::string(driver) == "dummy";
    if (Mix_OpenAudioDevice(kRate, kFormat, kChannels, dummy ? kDummyBufferFrames : kBufferFrames, nullptr,
                            0) != 0) {
        log(LogLevel::Warning, std::string("cannot open the audio device: ") + Mix_GetError());
        Mix_Quit();
        if (s.sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.sdlAudio = false;
        return false;
    }
    s.open = true;
    Mix_AllocateChannels(kFirstMixChannels);
    s.voices.assign(kFirstMixChannels, Voice{});
    return true;
}

void SdlMixerBackend::close() {
    Impl& s = *impl_;
    if (s.open) {
        Mix_HaltChannel(-1);
        s.freeMusic();
    }
    s.sounds.clear();  // chunks are freed while the device is still open
    s.voices.clear();
    if (s.open) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    s.open = false;
    if (s.sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.sdlAudio = false;
}

void SdlMixerBackend::playMusic(const std::string& file, bool loop, float volume) {
    Impl& s = *impl_;
    if (!s.open) return;
    s.freeMusic();
    auto bytes = FileUtils::instance().getContents(file);
    if (!bytes) {
        reportMissingSound(file, "music");
        return;
    }
    s.musicBytes = std::move(*bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(s.musicBytes.data(), static_cast<int>(s.musicBytes.size()));
    s.music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!s.music) {
        reportUndecodableSound(file, "music", Mix_GetError());
        s.musicBytes.clear();
        return;
    }
    Mix_VolumeMusic(mixVolume(volume));
    if (Mix_PlayMusic(s.music, loop ? -1 : 1) != 0)
        logOnce("audio-play:" + file, "cannot play music " + file + ": " + Mix_GetError());
}

void SdlMixerBackend::stopMusic() {
    if (impl_->open) impl_->freeMusic();
}

void SdlMixerBackend::pauseMusic() {
    if (impl_->open) Mix_PauseMusic();
}

void SdlMixerBackend::resumeMusic() {
    if (impl_->open) Mix_ResumeMusic();
}

void SdlMixerBackend::setMusicVolume(float volume) {
    if (impl_->open) Mix_VolumeMusic(mixVolume(volume));
}

void SdlMixerBackend::playEffect(unsigned int id, const std::string& file, bool loop, float pitch, float pan,
                                 float gain, float effectsVolume) {
    Impl& s = *impl_;
    if (!s.open) return;
    s.effectsVolume = effectsVolume;
    Sound* sound = s.soundFor(file, pitch);
    if (!sound) return;
    const int ch = s.freeChannel();
    if (ch < 0) {
        logOnce("audio-channels", "no free mixer channel; an effect is dropped");
        return;
    }
    s.voices[static_cast<size_t>(ch)] = Voice{id, gain};
    Mix_Volume(ch, mixVolume(effectsVolume * gain));
    const auto left =
        static_cast<Uint8>(std::lround(255.0 * (1.0 - std::max(0.0, static_cast<double>(pan)))));
    const auto right =
        static_cast<Uint8>(std::lround(255.0 * (1.0 + std::min(0.0, static_cast<double>(pan)))));
    Mix_SetPanning(ch, left, right);  // 255/255 removes the panning effect of an earlier voice
    if (Mix_PlayChannel(ch, sound->chunk, loop ? -1 : 0) < 0) {
        s.voices[static_cast<size_t>(ch)] = Voice{};
        logOnce("audio-play:" + file, "cannot play effect " + file + ": " + Mix_GetError());
    }
}

void SdlMixerBackend::stopEffect(unsigned int id) {
    const int ch = impl_->channelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    impl_->voices[static_cast<size_t>(ch)] = Voice{};
}

void SdlMixerBackend::stopAllEffects() {
    if (!impl_->open) return;
    Mix_HaltChannel(-1);
    std::fill(impl_->voices.begin(), impl_->voices.end(), Voice{});
}

void SdlMixerBackend::pauseAllEffects() {
    if (impl_->open) Mix_Pause(-1);
}

void SdlMixerBackend::resumeAllEffects() {
    if (impl_->open) Mix_Resume(-1);
}

void SdlMixerBackend::setEffectsVolume(float volume) {
    Impl& s = *impl_;
    s.effectsVolume = volume;
    if (!s.open) return;
    for (size_t ch = 0; ch < s.voices.size(); ++ch)
        if (s.voices[ch].id != 0) Mix_Volume(static_cast<int>(ch), mixVolume(volume * s.voices[ch].gain));
}

void SdlMixerBackend::preloadEffect(const std::string& file) {
    if (impl_->open) impl_->soundFor(file, 1.0f);
}

bool SdlMixerBackend::isEffectPlaying(unsigned int id) {
    const int ch = impl_->channelOf(id);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace eng
