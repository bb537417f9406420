#pragma once

// Effects spawned by name: a copy of the effect's template through the resource manager, its
// draw order re-based, playing. The resource manager sits below the UI layer that owns
// ParticleEntity, so this spawner lives here and takes the manager as an argument.
//
// RegisterEffectTemplateTypes lets templates name ParticleEntity:
//   {"type": "ParticleEntity", "isLoop": bool, "maxDuration": seconds, "sortingOrders": [int...],
//    "particleSystems": [{"ref": path}...], "renderers": [{"ref": path}...]}
// (the orders are the authored offsets, one per renderer, as SetData records them).

#include "platform/base/Math.h"

#include <cstdint>
#include <limits>
#include <string>

namespace m3 {

namespace plat {
class Node;
class UiSystem;
}  // namespace plat

class ParticleEntity;
class ResourceManager;

void RegisterEffectTemplateTypes(plat::UiSystem& ui);

// Leaves the order alone when sortingOrder is the int32 minimum; otherwise SetSortingOrder when
// setMinimum, else SetMaxSortingOrder. Null, with an error log, for an unknown effect or a
// template without a ParticleEntity.
ParticleEntity* LoadEffect(ResourceManager& resources, const std::string& effectName,
                           plat::Node* parent = nullptr,
                           std::int32_t sortingOrder = std::numeric_limits<std::int32_t>::min(),
                           bool setMinimum = true, plat::Vec3 position = {}, const std::string& group = {},
                           bool permanent = false);

}  // namespace m3
