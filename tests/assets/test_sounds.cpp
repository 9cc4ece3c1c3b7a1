// The generated sounds in the build's asset folder, checked as the game will meet them: every
// file the game plays exists under its exact name and is an MP3 at 44.1 kHz whose frames chain
// to the end; it declares its exact length (encoder delay and padding), so a gapless decoder
// returns the samples that were encoded; decoded by SDL2_mixer (the game's decoder) it has a
// sensible length; it is as loud as its kind should be, measured as heard (K-weighted gated
// loudness as played, on a full-range speaker and through a phone's small one) with its true
// peak under the ceiling; tool loops are exactly their period long and join without a jump;
// one-shots start and end quietly; and the generator gives the same bytes again.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "Loudness.h"

namespace fs = std::filesystem;

namespace {

using tc::test::LoudnessFigures;
constexpr int kRate = 44100;

enum class Kind { Music, Loop, Shot };

struct SoundCase {
    const char* name;
    Kind kind;
    double minSeconds;  // for a loop: its exact period
    double maxSeconds;
};

// Every sound the game loads by name. Tool sounds loop while the tool works.
const SoundCase kSounds[] = {
    {"BG_Sound.mp3", Kind::Music, 30.0, 60.0},
    {"tap.mp3", Kind::Shot, 0.05, 0.3},
    {"click.mp3", Kind::Shot, 0.1, 0.6},
    {"title.mp3", Kind::Shot, 0.5, 2.0},
    {"char_expr3.mp3", Kind::Shot, 0.3, 1.5},
    {"char_expr4.mp3", Kind::Shot, 0.3, 1.5},
    {"char_expr5.mp3", Kind::Shot, 0.3, 1.5},
    {"char_expr7.mp3", Kind::Shot, 0.3, 1.5},
    {"char_expr8.mp3", Kind::Shot, 0.3, 1.5},
    {"char_expr9.mp3", Kind::Shot, 0.3, 1.5},
    {"b_happy_1.mp3", Kind::Shot, 0.3, 1.5},
    {"b_happy_2.mp3", Kind::Shot, 0.3, 1.5},
    {"g_happy_1.mp3", Kind::Shot, 0.3, 1.5},
    {"g_happy_2.mp3", Kind::Shot, 0.3, 1.5},
    {"Sfxlab_shower.mp3", Kind::Loop, 2.0, 2.0},
    {"Tool1.mp3", Kind::Loop, 2.0, 2.0},
    {"Tool2.mp3", Kind::Loop, 2.0, 2.0},
    {"Tool8.mp3", Kind::Loop, 2.0, 2.0},
    {"Tool11.mp3", Kind::Loop, 2.0, 2.0},
    {"Tool12.mp3", Kind::Loop, 2.0, 2.0},
    {"cs5_spray1.mp3", Kind::Loop, 1.0, 1.0},
    {"vakuumCleaner.mp3", Kind::Loop, 2.0, 2.0},
    {"Sfxlab_hair dryer.mp3", Kind::Loop, 2.0, 2.0},
    {"Sfxlab_hair straightener.mp3", Kind::Loop, 2.0, 2.0},
    {"ice_move.mp3", Kind::Loop, 2.0, 2.0},
    {"plucker.mp3", Kind::Shot, 0.1, 0.6},
    {"sc3_kremica.mp3", Kind::Shot, 0.2, 1.0},
    {"sc6_injection.mp3", Kind::Shot, 0.1, 0.6},
    {"Injectionshuck.mp3", Kind::Shot, 0.8, 1.6},
    {"object_tap_sparkle.mp3", Kind::Shot, 0.3, 1.2},
    {"jums.mp3", Kind::Shot, 0.2, 1.0},
    {"Camera Flashing.mp3", Kind::Shot, 0.3, 1.5},
};

// gtest prints a case by its file name.
void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path assetPath(const char* name) {
    return fs::path(TC_ASSET_DIR) / name;
}

// What the MP3 stream says about itself.
struct Mp3Info {
    bool ok = false;
    std::string error;
    size_t frames = 0;
    bool mono = false;
    bool hasLameTag = false;
    long encoderDelay = 0;  // samples
    long padding = 0;       // samples
    // Samples a gapless decoder returns: all frames but the info frame, less delay and padding.
    long declaredSamples() const { return static_cast<long>(frames - 1) * 1152 - encoderDelay - padding; }
};

// Walks every frame of an MPEG-1 Layer III file at 44.1 kHz (after an ID3v2 tag, if any).
Mp3Info parseMp3(const std::vector<uint8_t>& d) {
    static const int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    Mp3Info info;
    size_t p = 0;
    if (d.size() >= 10 && d[0] == 'I' && d[1] == 'D' && d[2] == '3')
        p = 10 + ((size_t(d[6] & 0x7f) << 21) | (size_t(d[7] & 0x7f) << 14) | (size_t(d[8] & 0x7f) << 7) |
                  size_t(d[9] & 0x7f));
    const size_t first = p;
    while (p + 4 <= d.size()) {
        const uint8_t* h = &d[p];
        if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0) {
            info.error = "no frame sync at byte " + std::to_string(p);
            return info;
        }
        if (((h[1] >> 3) & 3) != 3 || ((h[1] >> 1) & 3) != 1) {
            info.error = "not MPEG-1 Layer III at byte " + std::to_string(p);
            return info;
        }
        if (((h[2] >> 2) & 3) != 0) {
            info.error = "sample rate is not 44100 Hz at byte " + std::to_string(p);
            return info;
        }
        const int bitrate = kBitrates[h[2] >> 4];
        if (bitrate == 0) {
            info.error = "bad bitrate at byte " + std::to_string(p);
            return info;
        }
        if (info.frames == 0) info.mono = (h[3] >> 6) == 3;
        p += size_t(144 * bitrate * 1000 / kRate + ((h[2] >> 1) & 1));
        ++info.frames;
    }
    if (info.frames < 2 || p != d.size()) {
        info.error = "truncated stream";
        return info;
    }
    // The encoder's tag in the first frame carries delay and padding (12 bits each).
    const std::string head(d.begin() + long(first), d.begin() + long(std::min(d.size(), first + 400)));
    const size_t lame = head.find("LAME");
    if (lame != std::string::npos && lame + 24 <= head.size()) {
        const auto* t = reinterpret_cast<const uint8_t*>(head.data() + lame + 21);
        info.hasLameTag = true;
        info.encoderDelay = (long(t[0]) << 4) | (t[1] >> 4);
        info.padding = (long(t[1] & 0x0f) << 8) | t[2];
    }
    info.ok = true;
    return info;
}

