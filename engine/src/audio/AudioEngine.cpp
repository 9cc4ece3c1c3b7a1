// The audio engine on SDL2_mixer. The device is opened as 44.1 kHz signed 16-bit stereo and
// held to that format, so every decoded chunk has one known layout; that is what lets pitch be
// done by resampling a chunk (once per file and pitch, then cached). Each playing effect sits on
// one mixer channel; the table of channels remembers which effect id plays there and with what
// gain, so stopping by id and changing the effects volume touch only the right channels.
#include "eng/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"
#include "eng/base/Trace.h"

namespace eng {

namespace {

constexpr int kRate = 44100;
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kChannels = 2;
constexpr int kFirstMixChannels = 32;
constexpr float kMinPitch = 0.125f;
constexpr float kMaxPitch = 8.0f;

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

struct State {
    bool sdlAudio = false;  // we initialised SDL's audio subsystem
    bool open = false;      // the mixer device is open
    // Key: file name, or "name@pitch" for a resampled variant. A null entry remembers a file
    // that could not be decoded, so it is neither retried nor logged again.
    std::unordered_map<std::string, std::unique_ptr<Sound>> sounds;
    std::vector<Voice> voices;  // index = mixer channel
    unsigned int nextId = 1;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    Mix_Music* music = nullptr;
};

State& st() {
    static State s;
    return s;
}

// A float as the shortest decimal that reads back as that float, so that 0.2f is logged as 0.2.
double asLogged(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, v);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

float clamp01(float v) {
    if (!(v > 0.0f)) return 0.0f;  // NaN too
    return v > 1.0f ? 1.0f : v;
}

int mixVolume(float v) {
    return static_cast<int>(std::lround(static_cast<double>(clamp01(v)) * MIX_MAX_VOLUME));
}

// Decodes a file (through the search path) into a chunk of the device format; null on failure.
std::unique_ptr<Sound> decode(const std::string& file) {
    const std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) {
        logOnce("audio-missing:" + file, "sound file not found: " + file + " (plays silence)");
        return nullptr;
    }
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        logOnce("audio-decode:" + file,
                "cannot decode sound " + file + ": " + Mix_GetError() + " (plays silence)");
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

// The cached sound for a file at a pitch (decoding and resampling on first use); null = silence.
Sound* soundFor(const std::string& file, float pitch) {
    auto& sounds = st().sounds;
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
    const int n = static_cast<int>(st().voices.size());
    Mix_AllocateChannels(n * 2);
    st().voices.resize(static_cast<size_t>(n) * 2);
    return Mix_GroupAvailable(-1);
}

int channelOf(unsigned int id) {
    if (id == 0 || !st().open) return -1;
    const auto& v = st().voices;
    for (size_t ch = 0; ch < v.size(); ++ch)
        if (v[ch].id == id) return static_cast<int>(ch);
    return -1;
}

}  // namespace

bool AudioEngine::init() {
    State& s = st();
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
    if (Mix_OpenAudioDevice(kRate, kFormat, kChannels, 1024, nullptr, 0) != 0) {
        log(LogLevel::Warning, std::string("cannot open the audio device: ") + Mix_GetError());
        Mix_Quit();
        if (s.sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.sdlAudio = false;
        return false;
    }
    s.open = true;
    Mix_AllocateChannels(kFirstMixChannels);
    s.voices.assign(kFirstMixChannels, Voice{});
    Mix_VolumeMusic(mixVolume(s.musicVolume));
    return true;
}

void AudioEngine::shutdown() {
    State& s = st();
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    if (s.music) Mix_FreeMusic(s.music);
    s.music = nullptr;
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

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    State& s = st();
    Trace::emit("music", {{"file", file}, {"loop", loop}});
    if (!s.open) return;
    Mix_HaltMusic();
    if (s.music) Mix_FreeMusic(s.music);
    s.music = nullptr;
    const std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) {
        logOnce("audio-missing:" + file, "music file not found: " + file + " (plays silence)");
        return;
    }
    s.music = Mix_LoadMUS(path.c_str());
    if (!s.music) {
        logOnce("audio-decode:" + file,
                "cannot decode music " + file + ": " + Mix_GetError() + " (plays silence)");
        return;
    }
    Mix_VolumeMusic(mixVolume(s.musicVolume));
    if (Mix_PlayMusic(s.music, loop ? -1 : 1) != 0)
        logOnce("audio-play:" + file, "cannot play music " + file + ": " + Mix_GetError());
}

void AudioEngine::stopBackgroundMusic() {
    State& s = st();
    if (!s.open) return;
    Mix_HaltMusic();
    if (s.music) Mix_FreeMusic(s.music);
    s.music = nullptr;
}

void AudioEngine::pauseBackgroundMusic() {
    Trace::emit("music_pause");
    if (st().open) Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    Trace::emit("music_resume");
    if (st().open) Mix_ResumeMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    State& s = st();
    s.musicVolume = clamp01(volume);
    Trace::emit("volume", {{"channel", "music"}, {"value", asLogged(s.musicVolume)}});
    if (s.open) Mix_VolumeMusic(mixVolume(s.musicVolume));
}

float AudioEngine::getBackgroundMusicVolume() {
    return st().musicVolume;
}

unsigned int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    State& s = st();
    const unsigned int id = s.nextId++;
    if (s.nextId == 0) s.nextId = 1;  // ids are never 0, even after wrapping
    Trace::emit("effect", {{"file", file}, {"id", id}, {"loop", loop}});
    if (!s.open) return id;
    if (!(pitch > 0.0f)) pitch = 1.0f;
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    gain = clamp01(gain);
    Sound* sound = soundFor(file, pitch);
    if (!sound) return id;
    const int ch = freeChannel();
    if (ch < 0) {
        logOnce("audio-channels", "no free mixer channel; an effect is dropped");
        return id;
    }
    s.voices[static_cast<size_t>(ch)] = Voice{id, gain};
    Mix_Volume(ch, mixVolume(s.effectsVolume * gain));
    const auto left =
        static_cast<Uint8>(std::lround(255.0 * (1.0 - std::max(0.0, static_cast<double>(pan)))));
    const auto right =
        static_cast<Uint8>(std::lround(255.0 * (1.0 + std::min(0.0, static_cast<double>(pan)))));
    Mix_SetPanning(ch, left, right);  // 255/255 removes the panning effect of an earlier voice
    if (Mix_PlayChannel(ch, sound->chunk, loop ? -1 : 0) < 0) {
        s.voices[static_cast<size_t>(ch)] = Voice{};
        logOnce("audio-play:" + file, "cannot play effect " + file + ": " + Mix_GetError());
    }
    return id;
}

