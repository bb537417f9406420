/*
 * Tests the gem sweeper event: how a list sets up or replaces the player's record, how wins and
 * packs feed it, and which time state results. The list gives the boxes and hammer counts, the
 * player's tables give the boards, and the record holds the map, hammers, tiles and claimed boxes.
 * Tests usually install a list with sweeper, bend the record with on, uncover or breakOne, and
 * then ask the wrapper. The order matters, because installing a list can set up a new record or
 * move an old one to its next map. Box m belongs to map m and counts as passed once MapId is
 * greater than m.
 */
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ActivityTestKit.h"

#include <gtest/gtest.h>

#include <functional>

namespace m3 {
namespace http_wrapper_gem_sweeper_test {

using test::kDay;
using EState = EGemSweeperActivityTimeState;
using GemSweeper = UserActivityInfo_GemSweeper;

constexpr int kSecond = 5;  // hammers of every later cycle
constexpr int kMaps = 3;    // rows of the test's map table: 2 x 2 boards with one 1 x 1 gem

// The two hammer counts differ, 8 and 5, so a record set up from the wrong one shows at once. Box
// m awards 10 * m gold, so a granted award tells which box it came from.
Json sweeperElement(int cycling, std::int64_t start, std::int64_t end, int maps, int limit = 2) {
    Json levels = Json::array();
    for (int m = 1; m <= maps; ++m)
        levels.push_back({{"id", m}, {"award", "Gold=" + std::to_string(10 * m)}});
    Json element = test::eventElement(57, cycling, start, end);
    element["level_infos"] = levels;
    element["first_hummer"] = 8;
    element["second_hummer"] = kSecond;
    element["buy_hummer"] = 10;
    element["buy_time_limit"] = limit;
    element["version"] = "1";
    return element;
}

// Keeps what the wrapper reports, so a test can count the join records.
struct RecordingActivityServices : ActivityServices {
    std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> sundry;
    void RecordSundry(std::int32_t reason, const std::vector<std::int32_t>& values) override {
        sundry.emplace_back(reason, values);
    }
};

class HttpWrapperGemSweeperTest : public test::ActivityTest {
protected:
    HttpWrapperGemSweeperTest() {
        player->SetGemSweeperTables([] {
            UserDataManager::GemSweeperTables t;
            for (int m = 0; m < kMaps; ++m) t.maps.push_back({1, 2});
            for (int g = 1; g <= kMaps; ++g) t.gems[g] = {1, 1};
            return t;
        });
        // The seed is copied into the lambda, so each fixture draws the same numbers and the
        // boards repeat from run to run. Unsigned arithmetic wraps around, which makes the
        // overflow in the product well defined.
        std::uint32_t seed = 7;
        player->SetGemSweeperRandom([seed]() mutable { return seed = seed * 1103515245U + 12345U; });
        player->RecordGemSweeperFirstCycling();  // the tutorial cycle is behind the player
        wrapper->UseGemSweeperModules();
        // The member's initializer has already run when the constructor body starts, so services
        // is valid here although it is declared last.
        wrapper->SetActivityServices(services);
        wrapper->ShopInfos = {{"hammers_10", "Hidden_Treasure"}};
        // These flags are reached through static calls and are not part of the fixture, so they
        // are cleared to keep one test's level from counting in the next.
        MemoryHelper::ResetGemSweeperFlags();
    }
    // The window runs from a day ago to six days ahead of the present clock. Calling it again
    // after elapse therefore describes a later end, not the same cycle seen later.
    void sweeper(int cycling = 1, int maps = kMaps, bool fromServer = true) {
        install(Json::array({sweeperElement(cycling, now - kDay, now + 6 * kDay, maps)}), fromServer);
    }
    // Fetched anew on each call, since tests swap the record with SetGemSweeperActivityData and a
    // new cycle sets it up again.
    GemSweeper& record() {
        GemSweeper* info = player->GetGemSweeperActivityData();
        EXPECT_NE(info, nullptr);
        return *info;
    }
    // The gem of the map uncovered by breaking its own tile only.
    void uncover(int mapId) {
        // The first entry of the map's gem positions is the index of the tile to break. With gem
        // tile 2, an untouched board ends up with only character 2 set to '1', and three tiles are
        // left. A failed ASSERT leaves this helper only, not the test that called it.
        GemSweeper& r = record();
        const auto m = static_cast<std::size_t>(mapId - 1);
        ASSERT_LT(m, r.GemPosList.size());
        ASSERT_FALSE(r.GemPosList[m].empty());
        r.TileStatusList[m][static_cast<std::size_t>(r.GemPosList[m][0])] = '1';
        r.ResetViews();
    }
    void breakOne(int mapId) {
        GemSweeper& r = record();
        const auto m = static_cast<std::size_t>(mapId - 1);
        const auto gem = static_cast<std::size_t>(r.GemPosList[m][0]);
        // Takes tile 0, or tile 1 when the gem lies on 0, so the gem stays covered. Both indexes
        // exist on a board of four tiles.
        r.TileStatusList[m][gem == 0 ? 1 : 0] = '1';  // a tile beside the gem
        r.ResetViews();
    }
    // Overwrites map, hammers and claimed boxes but leaves the tiles as they are. Call it after
    // sweeper, which may set these fields itself.
    void on(int mapId, int hammers, std::vector<std::int32_t> claimed = {0, 0, 0}) {
        record().MapId = mapId;
        record().HummerCount = hammers;
        record().AwardClaimedList = std::move(claimed);
    }
    // Plays a whole counting level and returns only the hammers gained, so the result doesn't
    // depend on how many were held before.
    int hammersAfterACountingWin(int add = 3) {
        const int before = record().HummerCount;
        wrapper->OnActivityLevelStart(true, add);
        wrapper->OnActivityVictory(true, add);
        return record().HummerCount - before;
    }
    std::shared_ptr<RecordingActivityServices> services = std::make_shared<RecordingActivityServices>();
};

TEST_F(HttpWrapperGemSweeperTest, AFirstListSetsUpTheCycleWithTheHeldRecordsHammersAndBoxes) {
    sweeper(4);
    ASSERT_NE(wrapper->GemSweeperActivityInfo, nullptr);
    EXPECT_EQ(record().cycling, 4);
    EXPECT_EQ(record().MapId, 1);
    EXPECT_EQ(record().HummerCount, kSecond);
    EXPECT_EQ(record().AwardClaimedList, (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), EState::Join);
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kGemSweeperCountdown), 6 * kDay);
    // A passed map's box is granted from the held record's list.
    std::vector<std::string> granted;
    player->SetAwardGranter([&](const std::string& award, std::int32_t, bool) { granted.push_back(award); });
    // On map 3 boxes 1 and 2 are passed. Claiming box 2 leaves box 1, which is the one
    // GetGemSweeperClaimBoxCount still counts.
    record().MapId = 3;
    EXPECT_TRUE(player->ClaimGemSweeper(2));
    EXPECT_EQ(granted, std::vector<std::string>{"Gold=20"});
    EXPECT_EQ(wrapper->GetGemSweeperClaimBoxCount(), 1);
}

