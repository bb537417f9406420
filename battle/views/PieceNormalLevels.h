#pragma once

#include "battle/views/BasicNormalPiece.h"

#include <cstdint>
#include <string>

namespace m3 {

// A piece that takes several hits and shows its remaining level in its sprite, named
// SpritePrefix() + level.
class PieceNormalLevelsBase : public BasicNormalPiece {
public:
    virtual std::string SpritePrefix() const = 0;

    void HandleOnInitData(Pieces* pieces) override;
    // The sprite of the piece's level now (the recorded one when the piece is gone).
    void LoadLevelSprite(std::int32_t recordCurrentLevel);

protected:
    PieceNormalLevelsBase() = default;
    PieceNormalLevelsBase(const PieceNormalLevelsBase&) = default;
};

// Liquorice: its last hit bursts it, the two before it crack it.
class PieceNormal_Liquorice : public plat::Cloneable<PieceNormal_Liquorice, PieceNormalLevelsBase> {
public:
    std::string SpritePrefix() const override { return "Pieces_Liquorice_"; }
    void OnClear(const PieceClearData& data, std::int32_t realLevel,
                 std::int32_t recordCurrentLevel) override;
};

// Jade rock: a hit that leaves it a level shows that level; the last one takes it away.
class PieceNormal_JadeRock : public plat::Cloneable<PieceNormal_JadeRock, PieceNormalLevelsBase> {
public:
    std::string SpritePrefix() const override { return "Pieces_JadeRock_"; }
    void OnClear(const PieceClearData& data, std::int32_t realLevel,
                 std::int32_t recordCurrentLevel) override;
};

// Walnut: every hit cracks it with a sound of its level; the last one takes it away.
class PieceNormal_Walnut : public plat::Cloneable<PieceNormal_Walnut, PieceNormalLevelsBase> {
public:
    std::string SpritePrefix() const override { return "Pieces_Walnut_"; }
    void OnClear(const PieceClearData& data, std::int32_t realLevel,
                 std::int32_t recordCurrentLevel) override;
};

}  // namespace m3
