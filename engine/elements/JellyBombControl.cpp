/*
 * Judges a jelly bomb ready by the main part's level and recover window alone, and announces its
 * blast in a message.
 */
#include "engine/elements/JellyBombControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemJellyBomb.h"

namespace m3 {

bool JellyBombControl::isReady(const ItemJellyBomb& main) const {
    return main.ItemLevel() < 1 && main.isMatchRecoverStateNone();
}

void JellyBombControl::postStart(ItemJellyBomb& main, std::vector<ItemJellyBomb*>& others) {
    MsgJellyBombBombStart msg;
    msg.realityJellyBomb = &main;
    // Passed by address, not copied: the list stays the caller's.
    msg.otherJellyBombList = &others;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

}  // namespace m3
