#include "eng/audio/SoftLimiter.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kAttackSeconds = 0.0015f;
constexpr float kReleaseSeconds = 0.150f;

// Over the knee the curve rises with slope 1 and bends towards the ceiling, so the mix stays
// continuous and smooth (no corner that would add harsh harmonics) and below the ceiling.
float knee(float x) {
    const float a = std::abs(x);
    if (a <= SoftLimiter::kThreshold) return x;
    constexpr float room = SoftLimiter::kCeiling - SoftLimiter::kThreshold;
    const float y = SoftLimiter::kThreshold + room * std::tanh((a - SoftLimiter::kThreshold) / room);
    return x < 0 ? -y : y;
}

}  // namespace

SoftLimiter::SoftLimiter(int rate) {
    const float r = static_cast<float>(rate > 0 ? rate : 44100);
    attack_ = 1.0f - std::exp(-1.0f / (kAttackSeconds * r));
    release_ = 1.0f - std::exp(-1.0f / (kReleaseSeconds * r));
}

void SoftLimiter::process(float* stereo, int frames) {
    for (int f = 0; f < frames; ++f) {
        float& l = stereo[2 * f];
        float& r = stereo[2 * f + 1];
        const float peak = std::max(std::abs(l), std::abs(r));
        const float want = peak > kThreshold ? kThreshold / peak : 1.0f;
        gain_ += (want - gain_) * (want < gain_ ? attack_ : release_);
        // Below the threshold with the gain at rest, the frame passes exactly as it came.
        if (gain_ > 0.99999f) gain_ = 1.0f;
        l = knee(l * gain_);
        r = knee(r * gain_);
    }
}

}  // namespace eng
