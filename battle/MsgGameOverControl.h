#pragma once

#include "battle/BattleMsgControlBase.h"

#include "engine/core/EngineMessages.h"

#include <cstdint>

namespace m3 {

// MsgGameOverControl: the end of a level. A loss raises "BATTLE_STEP_USEUP", waits for a continue
// when the engine allows one (else ends the battle) and raises "MISSION_FAILD"; a win records the
// level, fades the board cover in and then opens the result pages ("Page_Award_GoldStage" first
// on a gold-stage level won at the first try). A second game over is ignored until play resumes.
class MsgGameOverControl : public BattleMsgControlBase {
public:
    MsgDispatchType MsgType() const override { return MsgDispatchType::Msg_GameOver; }
    // The end of a lost level: a continue offered when the engine allows one, else game over.
    static void GameDefeat();

protected:
    void HandleMsg(const MsgBase& msgData) override;

private:
    void GameVictory(const MsgGameOver& result);  // a copy: the engine's record is lent
    static void AfterVictoryFade(std::int32_t levelId, std::int32_t levelType, bool firstWin);
};

}  // namespace m3
