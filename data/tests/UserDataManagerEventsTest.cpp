/*
 * Checks the event records a player carries: how they are created, found, changed, claimed and
 * read back from the archive, along with team joins, award texts and the double buff. The fixture
 * extends the shared player kit with scripted activity services and an optional countdown timer.
 * Two helpers carry most tests: Marks tells whether an operation moved the manager's change
 * counter, and reload sends the record through its archive text. Tables of accessors let one test
 * body run over many event families, and in several tables the rows share state, so their order
 * matters.
 */
#include "data/UserDataManager.h"
#include "data/tests/PlayerTestKit.h"
#include "device/CustomTimer.h"

#include "core/storage/MemoryHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace m3 {
namespace user_data_manager_events_test {

using test::PlayerTest;

// Stands in for the services that event operations call. Calls to RecordSundry are kept in order
// with their values, while reward levels and the join count are set by the tests.
class FakeActivityServices final : public ActivityServices {
public:
    void RecordSundry(std::int32_t reason, const std::vector<std::int32_t>& values) override {
        sundries.emplace_back(reason, values);
    }
    // An unknown rank gives nullopt rather than an empty list, so a test can make the reward
    // levels unavailable by clearing the map.
    std::optional<std::vector<std::int32_t>> BalloonDogRewardLevels(std::int32_t rank) override {
        auto it = rewardLevels.find(rank);
        return it == rewardLevels.end() ? std::nullopt : std::optional(it->second);
    }
    std::int32_t JoinTeamCount() override { return joinCount; }

    std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> sundries;
    std::map<std::int32_t, std::vector<std::int32_t>> rewardLevels;
    // The default of 0 counts as the server having no number, which leaves the player's own join
    // count untouched.
    std::int32_t joinCount = 0;
};

class EventRecordsTest : public PlayerTest {
protected:
    EventRecordsTest() {
        // The item table with the double buff among its items.
        std::string items = test::kTestItems;
        // The row goes in just before the last closing bracket of the table text. Its leading
        // comma relies on the list already holding an item.
        items.insert(items.rfind(']'), R"j(,{"Id":"InfiniteDoubleBuff","Type":1,"IsInfiniteProp":1})j");
        putTable("ConfigItem_TableData", items);
        manager->SetActivityServices(hooks);
    }
    // The timer member is destroyed before the base fixture, and the manager holds its plain
    // address, so the address is withdrawn first.
    ~EventRecordsTest() override { manager->SetCountdownTimer(nullptr); }

    // Compares the counter before and after, so it tells whether a change was marked but not how
    // many times. The callable may contain expectations of its own.
    template <class F>
    bool Marks(F&& change) {
        const auto before = manager->ChangeCount();
        change();
        return manager->ChangeCount() != before;
    }
    // The archive text read back and adopted, as a restart or the server's copy does.
    void reload() {
        // Going through text means that a field the archive does not write comes back as its
        // default.
        std::optional<UserData> record = UserData::FromArchiveText(manager->GetArchiveRealTime());
        // A fatal failure here leaves reload but not the calling test, which would go on with the
        // old record.
        ASSERT_TRUE(record);
        manager->LoadUserData(std::move(record), false);
    }
    // The manager receives the address of the object inside the optional, so the timer has to stay
    // there for as long as it is installed.
    CustomTimer& useTimer() {
        timer.emplace(kit.runner.clock(), kit.platform().prefs());
        manager->SetCountdownTimer(&*timer);
        return *timer;
    }

