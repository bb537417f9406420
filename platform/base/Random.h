#pragma once

// Random: a small seedable generator (splitmix64) for presentation draws, apart from the board's
// streams. The same seed gives the same draws on every machine.

#include <cstdint>

namespace m3::plat {

class Random {
public:
    explicit Random(uint64_t seed = 0) : state_(seed) {}

    void setSeed(uint64_t seed) { state_ = seed; }
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1)
    float value() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
    // [minInclusive, maxExclusive); an empty range gives minInclusive.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<int64_t>(next() % span));
    }
    // [minInclusive, maxInclusive]
    float range(float minInclusive, float maxInclusive) {
        return minInclusive + (maxInclusive - minInclusive) * value();
    }

private:
    uint64_t state_;
};

}  // namespace m3::plat
