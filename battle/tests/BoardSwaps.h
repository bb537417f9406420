#pragma once

// The swaps the running board takes with a match, for tests above the battle that need a move
// the engine accepts (the engine's own list, rebuilt on each call).

#include "battle/BattleManager.h"

#include "engine/blocks/Pieces.h"
#include "engine/director/GameDirector.h"
#include "engine/match/MatchControl.h"

#include <cstdlib>
#include <optional>
#include <utility>

namespace m3::test {

// Two cells side by side in one row whose swap makes a match, the left one first; none when the
// board has no such swap.
inline std::optional<std::pair<CellPos, CellPos>> matchingSideBySideSwap() {
    GameDirector& director = GameDirector::getInstance();
    MatchControl* match = director.getMatchControl();
    if (!match || !director.checkExistCouldSwaps()) return std::nullopt;
    for (const MatchSwap& s : match->getAllSwapEnableData()) {
        const Pieces* p = s.PiecesA.get();
        const Pieces* q = s.PiecesB.get();
        if (!p || !q || p->Row != q->Row || std::abs(p->Column - q->Column) != 1) continue;
        CellPos a{p->Column, p->Row}, b{q->Column, q->Row};
        if (a.x > b.x) std::swap(a, b);
        return std::pair{a, b};
    }
    return std::nullopt;
}

}  // namespace m3::test
