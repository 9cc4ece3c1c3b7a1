// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>

namespace tc::test {

namespace {

// Measures how loud audio sounds, how high it peaks and how much power lies in a band. For
// loudness, interleaved samples are K-weighted and squared, averaged in overlapping blocks, gated
// twice and only then turned into LUFS, so the averaging is done on linear power. measureLoudness
// uses one weighted pass for both the integrated figure and the range, while the phone figure
// needs a pass of its own. Silence gives a very low finite number instead of minus infinity.
constexpr double kAbsoluteGate = -70.0;
// Added to the mean of the blocks above the absolute gate: with a mean of -20 LUFS, blocks at or
// below -30 are left out.
constexpr double kRelativeGate = -10.0;
constexpr double kRangeGate = -20.0;

// The K filter's first stage, a high shelf of about +4 dB above 1.7 kHz, bilinear from its
// analogue prototype so that 44.1 kHz gets the curve that the published 48 kHz stage has.
Biquad shelf(double rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    // The tangent makes up for the frequency warping of the bilinear transform, so the corner
    // stays at f0 whatever the rate.
    const double k = std::tan(std::numbers::pi * f0 / rate);
    // vh is the gain at the top of the spectrum, about 1.585; at DC the gain is 1, and vb shapes
    // the rise between them.
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = (vh + vb * k / q + k * k) / a0;
    f.b1 = 2.0 * (k * k - vh) / a0;
    f.b2 = (vh - vb * k / q + k * k) / a0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

// The second stage: the revised low-frequency B curve, a high-pass near 38 Hz (its numerator is
// 1, -2, 1 unnormalised, as the standard gives it).
Biquad rlb(double rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = 1, f.b1 = -2, f.b2 = 1;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

// The two Q values of a 4th-order Butterworth filter.
constexpr double kButterQ[2] = {0.5411961001461970, 1.3065629648763766};

// A power of 0.01 gives -20.691. The value for silence lies far below both gates and avoids the
// logarithm of zero.
double lufsOf(double power) {
    return power > 0 ? -0.691 + 10.0 * std::log10(power) : -1e9;
}

// The inverse of lufsOf, so that gates can be compared with block powers directly: -70 LUFS is a
// power of about 1.17e-7.
double powerOf(double lufs) {
    return std::pow(10.0, (lufs + 0.691) / 10.0);
}

// Per-channel K-weighted squares summed over the channels as played (mono counts twice).
std::vector<double> weightedSquares(const std::vector<float>& s, int channels, int rate, bool phone) {
    const size_t frames = channels > 0 ? s.size() / static_cast<size_t>(channels) : 0;
    std::vector<double> sq(frames, 0.0);
    for (int c = 0; c < channels; ++c) {
        // Filters carry state from sample to sample, so each channel starts with its own fresh
        // set.
        Biquad st1 = shelf(rate), st2 = rlb(rate);
        Biquad hp1 = Biquad::highPass(400.0, kButterQ[0], rate),
               hp2 = Biquad::highPass(400.0, kButterQ[1], rate);
        for (size_t i = 0; i < frames; ++i) {
            double x = s[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            if (phone) x = hp2.run(hp1.run(x));
            const double y = st2.run(st1.run(x));
            // Mono is heard from two speakers, so its power is doubled, which adds about 3 dB.
            sq[i] += y * y * (channels == 1 ? 2.0 : 1.0);
        }
    }
    return sq;
}

// Mean squares of blocks of `block` seconds every 100 ms (one padded block for a short sound).
std::vector<double> blockPowers(const std::vector<double>& sq, int rate, double block) {
    // At 44100 Hz a 0.4 s block is 17640 frames and the step 4410, so neighbouring blocks share
    // three quarters of their frames.
    const auto n = static_cast<size_t>(std::lround(block * rate));
    const auto step = static_cast<size_t>(std::lround(0.1 * rate));
    // acc[i] holds the sum of the first i squares, so any block's sum is one subtraction.
    std::vector<double> acc(sq.size() + 1, 0.0);
    for (size_t i = 0; i < sq.size(); ++i) acc[i + 1] = acc[i] + sq[i];
    std::vector<double> z;
    if (sq.size() < n) {
        // Dividing by the full block length counts the missing part as silence: a 0.1 s sound in a
        // 0.4 s block reads about 6 dB below its own mean.
        z.push_back(acc.back() / static_cast<double>(n));
        return z;
    }
    // Only whole blocks count: one second at 44100 Hz gives seven 0.4 s blocks.
    for (size_t s = 0; s + n <= sq.size(); s += step)
        z.push_back((acc[s + n] - acc[s]) / static_cast<double>(n));
    return z;
}

double gatedMean(const std::vector<double>& z, double relativeGate) {
    std::vector<double> kept;
    for (double p : z)
        if (p > powerOf(kAbsoluteGate)) kept.push_back(p);
    // Zero power here becomes the silence value in lufsOf.
    if (kept.empty()) return 0;
    double sum = 0;
    for (double p : kept) sum += p;
    const double gate = powerOf(lufsOf(sum / static_cast<double>(kept.size())) + relativeGate);
    double sum2 = 0;
    size_t count = 0;
    for (double p : kept)
        if (p > gate) sum2 += p, ++count;
    return count ? sum2 / static_cast<double>(count) : 0;
}

// The zeroth-order modified Bessel function, for the Kaiser window.
double besselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 40; ++k) {
        // Each term follows from the one before, so no factorials are needed; for the arguments up
        // to 8 used here the series has converged long before the 40th term.
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

}  // namespace

// f0 must lie below half the rate, where the tangent runs off to infinity. The gain is 0 at DC and
// 1 at the top of the spectrum.
Biquad Biquad::highPass(double f0, double q, double rate) {
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = 1.0 / a0, f.b1 = -2.0 / a0, f.b2 = 1.0 / a0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

// The mirror of highPass: the gain is 1 at DC and 0 at half the rate.
Biquad Biquad::lowPass(double f0, double q, double rate) {
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = k * k / a0, f.b1 = 2.0 * k * k / a0, f.b2 = k * k / a0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

double integratedLoudness(const std::vector<float>& samples, int channels, int rate, bool phone) {
    return lufsOf(
        gatedMean(blockPowers(weightedSquares(samples, channels, rate, phone), rate, 0.4), kRelativeGate));
}

double truePeakDb(const std::vector<float>& samples, int channels) {
    // Four phases of a Kaiser-windowed sinc, 24 taps each, each scaled to unity gain at DC.
    constexpr int kPhases = 4, kTaps = 24, kLen = kPhases * kTaps;
    double h[kPhases][kTaps];
    for (int p = 0; p < kPhases; ++p) {
        double sum = 0;
        for (int j = 0; j < kTaps; ++j) {
            const int i = j * kPhases + p;
            // t is the distance from the filter's centre in input samples. The centre, 47.5, falls
            // between two taps, so t runs from -11.875 to 11.875.
            const double t = (i - (kLen - 1) / 2.0) / kPhases;
            const double sinc = t == 0 ? 1.0 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
            // r runs from -1 to 1 across the window; the max below keeps rounding at the ends from
            // putting a negative number under the root.
            const double r = 2.0 * i / (kLen - 1) - 1.0;
            h[p][j] = sinc * besselI0(8.0 * std::sqrt(std::max(0.0, 1.0 - r * r))) / besselI0(8.0);
            sum += h[p][j];
        }
        for (double& v : h[p]) v /= sum;
    }
    const size_t frames = channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    double peak = 0;
    for (int c = 0; c < channels; ++c) {
        // Positions outside the sound read as silence, so the filter can start before it and run
        // past its end.
        auto at = [&](long i) {
            return i < 0 || i >= static_cast<long>(frames)
                       ? 0.0
                       : static_cast<double>(samples[static_cast<size_t>(i) * static_cast<size_t>(channels) +
                                                     static_cast<size_t>(c)]);
        };
        for (long n = 0; n < static_cast<long>(frames) + kTaps; ++n) {
            // None of the four phases falls exactly on an input sample, so the samples are checked
            // too; the result is never below the sample peak.
            peak = std::max(peak, std::abs(at(n)));
            for (int p = 0; p < kPhases; ++p) {
                double y = 0;
                for (int j = 0; j < kTaps; ++j) y += h[p][j] * at(n - j);
                peak = std::max(peak, std::abs(y));
            }
        }
    }
    return peak > 0 ? 20.0 * std::log10(peak) : -1e9;
}

LoudnessFigures measureLoudness(const std::vector<float>& samples, int channels, int rate) {
    LoudnessFigures f;
    if (channels < 1 || rate <= 0) return f;
    f.seconds = static_cast<double>(samples.size() / static_cast<size_t>(channels)) / rate;
    const std::vector<double> sq = weightedSquares(samples, channels, rate, false);
    f.lufs = lufsOf(gatedMean(blockPowers(sq, rate, 0.4), kRelativeGate));
    f.phoneLufs = integratedLoudness(samples, channels, rate, true);
    f.truePeakDb = truePeakDb(samples, channels);
    float sp = 0;
    for (float v : samples) sp = std::max(sp, std::abs(v));
    f.samplePeakDb = sp > 0 ? 20.0 * std::log10(static_cast<double>(sp)) : -1e9;
    // Loudness range over 3 s blocks.
    std::vector<double> st;
    const std::vector<double> z = blockPowers(sq, rate, 3.0);
    double sum = 0;
    size_t count = 0;
    for (double p : z)
        if (p > powerOf(kAbsoluteGate)) sum += p, ++count;
    if (count > 1) {
        const double gate = powerOf(lufsOf(sum / static_cast<double>(count)) + kRangeGate);
        for (double p : z)
            if (p > gate && p > powerOf(kAbsoluteGate)) st.push_back(lufsOf(p));
        std::sort(st.begin(), st.end());
        auto pct = [&](double q) {
            // Picks the nearest rank without interpolating: of 21 sorted blocks, 0.95 takes index
            // 19 and 0.10 index 2.
            return st[static_cast<size_t>(std::lround(q * static_cast<double>(st.size() - 1)))];
        };
        if (st.size() > 1) f.rangeLu = pct(0.95) - pct(0.10);
    }
    return f;
}

std::vector<float> toFloat(const std::vector<int16_t>& pcm) {
    std::vector<float> out(pcm.size());
    // -32768 becomes exactly -1.0, while 32767 stays just below 1.0.
    for (size_t i = 0; i < pcm.size(); ++i) out[i] = static_cast<float>(pcm[i]) / 32768.0f;
    return out;
}

double bandPowerDb(const std::vector<float>& stereo, int rate, double lo, double hi, size_t from, size_t to) {
    const size_t frames = stereo.size() / 2;
    to = std::min(to, frames);
    if (from >= to) return -1e9;
    double sum = 0;
    for (int c = 0; c < 2; ++c) {
        Biquad h1 = Biquad::highPass(lo, kButterQ[0], rate), h2 = Biquad::highPass(lo, kButterQ[1], rate);
        Biquad l1 = Biquad::lowPass(hi, kButterQ[0], rate), l2 = Biquad::lowPass(hi, kButterQ[1], rate);
        // Filtering starts at frame 0 even when the window starts later, so the filters have taken
        // in the preceding sound; only frames from `from` on are summed.
        for (size_t i = 0; i < to; ++i) {
            const double y = l2.run(l1.run(h2.run(h1.run(stereo[2 * i + static_cast<size_t>(c)]))));
            if (i >= from) sum += y * y;
        }
    }
    // Divided by frames, not samples, so the two channels' powers add up.
    const double p = sum / static_cast<double>(to - from);
    return p > 0 ? 10.0 * std::log10(p) : -1e9;
}

std::vector<int16_t> readWav(const std::string& path) {
    constexpr uint32_t kRate = 44100;
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) {
        // The casts to uint8_t keep bytes of 0x80 and above from being sign-extended into the
        // result.
        return static_cast<uint32_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
    };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    // Accepts just the plain 44-byte header with 16-bit stereo PCM at 44100 Hz and a data size
    // that matches the file. The length is tested first, which keeps the reads after it within the
    // buffer.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVEfmt ", 8) != 0 || u16(20) != 1 || u16(22) != 2 || u32(24) != kRate ||
        u16(34) != 16 || std::memcmp(b.data() + 36, "data", 4) != 0 || u32(40) != b.size() - 44)
        return {};
    std::vector<int16_t> s((b.size() - 44) / 2);
    std::memcpy(s.data(), b.data() + 44, s.size() * 2);
    return s;
}

double rmsDb(const std::vector<int16_t>& stereo, size_t from, size_t to) {
    to = std::min(to, stereo.size() / 2);
    double sum = 0;
    size_t n = 0;
    // from and to count frames, hence the doubling; n counts samples of both channels, so the mean
    // is per sample, unlike in bandPowerDb.
    for (size_t i = 2 * from; i < 2 * to; ++i, ++n) sum += static_cast<double>(stereo[i]) * stereo[i];
    if (n == 0 || sum <= 0) return -200.0;
    // Relative to a full scale of 32768: a constant 16384 gives about -6 dB.
    return 10.0 * std::log10(sum / static_cast<double>(n)) - 20.0 * std::log10(32768.0);
}

}  // namespace tc::test
