#include "pages/store/StoreRows.h"

#include "pages/store/PaySDKManager.h"

#include "data/TableItemCatalog.h"

#include "core/util/CommonHelper.h"

#include "platform/ui/Text.h"

namespace m3 {

void StoreRows::WritePrice(plat::Text* price, const std::string& identifier) {
    if (!price) return;
    const PaySDKManager* pay = PaySDKManager::instance();
    price->setText(pay ? pay->GetPrice(identifier).value_or("") : "");
}

std::vector<Award> StoreRows::AwardsOf(const ShopInfo& info) {
    return CommonHelper::ConvertAwards<Award>(info.awards, TableItemCatalog());
}

ShopFront* StoreRows::Front() {
    const PaySDKManager* pay = PaySDKManager::instance();
    return pay ? pay->Front() : nullptr;
}

}  // namespace m3
