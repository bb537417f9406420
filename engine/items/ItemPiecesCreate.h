#pragma once

#include "engine/blocks/ItemBase.h"
#include "engine/items/DropElementTypeEnum.h"

#include <cstdint>
#include <unordered_map>

namespace m3 {

// ItemPiecesCreate: a spawner: the cell where new pieces enter the board. Its level is a bit set
// of DropElementTypeEnum kinds it may drop; it keeps the counters that space those drops out.
// The refill rules ask the per-kind counters only of kinds the spawner allows (test
// checkDropAvailable first); asked of another kind they answer 0 and ignore writes.
class ItemPiecesCreate : public ItemBase {
public:
    ItemPiecesCreate(MatchUUIDCreator& uuidCreator, std::int32_t column,
                     std::int32_t row);  // drops nothing yet

    // Stores the level; each kind whose bit is set becomes allowed with its last-drop total 0,
    // its gap -1 and its count 0; every other kind becomes not allowed.
    void setItemLevel(std::int32_t value) override;

    bool checkDropElementOnly(DropElementTypeEnum dropElementType) const;  // the level is exactly that kind
    bool checkDropAvailable(DropElementTypeEnum dropElementType) const;    // false for an unknown kind
    void increaseCreateEleCount(std::int32_t count) { totalDropCount += count; }

    // totalDropCount when the kind last dropped.
    std::int32_t getTotalDropWhenLastDrop(DropElementTypeEnum type) const;
    void setTotalDropWhenLastDrop(DropElementTypeEnum type, std::int32_t num);
    // The gap drawn for the kind; -1 while none is drawn.
    std::int32_t getIntervalWithElementDrop(DropElementTypeEnum type) const;
    void setIntervalWithElementDrop(DropElementTypeEnum type, std::int32_t interval);
    // How many of the kind this spawner has created.
    std::int32_t getSumElementDrop(DropElementTypeEnum type) const;
    void increaseSumElementDrop(DropElementTypeEnum type);

    // ---- Fields ----
    using DropBoolMap =
        std::unordered_map<DropElementTypeEnum, bool, DropElementTypeCompare, DropElementTypeCompare>;
    using DropIntMap =
        std::unordered_map<DropElementTypeEnum, std::int32_t, DropElementTypeCompare, DropElementTypeCompare>;
    DropBoolMap dropAvailableMap;        // every kind of TotalDropAvailableList: may drop it
    std::int32_t totalDropCount = 0;     // pieces created in all
    DropIntMap totalDropWhenLastDrop;    // allowed kinds only
    DropIntMap intervalWithElementDrop;  // allowed kinds only
    DropIntMap sumElementDrop;           // allowed kinds only
};

}  // namespace m3
