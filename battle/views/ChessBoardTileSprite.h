#pragma once

#include "battle/views/BattleSpriteEntityBase.h"

namespace m3 {

// ChessBoardTileSprite: one corner or fill sprite of the board's tile layer (a static pool: a
// restart leaves it where it is).
class ChessBoardTileSprite : public plat::Cloneable<ChessBoardTileSprite, BattleSpriteEntityBase> {};

}  // namespace m3
