/*
 * Takes the current score out of the engine's record and sends it on as the message's data; a
 * listener must any_cast to the exact type of currentScore. A record of another type sends
 * nothing.
 */
#include "battle/MsgScoreUpdateControl.h"

#include "battle/BattleManager.h"
#include "battle/BattlePropUseControl.h"
#include "battle/MsgSwapTipsInfoControl.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"

#include <any>

namespace m3 {

void MsgScoreUpdateControl::HandleMsg([[maybe_unused]] const MsgBase& msgData) {
    const auto* score = dynamic_cast<const MsgScoreUpdate*>(&msgData);
    if (score == nullptr) return;
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_SCORE_UPDATE,
                                   std::any(score->currentScore));
}

}  // namespace m3
