#pragma once

#include "battle/views/BasicNormalPiece.h"

#include <cstdint>

namespace m3 {

// A coin on the board: cleared, it leaves at once with a light pulse.
class PieceNormal_Coin : public plat::Cloneable<PieceNormal_Coin, BasicNormalPiece> {
public:
    void OnClear(const PieceClearData& data, std::int32_t realLevel,
                 std::int32_t recordCurrentLevel) override;
};

// The two collectables: cleared, they leave at once with the one collect sound they share.
class PieceNormalCollectBase : public BasicNormalPiece {
public:
    void OnClear(const PieceClearData& data, std::int32_t realLevel,
                 std::int32_t recordCurrentLevel) override;

protected:
    PieceNormalCollectBase() = default;
    PieceNormalCollectBase(const PieceNormalCollectBase&) = default;
};

class PieceNormal_CollectA : public plat::Cloneable<PieceNormal_CollectA, PieceNormalCollectBase> {};
class PieceNormal_CollectB : public plat::Cloneable<PieceNormal_CollectB, PieceNormalCollectBase> {};

}  // namespace m3
