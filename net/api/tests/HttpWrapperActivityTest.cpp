/*
 * Drives the wrapper's event handling from outside: installing lists, dispatching to modules in
 * fixed orders, storing and reloading the list, building the list request, and refusing requests.
 * Recorder modules take the place of real ones and write each call as a short text, so an expected
 * vector checks which modules ran, in which order and with which arguments. Saving and loading the
 * stored copy go through worker threads, so those tests call settle before checking, or hold it
 * back on purpose to make two operations overlap.
 */
#include "net/api/EventTokenTips.h"
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ActivityTestKit.h"

#include "core/app/GameManager.h"

#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace m3 {
namespace http_wrapper_activity_test {

using test::kDay;
using test::kWednesday8;

class HttpWrapperActivityTest : public test::ActivityTest {
protected:
    // A module that records its calls, and a list entry or none.
    class Recorder final : public IActivityModule {
    public:
        // A cycle of 0, the default, means the module has no entry for the list request.
        Recorder(std::vector<std::string>& calls, std::string name, int cycling = 0)
            : calls_(calls), name_(std::move(name)), cycling_(cycling) {}
        void SetActivity(bool fromServer) override { calls_.push_back(name_ + (fromServer ? " 1" : " 0")); }
        std::shared_ptr<ActivityUserData> ListEntry() const override {
            if (cycling_ == 0) return nullptr;
            auto e = std::make_shared<ActivityUserData>();
            e->cycling = cycling_;
            return e;
        }
        void OnLevelStart(bool counts, std::int32_t add) override {
            calls_.push_back(name_ + " start " + std::to_string(add) + (counts ? " 1" : " 0"));
        }
        // The item type is left out of the text, so these tests check only the count.
        void OnMissionComplete(std::int32_t count, CollectionItemType) override {
            calls_.push_back(name_ + " mission " + std::to_string(count));
        }
        void OnVictory(std::int32_t add) override { calls_.push_back(name_ + " win " + std::to_string(add)); }
        void OnLevelGivenUp() override { calls_.push_back(name_ + " given up"); }

    private:
        std::vector<std::string>& calls_;
        std::string name_;
        int cycling_;
    };

