// The phone's platform pieces that only the NDK can build, behind the engine's seams, with the
// stand-ins this machine builds instead (PhonePlatformHere.cpp): the sound output (an audio
// backend), the APK's asset source, the system log. PhonePlatformAndroid.cpp holds the NDK
// versions.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "eng/audio/AudioBackend.h"

namespace phone {

/// The backend the game's sound goes to: on the phone the software mixer with the platform's
/// decoder and output; here, where the library runs in tests, silence.
std::unique_ptr<eng::AudioBackend> makePlatformAudio();
/// Sends the engine's log to the platform's system log (here: standard error, as it is).
void installPlatformLog();

}  // namespace phone
