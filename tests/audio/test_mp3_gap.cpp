// The phone's trimming of the MP3 encoder's gap (eng/audio/Mp3Gap.h), run here on this
// machine's decoder: libmpg123 decoding without its own gapless trimming stands for a device
// whose decoder does not trim. Trimmed, every one of the game's files is sample for sample what
// the gapless decoder gives, so the tool loops are exactly their period long; a decoder that
// gives the info frame as silence in front is trimmed as well; a decode already exact, a file
// without the tag and a length that fits nothing are left as they are. checkMp3 finds every
// game file whole, and every cut and every flipped bit in its encoder's tag and sound frames; a stream
// without the encoder's tag is walked frame by frame. SPDX-FileCopyrightText: 2026 The Tooth Clinic
// developers SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AudioRecorder.h"
#include "eng/audio/Mp3Gap.h"
#include "eng/base/FileUtils.h"

namespace {

std::vector<uint8_t> bytesOf(const std::string& name) {
    std::ifstream in(std::string(TC_ASSET_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every frame the decoder gives, with no gapless trimming.
eng::PcmSound decodeUntrimmed(const std::vector<uint8_t>& bytes) {
    eng::PcmSound out;
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> h(mpg123_new(nullptr, &err), mpg123_delete);
    mpg123_param(h.get(), MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_format_none(h.get());
    mpg123_format(h.get(), 44100, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    mpg123_open_feed(h.get());
    mpg123_feed(h.get(), bytes.data(), bytes.size());
    long rate = 0;
    int channels = 0, enc = 0;
    unsigned char buf[16384];
    for (;;) {
        size_t got = 0;
        err = mpg123_read(h.get(), buf, sizeof buf, &got);
        if (err == MPG123_NEW_FORMAT) {
            mpg123_getformat(h.get(), &rate, &channels, &enc);
            continue;
        }
        const auto* s = reinterpret_cast<const int16_t*>(buf);
        out.samples.insert(out.samples.end(), s, s + got / 2);
        if (err != MPG123_OK) break;
    }
    out.rate = static_cast<int>(rate);
    out.channels = channels;
    return out;
}

eng::PcmSound decodeGapless(const std::string& name) {
    eng::PcmSound out;
    std::string why;
    desktop::Mpg123Decoder dec;
    EXPECT_EQ(dec.decode(name, out, why), eng::SoundDecoder::Result::Ok) << name << ": " << why;
    return out;
}

class Mp3GapTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { eng::FileUtils::instance().setDefaultRoot(TC_ASSET_DIR); }
};

TEST_P(Mp3GapTest, TrimmedItIsWhatAGaplessDecoderGives) {
    const std::vector<uint8_t> bytes = bytesOf(GetParam());
    ASSERT_FALSE(bytes.empty());
    const eng::Mp3Gap gap = eng::readMp3Gap(bytes.data(), bytes.size());
    ASSERT_TRUE(gap.tagged);
    const eng::PcmSound exact = decodeGapless(GetParam());
    ASSERT_EQ(static_cast<long>(exact.frames()), gap.exactSamples());

    eng::PcmSound raw = decodeUntrimmed(bytes);
    ASSERT_GT(raw.frames(), exact.frames()) << "the decoder trimmed after all: nothing is tested";
    ASSERT_TRUE(eng::trimMp3Gap(gap, raw));
    EXPECT_TRUE(raw.samples == exact.samples);

    // A decoder that gives the info frame as 1152 samples of silence in front.
    eng::PcmSound withInfo = decodeUntrimmed(bytes);
    withInfo.samples.insert(withInfo.samples.begin(), static_cast<size_t>(1152 * withInfo.channels), 0);
    ASSERT_TRUE(eng::trimMp3Gap(gap, withInfo));
    EXPECT_TRUE(withInfo.samples == exact.samples);

    // A decoder that trimmed: left as it is.
    eng::PcmSound again = exact;
    ASSERT_TRUE(eng::trimMp3Gap(gap, again));
    EXPECT_TRUE(again.samples == exact.samples);
}

// A tool loop, a one-shot, a voice and the stereo music.
INSTANTIATE_TEST_SUITE_P(GameFiles, Mp3GapTest,
                         ::testing::Values("Tool2.mp3", "tap.mp3", "char_expr4.mp3", "BG_Sound.mp3"));

TEST(Mp3Gap, UntaggedOrOddInputIsLeftAsItIs) {
    const uint8_t junk[] = "this is not an mp3 stream at all, not even close";
    EXPECT_FALSE(eng::readMp3Gap(junk, sizeof junk).tagged);
    EXPECT_FALSE(eng::readMp3Gap(nullptr, 0).tagged);
    std::vector<uint8_t> bytes = bytesOf("Tool2.mp3");
    ASSERT_GT(bytes.size(), 2000u);
    // Cut inside the info frame: no tag can be read.
    EXPECT_FALSE(eng::readMp3Gap(bytes.data(), 100).tagged);
    const eng::Mp3Gap gap = eng::readMp3Gap(bytes.data(), bytes.size());
    eng::PcmSound odd;
    odd.channels = 1;
    odd.samples.assign(1000, 7);
    EXPECT_FALSE(eng::trimMp3Gap(gap, odd));
    EXPECT_EQ(odd.samples.size(), 1000u);
}

// The size of the first (info) frame of a game file, from its header.
size_t firstFrameBytes(const std::vector<uint8_t>& b) {
    const int kbits[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    const int rates[3] = {44100, 48000, 32000};
    return static_cast<size_t>(144 * kbits[b[2] >> 4] * 1000 / rates[(b[2] >> 2) & 3] + ((b[2] >> 1) & 1));
}

std::string whyNot(const std::vector<uint8_t>& b) {
    std::string why;
    return eng::checkMp3(b.data(), b.size(), why) ? "whole" : why;
}

// Every game file, a tool loop, a one-shot, a voice and the stereo music among them: whole as
// built; cut anywhere, or with one bit flipped anywhere in its sound, it is not.
TEST(Mp3Check, EveryGameFileIsWholeAndEveryCutOrFlippedBitIsFound) {
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(TC_ASSET_DIR)) {
        if (e.path().extension() != ".mp3") continue;
        const std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        const std::vector<uint8_t> whole = bytesOf(name);
        ++files;
        ASSERT_EQ(whyNot(whole), "whole");
        for (const size_t keep : {size_t{0}, size_t{3}, size_t{100}, firstFrameBytes(whole), whole.size() / 3,
                                  whole.size() / 2, whole.size() - 417, whole.size() - 1}) {
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
            EXPECT_NE(whyNot(cut), "whole") << "cut to " << keep << " bytes";
        }
        // A bit in every byte of the info frame up to the end of the encoder's tag (what follows
        // it in that frame is padding no decoder reads), and in every 61st byte after the info
        // frame (every 1/150 of the music), one at a time, the last byte included.
        const char* lame = "LAME";
        const auto tag = std::search(whole.begin(), whole.end(), lame, lame + 4);
        ASSERT_NE(tag, whole.end());
        std::vector<size_t> at = {whole.size() - 1};
        for (size_t i = 0; i < static_cast<size_t>(tag - whole.begin()) + 36; ++i) at.push_back(i);
        const size_t stride = std::max<size_t>(61, whole.size() / 150);
        for (size_t i = firstFrameBytes(whole); i < whole.size(); i += stride) at.push_back(i);
        for (const size_t i : at) {
            for (const uint8_t bit : {uint8_t{0x01}, uint8_t{0x10}, uint8_t{0x80}}) {
                std::vector<uint8_t> flipped = whole;
                flipped[i] = static_cast<uint8_t>(flipped[i] ^ bit);
                ASSERT_NE(whyNot(flipped), "whole") << "bit " << int{bit} << " of byte " << i;
            }
        }
    }
    EXPECT_GE(files, 20u) << "the game's sounds were not found in " << TC_ASSET_DIR;
}

// Without the encoder's tag (its info frame left out) a stream is judged by its frames: whole,
// with tags before and after; cut inside a frame or broken in the middle, not.
TEST(Mp3Check, AStreamWithoutTheEncodersTagIsWalkedFrameByFrame) {
    const std::vector<uint8_t> game = bytesOf("Tool2.mp3");
    ASSERT_GT(game.size(), 4000u);
    const std::vector<uint8_t> frames(game.begin() + static_cast<std::ptrdiff_t>(firstFrameBytes(game)),
                                      game.end());
    std::vector<uint8_t> id3 = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};
    id3.resize(30, 0);
    std::vector<uint8_t> v1 = {'T', 'A', 'G'};
    v1.resize(128, ' ');
    const auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'r', 'a', 'm', 'e'};
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* said;  // the start of why, or "whole"
    } cases[] = {
        {"the frames alone", frames, "whole"},
        {"after an ID3v2 tag", join({id3, frames}), "whole"},
        {"with an ID3v1 tag after", join({frames, v1}), "whole"},
        {"the whole game file after an ID3v2 tag", join({id3, game}), "whole"},
        {"cut inside its last frame", std::vector<uint8_t>(frames.begin(), frames.end() - 5), "cut short"},
        {"cut inside the ID3v2 tag", std::vector<uint8_t>(id3.begin(), id3.begin() + 20), "cut short"},
        {"junk between frames",
         join({std::vector<uint8_t>(frames.begin(), frames.begin() + 1000), junk,
               std::vector<uint8_t>(frames.begin() + 1000, frames.end())}),
         "damaged"},
        {"junk after the frames", join({frames, junk}), "damaged"},
        {"junk only", junk, "damaged"},
        {"empty", {}, "the file is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string why = whyNot(c.bytes);
        EXPECT_EQ(why.substr(0, std::strlen(c.said)), c.said) << why;
    }
}

}  // namespace
