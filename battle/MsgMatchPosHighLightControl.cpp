/*
 * Hands the column and row of the engine's record to the battle manager, which plays the particle
 * there; a record of another type, or no battle manager, turns the message into a no-op.
 */
#include "battle/MsgMatchPosHighLightControl.h"

#include "battle/BattleManager.h"
#include "battle/BattlePropUseControl.h"
#include "battle/MsgSwapTipsInfoControl.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"

#include <any>

namespace m3 {

void MsgMatchPosHighLightControl::HandleMsg([[maybe_unused]] const MsgBase& msgData) {
    const auto* cell = dynamic_cast<const MsgMatchPosHighLight*>(&msgData);
    BattleManager* battle = BattleManager::getInstance();
    if (cell != nullptr && battle != nullptr) battle->PlaySingleNoticeParticle(cell->column, cell->row);
}

}  // namespace m3
