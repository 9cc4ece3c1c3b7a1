// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "eng/audio/SoftLimiter.h"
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

// Channels 0 and 1 take turns playing the music (the old one fades out as the new one starts);
// the effects play on the rest, tagged as one group.
constexpr int kMusicChannels = 2;
constexpr int kEffectsGroup = 1;
// Every channel is mixed this much under full scale (-12 dB): the mixer's own 16-bit sum then
// does not clip, and the post-mix stage gives the level back through the limiter.
constexpr float kHeadroom = 0.25f;
constexpr double kFadeSeconds = 0.015;
constexpr float kFadeStep = static_cast<float>(1.0 / (kFadeSeconds * kRate));
// A stopped channel is halted once its fade has surely been mixed: the fade and two buffers.
constexpr int kExpireMs = 15 + 2 * (kBufferFrames * 1000 / kRate) + 5;

// A channel's gain as our gain stage plays it: the main thread sets the target, the audio
// thread moves the level towards it by one fade step per frame.
struct ChannelGain {
    std::atomic<float> level{0.0f};
    std::atomic<float> target{0.0f};
};

void SDLCALL gainEffect(int, void* stream, int len, void* udata) {
    auto* g = static_cast<ChannelGain*>(udata);
    auto* s = static_cast<Sint16*>(stream);
    float level = g->level.load(std::memory_order_relaxed);
    const float target = g->target.load(std::memory_order_relaxed);
    const int frames = len / static_cast<int>(sizeof(Sint16) * kChannels);
    for (int f = 0; f < frames; ++f) {
        if (level != target)
            level =
                target > level ? std::min(target, level + kFadeStep) : std::max(target, level - kFadeStep);
        const float k = level * kHeadroom;
        s[2 * f] = static_cast<Sint16>(std::lround(static_cast<float>(s[2 * f]) * k));
        s[2 * f + 1] = static_cast<Sint16>(std::lround(static_cast<float>(s[2 * f + 1]) * k));
    }
    g->level.store(level, std::memory_order_relaxed);
}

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

