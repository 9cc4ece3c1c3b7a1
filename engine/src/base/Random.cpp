#include "eng/base/Random.h"

namespace eng {

namespace {
std::mt19937& engine() {
    static std::mt19937 gen(5489u);
    return gen;
}
// Seeded from the same seed, moved off it so the two streams never run in step.
constexpr uint32_t kLooksOffset = 0x9E3779B9u;
std::mt19937& looks() {
    static std::mt19937 gen(5489u ^ kLooksOffset);
    return gen;
}
}  // namespace

void Random::seed(uint32_t s) {
    engine().seed(s);
    looks().seed(s ^ kLooksOffset);
}

float Random::looksUnit() {
    return static_cast<float>(static_cast<uint32_t>(looks()()) >> 8) * (1.0f / 16777216.0f);
}

uint32_t Random::next32() {
    return static_cast<uint32_t>(engine()());
}

uint32_t Random::below(uint32_t bound) {
    if (bound == 0) return 0;
    // Rejection sampling: drop the top partial range so every result is equally likely.
    const uint32_t limit = static_cast<uint32_t>(0xFFFFFFFFull - (0x100000000ull % bound));
    uint32_t r;
    do {
        r = next32();
    } while (r > limit);
    return r % bound;
}

float Random::unit() {
    return static_cast<float>(next32() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace eng
