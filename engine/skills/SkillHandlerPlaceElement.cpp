#include "engine/skills/SkillHandlerPlaceElement.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemChocolate.h"
#include "engine/items/ItemColourStone.h"
#include "engine/items/ItemHoney.h"
#include "engine/items/ItemIceBrick.h"
#include "engine/items/ItemSnowCake.h"
#include "engine/items/ItemVine.h"

#include <algorithm>
#include <limits>

namespace m3 {

namespace {

constexpr std::int32_t kTopElementLevel = 5;

// The registry's items as the kind's model type.
template <class Item>
void typedList(const std::vector<ItemBase*>& items, std::vector<Item*>& out) {
    out.clear();
    for (ItemBase* item : items) {
        out.push_back(static_cast<Item*>(item));
    }
}

}  // namespace

SkillHandlerPlaceElement::SkillHandlerPlaceElement(SkillTypeEnum type, MatchDataPool& level,
                                                   std::int32_t fixedHandleStep, const Kind& kind)
    : SkillHandlerBase(type, level, fixedHandleStep), kind_(kind) {}

bool SkillHandlerPlaceElement::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) {
        return false;
    }
    elementList_.clear();
    deletePiecesList_.clear();
    if (kind_.raisesFirst) {
        raiseExisting();
    }
    if (static_cast<std::int32_t>(elementList_.size()) < maxCreateCount) {
        placeNew();
    }
    afterPlacing();
    const bool success = !elementList_.empty();
    postMessage(success);
    elementList_.clear();
    for (Pieces* pieces : deletePiecesList_) {
        level.deletePieces(pieces);
    }
    deletePiecesList_.clear();
    needTime = waitFor(success, successWait());
    return true;
}

std::int32_t SkillHandlerPlaceElement::newLevel() const {
    if (!kind_.raisesFirst) {
        return 1;
    }
    return std::min(maxUpgradeLevel, kTopElementLevel);
}

void SkillHandlerPlaceElement::raiseExisting() {
    raiseCandidates_.clear();
    if (const auto* list = level.getElementList(kind_.element)) {
        for (const BlockRef<BlockBase>& ref : *list) {
            auto* item = static_cast<ItemBase*>(ref.get());
            if (item != nullptr && item->ItemLevel() <= kTopElementLevel - 1) {
                raiseCandidates_.push_back(item);
            }
        }
    }
    while (static_cast<std::int32_t>(elementList_.size()) < maxCreateCount) {
        ItemBase* item = randomTakeOut(raiseCandidates_);
        if (item == nullptr) {
            break;
        }
        // Summed wide: the upgrade level comes from outside and may be huge.
        item->setItemLevel(static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{item->ItemLevel()} + maxUpgradeLevel, kTopElementLevel)));
        elementList_.push_back(item);
    }
    raiseCandidates_.clear();
}

bool SkillHandlerPlaceElement::cellFits(std::int32_t column, std::int32_t row) const {
    const MatchItem* items = level.getItemsAtColumnRow(column, row);
    if (items == nullptr || items->isHaveTopOrderItem() ||
        items->isHaveFixedItem(MyElement::Ele_Marshmallow_Lump) ||
        items->isHaveFixedItem(MyElement::Ele_PiecesCreate) || !level.isMatchValidAtColumnRow(column, row)) {
        return false;
    }
    switch (kind_.rule) {
        case CellRule::PieceUncovered: return level.getPiecesWithPos(column, row) != nullptr;
        case CellRule::PieceFree:
            return level.getPiecesWithPos(column, row) != nullptr && !items->isHavePiecesOrderItem();
        case CellRule::TileFree:
            return level.isExistTileAtColumnRow(column, row) && !items->isHavePiecesOrderItem();
    }
    return false;
}

