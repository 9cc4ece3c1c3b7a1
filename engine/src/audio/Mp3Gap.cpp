#include "eng/audio/Mp3Gap.h"

#include <algorithm>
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

}  // namespace

Mp3Gap readMp3Gap(const uint8_t* data, size_t size) {
    Mp3Gap gap;
    if (!data) return gap;
    size_t p = 0;
    if (size >= 10 && std::memcmp(data, "ID3", 3) == 0)
        p = 10 + ((size_t(data[6] & 0x7f) << 21) | (size_t(data[7] & 0x7f) << 14) |
                  (size_t(data[8] & 0x7f) << 7) | size_t(data[9] & 0x7f));
    if (p + 4 > size) return gap;
    const Header first = parseHeader(data + p);
    if (!first.ok || p + first.bytes > size) return gap;
    // The info frame: side information, then "Xing" or "Info"; the encoder's extension 120
    // bytes after the tag's start when every optional field is there, found by its name here.
    const size_t side = first.mpeg1 ? (first.mono ? 17 : 32) : (first.mono ? 9 : 17);
    const uint8_t* frame = data + p;
    const size_t at = 4 + side;
    if (at + 8 > first.bytes ||
        (std::memcmp(frame + at, "Xing", 4) != 0 && std::memcmp(frame + at, "Info", 4) != 0))
        return gap;
    const uint8_t* end = frame + first.bytes;
    const uint8_t* lame = std::search(frame + at, end, reinterpret_cast<const uint8_t*>("LAME"),
                                      reinterpret_cast<const uint8_t*>("LAME") + 4);
    if (lame == end || lame + 24 > end) return gap;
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

}  // namespace eng
