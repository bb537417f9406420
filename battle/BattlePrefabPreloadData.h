#pragma once

#include "battle/BattleObjectType.h"

#include <cstdint>
#include <string>
#include <utility>

namespace m3 {

// BattlePrefabPreloadData: one entry of a level's preload plan: which template, how many copies.
struct BattlePrefabPreloadData {
    std::string AssetName;  // the template, and the pool's name
    BattleObjectType ObjectType = 0;
    std::int32_t PreloadCount = 1;  // at least 1
    std::string ComponentType;
    bool IsStatic = false;

    BattlePrefabPreloadData(std::string assetName, BattleObjectType objectType, std::int32_t preloadCount,
                            std::string componentType, bool isStatic)
        : AssetName(std::move(assetName)),
          ObjectType(objectType),
          PreloadCount(preloadCount),
          ComponentType(std::move(componentType)),
          IsStatic(isStatic) {}
};

}  // namespace m3
