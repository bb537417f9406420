#pragma once

// The swaps the running board takes with a match, for tests above the battle that need a move
// the engine accepts (the engine's own list, rebuilt on each call).

#include "battle/BattleManager.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/director/GameDirector.h"
#include "engine/match/MatchControl.h"

#include <cstdint>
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

// The engine's list of the swaps that make a match holds the swap of these two cells.
inline bool swapMakesMatch(CellPos a, CellPos b) {
    MatchControl* match = GameDirector::getInstance().getMatchControl();
    if (!match) return false;
    for (const MatchSwap& s : match->getAllSwapEnableData()) {
        const Pieces* p = s.PiecesA.get();
        const Pieces* q = s.PiecesB.get();
        if (!p || !q) continue;
        const CellPos x{p->Column, p->Row}, y{q->Column, q->Row};
        if ((x == a && y == b) || (x == b && y == a)) return true;
    }
    return false;
}

// The piece type (as the level file numbers it) at a cell, or -1 when the cell holds no piece.
inline std::int32_t pieceTypeAt(int column, int row) {
    const Pieces* piece = GameDirector::getInstance().getMatchDataPool().getPiecesWithPos(column, row);
    return piece ? static_cast<std::int32_t>(piece->PiecesType.get()) : -1;
}

// How many colour-A pieces the level's target has counted so far.
inline std::int32_t colourAProgress() {
    return GameDirector::getInstance()
        .getMatchDataPool()
        .missionProgressList[MissionTypeEnum::Mission_ColorA];
}

}  // namespace m3::test
