#pragma once

// The time states and progress records of the battle pass and the collection events, as the
// city widget and the event pages read them.

#include "data/UserData.h"
#include "net/api/Activity_BattlePass.h"
#include "net/api/Activity_CollectionBase.h"

#include <cstdint>
#include <vector>

namespace m3 {

enum class EBattlePassActivityTimeState : std::int32_t {
    None = 1,
    NoJoin = 2,
    FirstJoin = 3,
    Join = 4,
    CanClaim = 5,
    Claimed = 6,
    GetMax = 7,
};

// None is 0 here, unlike the other events' states.
enum class ECollectionActivityTimeState : std::int32_t {
    None = 0,
    NoJoin = 1,
    Join = 2,
    Finish = 3,
    Claimed = 4,
};

enum class CollectionItemType : std::int32_t {
    None = 0,
    Fish = 1,
    RedChess = 2,
};

// A step and how far the bar goes inside it.
struct BattlePassAwardClaimDataAniItem {
    std::int32_t StartCount = 0;
    std::int32_t EndCount = 0;
    std::int32_t TotalCount = 0;
    ActivityBattlePassAwardConfigData AwardData;
};

struct BattlePassFinalAwardTotal {
    std::vector<Award> Awards;
    std::int32_t GoldCount = 0;
};

struct CollectionAwardClaimDataAniItem {
    std::int32_t StartCount = 0;
    std::int32_t EndCount = 0;
    std::int32_t TotalCount = 0;
    ActivityCollectionAwardConfigData AwardData;
};

}  // namespace m3
