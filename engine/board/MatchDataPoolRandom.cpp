#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"

#include <algorithm>
#include <cstdint>

namespace m3 {

namespace {

// One step of the linear congruential generator of both streams: wraps modulo 2^64, and the
// output is bits 16 to 30 of the new state.
std::int32_t stepStream(std::uint64_t& state) {
    state = state * 1103515245ULL + 12345ULL;
    return static_cast<std::int32_t>((state >> 16) & 0x7FFFULL);
}

std::int32_t rangeOf(std::int32_t lo, std::int32_t hi, std::int32_t draw) {
    // hi - lo + 1 in 64 bits: a range spanning the whole int would overflow in 32.
    const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
    return static_cast<std::int32_t>(lo + draw % span);
}

}  // namespace

std::int32_t MatchDataPool::Random() {
    return stepStream(streams().random_next);
}

std::int32_t MatchDataPool::Random_Ai() {
    return stepStream(streams().random_next_ai);
}

std::int32_t MatchDataPool::RandomInt(std::int32_t lo, std::int32_t hi) {
    if (hi < lo) {
        return 0;  // no draw: the stream stays where it is
    }
    return rangeOf(lo, hi, Random());
}

std::int32_t MatchDataPool::RandomInt_Ai(std::int32_t lo, std::int32_t hi) {
    if (hi < lo) {
        return 0;
    }
    return rangeOf(lo, hi, Random_Ai());
}

void MatchDataPool::setChessBoardSeed(std::uint64_t seed) {
    streams().random_next = seed;
}

void MatchDataPool::setMoveAiSeed(std::uint64_t seed) {
    streams().random_next_ai = seed;
}

bool MatchDataPool::getFixedSeed() const {
    return streams().fixedSeed;
}

void MatchDataPool::setFixedSeed(bool value) {
    streams().fixedSeed = value;
}

std::optional<PiecesType> MatchDataPool::randomGetPiecesType(bool controlProbability,
                                                             PiecesType excludePiecesType) {
    if (controlProbability) {
        for (const std::vector<std::int32_t>& row : colorProbabilityList) {
            if (row.empty() || row[0] > MoveStep) {
                continue;
            }
            // A longer row than the colour order is a level data error; its extra weights are unused.
            const std::size_t weights = std::min(row.size() - 1, NormalPiecesTypeOrder.size());
            if (weights == 0) {
                continue;  // only a start move: yields nothing, the search goes on
            }
            std::int64_t sum = 0;
            for (std::size_t i = 1; i <= weights; ++i) {
                sum += row[i];
            }
            const std::int32_t a =
                RandomInt(1, static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX)));
            std::int64_t total = 0;
            for (std::size_t i = 1; i <= weights; ++i) {
                total += row[i];
                if (total >= a) {
                    return NormalPiecesTypeOrder[i - 1];
                }
            }
            // Negative weights can leave the total short of the draw; the row then yields nothing.
        }
    }
    randomPiecesEnableType.clear();
    for (const PiecesType type : NormalPiecesTypeOrder) {
        const bool* enabled = normalPiecesTypeEnable.tryGet(type);
        if (type != excludePiecesType && enabled != nullptr && *enabled) {
            randomPiecesEnableType.push_back(type);
        }
    }
    if (randomPiecesEnableType.empty()) {
        return std::nullopt;
    }
    const auto k = RandomInt(0, static_cast<std::int32_t>(randomPiecesEnableType.size()) - 1);
    return randomPiecesEnableType[static_cast<std::size_t>(k)];
}

std::int32_t MatchDataPool::randomGetLevelWithConfig(
    const std::vector<std::pair<std::int32_t, std::int32_t>>& configList) {
    if (configList.empty()) {
        return -1;
    }
    if (configList.size() == 1) {
        return configList.front().first;
    }
    std::int64_t sum = 0;
    for (const auto& entry : configList) {
        sum += entry.second;
    }
    const std::int32_t a = RandomInt(1, static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX)));
    std::int64_t total = 0;
    for (const auto& entry : configList) {
        total += entry.second;
        if (total >= a) {
            return entry.first;
        }
    }
    return -1;  // only with negative weights: no level reached the draw
}

std::int32_t MatchDataPool::getEncodePiecesType(PiecesType piecesType) {
    switch (piecesType) {
        case PiecesType::PiecesType_A: return 1;
        case PiecesType::PiecesType_B: return 2;
        case PiecesType::PiecesType_C: return 4;
        case PiecesType::PiecesType_D: return 8;
        case PiecesType::PiecesType_E: return 16;
        case PiecesType::PiecesType_F: return 32;
        default: return 0;
    }
}

}  // namespace m3