void SkillHandlerPlaceElement::placeNew() {
    group1_.clear();
    group2_.clear();
    const BoardGlobals& g = level.boardGlobals();
    for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
        for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
            if (!cellFits(c, r)) {
                continue;
            }
            const Pieces* pieces = level.getPiecesWithPos(c, r);
            Occupant occupant = Occupant::NoPiece;
            if (pieces != nullptr) {
                if (pieces->isBaseColorTypePieces() && pieces->isEffectNone()) {
                    occupant = Occupant::PlainPiece;
                } else if (pieces->couldSwapMatchDirectly()) {
                    occupant = Occupant::SpecialPiece;
                } else {
                    continue;
                }
            }
            if (occupant == kind_.group1) {
                group1_.emplace_back(c, r);
            } else if (occupant == kind_.group2 && kind_.group2 != kind_.group1) {
                group2_.emplace_back(c, r);
            }
        }
    }
    std::vector<CoordinateInt>* groups[] = {&group1_, &group2_};
    std::size_t group = 0;
    while (static_cast<std::int32_t>(elementList_.size()) < maxCreateCount && group < 2) {
        std::vector<CoordinateInt>& cells = *groups[group];
        const std::int32_t index = cells.empty() ? -1 : randomGetPos(cells);
        if (index < 0) {
            ++group;
            continue;
        }
        CoordinateInt& cell = cells[static_cast<std::size_t>(index)];
        Pieces* pieces = level.getPiecesWithPos(cell.column, cell.row);
        if (kind_.deletesPiece && pieces != nullptr) {
            deletePiecesList_.push_back(pieces);
        }
        const std::int32_t option = kind_.element == MyElement::Ele_ColourStone && pieces != nullptr
                                        ? static_cast<std::int32_t>(pieces->PiecesType.get())
                                        : 0;
        if (ItemBase* made = level.createElementAtColumnRow(cell.column, cell.row, kind_.element, newLevel(),
                                                            option, 0, 0, 0)) {
            elementList_.push_back(made);
        }
        cell = CoordinateInt(-1, -1);
    }
}

// ---- Kinds ----

SkillHandlerVine::SkillHandlerVine(MatchDataPool& level, std::int32_t fixedHandleStep,
                                   std::int32_t maxCreateCount_)
    : SkillHandlerPlaceElement(SkillTypeEnum::SkillType_Create_Vine, level, fixedHandleStep,
                               {MyElement::Ele_Vine, CellRule::PieceUncovered, Occupant::PlainPiece,
                                Occupant::SpecialPiece, false, false}) {
    maxCreateCount = maxCreateCount_;
}

void SkillHandlerVine::postMessage(bool success) {
    typedList(elementList_, createdVineList);
    MsgSkillVineHandle msg;
    msg.success = success;
    msg.createdVineList = &createdVineList;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    createdVineList.clear();
}

float SkillHandlerVine::successWait() const {
    return level.config().Cof_Time_Skill_VineCreate;
}

SkillHandlerChocolate::SkillHandlerChocolate(MatchDataPool& level, std::int32_t fixedHandleStep,
                                             std::int32_t maxCreateCount_)
    : SkillHandlerPlaceElement(SkillTypeEnum::SkillType_Create_Chocolate, level, fixedHandleStep,
                               {MyElement::Ele_Chocolate, CellRule::PieceFree, Occupant::PlainPiece,
                                Occupant::SpecialPiece, true, false}) {
    maxCreateCount = maxCreateCount_;
}

void SkillHandlerChocolate::afterPlacing() {
    std::int32_t* target = level.missionTargetList.tryGet(MissionTypeEnum::Mission_Chocolate);
    if (level.NeedRemoveAllChocolate && target != nullptr && !elementList_.empty()) {
        // Saturates: the target may already have been raised to the top from outside.
        *target = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{*target} + static_cast<std::int64_t>(elementList_.size()),
                                   std::numeric_limits<std::int32_t>::max()));
    }
}

void SkillHandlerChocolate::postMessage(bool success) {
    typedList(elementList_, createdChocoalteList);
    MsgSkillChocolateCreate msg;
    msg.success = success;
    msg.createdChocoalteList = &createdChocoalteList;
    msg.deletePiecesList = &deletePiecesList_;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    createdChocoalteList.clear();
}

float SkillHandlerChocolate::successWait() const {
    return level.config().Cof_Time_Skill_ChocolateCreate;
}

