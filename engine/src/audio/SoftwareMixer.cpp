// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Both channels at full in the middle; the far one falls linearly to silence at -1 or 1.
void panGains(float pan, float& left, float& right) {
    // A pan of 0.5 gives left 0.5 and right 1; a pan of -1 gives left 1 and right 0.
    left = 1.0f - std::max(0.0f, pan);
    right = 1.0f + std::min(0.0f, pan);
}

}  // namespace

// The fade length and the limiter take rate_, not rate, so a rate of zero or less becomes 44100
// for them too; rate_ must therefore stay declared ahead of both. At least one fade frame keeps
// the division by fadeFrames_ finite.
SoftwareMixer::SoftwareMixer(int rate)
    : rate_(rate > 0 ? rate : 44100),
      fadeFrames_(std::max(1, static_cast<int>(std::lround(kFadeSeconds * rate_)))),
      limiter_(rate_) {}

// Only sets the goal: addVoice() lowers the fade frame by frame and carries out the stop or pause
// once it reaches zero.
void SoftwareMixer::Voice::fadeOut(Then what) {
    fadeTo = 0;
    then = what;
}

// The fade goes on from its present value, so a resume halfway through a fade-out climbs from
// there without a jump, and the pending pause is forgotten.
void SoftwareMixer::Voice::fadeIn() {
    paused = false;
    fadeTo = 1;
    then = Then::Nothing;
}

void SoftwareMixer::playMusic(std::shared_ptr<const PcmSound> sound, bool loop, float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only music that can be heard moves to the tails, where it fades out under the new piece.
    // Paused music, or music not mixed yet, is silent and can be dropped at once.
    if (hasMusic_ && !music_.paused && music_.fade > 0) {
        music_.fadeOut(Then::Stop);
        musicTails_.push_back(std::move(music_));
    }
    musicVolume_ = volume;
    if (musicTails_.empty() && !hasMusic_) musicLevel_ = volume;  // nothing sounds: no fade from before
    // A null or empty sound leaves no music, so such a call acts as a stop.
    hasMusic_ = sound && sound->frames() > 0;
    music_ = Voice{};
    if (!hasMusic_) return;
    // Source frames per output frame: a 22050 Hz sound in a 44100 Hz mix advances 0.5 a frame.
    // Read before the next line moves the pointer away.
    music_.step = static_cast<double>(sound->rate) / rate_;
    music_.sound = std::move(sound);
    music_.loop = loop;
    music_.fade = 0;  // the music may start on a beat: it fades in
}

void SoftwareMixer::stopMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (hasMusic_ && !music_.paused && music_.fade > 0) {
        music_.fadeOut(Then::Stop);
        musicTails_.push_back(std::move(music_));
    }
    hasMusic_ = false;
    music_ = Voice{};
}

void SoftwareMixer::pauseMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The music keeps its place in music_ and plays on for the length of the fade; addVoice() sets
    // paused at the end of it.
    if (hasMusic_ && !music_.paused) music_.fadeOut(Then::Pause);
}

void SoftwareMixer::resumeMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (hasMusic_) music_.fadeIn();
}

void SoftwareMixer::setMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    musicVolume_ = volume;
    if (!hasMusic_ && musicTails_.empty()) musicLevel_ = volume;  // nothing to fade
}

void SoftwareMixer::playEffect(unsigned int id, std::shared_ptr<const PcmSound> sound, bool loop, float pitch,
                               float pan, float gain, float effectsVolume) {
    if (!sound || sound->frames() == 0) return;
    Voice v;
    v.id = id;
    // With pitch 2, a 22050 Hz sound in a 44100 Hz mix advances one source frame per output frame,
    // twice its natural speed.
    v.step = static_cast<double>(pitch) * sound->rate / rate_;
    v.sound = std::move(sound);
    v.loop = loop;
    v.gain = gain;
    v.fade = loop ? 0.0f : 1.0f;  // a loop may start anywhere in its cycle: it fades in
    panGains(pan, v.left, v.right);
    std::lock_guard<std::mutex> lock(mutex_);
    effectsVolume_ = effectsVolume;
    // Must be tested before the new voice is added, or the list would never be empty here.
    if (voices_.empty()) effectsLevel_ = effectsVolume;  // nothing sounds: no fade from before
    voices_.push_back(std::move(v));
}

// The voice stays in voices_ until mix() has faded it out. Several voices may share an id, and all
// of them stop.
void SoftwareMixer::stopEffect(unsigned int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == id && !v.stopping()) v.fadeOut(Then::Stop);
}

void SoftwareMixer::stopAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_) v.fadeOut(Then::Stop);
}

void SoftwareMixer::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_)
        if (!v.stopping() && !v.paused) v.fadeOut(Then::Pause);
}

// Voices already stopping are left alone: fadeIn() would clear their pending stop and bring them
// back.
void SoftwareMixer::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_)
        if (!v.stopping()) v.fadeIn();
}

