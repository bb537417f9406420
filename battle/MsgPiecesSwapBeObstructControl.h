#pragma once

#include "battle/BattleMsgControlBase.h"

#include "core/app/MessageHandler.h"

#include "platform/anim/Tweens.h"

#include <cstdint>
#include <map>

namespace m3 {

// MsgPiecesSwapBeObstructControl: a piece the player tried to move into a blocked direction bumps
// towards it and back, twice. A new bump of the same piece completes the running one first; the
// piece's drop ("PIECES_DROP") stops it where it is, since the drop places the view itself.
class MsgPiecesSwapBeObstructControl : public BattleMsgControlBase {
public:
    MsgPiecesSwapBeObstructControl();
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_PiecesSwapBeObstruct; }
    bool IsBumping(std::uint64_t pieceId) const;

protected:
    void HandleMsg(const MsgBase& msgData) override;
    void OnRelease() override;

private:
    void OnReceivePiecesDropMsg(const IMessage& message);

    MessageHandler dropListener_;
    std::map<std::uint64_t, plat::SequenceHandle> _sequences;  // by the piece's object id
};

}  // namespace m3
