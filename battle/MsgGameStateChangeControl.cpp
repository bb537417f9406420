/*
 * Fans one turn-state record out in a fixed order: match completion, hint clearing, selection
 * hiding, then the general broadcast. The tests are independent, so one record can trigger several
 * steps, while the broadcast goes out for every record that passes the cast.
 */
#include "battle/MsgGameStateChangeControl.h"

#include "battle/BattleManager.h"
#include "battle/BattlePropUseControl.h"
#include "battle/MsgSwapTipsInfoControl.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"

#include <any>

namespace m3 {

void MsgGameStateChangeControl::HandleMsg([[maybe_unused]] const MsgBase& msgData) {
    const auto* change = dynamic_cast<const MsgGameStateChange*>(&msgData);
    if (change == nullptr) return;
    // Both ends are tested: reaching WaitSwap from a state other than Matching does not count as a
    // finished match.
    if (change->lastState == GameState::GameState_Matching &&
        change->nowState == GameState::GameState_WaitSwap) {
        MessageDispatcher::SendMessage(DispatcherName::SINGLE_MATCH_COMPLETE);
        if (BattlePropUseControl* props = BattlePropUseControl::getInstance())
            props->DoPrelevelPropContinueUseCheck();
    }
    if (change->nowState != GameState::GameState_WaitSwap) {
        if (MsgSwapTipsInfoControl* tips = MsgSwapTipsInfoControl::getInstance()) tips->ClearAllSwapTips();
    }
    // Asks the director directly, since the record's two states do not say whether swaps are
    // accepted.
    if (!GameDirector::getInstance().isCurrrentSwapPiecesEnable()) {
        if (BattleManager* battle = BattleManager::getInstance()) battle->HideSelectedTag();
    }
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_STATE_CHANGE,
                                   std::any(BattleStateChange{change->lastState, change->nowState}));
}

}  // namespace m3
