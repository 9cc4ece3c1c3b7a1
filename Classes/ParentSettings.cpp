/*
 * Holds the grown-up's settings in one State in memory, which the getters read, and passes changes
 * on to the store, the audio engine and the particle system. load fills the State from the store,
 * and each setter for a grown-up's choice corrects its value if needed, writes it, flushes, and
 * applies it where an engine part depends on it. The platform's reduce-motion flag lives beside
 * them but is not stored.
 */
#include "ParentSettings.h"

#include <algorithm>

#include "Globals.h"
#include "eng/audio/AudioEngine.h"
#include "eng/base/UserDefault.h"
#include "eng/particles/ParticleSystem.h"

namespace {

constexpr float kFullMusicVolume = 0.2f;  // the game's music level before the corner existed
constexpr float kFullEffectsVolume = 1.0f;

struct State {
    int musicStep = ParentSettings::kVolumeSteps;
    int effectsStep = ParentSettings::kVolumeSteps;
    int restMinutes = 0;
    bool calmChosen = false;
    bool platformReduce = false;
};

// Built with the defaults on first use, so the getters give usable values even before load.
State& state() {
    static State s;
    return s;
}

// Calmer effects keep a third of every particle system's particles.
constexpr float kCalmDensity = 0.35f;

// Must run after a change to either calm flag, since the particle density is set here and not
// looked up from the flags.
void applyCalm() {
    eng::ParticleSystem::setDensity(ParentSettings::calmEffects() ? kCalmDensity : 1.0f);
}

int clampStep(int step) {
    return std::clamp(step, 1, ParentSettings::kVolumeSteps);
}

bool validRest(int minutes) {
    return std::find(std::begin(ParentSettings::kRestChoices), std::end(ParentSettings::kRestChoices),
                     minutes) != std::end(ParentSettings::kRestChoices);
}

}  // namespace

namespace ParentSettings {

// Applies the calm setting but not the volumes; those reach the audio engine through applyVolumes
// or a volume setter.
void load() {
    eng::UserDefault& store = eng::UserDefault::instance();
    State& s = state();
    s.musicStep = clampStep(store.getIntegerForKey(kMusicStepKey, kVolumeSteps));
    s.effectsStep = clampStep(store.getIntegerForKey(kEffectsStepKey, kVolumeSteps));
    const int rest = store.getIntegerForKey(kRestMinutesKey, 0);
    // An unknown rest becomes 0 rather than the nearest choice, so 15 means no rest, while a
    // volume step of 9 is clamped to 5.
    s.restMinutes = validRest(rest) ? rest : 0;
    s.calmChosen = store.getBoolForKey(kCalmEffectsKey, false);
    applyCalm();
}

int musicStep() {
    return state().musicStep;
}
int effectsStep() {
    return state().effectsStep;
}
int restMinutes() {
    return state().restMinutes;
}
// Either flag is enough, so choosing lively effects does not override the platform's wish.
bool calmEffects() {
    return state().calmChosen || state().platformReduce;
}
bool calmChosen() {
    return state().calmChosen;
}

// Step 3 gives 0.2 * 3 / 5 = 0.12. Muting is left to the callers that set the engine's volume.
float musicVolume() {
    return kFullMusicVolume * static_cast<float>(state().musicStep) / static_cast<float>(kVolumeSteps);
}
float effectsVolume() {
    return kFullEffectsVolume * static_cast<float>(state().effectsStep) / static_cast<float>(kVolumeSteps);
}

void applyVolumes() {
    // The flag is true when the music is muted, despite its name; isSoundOnOff works the same way.
    eng::AudioEngine::setBackgroundMusicVolume(isMusicOnOff ? 0.0f : musicVolume());
    eng::AudioEngine::setEffectsVolume(isSoundOnOff ? 0.0f : effectsVolume());
}

// The step is stored even while the music is muted, and is heard once the music is on again and
// the volume is applied.
void setMusicStep(int step) {
    state().musicStep = clampStep(step);
    eng::UserDefault::instance().setIntegerForKey(kMusicStepKey, state().musicStep);
    eng::UserDefault::instance().flush();
    eng::AudioEngine::setBackgroundMusicVolume(isMusicOnOff ? 0.0f : musicVolume());
}

void setEffectsStep(int step) {
    state().effectsStep = clampStep(step);
    eng::UserDefault::instance().setIntegerForKey(kEffectsStepKey, state().effectsStep);
    eng::UserDefault::instance().flush();
    eng::AudioEngine::setEffectsVolume(isSoundOnOff ? 0.0f : effectsVolume());
}

void setRestMinutes(int minutes) {
    state().restMinutes = validRest(minutes) ? minutes : 0;
    eng::UserDefault::instance().setIntegerForKey(kRestMinutesKey, state().restMinutes);
    eng::UserDefault::instance().flush();
}

void setCalmChosen(bool calm) {
    state().calmChosen = calm;
    eng::UserDefault::instance().setBoolForKey(kCalmEffectsKey, calm);
    eng::UserDefault::instance().flush();
    applyCalm();
}

void setPlatformReduceMotion(bool reduce) {
    state().platformReduce = reduce;
    applyCalm();
}

}  // namespace ParentSettings