    // The events that land later record their dispatch.
    void recordSlots() {
        using E = EActivityType;
        // The recorders share host.calls with the fake host, so a host call made during the
        // dispatch would also show up in the comparison.
        const std::pair<E, const char*> later[] = {{E::Task, "SetTaskActivity"},
                                                   {E::Medal, "SetMedalActivity"},
                                                   {E::TeamCollection, "SetTeamCollectionActivity"},
                                                   {E::SpeedRace, "SetSpeedRaceActivity"},
                                                   {E::AnHourPK, "SetAnHourPKActivity"},
                                                   {E::EndlessMode, "SetEndlessModeActivity"},
                                                   {E::BalloonDog, "SetBalloonDogActivity"},
                                                   {E::GemSweeper, "SetGemSweeperActivity"},
                                                   {E::NoviceParty, "SetNovicePartyActivity"}};
        for (const auto& [kind, name] : later)
            wrapper->RegisterActivityModule(kind, std::make_unique<Recorder>(host.calls, name));
    }
    // The second element has only an id and a cycle. Its missing times are read as 0, as the save
    // test shows when it is written out again.
    Json someList() const {
        return Json::array({test::battlePassElement(2, now - kDay, now + 6 * kDay, {0, 10, 10}, 5, 10, 100),
                            {{"event_id", 11}, {"cycling", 1}}});
    }
};

TEST_F(HttpWrapperActivityTest, TheDispatchCallsEveryModuleInItsFixedOrder) {
    const std::vector<std::string_view> order = {"SetTaskActivity",           "SetAdsData",
                                                 "SetMedalActivity",          "SetContinuousVictoryActivity",
                                                 "SetRebornActivity",         "SetCollectionActivity",
                                                 "SetBattlePassActivity",     "SetEndlessTreasureActivity",
                                                 "SetNoobLimitPackActivity",  "SetShopSortingActivity",
                                                 "SetTeamCollectionActivity", "SetSpeedRaceActivity",
                                                 "SetAnHourPKActivity",       "SetEndlessAdsActivity",
                                                 "SetEndlessModeActivity",    "SetDailyLimitPackActivity",
                                                 "SetWelcomeGiftActivity",    "SetNewVersionActivity",
                                                 "SetBalloonDogActivity",     "SetGemSweeperActivity",
                                                 "SetNovicePartyActivity",    "OnActivityListLoaded"};
    // Compared as a whole, so a kind added to the dispatch has to be entered in this list at its
    // place.
    EXPECT_EQ(HttpWrapper::ActivityDispatchOrder(), order);

    recordSlots();
    auto& lists = listen("GET_ACTIVITY_LIST");
    // Runs with both sources to show that the flag reaches each recorder and that the order does
    // not depend on it.
    for (const bool fromServer : {true, false}) {
        SCOPED_TRACE(fromServer);
        host.calls.clear();
        install(someList(), fromServer);
        // The recorded calls of the events that land later, in the table's order.
        std::vector<std::string> expected;
        const std::string flag = fromServer ? " 1" : " 0";
        for (std::string_view name : order) {
            // These 13 names have no recorder, so they leave no text. Of the 22 in the order, 9
            // remain, one for each kind in recordSlots. A kind that gets a recorder there has to
            // be taken out here.
            if (name == "SetContinuousVictoryActivity" || name == "SetCollectionActivity" ||
                name == "SetBattlePassActivity" || name == "SetNewVersionActivity" ||
                name == "OnActivityListLoaded" || name == "SetAdsData" || name == "SetRebornActivity" ||
                name == "SetNoobLimitPackActivity" || name == "SetShopSortingActivity" ||
                name == "SetDailyLimitPackActivity" || name == "SetWelcomeGiftActivity" ||
                name == "SetEndlessTreasureActivity" || name == "SetEndlessAdsActivity")
                continue;
            expected.push_back(std::string(name) + flag);
        }
        EXPECT_EQ(host.calls, expected);
    }
    // One message for each install, the server's and the cached one.
    EXPECT_EQ(lists.size(), 2U);
    // The modules of this issue ran in their places: the pass is held.
    EXPECT_TRUE(wrapper->BattlePassActivityInfo);
}

TEST_F(HttpWrapperActivityTest, AnEmptyListCallsNoModuleAndKeepsEveryEvent) {
    recordSlots();
    install(someList());
    // Keeps the record itself, so the later check shows that it is the same object and not an
    // equal new one.
    const auto held = wrapper->BattlePassActivityInfo;
    host.calls.clear();
    // Listening starts after the first install, so the count covers the empty list alone.
    auto& lists = listen("GET_ACTIVITY_LIST");
    // An empty list empties ActivityList and sends the message, but no module runs, so what the
    // modules hold stays as it was.
    install(Json::array());
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(wrapper->ActivityList.empty());
    EXPECT_EQ(wrapper->BattlePassActivityInfo, held);
    EXPECT_EQ(lists.size(), 1U);
}

TEST_F(HttpWrapperActivityTest, OnlyAStatusZeroReplyOfTheServerIsInstalled) {
    install(someList());
    // Saved first, so the wrapper starts out unchanged and a wrongly accepted reply would show as
    // dirty.
    wrapper->SaveActivity();
    settle();
    const std::string copy = stored();
    ASSERT_NE(copy, "(none)");
    // Copies the list with its pointers; equality below means the same record objects are still in
    // it.
    const auto list = wrapper->ActivityList;
    struct Case {
        const char* name;
        std::int32_t status;
        EHttpRequestResult result;
    };
    // The last case has status 0 but a failed result: both the status and the result have to be
    // good.
    const Case cases[] = {
        {"a failed attempt's made-up reply", kMadeUpReplyStatus, EHttpRequestResult::Failed},
        {"a refusal", 5, EHttpRequestResult::Success},
        {"a reply without status", kNoReplyStatus, EHttpRequestResult::Success},
        {"status 0 of a failed attempt", 0, EHttpRequestResult::TimeOut}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Carries no events, so if it were accepted the list would be emptied and the check below
        // would notice.
        Proto_ActivityListResp resp;
        resp.status = c.status;
        resp.RequestResult = c.result;
        wrapper->OnReceiveActivityList(resp);
        EXPECT_EQ(wrapper->ActivityList, list);
        EXPECT_FALSE(wrapper->IsActivityDirty());
        // With nothing changed this must not write, so the stored text stays equal to the copy.
        wrapper->DoSaveActivityListCheck();
        settle();
        EXPECT_EQ(stored(), copy);
    }
    Proto_ActivityListResp empty;
    empty.status = 0;
    empty.RequestResult = EHttpRequestResult::Success;
    // With status 0 and a successful result, an empty list does count: it replaces the old one and
    // marks the stored copy as out of date.
    wrapper->OnReceiveActivityList(empty);
    EXPECT_TRUE(wrapper->ActivityList.empty());
    EXPECT_TRUE(wrapper->IsActivityDirty());
}

TEST_F(HttpWrapperActivityTest, TheStoredCopyIsWrittenOnlyWhenChangedAndAnOlderTextNeverOverwritesANewerOne) {
    install(someList());
    EXPECT_TRUE(wrapper->IsActivityDirty());
    // The mark is cleared when the save starts, not when it ends, so a change made in between can
    // set it again.
    wrapper->DoSaveActivityListCheck();
    EXPECT_FALSE(wrapper->IsActivityDirty());  // before the text comes back
    settle();
    const Json written = Json::parse(stored());
    EXPECT_EQ(written, ActivityDataConverter::WriteList(wrapper->ActivityList));
    EXPECT_EQ(written.size(), 2U);

    // A cached install leaves the copy up to date.
    install(written, false);
    EXPECT_FALSE(wrapper->IsActivityDirty());

    // A save starts on a worker, then an empty list is stored at once: the late text is dropped.
    install(someList());
    // No settle follows, so this save is still under way when the next one starts.
    wrapper->SaveActivity();
    install(Json::array());
    wrapper->SaveActivity();
    // An empty list is stored as an empty text within the call, without waiting for a worker.
    EXPECT_EQ(stored(), "");
    // Now the first save's text comes back. It belongs to an older list and must not replace the
    // empty one.
    settle();
    EXPECT_EQ(stored(), "");

    // Two saves under way: the later one's text stays whatever order they come back in.
    install(someList());
    wrapper->SaveActivity();
    install(Json::array({{{"event_id", 11}, {"cycling", 9}}}));
    wrapper->SaveActivity();
    settle();
    // All six fields are written, with 0 for those the element did not have, so the stored text is
    // fuller than the list it came from.
    EXPECT_EQ(Json::parse(stored()), Json::array({{{"event_id", 11},
                                                   {"cycling", 9},
                                                   {"start_ts", 0},
                                                   {"end_ts", 0},
                                                   {"limit_level", 0},
                                                   {"left_time", 0}}}));
}

TEST_F(HttpWrapperActivityTest, TheStoredCopyComesUpAtStartUnlessAServerListCameFirst) {
    install(someList());
    wrapper->SaveActivity();
    settle();
    const std::string copy = stored();

    struct Case {
        const char* name;
        std::string text;
        bool serverFirst;
        std::size_t size;
    };
    // A text that cannot be used counts as an empty list and still gives one message; it neither
    // throws nor leaves the load pending. In the last case the expected size of 1 is the server's
    // list, while the copy has 2.
    const Case cases[] = {
        {"the copy", copy, false, 2},
        {"a damaged copy installs as empty", "[{\"event_id\":", false, 0},
        {"not a list", "{\"event_id\":28}", false, 0},
        {"nested past the bound", std::string(5000, '[') + std::string(5000, ']'), false, 0},
        {"a server list first", copy, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts each case back to an empty list, so its size comes from this load alone.
        wrapper->ActivityList.clear();
        MemoryHelper::SetActivityInfo(c.text);
        auto& lists = listen(std::string("GET_ACTIVITY_LIST"));
        lists.clear();
        wrapper->LoadActivityFromCache();
        // Installed while the cached load is still under way. The cached result arrives later,
        // during settle, and has to be dropped, so there is still only one message.
        if (c.serverFirst) install(Json::array({{{"event_id", 11}}}));
        settle();
        EXPECT_EQ(wrapper->ActivityList.size(), c.size);
        EXPECT_EQ(lists.size(), 1U);
        // A server list does make the stored copy out of date, so this is checked only for the
        // cached loads.
        if (!c.serverFirst) {
            EXPECT_FALSE(wrapper->IsActivityDirty());
        }
        // Listeners go first, then the buckets they write to. The next round calls listen again
        // and gets a new bucket.
        MessageDispatcher::Reset();
        heard.clear();
    }
    // With an empty stored text there is nothing to read, and the list stays empty.
    MemoryHelper::SetActivityInfo("");
    wrapper->ActivityList.clear();
    wrapper->LoadActivityFromCache();
    settle();
    EXPECT_TRUE(wrapper->ActivityList.empty());
}

TEST_F(HttpWrapperActivityTest, TheListRequestCarriesTheEntriesInTheBuildersOrder) {
    std::vector<std::string> calls;
    using E = EActivityType;
    // Registered as gem, team, endless, but expected as 34, 46, 57: the order comes from the
    // builder, not from the registration. The medal recorder has cycle 0 and so adds no key.
    wrapper->RegisterActivityModule(E::GemSweeper, std::make_unique<Recorder>(calls, "gem", 57));
    wrapper->RegisterActivityModule(E::TeamCollection, std::make_unique<Recorder>(calls, "team", 34));
    wrapper->RegisterActivityModule(E::EndlessMode, std::make_unique<Recorder>(calls, "endless", 46));
    wrapper->RegisterActivityModule(E::Medal, std::make_unique<Recorder>(calls, "medal"));

    // Nothing pending: no battle-pass entry, an empty map still sent.
    auto req = wrapper->MakeActivityListReq();
    std::vector<std::string> keys;
    for (const auto& [key, value] : req->user_data) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"34", "46", "57"}));

    install(someList());  // cycle 2 of the pass, its record made fresh
    req = wrapper->MakeActivityListReq();
    keys.clear();
    for (const auto& [key, value] : req->user_data) keys.push_back(key);
    // The pass comes second, between 34 and 46, although its id is the smallest, so the entries
    // are not sorted by key.
    EXPECT_EQ(keys, (std::vector<std::string>{"34", "28", "46", "57"}));
    EXPECT_EQ(req->ToJson()["user_data"]["28"], (nlohmann::json{{"cycling", 2}}));

    // Once the final award is claimed, the pass has no more entry, while its event is still
    // installed.
    player->ClaimBattlePassFinalAward();
    req = wrapper->MakeActivityListReq();
    EXPECT_FALSE(req->ToJson()["user_data"].contains("28"));

    // Registering null takes a module out, the built-in one of the pass included. The request then
    // still carries user_data, as an empty object.
    for (const E kind : {E::GemSweeper, E::TeamCollection, E::EndlessMode, E::BattlePass})
        wrapper->RegisterActivityModule(kind, nullptr);
    EXPECT_EQ(wrapper->MakeActivityListReq()->ToJson()["user_data"], nlohmann::json::object());
}

