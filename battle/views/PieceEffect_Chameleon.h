#pragma once

#include "battle/views/BasicNormalPiece.h"

#include "engine/core/PiecesType.h"

#include <string>

namespace m3 {

// The chameleon: a piece of one colour that changes colour on the board; its sprite and outline
// follow its colour. A matched chameleon's view is taken away by the match effects, so its own
// clear does nothing.
class PieceEffect_Chameleon : public plat::Cloneable<PieceEffect_Chameleon, BasicNormalPiece> {
public:
    void HandleOnInitData(Pieces* pieces) override;
    void LoadSprite();

    // "Effect_Chameleon_X" and its "_Outline" for the six colours; empty for any other kind.
    static std::string SpriteName(PiecesType colour);
    static std::string OutlineName(PiecesType colour);
};

}  // namespace m3
