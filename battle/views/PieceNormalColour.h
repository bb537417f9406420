#pragma once

#include "battle/views/BasicNormalPiece.h"

#include "engine/core/PiecesType.h"

#include <cstdint>
#include <string>

namespace m3 {

// PieceNormalColourBase: a plain piece of one of the six colours. A match of its colour lets it
// play its disappear animation before it bursts; any other clear bursts it at once.
class PieceNormalColourBase : public BasicNormalPiece {
public:
    virtual PiecesType Colour() const = 0;

    void OnCreate() override;  // the new art, chosen once per instance
    void OnClear(const PieceClearData& data, std::int32_t realLevel,
                 std::int32_t recordCurrentLevel) override;
    void Burst();  // a light pulse, the colour's burst particle, back to the pool
    PiecesType ClearColour() const override { return Colour(); }

    // The letter A..F of a colour; empty for any other kind.
    static std::string ColourLetter(PiecesType colour);

protected:
    PieceNormalColourBase() = default;
    PieceNormalColourBase(const PieceNormalColourBase&) = default;
};

template <PiecesType C>
class PieceNormalColour : public plat::Cloneable<PieceNormalColour<C>, PieceNormalColourBase> {
public:
    PiecesType Colour() const override { return C; }
};

using PieceNormal_A = PieceNormalColour<PiecesType::PiecesType_A>;
using PieceNormal_B = PieceNormalColour<PiecesType::PiecesType_B>;
using PieceNormal_C = PieceNormalColour<PiecesType::PiecesType_C>;
using PieceNormal_D = PieceNormalColour<PiecesType::PiecesType_D>;
using PieceNormal_E = PieceNormalColour<PiecesType::PiecesType_E>;
using PieceNormal_F = PieceNormalColour<PiecesType::PiecesType_F>;

}  // namespace m3
