/*
 * Turns a spawner's level into the drop kinds it allows and keeps counters for each of them. The
 * constructor marks the listed kinds as not allowed and creates no counters; setItemLevel then
 * reads the bits and creates the entries. Since the counter setters write only to an existing
 * entry, a kind must have been allowed by setItemLevel before its counters can be changed.
 */
#include "engine/items/ItemPiecesCreate.h"

namespace m3 {

namespace {

std::int32_t createValueOr0(const ItemPiecesCreate::DropIntMap& map, DropElementTypeEnum type) {
    const auto found = map.find(type);
    return found != map.end() ? found->second : 0;
}

}  // namespace

ItemPiecesCreate::ItemPiecesCreate(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_PiecesCreate, 0) {
    setElementType(MyElement::Ele_PiecesCreate);
    Column = column;
    Row = row;
    for (DropElementTypeEnum kind : TotalDropAvailableList) {
        dropAvailableMap[kind] = false;
    }
}

void ItemPiecesCreate::setItemLevel(std::int32_t value) {
    ItemBase::setItemLevel(value);
    for (DropElementTypeEnum kind : TotalDropAvailableList) {
        // A kind with value 4 is allowed by level 6 (binary 110) but not by level 3 (binary 011).
        const bool allowed = (value & static_cast<std::int32_t>(kind)) != 0;
        dropAvailableMap[kind] = allowed;
        // Storing a level again restarts the counters of the kinds it allows, even if they were
        // allowed before.
        if (allowed) {
            totalDropWhenLastDrop[kind] = 0;
            intervalWithElementDrop[kind] = -1;
            sumElementDrop[kind] = 0;
        }
    }
}

bool ItemPiecesCreate::checkDropElementOnly(DropElementTypeEnum dropElementType) const {
    // Compares the whole level, not one bit, so a level that combines two kinds is neither of them
    // alone.
    return ItemLevel() == static_cast<std::int32_t>(dropElementType);
}

bool ItemPiecesCreate::checkDropAvailable(DropElementTypeEnum dropElementType) const {
    const auto found = dropAvailableMap.find(dropElementType);
    // Kinds that are not allowed are stored as false, so finding the entry is not enough; its
    // value has to be tested too.
    return found != dropAvailableMap.end() && found->second;
}

std::int32_t ItemPiecesCreate::getTotalDropWhenLastDrop(DropElementTypeEnum type) const {
    return createValueOr0(totalDropWhenLastDrop, type);
}

void ItemPiecesCreate::setTotalDropWhenLastDrop(DropElementTypeEnum type, std::int32_t num) {
    // Uses find because operator[] would insert an entry for a kind that has none.
    if (const auto found = totalDropWhenLastDrop.find(type); found != totalDropWhenLastDrop.end()) {
        found->second = num;
    }
}

std::int32_t ItemPiecesCreate::getIntervalWithElementDrop(DropElementTypeEnum type) const {
    return createValueOr0(intervalWithElementDrop, type);
}

void ItemPiecesCreate::setIntervalWithElementDrop(DropElementTypeEnum type, std::int32_t interval) {
    if (const auto found = intervalWithElementDrop.find(type); found != intervalWithElementDrop.end()) {
        found->second = interval;
    }
}

std::int32_t ItemPiecesCreate::getSumElementDrop(DropElementTypeEnum type) const {
    return createValueOr0(sumElementDrop, type);
}

void ItemPiecesCreate::increaseSumElementDrop(DropElementTypeEnum type) {
    if (const auto found = sumElementDrop.find(type); found != sumElementDrop.end()) {
        ++found->second;
    }
}

}  // namespace m3
