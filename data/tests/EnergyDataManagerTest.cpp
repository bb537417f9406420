#include "data/EnergyDataManager.h"

#include "platform/time/VirtualClock.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace m3 {
namespace energy_data_manager_test {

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

struct Change {
    std::int32_t type;
    std::int32_t change;
    bool operator==(const Change&) const = default;
};

constexpr std::int32_t kCd = 100;
constexpr std::int32_t kBattle = 5;  // a caller's own reason

class EnergyDataManagerTest : public ::testing::Test {
protected:
    EnergyDataManagerTest()
        : store(std::make_shared<FakeRecordStore>()),
          energy([this] { return Now(); }, store, [this](std::string_view m) { messages.emplace_back(m); }) {
        energy.HandleOnEnergyCountChanged = [this](std::int32_t type, std::int32_t change, bool) {
            changes.push_back({type, change});
        };
        energy.HandleOnEnergyRecoverStart = [this](std::int64_t start) { recoverStarts.push_back(start); };
        energy.HandleOnInfiniteItemStart = [this](const EnergyToolInfiniteItem& i) { started.push_back(i); };
        energy.HandleOnInfiniteItemAdd = [this](const EnergyToolInfiniteItem& i, std::int64_t) {
            added.push_back(i);
        };
        energy.HandleOnInfiniteItemEnd = [this](const EnergyToolInfiniteItem& i) { ended.push_back(i); };
    }

    std::int64_t Now() const {
        return std::chrono::duration_cast<std::chrono::seconds>(clock.utcNow().time_since_epoch()).count();
    }
    void Advance(double seconds) {
        clock.advance(seconds);
        energy.UpdateData(false);
    }
    void Import(std::int32_t base, std::int32_t max, std::int64_t start,
                std::vector<EnergyToolInfiniteItem> items = {}) {
        EnergyToolImportData data;
        data.EnergyData.CurrentEnergyCount = base;
        data.EnergyData.EnergyMaxCount = max;
        data.EnergyData.EnergyRecoverCD = kCd;
        data.EnergyData.EnergyRecoverTimeStart = start;
        data.InfinitePropId = "InfiniteEnergy";
        data.InfiniteItems = std::move(items);
        energy.ImportEnergyData(data);
    }
    void ClearEvents() {
        changes.clear();
        recoverStarts.clear();
        started.clear();
        added.clear();
        ended.clear();
        messages.clear();
    }

