/*
 * Logs the engine's all-targets-met message and passes it to the current battle, or drops it when
 * there is none.
 */
#include "battle/MsgAllCompleteControl.h"

#include "battle/BattleManager.h"

#include "core/log/LogUtil.h"

namespace m3 {

void MsgAllCompleteControl::HandleMsg(const MsgBase& /*msgData*/) {
    LogUtil::Log("===>>> MsgDispatchType.Msg_AllComplete HandleAllComplete!!!");
    if (BattleManager* battle = BattleManager::getInstance()) battle->OnMissonComplete();
}

}  // namespace m3
