#pragma once

// TableBoosterFacts: the booster and level facts CommonHelper reads, answered from the config
// tables (items, levels, the language table) and the live player record. Without a player record
// the player owns nothing and has played no unlock animation. Main thread only.

#include "data/TableItemCatalog.h"

#include "core/util/CommonHelper.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace m3 {

class TableBoosterFacts final : public BoosterFacts {
public:
    const ItemCatalog& Items() const override { return items_; }
    std::int32_t GetItemCount(std::string_view id) const override;
    bool IsInfinitePorpActive(std::string_view id, std::int32_t levelId) const override;
    bool HasPlayedUnlockAnimation(std::string_view id) const override;
    // The level row's difficulty; 0 (logged) for a level the table lacks.
    std::int32_t HardLevel(std::int32_t levelId) const override;
    // The language table's text of the key in the game's language ("en" for languages without a
    // column), "\n" written as two characters made a line break; the key itself (logged) when the
    // table lacks it.
    std::string GetLocalizeValue(std::string_view key) const override;

private:
    TableItemCatalog items_;
};

}  // namespace m3
