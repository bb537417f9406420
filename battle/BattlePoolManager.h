#pragma once

#include "battle/BattlePrefabEntity.h"
#include "battle/BattlePrefabPreloadData.h"
#include "battle/BattleSingletonControlBase.h"

#include "engine/blocks/MyElement.h"
#include "engine/board/OrderedMap.h"

#include <cstdint>
#include <vector>

namespace m3 {

// A level's preload plan: one entry per object type, in the order they were added.
struct BattlePreloadPlan {
    std::vector<BattlePrefabPreloadData> entries;
    bool contains(BattleObjectType type) const;
    std::int32_t totalCount() const;
};

// BattlePoolManager: the single control of the battle object pools; it works out what a level
// needs ahead of play. (The pools themselves come with the pool service's battle side.)
class BattlePoolManager : public BattleSingletonControlBase<BattlePoolManager> {
public:
    // The plan of a level: every fixed row (tiles 243 and masks 81 per board), then each element
    // kind's object types with its count, then the move-line tips when pieces move several ways.
    // chessBoardCount below 2 counts as 1.
    static BattlePreloadPlan GetPreloadDatas(const OrderedMap<MyElement, std::int32_t>& elementCounts,
                                             std::int32_t chessBoardCount, bool moveWithMultiDirection);
    // The plan of the level the engine holds now (its oversize focus points and move directions).
    static BattlePreloadPlan GetPreloadDatas(const OrderedMap<MyElement, std::int32_t>& elementCounts);
    // A row's fixed count when 1 or more, else count x its Multiple; a type already planned, a count
    // of 0 or less and a type without a catalogue row are refused with a log. True when added.
    static bool AddPreloadCountInfo(BattlePreloadPlan& plan, BattleObjectType type, std::int32_t count);
    static bool AddPreloadCountInfo(BattlePreloadPlan& plan, BattleObjectType type,
                                    const BattlePrefabEntity& row, std::int32_t count);

private:
    friend class BattleSingletonControlBase<BattlePoolManager>;
    BattlePoolManager() = default;
};

}  // namespace m3
