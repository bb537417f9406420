#pragma once

#include "battle/BattleSingletonControlBase.h"

namespace m3 {

// PiecesMatchControl: the single control of the match effects and the flights of matched pieces; they come
// with the match effects.
class PiecesMatchControl : public BattleSingletonControlBase<PiecesMatchControl> {
private:
    friend class BattleSingletonControlBase<PiecesMatchControl>;
    PiecesMatchControl() = default;
};

}  // namespace m3
