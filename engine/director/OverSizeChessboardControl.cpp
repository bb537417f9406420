/*
 * Plays a level in sections, each with its own focus point, and decides when one section is done
 * and the next may open. The targets kept here are mostly running totals: each new section adds
 * the pieces found in its match zone, and the sum is compared with the level's progress list,
 * which is not reset here. update() detects completion, raises a flag and takes the global swap
 * lock; checkMoveChessboardFocus() consumes both, moves the focus and counts again. initData()
 * must run before readyAfterInitChessBoard(), and both before the first update().
 */
#include "engine/director/OverSizeChessboardControl.h"

#include "engine/blocks/BlockBase.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/director/GameDirector.h"
#include "engine/items/DropElementTypeEnum.h"
#include "engine/items/ItemMultiLink.h"

#include <algorithm>
#include <cstdint>

namespace m3 {

namespace {

// A kind with no entry reads as 0, so a mission without recorded progress counts as not started.
std::int32_t oversizeValueOr0(const OrderedMap<MissionTypeEnum, std::int32_t>& map, MissionTypeEnum kind) {
    const std::int32_t* value = map.tryGet(kind);
    return value != nullptr ? *value : 0;
}

// Targets and counts come from level data: saturate rather than overflow.
std::int32_t oversizeAddClamped(std::int32_t a, std::int32_t b) {
    // The sum is formed in 64 bits, where two 32-bit values cannot overflow: 2147483647 + 1 comes
    // back as 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(sum);
}

}  // namespace

OverSizeChessboardControl::OverSizeChessboardControl(MatchDataPool& level) : level(level) {}

void OverSizeChessboardControl::initData() {
    isWaitIntoNextZone = false;
    focusIndex = 0;
    // Without focus points there is nothing to focus on; isLastSection() is then true from the
    // start, so the level runs as a single section.
    if (!level.focusPointWithOverSizeChessboard.empty()) {
        setFocusData();
    }
    currentTargetList.clear();
    seenLevelTargets_.clear();
    // Section targets start at 0 because the board has not been counted yet, while the seen values
    // start at the level's targets so that only later raises register as a difference.
    for (const auto& [kind, target] : level.missionTargetList) {
        currentTargetList[kind] = 0;
        seenLevelTargets_[kind] = target;
    }
}

// Makes the first count once the pieces are on the board. Most kinds add to the previous value, so
// this relies on the zeros from initData(); a second call without that reset would count the first
// section twice.
void OverSizeChessboardControl::readyAfterInitChessBoard() {
    // Raises made while the board was laid are part of the level's starting targets.
    for (const auto& [kind, target] : level.missionTargetList) {
        seenLevelTargets_[kind] = target;
    }
    setCurrentMissionTarget();
}

void OverSizeChessboardControl::update(float /*dTime*/) {
    // Raises are taken in before the completion check, otherwise a section could close against a
    // target that has just gone up.
    syncLevelTargetRaises();
    // The flag also keeps the swap lock from being taken again on every frame while the move is
    // pending.
    if (isWaitIntoNextZone || !isCurrentMissionComplete()) {
        return;
    }
    if (isLastSection()) {
        // On the last section, meeting the section's totals is not enough: the director decides,
        // or the level itself when no director is set.
        const bool goalMet =
            director_ != nullptr ? director_->checkAllMissionComplete() : level.checkMissionComplete();
        if (!goalMet) {
            return;  // play on: the level's own targets decide the end
        }
    }
    // The flag and the lock go together. checkMoveChessboardFocus() releases both when it moves
    // on; on the last section it returns early, so both stay set.
    isWaitIntoNextZone = true;
    level.increaseGlobalSwapLock();
}

bool OverSizeChessboardControl::isWillChangeFocus() const {
    return isWaitIntoNextZone && !isLastSection();
}

// Returns true only on the call that really moves the focus. Without a pending completion, or on
// the last section, it changes nothing.
bool OverSizeChessboardControl::checkMoveChessboardFocus() {
    if (!isWaitIntoNextZone || isLastSection()) {
        return false;
    }
    // The isLastSection() test above guarantees that the new index is still inside the focus point
    // list.
    ++focusIndex;
    setFocusData();
    const CoordinateInt next = level.focusPointWithOverSizeChessboard[static_cast<std::size_t>(focusIndex)];
    MsgChessboardFocusChange msg;
    msg.nextColumn = next.column;
    msg.nextRow = next.row;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    level.decreaseGlobalSwapLock();
    // Must come after setFocusData(), because the pieces are counted in the current match zone and
    // the totals have to grow by the new section's share.
    setCurrentMissionTarget();
    isWaitIntoNextZone = false;
    return true;
}

// Raises a section target during play; kinds that are not missions of this level are ignored.
// Example: target 10 and seen 30 with a count of 3 become 13 and 33, so when the level's table
// also reads 33, the next sync finds no difference and does not add the 3 again.
void OverSizeChessboardControl::addMissionTargetNum(MissionTypeEnum eleType, std::int32_t count) {
    std::int32_t* target = currentTargetList.tryGet(eleType);
    if (target == nullptr) {
        return;
    }
    *target = oversizeAddClamped(*target, count);
    // This raise is counted; one written straight into the table since the last look is not yet.
    if (std::int32_t* seen = seenLevelTargets_.tryGet(eleType)) {
        *seen = oversizeAddClamped(*seen, count);
    }
}

// Carries raises written straight into the level's table over to the section targets. Example:
// seen 20, table 25 and section target 8 give a section target of 13 and seen 25.
void OverSizeChessboardControl::syncLevelTargetRaises() {
    for (const auto& [kind, levelTarget] : level.missionTargetList) {
        std::int32_t* seen = seenLevelTargets_.tryGet(kind);
        std::int32_t* target = currentTargetList.tryGet(kind);
        if (seen == nullptr || target == nullptr) {
            continue;  // not a mission of the level when it started
        }
        // Only increases are passed on. When the table drops, the section target stays, but seen
        // follows it down, so a later raise is measured from the lower value.
        if (levelTarget > *seen) {
            *target =
                oversizeAddClamped(*target, static_cast<std::int32_t>(std::min<std::int64_t>(
                                                static_cast<std::int64_t>(levelTarget) - *seen, INT32_MAX)));
        }
        *seen = levelTarget;
    }
}

// Extends the targets for the section now in focus. Counted kinds accumulate: 5 ice pieces in the
// first section and 7 in the second give targets of 5, then 12. Other kinds take the level's whole
// target or keep their value.
void OverSizeChessboardControl::setCurrentMissionTarget() {
    using M = MissionTypeEnum;
    using E = MyElement;
    const auto count = [this](E kind, std::int32_t fixedLevel = -1) {
        return getElementCountInChessboard(kind, false, fixedLevel);
    };
    // Sums levels instead of pieces, for missions where one piece is worth as many points as its
    // level.
    const auto levels = [this](E kind) { return getElementCountInChessboard(kind, true, -1); };

    for (const auto& [kind, levelTarget] : level.missionTargetList) {
        std::int32_t& target = currentTargetList[kind];
        const std::int32_t previous = target;
        switch (kind) {
            case M::Mission_ColorA:
            case M::Mission_ColorB:
            case M::Mission_ColorC:
            case M::Mission_ColorD:
            case M::Mission_ColorE:
            case M::Mission_ColorF:
            // These are not counted on the board: the full level target applies at once, so a
            // section stays open until that target is reached.
            case M::Mission_Balloon: target = levelTarget; break;
            case M::Mission_Ice: target = oversizeAddClamped(previous, count(E::Ele_Ice)); break;
            case M::Mission_Snow: target = oversizeAddClamped(previous, count(E::Ele_Snow)); break;
            case M::Mission_Chocolate:
                target = oversizeAddClamped(
                    previous, oversizeAddClamped(count(E::Ele_Chocolate), count(E::Ele_WhiteChoc)));
                break;
            case M::Mission_SecondLevelFly:
                target = oversizeAddClamped(previous, count(E::Ele_Fly, 2));
                break;
            case M::Mission_FirstLevelFly: target = oversizeAddClamped(previous, count(E::Ele_Fly, 1)); break;
            case M::Mission_ColourStone:
                target = oversizeAddClamped(previous, count(E::Ele_ColourStone));
                break;
            case M::Mission_BearBottomIce:
                target = oversizeAddClamped(previous, count(E::Ele_BearBottomIce));
                break;
            case M::Mission_Jam: target = getCurrentMissionJamCount(); break;
            case M::Mission_Marshmallow:
                target = oversizeAddClamped(previous, count(E::Ele_Marshmallow_Lump));
                break;
            case M::Mission_PoppingCandy:
                target = oversizeAddClamped(previous, levels(E::Ele_PoppingCandy));
                break;
            case M::Mission_BearInHoney:
                target = oversizeAddClamped(previous, count(E::Ele_BearInHoney));
                break;
            case M::Mission_HardStone: target = oversizeAddClamped(previous, count(E::Ele_HardStone)); break;
            case M::Mission_Liquorice:
                // When the level can drop new ones, the number on the board is no limit, so the
                // whole level target applies; otherwise the pieces in the zone are added. Walnuts
                // follow the same rule.
                target = checkIsCreateNew(E::Ele_Liquorice)
                             ? levelTarget
                             : oversizeAddClamped(previous, count(E::Ele_Liquorice));
                break;
            case M::Mission_Walnut:
                target = checkIsCreateNew(E::Ele_Waltnut)
                             ? levelTarget
                             : oversizeAddClamped(previous, count(E::Ele_Waltnut));
                break;
            case M::Mission_Lamp: target = oversizeAddClamped(previous, count(E::Ele_Lamp)); break;
            case M::Mission_FruitDish: target = oversizeAddClamped(previous, getFruitDishCount()); break;
            case M::Mission_Cat: target = oversizeAddClamped(previous, count(E::Ele_Cat)); break;
            case M::Mission_Mail:
                // The level target applies once a mailbox is in the zone. Until then the earlier
                // value stays, initially 0, so the mission does not hold back a section without
                // one.
                if (count(E::Ele_MailBox) > 0) target = levelTarget;
                break;
            case M::Mission_Pearl: target = oversizeAddClamped(previous, count(E::Ele_Shell)); break;
            case M::Mission_SafeBox: target = oversizeAddClamped(previous, count(E::Ele_SafeBox)); break;
            case M::Mission_Potion: target = oversizeAddClamped(previous, levels(E::Ele_Potion)); break;
            case M::Mission_WoodBox: target = oversizeAddClamped(previous, count(E::Ele_WoodBox)); break;
            // Only holders at level 1 are counted, one each; holders at other levels add nothing
            // here.
            case M::Mission_Cup: target = oversizeAddClamped(previous, count(E::Ele_CupHolder, 1)); break;
            case M::Mission_Bowling: target = oversizeAddClamped(previous, levels(E::Ele_Bowling)); break;
            case M::Mission_Butter: target = oversizeAddClamped(previous, levels(E::Ele_Butter)); break;
            case M::Mission_CeramicTile:
                target = oversizeAddClamped(previous, count(E::Ele_CeramicTile));
                break;
            case M::Mission_DogFood:
                if (count(E::Ele_DogFood) > 0) target = levelTarget;
                break;
            case M::Mission_IceCrusher:
                target = oversizeAddClamped(previous, count(E::Ele_IceCrusher));
                break;
            case M::Mission_JadeRock: target = oversizeAddClamped(previous, count(E::Ele_JadeRock)); break;
            default: break;  // collect, effect, swap, coin and dice missions keep their value
        }
    }
}

// Progress above the target also counts as complete, and a target of 0 is met without any
// progress. Collect pieces are tested separately, since their targets are not counted from the
// board.
bool OverSizeChessboardControl::isCurrentMissionComplete() const {
    if (!isCurrentMissionDropCollectComplete()) {
        return false;
    }
    for (const auto& [kind, target] : currentTargetList) {
        if (oversizeValueOr0(level.missionProgressList, kind) < target) {
            return false;
        }
    }
    return true;
}

// Holds the section while a collection creator is in the match zone or a resting collect piece
// would be left behind by the move. Only collect kinds present in the progress list are examined.
bool OverSizeChessboardControl::isCurrentMissionDropCollectComplete() const {
    if (level.getElementCountInMatchZone(MyElement::Ele_CollectionCreator) > 0) {
        return false;
    }
    const std::int32_t nextIndex = focusIndex + 1;  // past the last section: no next span
    for (const auto& [kind, progress] : level.missionProgressList) {
        MyElement collectKind = MyElement::Ele_None;
        if (kind == MissionTypeEnum::Mission_CollectA) {
            collectKind = MyElement::Ele_CollectA;
        } else if (kind == MissionTypeEnum::Mission_CollectB) {
            collectKind = MyElement::Ele_CollectB;
        } else {
            continue;
        }
        const auto* list = level.getElementList(collectKind);
        if (list == nullptr) {
            continue;
        }
        for (const auto& ref : *list) {
            const BlockBase* piece = ref.get();
            // Pieces that are being matched or are dropping are passed over; only resting ones can
            // hold the section.
            if (piece == nullptr || !piece->isMatchStateNone() || !piece->isDropStateNone()) {
                continue;
            }
            // A piece that also lies in the next section's zone does not block, because it can
            // still be collected there.
            if (level.isMatchZoneColumnRow(piece->Column, piece->Row, true) &&
                !level.isInFixedFocusZoneColumnRow(piece->Column, piece->Row, nextIndex)) {
                return false;
            }
        }
    }
    return true;
}

// Counts pieces of one kind inside the match zone. A negative fixedLevel accepts every level; with
// multiLevel, pieces of levels 1 and 3 give 4 instead of 2.
std::int32_t OverSizeChessboardControl::getElementCountInChessboard(MyElement eleType, bool multiLevel,
                                                                    std::int32_t fixedLevel) const {
    const auto* list = level.getElementList(eleType);
    if (list == nullptr) {
        return 0;
    }
    std::int32_t total = 0;
    for (const auto& ref : *list) {
        const BlockBase* element = ref.get();
        if (element == nullptr || !level.isMatchZoneColumnRow(element->Column, element->Row, true)) {
            continue;
        }
        if (fixedLevel >= 0 && element->ItemLevel() != fixedLevel) {
            continue;
        }
        total = oversizeAddClamped(total, multiLevel ? element->ItemLevel() : 1);
    }
    return total;
}

// Gives a complete total, so the caller overwrites the old target instead of adding to it.
// Example: 60 existing tiles in the zone and 14 jams outside it give 74.
std::int32_t OverSizeChessboardControl::getCurrentMissionJamCount() const {
    const BoardGlobals& g = level.boardGlobals();
    std::int32_t total = 0;
    for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
        for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
            if (level.isExistTileAtColumnRow(c, r)) {
                ++total;
            }
        }
    }
    // Jams inside the zone are skipped because their tiles were already counted above.
    if (const auto* jams = level.getElementList(MyElement::Ele_Jam)) {
        for (const auto& ref : *jams) {
            const BlockBase* jam = ref.get();
            if (jam != nullptr && !level.isMatchZoneColumnRow(jam->Column, jam->Row, true)) {
                ++total;
            }
        }
    }
    return total;
}

