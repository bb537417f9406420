/*
 * Removes the zone's mushrooms in one joint match as soon as none of them holds it back. The check
 * runs at afterHandleComplete and, if the config asks for it, on every update as well. A
 * successful match starts waitTime, which keeps handleComplete false until update has run it down.
 */
#include "engine/elements/MushroomControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemMushroom.h"

namespace m3 {

namespace {

ItemMushroom* asMushroom(const BlockRef<BlockBase>& ref) {
    BlockBase* block = ref.get();
    if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
        static_cast<ItemBase*>(block)->ItemType != ItemTypeEnum::ItemType_Mushroom) {
        return nullptr;
    }
    return static_cast<ItemMushroom*>(block);
}

}  // namespace

void MushroomControl::update(float dTime) {
    // Counted down before the check, so a match made in this update keeps its full hold.
    if (waitTime > 0.0f) {
        waitTime -= dTime;
    }
    if (level.config().Cof_MushroomCollectImmediately) {
        checkMushroomWholeMatch();
    }
    sleepIfIdle(level.elementsRecorded());
}

bool MushroomControl::isUpdateIdle() const {
    return !(waitTime > 0.0f) && level.isElementListEmpty(MyElement::Ele_Mushroom);
}

bool MushroomControl::handleComplete() {
    return waitTime <= 0.0f;
}

bool MushroomControl::afterHandleComplete() {
    return checkMushroomWholeMatch();
}

// Works in two passes so that no state changes unless all can go. With levels 1, 1 and 2 in the
// zone nothing happens; if the level 2 one lies outside it, the other two match.
bool MushroomControl::checkMushroomWholeMatch() {
    const auto* mushrooms = level.getElementList(MyElement::Ele_Mushroom);
    if (mushrooms == nullptr || mushrooms->empty()) {
        return false;
    }
    // Mushrooms outside the zone neither hold the match back nor take part in it.
    for (const BlockRef<BlockBase>& ref : *mushrooms) {
        const ItemMushroom* mushroom = asMushroom(ref);
        if (mushroom != nullptr && level.isMatchZoneColumnRow(mushroom->Column, mushroom->Row, true) &&
            (mushroom->ItemLevel() > 1 || !mushroom->isMatchRecoverStateNone())) {
            return false;
        }
    }
    wholeMatchList.clear();
    const float matchTime = level.config().Cof_MatchTime_ItemMushroom;
    for (const BlockRef<BlockBase>& ref : *mushrooms) {
        ItemMushroom* mushroom = asMushroom(ref);
        if (mushroom == nullptr || !level.isMatchZoneColumnRow(mushroom->Column, mushroom->Row, true)) {
            continue;
        }
        mushroom->MatchState = MatchState::MatchState_Matching;
        mushroom->MatchProcessTime = matchTime;
        wholeMatchList.push_back(mushroom);
    }
    if (wholeMatchList.empty()) {
        return false;
    }
    // Done outside the loop above, which walks the registry list itself. Once off the record,
    // these mushrooms cannot be matched again by the next check.
    for (const ItemMushroom* mushroom : wholeMatchList) {
        level.removeElementRecord(*mushroom);
    }
    MsgMushroomWholeMatch msg;
    msg.itemMushroomList = &wholeMatchList;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    // The message pointed at this member list, so its contents are there only until the post
    // returns.
    wholeMatchList.clear();
    waitTime = matchTime;
    wake();
    return true;
}

}  // namespace m3
