/*
 * Opens matched gift pieces: each one waiting in the level's giftPiecesMatchNoneHandleList is
 * deleted, an entry is drawn by weight from giftRandomDataList, and its contents are made on the
 * freed cell. update drives this, first running down the hold and then emptying the list, which
 * starts a new hold; handleComplete stays false until list and hold are both done. createPiece and
 * createElement refuse cells or layers that are taken and record what they make in createdList_,
 * which is posted once per drawn gift.
 */
#include "engine/elements/GiftPiecesControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/GiftPiecesRandomEle.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace m3 {

namespace {

using E = MyElement;
using PE = PiecesEffectType;
using PT = PiecesType;

// Seconds. Repeated float subtraction rarely ends on exactly zero, so a rest this small counts as
// finished.
constexpr float kWaitEpsilon = 0.001f;

// A negative weight in a file counts as none, so the walk below never runs past the draw.
std::int32_t weightOf(const GiftPiecesRandomEle& entry) {
    return std::max(0, entry.probability);
}

// The sum as the draw's range: bounded so that sum - 1 stays an int.
std::int32_t boundedSum(std::int64_t sum) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

// Each kind accepted here needs a case in getEffectTypeWithEleType, or its draw would end as
// PiecesEffect_None.
bool isEffectEntry(MyElement type) {
    return type == E::Ele_Horizontal || type == E::Ele_Vectical || type == E::Ele_Bomb ||
           type == E::Ele_Color || type == E::Ele_Fish;
}

// Kinds that shape the board itself (holes, spawners, portals, roads, belts, curtains, cell
// marks): the level places them; a gift never makes them during play.
bool isBoardStructure(MyElement type) {
    switch (type) {
        case E::Ele_Hole:
        case E::Ele_Empty:
        case E::Ele_PiecesCreate:
        case E::Ele_Transmit_In:
        case E::Ele_Transmit_Out:
        case E::Ele_RandomBearPos:
        case E::Ele_TransBoard:
        case E::Ele_RoadLine:
        case E::Ele_RoadFinal:
        case E::Ele_Curtain:
        case E::Ele_CollectionCreatePos:
        case E::Ele_Init:
        case E::Ele_None: return true;
        default: return false;
    }
}

}  // namespace

// The hold is reduced before the gifts are opened, so a hold started in this call keeps its full
// length until the next one. With 0.02 left and steps of 0.016 it drops to 0.004, still running,
// and then to -0.012, which ends it.
void GiftPiecesControl::update(float dTime) {
    if (giftPiecesMatchWaitTime > kWaitEpsilon) {
        giftPiecesMatchWaitTime -= dTime;
    }
    handleGiftPiecesRandomCreate();
    sleepIfIdle(level.elementsRecorded());
}

// Uses the same two conditions as handleComplete, so the control does not count as idle while a
// gift waits or the hold runs.
bool GiftPiecesControl::isUpdateIdle() const {
    return level.giftPiecesMatchNoneHandleList.empty() && !(giftPiecesMatchWaitTime > kWaitEpsilon);
}

bool GiftPiecesControl::handleComplete() {
    return level.giftPiecesMatchNoneHandleList.empty() && giftPiecesMatchWaitTime <= kWaitEpsilon;
}

// Chameleon is mapped here but left out of isEffectEntry, so randomEffectTypeUnderEle never puts
// one under an element.
PiecesEffectType GiftPiecesControl::getEffectTypeWithEleType(MyElement eleType) {
    switch (eleType) {
        case E::Ele_Horizontal: return PE::PiecesEffect_Horizontal;
        case E::Ele_Vectical: return PE::PiecesEffect_Vertical;
        case E::Ele_Bomb: return PE::PiecesEffect_Bomb;
        case E::Ele_Color: return PE::PiecesEffect_Color;
        case E::Ele_Chameleon: return PE::PiecesEffect_Chameleon;
        case E::Ele_Fish: return PE::PiecesEffect_Fish;
        default: return PE::PiecesEffect_None;
    }
}

// Draws among the table's effect entries only, with their weights taken relative to each other.
PiecesEffectType GiftPiecesControl::randomEffectTypeUnderEle() {
    std::int64_t total = 0;
    for (const GiftPiecesRandomEle& entry : level.giftRandomDataList) {
        if (isEffectEntry(entry.type)) {
            total += weightOf(entry);
        }
    }
    // Without a weighted effect entry the piece stays plain, and no random number is used up.
    if (total <= 0) {
        return PE::PiecesEffect_None;
    }
    std::int32_t a = level.RandomInt(0, boundedSum(total) - 1);
    for (const GiftPiecesRandomEle& entry : level.giftRandomDataList) {
        // Skipped entries must not reduce the draw either, since their weights are not part of
        // total.
        if (!isEffectEntry(entry.type)) {
            continue;
        }
        if (a < weightOf(entry)) {
            return getEffectTypeWithEleType(entry.type);
        }
        a -= weightOf(entry);
    }
    return PE::PiecesEffect_None;
}

