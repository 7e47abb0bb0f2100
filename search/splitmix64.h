// Fixed-seed pseudo-random numbers (splitmix64): the same sequence from the
// same seed on every machine, for the engine's strength levels and the
// tools' weights, openings and tuning.
#pragma once

#include <cstdint>

namespace quillorn {

struct SplitMix64 {
    std::uint64_t state;

    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [lo, hi), from the top 24 bits.
    float uniform(float lo, float hi) {
        const float unit = static_cast<float>(next() >> 40) * 0x1.0p-24f;
        return lo + (hi - lo) * unit;
    }
};

}  // namespace quillorn
