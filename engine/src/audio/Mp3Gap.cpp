// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/audio/Mp3Gap.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace eng {

namespace {

// Bitrates in kbit/s by index, for MPEG-1 and for MPEG-2/2.5 Layer III.
constexpr int kBitrateV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr int kBitrateV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr int kRateV1[3] = {44100, 48000, 32000};

struct Header {
    bool ok = false;
    bool mpeg1 = true;
    bool mono = false;
    int rate = 0;
    size_t bytes = 0;
    int samples = 1152;
};

Header parseHeader(const uint8_t* h) {
    Header r;
    if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0) return r;
    const int version = (h[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = (h[1] >> 1) & 3;    // 1: Layer III
    const int bitrateIndex = h[2] >> 4, rateIndex = (h[2] >> 2) & 3;
    if (version == 1 || layer != 1 || rateIndex == 3) return r;
    r.mpeg1 = version == 3;
    const int bitrate = (r.mpeg1 ? kBitrateV1 : kBitrateV2)[bitrateIndex];
    if (bitrate == 0) return r;
    r.rate = kRateV1[rateIndex] / (version == 3 ? 1 : version == 2 ? 2 : 4);
    r.samples = r.mpeg1 ? 1152 : 576;
    r.bytes = static_cast<size_t>((r.mpeg1 ? 144 : 72) * bitrate * 1000 / r.rate + ((h[2] >> 1) & 1));
    r.mono = (h[3] >> 6) == 3;
    r.ok = true;
    return r;
}

// The end of an ID3v2 tag at the start of data (its footer included), or 0 without one.
size_t id3v2End(const uint8_t* data, size_t size) {
    if (size < 10 || std::memcmp(data, "ID3", 3) != 0) return 0;
    const size_t body = (size_t(data[6] & 0x7f) << 21) | (size_t(data[7] & 0x7f) << 14) |
                        (size_t(data[8] & 0x7f) << 7) | size_t(data[9] & 0x7f);
    return 10 + body + ((data[5] & 0x10) != 0 ? 10 : 0);
}

// Bits in which the 4 bytes at p differ from name.
int bitsOff(const uint8_t* p, const char* name) {
    int n = 0;
    for (int i = 0; i < 4; ++i)
        n += __builtin_popcount(static_cast<unsigned>(p[i] ^ static_cast<uint8_t>(name[i])));
    return n;
}

// The encoder's extension of the info frame (its name "LAME" and the 32 bytes after), or null.
// The side information comes first, then "Xing" or "Info", then the extension, 120 bytes after
// the tag's start when every optional field is there (found by its name otherwise). A name one
// bit off, or a channel mode that puts the side information elsewhere, still finds the tag: a
// flipped bit there is damage, which the tag's checksum then shows.
const uint8_t* encoderTag(const uint8_t* frame, const Header& first) {
    size_t at = 0;
    for (const bool mono : {first.mono, !first.mono}) {
        const size_t side = 4 + (first.mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
        if (side + 8 <= first.bytes &&
            std::min(bitsOff(frame + side, "Xing"), bitsOff(frame + side, "Info")) <= 1) {
            at = side;
            break;
        }
    }
    if (at == 0) return nullptr;
    const uint8_t* end = frame + first.bytes;
    const uint8_t* lame = std::search(frame + at, end, reinterpret_cast<const uint8_t*>("LAME"),
                                      reinterpret_cast<const uint8_t*>("LAME") + 4);
    if (lame == end && at + 120 + 36 <= first.bytes && bitsOff(frame + at + 120, "LAME") <= 1)
        lame = frame + at + 120;
    if (lame == end || lame + 36 > end) return nullptr;
    return lame;
}

// CRC-16 as the encoder's tag keeps it: the polynomial 0x8005, bits reflected, from 0; a byte
// at a time through a table of the 256 byte values.
constexpr std::array<uint16_t, 256> kCrcTable = [] {
    std::array<uint16_t, 256> t{};
    for (unsigned v = 0; v < 256; ++v) {
        unsigned crc = v;
        for (int b = 0; b < 8; ++b) crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xa001u : crc >> 1;
        t[v] = static_cast<uint16_t>(crc);
    }
    return t;
}();

uint16_t crc16(const uint8_t* p, size_t n) {
    unsigned crc = 0;
    for (size_t i = 0; i < n; ++i) crc = (crc >> 8) ^ kCrcTable[(crc ^ p[i]) & 0xffu];
    return static_cast<uint16_t>(crc);
}

uint32_t bigEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

}  // namespace

Mp3Gap readMp3Gap(const uint8_t* data, size_t size) {
    Mp3Gap gap;
    if (!data) return gap;
    const size_t p = id3v2End(data, size);
    if (p + 4 > size) return gap;
    const Header first = parseHeader(data + p);
    if (!first.ok || p + first.bytes > size) return gap;
    const uint8_t* lame = encoderTag(data + p, first);
    if (!lame) return gap;
    const uint8_t* t = lame + 21;
    gap.delay = (long(t[0]) << 4) | (t[1] >> 4);
    gap.padding = (long(t[1] & 0x0f) << 8) | t[2];
    gap.samplesPerFrame = first.samples;
    // Count the frames of sound after the info frame.
    long frames = 0;
    for (size_t q = p + first.bytes; q + 4 <= size;) {
        const Header h = parseHeader(data + q);
        if (!h.ok || q + h.bytes > size) break;
        ++frames;
        q += h.bytes;
    }
    gap.audioFrames = frames;
    gap.tagged = frames > 0 && gap.exactSamples() > 0;
    return gap;
}

bool trimMp3Gap(const Mp3Gap& gap, PcmSound& pcm) {
    if (!gap.tagged || pcm.channels < 1) return true;
    const auto have = static_cast<long>(pcm.frames());
    const long exact = gap.exactSamples();
    if (have == exact) return true;  // the decoder trimmed it
    const long all = gap.audioFrames * gap.samplesPerFrame;
    long skip = 0;
    if (have == all)
        skip = gap.delay + kMp3DecoderDelay;
    else if (have == all + gap.samplesPerFrame)
        skip = gap.samplesPerFrame + gap.delay + kMp3DecoderDelay;  // the info frame as silence
    else
        return false;
    // A decoder with its delay has fewer than 529 samples of the sound in its last frame: the
    // end past the decoded samples is silence of the padding, so the sound may be cut short
    // only by what the decoder never gave.
    const long keep = std::min(exact, have - skip);
    if (keep <= 0) return false;
    const auto ch = static_cast<size_t>(pcm.channels);
    std::vector<int16_t> out(static_cast<size_t>(exact) * ch, 0);
    std::copy(pcm.samples.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(skip) * ch),
              pcm.samples.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(skip + keep) * ch),
              out.begin());
    pcm.samples = std::move(out);
    return true;
}

