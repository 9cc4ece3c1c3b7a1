// The soft limiter on every backend's output bus: whatever sounds together, the mix never
// reaches full scale and never clips hard. Two stages on stereo float frames in [-1, 1] units:
// a peak follower lowers the gain when the mix rises over -6 dBFS (attack 1.5 ms, release
// 150 ms), then a soft knee bends what still stands over -6 dBFS smoothly towards a ceiling of
// 0.97 (-0.26 dBFS) that it never reaches. One sound on its own (every file peaks at -6 dBTP or
// less) passes untouched, sample for sample. Not thread-safe: one limiter per output, used on
// that output's thread.
#pragma once

namespace eng {

class SoftLimiter {
  public:
    /// A limiter for an output of rate frames per second (a rate <= 0 counts as 44100).
    explicit SoftLimiter(int rate = 44100);

    /// Limits frames stereo frames (2 * frames floats) in place.
    void process(float* stereo, int frames);
    /// Forgets the gain it was holding (a new start of the output).
    void reset() { gain_ = 1.0f; }

    static constexpr float kThreshold = 0.5f;  // -6 dBFS
    static constexpr float kCeiling = 0.97f;   // never reached

  private:
    float attack_, release_;  // one-pole coefficients per frame
    float gain_ = 1.0f;
};

}  // namespace eng
