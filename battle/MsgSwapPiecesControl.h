#pragma once

#include "battle/BattleMsgControlBase.h"

#include "platform/base/InlineCallback.h"
#include "platform/base/Math.h"

#include "engine/core/CoordinateInt.h"

#include <functional>

namespace m3::plat {
class Node;
}

namespace m3 {
class BattlePieceBase;
}

namespace m3 {

// MsgSwapPiecesControl: moves the views of two swapped pieces (and back when the swap made no
// match): raised above the board while they travel, with a scale pulse, a vibration for a swap
// back, the invalid-swap particle between the cells, and the glove of the swap booster.
class MsgSwapPiecesControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_SwapPieces; }

    // The invalid-swap particle's turn about the view axis, from the two cells.
    static float InvalidSwapRotation(CoordinateInt a, CoordinateInt b);
    // A local move over time (OutSine), then onComplete; nothing, and no completion, without a node.
    static void DOLocalMove(plat::Node* node, plat::Vec3 target, float time, plat::InlineCallback onComplete);
    // A pulse to 1.4 (zoomBig) or 0.7 and back to unit scale, linear, time in all.
    static void DOLocalScale(plat::Node* node, float time, bool zoomBig);

protected:
    void HandleMsg(const MsgBase& msgData) override;

private:
    // The swap booster: the glove comes in on A, carries it over in 0.5 s and goes; input is off
    // meanwhile and comes back after the 0.5 s whatever happens to the views or the glove.
    void HandleForceSwap(BattlePieceBase* viewA, BattlePieceBase* viewB, plat::Vec3 targetA,
                         plat::Vec3 targetB);
};

}  // namespace m3