    plat::VirtualClock clock;
    std::shared_ptr<FakeRecordStore> store;
    EnergyDataManager energy;
    std::vector<Change> changes;
    std::vector<std::int64_t> recoverStarts;
    std::vector<EnergyToolInfiniteItem> started, added, ended;
    std::vector<std::string> messages;
};

TEST_F(EnergyDataManagerTest, RegainsOneLifePerIntervalUpToTheMaximum) {
    struct Case {
        std::int32_t base;
        std::int64_t startAgo;
        std::int32_t heldAfterImport;
        double wait;
        std::int32_t heldAfterWait;
    } cases[] = {
        {2, 0, 2, 99, 2},          // not a whole interval yet
        {2, 0, 2, 100, 3},         // exactly one interval
        {2, 250, 4, 50, 5},        // two regained at once, then the third
        {0, 10 * kCd, 5, 100, 5},  // far back: capped at the maximum
        {4, -10, 4, 109, 4},       // a start in the future regains nothing yet
        {4, -10, 4, 110, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.base << " ago " << c.startAgo << " wait " << c.wait);
        Import(c.base, 5, Now() - c.startAgo);
        EXPECT_EQ(energy.GetEnergyCount(), c.heldAfterImport);
        Advance(c.wait);
        EXPECT_EQ(energy.GetEnergyCount(), c.heldAfterWait);
        for (const auto& ch : changes) EXPECT_EQ(ch.type, EnergyDataManager::kReasonRecover);
        EXPECT_EQ(energy.IsRecoverToMax(), c.heldAfterWait == 5);
        EXPECT_EQ(energy.GetTimer(EnergyToolTimerFlag::ENERGY_RECOVERY_TIMER) != nullptr,
                  c.heldAfterWait < 5);
        ClearEvents();
    }
}

TEST_F(EnergyDataManagerTest, ServerTimeGoingBackDropsRegainedLives) {
    Import(1, 5, Now() - 2 * kCd);
    ASSERT_EQ(energy.GetEnergyCount(), 3);
    ClearEvents();
    clock.jumpUtc(std::chrono::seconds(-2 * kCd));
    energy.UpdateData(false);
    EXPECT_EQ(energy.GetEnergyCount(), 1);
    EXPECT_EQ(changes, (std::vector<Change>{{EnergyDataManager::kReasonRecover, -2}}));
}

TEST_F(EnergyDataManagerTest, SpendingFromFullStartsRecoveryAtNow) {
    Import(5, 5, 0);
    ASSERT_TRUE(energy.IsRecoverToMax());
    ClearEvents();
    energy.HandleConsumeEnergy(kBattle, true);
    EXPECT_EQ(energy.GetEnergyCount(), 4);
    EXPECT_EQ(energy.GetArchieveEnergyCount(), 4);
    EXPECT_EQ(changes, (std::vector<Change>{{kBattle, -1}}));
    EXPECT_EQ(recoverStarts, (std::vector<std::int64_t>{Now()}));
    EXPECT_EQ(energy.GetNextEnergyRecoverNeedTime(), kCd);
    EXPECT_EQ(energy.GetMaxEnergyRecoverNeedTime(), kCd);
    Advance(kCd);
    EXPECT_EQ(energy.GetEnergyCount(), 5);
    EXPECT_EQ(energy.GetTimer(EnergyToolTimerFlag::ENERGY_RECOVERY_TIMER), nullptr);
}

TEST_F(EnergyDataManagerTest, SpendingWhilePartlyFull) {
    struct Case {
        std::int32_t base;
        std::int64_t startAgo;
        std::vector<Change> now;
        std::vector<Change> aSecondLater;
        std::int32_t held;
    } cases[] = {
        {3, 50, {{kBattle, -1}}, {}, 2},  // a base life goes
        {0,
         3 * kCd + 5,
         {},
         {{EnergyDataManager::kReasonRecover, -1}},
         2},                // a regained one goes at the recount
        {0, 5, {}, {}, 0},  // nothing held: nothing happens
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.base << " ago " << c.startAgo);
        Import(c.base, 5, Now() - c.startAgo);
        ClearEvents();
        energy.HandleConsumeEnergy(kBattle, true);
        EXPECT_EQ(changes, c.now);
        changes.clear();
        Advance(1);
        EXPECT_EQ(changes, c.aSecondLater);
        EXPECT_EQ(energy.GetEnergyCount(), c.held);
        ClearEvents();
    }
}

TEST_F(EnergyDataManagerTest, TimeToNextLifeWithAStartInTheFuture) {
    Import(2, 5, Now() + 10);
    EXPECT_EQ(energy.GetNextEnergyRecoverNeedTime(), 10);
    EXPECT_EQ(energy.GetMaxEnergyRecoverNeedTime(), 10 + 2 * kCd);
}

