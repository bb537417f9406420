// The first board of a level and the operations that turn pieces into special pieces.
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/MatchConfig.h"
#include "engine/items/ItemPiecesCreate.h"
#include "engine/level/CustomMarkControl.h"
#include "engine/level/MissionControl.h"
#include "engine/match/FishControl.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlHost.h"

#include <algorithm>
#include <optional>
#include <string>

namespace m3 {

namespace {

// A fill draw is repeated while the cell makes a line; past this the attempt is given up.
constexpr std::int32_t kMaxColourDrawsPerCell = 99;

}  // namespace

Result<> MatchControl::initPieces() {
    const MatchConfig& config = level.config();
    const bool needSwap = config.Cof_MustSolutionGameStart == 2;
    for (std::int32_t attempt = 0; attempt < kMaxInitPiecesAttempts; ++attempt) {
        // Only this fill's own pieces go: the level's pieces and placed collectables stay.
        for (const PiecesRef& ref : initPiecesList_) {
            level.deletePieces(ref.get());
        }
        if (!initPiecesList_.empty()) {
            // Nothing holds the discarded pieces but refs: free them now, or a big board that
            // needs many attempts piles up every attempt's pieces until the first frame.
            level.releaseDeletedObjects();
        }
        initPiecesList_.clear();
        level.expandMatchZoneToWholeChessbard();  // the fill's line tests see the whole board
        if (!randomInitialChessBoard(initPiecesList_)) {
            continue;
        }
        for (const RecordPiecesEffect& entry : level.recordAddEffectList) {
            if (Pieces* pieces = level.getPiecesWithPos(entry.column, entry.row)) {
                pieces->changePiecesEffect(entry.effectType);
                pieces->changePiecesLevel(entry.level);
            }
        }
        if (!level.randomAddEffectList.empty()) {
            level.randomAddEffectCopyList = level.randomAddEffectList;  // the list stays for later attempts
            randomAddPiecesEffect(level.randomAddEffectCopyList, nullptr);
            level.randomAddEffectCopyList.clear();
        }
        level.changeFocusPoint(0);
        if (isExistCouldMatchs()) {
            continue;
        }
        if (needSwap) {
            detectPossibleSwaps();
            if (!isExistCouldSwaps()) {
                continue;
            }
        }
        initPiecesList_.clear();
        level.recordEmptyList.clear();  // the empty marks only shape the first board
        level.randomAddEffectList.clear();
        fishControl->readyAfterInitChessBoard();
        return {};
    }
    // Fixed content that always makes a match (or never leaves a swap) would otherwise load for
    // ever. The last attempt's pieces go: the failed load leaves only what the level placed.
    for (const PiecesRef& ref : initPiecesList_) {
        level.deletePieces(ref.get());
    }
    level.releaseDeletedObjects();
    initPiecesList_.clear();
    return makeError("level cannot start: no first board in " + std::to_string(kMaxInitPiecesAttempts) +
                     " attempts is free of ready matches" + (needSwap ? " and offers a swap" : ""));
}

void MatchControl::placeStartingCollectables() {
    if (!level.IsCollectMission || level.getCollectMissionCurrentNum() >= level.CollectMinNum ||
        level.getElementCount(MyElement::Ele_CollectionCreator) > 0) {
        return;
    }
    const BoardGlobals& g = level.boardGlobals();
    candidateCells_.clear();
    for (std::int32_t r = 0; r < g.TotalNumRows; ++r) {
        for (std::int32_t c = 0; c < g.TotalNumColumns; ++c) {
            const MatchItem* items = level.getItemsAtColumnRow(c, r);
            if (items == nullptr || !items->isHavePiecesCreate() || items->isHavePiecesOrderItem()) {
                continue;
            }
            const auto* spawner =
                static_cast<const ItemPiecesCreate*>(items->getFixedTypeItem(MyElement::Ele_PiecesCreate));
            if (spawner != nullptr &&
                spawner->checkDropAvailable(DropElementTypeEnum::DropElementType_Collect)) {
                candidateCells_.emplace_back(c, r);
            }
        }
    }
    while (level.getCollectMissionCurrentNum() < level.CollectMinNum) {
        // Draw among the free candidates only: a full or missing candidate list ends the placing.
        candidateCells_.erase(
            std::remove_if(
                candidateCells_.begin(), candidateCells_.end(),
                [&](CoordinateInt cell) { return level.getPiecesWithPos(cell.column, cell.row) != nullptr; }),
            candidateCells_.end());
        if (candidateCells_.empty()) {
            return;
        }
        const auto index = level.RandomInt(0, static_cast<std::int32_t>(candidateCells_.size()) - 1);
        const CoordinateInt cell = candidateCells_[static_cast<std::size_t>(index)];
        const MissionTypeEnum mission = level.randomGetMissionCollectType();
        if (mission == MissionTypeEnum::Mission_None) {
            return;
        }
        const PiecesType collectable = MatchDataPool::getPiecesTypeOfCollectMissionType(mission);
        level.createPiecesAtColumnRow(cell.column, cell.row, collectable, PiecesEffectType::PiecesEffect_None,
                                      0);
        MissionControl::increaseCollectCurrentNum(level, collectable);
    }
}

bool MatchControl::randomInitialChessBoard(std::vector<PiecesRef>& piecesList) {
    placeStartingCollectables();

    // Bottom row first, left to right: a new piece can only complete a line with pieces below
    // it, to its left, or placed by the level.
    const BoardGlobals& g = level.boardGlobals();
    for (std::int32_t r = 0; r < g.TotalNumRows; ++r) {
        for (std::int32_t c = 0; c < g.TotalNumColumns; ++c) {
            const MatchItem* items = level.getItemsAtColumnRow(c, r);
            if (!level.isExistTileAtColumnRow(c, r) || level.getPiecesWithPos(c, r) != nullptr ||
                level.isEmptyPiecesAtColumnRow(c, r) || items == nullptr || items->isHavePiecesOrderItem()) {
                continue;
            }
            Pieces* pieces = level.createPiecesAtColumnRow(c, r, PiecesType::PiecesType_None,
                                                           PiecesEffectType::PiecesEffect_None, 0);
            if (pieces == nullptr) {
                continue;
            }
            piecesList.emplace_back(pieces);
            bool placed = false;
            for (std::int32_t draw = 0; draw < kMaxColourDrawsPerCell && !placed; ++draw) {
                const std::optional<PiecesType> colour =
                    level.randomGetPiecesType(true, PiecesType::PiecesType_None);
                if (!colour) {
                    return false;  // no colour is enabled: no attempt can succeed
                }
                pieces->PiecesType = *colour;
                placed = !hasChainAtColumnRow(c, r);
            }
            if (!placed) {
                return false;
            }
        }
    }
    return true;
}

// ---- Special pieces on the board ----

bool MatchControl::isCouldAddPiecesEffect(std::int32_t column, std::int32_t row) const {
    const Pieces* pieces = level.getPiecesWithPos(column, row);
    const MatchItem* items = level.getItemsAtColumnRow(column, row);
    return pieces != nullptr && pieces->isBaseColorTypePieces() && pieces->isEffectNone() &&
           items != nullptr && !items->isHaveTopOrderItem() && !level.isUnderCurtain(column, row);
}

std::int32_t MatchControl::getCouldAddPiecesCount() const {
    const BoardGlobals& g = level.boardGlobals();
    std::int32_t count = 0;
    for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
        for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
            if (isCouldAddPiecesEffect(c, r)) {
                ++count;
            }
        }
    }
    return count;
}

