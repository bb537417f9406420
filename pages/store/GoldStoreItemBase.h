#pragma once

// GoldStoreItemBase: the base of every gold store row widget. The row holder gives it its entry
// (InitData) and the buy handler; a row reports a buy through HandleBuyBtnClick and never buys.

#include "pages/rewards/SolWidget.h"
#include "pages/store/ShopItemData.h"

#include <functional>

namespace m3 {

class GoldStoreItemBase : public SolComponent {
public:
    ShopItemData Data;
    std::function<void(const ShopItemData&)> HandleBuyBtnClick;

    void InitData(const ShopItemData& data) {
        Data = data;
        OnInitData(data);
    }
    virtual void OnInitData(const ShopItemData& data) { (void)data; }

protected:
    GoldStoreItemBase() = default;
    GoldStoreItemBase(const GoldStoreItemBase&) = default;

    // The buy button's report, with the item's name in the log first when asked.
    void ReportBuy(bool logName) {
        if (logName && Data.ShopInfo) LogUtil::Log("GoldStore buy, name = " + Data.ShopInfo->name);
        if (HandleBuyBtnClick) HandleBuyBtnClick(Data);
    }
};

}  // namespace m3