TEST_F(HttpWrapperGemSweeperTest, TheTimeStateFollowsTheCountdownTheMapsAndTheBoxes) {
    struct Case {
        const char* name;
        int mapId, hammers;
        std::vector<std::int32_t> claimed;
        bool guided, touched, ended;
        EState state;
    };
    // With three maps, MapId 4 means that all are done. After the end only passed boxes count: on
    // map 2 that is box 1 alone. An unfinished tutorial gives None even with passed boxes waiting.
    // On map 1 the full 5 hammers and an unbroken board mean never played, while a broken tile or
    // spent hammers are enough for FinishNoAward.
    const Case cases[] = {
        {"digging", 2, 3, {0, 0, 0}, true, false, false, EState::Join},
        {"all maps, a box left", 4, 0, {1, 0, 1}, true, true, false, EState::CompleteHaveAward},
        {"all maps, all claimed", 4, 0, {1, 1, 1}, true, true, false, EState::CompleteNoAward},
        {"over, a passed box left", 2, 3, {0, 0, 0}, true, false, true, EState::FinishHaveAward},
        {"over, passed boxes claimed", 2, 3, {1, 0, 0}, true, false, true, EState::FinishNoAward},
        {"over, tutorial not done", 3, 0, {0, 0, 0}, false, true, true, EState::None},
        {"over, never played", 1, kSecond, {0, 0, 0}, true, false, true, EState::None},
        {"over, a tile broken on map 1", 1, kSecond, {0, 0, 0}, true, true, true, EState::FinishNoAward},
        {"over, hammers spent on map 1", 1, 1, {0, 0, 0}, true, false, true, EState::FinishNoAward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Record and info are both cleared, or the row would go on with the cycle, broken tiles
        // and hammers of the row before.
        player->SetGemSweeperActivityData(std::make_unique<GemSweeper>());
        wrapper->GemSweeperActivityInfo.reset();
        sweeper(1);
        on(c.mapId, c.hammers, c.claimed);
        record().Guidanced = c.guided;
        if (c.touched) breakOne(1);
        // Ends the countdown by setting it to 0 and leaves the clock alone.
        if (c.ended) countdowns->SetTimerListener(HttpWrapper::kGemSweeperCountdown, 0, {}, {});
        EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), c.state);
    }
}

