/*
 * Places obstacle elements on the board, or raises existing ones, through one shared flow steered
 * by a constant table. SkillHandlerPlaceElement raises, places, adjusts the chocolate target,
 * posts the message and finally deletes replaced pieces, reading its choices from kind_. The
 * SkillHandlerPlacing template looks up the table row for its skill type at compile time and
 * supplies postMessage, which hands the elements over in their own type. elementList_ ties the
 * steps together: its size is both the count used up so far and the test for success.
 */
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

// Caps raised elements as well as the starting level of new ones; an element already at this level
// is not raised.
constexpr std::int32_t kTopElementLevel = 5;

// The registry's items as the kind's model type.
template <class Item>
void typedList(const std::vector<ItemBase*>& items, std::vector<Item*>& out) {
    // The casts are unchecked, so Item must be the class that the kind's element is really made
    // of.
    out.clear();
    for (ItemBase* item : items) {
        out.push_back(static_cast<Item*>(item));
    }
}

}  // namespace

// maxCreateCount is still 0 after this constructor; the derived one fills in both limits.
SkillHandlerPlaceElement::SkillHandlerPlaceElement(MatchDataPool& level, std::int32_t fixedHandleStep,
                                                   const Kind& kind)
    : SkillHandlerBase(kind.type, level, fixedHandleStep), kind_(kind) {}

bool SkillHandlerPlaceElement::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) {
        return false;
    }
    // Both lists must start empty, because raiseExisting and placeNew append to them and count
    // elementList_ against maxCreateCount.
    elementList_.clear();
    deletePiecesList_.clear();
    if (kind_.raisesFirst) {
        raiseExisting();
    }
    // Placing gets only what raising left over. With a maxCreateCount of 3 and two elements that
    // can be raised, two are raised and one is placed.
    if (static_cast<std::int32_t>(elementList_.size()) < maxCreateCount) {
        placeNew();
    }
    // Has to come before elementList_ is cleared, since the target grows by the size of that list.
    if (kind_.countsAllChocolate) {
        raiseChocolateTarget();
    }
    const bool success = !elementList_.empty();
    postMessage(success);
    elementList_.clear();
    for (Pieces* pieces : deletePiecesList_) {
        level.deletePieces(pieces);
    }
    deletePiecesList_.clear();
    // successWait is a pointer to a MatchConfig member, so each table row picks its own configured
    // time without a switch.
    needTime = waitFor(success, level.config().*kind_.successWait);
    return true;
}

// Kinds that do not raise start at level 1. The others start at the upgrade level, cut off at the
// top: 3 gives 3, and 9 gives 5.
std::int32_t SkillHandlerPlaceElement::newLevel() const {
    if (!kind_.raisesFirst) {
        return 1;
    }
    return std::min(maxUpgradeLevel, kTopElementLevel);
}

// Works from the level's whole element list, without the match zone limits that placeNew keeps to.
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
        // Taking the element out of the candidates keeps it from being drawn again in this firing.
        // One at level 3 with an upgrade of 4 ends at 5, not 7.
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

// Tests only the cell and its items; which piece may stand there is decided in placeNew. A cell
// without a MatchItem never fits.
bool SkillHandlerPlaceElement::cellFits(std::int32_t column, std::int32_t row) const {
    const MatchItem* items = level.getItemsAtColumnRow(column, row);
    if (items == nullptr || items->isHaveTopOrderItem() ||
        items->isHaveFixedItem(MyElement::Ele_Marshmallow_Lump) ||
        items->isHaveFixedItem(MyElement::Ele_PiecesCreate) || !level.isMatchValidAtColumnRow(column, row)) {
        return false;
    }
    // PieceUncovered accepts a cell that holds a pieces-layer item, the other two rules do not.
    // TileFree asks for a tile and leaves open whether a piece is there.
    switch (kind_.rule) {
        case CellRule::PieceUncovered: return level.getPiecesWithPos(column, row) != nullptr;
        case CellRule::PieceFree:
            return level.getPiecesWithPos(column, row) != nullptr && !items->isHavePiecesOrderItem();
        case CellRule::TileFree:
            return level.isExistTileAtColumnRow(column, row) && !items->isHavePiecesOrderItem();
    }
    return false;
}

