// This machine's stand-ins for the NDK-only pieces of PhonePlatform.h: the library built here
// runs inside a JVM in tests, with the assets in a folder and no sound device.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "PhonePlatform.h"

namespace phone {

std::unique_ptr<eng::AudioBackend> makePlatformAudio() {
    return std::make_unique<eng::SilentAudioBackend>();
}

void installPlatformLog() {}

}  // namespace phone