void GiftPiecesControl::handleGiftPiecesRandomCreate() {
    std::vector<PiecesRef>& waiting = level.giftPiecesMatchNoneHandleList;
    if (waiting.empty()) {
        return;
    }
    std::int64_t sum = 0;
    for (const GiftPiecesRandomEle& entry : level.giftRandomDataList) {
        sum += weightOf(entry);
    }
    MsgDispatch& dispatch = level.context().msgDispatch();
    // Indexed: contents created below never join this list, but keep the walk independent of it.
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        Pieces* gift = waiting[i].get();
        if (gift == nullptr) {
            continue;  // freed already; nothing is left to open
        }
        // Copied before the deletion, after which the gift may no longer be read. The deletion
        // itself has to come before the contents are made, because createPiece refuses a cell that
        // still holds a piece.
        const std::int32_t column = gift->Column;
        const std::int32_t row = gift->Row;
        level.deletePieces(gift);
        std::int32_t b = level.RandomInt(0, boundedSum(sum) - 1);
        const GiftPiecesRandomEle* taken = nullptr;
        // Each entry owns a stretch of the draw as long as its weight. With weights 20, 0 and 30 a
        // draw of 20 fails the first and becomes 0, fails the second because 0 < 0 is false, and
        // takes the third.
        for (const GiftPiecesRandomEle& entry : level.giftRandomDataList) {
            if (b < weightOf(entry)) {
                // Points into the level's table, so that table must not change while the contents
                // are being made.
                taken = &entry;
                break;
            }
            b -= weightOf(entry);
        }
        if (taken == nullptr) {
            continue;  // the cell stays empty
        }
        createdList_.clear();
        createGiftContents(*taken, column, row);
        // Posted even when nothing could be made, then with an empty list. The message carries
        // only a pointer to createdList_, which is cleared right after, so a receiver copies
        // whatever it wants to keep.
        MsgGiftPiecesMatch msg;
        msg.newCreateList = &createdList_;
        dispatch.postMsg(msg.MsgType, msg);
        createdList_.clear();
    }
    // One hold for the whole batch, replacing whatever was left of an earlier one.
    giftPiecesMatchWaitTime = level.config().Cof_PiecesCombineTime;
    waiting.clear();
}

void GiftPiecesControl::createGiftContents(const GiftPiecesRandomEle& entry, std::int32_t column,
                                           std::int32_t row) {
    const std::int32_t entryLevel = entry.level;
    switch (entry.type) {
        case E::Ele_Horizontal:
        case E::Ele_Vectical:
        case E::Ele_Bomb:
        case E::Ele_Color:
        case E::Ele_Fish: {
            // Drawn before the cell is tested, so a random number is used even if createPiece then
            // refuses.
            const PT colour = randomColour();
            if (Pieces* made = createPiece(column, row, colour, getEffectTypeWithEleType(entry.type), 0)) {
                made->piecesIntoCombining();
            }
            break;
        }
        case E::Ele_Vine:
        case E::Ele_Fly:
        case E::Ele_IceBrick:
        case E::Ele_IceBox: {
            // Colour and effect are drawn in separate statements because C++ does not fix the
            // order in which arguments are evaluated; the order of draws decides the results for a
            // given random sequence.
            const PT colour = randomColour();
            const PE effect = randomEffectTypeUnderEle();
            // The element goes with the new piece: if another piece holds the cell, neither is
            // made.
            if (createPiece(column, row, colour, effect, 0) != nullptr) {
                createElement(column, row, entry.type, entryLevel);
            }
            break;
        }
        case E::Ele_Liquorice:
            createPiece(column, row, PT::PiecesType_Liquorice, PE::PiecesEffect_None, entryLevel);
            break;
        case E::Ele_Chameleon: createPiece(column, row, randomColour(), PE::PiecesEffect_Chameleon, 0); break;
        case E::Ele_Chocolate:
        case E::Ele_WhiteChoc:
            // Counters and target move only for an element that was really placed, so a refused
            // one is not counted.
            if (createElement(column, row, entry.type, entryLevel) != nullptr) {
                if (entry.type == E::Ele_Chocolate) {
                    ++level.CreateChocolateNum;
                } else {
                    ++level.CreateWhiteChocNum;
                }
                if (level.NeedRemoveAllChocolate) {
                    raiseChocolateTarget();
                }
            }
            break;
        case E::Ele_ColourStone: {
            const PT colour = randomColour();
            // The stone's colour travels as the element's first option.
            createElement(column, row, entry.type, entryLevel, static_cast<std::int32_t>(colour));
            break;
        }
        case E::Ele_Marshmallow_Lump:
            // The lump is made at level 1 whatever the entry says. An entry of level 2 means a
            // lump with a coloured piece and a net of level 1 as well, and the net is left out
            // when the piece was refused.
            if (createElement(column, row, entry.type, 1) != nullptr) {
                ++level.CreateMarshmallowNum;
                if (entryLevel == 2) {
                    const PT colour = randomColour();
                    const PE effect = randomEffectTypeUnderEle();
                    if (createPiece(column, row, colour, effect, 0) != nullptr) {
                        createElement(column, row, E::Ele_Marshmallow_Net, 1);
                    }
                }
            }
            break;
        case E::Ele_Waltnut:
            createPiece(column, row, PT::PiecesType_Walnut, PE::PiecesEffect_None, entryLevel);
            break;
        case E::Ele_Coin: createPiece(column, row, PT::PiecesType_Coin, PE::PiecesEffect_None, 0); break;
        // Board structures and multi-cell kinds drawn from the table also land here, and
        // createElement turns them down; the gift is then spent without contents.
        default: createElement(column, row, entry.type, entryLevel); break;
    }
}

