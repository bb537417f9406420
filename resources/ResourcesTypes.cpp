/*
 * Enters the resource classes in the type registry under their names, tying both loaders to
 * BaseResourceLoader and marking two managers for creation after resource set-up.
 */
#include "resources/ResourcesTypes.h"

#include "resources/AssetBundleLoader.h"
#include "resources/ComponentPoolManager.h"
#include "resources/ResourceManager.h"
#include "resources/ResourcesLoader.h"
#include "resources/SpriteLoader.h"

#include "platform/registry/TypeRegistry.h"

namespace m3 {

void registerResourcesTypes(plat::TypeRegistry& types) {
    // ComponentPoolManager and SpriteLoader carry this marker; ResourceManager goes without it,
    // being made on first use.
    const plat::TypeMarker afterResources{"AutoCreateAfterResourcesInitAttribute"};
    types.add<ResourceManager>("ResourceManager");
    types.add<BaseResourceLoader>("BaseResourceLoader");
    types.add<ResourcesLoader, BaseResourceLoader>("ResourcesLoader");
    types.add<AssetBundleLoader, BaseResourceLoader>("AssetBundleLoader");
    types.add<ComponentPoolManager>("ComponentPoolManager", {afterResources});
    types.add<SpriteLoader>("SpriteLoader", {afterResources});
}

}  // namespace m3