TEST_F(HttpWrapperActivityTest, ARequestIsRefusedBeforeLogInAndWithTheSwitchOff) {
    // Refused silently: not logged in.
    wrapper->RequestActivityList();
    EXPECT_EQ(wrapper->LoginState(), ELoginState::None);
    // Switched off before logging in, so the second request can be stopped by the switch alone.
    MemoryHelper::SetActivityState(false);
    wrapper->SetLoginState(ELoginState::LoginSuccess);
    wrapper->RequestActivityList();
    // Without a transport a sent request would be logged as such.
    const auto lines = kit.platform().log().lines();
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const plat::LogLine& l) {
        return l.text.find("no transport") != std::string::npos;
    }));
    MemoryHelper::SetActivityState(true);
    // Counts the log lines that a request leaves when it gets as far as sending; each comparison
    // adds 0 or 1.
    const auto sent = [this] {
        std::size_t n = 0;
        for (const plat::LogLine& l : kit.platform().log().lines())
            n += l.text.find("no transport, ProtoId = get_valid_activity") != std::string::npos;
        return n;
    };
    // Not in the battle scene.
    SceneHandler* scenes = GameManager::instance()->Scene();
    // The switch is on and the player logged in by now, so the battle scene is the only thing left
    // to stop the request.
    ASSERT_NE(scenes, nullptr);
    scenes->CurrentSceneType = ESceneType::BattleScene;
    wrapper->RequestActivityList();
    EXPECT_EQ(sent(), 0U);
    // A reply to a request sent before the battle is still applied.
    Proto_ActivityListResp resp;
    resp.status = 0;
    resp.RequestResult = EHttpRequestResult::Success;
    resp.valid_list = ActivityDataConverter::ReadList(someList());
    // The scene holds back only new requests; a reply is installed during the battle as well.
    wrapper->OnReceiveActivityList(resp);
    EXPECT_TRUE(wrapper->BattlePassActivityInfo);
    scenes->CurrentSceneType = ESceneType::CityScene;
    wrapper->RequestActivityList();
    // The same call outside the battle leaves its line. This also proves that the searched text is
    // right, without which the zero above would mean nothing.
    EXPECT_EQ(sent(), 1U);
}