TEST_F(HttpWrapperGemSweeperTest, TheStateIsNoneWithoutTheEventOrItsMapsOrBelowItsLevelOrSwitchedOff) {
    EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), EState::None);
    sweeper(1, 0);  // no boxes listed
    EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), EState::None);
    EXPECT_FALSE(wrapper->IsInGemSweeperActivityPlaying());
    sweeper(1);
    MemoryHelper::SetActivityOpenState(EActivityType::GemSweeper, false);
    EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), EState::None);
    // Back on before the level check, so that the last None can only come from limit_level.
    MemoryHelper::SetActivityOpenState(EActivityType::GemSweeper, true);
    wrapper->GemSweeperActivityInfo->limit_level = 1000;
    EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), EState::None);
}

TEST_F(HttpWrapperGemSweeperTest, TheCyclesMapsAreTheFewerOfItsBoxesAndTheMapTable) {
    struct Case {
        int listed, mapId;
        int maps;
        bool playing;
        EState state;
    };
    // The map count is the smaller of the listed boxes and the three table rows: 5 boxes give 3, 2
    // boxes give 2. A MapId above that count is finished. Its boxes are unclaimed here, hence
    // CompleteHaveAward.
    const Case cases[] = {
        {5, 3, 3, true, EState::Join},                // more boxes than maps: map 3 is the last
        {5, 4, 3, false, EState::CompleteHaveAward},  // past the table: done, not map 4 of 5
        {2, 2, 2, true, EState::Join},                // fewer boxes: map 2 is the last
        {2, 3, 2, false, EState::CompleteHaveAward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.listed << " " << c.mapId);
        player->SetGemSweeperActivityData(std::make_unique<GemSweeper>());
        wrapper->GemSweeperActivityInfo.reset();
        sweeper(1, c.listed);
        on(c.mapId, 1, {0, 0, 0});
        EXPECT_EQ(wrapper->GetGemSweeperMapCount(), c.maps);
        EXPECT_EQ(wrapper->IsInGemSweeperActivityPlaying(), c.playing);
        EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), c.state);
    }
}

