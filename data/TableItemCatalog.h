#pragma once

// TableItemCatalog: the item table as the reward-string reader sees it.

#include "data/ConfigUtil.h"

#include "core/util/CommonHelper.h"

#include <optional>
#include <string>
#include <string_view>

namespace m3 {

class TableItemCatalog final : public ItemCatalog {
public:
    std::optional<ItemRowView> FindItem(std::string_view id) const override {
        const ConfigItem* row = ConfigUtil::ConfigItemData().Find(std::string(id));
        if (!row) return std::nullopt;
        return ItemRowView{row->Id, row->Name, row->IsInfiniteProp, row->LevelLimit};
    }
};

}  // namespace m3
