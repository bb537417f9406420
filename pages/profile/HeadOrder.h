#pragma once

// The head chooser's order: the heads the game's last level reaches (LevelShow at most that level),
// unlocked before locked, then higher Type first, then event heads before level heads and level
// heads by their unlock level.

#include "data/ConfigTables.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace m3::head_order {

using IsUnlocked = std::function<bool(const ConfigHead&)>;

template <class Rows>
std::vector<const ConfigHead*> Listed(const Rows& rows, std::int32_t maxLevelId) {
    std::vector<const ConfigHead*> listed;
    for (const ConfigHead& row : rows)
        if (row.LevelShow <= maxLevelId) listed.push_back(&row);
    return listed;
}

// Sorts in place; ties keep their order.
void Sort(std::vector<const ConfigHead*>& heads, const IsUnlocked& isUnlocked);

}  // namespace m3::head_order
