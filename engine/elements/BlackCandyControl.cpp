/*
 * Starts the match of black candies that stand at level 0 and carries it on to their orthogonal
 * neighbours. Each frame update() scans the recorded candies. With Cof_BlackCandyMatchMode 1 it
 * starts the whole joined group at once; otherwise it starts the candy alone and leaves a delayed
 * ripple centre, which advanceRipples() later turns into the next ring. Both ways gather the
 * started candies in handleBlackCandyList and announce them through postWorkingList(). The match
 * state set by startMatch() is what makes later scans and ripples pass over a candy.
 */
#include "engine/elements/BlackCandyControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemBlackCandy.h"

#include <algorithm>
#include <cstddef>
#include <set>

namespace m3 {

namespace {

ItemBlackCandy* asBlackCandy(BlockBase* block) {
    // The block type is tested before the cast, because reading ItemType through ItemBase is only
    // valid for an item. Null and foreign blocks both come back as null, so callers need a single
    // check.
    if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
        static_cast<ItemBase*>(block)->ItemType != ItemTypeEnum::ItemType_BlackCandy) {
        return nullptr;
    }
    return static_cast<ItemBlackCandy*>(block);
}

}  // namespace

ItemBlackCandy* BlackCandyControl::candyAt(std::int32_t column, std::int32_t row) const {
    const MatchItem* stack = level.getItemsAtColumnRow(column, row);
    return stack != nullptr ? asBlackCandy(stack->getPiecesOrderItem()) : nullptr;
}

// The level is not looked at: a candy reached through a group or a ripple starts even when it is
// still above level 0.
void BlackCandyControl::startMatch(ItemBlackCandy& candy) const {
    candy.MatchState = MatchState::MatchState_Matching;
    candy.MatchProcessTime = candy.itemMatchProcessTime();
}

void BlackCandyControl::postWorkingList() {
    MsgBlackCandyMatch msg;
    // The message carries a pointer to the member list, not a copy, and the list is emptied right
    // after the post. A receiver must copy what it wants to keep.
    msg.blackCandyMatchList = &handleBlackCandyList;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    handleBlackCandyList.clear();
}

// Leaves first and every candy joined to it in handleBlackCandyList, which doubles as the visited
// set. For a row A, B, C with first = A, B is found from A and C from B; the look back from B to A
// finds A listed and adds nothing.
void BlackCandyControl::collectGroup(ItemBlackCandy& first) {
    handleBlackCandyList.clear();
    handleBlackCandyList.push_back(&first);
    // Depth first, each neighbour searched from as soon as it is found; an explicit stack of
    // (candy, next direction) keeps that order without recursion on a large group.
    std::vector<std::pair<ItemBlackCandy*, std::size_t>> stack{{&first, 0}};
    while (!stack.empty()) {
        auto& [candy, next] = stack.back();
        if (next >= MatchDefine::FourCoorDirectionList.size()) {
            stack.pop_back();
            continue;
        }
        const CoordinateInt dir = MatchDefine::FourCoorDirectionList[next++];
        const std::int32_t c = candy->Column + dir.column;
        const std::int32_t r = candy->Row + dir.row;
        if (!level.isValidColumnRow(c, r)) {
            continue;
        }
        ItemBlackCandy* neighbour = candyAt(c, r);
        if (neighbour == nullptr || std::find(handleBlackCandyList.begin(), handleBlackCandyList.end(),
                                              neighbour) != handleBlackCandyList.end()) {
            continue;
        }
        handleBlackCandyList.push_back(neighbour);
        // May reallocate the stack and leave candy and next dangling, so it has to stay the last
        // statement of the pass.
        stack.emplace_back(neighbour, 0);
    }
}

void BlackCandyControl::update(float dTime) {
    const MatchConfig& config = level.config();
    const bool groupMode = config.Cof_BlackCandyMatchMode == 1;
    // Comes before the exit for an empty list, since ripples must still run out after the last
    // recorded candy has left it. A centre added further down also keeps its full delay for this
    // frame.
    if (!groupMode) {
        advanceRipples(dTime);
    }
    auto* candies = level.recordElementMap.tryGet(MyElement::Ele_BlackCandy);
    if (candies == nullptr || candies->empty()) {
        sleepIfIdle(level.elementsRecorded());
        return;
    }
    for (std::size_t i = 0; i < candies->size(); ++i) {
        ItemBlackCandy* candy = asBlackCandy((*candies)[i].get());
        // Members started with an earlier group are no longer in the none state, so a group
        // holding several level 0 candies is not posted again for each of them.
        if (candy == nullptr || candy->ItemLevel() != 0 || !candy->isMatchStateNone()) {
            continue;
        }
        if (groupMode) {
            collectGroup(*candy);
            for (ItemBlackCandy* member : handleBlackCandyList) {
                startMatch(*member);
            }
        } else {
            startMatch(*candy);
            // The centre is stored as a cell, not as a candy, so the ripple does not depend on the
            // candy still existing when the delay ends.
            blackCandyRelatedMatchList.emplace_back(level.getEncodeColumnRow(candy->Column, candy->Row),
                                                    config.Cof_MatchTime_ItemBlackCandyGap);
            handleBlackCandyList.clear();
            handleBlackCandyList.push_back(candy);
        }
        postWorkingList();
    }
    // Started candies (by a ripple too) leave the list; the match control takes them off the board.
    std::erase_if(*candies, [](const BlockRef<BlockBase>& ref) {
        const ItemBlackCandy* candy = asBlackCandy(ref.get());
        return candy != nullptr && !candy->isMatchStateNone();
    });
    sleepIfIdle(level.elementsRecorded());
}

