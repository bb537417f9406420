/*
 * Files one cell's items by layer and answers the engine's questions about them. Adding and
 * removing share one routing step: an order type that names a layer goes to that layer's ref,
 * anything else to the layerless list. Once that list is long enough, an index by address backs
 * the duplicate test, and its flag, recorded size and sweep threshold are kept in step with the
 * list. Queries read through the refs at call time, so an item deleted elsewhere drops out of the
 * answers without being removed first.
 */
#include "engine/board/MatchItem.h"

#include "engine/core/BoardRevision.h"

#include <algorithm>

namespace m3 {

namespace {

// Null means the order type has no layer, which addItem and removeItem take as the sign to use the
// layerless list. Otherwise the pointer leads into the stack itself, so writing through it changes
// the cell.
ItemRef* layerFor(MatchItem& stack, OrderTypeEnum orderType) {
    switch (orderType) {
        case OrderTypeEnum::OrderType_Bottom: return &stack.bottomOrderItem;
        case OrderTypeEnum::OrderType_Pieces: return &stack.piecesOrderItem;
        case OrderTypeEnum::OrderType_Top: return &stack.topOrderItem;
        default: return nullptr;
    }
}

// Accepts null so that the result of a ref's get() can be passed straight in; a deleted item then
// matches no kind.
bool isKind(const ItemBase* item, MyElement kind) {
    return item != nullptr && item->ElementType() == kind;
}

}  // namespace

void MatchItem::addItem(ItemBase& item) {
    board_revision::bump();  // what the cell holds changes; cached scans must look again
    board_revision::noteItemStackChange();
    if (ItemRef* layer = layerFor(*this, item.OrderType())) {
        *layer = ItemRef(&item);
        return;
    }
    // Entries of deleted items go once the list has doubled since the last sweep, so the list
    // does not grow with them and an add stays constant time on average.
    if (otherOrderItemList.size() >= dropDeletedAt_) {
        // The threshold starts at 8, so a ninth layerless add sweeps first; if all eight entries
        // survive, the next sweep waits for 16.
        dropDeletedOtherItems();
    }
    if (isOtherItem(item)) {
        return;
    }
    otherOrderItemList.emplace_back(&item);
    if (membersKept_) {
        // Overwrites rather than inserts, because the entry of a deleted item may still sit under
        // the same address and a plain insert would keep that dead ref.
        otherMembers_.insert_or_assign(&item, otherOrderItemList.back());
        otherMembersListSize_ = otherOrderItemList.size();
    }
}

// Chooses between a linear search and the index. With eight entries and no index yet, the index is
// built from the live refs; later calls go straight to the lookup as long as the recorded size
// matches the list.
bool MatchItem::isOtherItem(const ItemBase& item) {
    if (!membersKept_ || otherMembersListSize_ != otherOrderItemList.size()) {
        otherMembers_.clear();
        membersKept_ = otherOrderItemList.size() >= kLinearSearchItems;
        // A short list leaves membersKept_ false, so each call comes back through this branch
        // until the list holds 8 entries.
        if (!membersKept_) {
            return std::find(otherOrderItemList.begin(), otherOrderItemList.end(), &item) !=
                   otherOrderItemList.end();
        }
        for (const ItemRef& ref : otherOrderItemList) {
            if (const ItemBase* member = ref.get()) {
                otherMembers_.insert_or_assign(member, ref);
            }
        }
        otherMembersListSize_ = otherOrderItemList.size();
    }
    const auto found = otherMembers_.find(&item);
    // Finding the address is not enough: a new item can be allocated where a deleted one stood.
    // The old ref no longer yields an item, so the newcomer correctly counts as absent.
    return found != otherMembers_.end() && found->second.get() == &item;
}

void MatchItem::dropDeletedOtherItems() {
    std::erase_if(otherOrderItemList, [](const ItemRef& ref) { return !ref; });
    if (membersKept_) {
        std::erase_if(otherMembers_, [](const auto& entry) { return !entry.second; });
        // Without the new size here, the next isOtherItem would take the sweep for an outside
        // change and rebuild the index.
        otherMembersListSize_ = otherOrderItemList.size();
    }
    // Twice the survivors, but at least 8: 3 left gives 8, 20 left gives 40.
    dropDeletedAt_ = std::max(kLinearSearchItems, 2 * otherOrderItemList.size());
}

void MatchItem::addItems(const std::vector<ItemBase*>& items) {
    for (ItemBase* item : items) {
        if (item != nullptr) {
            addItem(*item);
        }
    }
}

// The revision moves on even when nothing is removed, so a false result still costs the cached
// scans a fresh look.
bool MatchItem::removeItem(const ItemBase* item) {
    board_revision::bump();  // what the cell holds changes; cached scans must look again
    board_revision::noteItemStackChange();
    if (item == nullptr) {
        return false;
    }
    if (ItemRef* layer = layerFor(*this, item->OrderType())) {
        // Another item may have taken the layer since this one was added; it must stay where it
        // is.
        if (layer->get() != item) {
            return false;
        }
        layer->reset();
        return true;
    }
    const auto found = std::find(otherOrderItemList.begin(), otherOrderItemList.end(), item);
    if (found == otherOrderItemList.end()) {
        return false;
    }
    otherOrderItemList.erase(found);
    if (membersKept_) {
        otherMembers_.erase(item);
        otherMembersListSize_ = otherOrderItemList.size();
    }
    return true;
}

BlockVector<ItemBase*> MatchItem::getWholeItems() const {
    BlockVector<ItemBase*> items;
    // An upper bound, since empty layers and deleted items are skipped below; the list is
    // allocated at most once.
    items.reserve(3 + otherOrderItemList.size());
    for (const ItemRef* layer : {&bottomOrderItem, &piecesOrderItem, &topOrderItem}) {
        if (ItemBase* item = layer->get()) {
            items.push_back(item);
        }
    }
    for (const ItemRef& ref : otherOrderItemList) {
        if (ItemBase* item = ref.get()) {
            items.push_back(item);
        }
    }
    return items;
}

bool MatchItem::isNotAnyOrderItem() const {
    return !isHaveBottomOrderItem() && !isHavePiecesOrderItem() && !isHaveTopOrderItem();
}

bool MatchItem::isHaveFixedOrderTypeItem(OrderTypeEnum orderType) const {
    switch (orderType) {
        case OrderTypeEnum::OrderType_Bottom: return isHaveBottomOrderItem();
        case OrderTypeEnum::OrderType_Pieces: return isHavePiecesOrderItem();
        case OrderTypeEnum::OrderType_Top: return isHaveTopOrderItem();
        default: return false;
    }
}

bool MatchItem::isHaveOccupyTerrain() const {
    const ItemBase* pieces = getPiecesOrderItem();
    const ItemBase* top = getTopOrderItem();
    return (pieces != nullptr && pieces->IsOccupyTerrain) || (top != nullptr && top->IsOccupyTerrain);
}

bool MatchItem::isHaveForbidPiecesDrop() const {
    const ItemBase* top = getTopOrderItem();
    return top != nullptr && top->IsForbidPiecesDrop();
}

bool MatchItem::isHaveForbidPiecesSwap() const {
    return isHaveTopOrderItem();
}

// With honey of level 0 on top, the answer is true when limitLevel is false and false when it is
// true. A fly counts here but not in isHaveOverCoverPieces, so the two lists of kinds are not
// interchangeable.
bool MatchItem::isHaveForbidPiecesNormalMatch(bool limitLevel) const {
    const ItemBase* top = getTopOrderItem();
    if (top == nullptr) {
        return false;
    }
    const MyElement kind = top->ElementType();
    const bool forbidding = kind == MyElement::Ele_Fly || kind == MyElement::Ele_IceBrick ||
                            kind == MyElement::Ele_Honey || kind == MyElement::Ele_Butter;
    return forbidding && (!limitLevel || top->ItemLevel() >= 1);
}

bool MatchItem::isHaveOverCoverPieces() const {
    const ItemBase* top = getTopOrderItem();
    return isKind(top, MyElement::Ele_IceBrick) || isKind(top, MyElement::Ele_Honey) ||
           isKind(top, MyElement::Ele_Butter);
}

bool MatchItem::isHaveOtherItemOfKind(MyElement kind) const {
    return std::any_of(otherOrderItemList.begin(), otherOrderItemList.end(),
                       [kind](const ItemRef& ref) { return isKind(ref.get(), kind); });
}

bool MatchItem::isHavePiecesCreate() const {
    return isHaveOtherItemOfKind(MyElement::Ele_PiecesCreate);
}

bool MatchItem::isHaveTransmitOut() const {
    return isHaveOtherItemOfKind(MyElement::Ele_Transmit_Out);
}

bool MatchItem::isHaveCollectionHole() const {
    return isHaveOtherItemOfKind(MyElement::Ele_CollectOut);
}

bool MatchItem::isHaveItemFence(CoordinateInt directionType) const {
    return getItemFence(directionType) != nullptr;
}

ItemBase* MatchItem::getItemFence(CoordinateInt directionType) const {
    for (const ItemRef& ref : otherOrderItemList) {
        ItemBase* item = ref.get();
        // The kind test comes first because it also rules out null, and only a fence is asked for
        // its direction.
        if (isKind(item, MyElement::Ele_Fence) && item->fenceDirectionType() == directionType) {
            return item;
        }
    }
    return nullptr;
}

ItemBase* MatchItem::getFixedTypeItem(MyElement itemType) const {
    // The pieces layer is asked before the top here, unlike the yes/no scans further down; the
    // order decides which item is returned when two layers hold the same kind.
    for (const ItemRef* layer : {&piecesOrderItem, &topOrderItem, &bottomOrderItem}) {
        if (isKind(layer->get(), itemType)) {
            return layer->get();
        }
    }
    for (const ItemRef& ref : otherOrderItemList) {
        if (isKind(ref.get(), itemType)) {
            return ref.get();
        }
    }
    return nullptr;
}

bool MatchItem::isHaveFixedItem(MyElement itemType) const {
    return getFixedTypeItem(itemType) != nullptr;
}

// Layerless items are not asked, here or in the two scans that follow.
bool MatchItem::isHaveNeedEffectMatchItem() const {
    for (const ItemRef* layer : {&topOrderItem, &piecesOrderItem, &bottomOrderItem}) {
        if (const ItemBase* item = layer->get(); item != nullptr && item->itemNeedEffectMatch()) {
            return true;
        }
    }
    return false;
}

bool MatchItem::isHaveBreakJamSpread() const {
    for (const ItemRef* layer : {&topOrderItem, &piecesOrderItem, &bottomOrderItem}) {
        if (const ItemBase* item = layer->get(); item != nullptr && item->getBreakJamSpread()) {
            return true;
        }
    }
    return false;
}

bool MatchItem::isHaveFishFirstMatchTarget() const {
    for (const ItemRef* layer : {&topOrderItem, &piecesOrderItem, &bottomOrderItem}) {
        if (const ItemBase* item = layer->get(); item != nullptr && item->isFishFirstMatchTarget()) {
            return true;
        }
    }
    return false;
}

// Appends to removeItems without clearing it, so one list can gather several cells. Nothing is
// deleted here; the caller gets the pointers and the cell lets go of its refs.
void MatchItem::removeAwayWithTransBoard(std::vector<ItemBase*>& removeItems) {
    board_revision::bump();  // what the cell holds changes; cached scans must look again
    board_revision::noteItemStackChange();
    for (ItemRef* layer : {&bottomOrderItem, &piecesOrderItem, &topOrderItem}) {
        if (ItemBase* item = layer->get()) {
            removeItems.push_back(item);
        }
        layer->reset();
    }
}

ItemBase* MatchItem::getClickRespondItemAtColumnRow(std::int32_t /*column*/, std::int32_t /*row*/) const {
    // A top item that is in the middle of a match does not swallow the tap: the test fails and the
    // pieces-layer item gets its chance.
    if (ItemBase* top = getTopOrderItem(); top != nullptr && top->isMatchStateNone()) {
        if (isKind(top, MyElement::Ele_Fly) || isKind(top, MyElement::Ele_IceBox)) {
            // A holder answers only while its piece is not dropping; one whose piece is gone
            // holds nothing that could be dropping, so it answers.
            const Pieces* held = top->attachedPieces().get();
            // A holder with a dropping piece ends the search with null; the tap does not pass on
            // to the pieces layer.
            return (held == nullptr || held->isDropStateNone()) ? top : nullptr;
        }
        return top;
    }
    if (ItemBase* pieces = getPiecesOrderItem(); pieces != nullptr && pieces->isMatchStateNone()) {
        return pieces;
    }
    return nullptr;
}

void MatchItem::onDelete() {
    board_revision::bump();  // what the cell holds changes; cached scans must look again
    board_revision::noteItemStackChange();
    for (ItemRef* layer : {&bottomOrderItem, &piecesOrderItem, &topOrderItem}) {
        if (ItemBase* item = layer->get()) {
            item->onDelete();
        }
        layer->reset();
    }
    for (const ItemRef& ref : otherOrderItemList) {
        if (ItemBase* item = ref.get()) {
            item->onDelete();
        }
    }
    otherOrderItemList.clear();
    otherMembers_.clear();
    // The index state returns to its starting values along with the emptied list, so a stack
    // filled again begins with linear searches.
    membersKept_ = false;
    otherMembersListSize_ = 0;
    dropDeletedAt_ = kLinearSearchItems;
}

}  // namespace m3