// Sorts the fitting cells into two groups by their occupant, then uses up the first group before
// touching the second.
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
                // A plain piece has a base colour and no effect. Any other piece counts as special
                // if it can be swapped into a match directly; otherwise its cell is left out.
                if (pieces->isBaseColorTypePieces() && pieces->isEffectNone()) {
                    occupant = Occupant::PlainPiece;
                } else if (pieces->couldSwapMatchDirectly()) {
                    occupant = Occupant::SpecialPiece;
                } else {
                    continue;
                }
            }
            // An occupant that matches neither group is dropped, such as a special piece for snow.
            // Colour stones name the plain piece twice, so their second group stays empty.
            if (occupant == kind_.group1) {
                group1_.emplace_back(c, r);
            } else if (occupant == kind_.group2 && kind_.group2 != kind_.group1) {
                group2_.emplace_back(c, r);
            }
        }
    }
    std::vector<CoordinateInt>* groups[] = {&group1_, &group2_};
    std::size_t group = 0;
    // With a maxCreateCount of 5, three plain cells and four special ones, chocolate takes all
    // three plain cells and then two special ones.
    while (static_cast<std::int32_t>(elementList_.size()) < maxCreateCount && group < 2) {
        std::vector<CoordinateInt>& cells = *groups[group];
        const std::int32_t index = cells.empty() ? -1 : randomGetPos(cells);
        if (index < 0) {
            ++group;
            continue;
        }
        // Held by reference, because the entry itself is blanked at the end of the round.
        CoordinateInt& cell = cells[static_cast<std::size_t>(index)];
        Pieces* pieces = level.getPiecesWithPos(cell.column, cell.row);
        // The piece is only noted here and stays on the board until the message has been posted.
        // An empty cell has none to note.
        if (kind_.deletesPiece && pieces != nullptr) {
            deletePiecesList_.push_back(pieces);
        }
        // A colour stone takes over the colour of the piece it replaces; the other elements get 0.
        const std::int32_t option = kind_.element == MyElement::Ele_ColourStone && pieces != nullptr
                                        ? static_cast<std::int32_t>(pieces->PiecesType.get())
                                        : 0;
        if (ItemBase* made = level.createElementAtColumnRow(cell.column, cell.row, kind_.element, newLevel(),
                                                            option, 0, 0, 0)) {
            elementList_.push_back(made);
        }
        // The cell is used up even when no element was made, so a failed creation cannot be
        // retried forever. It does not count towards maxCreateCount.
        cell = CoordinateInt(-1, -1);
    }
}

// Keeps a level that wants all chocolate removed in step with the new chocolate: a target of 10
// with three placed becomes 13. Does nothing if the mission has no target entry.
void SkillHandlerPlaceElement::raiseChocolateTarget() {
    std::int32_t* target = level.missionTargetList.tryGet(MissionTypeEnum::Mission_Chocolate);
    if (level.NeedRemoveAllChocolate && target != nullptr && !elementList_.empty()) {
        // Saturates: the target may already have been raised to the top from outside.
        *target = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{*target} + static_cast<std::int64_t>(elementList_.size()),
                                   std::numeric_limits<std::int32_t>::max()));
    }
}

// ---- Kinds ----