// A sound decoded by SDL2_mixer into 16-bit stereo at the device rate.
struct Decoded {
    std::vector<int16_t> pcm;  // interleaved L R
    size_t frames() const { return pcm.size() / 2; }
};

class SoundFilesTest : public ::testing::TestWithParam<SoundCase> {
  public:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_AUDIO) != 0) return;
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) return;
        int channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&deviceRate, &format, &channels);
        mixerOpen = format == AUDIO_S16SYS && channels == 2;
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

  protected:
    static bool decode(const fs::path& path, Decoded& out) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
        if (!chunk) return false;
        const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        out.pcm.assign(s, s + chunk->alen / 2);
        Mix_FreeChunk(chunk);
        return true;
    }
    static inline bool mixerOpen = false;
    static inline int deviceRate = 0;
};

// The music and the tool sounds, which the game plays in a loop.
class LoopingSoundTest : public SoundFilesTest {};

TEST_P(SoundFilesTest, IsAnMp3ThatDeclaresItsExactLength) {
    const SoundCase& c = GetParam();
    const fs::path path = assetPath(c.name);
    ASSERT_TRUE(fs::is_regular_file(path)) << path << " is missing";
    const Mp3Info info = parseMp3(readFile(path));
    ASSERT_TRUE(info.ok) << c.name << ": " << info.error;
    EXPECT_EQ(info.mono, c.kind != Kind::Music) << c.name << ": effects are mono, the music stereo";
    ASSERT_TRUE(info.hasLameTag) << c.name << ": no encoder tag, so decoders cannot trim the gap";
    const double seconds = double(info.declaredSamples()) / kRate;
    EXPECT_GE(seconds, c.minSeconds) << c.name;
    EXPECT_LE(seconds, c.maxSeconds) << c.name;
    if (c.kind == Kind::Loop) {
        EXPECT_EQ(info.declaredSamples(), std::lround(c.minSeconds * kRate))
            << c.name << ": a loop must be exactly its period long";
    }
}

