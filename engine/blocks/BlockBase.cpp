/*
 * Implements what pieces and items on a board cell have in common: an object id, a life slot that
 * lets references notice when the block is gone, the state reset, and the record of matches that
 * have already hit it. A kind that keeps such a record asks checkBrokenIDRepeat first and calls
 * recordBrokenID after.
 */
#include "engine/blocks/BlockBase.h"

#include "engine/core/EngineContext.h"
#include "engine/core/MatchUUIDCreator.h"

#include <algorithm>

namespace m3 {

const MatchConfig& BlockBase::config() {
    return EngineContext::current().config();
}

// lifeGeneration_ is read out of the slot, so lifeSlot_ has to stay declared before it.
BlockBase::BlockBase(MatchUUIDCreator& uuidCreator)
    : objUUID(uuidCreator.getUUID()), lifeSlot_(acquireLifeSlot()), lifeGeneration_(lifeSlot_->generation) {}

BlockBase::~BlockBase() {
    // Refs to this block read as null from now on: what a cell holds has changed.
    board_revision::bump();
    releaseLifeSlot(lifeSlot_);
}

void BlockBase::reset() {
    BlockType = BlockTypeEnum::Block_None;
    // Goes through the virtual setters, so a kind that overrides them sees the reset too.
    setElementType(MyElement::Ele_Init);
    setItemLevel(0);
    MatchState = MatchState::MatchState_None;
    MatchRecoverState = MatchRecoverState::MatchRecover_None;
    DropState = DropState::DropState_None;
    DropType = DropType::DropType_None;
    Column = -1;
    Row = -1;
    MoveDirection = CoordinateInt(0, 0);
    LastMoveDirection = CoordinateInt(0, 0);
    MatchProcessTime = 0.0f;
    MatchRecoverTime = 0.0f;
    OverToDeleteTime = 0.0f;
    MoveSpeed = 0.0f;
    ArriveTargetPos = false;
    SpeedX = 0.0f;
    SpeedY = 0.0f;
    CurrentPos = MatchVec2();
    Tag = 0;
    CustomMark = 0;
}

bool BlockBase::isMatchStateNone() const {
    return MatchState == MatchState::MatchState_None;
}

bool BlockBase::isMatchRecoverStateNone() const {
    return MatchRecoverState == MatchRecoverState::MatchRecover_None;
}

bool BlockBase::isDropStateNone() const {
    return DropState == DropState::DropState_None;
}

bool BlockBase::isMoveStraight() const {
    if (config().Cof_DropModel == 1) {
        return DropType == DropType::DropType_Vertical;
    }
    // A direction of (0, 0) counts as straight as well.
    return MoveDirection.column == 0 || MoveDirection.row == 0;
}

bool BlockBase::checkBrokenIDRepeat(std::uint64_t matchID) const {
    if (!recordBrokenIDList) {
        return false;
    }
    const auto& ids = *recordBrokenIDList;
    // Only entries up to brokenIdIndex are real. With a list of 3 and an index of 0, just the
    // first is searched, so the unused places can't match.
    const auto recorded = std::min<std::size_t>(ids.size(), static_cast<std::size_t>(brokenIdIndex + 1));
    return std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(recorded), matchID) !=
           ids.begin() + static_cast<std::ptrdiff_t>(recorded);
}

void BlockBase::recordBrokenID(std::uint64_t matchID) {
    if (!recordBrokenIDList) {
        return;
    }
    auto& ids = *recordBrokenIDList;
    // The index starts at -1, so the first id lands at 0.
    ++brokenIdIndex;
    const auto index = static_cast<std::size_t>(brokenIdIndex);
    // A kind may size the list to its hit count; recording past that grows it instead of
    // writing out of bounds.
    if (index < ids.size()) {
        ids[index] = matchID;
    } else {
        ids.resize(index + 1, 0);
        ids[index] = matchID;
    }
}

}  // namespace m3
