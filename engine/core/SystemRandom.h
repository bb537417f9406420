#pragma once

#include <cstdint>
#include <random>

namespace m3 {

// SystemRandom: the general-purpose generator of the two draws that are not taken from the
// board stream (the custom-mark draw and the random single swap). The game seeds it from the
// clock; the engine never reads a clock itself, so the owner of the engine context injects it
// (tests and the level runner inject a fixed seed to repeat runs).
class SystemRandom {
public:
    virtual ~SystemRandom() = default;
    // A value in minValue .. maxValue - 1; minValue when the range is empty.
    virtual std::int32_t Next(std::int32_t minValue, std::int32_t maxValue) = 0;
};

// SeededSystemRandom: the standard engine with a given seed; the context's default.
class SeededSystemRandom : public SystemRandom {
public:
    explicit SeededSystemRandom(std::uint32_t seed = 0) : engine_(seed) {}

    std::int32_t Next(std::int32_t minValue, std::int32_t maxValue) override {
        if (maxValue <= minValue) {
            return minValue;
        }
        std::uniform_int_distribution<std::int64_t> range(minValue, static_cast<std::int64_t>(maxValue) - 1);
        return static_cast<std::int32_t>(range(engine_));
    }

private:
    std::mt19937 engine_;
};

}  // namespace m3