TEST_P(SoundFilesTest, DecodesToSensibleLengthAndLevel) {
    const SoundCase& c = GetParam();
    ASSERT_TRUE(mixerOpen) << "SDL2_mixer could not open the dummy audio device";
    Decoded d;
    ASSERT_TRUE(decode(assetPath(c.name), d)) << c.name << ": " << Mix_GetError();
    ASSERT_GT(d.frames(), 0u);
    const double seconds = double(d.frames()) / deviceRate;
    EXPECT_GE(seconds, c.minSeconds - 0.001) << c.name;
    EXPECT_LE(seconds, c.maxSeconds + 0.001) << c.name;

    if (c.kind == Kind::Shot) {
        // Fades at both ends: the first and last millisecond are near silence.
        const size_t edge = size_t(deviceRate / 1000) * 2;
        int16_t head = 0, tail = 0;
        for (size_t i = 0; i < edge; ++i) {
            head = std::max<int16_t>(head, int16_t(std::abs(d.pcm[i])));
            tail = std::max<int16_t>(tail, int16_t(std::abs(d.pcm[d.pcm.size() - 1 - i])));
        }
        EXPECT_LT(head, 656) << c.name << " starts with a click";  // -34 dBFS
        EXPECT_LT(tail, 656) << c.name << " ends with a click";
    }
}

// Loudness targets as played, in LUFS, and true-peak ceilings, in dBTP. The music is the
// loudest file because the game plays it at a fifth of full volume: there it sits about 6 LU
// under the tools. Every sound keeps its loudness within 4 LU through a phone's speaker.
struct LevelRule {
    Kind kind;
    double lufs, tolerance, ceilingDbtp;
};
constexpr LevelRule kLevels[] = {
    {Kind::Shot, -18.0, 1.5, -6.0},
    {Kind::Loop, -20.0, 1.5, -6.0},
    {Kind::Music, -12.0, 1.5, -1.0},
};
constexpr double kPhoneDropLu = 4.0;

LoudnessFigures measureFile(const fs::path& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
    if (!chunk) return {};
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    const std::vector<int16_t> pcm(s, s + chunk->alen / 2);
    Mix_FreeChunk(chunk);
    return tc::test::measureLoudness(tc::test::toFloat(pcm), 2, kRate);
}

TEST_P(SoundFilesTest, IsLevelledByLoudnessAsHeard) {
    const SoundCase& c = GetParam();
    ASSERT_TRUE(mixerOpen);
    ASSERT_EQ(deviceRate, kRate);
    const LevelRule& rule = *std::find_if(std::begin(kLevels), std::end(kLevels),
                                          [&](const LevelRule& r) { return r.kind == c.kind; });
    const LoudnessFigures f = measureFile(assetPath(c.name));
    ASSERT_GT(f.seconds, 0.0) << c.name << ": " << Mix_GetError();
    EXPECT_NEAR(f.lufs, rule.lufs, rule.tolerance) << c.name << " (LUFS as played)";
    EXPECT_LE(f.truePeakDb, rule.ceilingDbtp) << c.name << " (dBTP)";
    EXPECT_LE(f.lufs - f.phoneLufs, kPhoneDropLu) << c.name << " fades away on a phone's speaker";
}

