#include "pages/profile/ProfileTypes.h"

#include "pages/profile/Sol_Prop_Head.h"

#include "platform/registry/TypeRegistry.h"

namespace m3 {

void registerProfileTypes(plat::TypeRegistry& types) {
    registerProfileHeadTypes(types);
}

}  // namespace m3
