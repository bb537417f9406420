#pragma once

#include "engine/blocks/BlockBase.h"
#include "engine/blocks/BlockRef.h"
#include "engine/blocks/ItemTypeEnum.h"
#include "engine/blocks/MatchInfoDef.h"
#include "engine/blocks/Pieces.h"
#include "engine/core/CoordinateInt.h"
#include "engine/core/MatchTypeEnum.h"
#include "engine/core/PiecesType.h"

#include <cstdint>
#include <optional>

namespace m3 {

class ItemBase;
using ItemRef = BlockRef<ItemBase>;  // checked reference to an item that may be deleted

// OrderTypeEnum: the layer of an item in its cell.
enum class OrderTypeEnum : std::int32_t {
    OrderType_None = 0,    // no layer: fences, spawners, transmitters, collection holes ...
    OrderType_Bottom = 1,  // under the piece
    OrderType_Pieces = 2,  // in the place of a piece
    OrderType_Top = 3,     // on top of the piece
};

// ItemBase: everything on a cell that is not a piece. Each element kind overrides the
// questions below in its own subclass; these are the default answers.
class ItemBase : public BlockBase {
public:
    explicit ItemBase(MatchUUIDCreator& uuidCreator);
    ItemBase(MatchUUIDCreator& uuidCreator, ItemTypeEnum itemType, std::int32_t level);

    // ---- Virtual operations ----
    virtual OrderTypeEnum OrderType() const { return orderType; }
    virtual void setOrderType(OrderTypeEnum value) { orderType = value; }
    virtual bool IsForbidPiecesDrop() const { return isForbidPiecesDrop; }  // pieces stay / cannot pass
    virtual void setIsForbidPiecesDrop(bool value) { isForbidPiecesDrop = value; }
    virtual bool IsForbidPiecesSwap() const { return isForbidPiecesSwap; }
    virtual void setIsForbidPiecesSwap(bool value) { isForbidPiecesSwap = value; }
    // Does an effect or board prop striking the cell hit the item (false: it passes by)?
    virtual bool itemNeedEffectMatch() const { return false; }
    // Does a normal match of pieces of this type on a neighbouring cell hit the item?
    virtual bool itemNeedPiecesRoundMatch(PiecesType matchType) const;
    // Does an effect of this kind hitting a neighbouring piece of this type also hit the item?
    virtual bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const;
    virtual bool getBreakJamSpread() const { return false; }       // stops jam spreading here
    virtual bool isFishFirstMatchTarget() const { return false; }  // a fish prefers this cell
    virtual bool isAttachPieces() const { return false; }          // holds a piece moving with it
    virtual float itemMatchProcessTime() const { return 0.0f; }    // seconds in MatchState_Matching
    virtual float itemMatchRecoverTime() const { return 0.0f; }    // seconds of the hit reaction
    // Takes a hit of decreaseLevel levels; true when taken. Default: refused below level 1;
    // breaking at level 0 starts the match, otherwise the hit reaction may start.
    virtual bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo);
    // Starts the hit reaction when at rest and the kind has a recovery time.
    virtual void itemIntoMatchRecover();

    // ---- Kind-specific answers the cell stack needs ----
    // The side of its cell a fence stands on (the fence kind overrides); none for other kinds.
    virtual std::optional<CoordinateInt> fenceDirectionType() const { return std::nullopt; }
    // The piece a fly or ice box holds (those kinds override); none for other kinds.
    virtual PiecesRef attachedPieces() const { return {}; }

    // ---- Fields ----
    ItemTypeEnum ItemType = ItemTypeEnum::ItemType_None;  // item kind code
    bool IsOccupyTerrain = false;                         // fills the cell: no piece stands or passes there
    bool IsForbidPiecesNormalMatch = false;               // keeps the piece under it out of normal matches
    bool EnableWithTransBoard = false;                    // travels with a moving trans board
    std::int32_t MatchBaseScore = 0;                      // score granted when hit
    bool IsMultiLinkItem = false;                         // one cell of an element covering several cells

protected:
    OrderTypeEnum orderType = OrderTypeEnum::OrderType_None;
    bool isForbidPiecesDrop = false;
    bool isForbidPiecesSwap = false;
};

}  // namespace m3