// The same reaction sounds as loud from a boy as from a girl.
TEST_F(SoundFilesTest, SameRoleSameLoudness) {
    ASSERT_TRUE(mixerOpen);
    const std::pair<const char*, const char*> pairs[] = {
        {"char_expr9.mp3", "char_expr3.mp3"},  // giggle
        {"char_expr7.mp3", "char_expr4.mp3"},  // ouch
        {"char_expr8.mp3", "char_expr5.mp3"},  // aww
        {"b_happy_1.mp3", "g_happy_1.mp3"},    // yay
        {"b_happy_2.mp3", "g_happy_2.mp3"},    // praise
    };
    for (const auto& [boy, girl] : pairs) {
        const double a = measureFile(assetPath(boy)).lufs, b = measureFile(assetPath(girl)).lufs;
        EXPECT_NEAR(a, b, 1.0) << boy << " against " << girl;
    }
}

TEST_P(LoopingSoundTest, JoinsWithoutGapOrJump) {
    const SoundCase& c = GetParam();
    ASSERT_TRUE(mixerOpen);
    ASSERT_EQ(deviceRate, kRate) << "the sample-exact checks need the device at 44.1 kHz";
    Decoded d;
    ASSERT_TRUE(decode(assetPath(c.name), d)) << c.name;
    const size_t n = d.frames();
    if (c.kind == Kind::Loop) {
        EXPECT_EQ(n, size_t(std::lround(c.minSeconds * kRate))) << c.name << ": decoder delay not trimmed";
    }
    // The step from the last sample to the first is no bigger than the steps inside the sound
    // (99.9th percentile), in each channel.
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<int> steps;
        steps.reserve(n);
        for (size_t i = 1; i < n; ++i) steps.push_back(std::abs(d.pcm[2 * i + ch] - d.pcm[2 * (i - 1) + ch]));
        std::sort(steps.begin(), steps.end());
        const int typical = steps[steps.size() * 999 / 1000];
        const int join = std::abs(d.pcm[ch] - d.pcm[2 * (n - 1) + ch]);
        EXPECT_LE(join, typical) << c.name << " channel " << ch;
    }
}

std::string caseName(const ::testing::TestParamInfo<SoundCase>& info) {
    std::string s;
    for (const char* p = info.param.name; *p && *p != '.'; ++p)
        s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return s;
}

std::vector<SoundCase> loopingSounds() {
    std::vector<SoundCase> v;
    std::copy_if(std::begin(kSounds), std::end(kSounds), std::back_inserter(v),
                 [](const SoundCase& c) { return c.kind != Kind::Shot; });
    return v;
}

INSTANTIATE_TEST_SUITE_P(AllSounds, SoundFilesTest, ::testing::ValuesIn(kSounds), caseName);
INSTANTIATE_TEST_SUITE_P(Loops, LoopingSoundTest, ::testing::ValuesIn(loopingSounds()), caseName);

// The generator is repeatable: making two sounds again (one with seeded noise and rhythm, one
// spoken) gives byte-identical files.
TEST(SoundGenerator, SameSourcesGiveSameFiles) {
#if !defined(TC_PYTHON) || !defined(TC_SOUND_GENERATOR)
    GTEST_SKIP() << "built without the sound pipeline";
#else
    const fs::path out = fs::path(TC_BINARY_DIR) / "sound_repeat_test";
    fs::remove_all(out);
    fs::create_directories(out);
    const char* names[] = {"Tool2.mp3", "char_expr4.mp3"};
    std::string cmd = std::string("\"") + TC_PYTHON + "\" \"" + TC_SOUND_GENERATOR + "\" --out \"" +
                      out.string() + "\" --work \"" + (out / "work").string() + "\"";
    for (const char* n : names) cmd += std::string(" \"") + n + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (const char* n : names) {
        const auto again = readFile(out / n);
        const auto built = readFile(assetPath(n));
        ASSERT_FALSE(built.empty()) << n;
        EXPECT_TRUE(again == built) << n << " differs from the built file";
    }
    fs::remove_all(out);
#endif
}

}  // namespace
