// The audio engine's portable front: everything the game can observe without hearing it (ids,
// volumes, clamping, the event log) is decided here, once for every backend.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/audio/AudioEngine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "eng/audio/Mp3Gap.h"
#include "eng/base/Decimal.h"
#include "eng/base/Log.h"
#include "eng/base/Trace.h"

namespace eng {

namespace {

// Calls from the game are brought into range here, recorded as trace events where the game's
// behaviour should show, and passed to the backend if one is open. Volumes and the id counter live
// in one shared State beside the backend, so they work before init() and outlast shutdown().
// Without a backend the calls still keep that state and emit the same events. The free functions
// report or check sound files on behalf of the backends.
constexpr float kMinPitch = 0.125f;
constexpr float kMaxPitch = 8.0f;

struct State {
    std::unique_ptr<AudioBackend> backend;  // null: silent
    unsigned int nextId = 1;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
};

State& st() {
    static State s;
    return s;
}

// Borrowed pointer, valid until the next init() or shutdown().
AudioBackend* backend() {
    return st().backend.get();
}

// A float as the shortest decimal that reads back as that float, so that 0.2f is logged as 0.2.
double asLogged(float v) {
    // Widening 0.2f directly would give 0.20000000298, which is what the log would then show.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, v);
    double shortest = v;
    parseDecimal(buf, res.ptr, shortest);  // read back without the C locale's decimal point
    return shortest;
}

float clamp01(float v) {
    if (!(v > 0.0f)) return 0.0f;  // NaN too
    return v > 1.0f ? 1.0f : v;
}

}  // namespace

// The file name is part of the key, so each missing file gets its own single message.
void reportMissingSound(const std::string& file, const char* what) {
    logOnce("audio-missing:" + file, std::string(what) + " file not found: " + file + " (plays silence)");
}

void reportUndecodableSound(const std::string& file, const char* what, const std::string& reason) {
    logOnce("audio-decode:" + file,
            "cannot decode " + std::string(what) + " " + file + ": " + reason + " (plays silence)");
}

// Only names ending in .mp3, in either case, are examined; any other file passes unread and leaves
// why untouched.
bool soundIsWhole(const std::string& file, const std::string& bytes, std::string& why) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    std::string tail = file.size() >= 4 ? file.substr(file.size() - 4) : std::string();
    std::transform(tail.begin(), tail.end(), tail.begin(), lower);
    return tail != ".mp3" || checkMp3(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why);
}

bool AudioEngine::init(std::unique_ptr<AudioBackend> b) {
    // The old backend is closed before the new one opens, so a null or failing b leaves the engine
    // silent rather than on the old device.
    shutdown();
    if (!b) return false;
    if (!b->open()) return false;
    st().backend = std::move(b);
    // Volumes set while the engine was silent, or under an earlier backend, reach the new one
    // here.
    st().backend->setMusicVolume(st().musicVolume);
    st().backend->setEffectsVolume(st().effectsVolume);
    return true;
}

void AudioEngine::shutdown() {
    // Closed before it is destroyed; a second call finds no backend and does nothing.
    if (AudioBackend* b = backend()) b->close();
    st().backend.reset();
}

bool AudioEngine::isOpen() {
    return backend() != nullptr;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    Trace::emit("music", {{"file", file}, {"loop", loop}});
    if (AudioBackend* b = backend()) b->playMusic(file, loop, st().musicVolume);
}

void AudioEngine::stopBackgroundMusic() {
    if (AudioBackend* b = backend()) b->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    Trace::emit("music_pause");
    if (AudioBackend* b = backend()) b->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    Trace::emit("music_resume");
    if (AudioBackend* b = backend()) b->resumeMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    State& s = st();
    // The clamped value is what gets stored, logged and later returned: 1.7 becomes 1.
    s.musicVolume = clamp01(volume);
    Trace::emit("volume", {{"channel", "music"}, {"value", asLogged(s.musicVolume)}});
    if (AudioBackend* b = backend()) b->setMusicVolume(s.musicVolume);
}

float AudioEngine::getBackgroundMusicVolume() {
    return st().musicVolume;
}

unsigned int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    State& s = st();
    // The id is taken and logged before the backend is looked at, so numbering is the same with
    // and without sound.
    const unsigned int id = s.nextId++;
    if (s.nextId == 0) s.nextId = 1;  // ids are never 0, even after wrapping
    Trace::emit("effect", {{"file", file}, {"id", id}, {"loop", loop}});
    AudioBackend* b = backend();
    if (!b) return id;
    // Zero, negative and NaN pitches mean normal speed. This must come before the clamp, which
    // would turn 0 into 0.125; a pitch of 20 becomes 8.
    if (!(pitch > 0.0f)) pitch = 1.0f;
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    // Gain and effects volume go separately, so a backend can rescale a playing effect when the
    // volume changes.
    b->playEffect(id, file, loop, pitch, pan, clamp01(gain), s.effectsVolume);
    return id;
}

void AudioEngine::stopEffect(unsigned int id) {
    Trace::emit("effect_stop", {{"id", id}});
    // Id 0 belongs to no effect: the request is logged but not passed on.
    if (AudioBackend* b = backend(); b && id != 0) b->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    Trace::emit("effects_stop_all");
    if (AudioBackend* b = backend()) b->stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
    Trace::emit("effects_pause_all");
    if (AudioBackend* b = backend()) b->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    Trace::emit("effects_resume_all");
    if (AudioBackend* b = backend()) b->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    State& s = st();
    s.effectsVolume = clamp01(volume);
    Trace::emit("volume", {{"channel", "effects"}, {"value", asLogged(s.effectsVolume)}});
    // Effects started later get the stored value from playEffect(); this call is for those already
    // playing.
    if (AudioBackend* b = backend()) b->setEffectsVolume(s.effectsVolume);
}

float AudioEngine::getEffectsVolume() {
    return st().effectsVolume;
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (AudioBackend* b = backend()) b->preloadEffect(file);
}

bool AudioEngine::isEffectPlaying(unsigned int id) {
    AudioBackend* b = backend();
    // False while silent, even for an id playEffect() has just returned.
    return b && id != 0 && b->isEffectPlaying(id);
}

}  // namespace eng
