/*
 * Gives the default reaction of an item to a hit: the level drops, and the item then either enters
 * the matching state at level 0 or may start a timed recovery. Subclasses steer this through the
 * virtual time and level hooks.
 */
#include "engine/blocks/ItemBase.h"

namespace m3 {

namespace {
constexpr float kRecoverTimeEpsilon = 0.00001f;  // a kind whose recovery time is 0 never reacts
}

ItemBase::ItemBase(MatchUUIDCreator& uuidCreator) : BlockBase(uuidCreator) {
    BlockType = BlockTypeEnum::Block_Item;
}

ItemBase::ItemBase(MatchUUIDCreator& uuidCreator, ItemTypeEnum itemType, std::int32_t level)
    : ItemBase(uuidCreator) {
    ItemType = itemType;
    setItemLevel(level);
}

bool ItemBase::itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const {
    return false;
}

bool ItemBase::itemNeedEffectRoundMatch(MatchTypeEnum /*matchType*/, PiecesType /*piecesType*/) const {
    return false;
}

bool ItemBase::itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& /*matchInfo*/) {
    if (ItemLevel() < 1) {
        return false;  // nothing left to hit
    }
    setItemLevel(ItemLevel() - decreaseLevel);
    // Clamps an overshoot: level 2 hit by 3 gives -1, which is stored as 0. The match state is set
    // before itemIntoMatchRecover() runs, so its at-rest test sees the item breaking.
    if (ItemLevel() < 1) {
        setItemLevel(0);
        MatchState = MatchState::MatchState_Matching;
        MatchProcessTime = itemMatchProcessTime();
    }
    itemIntoMatchRecover();
    return true;
}

void ItemBase::itemIntoMatchRecover() {
    const float recoverTime = itemMatchRecoverTime();
    if (isMatchStateNone() && recoverTime > kRecoverTimeEpsilon) {
        MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
        MatchRecoverTime = recoverTime;
    }
}

}  // namespace m3
