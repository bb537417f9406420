/*
 * Builds one end of a transmit pair and collects the items handed to it; the partner is kept as a
 * cell position, so neither end needs the other to exist first.
 */
#include "engine/items/ItemTransmit.h"

namespace m3 {

ItemTransmit::ItemTransmit(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row,
                           std::int32_t partnerColumn, std::int32_t partnerRow, ItemTransmitTypeEnum type)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_Transmit, 0) {
    // Any type other than TransmitType_Out is set up as an entrance.
    setElementType(type == ItemTransmitTypeEnum::TransmitType_Out ? MyElement::Ele_Transmit_Out
                                                                  : MyElement::Ele_Transmit_In);
    Column = column;
    Row = row;
    PartnerColumn = partnerColumn;
    PartnerRow = partnerRow;
    TransmitType = type;
}

void ItemTransmit::addTransmitingItem(ItemBase& item) {
    // Appends without a duplicate check, so an item added twice is listed twice.
    transmitingItemList.emplace_back(&item);
}

}  // namespace m3