TEST_F(EnergyDataManagerTest, LifeAtStakeIsChargedOnceAtTheNextHandOver) {
    struct Case {
        const char* name;
        std::int32_t base;
        std::int64_t startAgo;
        std::int64_t recordAgo;
        std::vector<Change> reported;
        std::int32_t held;
    } cases[] = {
        {"full, record 2.5 intervals old", 5, 0, 250, {{69, 2}, {73, -1}}, 5},
        {"partly full", 3, 10, 5, {{73, -1}}, 2},
        // Every life held is a regained one: charged after the recount, seen at the next second.
        {"only regained lives", 0, 3 * kCd + 5, 5, {{69, 3}, {69, -1}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store->values[std::string(EnergyDataManager::kConsumeRecordKey)] =
            std::to_string(Now() - c.recordAgo);
        Import(c.base, 5, c.startAgo ? Now() - c.startAgo : 0);
        Advance(1);
        EXPECT_EQ(changes, c.reported);
        EXPECT_EQ(energy.GetEnergyCount(), c.held);
        EXPECT_FALSE(energy.ExistConsumeEnergyRecord());
        // A second hand-over of the same state charges nothing more.
        const auto held = energy.GetEnergyCount();
        ClearEvents();
        EnergyToolImportData again;
        again.EnergyData.CurrentEnergyCount = energy.GetArchieveEnergyCount();
        again.EnergyData.EnergyMaxCount = 5;
        again.EnergyData.EnergyRecoverCD = kCd;
        again.EnergyData.EnergyRecoverTimeStart = energy.EnergyRecoverTimeStart();
        energy.ImportEnergyData(again);
        EXPECT_EQ(energy.GetEnergyCount(), held);
        for (const auto& ch : changes) EXPECT_NE(ch.type, 73);
        ClearEvents();
    }
}

TEST_F(EnergyDataManagerTest, LifeAtStakeRecordRules) {
    Import(3, 5, Now());
    EXPECT_TRUE(energy.ConsumeEnergyWithRecord());
    EXPECT_EQ(store->values.at(std::string(EnergyDataManager::kConsumeRecordKey)), std::to_string(Now()));
    // A spend before the next hand-over is the life at stake: one life, record gone.
    ClearEvents();
    energy.HandleConsumeEnergy(kBattle, true);
    EXPECT_EQ(energy.GetEnergyCount(), 2);
    EXPECT_FALSE(energy.ExistConsumeEnergyRecord());

    // With nothing held the record is refused; one that does not read is charged once and dropped.
    Import(0, 5, Now());
    EXPECT_FALSE(energy.ConsumeEnergyWithRecord());
    EXPECT_FALSE(energy.ExistConsumeEnergyRecord());
    store->values[std::string(EnergyDataManager::kConsumeRecordKey)] = "12x";
    Import(3, 5, Now());
    EXPECT_EQ(energy.GetEnergyCount(), 2);
    EXPECT_FALSE(energy.ExistConsumeEnergyRecord());

    // While infinite lives run nothing is at stake.
    energy.IncreaseInifiniteEnergy(600);
    EXPECT_TRUE(energy.ConsumeEnergyWithRecord());
    EXPECT_FALSE(energy.ExistConsumeEnergyRecord());
}

TEST_F(EnergyDataManagerTest, IncreaseAndFill) {
    Import(5, 5, 0);
    ClearEvents();
    EXPECT_FALSE(energy.IncreaseEnergy(kBattle, 3, true));
    EXPECT_TRUE(changes.empty());

    Import(4, 5, Now());
    ClearEvents();
    EXPECT_TRUE(energy.IncreaseEnergy(kBattle, 3, true));
    EXPECT_EQ(energy.GetArchieveEnergyCount(), 7);
    EXPECT_EQ(energy.GetEnergyCount(), 5);
    EXPECT_EQ(changes, (std::vector<Change>{{kBattle, 3}}));
    EXPECT_EQ(energy.GetTimer(EnergyToolTimerFlag::ENERGY_RECOVERY_TIMER), nullptr);

    Import(2, 5, Now() - 2 * kCd);
    ASSERT_EQ(energy.GetEnergyCount(), 4);
    ClearEvents();
    EXPECT_EQ(energy.FillEnergy(kBattle, true), 3);
    EXPECT_EQ(changes, (std::vector<Change>{{kBattle, 3}}));
    EXPECT_EQ(energy.GetEnergyCount(), 5);
    Advance(5 * kCd);
    EXPECT_EQ(energy.GetEnergyCount(), 5);
}

TEST_F(EnergyDataManagerTest, RaisingTheMaximumRestartsRecovery) {
    Import(3, 5, Now() - kCd - 30);
    ASSERT_EQ(energy.GetEnergyCount(), 4);
    energy.SetEnergyRecoverMax(8);
    EXPECT_EQ(messages, (std::vector<std::string>{"ENERGE_CHANGY"}));
    EXPECT_EQ(energy.EnergyRecoverTimeStart(), 0);
    ClearEvents();
    Advance(1);
    EXPECT_EQ(energy.EnergyRecoverTimeStart(), Now());
    Advance(1);
    EXPECT_EQ(changes, (std::vector<Change>{{69, -1}}));
    EXPECT_EQ(energy.GetEnergyCount(), 3);
    EXPECT_EQ(energy.FillEnergy(kBattle, true), 5);
    EXPECT_EQ(energy.GetEnergyCount(), 8);

    // Lowering keeps the running recovery; the lives held are capped.
    energy.SetEnergyRecoverMax(4);
    EXPECT_EQ(energy.GetEnergyCount(), 4);
    EXPECT_TRUE(energy.IsRecoverToMax());
}

TEST_F(EnergyDataManagerTest, InfiniteLivesStartWithinTheAddingCall) {
    Import(2, 5, Now());
    ClearEvents();
    energy.IncreaseInifiniteEnergy(600);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].PropId, "InfiniteEnergy");
    EXPECT_EQ(started[0].EndTime, Now() + 600);
    EXPECT_TRUE(energy.IsInInfiniteEnergy());
    EXPECT_EQ(energy.GetInfiniteEnergyRemain(), 600);
    energy.IncreaseInifiniteEnergy(60);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].EndTime, Now() + 660);
    EXPECT_EQ(started.size(), 1u);
    Advance(659);
    EXPECT_TRUE(ended.empty());
    Advance(1);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(energy.IsInInfiniteEnergy());
    EXPECT_EQ(energy.GetTimer("InfiniteEnergy"), nullptr);
}

