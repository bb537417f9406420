#pragma once

#include "battle/BattleManager.h"
#include "battle/BattleMsgControlBase.h"

#include "engine/core/EngineMessages.h"

namespace m3 {

// MsgChessboardFocusChangeControl: an oversize board's view moves to its next section; the camera
// refocuses there while the turn is held.
class MsgChessboardFocusChangeControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_ChessboardFocusChange; }

protected:
    void HandleMsg(const MsgBase& msgData) override {
        const auto* msg = dynamic_cast<const MsgChessboardFocusChange*>(&msgData);
        BattleManager* manager = BattleManager::getInstance();
        if (msg != nullptr && manager != nullptr) manager->MoveCamera(msg->nextColumn, msg->nextRow);
    }
};

}  // namespace m3
