/*
 * Checks what registering the core and resource types leaves in the type registry, and that the
 * resource manager exists under its expected node name.
 */
#include "resources/ResourcesTypes.h"

#include "resources/tests/ResourceFixture.h"

#include "core/CoreTypes.h"

#include "platform/registry/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace resources_types_test {

class ResourcesTypesTest : public test::ResourceFixture {};

TEST_F(ResourcesTypesTest, TheAfterResourcesManagersCarryTheirMarkerAndTheManagerIsNamed) {
    plat::TypeRegistry& types = platform().types();
    registerCoreTypes(types);
    registerResourcesTypes(types);
    std::vector<std::string> marked;
    for (const plat::TypeInfo* info : types.withMarker("AutoCreateAfterResourcesInitAttribute"))
        marked.push_back(info->fullName());
    // Compares the whole list, so a further type given this marker, or another order, fails here
    // and needs this line changed.
    EXPECT_EQ(marked, (std::vector<std::string>{"ComponentPoolManager", "SpriteLoader"}));
    ASSERT_NE(ResourceManager::instance(), nullptr);
    EXPECT_EQ(ResourceManager::instance()->node().name(), "ResourceManager");
    // Exactly two loader types are registered under the base; adding one changes this count.
    EXPECT_EQ(types.subclassesOf(*types.find<BaseResourceLoader>()).size(), 2u);
}

}  // namespace resources_types_test
}  // namespace m3
