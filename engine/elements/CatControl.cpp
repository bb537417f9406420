/*
 * Decides what becomes of a cat once its hiding time is over. update() first releases nests whose
 * cat has finished appearing, then passes each hidden cat with no time left to handleHiddenCat().
 * That moves it to a neighbouring nest, lets it out in its own nest, collects it when neither
 * exists, or leaves it waiting for a later frame. comeOut() locks the chosen nest and files it in
 * appearCatInCatNestList, and update() takes that lock off again; handleComplete() holds the level
 * back meanwhile.
 */
#include "engine/elements/CatControl.h"

#include "engine/blocks/MatchInfoDef.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemCat.h"
#include "engine/items/ItemCatNest.h"
#include "engine/match/MatchControlHost.h"

#include <algorithm>
#include <cstddef>

namespace m3 {

namespace {

ItemCat* asCat(BlockBase* block) {
    // BlockType goes first because the cast to ItemBase is only valid for items.
    if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
        static_cast<ItemBase*>(block)->ItemType != ItemTypeEnum::ItemType_Cat) {
        return nullptr;
    }
    return static_cast<ItemCat*>(block);
}

}  // namespace

ItemCatNest* CatControl::nestAt(std::int32_t column, std::int32_t row) const {
    const MatchItem* stack = level.getItemsAtColumnRow(column, row);
    ItemBase* item = stack != nullptr ? stack->getPiecesOrderItem() : nullptr;
    return item != nullptr && item->ItemType == ItemTypeEnum::ItemType_CatNest
               ? static_cast<ItemCatNest*>(item)
               : nullptr;
}

void CatControl::update(float dTime) {
    std::size_t i = 0;
    while (i < appearCatInCatNestList.size()) {
        auto& [nest, time] = appearCatInCatNestList[i];
        time -= dTime;
        if (time > 0.0f) {
            ++i;
            continue;
        }
        // Gives back the lock taken in comeOut(), one per entry. A nest that no longer exists has
        // nothing to unlock, but its entry is still dropped so that handleComplete() is not held
        // up.
        if (ItemCatNest* held = nest.get()) {
            held->decreaseBeMatchLock();
        }
        appearCatInCatNestList.erase(appearCatInCatNestList.begin() + static_cast<std::ptrdiff_t>(i));
    }

    const auto* cats = level.getElementList(MyElement::Ele_Cat);
    if (cats == nullptr) {
        sleepIfIdle(level.elementsRecorded());
        return;
    }
    std::size_t k = 0;
    while (k < cats->size()) {
        ItemCat* cat = asCat((*cats)[k].get());
        if (cat == nullptr || !cat->getIsHide()) {
            ++k;
            continue;
        }
        // A cat whose time runs out here is handled in the next frame: 0.5 seconds with frames of
        // 0.25 means two frames of countdown and action in the third.
        if (cat->getHideRemainTime() > 0.0f) {
            cat->decreaseHideRemainTime(dTime);
            ++k;
            continue;
        }
        if (!handleHiddenCat(*cat)) {
            ++k;  // a collected cat left the list: the next one moved into its place
        }
    }
    sleepIfIdle(level.elementsRecorded());
}

bool CatControl::isUpdateIdle() const {
    return appearCatInCatNestList.empty() && level.isElementListEmpty(MyElement::Ele_Cat);
}

