// The random sources of the game: a seedable uniform 32-bit generator and a uniform shuffle for
// the game's choices, and a second stream for what only looks random (particles). Both are
// seeded together, so a seed reproduces a run; apart, so that the choices do not depend on how
// many frames of particles were drawn before them (a run played by hand at the display's rate
// repeats its choices). Main thread only.
#pragma once

#include <cstdint>
#include <random>
#include <utility>

namespace eng {

class Random {
  public:
    /// Reseeds the generator; the same seed gives the same sequence.
    static void seed(uint32_t s);
    /// A uniform integer in [0, 4294967295].
    static uint32_t next32();
    /// Fisher-Yates shuffle of [first, last) with uniform draws from next32().
    template <class It>
    static void shuffle(It first, It last) {
        auto n = last - first;
        for (auto i = n - 1; i > 0; --i) {
            auto j = static_cast<decltype(i)>(below(static_cast<uint32_t>(i + 1)));
            std::swap(first[i], first[j]);
        }
    }
    /// A uniform integer in [0, bound) without modulo bias; bound 0 gives 0.
    static uint32_t below(uint32_t bound);
    /// A uniform float in [0, 1).
    static float unit();
    /// A uniform float in [0, 1) from the looks' stream (particles), never the choices'.
    static float looksUnit();
};

}  // namespace eng
