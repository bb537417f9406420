#include "pages/level/LevelPageTypes.h"

#include "pages/level/PropObj.h"

#include "platform/registry/TypeRegistry.h"

namespace m3 {

void registerLevelPageTypes(plat::TypeRegistry& types) {
    types.add<PropObj>("PropObj");
}

}  // namespace m3
