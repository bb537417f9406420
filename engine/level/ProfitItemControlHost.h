#pragma once

#include "engine/blocks/Pieces.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace m3 {

// ProfitItemControlHost: what the profit-item control asks of the director when rewards take
// effect. The director implements it and hands it over; a profit-item control without a host
// (tests, tools) parses and keeps its items but applies nothing.
class ProfitItemControlHost {
public:
    virtual ~ProfitItemControlHost() = default;

    // Every fish effect launches one more fish from now on.
    virtual void profitUseDoubleFish() = 0;
    // The remaining steps grow by step.
    virtual void profitIncreaseStep(std::int32_t step) = 0;
    // Only while waiting for a swap: turns random eligible pieces into the listed effects,
    // taking each placed one off the list, and starts the board; false when none changed.
    virtual bool profitChangeToEffectPieces(
        std::vector<std::pair<PiecesEffectType, std::int32_t>>& effects) = 0;

protected:
    ProfitItemControlHost() = default;
    ProfitItemControlHost(const ProfitItemControlHost&) = default;
    ProfitItemControlHost& operator=(const ProfitItemControlHost&) = default;
};

}  // namespace m3