bool BlackCandyControl::isUpdateIdle() const {
    return blackCandyRelatedMatchList.empty() && tempRecordPosList.empty() &&
           level.isElementListEmpty(MyElement::Ele_BlackCandy);
}

void BlackCandyControl::advanceRipples(float dTime) {
    if (blackCandyRelatedMatchList.empty()) {
        return;
    }
    std::size_t i = 0;
    while (i < blackCandyRelatedMatchList.size()) {
        auto& [encoded, delay] = blackCandyRelatedMatchList[i];
        // The frame that uses up the delay does not fire yet. With a delay of 0.5 and frames of
        // 0.25 the value goes to 0.25, then to 0, and the ring starts in the third frame.
        if (delay > 0.0f) {
            delay -= dTime;
            ++i;
            continue;
        }
        std::int32_t column = 0;
        std::int32_t row = 0;
        // Decoded before the erase, which invalidates the reference encoded. The index stays put
        // afterwards because the next entry has moved into this place.
        level.getDecodeColumnRow(encoded, column, row);
        blackCandyRelatedMatchList.erase(blackCandyRelatedMatchList.begin() + static_cast<std::ptrdiff_t>(i));
        handleBlackCandyList.clear();
        for (const CoordinateInt dir : MatchDefine::FourCoorDirectionList) {
            const std::int32_t c = column + dir.column;
            const std::int32_t r = row + dir.row;
            if (!level.isMatchZoneColumnRow(c, r, true)) {
                continue;
            }
            ItemBlackCandy* neighbour = candyAt(c, r);
            // Where two centres border the same candy, the first one takes it and the second finds
            // it matching, so it is posted and recorded as a new centre once.
            if (neighbour == nullptr || !neighbour->isMatchStateNone()) {
                continue;
            }
            startMatch(*neighbour);
            handleBlackCandyList.push_back(neighbour);
            tempRecordPosList.push_back(level.getEncodeColumnRow(c, r));
        }
        if (!handleBlackCandyList.empty()) {
            postWorkingList();
        }
    }
    // New entries count down from the next frame on.
    const float gap = level.config().Cof_MatchTime_ItemBlackCandyGap;
    for (const std::int32_t encoded : tempRecordPosList) {
        blackCandyRelatedMatchList.emplace_back(encoded, gap);
    }
    tempRecordPosList.clear();
}

// Walks the joined candies from each recorded one and notes every new pair. For a row with ids 1,
// 2, 3 the start at 1 yields (1,2) and then (2,3); the starts at 2 and 3 meet only known pairs and
// add nothing.
std::vector<BlackCandyControl::TwinBlackCandy> BlackCandyControl::getTwinBlackCandyList() const {
    std::vector<TwinBlackCandy> pairs;
    const auto* candies = level.getElementList(MyElement::Ele_BlackCandy);
    if (candies == nullptr) {
        return pairs;
    }
    // Each pair once in either order: the two ids, smaller first.
    std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
    std::vector<std::pair<ItemBlackCandy*, std::size_t>> stack;
    for (const auto& ref : *candies) {
        ItemBlackCandy* start = asBlackCandy(ref.get());
        if (start == nullptr) {
            continue;
        }
        stack.assign(1, {start, 0});
        while (!stack.empty()) {
            auto& [candy, next] = stack.back();
            if (next >= MatchDefine::FourCoorDirectionList.size()) {
                stack.pop_back();
                continue;
            }
            const CoordinateInt dir = MatchDefine::FourCoorDirectionList[next++];
            const std::int32_t c = candy->Column + dir.column;
            const std::int32_t r = candy->Row + dir.row;
            if (!level.isValidColumnRow(c, r)) {
                continue;
            }
            ItemBlackCandy* neighbour = candyAt(c, r);
            if (neighbour == nullptr) {
                continue;
            }
            const std::uint64_t a = candy->ObjUUID();
            const std::uint64_t b = neighbour->ObjUUID();
            // Also what ends the walk: a candy is pushed only along with a new pair, and the board
            // has a finite number of those.
            if (!seen.emplace(std::min(a, b), std::max(a, b)).second) {
                continue;
            }
            // Must precede the push below, because candy refers into the stack that the push may
            // reallocate.
            pairs.emplace_back(BlockRef<ItemBlackCandy>(candy), BlockRef<ItemBlackCandy>(neighbour));
            stack.emplace_back(neighbour, 0);
        }
    }
    return pairs;
}

}  // namespace m3
