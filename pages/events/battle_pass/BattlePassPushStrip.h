#pragma once

// The award strip of the battle pass offer: every paid-track award below the player's level, the
// plain ones merged by item and ranked by item type, the boxes as they are. The rank is a key
// (types 3 to 8 and 10 up by type, highest first, then type 9, then types 1 and 2 by sub-type and
// type, highest first), sorted stably, so any mix of types sorts the same way every time.

#include "data/UserData.h"
#include "net/api/Activity_BattlePass.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace m3::events::battlepass {

struct ItemKind {
    std::int32_t Type = 0;
    std::int32_t SubType = 0;
};

// Smaller keys first.
std::tuple<int, std::int32_t, std::int32_t> PushRank(ItemKind kind);

using AwardParser = std::function<std::vector<m3::Award>(const std::string&)>;
using KindOf = std::function<std::optional<ItemKind>(const std::string&)>;

// The strip below `level`: the leading ranked awards of types above 2, then the boxes, then the
// rest; an item kindOf does not know is logged and left out.
std::vector<ActivityBattlePassAwardConfigData> PushStripEntries(
    const std::vector<ActivityBattlePassAwardConfigData>& paidTrack, std::int32_t level,
    const AwardParser& parse, const KindOf& kindOf);

}  // namespace m3::events::battlepass
