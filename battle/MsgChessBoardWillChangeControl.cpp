/*
 * Clears the swap hints through the tips control's shared instance when the board is about to
 * change, and does nothing when that control does not exist.
 */
#include "battle/MsgChessBoardWillChangeControl.h"

#include "battle/BattleManager.h"
#include "battle/BattlePropUseControl.h"
#include "battle/MsgSwapTipsInfoControl.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"

#include <any>

namespace m3 {

void MsgChessBoardWillChangeControl::HandleMsg([[maybe_unused]] const MsgBase& msgData) {
    if (MsgSwapTipsInfoControl* tips = MsgSwapTipsInfoControl::getInstance()) tips->ClearAllSwapTips();
}

}  // namespace m3
