/*
 * Copies the display fields of an item table row into the struct the award base reads; an unknown
 * id returns false and leaves that struct as it was.
 */
#include "pages/rewards/AwardWidget.h"

#include "data/ConfigUtil.h"

namespace m3 {

void ItemAwardObj::InfoOf(const ConfigItem& row, ui::AwardItemInfo& into) {
    into.Type = row.Type;
    into.SubType = row.SubType;
    into.Icon = row.Icon;
    into.IsInfiniteProp = row.IsInfiniteProp == 1;
    into.HeadConfigId = row.HeadConfigId;
}

bool ItemAwardObj::FindItem(const std::string& id, ui::AwardItemInfo& into) const {
    const ConfigItem* row = ConfigUtil::ConfigItemData().Find(id);
    if (!row) return false;
    InfoOf(*row, into);
    return true;
}

}  // namespace m3