bool checkMp3(const uint8_t* data, size_t size, std::string& why) {
    if (!data || size == 0) {
        why = "the file is empty";
        return false;
    }
    const size_t p = id3v2End(data, size);
    if (p + 4 > size) {
        why = "cut short before its first frame";
        return false;
    }
    const Header first = parseHeader(data + p);
    if (!first.ok) {
        why = "damaged: no MPEG audio frame at its start (byte " + std::to_string(p) + ")";
        return false;
    }
    size_t end = size;  // where the frames end
    if (p + first.bytes <= size) {
        if (const uint8_t* lame = encoderTag(data + p, first)) {
            const uint8_t* frame = data + p;
            if (crc16(frame, static_cast<size_t>(lame + 34 - frame)) != bigEndian(lame + 34, 2)) {
                why = "damaged: its encoder's tag does not match the tag's checksum";
                return false;
            }
            // The length from the info frame's first byte to the last frame's last, and the
            // checksum of the frames after the info frame.
            const size_t length = bigEndian(lame + 28, 4);
            if (length >= first.bytes) {
                if (length > size - p) {
                    why = "cut short: " + std::to_string(size - p) + " of the " + std::to_string(length) +
                          " bytes of its frames";
                    return false;
                }
                if (crc16(frame + first.bytes, length - first.bytes) != bigEndian(lame + 32, 2)) {
                    why = "damaged: its frames do not match their checksum";
                    return false;
                }
                end = p + length;
            }
        }
    }
    size_t q = p;
    while (q + 4 <= end) {
        const Header h = parseHeader(data + q);
        if (!h.ok) break;
        if (h.bytes > end - q) {
            why = "cut short in the frame at byte " + std::to_string(q) + " of " + std::to_string(size);
            return false;
        }
        q += h.bytes;
    }
    if (q < end) {
        // What may follow the frames: an ID3v1 tag, an APE tag, lyrics.
        const auto follows = [&](const char* name) {
            const size_t n = std::strlen(name);
            return end - q >= n && std::memcmp(data + q, name, n) == 0;
        };
        if (!follows("TAG") && !follows("APETAGEX") && !follows("LYRICSBEGIN")) {
            why =
                "damaged or cut short: no frame at byte " + std::to_string(q) + " of " + std::to_string(size);
            return false;
        }
    }
    return true;
}

}  // namespace eng