void SoftwareMixer::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    effectsVolume_ = volume;
    if (voices_.empty()) effectsLevel_ = volume;  // nothing to fade
}

// A voice in its closing fade is still in voices_ but counts as ended here, as it does in
// effectCount().
bool SoftwareMixer::isEffectPlaying(unsigned int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [id](const Voice& v) { return v.id == id && !v.stopping(); });
}

size_t SoftwareMixer::effectCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.stopping(); }));
}

// Adds one voice to acc, scaled frame by frame by the bus volume in level. False means the voice
// is finished and the caller must drop it.
bool SoftwareMixer::addVoice(Voice& v, const float* level, float* acc, int frames) const {
    // Comes before the paused test: a voice stopped while paused has no fade left to run and would
    // otherwise stay in the list for good.
    if (v.stopping() && v.fade <= 0.0f) return false;  // stopped while silent: nothing to fade
    if (v.paused) return true;
    const PcmSound& s = *v.sound;
    const size_t n = s.frames();
    const int16_t* pcm = s.samples.data();
    const bool stereo = s.channels >= 2;
    const size_t stride = static_cast<size_t>(s.channels);
    const float step = 1.0f / static_cast<float>(fadeFrames_);
    // 16-bit samples into [-1, 1] units (a power of two: exact, so a lone sound stays itself).
    const float l = v.gain * v.left / 32768.0f, r = v.gain * v.right / 32768.0f;
    for (int f = 0; f < frames; ++f) {
        // The min and max land exactly on fadeTo, so this float comparison does come to rest.
        if (v.fade != v.fadeTo) {
            v.fade =
                v.fadeTo > v.fade ? std::min(v.fadeTo, v.fade + step) : std::max(v.fadeTo, v.fade - step);
            if (v.fade <= 0.0f) {
                if (v.then == Then::Stop) return false;
                if (v.then == Then::Pause) {
                    // The position is kept, so a resume continues from this frame.
                    v.paused = true;
                    return true;
                }
            }
        }
        if (v.position >= static_cast<double>(n)) {
            if (!v.loop) return false;
            // Keeps the fraction: in a loop of 100 frames, position 100.5 becomes 0.5, so the
            // pitch does not waver at the seam.
            v.position = std::fmod(v.position, static_cast<double>(n));
        }
        const auto i0 = static_cast<size_t>(v.position);
        // The frame after the last is the first again when looping, silence otherwise.
        const size_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
        // Linear interpolation: position 10.25 takes frame 10 plus a quarter of the way to frame
        // 11. At the last frame of a sound that does not loop both indices are equal, so its value
        // holds.
        const auto t = static_cast<float>(v.position - static_cast<double>(i0));
        const float a0 = pcm[i0 * stride], a1 = pcm[i1 * stride];
        const float left = a0 + (a1 - a0) * t;
        // A mono sound feeds both channels with the same value; panning then comes from the gains
        // alone.
        float right = left;
        if (stereo) {
            const float b0 = pcm[i0 * stride + 1], b1 = pcm[i1 * stride + 1];
            right = b0 + (b1 - b0) * t;
        }
        const float g = level[f] * v.fade;
        acc[2 * f] += left * l * g;
        acc[2 * f + 1] += right * r * g;
        v.position += v.step;
    }
    return true;
}

// level outlives the call, so a ramp longer than one buffer carries on in the next.
void SoftwareMixer::rampBus(float& level, float target, float* out, int frames) const {
    const float step = 1.0f / static_cast<float>(fadeFrames_);
    for (int f = 0; f < frames; ++f) {
        if (level != target)
            level = target > level ? std::min(target, level + step) : std::max(target, level - step);
        out[f] = level;
    }
}

void SoftwareMixer::mix(int16_t* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    const auto count = static_cast<size_t>(frames);
    acc_.assign(count * 2, 0.0f);
    // The buses only grow, so they may be longer than this call's frames.
    if (musicBus_.size() < count) musicBus_.resize(count), effectsBus_.resize(count);
    // A bus with nothing on it takes a new volume at once: there is nothing to fade.
    if (!hasMusic_ && musicTails_.empty()) musicLevel_ = musicVolume_;
    if (voices_.empty()) effectsLevel_ = effectsVolume_;
    // Each bus is ramped once per buffer and shared by its voices. Ramping per voice would advance
    // the level several times over.
    rampBus(musicLevel_, musicVolume_, musicBus_.data(), frames);
    rampBus(effectsLevel_, effectsVolume_, effectsBus_.data(), frames);
    if (hasMusic_ && !addVoice(music_, musicBus_.data(), acc_.data(), frames)) hasMusic_ = false;
    // After an erase the next tail slides into slot i, so i moves on only when the tail is kept.
    for (size_t i = 0; i < musicTails_.size();) {
        if (addVoice(musicTails_[i], musicBus_.data(), acc_.data(), frames))
            ++i;
        else
            musicTails_.erase(musicTails_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (size_t i = 0; i < voices_.size();) {
        if (addVoice(voices_[i], effectsBus_.data(), acc_.data(), frames))
            ++i;
        else
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));  // ended
    }
    // Runs on the full sum, which may go well beyond 1 when many voices overlap, and before the
    // conversion to 16 bits.
    limiter_.process(acc_.data(), frames);
    for (size_t i = 0; i < acc_.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lround(acc_[i] * 32768.0f), -32768L, 32767L));
}

