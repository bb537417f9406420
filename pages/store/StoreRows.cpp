/*
 * Static helpers shared by the store rows, without state of their own: prices and shop rules are
 * asked of PaySDKManager at each call.
 */
#include "pages/store/StoreRows.h"

#include "pages/store/PaySDKManager.h"

#include "data/TableItemCatalog.h"

#include "core/util/CommonHelper.h"

#include "platform/ui/Text.h"

namespace m3 {

void StoreRows::WritePrice(plat::Text* price, const std::string& identifier) {
    if (!price) return;
    const PaySDKManager* pay = PaySDKManager::instance();
    // With no manager or no known price the text is emptied, so a reused row does not show another
    // item's price.
    price->setText(pay ? pay->GetPrice(identifier).value_or("") : "");
}

std::vector<Award> StoreRows::AwardsOf(const ShopInfo& info) {
    std::vector<Award> awards;
    AwardsOf(info, awards);
    return awards;
}

void StoreRows::AwardsOf(const ShopInfo& info, std::vector<Award>& out) {
    // ConvertAwards' reading, into the row's kept list.
    out.clear();
    const TableItemCatalog items{};
    const std::string_view text = info.awards;
    std::size_t start = 0;
    // Cuts the text at each '+': "a+b" gives [0,1) and then [2,3). An empty text, or the end after
    // a last '+', still passes one empty piece on; pieces that do not convert are skipped.
    while (start <= text.size()) {
        const std::size_t plus = text.find('+', start);
        const std::size_t end = plus == std::string_view::npos ? text.size() : plus;
        if (std::optional<Award> award =
                CommonHelper::ConvertAward<Award>(text.substr(start, end - start), items))
            out.push_back(std::move(*award));
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
}

ShopFront* StoreRows::Front() {
    const PaySDKManager* pay = PaySDKManager::instance();
    return pay ? pay->Front() : nullptr;
}

}  // namespace m3
