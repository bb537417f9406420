#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace m3 {

// BattlePrefabEntity: one catalogue row: the template a battle object is made from, the component a
// spawned copy must carry (by its class name), and how many copies are made ahead.
struct BattlePrefabEntity {
    std::string AssetName;                    // the page template, in the battle's resource group
    std::int32_t FixedPreloadCount = 0;       // copies made ahead when preloaded; 0: the level decides
    bool IsFixedPreload = false;              // preloaded in every level
    std::string ComponentType = "Transform";  // what a spawned copy must carry
    bool IsStatic = false;                    // kept by the pool when the board is cleared
    std::int32_t Multiple = 1;                // copies per element of the level without a fixed count

    BattlePrefabEntity() = default;
    BattlePrefabEntity(std::string assetName, bool isFixed, std::int32_t fixedCount,
                       std::string componentType, std::int32_t multiple, bool isStatic)
        : AssetName(std::move(assetName)),
          FixedPreloadCount(fixedCount),
          IsFixedPreload(isFixed),
          ComponentType(componentType.empty() ? "Transform" : std::move(componentType)),
          IsStatic(isStatic),
          Multiple(multiple) {}
    BattlePrefabEntity(std::string assetName, std::string componentType, bool isFixed,
                       std::int32_t fixedCount, std::int32_t multiple, bool isStatic)
        : BattlePrefabEntity(std::move(assetName), isFixed, fixedCount, std::move(componentType), multiple,
                             isStatic) {}

    void SetFixedPreloadCount(std::int32_t count) { FixedPreloadCount = count; }
};

}  // namespace m3
