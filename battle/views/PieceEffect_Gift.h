#pragma once

#include "battle/views/BasicNormalPiece.h"

#include <cstdint>

namespace m3 {

// The gift: a piece of one colour drawn as a wrapped box; cleared, it bursts open in its colour.
// Its glow and outline keep the orders of the template.
class PieceEffect_Gift : public plat::Cloneable<PieceEffect_Gift, BasicNormalPiece> {
public:
    void HandleOnInitData(Pieces* pieces) override;
    void LoadSprite();
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void OnClear(const PieceClearData& data, std::int32_t realLevel,
                 std::int32_t recordCurrentLevel) override;
};

}  // namespace m3
