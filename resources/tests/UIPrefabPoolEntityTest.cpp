/*
 * Checks how ResourceManager's prefab pools fill, hand out copies, grow and go away, counted frame
 * by frame. Each test starts with a fresh fixture that packs three templates into one bundle and
 * starts a manager on it. Pools are declared first, then loaded, and refilling begins only once
 * the manager reports that it can add copies. The tests then step frames one at a time and compare
 * queue lengths.
 */
#include "resources/UIPrefabPoolEntity.h"

#include "resources/tests/ResourceFixture.h"

#include "platform/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace u_i_prefab_pool_entity_test {

using test::templateText;

class UIPrefabPoolEntityTest : public test::ResourceFixture {
protected:
    UIPrefabPoolEntityTest() {
        bundle({"ui.ab",
                {{"ui/Sol_A.tmpl.json", templateText("Sol_A")},
                 {"ui/Sol_B.tmpl.json", templateText("Sol_B")},
                 {"ui/Sol_C.tmpl.json", templateText("Sol_C")}}});
        ship();
        manager = &startManager();
    }
    // Needs an existing pool: FindPrefabPool gives null for a removed name, and the result is
    // dereferenced unchecked.
    int queued(const std::string& name) { return manager->FindPrefabPool(name)->QueueCount(); }
    // Declares Sol_A for two pages with different counts, so the larger one, 7, must win. It
    // returns void because ASSERT_TRUE can only be used in a void function.
    void loadPools() {
        manager->DeclarePoolAssets("Page_GoldStore", {{"Sol_A", 7}, {"Sol_B", 2}});
        manager->DeclarePoolAssets("Page_Other", {{"Sol_A", 1}});
        manager->LoadPrefabPool();
        ASSERT_TRUE(runUntil([&] { return manager->CanAddGameObjectToPrefabPool(); }));
    }

    ResourceManager* manager = nullptr;
};

TEST_F(UIPrefabPoolEntityTest, RefillsFourCopiesAFrameUpToTheLargestDeclaredCapacity) {
    loadPools();
    EXPECT_EQ(manager->FindPrefabPool("Sol_A")->Capacity, 7);
    std::vector<int> totals;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        totals.push_back(queued("Sol_A") + queued("Sol_B"));
    }
    // The budget of four copies is shared by both pools: 7 + 2 = 9 copies arrive as 4, 4 and 1,
    // and the fourth frame adds nothing.
    EXPECT_EQ(totals, (std::vector<int>{4, 8, 9, 9}));
    EXPECT_EQ(queued("Sol_A"), 7);
}

TEST_F(UIPrefabPoolEntityTest, AHandOutPausesRefillingForElevenFrames) {
    loadPools();
    frames(3);
    ASSERT_EQ(queued("Sol_A"), 7);
    plat::Node* copy = manager->LoadGameObject("Sol_A");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->name(), "Sol_A_1");  // the oldest queued copy
    // With the copy taken above, this makes five hand-outs, so 7 - 5 = 2 stay queued.
    for (int i = 0; i < 4; ++i) ASSERT_NE(manager->LoadGameObject("Sol_A"), nullptr);
    ASSERT_EQ(queued("Sol_A"), 2);
    std::vector<int> seen;
    for (int i = 0; i < 13; ++i) {
        frames(1);
        seen.push_back(queued("Sol_A"));
    }
    // Eleven frames stay at 2, the twelfth adds the full four, and the thirteenth adds the one
    // still lacking.
    EXPECT_EQ(seen, (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 6, 7}));
}

TEST_F(UIPrefabPoolEntityTest, AHandOutFromAnEmptyQueueMakesAFreshCopyAndKeepsOneIdle) {
    // A declared count of zero is logged as an error, yet the pool still exists and the first
    // hand-out raises its capacity to 1.
    manager->DeclarePoolAssets("Page_C", {{"Sol_C", 0}});
    manager->LoadPrefabPool();
    EXPECT_TRUE(logs.contains("InitPool error,InitCount is zero!"));
    plat::Node* copy = manager->LoadGameObject("Sol_C");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Sol_C");
    EXPECT_EQ(manager->FindPrefabPool("Sol_C")->Capacity, 1);
    EXPECT_TRUE(bundleLoader(*manager).GetCachedABInfo("ui.ab")->HasCachedTheGroup("PrefabPoolEntity"));
    EXPECT_TRUE(bundleLoader(*manager).GetCachedABInfo("ui.ab")->IsPermanent);
    ASSERT_TRUE(runUntil([&] { return manager->CanAddGameObjectToPrefabPool(); }));
    // Thirteen frames outlast the eleven-frame pause after the hand-out, so the idle copy has been
    // made by then.
    frames(13);
    EXPECT_EQ(queued("Sol_C"), 1);
}

TEST_F(UIPrefabPoolEntityTest, RemovingAPoolDestroysItsIdleCopies) {
    loadPools();
    frames(3);
    // The refs are taken before the removal, since afterwards the scene could no longer show which
    // nodes had been the idle copies.
    std::vector<plat::Ref<plat::Node>> idle;
    const plat::Scene& scene = platform().scenes().activeScene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        if (scene.root(i).name().rfind("Sol_B_", 0) == 0) idle.emplace_back(scene.root(i));
    }
    ASSERT_EQ(idle.size(), 2u);
    // Sol_Z was never declared: the unknown name is logged while Sol_B in the same list is still
    // removed.
    const std::vector<std::string> names{"Sol_B", "Sol_Z"};
    manager->RemovePrefabPool(&names);
    EXPECT_EQ(manager->FindPrefabPool("Sol_B"), nullptr);
    EXPECT_TRUE(logs.contains("RemovePrefabPool error,Sol_Z is not exist in prefabPoolDic"));
    for (const auto& ref : idle) EXPECT_FALSE(ref.alive());
    manager->RemovePrefabPool(nullptr);
    EXPECT_TRUE(logs.contains("RemovePrefabPool error,removeList is empty!"));
}

TEST_F(UIPrefabPoolEntityTest, NoDeclarationsLeaveRefillingOff) {
    manager->LoadPrefabPool();
    frames(3);
    EXPECT_FALSE(manager->CanAddGameObjectToPrefabPool());
    EXPECT_TRUE(logs.contains("ResourceManager--LoadPrefabPool complete,_prefabPoolDic is empty"));
    EXPECT_NE(manager->LoadGameObject("Sol_A"), nullptr);  // no pool: the template itself is copied
}

}  // namespace u_i_prefab_pool_entity_test
}  // namespace m3