    std::shared_ptr<FakeActivityServices> hooks = std::make_shared<FakeActivityServices>();
    std::optional<CustomTimer> timer;
};

// One event family as a set of accessors, so that the same checks can run for each. The first
// makes the record when it is missing, the second just looks, and the third also requires the
// cycle to match.
struct Family {
    const char* name;
    std::int32_t type;
    std::function<UserActivityInfo*(UserDataManager&, std::int32_t)> create;
    std::function<UserActivityInfo*(UserDataManager&)> find;
    std::function<UserActivityInfo*(UserDataManager&, std::int32_t)> ofCycle;  // empty: the family has none
    // The class expected right after creation. Type information lives as long as the program, so
    // keeping a reference is fine when the rows are copied into the vector.
    const std::type_info& record;
};

// Both collection rows use the same accessors and differ in the number passed, 38 or 39. They are
// created as the common base class, whereas a record read from the archive comes back as
// CollectionA or CollectionB.
std::vector<Family> families() {
    using M = UserDataManager;
    return {
        {"team collection", 34, [](M& m, int c) { return m.GetTeamCollectionActivityData(c); },
         [](M& m) { return m.GetTeamCollectionActivityData(); },
         [](M& m, int c) { return m.GetTeamCollectionActivityDataIgnoreNull(c); },
         typeid(UserActivityInfo_TeamCollection)},
        {"endless treasure", 37, [](M& m, int c) { return m.GetEndlessTreasureActivityData(c); },
         [](M& m) { return m.GetEndlessTreasureActivityData(); },
         [](M& m, int c) { return m.GetEndlessTreasureActivityDataIgnoreNull(c); },
         typeid(UserActivityInfo_EndlessTreasure)},
        {"collection A",
         38,
         [](M& m, int c) { return m.GetCollectionActivityData(c, 38); },
         [](M& m) { return m.GetCollectionActivityData(38); },
         {},
         typeid(UserActivityInfo_CollectionBase)},
        {"collection B",
         39,
         [](M& m, int c) { return m.GetCollectionActivityData(c, 39); },
         [](M& m) { return m.GetCollectionActivityData(39); },
         {},
         typeid(UserActivityInfo_CollectionBase)},
        {"speed race",
         40,
         [](M& m, int c) { return m.GetSpeedRaceActivityData(c); },
         [](M& m) { return m.GetSpeedRaceActivityData(); },
         {},
         typeid(UserActivityInfo_SpeedRace)},
        {"one-hour PK",
         45,
         [](M& m, int c) { return m.GetAnHourPKActivityData(c); },
         [](M& m) { return m.GetAnHourPKActivityData(); },
         {},
         typeid(UserActivityInfo_AnHourPK)},
        {"endless mode",
         46,
         [](M& m, int c) { return m.GetEndlessModeActivityData(c); },
         [](M& m) { return m.GetEndlessModeActivityData(); },
         {},
         typeid(UserActivityInfo_EndlessMode)},
        {"endless adverts", 48, [](M& m, int c) { return m.GetEndlessAdsActivityData(c); },
         [](M& m) { return m.GetEndlessAdsActivityData(); },
         [](M& m, int c) { return m.GetEndlessAdsActivityDataIgnoreNull(c); },
         typeid(UserActivityInfo_EndlessAds)},
        {"daily pack", 49, [](M& m, int c) { return m.GetDailyLimitPackActivityData(c); },
         [](M& m) { return m.GetDailyLimitPackActivityData(); },
         [](M& m, int c) { return m.GetDailyLimitPackActivityDataIgnoreNull(c); },
         typeid(UserActivityInfo_DailyLimitPack)},
        {"balloon dog",
         50,
         [](M& m, int c) { return m.GetBalloonDogActivityData(c); },
         [](M& m) { return m.GetBalloonDogActivityData(); },
         {},
         typeid(UserActivityInfo_BalloonDog)},
        {"novice party",
         58,
         [](M& m, int c) { return m.GetNovicePartyActivityData(c); },
         [](M& m) { return m.GetNovicePartyActivityData(); },
         {},
         typeid(UserActivityInfo_NoviceParty)},
    };
}

TEST_F(EventRecordsTest, CreatingGettersMakeOneRecordPerFamilyAndKeepItWhateverTheCycle) {
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.find(*manager), nullptr);
        // A plain record under the key (an id the archive did not know) counts as missing.
        manager->SetUserActivityInfo(f.type, std::make_unique<UserActivityInfo>());
        // The lookup checks the class of the stored record as well as its key, so a plain record
        // under the right id is not handed out as the family's own.
        EXPECT_EQ(f.find(*manager), nullptr);
        // Families without this accessor hold an empty function, and calling one would throw.
        if (f.ofCycle) {
            EXPECT_EQ(f.ofCycle(*manager, 0), nullptr);
        }

        UserActivityInfo* made = nullptr;
        // Creation replaces the plain record stored above, and that counts as a change.
        EXPECT_TRUE(Marks([&] { made = f.create(*manager, 7); }));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(typeid(*made), f.record);
        EXPECT_EQ(made->event_id, f.type);
        EXPECT_EQ(made->cycling, f.type == 50 ? -1 : 7);  // the balloon dog's cycle is filled in later
        EXPECT_EQ(manager->GetUserActivityInfo(f.type), made);
        EXPECT_EQ(f.find(*manager), made);

        // Asking for cycle 8 returns the very same object and leaves its cycle at 7. That is why
        // the cycle lookup finds it for 7 and gives null for 8.
        EXPECT_FALSE(Marks([&] { EXPECT_EQ(f.create(*manager, 8), made); }));  // another cycle: the same
        if (f.ofCycle) {
            EXPECT_EQ(f.ofCycle(*manager, 7), made);
            EXPECT_EQ(f.ofCycle(*manager, 8), nullptr);
        }
    }
    const auto* dog = manager->GetBalloonDogActivityData();
    // A balloon dog record is not blank when made: both balloon counts start at 3 and the rewards
    // count as viewed.
    EXPECT_EQ(dog->BalloonCount, 3);
    EXPECT_EQ(dog->LastBalloonCout, 3);
    EXPECT_TRUE(dog->IsViewRewards);
    EXPECT_EQ(manager->GetTeamCollectTeamID(), "");
}

