// The tests' loudness meter (tests/support/Loudness.h) against signals whose loudness is known:
// a 1 kHz tone reads its level (the K filter is flat there but for its +0.69 dB, which the
// -0.691 offset takes back), a mono sound counts on both channels, the gate ignores silence
// around a sound, a tone at a quarter of the rate read at 45 degrees shows a true peak 3 dB
// over its samples, and the phone filter takes the low notes away.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "Loudness.h"

namespace {

constexpr int kRate = 44100;

std::vector<float> tone(double hz, double dbfs, double seconds, int channels, double phase = 0) {
    const auto n = static_cast<size_t>(seconds * kRate);
    const double a = std::pow(10.0, dbfs / 20.0);
    std::vector<float> s(n * static_cast<size_t>(channels));
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
            s[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = static_cast<float>(
                a * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate + phase));
    return s;
}

struct ToneCase {
    double hz, dbfs;
    int channels;
    double lufs;
};

TEST(LoudnessMeter, ReadsKnownTones) {
    const ToneCase cases[] = {
        {1000, -23, 2, -23.0},  // the reference: a stereo tone at -23 dBFS reads -23 LUFS
        {1000, -23, 1, -23.0},  // mono, as played on both channels
        {997, -20, 2, -20.0},
        // The K filter's response against 1 kHz, worked out from its two sections' transfer
        // functions: its high-pass takes 1.8 dB off at 100 Hz, its shelf adds 3.3 dB at 4 kHz.
        {100, -20, 2, -21.83},
        {4000, -20, 2, -16.73},
    };
    for (const ToneCase& c : cases) {
        const double l = tc::test::integratedLoudness(tone(c.hz, c.dbfs, 5.0, c.channels), c.channels, kRate);
        EXPECT_NEAR(l, c.lufs, 0.3) << c.hz << " Hz at " << c.dbfs << " dBFS, " << c.channels << " channels";
    }
}

TEST(LoudnessMeter, GatesTheSilenceAroundASound) {
    std::vector<float> s(static_cast<size_t>(kRate) * 10 * 2, 0.0f);
    const std::vector<float> t = tone(1000, -20, 3.0, 2);
    std::copy(t.begin(), t.end(), s.begin() + kRate * 2 * 4);
    // Ungated the 3 s tone in 10 s would read -25.2 LUFS; gated it reads the tone, a little
    // under -20 because the blocks that hold its edges pass the gate (-20.40, as the
    // generator's meter reads it too).
    EXPECT_NEAR(tc::test::integratedLoudness(s, 2, kRate), -20.40, 0.05);
}

TEST(LoudnessMeter, TruePeakSeesBetweenTheSamples) {
    const std::vector<float> t = tone(kRate / 4.0, 0.0, 0.5, 1, std::numbers::pi / 4);
    const tc::test::LoudnessFigures f = tc::test::measureLoudness(t, 1, kRate);
    EXPECT_NEAR(f.samplePeakDb, -3.01, 0.05);
    EXPECT_NEAR(f.truePeakDb, 0.0, 0.15);
}

TEST(LoudnessMeter, PhoneFilterTakesTheBassAway) {
    const tc::test::LoudnessFigures low = tc::test::measureLoudness(tone(100, -20, 3.0, 2), 2, kRate);
    const tc::test::LoudnessFigures mid = tc::test::measureLoudness(tone(2000, -20, 3.0, 2), 2, kRate);
    EXPECT_LT(low.phoneLufs, low.lufs - 20.0);  // two octaves under 400 Hz at 24 dB per octave
    EXPECT_NEAR(mid.phoneLufs, mid.lufs, 0.3);
}

TEST(LoudnessMeter, RangeOfASoundThatChanges) {
    // 10 s at -20 dBFS, then 10 s at -30: short-term loudness spreads over about 10 LU.
    std::vector<float> s = tone(1000, -20, 10.0, 2);
    const std::vector<float> q = tone(1000, -30, 10.0, 2);
    s.insert(s.end(), q.begin(), q.end());
    EXPECT_NEAR(tc::test::measureLoudness(s, 2, kRate).rangeLu, 10.0, 1.0);
    EXPECT_LT(tc::test::measureLoudness(tone(1000, -20, 20.0, 2), 2, kRate).rangeLu, 0.2);
}

}  // namespace
