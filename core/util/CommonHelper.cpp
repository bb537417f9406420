#include "core/util/CommonHelper.h"

#include "core/util/Util.h"

namespace m3 {

// ---- Reward strings ----

std::optional<CommonHelper::ParsedItem> CommonHelper::ParseAwardItem(std::string_view item,
                                                                     const ItemCatalog& items) {
    if (item.empty()) return std::nullopt;
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos || item.find('=', eq + 1) != std::string_view::npos) {
        LogUtil::LogError(GString::Concat("转换奖品失败,奖励串错误,item = ", item));
        return std::nullopt;
    }
    const std::string_view id = item.substr(0, eq);
    const std::string_view countText = item.substr(eq + 1);
    if (!items.FindItem(id)) {
        LogUtil::LogError(GString::Concat("转换奖品失败,无对应道具,item = ", item));
        return std::nullopt;
    }
    float count = 0.0f;
    if (!Util::FloatTryParse(countText, count)) {
        const std::string_view parts[] = {"转换奖品失败,数量不是float,count = ", countText,
                                          ",awardStr = ", item};
        LogUtil::LogError(GString::Concat(parts));
        return std::nullopt;
    }
    return ParsedItem{std::string(id), count};
}

std::string CommonHelper::CountText(float count) {
    std::string text = GString::ToText(count);
    // "+" separates items, so a large count's exponent is written without its sign.
    if (const std::size_t plus = text.find("e+"); plus != std::string::npos) text.erase(plus + 1, 1);
    return text;
}

}  // namespace m3