void MatchControl::consumeEffectInto(Pieces& pieces, EffectCountList& addEffectList) {
    auto& head = addEffectList.front();
    pieces.changePiecesEffect(head.first);
    if (host_ != nullptr) {
        host_->tryCollectMarkWithFixedPieces(pieces,
                                             CustomMarkCollectTypeEnum::CustomMarkCollect_PutIntoBooster);
    }
    if (head.second <= 1) {
        addEffectList.erase(addEffectList.begin());  // its count would reach 0
    } else {
        --head.second;
    }
}

std::vector<Pieces*> MatchControl::randomAddPiecesEffect(
    EffectCountList& addEffectList, const std::vector<CoordinateInt>* disableRandomEffectPiecesList) {
    std::vector<Pieces*> result;
    const BoardGlobals& g = level.boardGlobals();
    candidatePieces_.clear();
    for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
        for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
            if (!isCouldAddPiecesEffect(c, r) ||
                (disableRandomEffectPiecesList != nullptr &&
                 MatchDataPool::isContainCoordinate(*disableRandomEffectPiecesList, c, r))) {
                continue;
            }
            candidatePieces_.push_back(level.getPiecesWithPos(c, r));
        }
    }
    while (!candidatePieces_.empty() && !addEffectList.empty()) {
        const auto index = static_cast<std::size_t>(
            level.RandomInt(0, static_cast<std::int32_t>(candidatePieces_.size()) - 1));
        Pieces* pieces = candidatePieces_[index];
        consumeEffectInto(*pieces, addEffectList);
        result.push_back(pieces);
        candidatePieces_.erase(candidatePieces_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    detectPossibleSwaps();
    return result;
}

std::vector<Pieces*> MatchControl::fixedPosAddPiecesEffect(EffectCountList& addEffectList,
                                                           const std::vector<CoordinateInt>& fixedPosList) {
    std::vector<Pieces*> result;
    for (const CoordinateInt& cell : fixedPosList) {
        Pieces* pieces = level.getPiecesWithPos(cell.column, cell.row);
        // The caller names cells with pieces and enough effects; anything else is skipped.
        if (pieces == nullptr || addEffectList.empty()) {
            continue;
        }
        consumeEffectInto(*pieces, addEffectList);
        result.push_back(pieces);
    }
    detectPossibleSwaps();
    return result;
}

}  // namespace m3
