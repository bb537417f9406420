#pragma once

#include <cstdint>

namespace m3sim {

// SplitMix64: the runner's own small generator (the random player, the engine's injected
// general-purpose draws). Fixed arithmetic on 64-bit integers, so a seed gives the same
// sequence on every machine and standard library.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A value in 0 .. bound - 1 without modulo bias; 0 when bound is 0.
    std::uint64_t below(std::uint64_t bound) {
        if (bound == 0) return 0;
        const std::uint64_t threshold = (0 - bound) % bound;  // 2^64 mod bound
        for (;;) {
            const std::uint64_t value = next();
            if (value >= threshold) return value % bound;
        }
    }

private:
    std::uint64_t state_;
};

}  // namespace m3sim