TEST_F(EnergyDataManagerTest, ServerTimeBackMoreThanTheToleranceCancelsAnItem) {
    struct Case {
        std::int64_t back;
        bool cancelled;
    } cases[] = {{60, false}, {61, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.back);
        Import(5, 5, 0);
        energy.AddInfiniteItemTime("Prop_booster", 3600);
        Advance(10);
        ClearEvents();
        clock.jumpUtc(std::chrono::seconds(-c.back));
        energy.UpdateData(false);
        EXPECT_EQ(ended.size(), c.cancelled ? 1u : 0u);
        if (c.cancelled) {
            EXPECT_EQ(ended[0].StartTime, 0);
            EXPECT_EQ(ended[0].EndTime, 0);
        }
        EXPECT_EQ(energy.GetInfiniteItem("Prop_booster") != nullptr, !c.cancelled);
        energy.StopInifiniteItem("Prop_booster");
        ClearEvents();
    }
}

TEST_F(EnergyDataManagerTest, StoppingReportsZeroTimesAndRestoredItemsStartAgain) {
    Import(5, 5, 0, {{"InfiniteEnergy", Now() - 100, Now() + 500}, {"Prop_booster", Now(), Now() + 50}});
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].PropId, "Prop_booster");  // counted down from the last
    energy.StopInifiniteEnergy();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].PropId, "InfiniteEnergy");
    EXPECT_EQ(ended[0].StartTime, 0);
    EXPECT_EQ(ended[0].EndTime, 0);
    EXPECT_EQ(energy.GetInfiniteItemLeftTime("Prop_booster"), 50);
    EXPECT_EQ(energy.GetInfiniteItemLeftTime("missing"), 0);
}

TEST_F(EnergyDataManagerTest, CountdownListeners) {
    Import(2, 5, Now());
    std::vector<std::int64_t> seenA, seenB;
    int completed = 0;
    energy.AddListenerToExistTimer("missing", "page", [&](std::int64_t t) { seenA.push_back(t); }, {});
    EXPECT_TRUE(seenA.empty());
    EXPECT_EQ(energy.GetTimer("missing"), nullptr);

    const auto flag = EnergyToolTimerFlag::ENERGY_RECOVERY_TIMER;
    energy.AddListenerToExistTimer(flag, "broken", [](std::int64_t) { throw std::runtime_error("gone"); },
                                   {});
    energy.AddListenerToExistTimer(
        flag, "page", [&](std::int64_t t) { seenA.push_back(t); }, [&] { ++completed; });
    EXPECT_EQ(seenA, (std::vector<std::int64_t>{kCd}));  // sees the time at once
    Advance(1);
    EXPECT_EQ(seenA.back(), kCd - 1);
    EXPECT_EQ(energy.GetTimer(flag)->OnTimeChangedDic.size(), 1u);  // the throwing one is gone

    // A countdown of our own runs out and calls every completion listener once.
    energy.SetTimerListener(
        "custom", 0, [&] { ++completed; }, [&](std::int64_t t) { seenB.push_back(t); });
    energy.AddListenerToExistTimer("custom", "w", {}, [&] { ++completed; });
    energy.SetTimerListener("custom", -1);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(energy.GetTimer("custom"), nullptr);
    energy.SetTimerListener("", 5);
    EXPECT_EQ(energy.GetTimer(""), nullptr);
}

}  // namespace energy_data_manager_test
}  // namespace m3