PiecesType GiftPiecesControl::randomColour() {
    // When the level offers no colour the piece becomes PiecesType_A, so callers always get a
    // usable type.
    return level.randomGetPiecesType(true, PT::PiecesType_None).value_or(PT::PiecesType_A);
}

Pieces* GiftPiecesControl::createPiece(std::int32_t column, std::int32_t row, PiecesType type,
                                       PiecesEffectType effect, std::int32_t pieceLevel) {
    if (!level.isValidColumnRow(column, row) || level.getPiecesWithPos(column, row) != nullptr) {
        return nullptr;  // a piece moved in meanwhile: it keeps its cell
    }
    Pieces* made = level.createPiecesAtColumnRow(column, row, type, effect, pieceLevel);
    if (made != nullptr) {
        createdList_.push_back(made);
    }
    return made;
}

BlockBase* GiftPiecesControl::createElement(std::int32_t column, std::int32_t row, MyElement type,
                                            std::int32_t elementLevel, std::int32_t option1) {
    if (isBoardStructure(type)) {
        return nullptr;
    }
    // Asked before anything is built, so a refusal leaves nothing to undo. A drill, for example,
    // covers two cells and is rejected.
    level.getElementFootprint(column, row, type, elementLevel, option1, footprint_);
    if (footprint_.size() != 1) {
        return nullptr;  // a gift fills its own cell with an element, nothing more
    }
    MatchItem* stack = level.getItemsAtColumnRow(column, row);
    if (stack == nullptr) {
        return nullptr;
    }
    // The layers are noted before the creation, as this is how a displaced item is recognised
    // afterwards.
    const std::array<ItemBase*, 3> before = {stack->getBottomOrderItem(), stack->getPiecesOrderItem(),
                                             stack->getTopOrderItem()};
    ItemBase* made = level.createElementAtColumnRow(column, row, type, elementLevel, option1, 0, 0, 0);
    if (made == nullptr) {
        return nullptr;
    }
    const std::array<ItemBase*, 3> after = {stack->getBottomOrderItem(), stack->getPiecesOrderItem(),
                                            stack->getTopOrderItem()};
    for (std::size_t k = 0; k < before.size(); ++k) {
        // An empty layer may be filled, but a held one must keep its item. If the bottom layer
        // held an item and now holds the new element, the new one is deleted first and the old one
        // is then put back on the cell.
        if (before[k] != nullptr && after[k] != before[k]) {
            // The new element took a layer that was held: undo it, so nothing is left
            // registered off the board.
            level.deleteItem(made);
            level.addItemAtColumnRow(*before[k], column, row);
            return nullptr;
        }
    }
    // Recorded only after the layer check, so the posted list never points to an element that was
    // undone.
    createdList_.push_back(made);
    return made;
}

// A chocolate made in play adds one to what the mission asks for. The update message carries an
// empty record list, as only the target has changed.
void GiftPiecesControl::raiseChocolateTarget() {
    ++level.missionTargetList[MissionTypeEnum::Mission_Chocolate];
    MsgMissionUpdate msg;
    msg.recordList = &noRecords_;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

}  // namespace m3