TEST_F(EventRecordsTest, ChangeMarksFollowEachOperationsRule) {
    // Every family needs a record first, because setters without one do nothing and would mark no
    // change. The three calls after this set the values that the "same" rows repeat.
    for (const Family& f : families()) f.create(*manager, 1);
    manager->SetTeamCollectionActivityScore(5);
    manager->SetBalloonDogActivityRank(2);
    manager->SetSpeedRaceRoomData(Json{{"id", "r1"}});
    // Each row names an operation and whether it marks a change. Some setters compare first and
    // stay quiet on an equal value, others store and mark regardless, and the adders mark even
    // when adding 0.
    struct Case {
        const char* name;
        std::function<void()> change;
        bool marks;
    } cases[] = {
        {"same team score", [&] { manager->SetTeamCollectionActivityScore(5); }, false},
        {"new team score", [&] { manager->SetTeamCollectionActivityScore(6); }, true},
        {"add 0 to the team score", [&] { manager->AddTeamCollectionActivityScore(0); }, true},
        {"same team id", [&] { manager->SetTeamCollectTeamID(""); }, false},
        {"same balloon rank (always set)", [&] { manager->SetBalloonDogActivityRank(2); }, true},
        {"not joined again (always set)", [&] { manager->SetBalloonDogActivityIsJoined(false); }, true},
        {"same speed room",
         [&] {
             // A newly built object with equal content is no change, so rooms are compared by
             // value and not by identity.
             manager->SetSpeedRaceRoomData(Json{{"id", "r1"}});
         },
         false},
        {"another speed room",
         [&] {
             manager->SetSpeedRaceRoomData(Json{{"id", "r2"}});
         },
         true},
        {"same PK room (always set)", [&] { manager->SetAnHourPKRoomData(*manager->GetAnHourPKRoomData()); },
         true},
        {"same endless room (always set)",
         [&] { manager->SetEndlessModeRoomData(*manager->GetEndlessModeRoomData()); }, true},
        {"same pack time", [&] { manager->SetDailyLimitPackGetActivityTime(0); }, false},
        {"same coins (always set)", [&] { manager->SetNovicePartyCoinCount(0); }, true},
        {"same endless level", [&] { manager->SetEndlessModeLv(0); }, false},
        {"add 0 endless levels", [&] { manager->AddEndlessModeLV(0); }, true},
        {"same collection count", [&] { manager->SetCollectionCollectionCount(0, 39); }, false},
        {"add to collection A", [&] { manager->AddCollectionCollectionAdd(2, 38); }, true},
        {"first box", [&] { manager->SetTeamCollectBoxAwardProgress(3); }, true},
        {"same box again", [&] { manager->SetTeamCollectBoxAwardProgress(3); }, false},
        {"first pack bought", [&] { manager->AddDailyLimitPackPurchasedName("pack_a"); }, true},
        {"same pack again", [&] { manager->AddDailyLimitPackPurchasedName("pack_a"); }, false},
        {"compliance gift, unchanged", [&] { manager->SetClaimedAntiAddictionGift(false); }, false},
        {"compliance gift claimed", [&] { manager->SetClaimedAntiAddictionGift(true); }, true},
        {"notifications opened", [&] { manager->OpenNotificationPermission(); }, true},
        {"notifications opened again", [&] { manager->OpenNotificationPermission(); }, false},
        {"every getter",
         [&] {
             (void)manager->GetTeamCollectBoxAwardProgress();
             (void)manager->GetDailyLimitPackProgress();
             (void)manager->GetBalloonDogActivityClaimAward();
             (void)manager->GetSpeedRaceSpeedRaceIsMarkLeaveRoom();
             (void)manager->SetDailyLimitPackGetActivityTime();
             (void)manager->GetNovicePartyEndTime();
             (void)manager->GetIsClaimedAntiAddictionGift();
         },
         false},
    };
    // Rows depend on the ones before them: the second "first box" call is quiet because the first
    // stored box 3, and the team score goes from 5 to 6 and keeps 6 after adding 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Marks(c.change), c.marks);
    }
    EXPECT_EQ(manager->GetTeamCollectionActivityScore(), 6);
    EXPECT_EQ(manager->GetCollectionCollectionAdd(38), 2);
    // The two collections keep separate counts under their own numbers, so the 2 added to 38 does
    // not appear here.
    EXPECT_EQ(manager->GetCollectionCollectionAdd(39), 0);
    EXPECT_EQ(manager->GetTeamCollectBoxAwardProgress(), std::vector<std::int32_t>{3});
    EXPECT_TRUE(manager->CheckTeamCollectBoxAwardProgressIsClaimed(3));
    EXPECT_EQ(manager->GetDailyLimitPackProgress(), std::vector<std::string>{"pack_a"});
    EXPECT_EQ((*manager->GetSpeedRaceRoomData())["id"], "r2");
    EXPECT_TRUE(data().IsOpendNotificationPermission);
}

