#pragma once

#include "platform/base/Math.h"

namespace m3 {

// IElementCollectPiece: a board element view that matched pieces fly into (a curtain, a drill).
class IElementCollectPiece {
public:
    virtual ~IElementCollectPiece() = default;
    virtual plat::Vec3 GetPiecesFlyTargetPos() = 0;  // scene position the sprites land on
    virtual void OnPiecesCollect() = 0;              // one sprite landed

protected:
    IElementCollectPiece() = default;
};

}  // namespace m3
