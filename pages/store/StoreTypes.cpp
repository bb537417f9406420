#include "pages/store/StoreTypes.h"

#include "pages/store/Page_PurchaseFailed.h"

#include "platform/registry/TypeRegistry.h"

namespace m3 {

void registerStoreTypes(plat::TypeRegistry& types) {
    types.add<Page_PurchaseFailed, MyUIBase>("Page_PurchaseFailed");
}

}  // namespace m3
