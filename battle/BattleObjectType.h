#pragma once

#include <cstdint>

namespace m3 {

// One integer key space for every pooled battle object, made of three enumerations that follow each
// other; each has a Start and a Count that bound it and are never catalogue keys.
using BattleObjectType = std::int32_t;

#define M3_PARTICLE(name, number, asset) name = number,
#define M3_SPINE(name, number, asset)
#define M3_COMPONENT(name, number)
enum class EBattleParticleType : std::int32_t {
    None = 0,
    Start = 1,
#include "battle/BattleObjectType.def"
    Count = 141,
};
#undef M3_PARTICLE
#undef M3_SPINE
#define M3_PARTICLE(name, number, asset)
#define M3_SPINE(name, number, asset) name = number,
enum class EBattleSpineType : std::int32_t {
    Start = 141,
#include "battle/BattleObjectType.def"
    Count = 158,
};
#undef M3_SPINE
#undef M3_COMPONENT
#define M3_SPINE(name, number, asset)
#define M3_COMPONENT(name, number) name = number,
enum class EBattleComponentType : std::int32_t {
    Start = 158,
#include "battle/BattleObjectType.def"
    Count = 234,
};
#undef M3_PARTICLE
#undef M3_SPINE
#undef M3_COMPONENT

static_assert(static_cast<std::int32_t>(EBattleParticleType::Effect_IceCrusher_Out) + 1 ==
              static_cast<std::int32_t>(EBattleParticleType::Count));
static_assert(static_cast<std::int32_t>(EBattleSpineType::Spine_Chess_Curtain_9) + 1 ==
              static_cast<std::int32_t>(EBattleSpineType::Count));
static_assert(static_cast<std::int32_t>(EBattleComponentType::ElementIceCrusher) + 1 ==
              static_cast<std::int32_t>(EBattleComponentType::Count));

constexpr BattleObjectType toBattleObjectType(auto member) {
    return static_cast<BattleObjectType>(member);
}

}  // namespace m3
