/*
 * Chooses what a spawner drops next, creates the piece and hands it to the drop model. initData
 * lists the element kinds the level can drop. For each batch, piecesCreateNew first refreshes the
 * remaining numbers from the board, then serves the spawners one by one through
 * createPiecesAtSpawner, which lowers those numbers as it goes. A choice passes from script to
 * collectable to obstacle to plain piece, with checkCreateElement applying quota, maximum, gap and
 * level table. The movement itself belongs to derived classes, through two hooks that are empty
 * here.
 */
#include "engine/refill/DropControlBase.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/PiecesType.h"
#include "engine/items/ItemFly.h"
#include "engine/items/ItemIceBox.h"
#include "engine/items/ItemPiecesCreate.h"
#include "engine/refill/DropControlHost.h"

#include <cstddef>
#include <memory>
#include <optional>

namespace m3 {

namespace {

using D = DropElementTypeEnum;

// What the goal test answers without a director: not met.
bool allMissionComplete(DropControlHost* host) {
    return host != nullptr && host->checkAllMissionComplete();
}

}  // namespace

// The level is held by reference and must outlive this object. The host may be null, so each use
// of it here tests for that first.
DropControlBase::DropControlBase(MatchDataPool& level, DropControlHost* host) : _level(level), host_(host) {}

DropControlBase::~DropControlBase() = default;

// Must run once the level's numbers and rules are loaded and before any batch: a kind not listed
// here gets no remaining number and so reads as 0.
void DropControlBase::initData() {
    existDropInfoElementList.clear();
    if (_level.CollectMinNum > 0) {
        existDropInfoElementList.push_back(D::DropElementType_Collect);
    }
    if (_level.ChameleonNum > 0) {
        existDropInfoElementList.push_back(D::DropElementType_ChameleonPieces);
    }
    for (const auto& [kind, rule] : _level.elementDropControlInfoMap) {
        existDropInfoElementList.push_back(kind);
    }
}

// createPiecesAtSpawner calls this hook when DropVersionCode is not 1, and piecesIntoDropping when
// it is 1. Both do nothing here, so a model has to override the one its version uses, or new
// pieces get no start of movement.
void DropControlBase::piecesStartingMove(Pieces& /*pieces*/, CoordinateInt /*moveDirection*/) {}

void DropControlBase::piecesIntoDropping(Pieces& /*pieces*/, DropType /*dropType*/, bool /*transDrop*/,
                                         bool /*checkFollowBefore*/) {}

// ---- Remaining numbers ----

void DropControlBase::updateRemainDropNum() {
    // Rebuilt from scratch for each batch, so a number left over from the previous batch never
    // carries over. Within a batch, decreaseRemainDropNum keeps the numbers current.
    remainDropCreateElementNum.clear();
    for (const DropElementTypeEnum kind : existDropInfoElementList) {
        std::int32_t remain = 0;
        switch (kind) {
            case D::DropElementType_Collect:
                // A collection creator on the board makes the collectables itself.
                remain = _level.getElementCount(MyElement::Ele_CollectionCreator) < 1
                             ? _level.NeedCreateCollectNum
                             : 0;
                break;
            case D::DropElementType_Liquorice:
                // With Cof_ObstacleControl at 1, one matched obstacle piece stops the quota drops.
                // A spawner dedicated to the kind still drops it, since checkCreateElement skips
                // the quota there.
                remain = _level.config().Cof_ObstacleControl == 1 && _level.HavePiecesObstacleMatched
                             ? 0
                             : calculateRemainDropNum(kind, MyElement::Ele_Liquorice);
                break;
            // Taken as it stands, without a lower limit. That is enough because the readers only
            // ask whether it is above 0.
            case D::DropElementType_ChameleonPieces: remain = _level.NeedCreateChameleonNum; break;
            case D::DropElementType_Walnut:
                remain = calculateRemainDropNum(kind, MyElement::Ele_Waltnut);
                break;
            case D::DropElementType_IceBox:
                remain = calculateRemainDropNum(kind, MyElement::Ele_IceBox);
                break;
            case D::DropElementType_Coin: remain = calculateRemainDropNum(kind, MyElement::Ele_Coin); break;
            // In practice no limit until the goals are met; the booster's gap, maximum and level
            // table do the restraining. Without a host the goals count as unmet, so boosters stay
            // allowed.
            case D::DropElementType_Booster: remain = allMissionComplete(host_) ? 0 : 99999; break;
            default: remain = 0; break;
        }
        remainDropCreateElementNum[kind] = remain;
    }
}

std::int32_t DropControlBase::calculateRemainDropNum(DropElementTypeEnum dropType,
                                                     MyElement elementType) const {
    const ElementDropControlData* rule = _level.elementDropControlInfoMap.tryGet(dropType);
    if (rule == nullptr) {
        return 0;
    }
    // The shortfall against the wanted minimum: with a minimum of 5 and 3 in the match zone the
    // result is 2, and with 7 there it is 0 rather than -2.
    const std::int32_t remain = rule->minNumOnChessboard - _level.getElementCountInMatchZone(elementType);
    return remain > 0 ? remain : 0;
}

std::int32_t DropControlBase::getRemainDropNum(DropElementTypeEnum dropType) const {
    const std::int32_t* value = remainDropCreateElementNum.tryGet(dropType);
    return value != nullptr ? *value : 0;
}

void DropControlBase::decreaseRemainDropNum(DropElementTypeEnum dropType) {
    std::int32_t* value = remainDropCreateElementNum.tryGet(dropType);
    // The number can already be 0 here, because a dedicated spawner drops its kind without asking
    // for a quota. The test keeps it from going negative.
    if (value != nullptr && *value > 0) {
        --*value;
    }
}

// ---- Spawner rules ----

bool DropControlBase::checkCreateElement(ItemPiecesCreate& itemDrop, DropElementTypeEnum dropType,
                                         std::int32_t& createLevel) {
    // Without a rule for the kind no path below gives a level, and none of them writes.
    if (_level.elementDropControlInfoMap.tryGet(dropType) == nullptr) {
        return false;
    }
    // A spawner dedicated to the kind drops it whenever the level table gives a level.
    if (!itemDrop.checkDropElementOnly(dropType)) {
        // In this order: the gap is drawn only when everything before it passed.
        if (getRemainDropNum(dropType) < 1 || !itemDrop.checkDropAvailable(dropType) ||
            isDropElementHadToMax(itemDrop, dropType)) {
            return false;
        }
        // Counts this spawner's drops since the kind last came out. With the last one recorded at
        // 12 and a gap of 3, the kind is refused until totalDropCount reaches 15.
        const std::int32_t sinceLast = itemDrop.totalDropCount - itemDrop.getTotalDropWhenLastDrop(dropType);
        if (sinceLast < getCreateElementInterval(itemDrop, dropType)) {
            return false;
        }
    }
    // createLevel is written only on success, so a caller's preset value, such as the ice box
    // level of 1, survives a refusal.
    return getCreateElementLevel(_level.getEncodeColumnRow(itemDrop.Column, itemDrop.Row), dropType,
                                 createLevel);
}

bool DropControlBase::getCreateElementLevel(std::int32_t posEncode, DropElementTypeEnum dropType,
                                            std::int32_t& createLevel) {
    const ElementDropControlData* rule = _level.elementDropControlInfoMap.tryGet(dropType);
    if (rule == nullptr) {
        return false;
    }
    // A rule set for this very cell replaces the default one entirely; the two are not merged.
    const ElementDropExitData* exitData = rule->fixedExitData.tryGet(posEncode);
    if (exitData == nullptr) {
        exitData = &rule->defaultExitData;
    }
    const std::int32_t level = _level.randomGetLevelWithConfig(exitData->levelProbability);
    // A drawn level of 0 or less means no drop this time. The kept gap is not reset by that, so
    // the spawner may try again with its next piece.
    if (level <= 0) {
        return false;
    }
    createLevel = level;
    return true;
}

bool DropControlBase::isDropElementHadToMax(const ItemPiecesCreate& itemDrop,
                                            DropElementTypeEnum dropType) const {
    const ElementDropControlData* rule = _level.elementDropControlInfoMap.tryGet(dropType);
    if (rule == nullptr) {
        return false;
    }
    // Only a spawner's own rule sets a maximum.
    const ElementDropExitData* exitData =
        rule->fixedExitData.tryGet(_level.getEncodeColumnRow(itemDrop.Column, itemDrop.Row));
    // A maximum of 0 or less means unlimited. With a maximum of 4, the kind is still allowed after
    // 3 drops and refused after 4.
    if (exitData == nullptr || exitData->maxCreateNum <= 0) {
        return false;
    }
    return itemDrop.getSumElementDrop(dropType) >= exitData->maxCreateNum;
}

std::int32_t DropControlBase::getCreateElementInterval(ItemPiecesCreate& itemDrop,
                                                       DropElementTypeEnum dropType) {
    const std::int32_t kept = itemDrop.getIntervalWithElementDrop(dropType);
    // -1 marks that no gap has been drawn yet. A drawn gap is kept until the kind drops; drawing
    // anew on each attempt would let a short gap turn up early and distort the spacing.
    if (kept != -1) {
        return kept;
    }
    const ElementDropControlData* rule = _level.elementDropControlInfoMap.tryGet(dropType);
    if (rule == nullptr) {
        return 0;  // nothing to draw from; such a kind never gets a level anyway
    }
    const ElementDropExitData* exitData =
        rule->fixedExitData.tryGet(_level.getEncodeColumnRow(itemDrop.Column, itemDrop.Row));
    if (exitData == nullptr) {
        exitData = &rule->defaultExitData;
    }
    const std::int32_t gap = _level.RandomInt(exitData->minCreateGap, exitData->maxCreateGap);
    itemDrop.setIntervalWithElementDrop(dropType, gap);
    return gap;
}

// ---- Creation ----

void DropControlBase::piecesCreateNew(std::vector<ItemPiecesCreate*>& piecesCreateList) {
    // Has to come before the first spawner is served, since all spawners of the batch share these
    // numbers.
    updateRemainDropNum();
    while (!piecesCreateList.empty()) {
        // Spawners are served in random order, so any of them may take the last drop of a kind.
        const std::int32_t last = static_cast<std::int32_t>(piecesCreateList.size()) - 1;
        const auto k = static_cast<std::size_t>(_level.RandomInt(0, last));
        ItemPiecesCreate* spawner = piecesCreateList[k];
        // The entry is removed before it is served, which is what ends the loop. The caller's list
        // is therefore empty on return, and null entries are dropped without effect.
        piecesCreateList.erase(piecesCreateList.begin() + static_cast<std::ptrdiff_t>(k));
        if (spawner != nullptr) {
            createPiecesAtSpawner(*spawner);
        }
    }
}

void DropControlBase::createPiecesAtSpawner(ItemPiecesCreate& spawner) {
    const std::int32_t column = spawner.Column;
    const std::int32_t row = spawner.Row;
    const std::int32_t cell = _level.getEncodeColumnRow(column, row);

    // Kinds are only noted here and booked at the end, once the piece exists. An early return thus
    // leaves quotas, gaps and mission counts untouched, though a scripted entry is already used
    // up.
    recordCreatedDropElement.clear();
    std::int32_t piecesLevel = 1;
    std::int32_t iceBoxLevel = 1;
    bool withIceBox = false;
    PiecesType colour = PiecesType::PiecesType_None;
    PiecesEffectType effect = PiecesEffectType::PiecesEffect_None;

    // 1. A scripted piece, taken from the front of the spawner's list.
    if (auto* script = _level.fixedDropOutDataList.tryGet(cell); script != nullptr && !script->empty()) {
        // The entry is copied out, so removing it from the list on the next line is harmless.
        const auto [typeIndex, scriptedEffect] = script->front();
        script->pop_front();
        // A colour index outside the board's order names no colour: the piece takes the
        // rules below and keeps the scripted effect.
        if (typeIndex >= 1 && static_cast<std::size_t>(typeIndex) <= _level.NormalPiecesTypeOrder.size()) {
            // Scripted indices start at 1: index 1 takes entry 0 of the order.
            colour = _level.NormalPiecesTypeOrder[static_cast<std::size_t>(typeIndex) - 1];
        }
        effect = scriptedEffect;
        if (script->empty()) {
            // This frees the list that script points to, so script must not be used after it.
            _level.fixedDropOutDataList.erase(cell);
        }
    }

    // PiecesType_None means that nothing has been chosen yet. The first branch that applies ends
    // the chain, so later kinds are not even drawn. That holds for the collectable branch too: if
    // no mission is open, the obstacles are skipped and the piece becomes a plain one.
    if (colour == PiecesType::PiecesType_None) {
        std::int32_t level = 0;
        if (getRemainDropNum(D::DropElementType_Collect) > 0 &&
            spawner.checkDropAvailable(D::DropElementType_Collect)) {
            // 2. A collectable for an open collect mission.
            colour = MatchDataPool::getPiecesTypeOfCollectMissionType(_level.randomGetMissionCollectType());
            // Collectables and obstacles drop any scripted effect; only the plain piece below can
            // keep it.
            effect = PiecesEffectType::PiecesEffect_None;
            // Without an open collect mission nothing is collected: the piece is a plain one
            // and counts as no collectable drop.
            if (colour != PiecesType::PiecesType_None) {
                recordCreatedDropElement.push_back(D::DropElementType_Collect);
            }
        } else if (checkCreateElement(spawner, D::DropElementType_Liquorice, level)) {
            // 3 to 5. Obstacle pieces, at the level their table gave.
            recordCreatedDropElement.push_back(D::DropElementType_Liquorice);
            colour = PiecesType::PiecesType_Liquorice;
            effect = PiecesEffectType::PiecesEffect_None;
            piecesLevel = level;
        } else if (checkCreateElement(spawner, D::DropElementType_Walnut, level)) {
            recordCreatedDropElement.push_back(D::DropElementType_Walnut);
            colour = PiecesType::PiecesType_Walnut;
            effect = PiecesEffectType::PiecesEffect_None;
            piecesLevel = level;
        } else if (checkCreateElement(spawner, D::DropElementType_Coin, level)) {
            recordCreatedDropElement.push_back(D::DropElementType_Coin);
            colour = PiecesType::PiecesType_Coin;
            effect = PiecesEffectType::PiecesEffect_None;
            piecesLevel = level;
        }
    }

    // An ice box is considered only in this branch, so scripted colours, collectables and
    // obstacles come without one.
    if (colour == PiecesType::PiecesType_None) {
        // 6. A plain piece of a random colour.
        const std::optional<PiecesType> drawn = _level.randomGetPiecesType(true, PiecesType::PiecesType_None);
        if (!drawn || *drawn == PiecesType::PiecesType_None) {
            return;  // the level enables no colour: nothing to make
        }
        colour = *drawn;
        std::int32_t boosterLevel = 0;
        // Chameleon goes before booster and excludes it. The ice box is tested separately, so one
        // piece can be recorded for two kinds, such as booster and ice box.
        if (getRemainDropNum(D::DropElementType_ChameleonPieces) > 0 &&
            spawner.checkDropAvailable(D::DropElementType_ChameleonPieces)) {
            recordCreatedDropElement.push_back(D::DropElementType_ChameleonPieces);
            effect = PiecesEffectType::PiecesEffect_Chameleon;
        } else if (checkCreateElement(spawner, D::DropElementType_Booster, boosterLevel)) {
            // The booster table's levels are effect numbers (1 fish, 2 vertical ... 5 colour).
            if (const auto boosterEffect = toPiecesEffectType(boosterLevel)) {
                // Recorded only when the level names an effect. Otherwise the piece stays as it
                // was and the booster's quota and gap are not spent.
                recordCreatedDropElement.push_back(D::DropElementType_Booster);
                effect = *boosterEffect;
            }
        }
        if (checkCreateElement(spawner, D::DropElementType_IceBox, iceBoxLevel)) {
            recordCreatedDropElement.push_back(D::DropElementType_IceBox);
            withIceBox = true;
        }
    }

    Pieces* pieces = _level.createPiecesAtColumnRow(column, row, colour, effect, piecesLevel);
    if (pieces == nullptr) {
        return;
    }
    // It enters from one cell upstream of the spawner.
    const CoordinateInt d = _level.getMoveDirection(column, row);
    // Only the drawn position is shifted; the piece belongs to the spawner's cell. With a move
    // direction of (0, -1), a spawner at column 4, row 8 starts it at the point of column 4, row
    // 9. Set before the hook, which may adjust it to follow a piece ahead.
    pieces->CurrentPos = _level.pointForColumnRow(column - d.column, row - d.row);
    if (DropVersionCode == 1) {
        piecesIntoDropping(*pieces, DropType::DropType_Vertical, false, true);
    } else {
        piecesStartingMove(*pieces, d);
    }

    if (!withIceBox) {
        if (host_ != nullptr) {
            host_->tryAddMarkOnPieces(*pieces);
        }
    } else if (ItemBase* iceBox = _level.createElementAtColumnRow(column, row, MyElement::Ele_IceBox,
                                                                  iceBoxLevel, 0, 0, 0, 0)) {
        // Copied after the drop hook has run, so the box starts exactly where the piece does,
        // including any adjustment made there.
        iceBox->CurrentPos = pieces->CurrentPos;
    }

    // Must precede the loop, which stores totalDropCount as the point from which the next gap is
    // measured.
    spawner.increaseCreateEleCount(1);
    for (const DropElementTypeEnum kind : recordCreatedDropElement) {
        decreaseRemainDropNum(kind);
        spawner.increaseSumElementDrop(kind);
        // Clears the used gap, so getCreateElementInterval draws a new one at the next attempt.
        spawner.setIntervalWithElementDrop(kind, -1);
        spawner.setTotalDropWhenLastDrop(kind, spawner.totalDropCount);
        if (kind == D::DropElementType_ChameleonPieces) {
            // The level's own counts have to fall as well, because updateRemainDropNum reads them
            // again for the next batch and would otherwise grant the same drops twice.
            --_level.NeedCreateChameleonNum;
        } else if (kind == D::DropElementType_Collect) {
            --_level.NeedCreateCollectNum;
            ++_level.collectCurrentList[MatchDataPool::getCollectMissionTypeOfPiecesType(colour)];
        }
    }
}

// Copies the item riding on a piece for that piece's copy, and returns the pair of original and
// new item, or an empty result when nothing is copied. The copied piece must already have its
// column, row and position, since the new item takes them over.
DropControlBase::RidingCopy DropControlBase::copyRidingItem(CoordinateInt cell, const Pieces& original,
                                                            Pieces& copy) {
    const MatchItem* stack = _level.getItemsAtColumnRow(cell.column, cell.row);
    // Only the top item of the cell is considered. It must be attached to this very piece and have
    // no match state, so an item belonging to another piece is not duplicated.
    ItemBase* top = stack != nullptr ? stack->getTopOrderItem() : nullptr;
    if (top == nullptr || !top->isAttachPieces() || !top->isMatchStateNone() ||
        top->attachedPieces().get() != &original) {
        return {};
    }
    MatchUUIDCreator& ids = _level.uuidCreator();
    ItemBase* itemCopy = nullptr;
    // Fly and ice box are the two kinds copied, each with its current level. Another attached kind
    // leaves itemCopy null and gives the empty result.
    if (top->ElementType() == MyElement::Ele_Fly) {
        auto* fly = _level.adopt(std::make_unique<ItemFly>(ids, top->ItemLevel()));
        fly->AttachPieces = PiecesRef(&copy);
        itemCopy = fly;
    } else if (top->ElementType() == MyElement::Ele_IceBox) {
        auto* box = _level.adopt(std::make_unique<ItemIceBox>(ids, top->ItemLevel()));
        box->AttachPieces = PiecesRef(&copy);
        itemCopy = box;
    }
    if (itemCopy != nullptr) {
        itemCopy->Column = copy.Column;
        itemCopy->Row = copy.Row;
        itemCopy->CurrentPos = copy.CurrentPos;
        return RidingCopy{top, itemCopy};
    }
    return {};
}

}  // namespace m3
