/*
 * Checks how lives, infinite lives and banked boosters behave when a player record is loaded,
 * changed and loaded again. The fixture joins a UserDataManager to an EnergyDataManager that runs
 * on the test kit's clock and an in-memory store, while broadcasts and analytics calls are
 * collected in lists. A test loads a record, moves the clock with Advance, and then compares two
 * views that may differ: the archived record from data() and the live count from GetEnergyCount().
 * The energy side must be installed before the first load, because loading hands the record's
 * lives over to it.
 */
#include "data/UserDataManager.h"

#include "core/config/GameConfig.h"
#include "core/storage/TimeKeys.h"
#include "core/tests/AppTestKit.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace m3 {
namespace user_data_manager_energy_test {

// Keeps records in a map and returns nullopt for an absent key, so a missing record stays distinct
// from one stored as empty text. Keys are copied into strings, so a caller's view need not outlive
// the call.
class FakeRecordStore final : public EnergyRecordStore {
public:
    std::optional<std::string> Get(std::string_view key) const override {
        auto it = values.find(std::string(key));
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void Set(std::string_view key, const std::string& value) override { values[std::string(key)] = value; }
    void Delete(std::string_view key) override { values.erase(std::string(key)); }
    std::map<std::string, std::string> values;
};

class FakeItems final : public ItemCatalog {
public:
    std::optional<ItemRowView> FindItem(std::string_view id) const override {
        auto it = rows.find(std::string(id));
        if (it == rows.end()) return std::nullopt;
        return ItemRowView{it->first, "", it->second.first, it->second.second};
    }
    // Each pair fills the last two fields of the row view. The 10 on Booster_A is the level at
    // which the booster test expects it to start: held back at 9, running at 10.
    std::map<std::string, std::pair<std::int32_t, std::int32_t>> rows{
        {"InfiniteEnergy", {1, 0}}, {"Booster_A", {1, 10}}, {"Gold", {0, 0}}};
};

// The lives changes the player record reports for analytics, as "reason held change".
class EnergyRecords final : public PlayerServices {
public:
    // The numbers are joined in parameter order, so "5 3 -1" reads as reason 5, 3 lives held after
    // the change, and a change of -1.
    void RecordEnergyChanged(std::int32_t source, std::int32_t own, std::int32_t change) override {
        lines.push_back(std::to_string(source) + " " + std::to_string(own) + " " + std::to_string(change));
    }
    std::vector<std::string> lines;
};

// Recovery interval in seconds. A start 150 seconds in the past therefore gives one life, with 50
// seconds already counted towards the next.
constexpr std::int32_t kCd = 100;

class UserDataManagerEnergyTest : public ::testing::Test {
protected:
    // The collaborators go in before any test calls Load, since loading already uses the catalog,
    // the message sender and the energy manager.
    UserDataManagerEnergyTest() {
        kit.startGame();
        manager = &kit.scene().createRoot("UserDataManager").addComponent<UserDataManager>();
        manager->SetDefaultsProvider([] {
            NewPlayerDefaults d;
            d.maxEnergy = "5";
            d.initProps = std::vector<Award>{};
            return d;
        });
        manager->SetItemCatalog(std::make_shared<FakeItems>());
        manager->SetMessageSender(
            [this](std::string_view name, const std::string& data) { messages.emplace_back(name, data); });
        // The maximum of 5 here matches the "5" in the new-player defaults, so both sides agree on
        // what full means until a test raises it.
        manager->InstallEnergy(energy, UserDataManager::EnergyParameters{5, kCd});
        manager->SetPlayerServices(records);
    }

    // Cut down to whole seconds. The energy manager reads the same function, so expected times can
    // be compared exactly.
    std::int64_t Now() {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   kit.runner.clock().utcNow().time_since_epoch())
            .count();
    }
    // Moving the clock is followed by an explicit update, so that a period which ran out during
    // the step has ended by the time the test looks.
    void Advance(double seconds) {
        kit.runner.advance(1, seconds);
        energy.UpdateData(false);
    }
    UserData& data() { return manager->GetUserData(); }
    void Load(UserData record) { manager->LoadUserData(std::move(record), false); }
    // Load takes its record by value, so the live record is copied before the manager replaces it.
    void Reload() { Load(data()); }
    // Name and data must both match exactly. Leaving out the value asks for a message with empty
    // data, not for one with any data.
    bool Sent(const std::string& name, const std::string& value = {}) const {
        for (const auto& m : messages)
            if (m.first == name && m.second == value) return true;
        return false;
    }

