#pragma once

#include "battle/views/BasicNormalPiece.h"

#include "engine/core/PiecesType.h"

#include <string>

namespace m3 {

// The chameleon: a piece of one colour that changes colour on the board; its sprite and outline
// follow its colour. Cleared, it leaves as a plain piece of its colour does (a merge takes its
// view away without a clear).
class PieceEffect_Chameleon : public plat::Cloneable<PieceEffect_Chameleon, BasicNormalPiece> {
public:
    void HandleOnInitData(Pieces* pieces) override;
    void LoadSprite();
    void OnClear(const PieceClearData& data, std::int32_t realLevel,
                 std::int32_t recordCurrentLevel) override;
    PiecesType ClearColour() const override { return clearColour_; }

private:
    PiecesType clearColour_ = PiecesType::PiecesType_None;

    // "Effect_Chameleon_X" and its "_Outline" for the six colours; empty for any other kind.
    static std::string SpriteName(PiecesType colour);
    static std::string OutlineName(PiecesType colour);
};

}  // namespace m3