TEST_F(HttpWrapperActivityTest, TheLevelRecordHooksEndInTheRankRefreshOfEveryKind) {
    const auto refreshed = [this] {
        std::vector<std::string> kinds;
        for (const plat::LogLine& line : kit.platform().log().lines()) {
            const std::string_view prefix = "RefreshRankOnLevelInfoChanged,rankType = ";
            // rfind from position 0 matches only at the start of the line; the rest of the line is
            // the rank type.
            if (line.text.rfind(prefix, 0) == 0) kinds.push_back(line.text.substr(prefix.size()));
        }
        return kinds;
    };
    wrapper->OnNewLevelPassed();
    wrapper->OnOldLevelInfoChanged(7, 3, 1200);
    // Each of the two hooks refreshes types 1 to 4 in turn, which gives the row twice.
    EXPECT_EQ(refreshed(), (std::vector<std::string>{"1", "2", "3", "4", "1", "2", "3", "4"}));
}

TEST_F(HttpWrapperActivityTest, TheLevelHooksRunInTheirOrderOnlyForCountingLevels) {
    std::vector<std::string> calls;
    using E = EActivityType;
    // Registered in an order that none of the hooks uses, so the expected texts cannot come from
    // the order of registration.
    const std::pair<E, const char*> later[] = {{E::TeamCollection, "team"}, {E::Medal, "medal"},
                                               {E::EndlessMode, "endless"}, {E::GemSweeper, "gem"},
                                               {E::AnHourPK, "pk"},         {E::NoviceParty, "novice"},
                                               {E::SpeedRace, "speed"},     {E::BalloonDog, "balloon"}};
    for (const auto& [kind, name] : later)
        wrapper->RegisterActivityModule(kind, std::make_unique<Recorder>(calls, name));

    wrapper->OnActivityLevelStart(true, 3);
    wrapper->OnActivityMissionComplete(4, CollectionItemType::None);
    wrapper->OnActivityVictory(true, 3);
    // Each hook has its own order and its own set of kinds. The start reaches five of the eight, a
    // finished mission all eight, and a win seven, without pk. Team is first at the start but
    // second for a mission and third for a win.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "team start 3 1",   "medal start 3 1",   "endless start 3 1", "balloon start 3 1",
                         "gem start 3 1",    "medal mission 4",   "team mission 4",    "speed mission 4",
                         "pk mission 4",     "endless mission 4", "balloon mission 4", "gem mission 4",
                         "novice mission 4", "novice win 3",      "speed win 3",       "team win 3",
                         "endless win 3",    "medal win 3",       "balloon win 3",     "gem win 3"}));
    calls.clear();
    // A win in a level that does not count is held back by the wrapper, so no module hears of it.
    wrapper->OnActivityVictory(false, 3);
    EXPECT_TRUE(calls.empty());
    // A start is passed on even when the level does not count; the modules get the flag, shown as
    // 0, and decide for themselves. Giving up carries no flag and reaches all eight kinds.
    wrapper->OnActivityLevelStart(false, 1);
    wrapper->OnActivityLevelGivenUp();
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "team start 1 0", "medal start 1 0", "endless start 1 0", "balloon start 1 0",
                         "gem start 1 0", "medal given up", "team given up", "speed given up", "pk given up",
                         "endless given up", "balloon given up", "gem given up", "novice given up"}));
}