void AudioEngine::stopEffect(unsigned int id) {
    Trace::emit("effect_stop", {{"id", id}});
    const int ch = channelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    st().voices[static_cast<size_t>(ch)] = Voice{};
}

void AudioEngine::stopAllEffects() {
    Trace::emit("effects_stop_all");
    if (!st().open) return;
    Mix_HaltChannel(-1);
    std::fill(st().voices.begin(), st().voices.end(), Voice{});
}

void AudioEngine::pauseAllEffects() {
    Trace::emit("effects_pause_all");
    if (st().open) Mix_Pause(-1);
}

void AudioEngine::resumeAllEffects() {
    Trace::emit("effects_resume_all");
    if (st().open) Mix_Resume(-1);
}

void AudioEngine::setEffectsVolume(float volume) {
    State& s = st();
    s.effectsVolume = clamp01(volume);
    Trace::emit("volume", {{"channel", "effects"}, {"value", asLogged(s.effectsVolume)}});
    if (!s.open) return;
    for (size_t ch = 0; ch < s.voices.size(); ++ch)
        if (s.voices[ch].id != 0)
            Mix_Volume(static_cast<int>(ch), mixVolume(s.effectsVolume * s.voices[ch].gain));
}

float AudioEngine::getEffectsVolume() {
    return st().effectsVolume;
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (st().open) soundFor(file, 1.0f);
}

bool AudioEngine::isEffectPlaying(unsigned int id) {
    const int ch = channelOf(id);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace eng
