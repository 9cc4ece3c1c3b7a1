// The gap an MP3 encoder leaves around a sound, and trimming it from a decoder's output, for
// platforms whose decoder may not (the phone's media decoder differs from device to device).
// An encoder starts a stream with a delay of its own and pads the last frame; its info tag in
// the first frame (the "LAME" extension of the Xing/Info frame) gives both as 12-bit sample
// counts. A decoder adds 529 samples of delay of its own (the synthesis filterbank). A decoder
// that trims returns exactly frames x 1152 - delay - padding samples; one that does not
// returns every frame, with or without the silent info frame. trimMp3Gap tells these apart by
// the length it was given, so a loop is exactly its length on every device. checkMp3 tells
// whether a stream is whole before any decoder sees it: decoders play a damaged or cut stream
// as far as they can (with noise where a bit flipped), so the game plays such a sound as
// silence and names it instead. Pure functions, any thread.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "eng/audio/SoftwareMixer.h"

namespace eng {

struct Mp3Gap {
    bool tagged = false;   // the stream carries the encoder's delay and padding
    long audioFrames = 0;  // MPEG frames of sound (the info frame not counted)
    long samplesPerFrame = 1152;
    long delay = 0;    // encoder delay, samples
    long padding = 0;  // encoder padding, samples
    /// Samples per channel of the sound as it was encoded.
    long exactSamples() const { return audioFrames * samplesPerFrame - delay - padding; }
};

/// The decoder delay every standard MPEG Layer III decoder adds, in samples.
constexpr long kMp3DecoderDelay = 529;

/// Reads the frames and the encoder's tag of an MPEG-1/2 Layer III stream (after an ID3v2 tag,
/// if any). tagged is false for a stream without the tag or one that cannot be walked.
Mp3Gap readMp3Gap(const uint8_t* data, size_t size);

/// Cuts the encoder's gap from pcm, decoded from a stream with this gap: nothing when the
/// stream has no tag or pcm is already exactly the sound's length; the leading and trailing
/// samples of an untrimmed decode (with or without the info frame's silence in front).
/// Returns false, leaving pcm as it was, when its length fits none of these.
bool trimMp3Gap(const Mp3Gap& gap, PcmSound& pcm);

/// Whether an MPEG Layer III stream (after an ID3v2 tag, if any) is whole: every frame complete
/// and in sequence up to the end (an ID3v1 or APE tag may follow), and, when the encoder's tag
/// is there, the stream as long as it says and its sound's checksum (CRC-16) as it says. False
/// with why ("cut short ...", "damaged ...") otherwise. A stream of no frames is not whole.
bool checkMp3(const uint8_t* data, size_t size, std::string& why);

}  // namespace eng
