// The sound stream check and the encoder's gap, on any bytes: a stream is whole or refused with
// a reason, a stream with the encoder's tag says how long its sound is, and a decode of every
// frame is trimmed to exactly that length.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "eng/audio/Mp3Gap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    std::string why;
    const bool whole = eng::checkMp3(data, size, why);
    fuzz::require(whole == why.empty(), "a refused stream says why, a whole one nothing");
    std::string again;
    fuzz::require(eng::checkMp3(data, size, again) == whole && again == why,
                  "the same bytes, the same answer");
    const eng::Mp3Gap gap = eng::readMp3Gap(data, size);
    if (gap.tagged) {
        fuzz::require(gap.exactSamples() > 0 && gap.audioFrames > 0, "a tagged stream has sound");
        // Every frame decoded, mono, as an untrimmed decoder gives it (bounded: 64 KiB of frames
        // are at most about a million samples).
        eng::PcmSound pcm;
        pcm.channels = 1;
        pcm.samples.assign(static_cast<size_t>(gap.audioFrames * gap.samplesPerFrame), 1);
        if (eng::trimMp3Gap(gap, pcm))
            fuzz::require(static_cast<long>(pcm.frames()) == gap.exactSamples(),
                          "trimmed to the sound's length");
    }
    fuzz::endInput();
    return 0;
}
