#pragma once

#include "engine/level/ScoreControl.h"

namespace m3 {

class MatchDataPool;

// CommonScoreControl: the game's score rules over one board model.
//   chain:       10 per piece (less 10 for the combine piece and for each fired special piece),
//                plus ice-cake base scores, times matchBonus; plus fired effects and creation bonus
//   item hit:    factor x base score x levels removed (single precision, truncated)
//   single piece: by kind, times the match factor; special pieces fixed
//   swap combination: fixed by combination; left-over move: 2500
class CommonScoreControl : public ScoreControl {
public:
    explicit CommonScoreControl(MatchDataPool& dataPool);

    void normalMatchGetScore(std::int32_t matchBonus, MatchChain& chain,
                             std::span<ItemBase* const> matchItems) override;
    void itemMatchGetScore(const MatchInfoDef& matchInfo, const ItemBase& item, std::int32_t column,
                           std::int32_t row, std::int32_t matchDecreaseLevel) override;
    void singlePiecesMatchGetScore(const MatchInfoDef& matchInfo, const Pieces& piece) override;
    void swapEffectGetScore(EffectSwapEnum effectSwapType, const Pieces* piecesA,
                            const Pieces* piecesB) override;
    void clearStepGetScore(std::int32_t column, std::int32_t row) override;

    // The factor of a match, from its kind, way and swap combination.
    static float getBonusOfMatchTyep(const MatchInfoDef& matchInfo);

private:
    // Adds a gain of at least 1 to the score and records it; smaller gains change nothing.
    void addScore(std::int32_t column, std::int32_t row, std::int32_t score, ScoreOrderEnum order);

    MatchDataPool& dataPool;  // the board model (not owned)
};

}  // namespace m3