// Neighbouring nests take precedence over the cat's own. A false return leaves the cat filed, and
// if it is still hidden, the next update() tries again, since its hiding time is already used up.
bool CatControl::handleHiddenCat(ItemCat& cat) {
    const std::int32_t column = cat.Column;
    const std::int32_t row = cat.Row;
    if (!level.isMatchZoneColumnRow(column, row, true) || !level.isMatchValidAtColumnRow(column, row)) {
        return false;  // waits for its cell to play again
    }
    searchCatNestList.clear();
    for (const CoordinateInt dir : MatchDefine::FourCoorDirectionList) {
        const std::int32_t c = column + dir.column;
        const std::int32_t r = row + dir.row;
        if (!level.isMatchZoneColumnRow(c, r, true) || level.isUnderCurtain(c, r)) {
            continue;
        }
        const MatchItem* stack = level.getItemsAtColumnRow(c, r);
        ItemCatNest* nest = nestAt(c, r);
        // Only lasting conditions are tested here; whether the nest is busy right now is left to
        // the loop below. A busy neighbour therefore keeps the list non-empty, and the cat waits
        // for it instead of being collected.
        if (stack == nullptr || stack->getFixedTypeItem(MyElement::Ele_Cat) != nullptr || nest == nullptr ||
            nest->ItemLevel() < 1) {
            continue;
        }
        searchCatNestList.push_back(nest);
    }
    ItemCatNest* own = nestAt(column, row);
    if (searchCatNestList.empty()) {
        if (own == nullptr || own->ItemLevel() < 1) {
            collect(cat);
            return true;
        }
        // An own nest that is still recovering is not a reason to collect the cat; it stays hidden
        // until the nest is ready.
        if (own->isMatchRecoverStateNone()) {
            comeOut(cat, *own);
        }
        return false;
    }
    const auto n = static_cast<std::int32_t>(searchCatNestList.size());
    const std::int32_t start = level.RandomInt(0, n - 1);
    // Starts at a random nest and goes round once, so a busy nest does not waste the attempt. With
    // n = 3 and start = 2 the order is 2, 0, 1. If none is ready, the cat stays where it is and
    // the next frame draws anew.
    for (std::int32_t step = 0; step < n; ++step) {
        ItemCatNest* nest = searchCatNestList[static_cast<std::size_t>((start + step) % n)];
        if (!nest->isMatchRecoverStateNone() ||
            level.getExistStateAtColumnRow(nest->Column, nest->Row,
                                           ChessBoardStateEnum::ChessBoardState_SingleMatch)) {
            continue;
        }
        // Taken out of the old stack first, so that the cat is not listed in two cells.
        if (MatchItem* stack = level.getItemsAtColumnRow(column, row)) {
            stack->removeItem(&cat);
        }
        level.addItemAtColumnRow(cat, nest->Column, nest->Row);
        comeOut(cat, *nest);
        break;
    }
    searchCatNestList.clear();
    return false;
}

void CatControl::comeOut(ItemCat& cat, ItemCatNest& nest) {
    cat.cancleHide();
    nest.ExistCat = true;
    nest.increaseBeMatchLock();
    // Filed after this frame's countdown has run, so the nest stays locked for the full appearing
    // time. The entry also keeps handleComplete() false once the cat itself no longer hides.
    appearCatInCatNestList.emplace_back(BlockRef<ItemCatNest>(&nest), level.config().Cof_Time_CatAppear);
    wake();
    MsgCatAppear msg;
    msg.itemCat = &cat;
    msg.itemCatNest = &nest;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

// Scoring, mission count and message all use the cat, so they come before deleteItem(). Without a
// host the first two are skipped, while the message and the removal still take place.
void CatControl::collect(ItemCat& cat) {
    const std::int32_t column = cat.Column;
    const std::int32_t row = cat.Row;
    if (host_ != nullptr) {
        const MatchInfoDef matchInfo(MatchTypeEnum::MatchType_None, MatchWayEnum::MatchWay_Normal);
        host_->itemMatchGetScore(matchInfo, cat, column, row, 1);
        host_->completeItemMatchMission(cat, column, row, 1);
    }
    MsgItemMatch msg;
    msg.matchItem = &cat;
    msg.matchType = MatchTypeEnum::MatchType_None;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    cat.MatchState = MatchState::MatchState_MatchOver;
    // Off its cell as well: nothing else takes a layerless item away, and a cat left in the cell
    // would keep a later nest there from ever being a candidate.
    level.deleteItem(&cat);
}

bool CatControl::handleComplete() {
    if (!appearCatInCatNestList.empty()) {
        return false;
    }
    // No record list means that no cat was filed, which counts as complete.
    const auto* cats = level.getElementList(MyElement::Ele_Cat);
    if (cats == nullptr) {
        return true;
    }
    return std::none_of(cats->begin(), cats->end(), [](const BlockRef<BlockBase>& ref) {
        const ItemCat* cat = asCat(ref.get());
        return cat != nullptr && cat->getIsHide();
    });
}

}  // namespace m3
