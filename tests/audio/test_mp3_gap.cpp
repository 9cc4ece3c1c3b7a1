// The phone's trimming of the MP3 encoder's gap (eng/audio/Mp3Gap.h), run here on this
// machine's decoder: libmpg123 decoding without its own gapless trimming stands for a device
// whose decoder does not trim. Trimmed, every one of the game's files is sample for sample what
// the gapless decoder gives, so the tool loops are exactly their period long; a decoder that
// gives the info frame as silence in front is trimmed as well; a decode already exact, a file
// without the tag and a length that fits nothing are left as they are.
#include <gtest/gtest.h>
#include <mpg123.h>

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

}  // namespace
