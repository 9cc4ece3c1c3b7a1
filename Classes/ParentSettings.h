// What a grown-up sets in the parent corner, kept in the key-value store so that it lasts across
// runs: the music and effects volumes (five steps each), the play-time rest (off, 10, 20 or 30
// minutes of play) and calmer effects (no camera flash, fewer particles, slower shakes). Read
// once at start (load), written at each change (the setters flush the store). The keys and their
// defaults are in docs/parents.md; the defaults are the game's levels before the corner existed.
// The mute flags of Globals.h still silence a channel whatever its step. Main thread only.
#pragma once

#include <cstdint>

namespace ParentSettings {

/// Steps of a volume: 1 (quietest that still sounds) to 5 (the game's full level).
constexpr int kVolumeSteps = 5;
/// The play-time rests a grown-up can choose, in minutes of play; 0 is no rest.
constexpr int kRestChoices[] = {0, 10, 20, 30};

// Store keys (docs/parents.md).
constexpr const char* kMusicStepKey = "parentMusicStep";
constexpr const char* kEffectsStepKey = "parentEffectsStep";
constexpr const char* kRestMinutesKey = "parentRestMinutes";
constexpr const char* kCalmEffectsKey = "parentCalmEffects";

/// Reads the four settings from the store; a missing or out-of-range value gives its default.
void load();

/// The music step, 1 to 5 (default 5).
int musicStep();
/// The effects step, 1 to 5 (default 5).
int effectsStep();
/// Minutes of play before the rest, one of kRestChoices (default 0: no rest).
int restMinutes();
/// Whether effects are calmer, by the grown-up's choice or the platform's reduce-motion setting.
bool calmEffects();
/// Whether the grown-up chose calmer effects (what the corner shows and stores).
bool calmChosen();

/// The music volume the game sets when music is on: 0.2 (its full level) x step / 5.
float musicVolume();
/// The effects volume the game sets when effects are on: step / 5.
float effectsVolume();
/// The volumes the audio engine gets now: the steps' volumes, or 0 for a muted channel.
void applyVolumes();

/// Each setter clamps, stores, flushes and (volumes) applies the new value at once.
void setMusicStep(int step);
void setEffectsStep(int step);
void setRestMinutes(int minutes);
void setCalmChosen(bool calm);
/// The platform's "reduce motion" setting, told by the host at start (and when it changes).
void setPlatformReduceMotion(bool reduce);

}  // namespace ParentSettings