TEST_F(HttpWrapperActivityTest, TheTokenTipsNameTheRunningEventsInTheirOrder) {
    // With no event installed there is nothing to name, so the result is empty.
    EXPECT_TRUE(GetDoubleBuffTipsItem(*wrapper, 2, true).empty());
    install(Json::array({test::battlePassElement(1, now - kDay, now + 6 * kDay, {0, 10}, 5, 10, 100)}));
    player->JoinBattlePassActivity();
    // The factor goes into the text, so 2 gives "x2". The last argument picks the colours: true
    // gives this set, false the one checked further down.
    const auto tips = GetDoubleBuffTipsItem(*wrapper, 2, true);
    ASSERT_EQ(tips.size(), 1U);
    EXPECT_EQ(tips[0].Icon, "sj_icon_yaoshi");
    EXPECT_EQ(tips[0].Text, "x2");
    EXPECT_EQ(tips[0].TextColor, "#b3ff37");
    EXPECT_EQ(tips[0].ShadowColor, "#2e6808");
    EXPECT_EQ(tips[0].OutlineColor, "#2e6808");

    install(Json::array({test::collectionElement(39, 1, now - kDay, now + 6 * kDay, {5}),
                         test::battlePassElement(1, now - kDay, now + 6 * kDay, {0, 10}, 5, 10, 100)}));
    // The list has no such event; the slot function alone makes the third tip appear.
    wrapper->GetActivitySlots().IsInGemSweeperActivityPlaying = [] { return true; };
    // Makes the host report the new pieces, which gives the first icon its "_new" ending.
    host.newPieces = true;
    std::vector<std::string> icons;
    for (const auto& tip : GetDoubleBuffTipsItem(*wrapper, 5, false)) {
        icons.push_back(tip.Icon);
        EXPECT_EQ(tip.TextColor, "#fff5d5");
        EXPECT_EQ(tip.ShadowColor, "#913207");
        EXPECT_EQ(tip.Text, "x5");
    }
    EXPECT_EQ(icons, (std::vector<std::string>{"sj_icon_hongqizi_new", "sj_icon_yaoshi", "sj_icon_chuizi"}));
}

}  // namespace http_wrapper_activity_test
}  // namespace m3