// Decodes a file (through FileUtils) into a chunk of the device format; null on failure.
std::unique_ptr<Sound> decode(const std::string& file) {
    const auto bytes = FileUtils::instance().getContents(file);
    if (!bytes) {
        reportMissingSound(file, "sound");
        return nullptr;
    }
    if (std::string why; !soundIsWhole(file, *bytes, why)) {
        reportUndecodableSound(file, "sound", why);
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
    // One gain stage per channel (index = channel); the objects stay where they are while the
    // audio thread uses them, even when the table grows.
    std::vector<std::unique_ptr<ChannelGain>> gains;
    SoftLimiter limiter{kRate};
    // The music: decoded whole, one chunk per music channel; musicChannel plays now (-1: none).
    std::unique_ptr<Sound> musicChunks[kMusicChannels];
    int musicChannel = -1;
    float musicVolume = 1.0f;
    bool musicPaused = false;
    std::vector<int> pausedChannels;

    // The post-mix stage: the level back, then the limiter.
    static void SDLCALL postMix(void* udata, Uint8* stream, int len) {
        auto* self = static_cast<Impl*>(udata);
        auto* s = reinterpret_cast<Sint16*>(stream);
        std::array<float, 2048> buf;
        int frames = len / static_cast<int>(sizeof(Sint16) * kChannels);
        while (frames > 0) {
            const int n = std::min(frames, static_cast<int>(buf.size() / 2));
            for (int i = 0; i < 2 * n; ++i) buf[static_cast<size_t>(i)] = s[i] / (32768.0f * kHeadroom);
            self->limiter.process(buf.data(), n);
            for (int i = 0; i < 2 * n; ++i)
                s[i] = static_cast<Sint16>(
                    std::clamp(std::lround(buf[static_cast<size_t>(i)] * 32768.0f), -32768L, 32767L));
            s += 2 * n;
            frames -= n;
        }
    }

    void growGains(size_t n) {
        while (gains.size() < n) gains.push_back(std::make_unique<ChannelGain>());
    }

    // Starts chunk on channel ch through its gain stage at level (from silence when fadeIn).
    bool start(int ch, Mix_Chunk* chunk, bool loop, float level, bool fadeIn, Uint8 left = 255,
               Uint8 right = 255) {
        ChannelGain& g = *gains[static_cast<size_t>(ch)];
        g.target.store(level);
        g.level.store(fadeIn ? 0.0f : level);
        Mix_Volume(ch, MIX_MAX_VOLUME);
        Mix_SetPanning(ch, left, right);  // 255/255 removes the panning effect of an earlier voice
        // Registered before the channel plays: not one buffer passes without the gain stage.
        // (The mixer forgets a channel's effects when it stops.)
        Mix_UnregisterEffect(ch, gainEffect);
        if (Mix_RegisterEffect(ch, gainEffect, nullptr, &g) == 0) return false;
        return Mix_PlayChannel(ch, chunk, loop ? -1 : 0) >= 0;
    }

    // Fades a channel out and has the mixer halt it after the fade.
    void fadeOutAndHalt(int ch) {
        if (Mix_Playing(ch) == 0) return;
        gains[static_cast<size_t>(ch)]->target.store(0.0f);
        if (Mix_Paused(ch)) {
            Mix_HaltChannel(ch);  // paused is silent already
            return;
        }
        Mix_ExpireChannel(ch, kExpireMs);
    }

    // Fades channels to silence and pauses them once the fade has been mixed (waiting at most
    // 100 ms: a device that does not pull has nothing to fade).
    void fadeAndPause(const std::vector<int>& channels) {
        for (int ch : channels) gains[static_cast<size_t>(ch)]->target.store(0.0f);
        for (int waited = 0; waited < 100; waited += 2) {
            bool silent = true;
            for (int ch : channels) silent = silent && gains[static_cast<size_t>(ch)]->level.load() <= 0.0f;
            if (silent) break;
            SDL_Delay(2);
        }
        for (int ch : channels) Mix_Pause(ch);
    }
    // Key: file name, or "name@pitch" for a resampled variant. A null entry remembers a file
    // that could not be decoded, so it is neither retried nor logged again.
    std::unordered_map<std::string, std::unique_ptr<Sound>> sounds;
    std::vector<Voice> voices;  // index = mixer channel
    float effectsVolume = 1.0f;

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

    // A free effect channel, growing the channel table when every channel is busy.
    int freeChannel() {
        int ch = Mix_GroupAvailable(kEffectsGroup);
        if (ch >= 0) return ch;
        const int n = static_cast<int>(voices.size());
        growGains(static_cast<size_t>(n) * 2);
        Mix_AllocateChannels(n * 2);
        Mix_GroupChannels(n, 2 * n - 1, kEffectsGroup);
        voices.resize(static_cast<size_t>(n) * 2);
        return Mix_GroupAvailable(kEffectsGroup);
    }

    int channelOf(unsigned int id) const {
        if (id == 0 || !open) return -1;
        for (size_t ch = kMusicChannels; ch < voices.size(); ++ch)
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
    s.growGains(kFirstMixChannels);
    Mix_AllocateChannels(kFirstMixChannels);
    Mix_GroupChannels(kMusicChannels, kFirstMixChannels - 1, kEffectsGroup);
    s.voices.assign(kFirstMixChannels, Voice{});
    s.limiter.reset();
    Mix_SetPostMix(&Impl::postMix, &s);
    return true;
}

void SdlMixerBackend::close() {
    Impl& s = *impl_;
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
    }
    s.sounds.clear();  // chunks are freed while the device is still open
    for (auto& m : s.musicChunks) m.reset();
    s.musicChannel = -1;
    s.musicPaused = false;
    s.pausedChannels.clear();
    s.voices.clear();
    if (s.open) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    s.gains.clear();
    s.open = false;
    if (s.sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.sdlAudio = false;
}

void SdlMixerBackend::playMusic(const std::string& file, bool loop, float volume) {
    Impl& s = *impl_;
    if (!s.open) return;
    // The music that plays now fades out on its channel while the new one starts on the other.
    if (s.musicChannel >= 0) s.fadeOutAndHalt(s.musicChannel);
    const int ch = s.musicChannel == 0 ? 1 : 0;
    s.musicChannel = -1;
    s.musicPaused = false;
    s.musicVolume = volume;
    Mix_HaltChannel(ch);  // a music from two changes ago, faded out by now
    s.musicChunks[ch].reset();
    auto bytes = FileUtils::instance().getContents(file);
    if (!bytes) {
        reportMissingSound(file, "music");
        return;
    }
    if (std::string why; !soundIsWhole(file, *bytes, why)) {
        reportUndecodableSound(file, "music", why);
        return;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!c) {
        reportUndecodableSound(file, "music", Mix_GetError());
        return;
    }
    s.musicChunks[ch] = std::make_unique<Sound>();
    s.musicChunks[ch]->chunk = c;
    // The music may start on a beat: it fades in.
    if (!s.start(ch, c, loop, std::clamp(volume, 0.0f, 1.0f), true))
        logOnce("audio-play:" + file, "cannot play music " + file + ": " + Mix_GetError());
    else
        s.musicChannel = ch;
}

void SdlMixerBackend::stopMusic() {
    Impl& s = *impl_;
    if (!s.open || s.musicChannel < 0) return;
    s.fadeOutAndHalt(s.musicChannel);
    s.musicChannel = -1;
    s.musicPaused = false;
}

void SdlMixerBackend::pauseMusic() {
    Impl& s = *impl_;
    if (!s.open || s.musicChannel < 0 || s.musicPaused) return;
    s.fadeAndPause({s.musicChannel});
    s.musicPaused = true;
}

void SdlMixerBackend::resumeMusic() {
    Impl& s = *impl_;
    if (!s.open || s.musicChannel < 0 || !s.musicPaused) return;
    Mix_Resume(s.musicChannel);
    s.gains[static_cast<size_t>(s.musicChannel)]->target.store(std::clamp(s.musicVolume, 0.0f, 1.0f));
    s.musicPaused = false;
}

void SdlMixerBackend::setMusicVolume(float volume) {
    Impl& s = *impl_;
    s.musicVolume = volume;
    if (s.open && s.musicChannel >= 0 && !s.musicPaused)
        s.gains[static_cast<size_t>(s.musicChannel)]->target.store(std::clamp(volume, 0.0f, 1.0f));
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
    const auto left =
        static_cast<Uint8>(std::lround(255.0 * (1.0 - std::max(0.0, static_cast<double>(pan)))));
    const auto right =
        static_cast<Uint8>(std::lround(255.0 * (1.0 + std::min(0.0, static_cast<double>(pan)))));
    // A loop may start anywhere in its cycle: it fades in; a one-shot's own attack is the sound.
    if (!s.start(ch, sound->chunk, loop, std::clamp(effectsVolume * gain, 0.0f, 1.0f), loop, left, right)) {
        s.voices[static_cast<size_t>(ch)] = Voice{};
        logOnce("audio-play:" + file, "cannot play effect " + file + ": " + Mix_GetError());
    }
}

void SdlMixerBackend::stopEffect(unsigned int id) {
    const int ch = impl_->channelOf(id);
    if (ch < 0) return;
    impl_->fadeOutAndHalt(ch);
    impl_->voices[static_cast<size_t>(ch)] = Voice{};
}

void SdlMixerBackend::stopAllEffects() {
    Impl& s = *impl_;
    if (!s.open) return;
    for (size_t ch = kMusicChannels; ch < s.voices.size(); ++ch) {
        s.fadeOutAndHalt(static_cast<int>(ch));
        s.voices[ch] = Voice{};
    }
    s.pausedChannels.clear();
}

void SdlMixerBackend::pauseAllEffects() {
    Impl& s = *impl_;
    if (!s.open) return;
    std::vector<int> playing;
    for (size_t ch = kMusicChannels; ch < s.voices.size(); ++ch) {
        const int c = static_cast<int>(ch);
        if (s.voices[ch].id != 0 && Mix_Playing(c) && !Mix_Paused(c)) playing.push_back(c);
    }
    s.fadeAndPause(playing);
    s.pausedChannels.insert(s.pausedChannels.end(), playing.begin(), playing.end());
}

void SdlMixerBackend::resumeAllEffects() {
    Impl& s = *impl_;
    if (!s.open) return;
    for (int ch : s.pausedChannels) {
        const Voice& v = s.voices[static_cast<size_t>(ch)];
        if (v.id == 0) continue;
        Mix_Resume(ch);
        s.gains[static_cast<size_t>(ch)]->target.store(std::clamp(s.effectsVolume * v.gain, 0.0f, 1.0f));
    }
    s.pausedChannels.clear();
}

void SdlMixerBackend::setEffectsVolume(float volume) {
    Impl& s = *impl_;
    s.effectsVolume = volume;
    if (!s.open) return;
    for (size_t ch = kMusicChannels; ch < s.voices.size(); ++ch)
        if (s.voices[ch].id != 0 && !Mix_Paused(static_cast<int>(ch)))
            s.gains[ch]->target.store(std::clamp(volume * s.voices[ch].gain, 0.0f, 1.0f));
}

void SdlMixerBackend::preloadEffect(const std::string& file) {
    if (impl_->open) impl_->soundFor(file, 1.0f);
}

bool SdlMixerBackend::isEffectPlaying(unsigned int id) {
    const int ch = impl_->channelOf(id);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace eng
