#include "team/pages/Page_Team.h"
#include "team/pages/tests/TeamPagesFixture.h"

#include "resources/ResourceManager.h"

#include "platform/scene/Node.h"

#include <gtest/gtest.h>

namespace m3 {
namespace team_page_pool_test {

using team::Page_Team;

class TeamPagePoolTest : public testkit::TeamPagesFixture {
protected:
    TeamPagePoolTest() : TeamPagesFixture({"Page_Team"}) {}
};

// The fixture registered the team page types against the running resource manager: loading the
// pools then keeps one idle, inactive copy of the team window under the root canvas.
TEST_F(TeamPagePoolTest, RegisteringTheTypesPoolsOneCopyOfTheTeamWindowForEveryScene) {
    ResourceManager* resources = ResourceManager::instance();
    ASSERT_NE(resources, nullptr);
    resources->LoadPrefabPool();
    UIPrefabPoolEntity* pool = resources->FindPrefabPool(Page_Team::kPageName);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Capacity, 1);
    EXPECT_EQ(pool->SceneType, ESceneType::All);
    ASSERT_TRUE(runUntil([&] { return resources->CanAddGameObjectToPrefabPool(); }));
    ASSERT_NE(pool->PrefabObj, nullptr);
    frames(3);
    EXPECT_EQ(pool->QueueCount(), 1);
    plat::Node* idle = rootCanvas().find("Page_Team_1");
    ASSERT_NE(idle, nullptr);
    EXPECT_FALSE(idle->activeSelf());
}

}  // namespace team_page_pool_test
}  // namespace m3
