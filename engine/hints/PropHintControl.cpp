/*
 * Works out whether the open missions can be finished with a few single-cell hits, and how many.
 * findPosToCompleteMission lists the open missions, rejects combinations that cannot qualify, then
 * has runFinder pick one finder per mission. Finders report through completeMissionNeedMatchList,
 * which is emptied before each mission, so afterwards it holds the cells of the last mission
 * searched and not of the whole answer. A finder returning false makes the whole result 0.
 */
#include "engine/hints/PropHintControl.h"

#include "engine/blocks/BlockBase.h"
#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/items/ItemBearBottomIce.h"
#include "engine/items/ItemMultiLink.h"

#include <algorithm>
#include <cstdint>

namespace m3 {

namespace {

using M = MissionTypeEnum;
using E = MyElement;

// Accepts a null stack, so callers can pass the result of a cell lookup straight in; null then
// means either no stack or no item of that kind.
const ItemBase* itemOf(const MatchItem* stack, E kind) {
    return stack != nullptr ? stack->getFixedTypeItem(kind) : nullptr;
}

}  // namespace

// The first list holds missions that qualify only as the single open mission with exactly one unit
// left. The second asks only that the mission be the single open one, whatever its remaining
// count.
PropHintControl::PropHintControl(MatchDataPool& level)
    : level(level),
      onlyExistOnePosTipsMissionList{M::Mission_ColorA,    M::Mission_ColorB, M::Mission_ColorC,
                                     M::Mission_ColorD,    M::Mission_ColorE, M::Mission_ColorF,
                                     M::Mission_Liquorice, M::Mission_Walnut, M::Mission_Balloon},
      onlyExistOneTypeTipsMissionList{M::Mission_FruitDish} {}

std::int32_t PropHintControl::findPosToCompleteMission() {
    notCompleteMissionList.clear();
    for (const auto& [mission, target] : level.missionTargetList) {
        const std::int32_t* progress = level.missionProgressList.tryGet(mission);
        // Widened to 64 bits so the subtraction cannot overflow. A mission without a progress
        // entry counts as 0 done; a target of 10 with 12 done gives -2 and is treated as finished.
        const std::int64_t remaining =
            static_cast<std::int64_t>(target) - (progress != nullptr ? *progress : 0);
        if (remaining > 0) {
            notCompleteMissionList.emplace_back(
                mission, static_cast<std::int32_t>(std::min<std::int64_t>(remaining, INT32_MAX)));
        }
    }
    const auto isIn = [](const std::vector<MissionTypeEnum>& list, MissionTypeEnum mission) {
        return std::find(list.begin(), list.end(), mission) != list.end();
    };
    // Checked for all open missions before a finder runs, so a hopeless combination costs no board
    // search. One unit of Mission_ColorA left together with open ice returns 0 here.
    for (const auto& [mission, remaining] : notCompleteMissionList) {
        if (isIn(onlyExistOnePosTipsMissionList, mission) &&
            (notCompleteMissionList.size() != 1 || remaining != 1)) {
            return 0;
        }
        if (isIn(onlyExistOneTypeTipsMissionList, mission) && notCompleteMissionList.size() != 1) {
            return 0;
        }
    }
    std::int32_t total = 0;
    for (const auto& [mission, remaining] : notCompleteMissionList) {
        // A cheap early exit on the mission's units; the test on total below limits the cells
        // instead, summed over the missions.
        if (remaining > HintMaxNum) {
            return 0;
        }
        // Emptied here too, because runFinder's default branch does not touch the list.
        completeMissionNeedMatchList.clear();
        if (!runFinder(mission, remaining)) {
            return 0;
        }
        // Sizes are added per mission, so a cell that serves two missions counts twice. With ice
        // needing 2 cells and snow 1, total becomes 3.
        total += static_cast<std::int32_t>(completeMissionNeedMatchList.size());
        if (total > HintMaxNum) {
            return 0;
        }
    }
    // Also 0 when no mission is open, since both loops then have nothing to do.
    return total;
}

bool PropHintControl::runFinder(MissionTypeEnum mission, std::int32_t remaining) {
    switch (mission) {
        case M::Mission_ColorA:
        case M::Mission_ColorB:
        case M::Mission_ColorC:
        case M::Mission_ColorD:
        case M::Mission_ColorE:
        case M::Mission_ColorF:
            // The mission's number is used directly as the piece type, so the six colour values of
            // both enums must stay equal. Balloon is mapped by name instead.
            return findColour(static_cast<PiecesType>(static_cast<std::int32_t>(mission)), remaining);
        case M::Mission_Balloon: return findColour(PiecesType::PiecesType_Balloon, remaining);
        case M::Mission_CollectA:
        // The remaining count is not passed on, because findCollect takes its open number from the
        // level's collect counters.
        case M::Mission_CollectB: return findCollect();
        case M::Mission_Ice: return findAllOfKind(E::Ele_Ice, true);
        case M::Mission_CeramicTile: return findAllOfKind(E::Ele_CeramicTile, true);
        case M::Mission_Marshmallow: return findAllOfKind(E::Ele_Marshmallow_Lump, true);
        case M::Mission_Snow: return findAllOfKind(E::Ele_Snow, false);
        case M::Mission_SafeBox: return findAllOfKind(E::Ele_SafeBox, false);
        case M::Mission_WoodBox: return findAllOfKind(E::Ele_WoodBox, false);
        case M::Mission_IceCrusher: return findAllOfKind(E::Ele_IceCrusher, false);
        case M::Mission_Cup: return findAllOfKind(E::Ele_CupHolder, false, false, true);
        case M::Mission_Lamp: return findAllOfKind(E::Ele_Lamp, false);
        case M::Mission_HardStone: return findAllOfKind(E::Ele_HardStone, false);
        case M::Mission_Pearl: return findAllOfKind(E::Ele_Shell, false);
        case M::Mission_JadeRock: return findAllOfKind(E::Ele_JadeRock, false);
        case M::Mission_Chocolate:
            // The first call empties the list and the second, with keepList true, appends to it,
            // so both kinds are counted together. Swapping the flags would lose the cells of one
            // kind.
            return findAllOfKind(E::Ele_Chocolate, false) && findAllOfKind(E::Ele_WhiteChoc, false, true);
        case M::Mission_BearBottomIce: return findBears();
        case M::Mission_BearInHoney: return findHoneyBears();
        case M::Mission_Liquorice:
            return findCounted(E::Ele_Liquorice, remaining, &PropHintControl::noTopCover);
        // A need of 1 is enough, since the check in findPosToCompleteMission lets this mission
        // through only with one unit left.
        case M::Mission_Walnut: return findCounted(E::Ele_Waltnut, 1, &PropHintControl::walnutQualifies);
        case M::Mission_Mail:
            return findCounted(E::Ele_MailBox, remaining, &PropHintControl::reachableUncovered);
        case M::Mission_DogFood:
            return findCounted(E::Ele_DogFood, remaining, &PropHintControl::reachableUncovered);
        case M::Mission_FruitDish: return findFruitDish(remaining);
        default: return false;  // no finder: not a booster's work
    }
}

// ---- Cell tests ----

bool PropHintControl::hasTopCover(std::int32_t column, std::int32_t row) const {
    const MatchItem* stack = level.getItemsAtColumnRow(column, row);
    return stack != nullptr && stack->isHaveTopOrderItem();
}

bool PropHintControl::isPiecesBlocked(std::int32_t column, std::int32_t row) const {
    const Pieces* pieces = level.getPiecesWithPos(column, row);
    return pieces != nullptr && (pieces->isObstaclePieces() || pieces->isCollectionTypePieces());
}

// Wraps the cover test in the signature findCounted expects from its qualifies argument.
bool PropHintControl::noTopCover(const BlockBase& element) const {
    return !hasTopCover(element.Column, element.Row);
}

// The level must be exactly 1, so both higher levels and level 0 are passed over.
bool PropHintControl::walnutQualifies(const BlockBase& element) const {
    return element.ItemLevel() == 1 && noTopCover(element);
}

bool PropHintControl::reachableUncovered(const BlockBase& element) const {
    return level.isMatchZoneColumnRow(element.Column, element.Row, true) &&
           !level.isUnderCurtain(element.Column, element.Row) && noTopCover(element);
}

void PropHintControl::addCell(std::int32_t column, std::int32_t row) {
    // Does not look for duplicates; the size of the list is the number of uses, so a finder must
    // add a cell once per hit it needs.
    completeMissionNeedMatchList.push_back(level.getEncodeColumnRow(column, row));
}

// ---- Finders ----

bool PropHintControl::findAllOfKind(MyElement kind, bool checkBlockedPieces, bool keepList,
                                    bool skipEmptyCups) {
    // Succeeds only if every live element of the kind can go in one hit, so a single unsuitable
    // one fails the mission. Its cells are all added, without regard to the mission's remaining
    // count.
    if (!keepList) {
        completeMissionNeedMatchList.clear();
    }
    const auto* list = level.getElementList(kind);
    // A missing list is a failure, while an existing list without live elements succeeds with no
    // cells added.
    if (list == nullptr) {
        return false;
    }
    for (const BlockRef<BlockBase>& ref : *list) {
        const BlockBase* element = ref.get();
        if (element == nullptr) {
            continue;
        }
        const std::int32_t c = element->Column;
        const std::int32_t r = element->Row;
        // A level 2 element or a cover on top would take more than one hit. The test for a
        // blocking piece applies only to the kinds that ask for it.
        if (element->ItemLevel() > 1 || hasTopCover(c, r) || (checkBlockedPieces && isPiecesBlocked(c, r))) {
            return false;
        }
        // Comes after the rejection test, so a level 0 holder beneath a cover still fails the
        // search.
        if (skipEmptyCups && element->ItemLevel() == 0) {
            continue;  // a spent holder needs no hit
        }
        addCell(c, r);
    }
    return true;
}

// Unlike findAllOfKind, an unsuitable element is skipped and not fatal. The search stops once
// enough cells are found: with a need of 2 and five suitable elements, the first two in list order
// are taken.
bool PropHintControl::findCounted(MyElement kind, std::int32_t need, Qualifies qualifies) {
    completeMissionNeedMatchList.clear();
    const auto* list = level.getElementList(kind);
    if (list == nullptr) {
        return false;
    }
    for (const BlockRef<BlockBase>& ref : *list) {
        const BlockBase* element = ref.get();
        if (element == nullptr || !(this->*qualifies)(*element)) {
            continue;
        }
        addCell(element->Column, element->Row);
        if (static_cast<std::int32_t>(completeMissionNeedMatchList.size()) >= need) {
            return true;
        }
    }
    // The list ran out before the need was met; the cells gathered so far stay in it, but the
    // caller drops the result.
    return false;
}

bool PropHintControl::findColour(PiecesType piecesType, std::int32_t need) {
    completeMissionNeedMatchList.clear();
    const BoardGlobals& g = level.boardGlobals();
    const std::int32_t first = level.getEncodeColumnRow(g.MZ_StartColumn, g.MZ_StartRow);
    const std::int32_t last = level.getEncodeColumnRow(g.MZ_EndColumn, g.MZ_EndRow);
    if (last < first) {
        return false;  // no zone: nothing to draw for
    }
    // The scan goes once round the encoded range from a drawn start, so the chosen cell varies.
    // With first 20, last 29 and start 7 it visits 27, 28, 29, then 20 to 26.
    const std::int32_t span = last - first + 1;
    const std::int32_t start = level.RandomInt(0, last - first);
    for (std::int32_t i = 0; i < span; ++i) {
        const std::int32_t number = first + (start + i) % span;
        std::int32_t c = 0;
        std::int32_t r = 0;
        level.getDecodeColumnRow(number, c, r);
        // Encoded numbers between the two zone corners can include cells outside the zone, so each
        // one is tested again after decoding.
        if (!level.isMatchZoneColumnRow(c, r, true) || level.isUnderCurtain(c, r)) {
            continue;
        }
        const Pieces* pieces = level.getPiecesWithPos(c, r);
        // A gift or dice piece is refused even when its colour matches, as is a piece beneath a
        // cover.
        if (pieces == nullptr || pieces->PiecesType != piecesType ||
            pieces->EffectType() == PiecesEffectType::PiecesEffect_Gift ||
            pieces->EffectType() == PiecesEffectType::PiecesEffect_Dice || hasTopCover(c, r)) {
            continue;
        }
        addCell(c, r);
        if (static_cast<std::int32_t>(completeMissionNeedMatchList.size()) >= need) {
            return true;
        }
    }
    return false;
}

bool PropHintControl::findBears() {
    completeMissionNeedMatchList.clear();
    // Counts ice on the whole board, not just over bears, and gives up before walking the bears
    // when there is too much.
    if (level.getElementCount(E::Ele_Ice) > HintMaxNum) {
        return false;
    }
    const auto* bears = level.getElementList(E::Ele_BearBottomIce);
    if (bears == nullptr) {
        return false;
    }
    for (const BlockRef<BlockBase>& ref : *bears) {
        // The cast gives null for an empty reference as well as for another type, so one test
        // covers both.
        const auto* bear = dynamic_cast<const ItemBearBottomIce*>(ref.get());
        if (bear == nullptr) {
            continue;
        }
        // Fills workCells_ with the cells the bear occupies, worked out from its position, level
        // and rotation.
        MatchDataPool::getBearBottomIceHoldPosList(CoordinateInt(bear->Column, bear->Row), bear->ItemLevel(),
                                                   bear->Rotate, workCells_);
        for (const CoordinateInt& cell : workCells_) {
            const ItemBase* ice = itemOf(level.getItemsAtColumnRow(cell.column, cell.row), E::Ele_Ice);
            // A cell already free of ice needs no use. A bear over 4 cells with ice left on 2 adds
            // 2.
            if (ice == nullptr) {
                continue;
            }
            if (ice->ItemLevel() > 1 || hasTopCover(cell.column, cell.row) ||
                isPiecesBlocked(cell.column, cell.row)) {
                return false;
            }
            addCell(cell.column, cell.row);
        }
    }
    return true;
}

// Each bear costs one use on its own cell, provided its honey is at most level 1. A bear without a
// honey item is counted too.
bool PropHintControl::findHoneyBears() {
    completeMissionNeedMatchList.clear();
    const auto* bears = level.getElementList(E::Ele_BearInHoney);
    if (bears == nullptr) {
        return false;
    }
    for (const BlockRef<BlockBase>& ref : *bears) {
        const BlockBase* bear = ref.get();
        if (bear == nullptr) {
            continue;
        }
        const ItemBase* honey = itemOf(level.getItemsAtColumnRow(bear->Column, bear->Row), E::Ele_Honey);
        if (honey != nullptr && honey->ItemLevel() > 1) {
            return false;
        }
        addCell(bear->Column, bear->Row);
    }
    return true;
}

bool PropHintControl::findFruitDish(std::int32_t remaining) {
    completeMissionNeedMatchList.clear();
    const auto* dishes = level.getElementList(E::Ele_FruitDish);
    if (dishes == nullptr) {
        return false;
    }
    // Parts are matched by the address of their main part, so several entries of one dish are
    // accepted and a second dish ends the search.
    const ItemMultiLink* dish = nullptr;
    for (const BlockRef<BlockBase>& ref : *dishes) {
        const auto* part = dynamic_cast<const ItemMultiLink*>(ref.get());
        if (part == nullptr) {
            continue;
        }
        if (dish == nullptr) {
            dish = &part->getRealityPart();
        } else if (&part->getRealityPart() != dish) {
            completeMissionNeedMatchList.clear();
            return false;  // two dishes: one hit each is not enough
        }
    }
    if (dish == nullptr) {
        return false;
    }
    // The registry keeps the dish by its main part; the parts are the dish's own list.
    for (const ItemMultiLinkRef& partRef : dish->getAllObject()) {
        const ItemMultiLink* part = partRef.get();
        if (part == nullptr) {
            continue;
        }
        // Tested before adding, so the list never exceeds the remaining count: with 2 units left
        // and 5 live parts, the first 2 parts are taken.
        if (static_cast<std::int32_t>(completeMissionNeedMatchList.size()) >= remaining) {
            break;
        }
        addCell(part->Column, part->Row);
    }
    return true;
}

// Gathers the collection pieces in the match zone, then checks that each can leave with at most
// one use. workCells_ holds the pieces, and completeMissionNeedMatchList gets one entry for each
// piece that needs a use.
bool PropHintControl::findCollect() {
    completeMissionNeedMatchList.clear();
    workCells_.clear();
    const BoardGlobals& g = level.boardGlobals();
    for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
        for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
            const Pieces* pieces = level.getPiecesWithPos(c, r);
            if (pieces != nullptr && pieces->isCollectionTypePieces()) {
                workCells_.emplace_back(c, r);
            }
        }
    }
    // There must be enough pieces on the board to finish: with 5 needed and 3 collected, open is
    // 2, so one piece in the zone fails. Surplus pieces are still checked below and can fail the
    // search.
    const std::int32_t open = level.getCollectMissionTotalNeedNum() - level.getCollectMissionCollectedNum();
    if (static_cast<std::int32_t>(workCells_.size()) > HintMaxNum ||
        static_cast<std::int32_t>(workCells_.size()) < open) {
        return false;
    }
    for (const CoordinateInt& cell : workCells_) {
        const std::int32_t c = cell.column;
        const std::int32_t r = cell.row;
        // The piece is already on the last cell of its line. It needs an exit there, no fence on
        // the side it moves towards, and a cover of level 1 at most.
        if (level.isEndPosInMoveLine(c, r)) {
            const MatchItem* stack = level.getItemsAtColumnRow(c, r);
            const ItemBase* top = stack != nullptr ? stack->getTopOrderItem() : nullptr;
            if (itemOf(stack, E::Ele_CollectOut) == nullptr ||
                level.getItemFence(c, r, level.getMoveDirection(c, r)) != nullptr ||
                (top != nullptr && top->ItemLevel() > 1)) {
                return false;
            }
            addCell(c, r);
            continue;
        }
        std::int32_t nextColumn = 0;
        std::int32_t nextRow = 0;
        // A piece with no target cell is passed over; it neither adds a use nor fails the search.
        if (!level.findTargetColumnRow(c, r, nextColumn, nextRow)) {
            continue;
        }
        const MatchItem* next = level.getItemsAtColumnRow(nextColumn, nextRow);
        // Only one step of travel is considered, so the target cell must itself hold the exit.
        // Past this test next is not null, because itemOf found an item in it.
        if (itemOf(next, E::Ele_CollectOut) == nullptr) {
            return false;
        }
        const Pieces* occupantPieces = level.getPiecesWithPos(nextColumn, nextRow);
        const ItemBase* occupantItem = occupantPieces == nullptr ? next->getPiecesOrderItem() : nullptr;
        // Another collection piece is in the way, and it has its own turn in this loop, so the one
        // behind it adds no use.
        if (occupantPieces != nullptr && occupantPieces->isCollectionTypePieces()) {
            continue;
        }
        // A level 1 cover takes the single use by itself, so anything else in the exit cell would
        // need a second one and fails the search. A cover below level 1 adds no use.
        if (const ItemBase* top = next->getTopOrderItem()) {
            if (top->ItemLevel() > 1) {
                return false;
            }
            if (top->ItemLevel() != 1) {
                continue;
            }
            if (occupantPieces != nullptr || occupantItem != nullptr) {
                return false;
            }
            addCell(c, r);
            continue;
        }
        if (occupantItem != nullptr && occupantItem->ItemLevel() > 1) {
            return false;
        }
        // Without a cover, the use goes to the occupant, so a piece above level 1 is refused, and
        // gift and dice pieces are refused at any level.
        if (occupantPieces != nullptr &&
            (occupantPieces->ItemLevel() > 1 ||
             occupantPieces->EffectType() == PiecesEffectType::PiecesEffect_Gift ||
             occupantPieces->EffectType() == PiecesEffectType::PiecesEffect_Dice)) {
            return false;
        }
        // The entry is the collection piece's own cell, not the exit cell that was examined.
        addCell(c, r);
    }
    return true;
}

}  // namespace m3
