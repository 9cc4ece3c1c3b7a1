// A loudness meter for the tests: how loud a sound or a recorded mix is as a listener hears it.
// K-weighted, gated integrated loudness (400 ms blocks, 75 % overlap, gates at -70 LUFS and
// 10 LU under the ungated mean), loudness range (3 s short-term loudness, 10th to 95th
// percentile), 4x-oversampled true peak, and the same loudness through a phone's small speaker
// (a 4th-order Butterworth high-pass at 400 Hz in front of the K filter). Written apart from the
// generator's meter (assets/sounds/loudness.py) so that each checks the other.
// Input: interleaved float frames in [-1, 1], one or two channels; a mono sound counts as
// played on both channels. A sound shorter than one block is measured as one block padded with
// silence. Pure functions, any thread.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tc::test {

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
    /// A 2nd-order high-pass (or low-pass) section at f0 Hz with quality q, at rate Hz.
    static Biquad highPass(double f0, double q, double rate);
    static Biquad lowPass(double f0, double q, double rate);
};

struct LoudnessFigures {
    double lufs = -1e9;          // integrated loudness, LUFS (-1e9: silence)
    double phoneLufs = -1e9;     // the same through the phone-speaker filter
    double truePeakDb = -1e9;    // dBTP
    double samplePeakDb = -1e9;  // dBFS
    double rangeLu = 0;          // loudness range, LU
    double seconds = 0;
};

/// Every figure of a sound: interleaved frames of `channels` (1 or 2) at rate Hz.
LoudnessFigures measureLoudness(const std::vector<float>& samples, int channels, int rate);

/// Integrated loudness alone (LUFS; -1e9 for silence), optionally through the phone filter.
double integratedLoudness(const std::vector<float>& samples, int channels, int rate, bool phone = false);

/// The 4x-oversampled true peak of interleaved samples, in dBTP (-1e9 for silence).
double truePeakDb(const std::vector<float>& samples, int channels);

/// 16-bit interleaved samples as floats in [-1, 1).
std::vector<float> toFloat(const std::vector<int16_t>& pcm);

/// Mean power (dB, one channel summed over both) of the signal band-limited to [lo, hi] Hz by
/// 4th-order Butterworth filters; from frame `from` to frame `to` (exclusive).
double bandPowerDb(const std::vector<float>& stereo, int rate, double lo, double hi, size_t from, size_t to);

/// The samples of a 16-bit stereo PCM WAV file at 44.1 kHz (what --audio-out writes),
/// interleaved; empty when the file is missing or anything else.
std::vector<int16_t> readWav(const std::string& path);

/// The RMS level in dBFS of interleaved stereo 16-bit samples from frame `from` to frame `to`
/// (exclusive; clamped to the samples), both channels; -200 for digital silence.
double rmsDb(const std::vector<int16_t>& stereo, size_t from, size_t to);

}  // namespace tc::test
