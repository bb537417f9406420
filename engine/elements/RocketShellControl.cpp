/*
 * Moves each rocket shell from waiting to launch, through its strike, to recovering and back to
 * normal. update drives these steps from the shell's own countdown, while handleComplete reads the
 * states to hold the turn. Arming a normal shell is not done here; update just leaves it alone.
 */
#include "engine/elements/RocketShellControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemRocketShell.h"
#include "engine/match/MatchControl.h"

namespace m3 {

namespace {

constexpr std::int32_t kRearmedLevel = 3;

}  // namespace

void RocketShellControl::update(float dTime) {
    const auto* list = level.getElementList(MyElement::Ele_RocketShell);
    if (list == nullptr) {
        sleepIfIdle(level.elementsRecorded());
        return;
    }
    // By index with the size read again: a receiver of the launch message may change the board.
    for (std::size_t i = 0; i < list->size(); ++i) {
        // The cast has no type test, so it relies on this element list holding rocket shells only.
        auto* shell = static_cast<ItemRocketShell*>((*list)[i].get());
        if (shell == nullptr) {
            continue;
        }
        if (shell->RocketShellState == EleRSState::Rs_State_Recovering) {
            if (!shell->decreaseCDTime(dTime)) {
                shell->setItemLevel(kRearmedLevel);
                shell->RocketShellState = EleRSState::RS_State_Normal;
            }
        } else if (shell->RocketShellState == EleRSState::RS_State_WaitLaunch) {
            if (!shell->decreaseCDTime(dTime)) {
                strikeLuanch(*shell);
                // Set after the strike, so the shell still counts as waiting while its hits and
                // the message are handled, and whatever they do to its state or countdown is
                // overwritten.
                shell->RocketShellState = EleRSState::Rs_State_Recovering;
                shell->CutDownTime = level.config().Cof_RocketShellRecoverTime;
            }
        }
    }
    sleepIfIdle(level.elementsRecorded());
}

bool RocketShellControl::isUpdateIdle() const {
    // Stays active while any shell is filed, even a normal one, so a shell armed later is picked
    // up without a wake here.
    return level.isElementListEmpty(MyElement::Ele_RocketShell);
}

bool RocketShellControl::handleComplete() {
    const auto* list = level.getElementList(MyElement::Ele_RocketShell);
    if (list == nullptr) {
        return true;
    }
    for (const BlockRef<BlockBase>& ref : *list) {
        const auto* shell = static_cast<const ItemRocketShell*>(ref.get());
        if (shell != nullptr && shell->RocketShellState != EleRSState::RS_State_Normal) {
            return false;
        }
    }
    return true;
}

// The hits go to the match control before the message is posted.
void RocketShellControl::strikeLuanch(ItemRocketShell& rocketShell) {
    if (matchControl_ != nullptr) {
        matchControl_->eleStrikeMatch_RocketShell(rocketShell);
    }
    MsgStrikeLuanchRocketShell msg;
    msg.rocketShell = &rocketShell;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

}  // namespace m3
