#pragma once

#include "battle/views/BattleSpriteEntityBase.h"

namespace m3 {

// PieceMaskSprite: covers a cell without a tile, so pieces passing over it are hidden (a static
// pool, as the tiles).
class PieceMaskSprite : public plat::Cloneable<PieceMaskSprite, BattleSpriteEntityBase> {};

}  // namespace m3
