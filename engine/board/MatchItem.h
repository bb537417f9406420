#pragma once

#include "engine/blocks/BlockMemory.h"
#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MyElement.h"
#include "engine/core/CoordinateInt.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace m3 {

// MatchItem: the item stack of one cell: one item per layer (bottom, pieces, top) plus any
// number of layerless items, with the questions match resolution, the drops and input put to a
// cell. The board model owns the items; the stack only refers to them, and an item that has
// been deleted reads as absent. Pointers returned are borrowed for the call.
// Every change made through these operations moves the board revision on (BoardRevision.h);
// code that writes the layer fields directly must do so too.
class MatchItem {
public:
    // Files the item by its current OrderType: a layer takes it (replacing whatever was there,
    // without notice); a layerless item is appended unless already present, in constant time
    // however many the cell holds.
    void addItem(ItemBase& item);
    void addItems(const std::vector<ItemBase*>& items);  // in list order; null entries skipped
    // Looks in the layer of the item's current OrderType; true only when found there.
    bool removeItem(const ItemBase* item);

    // Bottom, pieces, top, then the others in order. Views ask for it as pieces change in play:
    // the list is block memory.
    BlockVector<ItemBase*> getWholeItems() const;

    ItemBase* getBottomOrderItem() const { return bottomOrderItem.get(); }
    ItemBase* getPiecesOrderItem() const { return piecesOrderItem.get(); }
    ItemBase* getTopOrderItem() const { return topOrderItem.get(); }
    bool isHaveBottomOrderItem() const { return getBottomOrderItem() != nullptr; }
    bool isHavePiecesOrderItem() const { return getPiecesOrderItem() != nullptr; }
    bool isHaveTopOrderItem() const { return getTopOrderItem() != nullptr; }
    bool isNotAnyOrderItem() const;  // no layer occupied; layerless items do not count
    bool isHaveFixedOrderTypeItem(OrderTypeEnum orderType) const;  // false for OrderType_None

    bool isHaveOccupyTerrain() const;     // the pieces-layer or top item fills the cell
    bool isHaveForbidPiecesDrop() const;  // a top item that forbids dropping
    bool isHaveForbidPiecesSwap() const;  // any top item, whatever its flags
    // A fly, ice brick, honey or butter on top; with limitLevel it must have level >= 1.
    bool isHaveForbidPiecesNormalMatch(bool limitLevel) const;
    bool isHaveOverCoverPieces() const;  // ice brick, honey or butter on top
    bool isHavePiecesCreate() const;
    bool isHaveTransmitOut() const;
    bool isHaveCollectionHole() const;

    // The first layerless fence standing on the given side; the fence kind answers
    // fenceDirectionType().
    bool isHaveItemFence(CoordinateInt directionType) const;
    ItemBase* getItemFence(CoordinateInt directionType) const;

    // The first item of the element kind: pieces layer, top, bottom, then the others in order.
    ItemBase* getFixedTypeItem(MyElement itemType) const;
    bool isHaveFixedItem(MyElement itemType) const;

    // Ask the top, pieces-layer and bottom items in that order; true at the first yes.
    bool isHaveNeedEffectMatchItem() const;
    bool isHaveBreakJamSpread() const;
    bool isHaveFishFirstMatchTarget() const;

    // Moves the three layer items (bottom, pieces, top, those present) into removeItems and
    // empties the layers; layerless items stay on the cell.
    void removeAwayWithTransBoard(std::vector<ItemBase*>& removeItems);

    // The item that answers a tap on the cell (the cell arguments are not used), or null.
    ItemBase* getClickRespondItemAtColumnRow(std::int32_t column, std::int32_t row) const;

    void onDelete();  // onDelete on every item, then empties the stack

    // ---- Fields ----
    ItemRef bottomOrderItem;
    ItemRef piecesOrderItem;
    ItemRef topOrderItem;
    BlockVector<ItemRef> otherOrderItemList;  // layerless items, in order of addition, each once

private:
    bool isHaveOtherItemOfKind(MyElement kind) const;
    bool isOtherItem(const ItemBase& item);
    void dropDeletedOtherItems();

    // From a few layerless items on, which ones the list holds, by address; an entry counts
    // only while its ref still names that very item. Rebuilt when the list changed behind our
    // back (its size differs from the one kept).
    static constexpr std::size_t kLinearSearchItems = 8;
    std::unordered_map<const ItemBase*, ItemRef> otherMembers_;
    bool membersKept_ = false;
    std::size_t otherMembersListSize_ = 0;            // the list's size when otherMembers_ was last kept
    std::size_t dropDeletedAt_ = kLinearSearchItems;  // list size at which deleted entries go
};

}  // namespace m3
