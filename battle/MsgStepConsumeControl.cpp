/*
 * Stores the engine's consumed and remaining step counts in the battle manager, then announces the
 * change. The counts are assigned, not added, so a repeated record changes nothing. The message
 * carries no data, so the counts must be stored before it is sent.
 */
#include "battle/MsgStepConsumeControl.h"

#include "battle/BattleManager.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include "engine/core/EngineMessages.h"

#include <string>

namespace m3 {

void MsgStepConsumeControl::HandleMsg(const MsgBase& msgData) {
    const auto* step = dynamic_cast<const MsgStepConsume*>(&msgData);
    BattleManager* battle = BattleManager::getInstance();
    if (step == nullptr || battle == nullptr) return;
    battle->ConsumeStep = step->totalConsumeStep;
    battle->RemainStep = step->remainStep;
    if (LogUtil::CanShowLog()) {
        // Keeps its capacity between calls, and assign() drops the previous text.
        thread_local std::string line;  // refilled: a step is consumed with every swap
        line.assign("msg.totalConsumeStep = ")
            .append(std::to_string(step->totalConsumeStep))
            .append(",msg.RemainStep = ")
            .append(std::to_string(step->remainStep));
        LogUtil::Log(line);
    }
    MessageDispatcher::SendMessage(DispatcherName::BATTLE_STEP_UPDATE);
}

}  // namespace m3
