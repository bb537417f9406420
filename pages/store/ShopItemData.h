#pragma once

// ShopItemData: one entry of the gold store's list, its store item (none for the more-choices
// row) and its kind; and the height of each kind's row (every row is 1080 wide).

#include "net/api/HttpWrapper.h"

#include <cstdint>
#include <memory>

namespace m3 {

enum class EGoldStoreItemType : std::uint8_t {
    None = 0,
    BattlePass = 1,
    NoobLimitPack = 2,
    DailyLimitPack = 3,
    FreeGift = 4,
    LimitPack = 5,
    Package = 6,
    Gold = 7,
    MoreChoice = 8,
};

struct ShopItemData {
    std::shared_ptr<const m3::ShopInfo> ShopInfo;
    EGoldStoreItemType GoldStoreItemType = EGoldStoreItemType::None;

    bool operator==(const ShopItemData&) const = default;
};

inline float GoldStoreRowHeight(EGoldStoreItemType type) {
    switch (type) {
        case EGoldStoreItemType::BattlePass: return 580.0F;
        case EGoldStoreItemType::NoobLimitPack:
        case EGoldStoreItemType::DailyLimitPack:
        case EGoldStoreItemType::LimitPack:
        case EGoldStoreItemType::Package: return 555.0F;
        case EGoldStoreItemType::Gold: return 210.0F;
        case EGoldStoreItemType::MoreChoice: return 185.0F;
        case EGoldStoreItemType::None:
        case EGoldStoreItemType::FreeGift: break;
    }
    return 200.0F;
}

}  // namespace m3
