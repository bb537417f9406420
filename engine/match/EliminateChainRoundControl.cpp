#include "engine/match/EliminateChainRoundControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MatchInfoDef.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/core/MsgBase.h"
#include "engine/core/MsgDispatch.h"
#include "engine/match/MatchControl.h"

#include <algorithm>

namespace m3 {

namespace {

// Covers that let a neighbour hit through to what lies beneath them.
bool isPassingTopItem(const ItemBase& item) {
    const MyElement kind = item.ElementType();
    return kind == MyElement::Ele_Vine || kind == MyElement::Ele_Marshmallow_Net ||
           kind == MyElement::Ele_IceBox;
}

}  // namespace

EliminateChainRoundControl::EliminateChainRoundControl(MatchDataPool& level_, MatchControl& matchControl_)
    : level(level_), matchControl(matchControl_) {}

void EliminateChainRoundControl::handleChainRoundEliminate(
    const std::vector<CreateRoundMatch>& createRoundMatchList) {
    handleRoundMatchList_.clear();
    getHandleRoundMatchWithCreate(createRoundMatchList, handleRoundMatchList_);
    const std::uint64_t matchID = level.uuidCreator().getUUID();
    // By index: a hit may set off more chains' rounds, never this list's.
    for (std::size_t i = 0; i < handleRoundMatchList_.size(); ++i) {
        const HandleRoundMatch entry = handleRoundMatchList_[i];
        fixedPosHappenChainRoundEliminate(entry, matchID);
    }
}

void EliminateChainRoundControl::getHandleRoundMatchWithCreate(
    const std::vector<CreateRoundMatch>& createRoundMatchList,
    std::vector<HandleRoundMatch>& handleRoundMatchList) {
    for (const CreateRoundMatch& created : createRoundMatchList) {
        roundPosList_.clear();
        level.getSingleRoundPos(created.coordinate, roundPosList_, level.ExistFenceThisRound);
        for (const CoordinateInt& pos : roundPosList_) {
            if (checkRoundMatchContainPos(createRoundMatchList, pos) ||
                checkRoundMatchContainPos(handleRoundMatchList, pos)) {
                continue;
            }
            handleRoundMatchList.emplace_back(pos, MatchTypeEnum::MatchType_NormalRound, created.piecesType,
                                              0);
        }
    }
}

BlockBase* EliminateChainRoundControl::fixedPosHappenChainRoundEliminate(const HandleRoundMatch& handleRound,
                                                                         std::uint64_t matchID) {
    const std::int32_t column = handleRound.coordinate.column;
    const std::int32_t row = handleRound.coordinate.row;
    if (!level.isMatchZoneColumnRow(column, row, true) || !level.isMatchValidAtColumnRow(column, row)) {
        return nullptr;
    }
    MatchInfoDef matchInfo(MatchTypeEnum::MatchType_NormalRound, MatchWayEnum::MatchWay_Normal);
    matchInfo.matchUUID = matchID;
    const PiecesType colour = handleRound.piecesType;

    MatchItem* items = level.getItemsAtColumnRow(column, row);
    ItemBase* passingTop = nullptr;
    if (ItemBase* top = items != nullptr ? items->getTopOrderItem() : nullptr) {
        if (top->itemNeedPiecesRoundMatch(colour)) {
            matchControl.itemIntoMatchStart(*top, matchInfo);
            return top;
        }
        if (!isPassingTopItem(*top)) {
            if (top->ElementType() == MyElement::Ele_Fly) {
                // The view shows the fly fending the hit off.
                MsgBase msg(MsgDispatchType::Msg_ItemFlyParry);
                msg.commonData = top->ObjUUID();
                level.context().msgDispatch().postMsg(msg.MsgType, msg);
            }
            return top;
        }
        passingTop = top;
    }

    if (ItemBase* middle = items != nullptr ? items->getPiecesOrderItem() : nullptr) {
        if (!middle->itemNeedPiecesRoundMatch(colour)) {
            return middle;
        }
        matchInfo.matchPiecesType = colour;
        ItemBase* hit = passingTop != nullptr ? passingTop : middle;
        matchControl.itemIntoMatchStart(*hit, matchInfo);
        return hit;
    }

    Pieces* pieces = level.getPiecesWithPos(column, row);
    if (pieces == nullptr) {
        return nullptr;
    }
    if (!isPiecesByChainRoundEliminate(*pieces)) {
        return pieces;
    }
    if (passingTop != nullptr) {
        matchControl.itemIntoMatchStart(*passingTop, matchInfo);
        return passingTop;
    }
    matchControl.tryMakePiecesMatch(pieces, matchInfo);
    return pieces;
}

bool EliminateChainRoundControl::checkRoundMatchContainPos(const std::vector<CreateRoundMatch>& list,
                                                           CoordinateInt pos) {
    return std::any_of(list.begin(), list.end(),
                       [&](const CreateRoundMatch& entry) { return entry.coordinate == pos; });
}

bool EliminateChainRoundControl::checkRoundMatchContainPos(const std::vector<HandleRoundMatch>& list,
                                                           CoordinateInt pos) {
    return std::any_of(list.begin(), list.end(),
                       [&](const HandleRoundMatch& entry) { return entry.coordinate == pos; });
}

bool EliminateChainRoundControl::isPiecesByChainRoundEliminate(const Pieces& pieces) {
    if (pieces.BeInSwapping) {
        return false;
    }
    switch (pieces.PiecesType) {
        case PiecesType::PiecesType_Liquorice:
        case PiecesType::PiecesType_Shell:
        case PiecesType::PiecesType_Coin: return true;
        case PiecesType::PiecesType_JadeRock: return pieces.ItemLevel() <= 1;
        default: return false;
    }
}

void EliminateChainRoundControl::reserveFor(std::size_t cells) {
    handleRoundMatchList_.reserve(cells);
    roundPosList_.reserve(8);  // a cell's neighbours
}

}  // namespace m3
