/*
 * Exercises the activity records that UserDataManager keeps for the medal and battle pass
 * activities, and the effect of a held pass on the player's lives. The fixture starts a game
 * through the test kit and adds the manager to the scene as a component. Tests create or store
 * records, change them through the manager and read the result back, often through the manager's
 * change counter. The last test also connects an EnergyDataManager with an in-memory store and a
 * fixed clock, so that changes of the lives come from the pass alone.
 */
#include "data/UserDataManager.h"

#include "core/tests/AppTestKit.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace m3 {
namespace user_data_manager_activity_test {

// Keeps the records in a map for the length of one test. A missing key gives nullopt, which stays
// distinct from a stored empty string, and deleting a missing key does nothing.
class MemoryRecordStore final : public EnergyRecordStore {
public:
    std::optional<std::string> Get(std::string_view key) const override {
        auto it = values.find(std::string(key));
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void Set(std::string_view key, const std::string& value) override { values[std::string(key)] = value; }
    void Delete(std::string_view key) override { values.erase(std::string(key)); }
    std::map<std::string, std::string> values;
};

class UserDataManagerActivityTest : public ::testing::Test {
protected:
    UserDataManagerActivityTest() {
        // The game has to be started first, because the manager is added as a component to a root
        // object of the kit's scene. The fixture holds only a plain pointer to it.
        kit.startGame();
        manager = &kit.scene().createRoot("UserDataManager").addComponent<UserDataManager>();
        manager->SetDefaultsProvider([] {
            NewPlayerDefaults d;
            // An empty list of starting items, so a new player's defaults put no items into the
            // record.
            d.initProps = std::vector<Award>{};
            return d;
        });
    }
    // True if the change moved the manager's change counter at all; how many marks it made is not
    // told apart.
    template <class F>
    bool Marks(F&& change) {
        const auto before = manager->ChangeCount();
        change();
        return manager->ChangeCount() != before;
    }

