#pragma once

#include "battle/BattleObjectType.h"
#include "battle/BattlePrefabEntity.h"

#include "engine/blocks/MyElement.h"

#include <map>
#include <string_view>
#include <vector>

namespace m3 {

// BattlePoolHelper: the static catalogue of battle objects (key -> template row) and the object
// types each element kind of a level needs. Both are built on first read and never change.
class BattlePoolHelper {
public:
    static const std::map<BattleObjectType, BattlePrefabEntity>& BattlePrefabs();
    static const std::map<MyElement, std::vector<BattleObjectType>>& ElementSources();
    static void Init();  // builds both ahead of the first battle
    // The member name of a key ("Effect_Egg_Fly"); "" for a number that names no member.
    static std::string_view TypeName(BattleObjectType type);

    static constexpr const char* kParticleComponent = "ParticleEntity";
    static constexpr const char* kSpineComponent = "SkeletonAnimation";
};

}  // namespace m3
