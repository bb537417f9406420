/*
 * Judges a jelly cake ready only when its linked cells are worn down as well as the main one, and
 * announces its blast in a message.
 */
#include "engine/elements/JellyCakeControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemJellyCake.h"

namespace m3 {

bool JellyCakeControl::isReady(const ItemJellyCake& main) const {
    // Every cell keeps its own level; the main part its own recover window.
    if (!main.isMatchRecoverStateNone() || main.ItemLevel() >= 1) {
        return false;
    }
    // A main part at level 0 with one linked part still at 1 keeps the cake waiting; a linked part
    // that is gone does not.
    for (const ItemMultiLinkRef& ref : main.getLinkedObject()) {
        if (const ItemMultiLink* part = ref.get(); part != nullptr && part->ItemLevel() >= 1) {
            return false;
        }
    }
    return true;
}

void JellyCakeControl::postStart(ItemJellyCake& main, std::vector<ItemJellyCake*>& others) {
    MsgJellyCakeBombStart msg;
    msg.realityJellyCake = &main;
    msg.otherJellyCakeList = &others;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

}  // namespace m3
