#pragma once

// The resource classes in the platform's type registry: the manager and its two loaders, and
// the managers the start-up pipeline makes once resources are ready (sprite loader, component
// pools). Call it after registerCoreTypes.

namespace m3 {
namespace plat {
class TypeRegistry;
}

void registerResourcesTypes(plat::TypeRegistry& types);

}  // namespace m3
