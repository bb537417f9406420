/*
 * Runs three mission-related skills: wiping a square of jam, stealing pieces of colours still to
 * be collected, and pushing collectables back along their move lines. Each skillHandle first asks
 * SkillHandlerBase::skillHandle whether to go on, then lets a worker method fill a member list. It
 * posts a message that points at this list, empties the list and gets needTime from waitFor.
 * Because the list is emptied right after postMsg, a receiver must copy what it wants to keep. A
 * firing that finds nothing still posts its message, with success false, and returns true.
 */
#include "engine/skills/SkillHandlerMission.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemJam.h"
#include "engine/level/MissionControl.h"

#include <algorithm>

namespace m3 {

// ---- Jam ----

SkillHandlerJam::SkillHandlerJam(MatchDataPool& level, std::int32_t fixedHandleStep)
    : SkillHandlerBase(SkillTypeEnum::SkillType_WipeOff_Jam, level, fixedHandleStep) {}

// Tries squares in random order and settles for the first whose jam count fits the progress. The
// caller must pass in an empty jamWipeOffList, since this method appends to it and measures its
// size.
void SkillHandlerJam::jamWipeOff(CoordinateInt& anchor) {
    anchor = CoordinateInt(-1, -1);
    const std::int32_t* progress = level.missionProgressList.tryGet(MissionTypeEnum::Mission_Jam);
    // At least one jam has to go and the progress has to stay at 1 or more, so a progress below 2
    // rules out every square.
    if (progress == nullptr || *progress < 2) {
        return;
    }
    const BoardGlobals& g = level.boardGlobals();
    anchors_.clear();
    // A square also covers column + 1 and row - 1, so the last column and the first row cannot be
    // anchors. With columns 0 to 8 and rows 0 to 8, the anchors are columns 0 to 7 and rows 1 to
    // 8.
    for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn - 1; ++c) {
        for (std::int32_t r = g.MZ_StartRow + 1; r <= g.MZ_EndRow; ++r) {
            anchors_.emplace_back(c, r);
        }
    }
    while (true) {
        const std::int32_t index = randomGetPos(anchors_);
        if (index < 0) {
            break;
        }
        const CoordinateInt cell = anchors_[static_cast<std::size_t>(index)];
        // The drawn entry is blanked instead of erased, which keeps the other indexes in place.
        // The loop relies on randomGetPos passing over blanked entries and giving a negative index
        // once none is left.
        anchors_[static_cast<std::size_t>(index)] = CoordinateInt(-1, -1);
        const CoordinateInt square[] = {{cell.column, cell.row},
                                        {cell.column, cell.row - 1},
                                        {cell.column + 1, cell.row},
                                        {cell.column + 1, cell.row - 1}};
        for (const CoordinateInt& at : square) {
            const MatchItem* items = level.getItemsAtColumnRow(at.column, at.row);
            if (ItemBase* jam = items != nullptr ? items->getFixedTypeItem(MyElement::Ele_Jam) : nullptr) {
                jamWipeOffList.push_back(static_cast<ItemJam*>(jam));
            }
        }
        const auto found = static_cast<std::int32_t>(jamWipeOffList.size());
        // Strictly less, so the progress cannot reach 0: with a progress of 3, a square with two
        // jams is taken and leaves 1, while a square with three is refused.
        if (found > 0 && found < *progress) {
            anchor = cell;
            break;
        }
        // Without this, the jams of a refused square would be counted with those of the next one.
        jamWipeOffList.clear();
    }
    anchors_.clear();
}

