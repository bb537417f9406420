#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace m3 {

// ItemTransmitTypeEnum: which end of a portal an item is.
enum class ItemTransmitTypeEnum : std::int32_t {
    TransmitType_In = 1,   // the entrance: pieces leave the board here
    TransmitType_Out = 2,  // the exit: they come back here
};

// The portal end for a raw number from outside, or nothing when out of range.
constexpr std::optional<ItemTransmitTypeEnum> toItemTransmitTypeEnum(std::int32_t value) {
    if (value == static_cast<std::int32_t>(ItemTransmitTypeEnum::TransmitType_In) ||
        value == static_cast<std::int32_t>(ItemTransmitTypeEnum::TransmitType_Out)) {
        return static_cast<ItemTransmitTypeEnum>(value);
    }
    return std::nullopt;
}

// ItemTransmit: one end of a portal pair, at a cell that knows its partner's cell. Falling pieces
// enter at the entrance (Ele_Transmit_In) and come out at the exit (Ele_Transmit_Out); while a
// piece passes, each end holds its side of the transfer (the real piece at the exit, its copy at
// the entrance).
class ItemTransmit : public ItemBase {
public:
    ItemTransmit(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row,
                 std::int32_t partnerColumn, std::int32_t partnerRow, ItemTransmitTypeEnum type);

    void addTransmitingItem(ItemBase& item);  // appends to transmitingItemList
    void clearTransmitingItems() { transmitingItemList.clear(); }

    // ---- Fields ----
    ItemTransmitTypeEnum TransmitType = ItemTransmitTypeEnum::TransmitType_In;
    std::int32_t PartnerColumn = -1;  // the other end's cell
    std::int32_t PartnerRow = -1;
    PiecesRef TransmitingPieces;               // the piece passing at this end; empty when idle
    bool IsTransmiting = false;                // a transfer is under way
    bool IsShowOnChessboard = true;            // whether the views draw the pair
    std::vector<ItemRef> transmitingItemList;  // items passing with the piece at this end
};

}  // namespace m3