SkillHandlerColourStone::SkillHandlerColourStone(MatchDataPool& level, std::int32_t fixedHandleStep,
                                                 std::int32_t maxCreateCount_)
    : SkillHandlerPlaceElement(SkillTypeEnum::SkillType_Create_ColourStone, level, fixedHandleStep,
                               {MyElement::Ele_ColourStone, CellRule::PieceFree, Occupant::PlainPiece,
                                Occupant::PlainPiece, true, false}) {
    maxCreateCount = maxCreateCount_;
}

void SkillHandlerColourStone::postMessage(bool success) {
    typedList(elementList_, createdColourStoneList);
    MsgSkillColourStoneCreate msg;
    msg.success = success;
    msg.createdColourStoneList = &createdColourStoneList;
    msg.deletePiecesList = &deletePiecesList_;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    createdColourStoneList.clear();
}

float SkillHandlerColourStone::successWait() const {
    return level.config().Cof_Time_Skill_ColourStoneCreate;
}

SkillHandlerSnow::SkillHandlerSnow(MatchDataPool& level, std::int32_t fixedHandleStep,
                                   std::int32_t maxCreateCount_, std::int32_t maxUpgradeLevel_)
    : SkillHandlerPlaceElement(
          SkillTypeEnum::SkillType_Upgrade_Snow, level, fixedHandleStep,
          {MyElement::Ele_Snow, CellRule::TileFree, Occupant::NoPiece, Occupant::PlainPiece, true, true}) {
    maxCreateCount = maxCreateCount_;
    maxUpgradeLevel = maxUpgradeLevel_;
}

void SkillHandlerSnow::postMessage(bool success) {
    typedList(elementList_, upgradeSnowList);
    MsgSkillSnowUpgrade msg;
    msg.success = success;
    msg.upgradeSnowList = &upgradeSnowList;
    msg.deletePiecesList = &deletePiecesList_;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    upgradeSnowList.clear();
}

float SkillHandlerSnow::successWait() const {
    return level.config().Cof_Time_Skill_SnowCakeUpgrade;
}

SkillHandlerHoney::SkillHandlerHoney(MatchDataPool& level, std::int32_t fixedHandleStep,
                                     std::int32_t maxCreateCount_, std::int32_t maxUpgradeLevel_)
    : SkillHandlerPlaceElement(
          SkillTypeEnum::SkillType_Upgrade_Honey, level, fixedHandleStep,
          {MyElement::Ele_Honey, CellRule::TileFree, Occupant::NoPiece, Occupant::PlainPiece, false, true}) {
    maxCreateCount = maxCreateCount_;
    maxUpgradeLevel = maxUpgradeLevel_;
}

void SkillHandlerHoney::postMessage(bool success) {
    typedList(elementList_, upgradeHoneyList);
    MsgSkillHoneyUpgrade msg;
    msg.success = success;
    msg.upgradeHoneyList = &upgradeHoneyList;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    upgradeHoneyList.clear();
}

float SkillHandlerHoney::successWait() const {
    return level.config().Cof_Time_Skill_HoneyUpgrade;
}

SkillHandlerIceBrick::SkillHandlerIceBrick(MatchDataPool& level, std::int32_t fixedHandleStep,
                                           std::int32_t maxCreateCount_, std::int32_t maxUpgradeLevel_)
    : SkillHandlerPlaceElement(SkillTypeEnum::SkillType_Upgrade_IceBrick, level, fixedHandleStep,
                               {MyElement::Ele_IceBrick, CellRule::TileFree, Occupant::NoPiece,
                                Occupant::PlainPiece, false, true}) {
    maxCreateCount = maxCreateCount_;
    maxUpgradeLevel = maxUpgradeLevel_;
}

void SkillHandlerIceBrick::postMessage(bool success) {
    typedList(elementList_, upgradeIceBrickList);
    MsgSkillIceBrickUpgrade msg;
    msg.success = success;
    msg.upgradeIceBrickList = &upgradeIceBrickList;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    upgradeIceBrickList.clear();
}

float SkillHandlerIceBrick::successWait() const {
    return level.config().Cof_Time_Skill_IceBrickUpgrade;
}

}  // namespace m3