bool SkillHandlerJam::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) {
        return false;
    }
    jamWipeOffList.clear();
    CoordinateInt anchor;
    jamWipeOff(anchor);
    const bool success = !jamWipeOffList.empty();
    // The progress drops before the message goes out, so receivers already see the new value.
    if (std::int32_t* progress = level.missionProgressList.tryGet(MissionTypeEnum::Mission_Jam);
        success && progress != nullptr) {
        *progress -= static_cast<std::int32_t>(jamWipeOffList.size());
    }
    MsgSkillJamWipeOff msg;
    msg.success = success;
    msg.jamWipeOffList = &jamWipeOffList;
    // On failure the anchor is (-1, -1), which is no cell, so a default point is sent instead of a
    // converted one.
    msg.centerPos = success ? level.pointForColumnRow(anchor.column, anchor.row) : MatchVec2();
    // Posted ahead of the deletions, so the listed jams still exist while receivers look at them.
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    // Taken off the board altogether, so nothing counts a wiped jam again.
    for (ItemJam* jam : jamWipeOffList) {
        level.deleteItem(jam);
    }
    jamWipeOffList.clear();
    needTime = waitFor(success, level.config().Cof_Time_Skill_WipeOffJam);
    return true;
}

// ---- Stealing ----

SkillHandlerStealPieces::SkillHandlerStealPieces(MatchDataPool& level, std::int32_t fixedHandleStep,
                                                 std::int32_t maxAffectCount_)
    : SkillHandlerBase(SkillTypeEnum::SkillType_Steal_Pieces, level, fixedHandleStep),
      maxAffectCount(maxAffectCount_) {}

// Collects the open colours, then the uncovered pieces of those colours, and draws from these at
// random. A maxAffectCount of 0 or less takes nothing.
void SkillHandlerStealPieces::stealPieces() {
    colours_.clear();
    candidates_.clear();
    for (const auto& [mission, target] : level.missionTargetList) {
        const std::int32_t* progress = level.missionProgressList.tryGet(mission);
        // A mission without a progress entry counts as open. With a target of 20, a progress of 19
        // is open and 20 is done.
        if (progress != nullptr && *progress >= target) {
            continue;
        }
        const PiecesType colour = MissionControl::getPiecesTypeWithMissionType(mission);
        // Missions that map to no piece colour are left out, and a colour shared by two missions
        // is listed once.
        if (colour != PiecesType::PiecesType_None &&
            std::find(colours_.begin(), colours_.end(), colour) == colours_.end()) {
            colours_.push_back(colour);
        }
    }
    if (colours_.empty()) {
        return;
    }
    const BoardGlobals& g = level.boardGlobals();
    for (std::int32_t r = g.MZ_EndRow; r >= g.MZ_StartRow; --r) {
        for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
            Pieces* pieces = level.getPiecesWithPos(c, r);
            const MatchItem* items = level.getItemsAtColumnRow(c, r);
            // A cell without a MatchItem has nothing covering it, so its piece qualifies.
            if (pieces != nullptr && (items == nullptr || !items->isHaveTopOrderItem()) &&
                std::find(colours_.begin(), colours_.end(), pieces->PiecesType.get()) != colours_.end()) {
                candidates_.push_back(pieces);
            }
        }
    }
    while (static_cast<std::int32_t>(stealPiecesList.size()) < maxAffectCount) {
        Pieces* pieces = randomTakeOut(candidates_);
        if (pieces == nullptr) {
            break;
        }
        stealPiecesList.push_back(pieces);
    }
    candidates_.clear();
    for (Pieces* pieces : stealPiecesList) {
        // Nothing is deleted here. The pieces are only marked as match-over with no delay left, so
        // the pointers in the message still lead to pieces, already in their new state.
        pieces->MatchState = MatchState::MatchState_MatchOver;
        pieces->OverToDeleteTime = 0.0f;
    }
}

bool SkillHandlerStealPieces::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) {
        return false;
    }
    stealPiecesList.clear();
    stealPieces();
    MsgSkillStealPieces msg;
    msg.success = !stealPiecesList.empty();
    msg.stealPiecesList = &stealPiecesList;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    stealPiecesList.clear();
    needTime = waitFor(msg.success, level.config().Cof_Time_Skill_StealPieces);
    return true;
}

// ---- Collectable swapping ----

SkillHandlerSwapCollection::SkillHandlerSwapCollection(MatchDataPool& level, std::int32_t fixedHandleStep,
                                                       std::int32_t maxAffectCount_, std::int32_t distance_)
    : SkillHandlerBase(SkillTypeEnum::SkillType_Swap_Collection, level, fixedHandleStep),
      maxAffectCount(maxAffectCount_),
      distance(distance_) {}