    test::AppTestKit kit;
    UserDataManager* manager = nullptr;
};

TEST_F(UserDataManagerActivityTest, GettersFindCreateAndMatchTheCycle) {
    // Without a cycle argument the getter only looks: it returns null and creates nothing, and the
    // rank reads as 0.
    EXPECT_EQ(manager->GetMedalActivityData(), nullptr);
    EXPECT_EQ(manager->GetMedalRank(), 0);
    auto stored = std::make_unique<UserActivityInfo_Medal>();
    stored->cycling = 6;
    stored->MedalCount = 12;
    manager->SetMedalActivityData(std::move(stored));
    // A record that exists is returned as it is, even when the cycle asked for is 7 and the
    // record's is 6. The IgnoreNull form below is the one that compares cycles, and it gives null
    // on a mismatch.
    UserActivityInfo_Medal* medal = manager->GetMedalActivityData(7);
    ASSERT_NE(medal, nullptr);
    EXPECT_EQ(medal->cycling, 6);
    EXPECT_EQ(medal->MedalCount, 12);
    EXPECT_EQ(manager->GetMedalActivityDataIgnoreNull(7), nullptr);
    EXPECT_EQ(manager->GetMedalActivityDataIgnoreNull(6), medal);

    // A record of another class under the key counts as missing and is replaced on creation.
    manager->SetUserActivityInfo(28, std::make_unique<UserActivityInfo>());
    EXPECT_EQ(manager->GetBattlePassActivityData(), nullptr);
    UserActivityInfo_BattlePass* pass = manager->GetBattlePassActivityData(3);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->cycling, 3);
    EXPECT_EQ(pass->event_id, 28);
    EXPECT_EQ(manager->GetBattlePassActivityCurCount(4), 0);
}

TEST_F(UserDataManagerActivityTest, ChangeMarksFollowEachOperationsRule) {
    manager->GetMedalActivityData(1);
    manager->GetBattlePassActivityData(1);
    manager->SetMedalRank(4);
    // The cases run in order on one manager and build on each other: rank 4 is set above, and each
    // repeated claim or join depends on the one before it. Adding 0 medals still marks a change,
    // while adding 0 pass points does not.
    struct Case {
        const char* name;
        std::function<void()> change;
        bool marks;
    } cases[] = {
        {"same rank", [&] { manager->SetMedalRank(4); }, false},
        {"new rank", [&] { manager->SetMedalRank(5); }, true},
        {"add 0 medals", [&] { manager->AddMedalCount(0); }, true},
        {"add 0 pass points", [&] { manager->AddBattlePassActivityCount(0); }, false},
        {"final award", [&] { manager->ClaimMedalFinalAward(); }, true},
        {"final award again", [&] { manager->ClaimMedalFinalAward(); }, false},
        {"same room", [&] { manager->SetMedalRoomId(""); }, false},
        {"join the pass", [&] { manager->JoinBattlePassActivity(); }, true},
        {"join again", [&] { manager->JoinBattlePassActivity(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Marks(c.change), c.marks);
    }
    EXPECT_TRUE(manager->IsClaimedMedalFinalAward());
    EXPECT_EQ(manager->GetMedalRank(), 5);
}

// The flag chooses between two separate lists, so award 5 can be claimed once in each. Without a
// record the claim returns false.
TEST_F(UserDataManagerActivityTest, ProgressAwardsAreClaimedOncePerList) {
    EXPECT_FALSE(manager->ClaimBattlePassProgressAward(5, true));  // no record
    manager->GetBattlePassActivityData(1);
    EXPECT_TRUE(manager->ClaimBattlePassProgressAward(5, true));
    EXPECT_FALSE(manager->ClaimBattlePassProgressAward(5, true));
    EXPECT_TRUE(manager->ClaimBattlePassProgressAward(5, false));
    EXPECT_EQ(manager->GetBattlePassActivityData()->ClaimedFreeAward, std::vector<std::int32_t>{5});
    EXPECT_EQ(manager->GetBattlePassActivityData()->ClaimedBattlePassAward, std::vector<std::int32_t>{5});
}

TEST_F(UserDataManagerActivityTest, TheHeldPassRaisesTheLivesMaximumAndFillsOnce) {
    std::vector<std::pair<std::int32_t, std::int32_t>> changes;
    // The clock stands still, so no lives can come back through elapsed time during the test.
    EnergyDataManager energy([] { return std::int64_t(1'700'000'000); },
                             std::make_shared<MemoryRecordStore>());
    manager->SetBattlePassActive([this] { return manager->GetBattlePassActivityPassState(); });
    manager->InstallEnergy(energy, UserDataManager::EnergyParameters{5, 100});
    UserData record;
    record.Energy = 2;
    manager->LoadUserData(record, false);
    // Wrapped after the load, so the load itself is not recorded. The previous handler is still
    // called, which keeps the manager's own reaction to the change working.
    auto inner = energy.HandleOnEnergyCountChanged;
    energy.HandleOnEnergyCountChanged = [&](std::int32_t type, std::int32_t change, bool b) {
        changes.emplace_back(type, change);
        inner(type, change, b);
    };

    // The maximum rises from 5 to 8 and the 2 lives are filled up to it, reported as one change of
    // 6.
    manager->SetBattlePassActivityPassState(true);  // no record yet: one is made
    EXPECT_EQ(manager->MaxEnergy(), 8);
    EXPECT_EQ(manager->GetEnergyCount(), 8);
    EXPECT_EQ(changes, (std::vector<std::pair<std::int32_t, std::int32_t>>{{72, 6}}));
    // Setting the state again marks the data as changed but does not fill the lives a second time.
    EXPECT_TRUE(Marks([&] { manager->SetBattlePassActivityPassState(true); }));
    EXPECT_EQ(changes.size(), 1u);

    manager->ClaimBattlePassFinalAward();
    // The state is set to true once more, yet it reads false because the final award is claimed.
    // The maximum returns to 5 and the 8 lives are cut to 5, without a further change being
    // reported.
    manager->SetBattlePassActivityPassState(true);  // a claimed final award: the pass no longer counts
    EXPECT_FALSE(manager->GetBattlePassActivityPassState());
    EXPECT_EQ(manager->MaxEnergy(), 5);
    EXPECT_EQ(energy.EnergyMaxCount(), 5);
    EXPECT_EQ(manager->GetEnergyCount(), 5);
    EXPECT_EQ(changes.size(), 1u);
}

}  // namespace user_data_manager_activity_test
}  // namespace m3
