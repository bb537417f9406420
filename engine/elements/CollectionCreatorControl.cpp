/*
 * Converts board pieces into collectables for charged creators and keeps each converted piece
 * locked until its flight time has run out. update works in a fixed order: the hold is counted
 * down, flights advance and landed pieces are unlocked, then new conversions are made, so a fresh
 * flight first loses time in the following update. checkCollectionCreate chooses a cell per ready
 * creator and convert does the change, adding the piece to beChangedPiecesList. That list and
 * waitTime together decide in handleComplete whether the turn may close.
 */
#include "engine/elements/CollectionCreatorControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemCollectionCreator.h"
#include "engine/level/CustomMarkControl.h"
#include "engine/match/MatchControlHost.h"

#include <algorithm>

namespace m3 {

namespace {

constexpr float kLandedWait = 0.01f;  // the turn stays open this much after a landing

// Every call needs one matching unlockLanded, which gives back the same three locks in the same
// amounts; otherwise the piece would stay held after landing.
void lockInFlight(Pieces& pieces) {
    pieces.increaseDropLock(1);
    pieces.increaseSwapLock();
    pieces.increaseBeEffectMatchLock();
    pieces.NormalMatchEnable = false;
}

void unlockLanded(Pieces& pieces) {
    pieces.decreaseDropLock(1);
    pieces.decreaseSwapLock();
    pieces.decreaseBeEffectMatchLock();
    pieces.NormalMatchEnable = true;
}

}  // namespace

void CollectionCreatorControl::update(float dTime) {
    if (waitTime > 0.0f) {
        waitTime -= dTime;
    }
    updatePiecesChange(dTime);
    checkCollectionCreate();
    sleepIfIdle(level.elementsRecorded());
}

// Registered creators alone keep the control awake, because a creator that becomes charged is
// picked up by the scan in update.
bool CollectionCreatorControl::isUpdateIdle() const {
    return !(waitTime > 0.0f) && beChangedPiecesList.empty() &&
           level.isElementListEmpty(MyElement::Ele_CollectionCreator);
}

bool CollectionCreatorControl::handleComplete() {
    return beChangedPiecesList.empty() && waitTime <= 0.0f;
}

// The effect-match lock test also rejects pieces converted in an earlier update that are still in
// flight.
bool CollectionCreatorControl::isPiecesUsable(const Pieces& pieces) const {
    return pieces.isMatchStateNone() && pieces.isMatchRecoverStateNone() && !pieces.BeInSwapping &&
           !pieces.BeInCombining && !pieces.isBeEffectMatchLocked() && pieces.isBaseColorTypePieces() &&
           pieces.isEffectNone();
}

void CollectionCreatorControl::findPosForCollectionCreate(std::vector<CoordinateInt>& findPosList) const {
    if (!level.couldRandomCollectionCreatePosList) {
        return;
    }
    for (const CoordinateInt& cell : *level.couldRandomCollectionCreatePosList) {
        if (!level.isExistTileAtColumnRow(cell.column, cell.row) ||
            !level.isMatchZoneColumnRow(cell.column, cell.row, true) ||
            !level.isMatchValidAtColumnRow(cell.column, cell.row)) {
            continue;
        }
        // A cell must have an item stack to qualify, with nothing in its top or pieces layer.
        const MatchItem* stack = level.getItemsAtColumnRow(cell.column, cell.row);
        if (stack == nullptr || stack->getTopOrderItem() != nullptr ||
            stack->getPiecesOrderItem() != nullptr) {
            continue;
        }
        const Pieces* pieces = level.getPiecesWithPos(cell.column, cell.row);
        // An empty cell qualifies too, since convert creates the piece there.
        if (pieces == nullptr || isPiecesUsable(*pieces)) {
            findPosList.push_back(cell);
        }
    }
}

void CollectionCreatorControl::checkCollectionCreate() {
    const std::vector<BlockRef<BlockBase>>* creators = level.getElementList(MyElement::Ele_CollectionCreator);
    if (creators == nullptr || creators->empty()) {
        return;
    }
    couldReplaceList.clear();
    hadSetReplaceList.clear();
    bool cellsFound = false;
    // Indexed: a creator that makes its last collectable leaves the list during the walk.
    for (std::size_t i = 0; i < creators->size();) {
        auto* creator = static_cast<ItemCollectionCreator*>((*creators)[i].get());
        if (creator == nullptr || creator->ItemLevel() != 1 || !creator->isMatchStateNone() ||
            !creator->isMatchRecoverStateNone()) {
            ++i;
            continue;
        }
        // Cells are gathered once per pass, at the first ready creator, so a pass without one
        // skips the scan. The list is not refreshed after a conversion, which is why
        // hadSetReplaceList has to track the cells used.
        if (!cellsFound) {
            cellsFound = true;
            findPosForCollectionCreate(couldReplaceList);
        }
        const auto n = static_cast<std::int32_t>(couldReplaceList.size());
        if (n == 0) {
            break;  // the others wait for a later update
        }
        // One number is drawn per creator, then the walk goes upwards with wrap-around to the
        // first free cell. With n = 4, start = 2 and cells 2 and 3 taken, it tries 2, 3, then (2 +
        // 2) % 4 = 0 and takes cell 0.
        const std::int32_t start = level.RandomInt(0, n - 1);
        const CoordinateInt* chosen = nullptr;
        for (std::int32_t k = 0; k < n; ++k) {
            const CoordinateInt& cell = couldReplaceList[static_cast<std::size_t>((start + k) % n)];
            if (!MatchDataPool::isContainCoordinate(hadSetReplaceList, cell)) {
                chosen = &cell;
                break;
            }
        }
        if (chosen == nullptr) {
            break;  // every usable cell is taken in this pass
        }
        // The cell counts as taken even if convert fails to create a piece there; that creator
        // keeps its level and can try again in a later update.
        hadSetReplaceList.push_back(*chosen);
        const std::size_t before = creators->size();
        convert(*creator, *chosen);
        if (creators->size() == before) {
            ++i;  // still registered: move on; otherwise the next one has moved into place i
        }
    }
    couldReplaceList.clear();
    hadSetReplaceList.clear();
}

void CollectionCreatorControl::convert(ItemCollectionCreator& creator, const CoordinateInt& cell) {
    Pieces* pieces = level.getPiecesWithPos(cell.column, cell.row);
    const bool isNew = pieces == nullptr;
    if (isNew) {
        // Made as a collectable, and registered as one by its making.
        pieces = level.createPiecesAtColumnRow(cell.column, cell.row, PiecesType::PiecesType_CollectA,
                                               PiecesEffectType::PiecesEffect_None, 0);
        if (pieces == nullptr) {
            return;
        }
    } else {
        // The piece leaves the registry and has its mark collected while it still has its old
        // type; it is filed again after the type has changed.
        level.removeElementRecord(*pieces);
        if (matchHost_ != nullptr) {
            matchHost_->tryCollectMarkWithFixedPieces(
                *pieces, CustomMarkCollectTypeEnum::CustomMarkCollect_ChangeToCollection);
        }
    }
    pieces->PiecesType = PiecesType::PiecesType_CollectA;
    lockInFlight(*pieces);
    // The collectable is counted at conversion, not at landing.
    ++level.collectCurrentList[MissionTypeEnum::Mission_CollectA];
    if (!isNew) {
        level.recordElement(*pieces);  // under its new kind
    }
    beChangedPiecesList.emplace_back(PiecesRef(pieces), level.config().Cof_Time_CollectionCreateFly);
    wake();

    // Level, remaining count and recovery are written to the part getRealityPart returns, which
    // need not be the one passed in.
    auto& main = static_cast<ItemCollectionCreator&>(creator.getRealityPart());
    main.setItemLevel(ItemCollectionCreator::CC_Max_Level);
    main.setRemainCollectionCreateNum(main.getRemainCollectionCreateNum() - 1);
    // With 2 conversions left the count drops to 1 and the creator recovers, a state
    // checkCollectionCreate passes over. With 1 left it drops to 0, so the creator leaves the
    // registry and is matched.
    if (main.getRemainCollectionCreateNum() < 1) {
        level.removeElementRecord(main);
        main.allIntoMatching();
    } else {
        main.MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
        main.MatchRecoverTime = level.config().Cof_MatchTime_ItemCollectionCreate;
    }

    MsgCollectionCreate msg;
    msg.itemCC = &main;
    msg.targetPieces = pieces;
    msg.isPiecesNewCreate = isNew;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

void CollectionCreatorControl::updatePiecesChange(float dTime) {
    if (beChangedPiecesList.empty()) {
        return;
    }
    // Renewed in each update that starts with a flight, so the hold runs down only after the last
    // landing. That landing leaves 0.01, and a next update of 0.016 takes it to -0.006, which
    // satisfies handleComplete.
    waitTime = kLandedWait;
    for (auto it = beChangedPiecesList.begin(); it != beChangedPiecesList.end();) {
        float& remain = it->second;
        const bool landed = remain - dTime <= 0.0f;
        if (remain > 0.0f) {
            remain -= dTime;
        }
        if (landed) {
            // A piece that no longer exists has nothing to unlock, but its entry is still erased
            // so that it cannot hold the turn.
            if (Pieces* pieces = it->first.get()) {
                unlockLanded(*pieces);
            }
            it = beChangedPiecesList.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace m3