// Records all exchanges first and performs them at the end, so the search runs on a board this
// firing has not yet changed.
void SkillHandlerSwapCollection::swapCollecttion() {
    swapCollecttionList.clear();
    enableSwapCollectPiecesList.clear();
    const BoardGlobals& g = level.boardGlobals();
    for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
        for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
            Pieces* pieces = level.getPiecesWithPos(c, r);
            const MatchItem* items = level.getItemsAtColumnRow(c, r);
            if (pieces != nullptr && pieces->isCollectionTypePieces() &&
                pieces->MatchState == MatchState::MatchState_None &&
                (items == nullptr || !items->isHaveForbidPiecesSwap())) {
                enableSwapCollectPiecesList.push_back(pieces);
            }
        }
    }
    // Index distance must exist in the part: a distance of 2 needs at least three entries. A
    // distance of -1 would wrap this sum to 0 and let any part pass, hence the separate test for
    // negative values below.
    const auto need = static_cast<std::size_t>(distance) + 1;
    for (Pieces* collectable : enableSwapCollectPiecesList) {
        moveLineList.clear();
        level.findSourceMoveLine(collectable->Column, collectable->Row, moveLineList);
        for (const std::vector<CoordinateInt>& part : moveLineList) {
            if (distance < 0 || part.size() < need) {
                continue;
            }
            const CoordinateInt target = part[static_cast<std::size_t>(distance)];
            Pieces* other = level.getPiecesWithPos(target.column, target.row);
            const MatchItem* items = level.getItemsAtColumnRow(target.column, target.row);
            if (other == nullptr || other->isCollectionTypePieces() ||
                (items != nullptr && items->isHaveTopOrderItem())) {
                continue;
            }
            const std::uint64_t id = collectable->ObjUUID();
            auto held = std::find_if(swapCollecttionList.begin(), swapCollecttionList.end(),
                                     [id](const SwapPiecesInfo& info) { return info.piecesAID == id; });
            if (held != swapCollecttionList.end()) {
                // A collectable keeps one exchange at most. When another part offers a target too,
                // an even draw decides between the held one and the new one. With three usable
                // parts the last wins half the time and the first two a quarter each.
                if (level.RandomInt(1, 100) > 50) {
                    continue;
                }
                swapCollecttionList.erase(held);
            }
            swapCollecttionList.push_back(
                {id, other->ObjUUID(), CoordinateInt(collectable->Column, collectable->Row), target});
        }
    }
    moveLineList.clear();
    enableSwapCollectPiecesList.clear();
    if (swapCollecttionList.empty()) {
        return;
    }
    // Surplus exchanges are dropped at random. A negative maxAffectCount is treated as 0; compared
    // directly, it would keep the loop running on an empty list.
    while (static_cast<std::int32_t>(swapCollecttionList.size()) > std::max(maxAffectCount, 0)) {
        const std::int32_t index =
            level.RandomInt(0, static_cast<std::int32_t>(swapCollecttionList.size()) - 1);
        swapCollecttionList.erase(swapCollecttionList.begin() + index);
    }
    for (const SwapPiecesInfo& info : swapCollecttionList) {
        Pieces* a = level.getPiecesWithPos(info.piecesAPos.column, info.piecesAPos.row);
        Pieces* b = level.getPiecesWithPos(info.piecesBPos.column, info.piecesBPos.row);
        if (a != nullptr && b != nullptr && a != b) {
            level.performSwap(*a, *b);
        }
    }
}

bool SkillHandlerSwapCollection::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) {
        return false;
    }
    swapCollecttion();
    MsgSkillCollectionSwap msg;
    msg.success = !swapCollecttionList.empty();
    msg.swapPiecesInfoList = &swapCollecttionList;
    // The exchange is already done at this point, while the positions in the list are those from
    // before it.
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    swapCollecttionList.clear();
    needTime = waitFor(msg.success, level.config().Cof_Time_Skill_CollectionSwap);
    return true;
}

}  // namespace m3