TEST_F(HttpWrapperGemSweeperTest, OnTheLastMapHammersAndThePackStopOnceTheHammersClearIt) {
    struct Case {
        const char* name;
        int hammers;
        bool gemUncovered;
        bool playing;
    };
    // Playing ends on the last map when the hammers cover the tiles left or the gem is already
    // found. Three hammers for four tiles may still miss the gem, so only that row goes on. In the
    // other two a win adds nothing and no pack is offered.
    const Case cases[] = {
        {"4 tiles, 4 hammers", 4, false, false},
        {"4 tiles, 3 hammers, the gem covered", 3, false, true},
        {"2 hammers for 3 tiles, the gem found", 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->SetGemSweeperActivityData(std::make_unique<GemSweeper>());
        wrapper->GemSweeperActivityInfo.reset();
        sweeper(1);
        on(kMaps, c.hammers);
        if (c.gemUncovered) uncover(kMaps);
        EXPECT_EQ(wrapper->IsInGemSweeperActivityPlaying(), c.playing);
        EXPECT_EQ(wrapper->IsGetGemSweeperShopInfoEnable(), c.playing);
        EXPECT_EQ(hammersAfterACountingWin(), c.playing ? 3 : 0);
    }
}

TEST_F(HttpWrapperGemSweeperTest, ThePackIsOfferedOnlyWhileEveryRuleHolds) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool offered;
    };
    // The first row changes nothing and is offered, so each later row is refused because of its
    // own change. BuyTimes 2 is the limit sent in the list, and 12 hammers match three boards of
    // four tiles.
    const Case cases[] = {
        {"a map before the last", [] {}, true},
        {"no store item",
         [this] {
             wrapper->ShopInfos = {{"pass_1", "pass"}};
         },
         false},
        {"tutorial not done", [this] { record().Guidanced = false; }, false},
        {"packs used up", [this] { record().BuyTimes = 2; }, false},
        {"every map done", [this] { record().MapId = kMaps + 1; }, false},
        {"hammers cover every tile left", [this] { record().HummerCount = 12; }, false},
        {"time over", [this] { countdowns->SetTimerListener(HttpWrapper::kGemSweeperCountdown, 0, {}, {}); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored for each row, because one row replaces the store items.
        wrapper->ShopInfos = {{"hammers_10", "Hidden_Treasure"}};
        player->SetGemSweeperActivityData(std::make_unique<GemSweeper>());
        wrapper->GemSweeperActivityInfo.reset();
        sweeper(1);
        // Runs after the list is installed, so that it changes the fresh record and countdown.
        c.change();
        EXPECT_EQ(wrapper->IsGetGemSweeperShopInfoEnable(), c.offered);
    }
}

TEST_F(HttpWrapperGemSweeperTest, ABoughtPackCountsOnceAndClosesTheOfferAtTheLimit) {
    sweeper(1);
    auto& updates = listen("GEMSWEEPER_UPDATE_DATA");
    ASSERT_TRUE(wrapper->GetGemSweeperShopInfo().has_value());
    EXPECT_EQ(wrapper->GetGemSweeperShopInfo()->identifier, "hammers_10");
    // A pack of another type neither uses up the limit nor sends an update.
    wrapper->CheckBuyGemSweeperShopInfoSuccess({"party_1", "party"});  // another pack
    EXPECT_EQ(record().BuyTimes, 0);
    EXPECT_TRUE(updates.empty());
    for (int bought = 1; bought <= 2; ++bought) {
        EXPECT_TRUE(wrapper->IsGetGemSweeperShopInfoEnable());
        wrapper->CheckBuyGemSweeperShopInfoSuccess({"hammers_10", "Hidden_Treasure"});
        EXPECT_EQ(record().BuyTimes, bought);
    }
    EXPECT_EQ(updates.size(), 2U);
    EXPECT_FALSE(wrapper->IsGetGemSweeperShopInfoEnable());
}

TEST_F(HttpWrapperGemSweeperTest, ACountingWinEarnsTheLevelsHammersOnceAndJoinsTheCycle) {
    sweeper(1);
    EXPECT_EQ(hammersAfterACountingWin(5), 5);
    EXPECT_TRUE(record().Join);
    EXPECT_TRUE(MemoryHelper::IsGemSweeperChallengeSuccess());
    EXPECT_FALSE(MemoryHelper::IsGemSweeperChallengeLevel());
    // The hook called again for the same level adds nothing.
    wrapper->CheckGemSweeperAcitvityWinBattle();
    EXPECT_EQ(record().HummerCount, kSecond + 5);
    EXPECT_EQ(hammersAfterACountingWin(1), 1);
    // The join record goes out once a cycle.
    ASSERT_EQ(services->sundry.size(), 1U);
    EXPECT_EQ(services->sundry[0].first, 148);
    EXPECT_TRUE(services->sundry[0].second.empty());
}

TEST_F(HttpWrapperGemSweeperTest, ALevelThatDoesNotCountEarnsNoHammers) {
    sweeper(1);
    wrapper->OnActivityLevelStart(false, 3);
    EXPECT_FALSE(MemoryHelper::IsGemSweeperChallengeLevel());
    // The 3 passed for a level that doesn't count is not kept as its score.
    EXPECT_EQ(MemoryHelper::GetGemSweeperBaseScore(), 0);
    wrapper->CheckGemSweeperAcitvityWinBattle();
    EXPECT_EQ(record().HummerCount, kSecond);
    EXPECT_FALSE(record().Join);
    EXPECT_TRUE(services->sundry.empty());
}

TEST_F(HttpWrapperGemSweeperTest, ADamagedStoredScoreTakesNoHammersAway) {
    sweeper(1);
    wrapper->OnActivityLevelStart(true, 3);
    // Added as it stands, this score would leave 5 - 40 = -35 hammers. The win must leave the
    // count at 5 instead.
    MemoryHelper::SetGemSweeperBaseScore(-40);
    wrapper->CheckGemSweeperAcitvityWinBattle();
    EXPECT_EQ(record().HummerCount, kSecond);
}

TEST_F(HttpWrapperGemSweeperTest, ARunningCycleIsKeptPastTheServersNextOneAndReplacedOnceFinished) {
    sweeper(1);
    // Box 1 is claimed, so from here on the three hammers are what keeps the cycle from being
    // finished.
    on(2, 3, {1, 0, 0});
    // The server lists cycle 2 while cycle 1 still has time: kept, its countdown too.
    install(Json::array({sweeperElement(2, now, now + 20 * kDay, kMaps)}));
    EXPECT_EQ(record().cycling, 1);
    EXPECT_EQ(wrapper->GemSweeperActivityInfo->cycling, 1);
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kGemSweeperCountdown), 6 * kDay);
    // Time over with hammers left on map 2: still not finished.
    elapse(7 * kDay);
    // The same end of cycle 2 as above, seen seven days later: 20 - 7 = 13 days.
    install(Json::array({sweeperElement(2, now - kDay, now + 13 * kDay, kMaps)}));
    EXPECT_EQ(record().cycling, 1);
    EXPECT_EQ(record().MapId, 2);
    EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), EState::FinishNoAward);
    EXPECT_FALSE(wrapper->IsInGemSweeperActivityPlaying());
    EXPECT_FALSE(wrapper->CheckGemSweeperActivityFinish());
    // The hammers spent: the next list starts cycle 2.
    record().HummerCount = 0;
    EXPECT_TRUE(wrapper->CheckGemSweeperActivityFinish());
    install(Json::array({sweeperElement(2, now - kDay, now + 13 * kDay, kMaps)}));
    EXPECT_EQ(record().cycling, 2);
    EXPECT_EQ(record().MapId, 1);
    EXPECT_EQ(record().HummerCount, kSecond);
    EXPECT_EQ(wrapper->GemSweeperActivityInfo->cycling, 2);
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kGemSweeperCountdown), 13 * kDay);
    EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), EState::Join);
}