std::int32_t OverSizeChessboardControl::getFruitDishCount() const {
    const auto* list = level.getElementList(MyElement::Ele_FruitDish);
    if (list == nullptr) {
        return 0;
    }
    std::int32_t total = 0;
    for (const auto& ref : *list) {
        // The cast yields null for an empty entry as well as for another type, so one test covers
        // both. Dishes for which isReality() is false are left out of the sum.
        const auto* dish = dynamic_cast<const ItemMultiLink*>(ref.get());
        if (dish != nullptr && dish->isReality() &&
            level.isMatchZoneColumnRow(dish->Column, dish->Row, true)) {
            total = oversizeAddClamped(total, dish->ItemLevel());
        }
    }
    return total;
}

// Tells whether the level's drop table has an entry for the kind. Kinds other than these two give
// false.
bool OverSizeChessboardControl::checkIsCreateNew(MyElement eleType) const {
    if (eleType == MyElement::Ele_Liquorice) {
        return level.elementDropControlInfoMap.contains(DropElementTypeEnum::DropElementType_Liquorice);
    }
    if (eleType == MyElement::Ele_Waltnut) {
        return level.elementDropControlInfoMap.contains(DropElementTypeEnum::DropElementType_Walnut);
    }
    return false;
}

// Adding 1 to the index, rather than subtracting 1 from the size, keeps an empty list from
// wrapping around: 1 >= 0 is true.
bool OverSizeChessboardControl::isLastSection() const {
    return static_cast<std::size_t>(focusIndex) + 1 >= level.focusPointWithOverSizeChessboard.size();
}

void OverSizeChessboardControl::setFocusData() {
    level.changeFocusPoint(focusIndex);
}

}  // namespace m3