namespace {

using Rule = SkillHandlerPlaceElement::CellRule;
using Occ = SkillHandlerPlaceElement::Occupant;
using Kind = SkillHandlerPlaceElement::Kind;

using T = SkillTypeEnum;
using E = MyElement;

// One row a kind: type, element, cells, groups 1 and 2, deletes the piece, raises first, wait,
// counts towards every chocolate.
// clang-format off
constexpr Kind kPlacingKinds[] = {
    {T::SkillType_Create_Vine,        E::Ele_Vine,        Rule::PieceUncovered, Occ::PlainPiece, Occ::SpecialPiece, false, false, &MatchConfig::Cof_Time_Skill_VineCreate,        false},
    {T::SkillType_Create_Chocolate,   E::Ele_Chocolate,   Rule::PieceFree,      Occ::PlainPiece, Occ::SpecialPiece, true,  false, &MatchConfig::Cof_Time_Skill_ChocolateCreate,   true},
    {T::SkillType_Create_ColourStone, E::Ele_ColourStone, Rule::PieceFree,      Occ::PlainPiece, Occ::PlainPiece,   true,  false, &MatchConfig::Cof_Time_Skill_ColourStoneCreate, false},
    {T::SkillType_Upgrade_Snow,       E::Ele_Snow,        Rule::TileFree,       Occ::NoPiece,    Occ::PlainPiece,   true,  true,  &MatchConfig::Cof_Time_Skill_SnowCakeUpgrade,   false},
    {T::SkillType_Upgrade_Honey,      E::Ele_Honey,       Rule::TileFree,       Occ::NoPiece,    Occ::PlainPiece,   false, true,  &MatchConfig::Cof_Time_Skill_HoneyUpgrade,      false},
    {T::SkillType_Upgrade_IceBrick,   E::Ele_IceBrick,    Rule::TileFree,       Occ::NoPiece,    Occ::PlainPiece,   false, true,  &MatchConfig::Cof_Time_Skill_IceBrickUpgrade,   false},
};
// clang-format on

constexpr const Kind& placingKind(SkillTypeEnum type) {
    // Constant evaluation cannot get past a throw, so a skill type without a table row stops the
    // build instead of failing in play.
    for (const Kind& kind : kPlacingKinds) {
        if (kind.type == type) {
            return kind;
        }
    }
    throw "a placing kind without a row";  // only ever evaluated at compile time
}

template <SkillTypeEnum Type>
constexpr const Kind& kPlacingKind = placingKind(Type);

// Where each kind's message takes the list of the elements it placed or raised.
struct PlacedList {
    // Each overload returns a reference to the message's own pointer field, so postMessage can
    // assign through it whatever the field is called.
    static auto& of(MsgSkillVineHandle& msg) { return msg.createdVineList; }
    static auto& of(MsgSkillChocolateCreate& msg) { return msg.createdChocoalteList; }
    static auto& of(MsgSkillColourStoneCreate& msg) { return msg.createdColourStoneList; }
    static auto& of(MsgSkillSnowUpgrade& msg) { return msg.upgradeSnowList; }
    static auto& of(MsgSkillHoneyUpgrade& msg) { return msg.upgradeHoneyList; }
    static auto& of(MsgSkillIceBrickUpgrade& msg) { return msg.upgradeIceBrickList; }
};

}  // namespace

template <SkillTypeEnum Type, class Item, class Msg>
SkillHandlerPlacing<Type, Item, Msg>::SkillHandlerPlacing(MatchDataPool& level, std::int32_t fixedHandleStep,
                                                          std::int32_t maxCreateCount_,
                                                          std::int32_t maxUpgradeLevel_)
    : SkillHandlerPlaceElement(level, fixedHandleStep, kPlacingKind<Type>) {
    maxCreateCount = maxCreateCount_;
    maxUpgradeLevel = maxUpgradeLevel_;
}

// Copies the elements into placed_ because the message wants a list of Item pointers, not ItemBase
// pointers. The message points at this member, which is emptied straight after posting.
template <SkillTypeEnum Type, class Item, class Msg>
void SkillHandlerPlacing<Type, Item, Msg>::postMessage(bool success) {
    typedList(elementList_, placed_);
    Msg msg;
    msg.success = success;
    PlacedList::of(msg) = &placed_;
    // The kinds that replace pieces name them; their messages carry the list.
    if constexpr (requires { msg.deletePiecesList; }) {
        msg.deletePiecesList = &deletePiecesList_;
    }
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    placed_.clear();
}

// The header declares these instantiations extern and the member definitions live here, so a new
// kind needs a line here as well as a table row and a PlacedList overload.
template class SkillHandlerPlacing<SkillTypeEnum::SkillType_Create_Vine, ItemVine, MsgSkillVineHandle>;
template class SkillHandlerPlacing<SkillTypeEnum::SkillType_Create_Chocolate, ItemChocolate,
                                   MsgSkillChocolateCreate>;
template class SkillHandlerPlacing<SkillTypeEnum::SkillType_Create_ColourStone, ItemColourStone,
                                   MsgSkillColourStoneCreate>;
template class SkillHandlerPlacing<SkillTypeEnum::SkillType_Upgrade_Snow, ItemSnowCake, MsgSkillSnowUpgrade>;
template class SkillHandlerPlacing<SkillTypeEnum::SkillType_Upgrade_Honey, ItemHoney, MsgSkillHoneyUpgrade>;
template class SkillHandlerPlacing<SkillTypeEnum::SkillType_Upgrade_IceBrick, ItemIceBrick,
                                   MsgSkillIceBrickUpgrade>;

}  // namespace m3
