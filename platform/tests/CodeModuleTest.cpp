/*
 * Checks that code modules come from registering a name, while module bytes are refused, and that
 * a static field is set through a callback found by type and field name. A registered setter
 * receives the value as std::any, and an unknown field gives an error.
 */
#include "platform/app/CodeModule.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace m3::plat {
namespace code_module_test {

TEST(CodeModuleTest, OnlyBuiltInModulesRunAndBytesAreRefused) {
    CodeModuleRuntime runtime;
    CodeModule& game = runtime.addBuiltin(std::string(CodeModuleRuntime::kGameCode));
    EXPECT_EQ(&runtime.addBuiltin("GameCode"), &game);  // one module per name
    EXPECT_EQ(runtime.findModule("GameCode"), &game);
    // The lookup is case-sensitive.
    EXPECT_EQ(runtime.findModule("gamecode"), nullptr);

    const std::vector<std::uint8_t> bytes = {0x4d, 0x5a, 0x90, 0x00};
    EXPECT_EQ(runtime.loadMetadata(bytes), MetadataResult::Unsupported);
    EXPECT_STREQ(nameOf(runtime.loadMetadata(bytes)), "Unsupported");
    Result<CodeModule*> loaded = runtime.loadModule(bytes);
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find("unsupported"), std::string::npos);
}

TEST(CodeModuleTest, StaticFieldsAreSetByNameAndAnUnknownOneIsAnError) {
    CodeModule module("GameCode");
    int received = 0;
    // The setter captures received by reference, so a call shows up as its new value;
    // any_cast<int> throws if the any holds another type.
    module.addType("SceneHandler").addStaticField("FirstSceneBundle", [&](const std::any& value) {
        received = std::any_cast<int>(value);
    });
    CodeType* type = module.findType("SceneHandler");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(module.findType("Other"), nullptr);
    ASSERT_TRUE(type->setStaticField("FirstSceneBundle", std::any(7)).ok());
    EXPECT_EQ(received, 7);
    Result<> missing = type->setStaticField("SecondSceneBundle", std::any(8));
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("SceneHandler"), std::string::npos);
    EXPECT_NE(missing.error().find("SecondSceneBundle"), std::string::npos);
    // Still 7: the failed set with 8 reached no setter.
    EXPECT_EQ(received, 7);
}

}  // namespace code_module_test
}  // namespace m3::plat