TEST_F(HttpWrapperGemSweeperTest, AKeptCycleKeepsItsOwnEndedCountdownAfterARestart) {
    sweeper(1);
    on(2, 3, {1, 0, 0});
    elapse(7 * kDay);
    const Json next = Json::array({sweeperElement(2, now - kDay, now + 13 * kDay, kMaps)});
    install(next);
    ASSERT_EQ(record().cycling, 1);
    // The game starts again from the stored list, which is already the next cycle's.
    wrapper->GemSweeperActivityInfo.reset();
    install(next, false);
    // The stored list and then the server's both describe cycle 2 with 13 days left. If the kept
    // record took over that time, cycle 1 could be played again with its three hammers, so its
    // countdown has to stay at 0.
    install(next);
    EXPECT_EQ(record().cycling, 1);
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kGemSweeperCountdown), 0);
    EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), EState::FinishNoAward);
    EXPECT_FALSE(wrapper->IsInGemSweeperActivityPlaying());
}

TEST_F(HttpWrapperGemSweeperTest, AnUnclaimedPassedBoxKeepsAnEndedCycle) {
    sweeper(1);
    // No hammers are left, so the unclaimed box is the only thing that keeps the cycle.
    on(3, 0, {1, 0, 0});  // box 2 passed and not claimed
    elapse(7 * kDay);
    EXPECT_FALSE(wrapper->CheckGemSweeperActivityFinish());
    install(Json::array({sweeperElement(2, now, now + 7 * kDay, kMaps)}));
    EXPECT_EQ(record().cycling, 1);
    EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), EState::FinishHaveAward);
}

TEST_F(HttpWrapperGemSweeperTest, AnUncoveredMapMovesOnWhenTheListIsApplied) {
    sweeper(1);
    uncover(1);
    // Installing the same cycle again is what moves the record on: map 1's gem is uncovered, so
    // the map is done although three of its tiles are unbroken.
    sweeper(1);
    EXPECT_EQ(record().MapId, 2);
    sweeper(1);  // map 2's gem is still covered
    EXPECT_EQ(record().MapId, 2);
}