// --- the backend -------------------------------------------------------------------------------

MixerBackend::MixerBackend(std::unique_ptr<SoundDecoder> decoder, std::unique_ptr<AudioOutput> output,
                           int rate)
    : decoder_(std::move(decoder)), output_(std::move(output)), mixer_(rate) {}

// The output's callback uses mixer_ through this, so the output is stopped before the members go.
MixerBackend::~MixerBackend() {
    close();
}

bool MixerBackend::open() {
    if (open_) return true;
    if (!decoder_ || !output_) return false;
    open_ = output_->start(mixer_.rate(), [this](int16_t* out, int frames) { mixer_.mix(out, frames); });
    // Pauses may have been set before opening; starting from not held lets holdWhenQuiet() pass
    // them on to the new output.
    held_ = false;
    holdWhenQuiet();
    return open_;
}

void MixerBackend::close() {
    if (open_ && output_) output_->stop();
    open_ = false;
    held_ = false;
    mixer_.stopMusic();
    mixer_.stopAllEffects();
    // Voices share ownership of their samples, so emptying the cache does not pull data from one
    // still in the mixer.
    sounds_.clear();
}

std::shared_ptr<const PcmSound> MixerBackend::soundFor(const std::string& file, const char* what) {
    auto it = sounds_.find(file);
    if (it != sounds_.end()) return it->second;
    auto pcm = std::make_shared<PcmSound>();
    std::string why;
    std::shared_ptr<const PcmSound> kept;
    switch (decoder_ ? decoder_->decode(file, *pcm, why) : SoundDecoder::Result::Undecodable) {
        case SoundDecoder::Result::Ok:
            // A rate of zero would give a step of zero and a voice that never ends, and addVoice()
            // reads one or two channels.
            if (pcm->frames() > 0 && pcm->rate > 0 && (pcm->channels == 1 || pcm->channels == 2))
                kept = std::move(pcm);
            else
                reportUndecodableSound(file, what, "no sound in it");
            break;
        case SoundDecoder::Result::Missing:
            reportMissingSound(file, what);
            break;
        case SoundDecoder::Result::Undecodable:
            reportUndecodableSound(file, what, why);
            break;
    }
    // Failures are stored too, as null, so a bad file is decoded and reported once until close()
    // empties the cache.
    sounds_.emplace(file, kept);
    return kept;
}

void MixerBackend::holdWhenQuiet() {
    // The output is held only when both groups are paused, and told only when that changes.
    const bool quiet = musicPaused_ && effectsPaused_;
    if (!open_ || quiet == held_) return;
    held_ = quiet;
    output_->setHeld(quiet);
}

void MixerBackend::pauseMusic() {
    mixer_.pauseMusic();
    musicPaused_ = true;
    holdWhenQuiet();
}

void MixerBackend::resumeMusic() {
    mixer_.resumeMusic();
    musicPaused_ = false;
    holdWhenQuiet();
}

void MixerBackend::pauseAllEffects() {
    mixer_.pauseAllEffects();
    effectsPaused_ = true;
    holdWhenQuiet();
}

void MixerBackend::resumeAllEffects() {
    mixer_.resumeAllEffects();
    effectsPaused_ = false;
    holdWhenQuiet();
}

void MixerBackend::playMusic(const std::string& file, bool loop, float volume) {
    // Music is decoded whole like an effect but not kept: it plays until another replaces it.
    auto it = sounds_.find(file);
    std::shared_ptr<const PcmSound> sound = it != sounds_.end() ? it->second : soundFor(file, "music");
    // Removes only what this call added: an entry cached earlier for an effect stays, and so does
    // a null one.
    if (it == sounds_.end() && sound) sounds_.erase(file);
    mixer_.playMusic(std::move(sound), loop, volume);
    musicPaused_ = false;  // new music sounds at once
    holdWhenQuiet();
}

void MixerBackend::playEffect(unsigned int id, const std::string& file, bool loop, float pitch, float pan,
                              float gain, float effectsVolume) {
    mixer_.playEffect(id, soundFor(file, "sound"), loop, pitch, pan, gain, effectsVolume);
    effectsPaused_ = false;  // a new effect sounds even while the others wait
    holdWhenQuiet();
}

}  // namespace eng