// Several setters are named differently from the field they write, so the fields are read directly
// from the records instead of through the matching getters.
TEST_F(EventRecordsTest, SettersStoreIntoTheFieldTheirEventKeeps) {
    for (const Family& f : families()) f.create(*manager, 1);
    manager->SetAnHourPKIsClaimedRoomAward(true);
    manager->SetEndlessModeIsClaimedRoomAward(true);
    manager->SetSpeedRaceSpeedRaceIsClaimedRoomAward(true);
    manager->SetTeamCollectIsCliamedFinalAwards(true);
    manager->SetAnHourPKIsClaimedEneryAward(true);
    manager->SetNovicePartyIsAutoOpened(true);
    manager->SetBalloonDogActivtyLastOpenBalloonCount(9);
    manager->SetBalloonDogActivtyLastOpenProgress(4);
    // The three room-award setters, for the one-hour PK, endless mode and speed race, store into
    // IsMarkLeaveRoom.
    EXPECT_TRUE(manager->GetAnHourPKActivityData()->IsMarkLeaveRoom);
    EXPECT_TRUE(manager->GetEndlessModeActivityData()->IsMarkLeaveRoom);
    EXPECT_TRUE(manager->GetSpeedRaceActivityData()->IsMarkLeaveRoom);
    // The setter for the final awards stores into the personal-award field.
    EXPECT_TRUE(manager->GetTeamCollectionActivityData()->IsClaimedPersonalAward);
    EXPECT_TRUE(manager->GetAnHourPKActivityData()->IsCalimedEneryAward);
    EXPECT_TRUE(manager->GetNovicePartyActivityData()->IsAutoOpen);
    EXPECT_EQ(manager->GetBalloonDogActivityData()->LastBalloonCout, 9);
    EXPECT_EQ(manager->GetBalloonDogActivityData()->LastOpenProgerss, 4);
    // The room-award setters leave the other rooms' marks alone.
    EXPECT_FALSE(manager->GetSpeedRaceSpeedRaceIsShowPageOnRoomEnd());
    EXPECT_TRUE(manager->GetSpeedRaceSpeedRaceIsMarkLeaveRoom());

    // A record set with its own event id is kept under that id.
    auto race = std::make_unique<UserActivityInfo_SpeedRace>();
    race->cycling = 12;
    race->Score = 40;
    // Ownership passes to the manager, and the record made at the start of the test is dropped
    // along with its marks.
    manager->SetSpeedRaceActivityData(std::move(race));
    EXPECT_EQ(manager->GetSpeedRaceScore(), 40);
    EXPECT_FALSE(manager->GetSpeedRaceSpeedRaceIsMarkLeaveRoom());  // a new cycle replaced the old record
    // Counts stay inside 32 bits.
    manager->AddSpeedRaceScore(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(manager->GetSpeedRaceScore(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(EventRecordsTest, WithoutARecordNothingChangesAndGettersGiveTheirFallbacks) {
    // One counter check covers the whole group: a single setter that stored something would make
    // it fail.
    EXPECT_FALSE(Marks([&] {
        manager->SetTeamCollectionActivityScore(4);
        manager->SetTeamCollectBoxAwardProgress(1);
        manager->SetEndlessTreasureProgress(3);
        manager->AddCollectionCollectionCount(2, 38);
        manager->SetSpeedRaceRoomData(Json{{"id", "r"}});
        manager->SetAnHourPKRoomData(Json{{"id", "r"}});
        manager->AddEndlessModeLV(1);
        manager->AddEndlessAdsProgress(1);
        manager->AddDailyLimitPackPurchasedName("p");
        manager->SetDailyLimitPackProgress({"p"});
        manager->SetBalloonDogActivityRank(1);
        manager->SetBalloonDogActivityIsJoined(true);
        manager->SetBalloonDogActivityClaimAward(1, true);
        manager->SetBalloonDogActivityClaimAllAward();
        manager->AddNovicePartySpinCount(1);
        manager->SetNovicePartyActivityData(nullptr);  // an empty record stores nothing
        manager->SetSpeedRaceActivityData(nullptr);
    }));
    // The setters do not create a record on demand; that is left to the getters that take a cycle.
    EXPECT_TRUE(data().ActivityInfos.ActivityInfoDic.empty());
    EXPECT_TRUE(hooks->sundries.empty());
    // The stage getters fall back to 1, not 0, when there is no record.
    EXPECT_EQ(manager->GetBalloonDogActivityStage(), 1);
    EXPECT_EQ(manager->GetBalloonDogActivityLastOpenStage(), 1);
    EXPECT_FALSE(manager->GetBalloonDogActivityIsViewRewards());
    EXPECT_EQ(manager->GetBalloonDogActivityClaimAward(), nullptr);
    EXPECT_EQ(manager->GetSpeedRaceRoomData(), nullptr);
    EXPECT_EQ(manager->GetTeamCollectTeamID(), "");
    EXPECT_FALSE(manager->CheckTeamCollectBoxAwardProgressIsClaimed(1));
    EXPECT_TRUE(manager->GetDailyLimitPackProgress().empty());
    // Called without an argument, this name reads the stored time instead of setting it, and gives
    // 0 when there is no record.
    EXPECT_EQ(manager->SetDailyLimitPackGetActivityTime(), 0);

    // A list handed out is a copy: changing it changes nothing stored.
    manager->GetDailyLimitPackActivityData(1);
    manager->AddDailyLimitPackPurchasedName("p");
    std::vector<std::string> names = manager->GetDailyLimitPackProgress();
    names.push_back("q");
    EXPECT_EQ(manager->GetDailyLimitPackProgress(), std::vector<std::string>{"p"});
}

TEST_F(EventRecordsTest, BalloonDogClaimsMarkReachedStagesOnceAndRecordThem) {
    // The record has reached stage 4, with stage 3 already claimed and stage 6 still ahead. This
    // covers the three situations a claim of everything has to tell apart.
    auto dog = std::make_unique<UserActivityInfo_BalloonDog>();
    dog->cycling = 3;
    dog->Rank = 1;
    dog->Stage = 4;
    dog->ClaimAwardDic = {{2, false}, {3, true}, {4, false}, {6, false}};
    manager->SetBalloonDogActivityData(std::move(dog));
    hooks->rewardLevels[1] = {2, 3, 4, 6};

    manager->SetBalloonDogActivityClaimAward(5, true);  // no such stage
    EXPECT_TRUE(log->contains("当前档次的气球狗活动不存在这个阶段 5"));
    EXPECT_TRUE(hooks->sundries.empty());
    // The refused claim logs the stage and adds no entry for 5, so the map keeps its four stages.
    EXPECT_EQ(manager->GetBalloonDogActivityClaimAward()->size(), 4u);

    // Stages up to the reached one are claimed. 2 and 4 change, 3 was claimed before, and 6 lies
    // beyond stage 4 and stays open.
    manager->SetBalloonDogActivityClaimAllAward();
    const std::map<std::int32_t, bool> claimed = {{2, true}, {3, true}, {4, true}, {6, false}};
    EXPECT_EQ(*manager->GetBalloonDogActivityClaimAward(), claimed);
    using Sundry = std::pair<std::int32_t, std::vector<std::int32_t>>;
    // Each newly claimed stage is recorded as rank and stage, so there are entries for 2 and 4 but
    // none for 3.
    EXPECT_EQ(hooks->sundries, (std::vector<Sundry>{{147, {1, 2}}, {147, {1, 4}}}));
    // The list saved for cycle 3 holds every claimed stage, including 3, which was claimed
    // beforehand and not recorded again.
    EXPECT_EQ(MemoryHelper::GetBalloonDogClaimAwardDic(3), (std::vector<std::int32_t>{2, 3, 4}));

    // Claiming all again records nothing more; one stage is recorded whatever the flag.
    hooks->sundries.clear();
    manager->SetBalloonDogActivityClaimAllAward();
    EXPECT_TRUE(hooks->sundries.empty());
    // Claiming a single stage does not look at the reached stage: 6 is accepted although the
    // record stands at 4.
    manager->SetBalloonDogActivityClaimAward(6, true);
    EXPECT_EQ(hooks->sundries, (std::vector<Sundry>{{147, {1, 6}}}));
    EXPECT_EQ(MemoryHelper::GetBalloonDogClaimAwardDic(3), (std::vector<std::int32_t>{2, 3, 4, 6}));

    // A reward list shorter than the claim map, or none at all, still marks every reached stage.
    for (const std::optional<std::vector<std::int32_t>>& levels :
         {std::optional<std::vector<std::int32_t>>{{2}}, std::optional<std::vector<std::int32_t>>{}}) {
        hooks->sundries.clear();
        if (levels)
            hooks->rewardLevels[1] = *levels;
        else
            hooks->rewardLevels.clear();
        // The claim map is reset in place through the getter's pointer. Rank 1 and stage 4 remain,
        // so 2 and 4 are again the reached stages.
        manager->GetBalloonDogActivityData()->ClaimAwardDic = {{2, false}, {4, false}, {6, false}};
        manager->SetBalloonDogActivityClaimAllAward();
        // The reward levels limit what is recorded, not what is marked. With the list {2} there is
        // one record for two marked stages, and with no list there is none.
        EXPECT_EQ(hooks->sundries.size(), levels ? 1u : 0u);
        EXPECT_EQ(*manager->GetBalloonDogActivityClaimAward(),
                  (std::map<std::int32_t, bool>{{2, true}, {4, true}, {6, false}}));
    }

    hooks->sundries.clear();
    // The first join is recorded with the rank as its value. Joining again while already joined
    // adds no second record.
    manager->SetBalloonDogActivityIsJoined(true);
    manager->SetBalloonDogActivityIsJoined(true);
    EXPECT_EQ(hooks->sundries, (std::vector<Sundry>{{146, {1}}}));
    EXPECT_TRUE(manager->GetBalloonDogActivityIsJoined());
}

TEST_F(EventRecordsTest, TeamJoinsTakeTheServersCountOnlyWhenItHasOne) {
    data().TeamData.JoinTeamTimes = 4;
    // Rows run on the same count, which starts at 4. Zero and negative server numbers are ignored,
    // while a positive one replaces the count even when it is lower, as 2 does with 4.
    struct Case {
        std::int32_t server;
        std::int32_t after;
        bool marks;
    } cases[] = {{0, 4, false}, {-1, 4, false}, {2, 2, true}, {9, 9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        hooks->joinCount = c.server;
        EXPECT_EQ(Marks([&] { manager->DoJoinTeamTimesCheck(); }), c.marks);
        EXPECT_EQ(data().TeamData.JoinTeamTimes, c.after);
    }
    EXPECT_TRUE(Marks([&] { manager->OnJoinTeamSuccess(); }));
    // The last row left 9, and a successful join adds one to it.
    EXPECT_EQ(data().TeamData.JoinTeamTimes, 10);
    EXPECT_TRUE(log->contains("OnJoinTeamSuccess,JoinTeamTimes = 10"));
}

TEST_F(EventRecordsTest, TheDoubleBuffLivesInItsCountdownAndIsReappliedOnLoad) {
    // Both listeners are attached before anything happens, so the sizes checked below count every
    // announcement made during the test.
    auto& started = listen("INFINITE_DOUBLEBUFF_START");
    auto& ended = listen("INFINITE_DOUBLEBUFF_END");
    // The name of the countdown that holds the buff. Asking the timer about it directly checks the
    // manager's answers from the other side.
    const std::string flag(UserDataManager::kInfiniteDoubleBuffTimer);

    // Without countdown timers nothing can hold the buff: it is refused, not announced.
    manager->SetInfiniteDoubleBuffLeftTime(100);
    EXPECT_TRUE(log->contains("no countdown timers"));
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(manager->IsDuringInfiniteDoubleBuff());

    CustomTimer& countdowns = useTimer();
    manager->AddInfiniteDoubleBuffLeftTime(100);  // none running: starts it
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(manager->GetInfiniteDoubleBuffCountdown(), 100);
    manager->AddInfiniteDoubleBuffLeftTime(3600);  // running: extends it quietly
    // 100 seconds from the start plus the 3600 added, with no time passing in the test.
    EXPECT_EQ(manager->GetInfiniteDoubleBuffCountdown(), 3700);
    EXPECT_EQ(started.size(), 1u);

    // An award of the item adds its hours.
    manager->ChangePropCount("InfiniteDoubleBuff=1", 0, false);
    // One item is worth an hour, so the award brings 3700 to 7300. It goes through the same
    // extension as above and the item row added by the fixture.
    EXPECT_EQ(countdowns.GetLeftTime(flag), 7300);

    reload();  // a running buff is announced again with its own time left
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(manager->GetInfiniteDoubleBuffCountdown(), 7300);
    EXPECT_TRUE(manager->IsDuringInfiniteDoubleBuff());

    // Loads can announce an end too, so the checks below count from here instead of assuming an
    // empty list.
    const std::size_t endsBefore = ended.size();
    manager->SetInfiniteDoubleBuffLeftTime(0);
    // Setting the time to 0 removes the countdown itself rather than leaving one that has run out,
    // and it announces the end once.
    EXPECT_FALSE(countdowns.ExistTimer(flag));
    EXPECT_EQ(ended.size(), endsBefore + 1);
    reload();  // none running: ended again, nothing started
    EXPECT_EQ(ended.size(), endsBefore + 2);
    EXPECT_EQ(started.size(), 2u);
}

TEST_F(EventRecordsTest, AnAwardTextSkipsOnlyTheEntryWhoseRecordIsMissing) {
    data().Gold = 10;
    // The first entry needs a gem event record, which this player does not have. It is logged and
    // passed over, and the two entries after it are still applied.
    EXPECT_TRUE(Marks([&] { manager->ChangePropCount("Prop_activity_hummer=2+Prop_1=3+Gold=5", 0, false); }));
    EXPECT_TRUE(log->contains("修改道具数量失败,没有宝石活动数据!"));
    EXPECT_EQ(manager->GetItemCount("Prop_1"), 3);
    EXPECT_EQ(data().Gold, 15);
    // The services hear of the change once for the whole text, not once for each entry.
    EXPECT_EQ(services->propChanged, 1);

    // Cleared so that the next check can be met just by the message for the empty text.
    log->clear();
    EXPECT_FALSE(Marks([&] { manager->ChangePropCount("", 0, false); }));
    EXPECT_TRUE(log->contains("ChangePropCount失败,propStr为空!"));
}

TEST_F(EventRecordsTest, EveryFamilysRecordSurvivesTheArchiveAndItsClaimsStayClaimed) {
    // Records get cycle 5 and then values that differ from their defaults, so a field lost in the
    // archive shows up as a wrong value after the reload.
    for (const Family& f : families()) f.create(*manager, 5);
    manager->SetTeamCollectBoxAwardProgress(2);
    manager->SetTeamCollectIsCliamedFinalAwards(true);
    manager->SetTeamCollectTeamID("team-9");
    manager->SetEndlessTreasureProgress(6);
    manager->SetEndlessTreasureCurrentIapId("iap_3");
    manager->AddCollectionCollectionCount(7, 38);
    manager->AddCollectionCollectionAdd(8, 39);
    // The room is free-form JSON, and its nested list has to come back element for element.
    manager->SetSpeedRaceRoomData(Json{{"id", "room"}, {"member_list", Json::array({1, 2})}});
    manager->SetSpeedRaceLastRank(3);
    manager->SetAnHourPKIsClaimedEneryAward(true);
    manager->SetEndlessModeLv(4);
    manager->SetEndlessAdsDay(2);
    manager->AddDailyLimitPackPurchasedName("pack_a");
    // This value does not fit in 32 bits, and its last digits would be lost if the time were
    // rounded to whole seconds.
    manager->SetDailyLimitPackGetActivityTime(1'700'000'000'123);
    // The stages are put in directly, since a new record was not given any. One is then claimed
    // and one left open, so both states pass through the archive.
    manager->GetBalloonDogActivityData()->ClaimAwardDic = {{1, false}, {2, false}};
    manager->SetBalloonDogActivityClaimAward(1, true);
    manager->SetNovicePartyEndTime(1'800'000'000'000);
    manager->AddNovicePartySpinCount(2);
    manager->SetClaimedAntiAddictionGift(true);
    manager->OnJoinTeamSuccess();
    // Medal and battle pass are not in the families table, so they are created here for the claims
    // that follow.
    manager->GetMedalActivityData(5);
    manager->ClaimMedalFinalAward();
    manager->GetBattlePassActivityData(5);
    // This claim has to succeed now; otherwise its refusal after the reload would prove nothing.
    ASSERT_TRUE(manager->ClaimBattlePassProgressAward(3, true));

    reload();

    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        UserActivityInfo* info = f.find(*manager);
        ASSERT_NE(info, nullptr);
        // The balloon dog keeps -1, as its cycle was never filled in, and the archive must not
        // turn that into another number.
        EXPECT_EQ(info->cycling, f.type == 50 ? -1 : 5);
    }
    // The collections come back as their own classes and still count as collection records.
    EXPECT_EQ(typeid(*manager->GetCollectionActivityData(38)), typeid(UserActivityInfo_CollectionA));
    EXPECT_EQ(typeid(*manager->GetCollectionActivityData(39)), typeid(UserActivityInfo_CollectionB));
    EXPECT_EQ(manager->GetCollectionCollectionCount(38), 7);
    EXPECT_EQ(manager->GetCollectionCollectionAdd(39), 8);
    EXPECT_EQ(manager->GetTeamCollectTeamID(), "team-9");
    EXPECT_TRUE(manager->GetTeamCollectIsCliamedFinalAwards());
    EXPECT_EQ(manager->GetEndlessTreasureProgress(), 6);
    EXPECT_EQ(manager->GetEndlessTreasureActivityData()->CurrentIapId, "iap_3");
    EXPECT_EQ((*manager->GetSpeedRaceRoomData())["member_list"], Json::array({1, 2}));
    EXPECT_EQ(manager->GetSpeedRaceLastRank(), 3);
    EXPECT_TRUE(manager->GetAnHourPKIsClaimedEneryAward());
    EXPECT_EQ(manager->GetEndlessModeLv(), 4);
    EXPECT_EQ(manager->GetEndlessAdsDay(), 2);
    EXPECT_EQ(manager->SetDailyLimitPackGetActivityTime(), 1'700'000'000'123);
    EXPECT_EQ(manager->GetNovicePartyEndTime(), 1'800'000'000'000);
    EXPECT_EQ(manager->GetNovicePartySpinCount(), 2);
    EXPECT_TRUE(manager->GetIsClaimedAntiAddictionGift());
    EXPECT_EQ(data().TeamData.JoinTeamTimes, 1);

    // Claims made before the reload are refused after it.
    const auto before = manager->ChangeCount();
    manager->SetTeamCollectBoxAwardProgress(2);
    manager->AddDailyLimitPackPurchasedName("pack_a");
    manager->SetClaimedAntiAddictionGift(true);
    manager->ClaimMedalFinalAward();
    EXPECT_FALSE(manager->ClaimBattlePassProgressAward(3, true));
    EXPECT_EQ(manager->ChangeCount(), before);
    // The repeated calls added no second entry to either list.
    EXPECT_EQ(manager->GetTeamCollectBoxAwardProgress(), std::vector<std::int32_t>{2});
    EXPECT_EQ(manager->GetDailyLimitPackProgress(), std::vector<std::string>{"pack_a"});
    // The services object is not affected by the reload and still holds the record of the earlier
    // claim of stage 1.
    hooks->sundries.clear();
    manager->SetBalloonDogActivityClaimAllAward();  // stage 0 reached: nothing more to claim
    EXPECT_EQ(*manager->GetBalloonDogActivityClaimAward(),
              (std::map<std::int32_t, bool>{{1, true}, {2, false}}));
    EXPECT_TRUE(hooks->sundries.empty());
}

// Every row's record as the kind-keyed accessor makes it, read back from the archive as the same class.
TEST_F(EventRecordsTest, EveryRowsRecordIsMadeAsItsPlayerRecordClassAndReadBackAsIt) {
    // Pairs a call that makes a kind's record with one that finds it for cycle 4, plus the class
    // both must yield.
    struct Row {
        const char* name;
        std::int32_t id;
        std::function<UserActivityInfo*(UserDataManager&)> make;
        std::function<UserActivityInfo*(UserDataManager&)> find;
        const std::type_info& record;
    };
    // The rows come from the definition list included below: each of its entries expands into one
    // initializer. A kind added to that list is therefore tested without a change here. The macro
    // uses the name, id and player record class and ignores its other parameters, and it is
    // undefined afterwards so the list can be included again with another meaning.
    const Row rows[] = {
#define M3_ACTIVITY_KIND(name, id, record, playerRecord, listAt, step, startAt, winAt)                     \
    {#name, id,                                                                                            \
     [](UserDataManager& m) -> UserActivityInfo* {                                                         \
         return m.EventRecordOrNew<EActivityType::name>([](playerRecord& r) {                              \
             r.event_id = id;                                                                              \
             r.cycling = 4;                                                                                \
         });                                                                                               \
     },                                                                                                    \
     [](UserDataManager& m) -> UserActivityInfo* { return m.EventRecordOfCycle<EActivityType::name>(4); }, \
     typeid(playerRecord)},
#include "core/storage/ActivityKinds.def"
#undef M3_ACTIVITY_KIND
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UserActivityInfo* made = nullptr;
        // Making the record marks a change. The second call further down finds it, returns the
        // same object and marks nothing.
        EXPECT_TRUE(Marks([&] { made = row.make(*manager); }));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(typeid(*made), row.record);
        EXPECT_EQ(manager->GetUserActivityInfo(row.id), made);
        EXPECT_FALSE(Marks([&] { EXPECT_EQ(row.make(*manager), made); }));
    }
    // One reload after all rows are made, so every kind has to share a single archive without
    // displacing another.
    reload();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The lookup asks for cycle 4, so a record whose cycle was lost would come back as null
        // even if its class were right.
        UserActivityInfo* read = row.find(*manager);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(typeid(*read), row.record);
    }
}

TEST_F(EventRecordsTest, ASetterGivenNoRecordKeepsTheStoredOne) {
    using M = UserDataManager;
    // Each row pairs a setter called with a null record with a way to get a stored one. The
    // earlier test for null covers an empty player; here there is something to lose.
    struct Case {
        const char* name;
        std::int32_t id;
        std::function<void(M&)> setNone;
        std::function<UserActivityInfo*(M&)> make;
    };
    const Case cases[] = {
        {"medal", 26, [](M& m) { m.SetMedalActivityData(nullptr); },
         [](M& m) { return m.GetMedalActivityData(2); }},
        {"battle pass", 28, [](M& m) { m.SetBattlePassActivityData(nullptr); },
         [](M& m) { return m.GetBattlePassActivityData(2); }},
        {"team collection", 34, [](M& m) { m.SetTeamCollectionActivityData(nullptr); },
         [](M& m) { return m.GetTeamCollectionActivityData(2); }},
        {"endless treasure", 37, [](M& m) { m.SetEndlessTreasureActivityData(nullptr); },
         [](M& m) { return m.GetEndlessTreasureActivityData(2); }},
        {"endless adverts", 48, [](M& m) { m.SetEndlessAdsActivityData(nullptr); },
         [](M& m) { return m.GetEndlessAdsActivityData(2); }},
        {"daily pack", 49, [](M& m) { m.SetDailyLimitPackActivityData(nullptr); },
         [](M& m) { return m.GetDailyLimitPackActivityData(2); }},
        {"balloon dog", 50, [](M& m) { m.SetBalloonDogActivityData(nullptr); },
         [](M& m) { return m.GetBalloonDogActivityData(2); }},
        {"gem sweeper", 57, [](M& m) { m.SetGemSweeperActivityData(nullptr); },
         [](M& m) {
             // The gem sweeper record is stored through its setter and then fetched, where the
             // other rows use a getter that creates the record for a cycle.
             m.SetGemSweeperActivityData(std::make_unique<UserActivityInfo_GemSweeper>());
             return m.GetGemSweeperActivityData();
         }},
        {"novice party", 58, [](M& m) { m.SetNovicePartyActivityData(nullptr); },
         [](M& m) { return m.GetNovicePartyActivityData(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserActivityInfo* kept = c.make(*manager);
        ASSERT_NE(kept, nullptr);
        EXPECT_FALSE(Marks([&] { c.setNone(*manager); }));
        // Comparing addresses shows that the stored object itself survived, not merely that some
        // record is still under the id.
        EXPECT_EQ(manager->GetUserActivityInfo(c.id), kept);
    }
}

}  // namespace user_data_manager_events_test
}  // namespace m3
