#include "pages/rewards/AwardWidget.h"

#include "data/ConfigUtil.h"

namespace m3 {

ui::AwardItemInfo ItemAwardObj::InfoOf(const ConfigItem& row) {
    ui::AwardItemInfo info;
    info.Type = row.Type;
    info.SubType = row.SubType;
    info.Icon = row.Icon;
    info.IsInfiniteProp = row.IsInfiniteProp == 1;
    info.HeadConfigId = row.HeadConfigId;
    return info;
}

std::optional<ui::AwardItemInfo> ItemAwardObj::FindItem(const std::string& id) const {
    const ConfigItem* row = ConfigUtil::ConfigItemData().Find(id);
    if (!row) return std::nullopt;
    return InfoOf(*row);
}

}  // namespace m3