TEST_F(HttpWrapperGemSweeperTest, ShortOrOldListsAreReadOnlyWithinTheirLength) {
    struct Case {
        const char* name;
        int mapId;
        std::vector<std::int32_t> claimed;
        int boxes;
    };
    // Passed boxes are counted only as far as the claimed list reaches. MapId 4 has passed three,
    // but a list of one entry yields 1 and an empty list 0. MapId 1000 stops at the three entries,
    // two of them unclaimed, and a MapId below 1 has passed none.
    const Case cases[] = {
        {"a short box list", 4, {0}, 1},
        {"no box list", 4, {}, 0},
        {"a map far past the table", 1000, {0, 1, 0}, 2},
        {"a map below 1", -3, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->SetGemSweeperActivityData(std::make_unique<GemSweeper>());
        wrapper->GemSweeperActivityInfo.reset();
        sweeper(1);
        on(c.mapId, 2, c.claimed);
        record().GemPosList.resize(1);  // an older record: one map's gems only
        EXPECT_EQ(wrapper->GetGemSweeperClaimBoxCount(), c.boxes);
        // The results of these calls don't matter. They read the shortened lists while the event
        // runs and again after its end, and the checks below show that they neither correct the
        // map nor fill up the claimed list.
        wrapper->GetGemSweeperActivityTimeState();
        wrapper->IsInGemSweeperActivityPlaying();
        hammersAfterACountingWin();
        elapse(7 * kDay);
        wrapper->GetGemSweeperActivityTimeState();
        EXPECT_EQ(record().MapId, c.mapId);
        EXPECT_EQ(record().AwardClaimedList, c.claimed);
    }
}

TEST_F(HttpWrapperGemSweeperTest, OnTheLastMapAnOlderRecordWithoutItsGemsIsNotPlaying) {
    sweeper(1);
    on(kMaps, 1);
    // One hammer for four tiles would normally count as playing. Without gem positions for map 3,
    // the wrapper has to answer no instead of reading past the list.
    record().GemPosList.resize(1);
    EXPECT_FALSE(wrapper->IsInGemSweeperActivityPlaying());
    EXPECT_FALSE(wrapper->IsGetGemSweeperShopInfoEnable());
}

TEST_F(HttpWrapperGemSweeperTest, TheListRequestCarriesTheRecordWithAPassedBoxUnclaimed) {
    struct Case {
        int mapId;
        std::vector<std::int32_t> claimed;
        bool sent;
    };
    // A record is sent only if a passed box is unclaimed: box 1 in the first row, box 3 in the
    // last. In the second row box 1 is claimed, and in the third no box is passed.
    const Case cases[] = {
        {2, {0, 0, 0}, true}, {2, {1, 0, 0}, false}, {1, {0, 0, 0}, false}, {4, {1, 1, 0}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mapId);
        sweeper(3);
        on(c.mapId, 0, c.claimed);
        const auto req = wrapper->MakeActivityListReq();
        // The request keys its entries by the event's id as text, here the 57 set in
        // sweeperElement.
        const auto found = std::find_if(req->user_data.begin(), req->user_data.end(),
                                        [](const auto& entry) { return entry.first == "57"; });
        EXPECT_EQ(found != req->user_data.end(), c.sent);
        if (c.sent) {
            EXPECT_EQ(found->second->cycling, 3);
        }
    }
}

TEST_F(HttpWrapperGemSweeperTest, OnlyAServerListWithoutTheEventResetsIt) {
    sweeper(3);
    record().HummerCount = 9;
    const Json other = Json::array({test::eventElement(99, 1, now - kDay, now + kDay)});
    // A stored list without the event proves nothing about the server, so info and record stay.
    // Only the server's list clears them, leaving cycling at -1 and no hammers.
    install(other, false);
    EXPECT_NE(wrapper->GemSweeperActivityInfo, nullptr);
    EXPECT_EQ(record().HummerCount, 9);
    install(other, true);
    EXPECT_EQ(wrapper->GemSweeperActivityInfo, nullptr);
    EXPECT_EQ(record().cycling, -1);
    EXPECT_EQ(record().HummerCount, 0);
    EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), EState::None);
}

TEST_F(HttpWrapperGemSweeperTest, AStoredListBringsTheEventAndItsCountdownBack) {
    auto& updates = listen("GEMSWEEPER_UPDATE_DATA");
    sweeper(3);
    elapse(kDay);
    // The same window as in sweeper, written from a clock that is one day further on: 6 - 1 = 5
    // days left.
    install(Json::array({sweeperElement(3, now - 2 * kDay, now + 5 * kDay, kMaps)}), false);
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kGemSweeperCountdown), 5 * kDay);
    EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), EState::Join);
    EXPECT_EQ(hammersAfterACountingWin(3), 3);
    // A broken tile on map 1 marks the cycle as played, so its end gives FinishNoAward and not
    // None.
    breakOne(1);
    // Exactly the time that is left, so a countdown at zero already counts as over. Its end sends
    // the only update of this test.
    elapse(5 * kDay);
    EXPECT_EQ(updates.size(), 1U);
    EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), EState::FinishNoAward);
    EXPECT_EQ(hammersAfterACountingWin(3), 0);
}

}  // namespace http_wrapper_gem_sweeper_test
}  // namespace m3