    test::AppTestKit kit;
    std::shared_ptr<FakeRecordStore> store = std::make_shared<FakeRecordStore>();
    // Built from the store, so it must stay declared after it. The clock callback reads the kit
    // through this when it is called.
    EnergyDataManager energy{[this] { return Now(); }, store};
    UserDataManager* manager = nullptr;
    std::vector<std::pair<std::string, std::string>> messages;
    std::shared_ptr<EnergyRecords> records = std::make_shared<EnergyRecords>();
};

TEST_F(UserDataManagerEnergyTest, ChangesAfterTheHandOverReachTheArchive) {
    UserData record;
    record.Energy = 3;
    record.EnergyRecoverStartTimestamp = Now() - 150;
    Load(record);
    // 150 seconds at 100 per life adds one to the 3 loaded. The recovered life shows in the live
    // count, while the archive still holds 3.
    ASSERT_EQ(manager->GetEnergyCount(), 4);
    EXPECT_EQ(data().Energy, 3);

    // The rows run in sequence on the same state, starting from 4 held and 3 archived. The archive
    // moves by the change really applied, so it stays one behind: 3 and 2, then 5 and 4.
    struct Case {
        std::int32_t change;
        std::int32_t archived;
        std::int32_t held;
        const char* broadcast;  // the data of the change message, null: none
        const char* record;     // the analytics record, null: none
    } cases[] = {
        {-3, 2, 3, "-1", "5 3 -1"},  // any negative change spends exactly one life
        {0, 2, 3, nullptr, nullptr},
        {2, 4, 5, "2", "5 5 2"},
        {1, 4, 5, nullptr, nullptr},  // full: nothing added
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        messages.clear();
        records->lines.clear();
        manager->ChangeEnergy(c.change, 5, true);
        EXPECT_EQ(records->lines, c.record ? std::vector<std::string>{c.record} : std::vector<std::string>{});
        EXPECT_EQ(data().Energy, c.archived);
        EXPECT_EQ(manager->GetEnergyCount(), c.held);
        std::vector<std::string> sent;
        // Messages of this name with empty data are skipped; just those carrying a change amount
        // are compared.
        for (const auto& m : messages)
            if (m.first == "ENERGE_CHANGY" && !m.second.empty()) sent.push_back(m.second);
        EXPECT_EQ(sent, c.broadcast ? std::vector<std::string>{c.broadcast} : std::vector<std::string>{});
    }
    EXPECT_TRUE(manager->IsEnergyFull());
    EXPECT_EQ(data().EnergyRecoverStartTimestamp, energy.EnergyRecoverTimeStart());
}

// The cost is written down when the battle starts and taken when the record is next loaded. The
// recovery start then equals the time of the stake, not the load 30 seconds later.
TEST_F(UserDataManagerEnergyTest, TheLifeAtStakeIsChargedAtTheNextLoadOnly) {
    UserData record;
    record.Energy = 5;
    Load(record);
    ASSERT_TRUE(manager->IsEnergyFull());
    const std::int64_t stake = Now();
    EXPECT_TRUE(manager->RecordBattleEnergyCost());
    EXPECT_EQ(data().Energy, 5);  // not spent yet
    Advance(30);
    Reload();
    EXPECT_EQ(data().Energy, 4);
    EXPECT_EQ(data().EnergyRecoverStartTimestamp, stake);
    EXPECT_FALSE(manager->ExistConsumeEnergyRecord());
    // Repeated loads show that the first one consumed the cost record. The clock stands still
    // here, so no recovery can hide a second charge.
    for (int i = 0; i < 3; ++i) {
        Reload();
        EXPECT_EQ(data().Energy, 4);
        EXPECT_EQ(manager->GetEnergyCount(), 4);
    }

    // Removed before the next load: nothing is charged.
    EXPECT_TRUE(manager->RecordBattleEnergyCost());
    manager->DeleteBattleEnergyCostRecord();
    Reload();
    EXPECT_EQ(manager->GetEnergyCount(), 4);
}

TEST_F(UserDataManagerEnergyTest, ABankedBoosterRunsOnceItsLevelIsPassed) {
    struct Case {
        std::int32_t maxPass;
        bool running;
    } cases[] = {{9, false}, {10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxPass);
        UserData record;
        record.Energy = 5;
        record.MaxPassLevelId = c.maxPass;
        record.PropData.Props["Booster_A"] = Prop{"Booster_A", 600};
        messages.clear();
        Load(record);
        const Prop* prop = manager->GetProp("Booster_A");
        ASSERT_NE(prop, nullptr);
        // The banked 600 seconds move from Count into the running time. At level 9 they stay in
        // Count and nothing runs.
        EXPECT_EQ(prop->Count, c.running ? 0 : 600);
        EXPECT_EQ(energy.GetInfiniteItemLeftTime("Booster_A"), c.running ? 600 : 0);
        EXPECT_EQ(Sent("INFINITE_PROP_TIME_START", "Booster_A"), c.running);
        if (!c.running) continue;
        EXPECT_EQ(prop->InfinitePropEndTime, Now() + 600);
        // Later loads restore the running time; the banked seconds are not granted again.
        Advance(100);
        Reload();
        Reload();
        // 600 less the 100 elapsed. Granting the bank again on either load would leave more than
        // 500.
        EXPECT_EQ(energy.GetInfiniteItemLeftTime("Booster_A"), 500);
        EXPECT_EQ(manager->GetProp("Booster_A")->Count, 0);
        Advance(500);
        EXPECT_EQ(energy.GetInfiniteItem("Booster_A"), nullptr);
        EXPECT_TRUE(Sent("INFINITE_PROP_TIME_END", "Booster_A"));
    }
}

TEST_F(UserDataManagerEnergyTest, InfiniteLivesFillTheLivesAndStopStoresZeroes) {
    UserData record;
    record.Energy = 2;
    record.EnergyRecoverStartTimestamp = Now();
    Load(record);
    manager->StartInfiniteEnergy();
    EXPECT_TRUE(manager->IsDuringInfiniteEnergy());
    EXPECT_EQ(manager->GetEnergyCount(), 5);
    EXPECT_EQ(data().Energy, 5);
    // The period started without a length lasts 30 seconds, so adding 100 ends it at 130, and 120
    // remain 10 seconds later.
    EXPECT_EQ(data().InfiniteEnergyEnd, Now() + 30);
    EXPECT_TRUE(Sent("INFINITE_ENERGE_START"));
    manager->SetInfiniteEnergyLeftTime(100);  // adds to the running period
    EXPECT_EQ(data().InfiniteEnergyEnd, Now() + 130);
    EXPECT_EQ(manager->GetInfiniteEnergyCountdown(), 130);
    Advance(10);
    Reload();
    EXPECT_EQ(manager->GetInfiniteEnergyCountdown(), 120);
    manager->StopInfiniteEnergy();
    EXPECT_FALSE(manager->IsDuringInfiniteEnergy());
    EXPECT_EQ(data().InfiniteEnergyStart, 0);
    EXPECT_EQ(data().InfiniteEnergyEnd, 0);
    EXPECT_TRUE(Sent("INFINITE_ENERGE_END"));
}

TEST_F(UserDataManagerEnergyTest, TheBattlePassRaisesTheMaximumToEight) {
    UserData record;
    record.Energy = 5;
    Load(record);
    EXPECT_EQ(manager->MaxEnergy(), 5);
    manager->SetBattlePassActive([] { return true; });
    EXPECT_EQ(manager->MaxEnergy(), 8);
    // MaxEnergy() follows the pass at once, but the energy manager keeps its own maximum until
    // this call. After it, 5 lives of 8 no longer count as full.
    manager->SetEnergyRecoverMax();
    EXPECT_EQ(energy.EnergyMaxCount(), 8);
    EXPECT_FALSE(manager->IsEnergyFull());
    manager->FillEnergy(5, true);
    EXPECT_EQ(data().Energy, 8);
}

TEST_F(UserDataManagerEnergyTest, TheStoredIntervalOverrideHoldsOnDeveloperServersOnly) {
    // The override is stored once and stays in place for all three server types. It has to differ
    // from the interval in the tables, or the comparison below could not tell the two apart.
    TimeKeys::SetEnergyCD(7);
    ASSERT_EQ(TimeKeys::GetEnergyCD(), 7);
    for (const char* type : {"release", "awstest", "debug"}) {
        SCOPED_TRACE(type);
        GameConfig::ResetCurrent();
        ASSERT_TRUE(
            GameConfig::LoadCurrent(std::string(R"({"ServerType": ")") + type + R"("})", "test").ok());
        EXPECT_EQ(UserDataManager::EnergyParametersFromTables().recoverCd == 7, std::string(type) == "debug");
    }
}

TEST_F(UserDataManagerEnergyTest, HostileTimesFromTheArchiveAreClampedBeforeTheLivesUseThem) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        std::int64_t stored;
        std::int64_t loaded;
    } cases[] = {{kMin, 0}, {kMax, UserData::kMaxArchiveTime}, {-5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        UserData record;
        record.Energy = 2;
        record.EnergyRecoverStartTimestamp = c.stored;
        record.InfiniteEnergyStart = c.stored;
        record.InfiniteEnergyEnd = kMax;
        // The clamping happens on the way through the archive text: the record built above still
        // holds the raw extremes. Negative times become 0 and larger ones stop at kMaxArchiveTime.
        const UserData read = UserData::FromArchiveText(record.ToArchiveText()).value();
        EXPECT_EQ(read.EnergyRecoverStartTimestamp, c.loaded);
        EXPECT_EQ(read.InfiniteEnergyStart, c.loaded);
        EXPECT_EQ(read.InfiniteEnergyEnd, UserData::kMaxArchiveTime);
        Load(read);  // the lives work with them: no overflow anywhere below
        Advance(kCd);
        // One interval has passed since the load, so 2 lives may grow to 3 at most, even when the
        // stored start was clamped to 0.
        EXPECT_LE(manager->GetEnergyCount(), 3);  // no run of lives from a start far away
        (void)manager->GetInfiniteEnergyCountdown();
        (void)manager->IsDuringInfiniteEnergy();
    }
}

}  // namespace user_data_manager_energy_test
}  // namespace m3
