/*
 * Checks the events that work with rooms or teams: medal race, speed race, one-hour PK, endless
 * mode and team collection. Tests install hand-made event lists, pass server replies straight to
 * the wrapper's receive methods, play wins through the level hooks, and then compare three places:
 * the wrapper's event record, the player's record and the MemoryHelper counters. The fixture
 * replaces client services and energy grants with recorders, and time and reminders come from the
 * shared test kit. Loops that reuse one fixture end a case with a server list naming just event
 * 99, which clears the events before the next case. Two plain tests check the speed race rules and
 * the reading of replies without a wrapper.
 */
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ActivityTestKit.h"

#include <gtest/gtest.h>

namespace m3 {
namespace http_wrapper_room_events_test {

using test::kDay;

// A member row of a room list.
Json member(const std::string& name, int score, int rank, bool self = false) {
    return {{"name", name}, {"score", score}, {"rank", rank}, {"is_self", self}};
}

// Builds event 26. awards maps a cycle number as text, or the word default, to a list of rank and
// award pairs. The award_time of 600 seconds lengthens the event's countdown.
Json medalElement(int cycling, std::int64_t start, std::int64_t end, Json awards = Json::object()) {
    Json element = test::eventElement(26, cycling, start, end);
    element["new_medal_award_config"] = {
        {"final_awards", awards}, {"award_time", 600}, {"max_claim_time", 0}};
    return element;
}

// Builds event 40 with a race to 10 points. Without a room argument the element has no room key at
// all, which is not the same as an empty room.
Json speedElement(int cycling, std::int64_t start, std::int64_t end,
                  std::optional<Json> room = std::nullopt) {
    Json element = test::eventElement(40, cycling, start, end);
    element["config"] = {
        {"max_score", 10}, {"max_member", 5}, {"award_member", 3}, {"awards", Json::array()}};
    if (room) element["room"] = *room;
    return element;
}

// Builds event 45 without a room; tests that need one add the key themselves or send a join reply.
Json pkElement(int cycling, std::int64_t start, std::int64_t end) {
    Json element = test::eventElement(45, cycling, start, end);
    element["config"] = {{"max_claim_time", 0}, {"max_member", 5}, {"awards", Json::array()}};
    return element;
}

// Builds event 46 with a single level entry: lv 0, level id 3, step 4. Lookups of another lv or id
// therefore find nothing.
Json endlessElement(int cycling, std::int64_t start, std::int64_t end) {
    Json element = test::eventElement(46, cycling, start, end);
    element["config"] = {{"levels", Json::array({{{"lv", 0}, {"id", 3}, {"step", 4}}})},
                         {"shop_max_level", 0}};
    return element;
}

// Builds event 34 with three boxes at 100, 300 and 600 points for team level 1, and a rank award
// for first place. The level key is text, while a room carries its level as a number.
Json teamElement(int cycling, std::int64_t start, std::int64_t end, std::optional<Json> room = std::nullopt) {
    Json element = test::eventElement(34, cycling, start, end);
    element["config"] = {{"level",
                          {{"1", Json::array({{{"score", 100}, {"award", "Gold=1"}},
                                              {{"score", 300}, {"award", "Gold=2"}},
                                              {{"score", 600}, {"award", "Gold=3"}}})}}},
                         {"final_awards", {{"default", Json::array({{{"rank", 1}, {"award", "Gold=9"}}})}}}};
    element["final_award"] = 1;
    if (room) element["room"] = *room;
    return element;
}

// Builds a medal reply. In these tests a finalAward of 1 stands for a running room and 0 for a
// settled one. The rank is fixed at 2, whatever the members' scores say, so the server's rank can
// be told from a locally computed one.
Proto_MedalActivityResp medalReply(int status, const std::string& action, int medals, int finalAward,
                                   std::vector<NewMedalActivityPlayerData> members = {},
                                   std::string id = "r1") {
    Proto_MedalActivityResp reply;
    reply.status = status;
    reply.action = action;
    reply.medal_count = medals;
    reply.final_award = finalAward;
    reply.id = std::move(id);
    reply.member_list = std::move(members);
    reply.rank = 2;
    return reply;
}

// The rank is not set here, so ranks seen later must come from the wrapper's own ranking.
NewMedalActivityPlayerData medalMember(const std::string& name, int score, bool self = false) {
    NewMedalActivityPlayerData m;
    m.name = name;
    m.score = score;
    m.is_self = self;
    return m;
}

// Accepts each id, so that award texts resolve without an item table.
class ItemsOfAnyId final : public ItemCatalog {
public:
    std::optional<ItemRowView> FindItem(std::string_view id) const override {
        return ItemRowView{std::string(id), std::string(id), 0, 0};
    }
};

// Notes the seconds of infinite energy that are granted instead of applying them, so a test can
// count the grants.
struct LivesRecorder : PlayerServices {
    std::vector<std::int64_t> added;
    void AddInfiniteEnergyTime(std::int64_t seconds) override { added.push_back(seconds); }
};

// Stands in for the client. Dialogs and the socket address are ignored, award pages and refreshes
// are recorded, and inTeam and pkCount are plain fields that a test can change before a call.
struct RecordingServices : ServerClientServices {
    void ShowCircleLoading(float) override {}
    void CloseCircleLoading() override {}
    void OpenNoNetTips(const std::string&, const std::string&, const std::string&,
                       std::function<void()>) override {}
    void SetWebSocketUrl(const std::optional<std::string>&) override {}
    bool IsInTeam() const override { return inTeam; }
    void RefreshSocketPlayerData() override { ++refreshes; }
    std::int32_t GetAnHourPKBattleCount() const override { return pkCount; }
    void OpenAwardGeneral(GeneralAwardData data) override { pages.push_back(std::move(data)); }
    bool inTeam = true;
    int refreshes = 0;
    int pkCount = 0;
    std::vector<GeneralAwardData> pages;
};

class HttpWrapperRoomEventsTest : public test::ActivityTest {
protected:
    HttpWrapperRoomEventsTest() {
        wrapper->UseRoomEventModules();
        // services is a member of the fixture and goes by address, so the wrapper uses it without
        // owning it.
        wrapper->SetClientServices(&services);
        wrapper->SetItemCatalog(std::make_shared<ItemsOfAnyId>());
        player->SetPlayerServices(lives);
    }
    // Plays one counted level. The start must come before the victory: a win without a counted
    // level adds no medals, as the medal test shows.
    void win(std::int32_t gain = 3) {
        wrapper->OnActivityLevelStart(true, gain);
        wrapper->OnActivityVictory(true, gain);
    }
    RecordingServices services;
    std::shared_ptr<LivesRecorder> lives = std::make_shared<LivesRecorder>();
};

// ---- Shared conventions ----

TEST_F(HttpWrapperRoomEventsTest, EveryListHookClearsOnAServerListWithoutItsEventAndKeepsOnACachedOne) {
    // One row per event, so that the five share one check. held tells whether the wrapper still
    // has the event's record, while mark and marked work on progress kept elsewhere, in the
    // player's record or MemoryHelper.
    struct Case {
        const char* name;
        Json element;
        std::function<bool()> held;
        std::function<void()> mark;    // local progress of the event
        std::function<bool()> marked;  // whether it is still there
    };
    const Case cases[] = {
        {"medal", medalElement(1, now - kDay, now + kDay),
         [&] { return wrapper->MedalActivityInfo != nullptr; }, [&] { player->SetMedalCount(4); },
         [&] { return player->GetMedalCount() == 4; }},
        {"speed race", speedElement(1, now - kDay, now + kDay),
         [&] { return wrapper->SpeedRaceActivityInfo != nullptr; },
         [&] { MemoryHelper::SetSpeedRaceActivityGetScore(2); },
         [&] { return MemoryHelper::GetSpeedRaceActivityGetScore() == 2; }},
        {"one-hour PK", pkElement(1, now - kDay, now + kDay),
         [&] { return wrapper->AnHourPKActivityInfo != nullptr; }, [&] { player->SetAnHourPKScore(5); },
         [&] { return player->GetAnHourPKScore() == 5; }},
        {"endless mode", endlessElement(1, now - kDay, now + kDay),
         [&] { return wrapper->EndlessModeActivityInfo != nullptr; }, [&] { player->SetEndlessModeLv(6); },
         [&] { return player->GetEndlessModeLv() == 6; }},
        {"team collection", teamElement(1, now - kDay, now + kDay),
         [&] { return wrapper->TeamCollectionActivityInfo != nullptr; },
         [&] { player->SetTeamCollectionActivityScore(7); },
         [&] { return player->GetTeamCollectionActivityScore() == 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install(Json::array({c.element}));
        ASSERT_TRUE(c.held());
        // Progress is set after the install, because a list that brings a new cycle would clear
        // it.
        c.mark();
        // Another event only, read back from the device: nothing changes.
        install(Json::array({test::eventElement(99, 1, now, now + kDay)}), false);
        EXPECT_TRUE(c.held());
        EXPECT_TRUE(c.marked());
        // An element of the event that does not read is not its end either.
        Json broken = c.element;
        // Text in place of the cycle number makes the element unreadable while its event id stays
        // valid. The server still names the event, so the player's progress must survive.
        broken["cycling"] = "one";
        install(Json::array({broken}));
        EXPECT_TRUE(c.marked());
        // The server's list without it: cleared.
        install(Json::array({test::eventElement(99, 1, now, now + kDay)}));
        EXPECT_FALSE(c.held());
        EXPECT_FALSE(c.marked());
    }
}

TEST_F(HttpWrapperRoomEventsTest, ACycleChangeClearsTheEventsLocalData) {
    install(Json::array({medalElement(1, now - kDay, now + kDay), pkElement(1, now - kDay, now + kDay),
                         endlessElement(1, now - kDay, now + kDay)}));
    player->SetMedalCount(3);
    player->SetAnHourPKScore(9);
    player->SetEndlessModeLv(4);
    // This counter lives outside the player's record and has to be cleared along with it.
    MemoryHelper::SetMedalActivityGetMedalCount(3);
    // The ids and times are the same as before; the cycle number alone marks the new run.
    install(Json::array({medalElement(2, now - kDay, now + kDay), pkElement(2, now - kDay, now + kDay),
                         endlessElement(2, now - kDay, now + kDay)}));
    EXPECT_EQ(player->GetMedalActivityData()->cycling, 2);
    EXPECT_EQ(player->GetMedalCount(), 0);
    EXPECT_EQ(MemoryHelper::GetMedalActivityGetMedalCount(), 0);
    EXPECT_EQ(player->GetAnHourPKActivityData()->cycling, 2);
    EXPECT_EQ(player->GetAnHourPKScore(), 0);
    EXPECT_EQ(player->GetEndlessModeActivityData()->cycling, 2);
    EXPECT_EQ(player->GetEndlessModeLv(), 0);
}

TEST_F(HttpWrapperRoomEventsTest, LocalReRankingIsStableAndRanksAreConsecutive) {
    install(Json::array({medalElement(1, now - kDay, now + kDay)}));
    wrapper->OnReceiveMedalActivityUpDateRespMsg(
        medalReply(
            0, "update_score", 5, 1,
            {medalMember("a", 9), medalMember("b", 5), medalMember("me", 5, true), medalMember("c", 5)}),
        true);
    // Gives the player the 5 medals that the own row already has, so the scores don't change and
    // the order depends on the tie rule.
    player->SetMedalCount(5);
    // Saving clears the dirty mark. The mark seen after the ranking must then come from the
    // ranking itself.
    wrapper->SaveActivity();
    ASSERT_FALSE(wrapper->IsActivityDirty());
    wrapper->UpdateMedalActivityRoomRankData();
    const auto& list = wrapper->MedalActivityInfo->new_medal_room_data->member_list;
    std::vector<std::pair<std::string, int>> order;
    for (const auto& m : list) order.emplace_back(m.name, m.rank);
    // Scores 9, 5, 5, 5 give ranks 1, 2, 3, 4. Equal scores keep their order in the list and don't
    // share a rank.
    EXPECT_EQ(order, (std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 2}, {"me", 3}, {"c", 4}}));
    EXPECT_TRUE(wrapper->IsActivityDirty());
    // The user record keeps the server's rank.
    EXPECT_EQ(player->GetMedalRank(), 2);
}

TEST_F(HttpWrapperRoomEventsTest, TestValuesReplaceTheGainOfEveryWin) {
    // The race room needs a row marked as the player's own, since that is where the score is
    // counted.
    install(Json::array(
        {speedElement(1, now - kDay, now + kDay,
                      Json{{"id", "s1"}, {"member_list", Json::array({member("me", 0, 2, true)})}}),
         endlessElement(1, now - kDay, now + kDay)}));
    wrapper->SetSpeedRaceTestData(4);
    wrapper->CheckSpeedRaceActivityWinBattle();
    EXPECT_EQ(player->GetSpeedRaceScore(), 4);
    EXPECT_EQ(MemoryHelper::GetSpeedRaceActivityGetScore(), 4);
    // A value of -1 switches the test gain off, and the next win is worth 1 again: 4 + 1 = 5. The
    // MemoryHelper score holds the latest gain, 4 and then 1, not the sum.
    wrapper->SetSpeedRaceTestData(-1);
    wrapper->CheckSpeedRaceActivityWinBattle();
    EXPECT_EQ(player->GetSpeedRaceScore(), 5);
    EXPECT_EQ(MemoryHelper::GetSpeedRaceActivityGetScore(), 1);
}

// ---- Medal race ----

TEST_F(HttpWrapperRoomEventsTest, TheMedalRaceMovesThroughItsStates) {
    using S = EMedalActivityTimeState;
    // Follows one event through its states in order, each step building on the one before: NoJoin,
    // ClientJoin after the first medals, ServerJoin after a running room arrives, CanClaim once it
    // is settled, Claimed, and None when the server ends it.
    install(Json::array({medalElement(1, now - kDay, now + kDay)}));
    EXPECT_EQ(wrapper->GetMedalActivityTimeState(), S::NoJoin);
    // The countdown outlasts the event: one day, the 600 seconds of award_time and 5 more seconds,
    // 87005 in all.
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kMedalCountdown), kDay + 600 + 5);
    // A win before any counted level adds nothing.
    wrapper->CheckMedalAcitvityWinBattle(3);
    EXPECT_EQ(player->GetMedalCount(), 0);
    EXPECT_EQ(MemoryHelper::GetMedalActivityGetMedalCount(), 0);
    win(3);
    EXPECT_EQ(player->GetMedalCount(), 3);
    EXPECT_EQ(MemoryHelper::GetMedalActivityGetMedalCount(), 3);
    EXPECT_EQ(wrapper->GetMedalActivityTimeState(), S::ClientJoin);
    // Statuses the event does not list change nothing.
    for (int status : {1, 2, 3, 7, kMadeUpReplyStatus}) {
        // Each reply carries 0 medals and a member list, so taking any of it would show as a lost
        // count or a change of state.
        wrapper->OnReceiveMedalActivityUpDateRespMsg(
            medalReply(status, "update_score", 0, 0, {medalMember("me", 0, true)}), true);
        EXPECT_EQ(wrapper->GetMedalActivityTimeState(), S::ClientJoin);
        EXPECT_EQ(player->GetMedalCount(), 3);
    }
    // Status 0 with a final award of 1 is a running room. Its id is stored in the player's record.
    wrapper->OnReceiveMedalActivityUpDateRespMsg(
        medalReply(0, "update_score", 3, 1, {medalMember("x", 8), medalMember("me", 3, true)}), true);
    EXPECT_EQ(wrapper->GetMedalActivityTimeState(), S::ServerJoin);
    EXPECT_EQ(player->GetMedalActivityData()->RoomId, "r1");
    // The same room with a final award of 0 is settled, and the player can now claim.
    wrapper->OnReceiveMedalActivityUpDateRespMsg(
        medalReply(0, "status", 3, 0, {medalMember("x", 8), medalMember("me", 3, true)}), true);
    EXPECT_EQ(wrapper->GetMedalActivityTimeState(), S::CanClaim);
    // Settled, a win counts for nothing.
    win(3);
    EXPECT_EQ(player->GetMedalCount(), 3);
    wrapper->ClaimMedalFinalAward();
    EXPECT_EQ(wrapper->GetMedalActivityTimeState(), S::Claimed);
    // Status 4 to an upload ends the event locally.
    wrapper->OnReceiveMedalActivityUpDateRespMsg(medalReply(4, "update_score", 0, 0), true);
    // The state is None because the event's record itself is gone, not because a field changed.
    EXPECT_EQ(wrapper->GetMedalActivityTimeState(), S::None);
    EXPECT_FALSE(wrapper->MedalActivityInfo);
}

TEST_F(HttpWrapperRoomEventsTest, ARunningRoomNeverLowersTheLocalMedals) {
    install(Json::array({medalElement(1, now - kDay, now + kDay)}));
    // The player has 9 medals, more than the server has heard of; the reply below reports 4.
    player->SetMedalCount(9);
    wrapper->OnReceiveMedalActivityUpDateRespMsg(
        medalReply(0, "update_score", 4, 1, {medalMember("me", 4, true)}), true);
    EXPECT_EQ(player->GetMedalCount(), 9);
    // The higher count is also written into the room, so the page and the player's record agree.
    EXPECT_EQ(wrapper->MedalActivityInfo->new_medal_room_data->medal_count, 9);
    // A settled room's count is the server's.
    wrapper->OnReceiveMedalActivityUpDateRespMsg(medalReply(0, "status", 4, 0, {medalMember("me", 4, true)}),
                                                 true);
    // After settling, the server's 4 replaces the local 9, because the final ranking was made with
    // it.
    EXPECT_EQ(player->GetMedalCount(), 4);
}

TEST_F(HttpWrapperRoomEventsTest, TheMedalAwardComesFromTheCyclesListOrDefault) {
    const Json awards = {
        {"default", Json::array({{{"rank", 1}, {"award", "Gold=10"}}, {{"rank", 2}, {"award", "Gold=5"}}})},
        {"3", Json::array({{{"rank", 1}, {"award", "Gold=99"}}})}};
    struct Case {
        int cycling;
        int place;
        std::string award;
    };
    // Cycle 1 has no list of its own and uses default. Cycle 3 has one, and a place missing there
    // yields an empty award: place 2 does not fall back to the default's Gold=5.
    const Case cases[] = {{1, 1, "Gold=10"}, {1, 2, "Gold=5"}, {1, 3, ""}, {3, 1, "Gold=99"}, {3, 2, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cycling) + "/" + std::to_string(c.place));
        install(Json::array({medalElement(c.cycling, now - kDay, now + kDay, awards)}));
        EXPECT_EQ(wrapper->GetMedalActivityRankAwardData(c.place).award, c.award);
    }
    // With no default list the result is empty, even though cycle 4 has its own entry for first
    // place.
    install(Json::array({medalElement(4, now - kDay, now + kDay,
                                      {{"4", Json::array({{{"rank", 1}, {"award", "Gold=1"}}})}})}));
    EXPECT_EQ(wrapper->GetMedalActivityRankAwardData(1).award, "");
}

// The elements run for another day, but a list read from the device starts no new countdown. With
// none left from before, the speed race and the PK count as over and the medal race as None.
TEST_F(HttpWrapperRoomEventsTest, ACachedListWithExpiredCountdownsShowsTheRacesOver) {
    install(Json::array({medalElement(1, now - kDay, now + kDay), speedElement(1, now - kDay, now + kDay),
                         pkElement(1, now - kDay, now + kDay)}),
            false);
    EXPECT_EQ(wrapper->GetSpeedRaceActivityTimeState(), ESpeedRaceActivityTimeState::TimeOver);
    EXPECT_EQ(wrapper->GetAnHourPKActivityTimeState(), EAnHourPKActivityTimeState::TimeOver);
    EXPECT_EQ(wrapper->GetMedalActivityTimeState(), EMedalActivityTimeState::None);
    // The countdown the device no longer holds is over at once.
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kMedalCountdown), 0);
}

// ---- Reminders ----

TEST_F(HttpWrapperRoomEventsTest, RemindersFireAtTheirWeekdayAndClock) {
    // Wednesday 08:00 UTC in a UTC zone.
    constexpr std::int64_t kMonday8 = test::kWednesday8 - 2 * kDay;
    // at is the time of the win, and fires is the expected reminder time, or empty when none is
    // due.
    struct Case {
        const char* name;
        std::int64_t at;
        bool teamOpensToday;
        std::optional<std::int64_t> fires;
    };
    // Monday's reminder comes at 12:00, four hours after 08:00, or at 13:00 if a team event opens
    // that day. Wednesday's comes at 12:00 too. Tuesday has none, and at 14:00 on Monday the hour
    // has passed.
    const Case cases[] = {{"Monday", kMonday8, false, kMonday8 + 4 * 3600},
                          {"Monday, team opening", kMonday8, true, kMonday8 + 5 * 3600},
                          {"Wednesday", test::kWednesday8, false, test::kWednesday8 + 4 * 3600},
                          {"Tuesday", kMonday8 + kDay, false, std::nullopt},
                          {"Monday afternoon", kMonday8 + 6 * 3600, false, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set directly and not through elapse(), since the cases also go back in time.
        now = c.at;
        reminders.scheduled.clear();
        std::vector<Json> list = {medalElement(1, now - kDay, now + kDay)};
        // The team event started an hour ago, at 07:00, so it opens on the same Monday.
        if (c.teamOpensToday) list.push_back(teamElement(1, now - 3600, now + kDay));
        install(Json(list));
        // Counting restarts from 0, and the win is what schedules the reminder.
        player->SetMedalCount(0);
        win(1);
        std::vector<std::int64_t> fired;
        // Other events may schedule reminders of their own, so just those with id 10015 are
        // compared.
        for (const auto& r : reminders.scheduled)
            if (r.id == 10015) fired.push_back(r.fireTime);
        if (c.fires) {
            EXPECT_EQ(fired, std::vector<std::int64_t>{*c.fires});
        } else {
            EXPECT_TRUE(fired.empty());
        }
        install(Json::array());
        // Ends the medal and team events, so that the next case starts without their records.
        install(Json::array({test::eventElement(99, 1, now, now + kDay)}));
    }
}

TEST_F(HttpWrapperRoomEventsTest, TheRaceRemindersOfSpeedPKAndTeam) {
    // 10013: Saturday 13:00 of this week, after a speed-race update.
    install(Json::array({speedElement(1, now - kDay, now + 5 * kDay)}));
    Proto_SpeedRaceActivityResp speed;
    speed.status = 0;
    speed.action = "update";
    wrapper->OnReceiveUpdateSpeedRaceDataRespMsg(speed);
    ASSERT_EQ(reminders.scheduled.size(), 1U);
    EXPECT_EQ(reminders.scheduled[0].id, 10013);
    // Wednesday 08:00 plus three days and five hours is Saturday 13:00. The event runs five more
    // days, so it is still open then.
    EXPECT_EQ(reminders.scheduled[0].fireTime, test::kWednesday8 + 3 * kDay + 5 * 3600);
    EXPECT_EQ(reminders.scheduled[0].text, "text of push_021");
    // 10011: the earlier of the event's and the room's end; a room without an end time ends with
    // the event.
    for (const auto& [roomEnd, fires] : std::vector<std::pair<std::int64_t, std::int64_t>>{
             {now + 1800, now + 1800}, {now + 2 * kDay, now + kDay}, {0, now + kDay}}) {
        SCOPED_TRACE(roomEnd);
        reminders.scheduled.clear();
        // The event ends in one day. A room ending in 30 minutes wins over it, a room ending in
        // two days does not, and a room end of 0 means that none is set, not that the room ended
        // long ago.
        install(Json::array({pkElement(1, now - kDay, now + kDay)}));
        Proto_AnHourPKActivityResp join;
        join.status = 0;
        join.action = "join";
        // The room's end is in milliseconds, while the event's times and the reminder's fire time
        // are in seconds.
        join.room = AnHourPKRoom{"p1", 1, {AnHourPKPlayerData{}}, false, 0, roomEnd * 1000};
        wrapper->OnReceiveAnHourPKJoinRoomRespMsg(join);
        ASSERT_EQ(reminders.scheduled.size(), 1U);
        EXPECT_EQ(reminders.scheduled[0].id, 10011);
        EXPECT_EQ(reminders.scheduled[0].fireTime, fires);
        // Clears the PK event, so that the next join starts from a new record.
        install(Json::array({test::eventElement(99, 1, now, now + kDay)}));
    }
    // 10017: a team event that starts on a Monday reminds on Thursday at 13:00.
    reminders.scheduled.clear();
    // Wednesday 08:00 less two days and eight hours is Monday 00:00.
    const std::int64_t monday = test::kWednesday8 - 2 * kDay - 8 * 3600;
    install(Json::array({teamElement(1, monday, monday + 7 * kDay,
                                     Json{{"team_id", "t"},
                                          {"level", 1},
                                          {"score", 0},
                                          {"member_list", Json::array({member("me", 0, 1, true)})}})}));
    // The player's team id matches the team_id of the installed room, so the player counts as
    // still being in that team.
    player->SetTeamCollectTeamID("t");
    MemoryHelper::SetIsShowTeamCollectionOpenPage(true);
    win(2);
    std::vector<std::int64_t> fired;
    for (const auto& r : reminders.scheduled)
        if (r.id == 10017) fired.push_back(r.fireTime);
    // Monday 00:00 plus three days and 13 hours is Thursday 13:00.
    EXPECT_EQ(fired, std::vector<std::int64_t>{monday + 3 * kDay + 13 * 3600});
    EXPECT_EQ(player->GetTeamCollectionActivityScore(), 2);
}

// ---- List entries ----

TEST_F(HttpWrapperRoomEventsTest, TheListRequestCarriesTheRoomEntriesOnlyWhenDue) {
    // The medal entry needs medals, a room id and an unclaimed award. The test adds these one at a
    // time and checks the entry after each step.
    install(
        Json::array({medalElement(1, now - kDay, now + kDay), endlessElement(1, now - kDay, now + kDay)}));
    EXPECT_FALSE(wrapper->GetMedalActivityListReqData());  // no medals yet
    player->SetMedalCount(2);
    EXPECT_FALSE(wrapper->GetMedalActivityListReqData());  // no room yet
    player->SetMedalRoomId("r1");
    ASSERT_TRUE(wrapper->GetMedalActivityListReqData());
    EXPECT_EQ(wrapper->GetMedalActivityListReqData()->ToJson(),
              (nlohmann::json{{"room_id", "r1"}, {"cycling", 1}}));
    // Once the award is claimed there is nothing left to ask about, even with medals and room in
    // place.
    player->ClaimMedalFinalAward();
    EXPECT_FALSE(wrapper->GetMedalActivityListReqData());

    // The endless entry depends on a room and not on the level: level 0 is sent as well, with the
    // range 0-100.
    EXPECT_FALSE(wrapper->GetEndlessModeActivityListReqData());
    player->SetEndlessModeRoomData(Json{{"id", "e1"}, {"member_list", Json::array()}});
    // The range runs from the current level to 100 above it, so level 7 gives 7-107.
    for (const auto& [lv, range] : std::vector<std::pair<int, std::string>>{{0, "0-100"}, {7, "7-107"}}) {
        player->SetEndlessModeLv(lv);
        const auto entry = wrapper->GetEndlessModeActivityListReqData();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->ToJson(), (nlohmann::json{{"cycling", 1}, {"room_id", "e1"}, {"lv_range", range}}));
    }
    const auto req = wrapper->MakeActivityListReq();
    std::vector<std::string> keys;
    for (const auto& [key, entry] : req->user_data) keys.push_back(key);
    // Entries are keyed by the event id as text. 46 is the endless mode; the medal race, 26, is
    // missing because its award was claimed above.
    EXPECT_EQ(keys, (std::vector<std::string>{"46"}));
}

// ---- Speed race ----

struct RaceRoom {
    // Describes a race from the player's view. others holds the remaining members, and with
    // withSelf false the own score and rank are ignored and no own row is made.
    int selfScore;
    int selfRank;
    std::vector<std::pair<int, int>> others;  // score, rank
    bool withSelf = true;
};

// Builds the race record by hand with a goal of 10 points and three award places. The player's row
// goes first, so index 0 is the player when there is one and the first of the others when not.
Activity_SpeedCompetition race(const RaceRoom& r) {
    Activity_SpeedCompetition record;
    record.config.max_score = 10;
    record.config.award_member = 3;
    SpeedRaceRoom room;
    room.id = "s";
    if (r.withSelf) {
        SpeedRacePlayerData self;
        self.is_self = true;
        self.score = r.selfScore;
        self.rank = r.selfRank;
        room.member_list.push_back(self);
    }
    for (const auto& [score, rank] : r.others) {
        SpeedRacePlayerData m;
        m.score = score;
        m.rank = rank;
        room.member_list.push_back(m);
    }
    record.room = room;
    return record;
}

TEST(SpeedRaceRules, TheRaceRulesDecideScoreClaimAndEnd) {
    struct Case {
        const char* name;
        RaceRoom room;
        bool lastThree, canAdd, canClaim, canEnd;
    };
    // lastThree means exactly three points short of 10, so 7 passes while 6 and 8 fail. Points
    // count until the player or three others reach 10. A finished player claims up to third place.
    // With three others finished first, the room can be ended, whether the player stands at 5 or
    // came fourth at 10. Without an own row, each answer is false.
    const Case cases[] = {
        {"three short", {7, 2, {{2, 1}}}, true, true, false, false},
        {"two short", {8, 2, {{2, 1}}}, false, true, false, false},
        {"four short", {6, 2, {{2, 1}}}, false, true, false, false},
        {"three others finished", {5, 4, {{10, 1}, {10, 2}, {10, 3}}}, false, false, false, true},
        {"two others finished", {5, 3, {{10, 1}, {10, 2}}}, false, true, false, false},
        {"finished third", {10, 3, {{10, 1}, {10, 2}}}, false, false, true, false},
        {"finished fourth", {10, 4, {{10, 1}, {10, 2}, {10, 3}}}, false, false, false, true},
        {"no own member", {0, 0, {{10, 1}, {10, 2}, {10, 3}}, false}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Activity_SpeedCompetition record = race(c.room);
        EXPECT_EQ(record.IsLastThree(), c.lastThree);
        EXPECT_EQ(record.IsCanAddScore(), c.canAdd);
        EXPECT_EQ(record.IsCanClaimAward(), c.canClaim);
        EXPECT_EQ(record.IsCanEndRoom(), c.canEnd);
    }
    // Without an own row the own score reads 0 and the own rank 1. Looking up another member past
    // the end of the list gives 0 instead of failing.
    const Activity_SpeedCompetition alone = race({0, 0, {{4, 1}}, false});
    EXPECT_EQ(alone.GetSelfScore(), 0);
    EXPECT_EQ(alone.GetSelfRank(), 1);
    EXPECT_EQ(alone.GetPlayerScore(0), 4);
    EXPECT_EQ(alone.GetPlayerScore(5), 0);
}

TEST_F(HttpWrapperRoomEventsTest, SpeedRaceJoinAnswersPerStatus) {
    install(Json::array({speedElement(1, now - kDay, now + kDay)}));
    auto& joined = listen("SPEEDRACE_ADDROOM_STATE");
    // A score left from before the join, so that the reset on joining can be seen.
    player->SetSpeedRaceScore(4);
    Proto_SpeedRaceActivityResp reply;
    reply.action = "join";
    reply.room = SpeedRaceRoom{"s1", 1, {}};
    // Status 1 does not join: the old score stays and the pages hear nothing.
    reply.status = 1;
    wrapper->OnReceiveSpeedRaceJoinRoomRespMsg(reply);
    EXPECT_EQ(player->GetSpeedRaceScore(), 4);
    EXPECT_TRUE(joined.empty());
    reply.status = 0;
    wrapper->OnReceiveSpeedRaceJoinRoomRespMsg(reply);
    // Joining starts the race from 0 and tells the pages once.
    EXPECT_EQ(player->GetSpeedRaceScore(), 0);
    EXPECT_EQ(joined.size(), 1U);
    EXPECT_TRUE(wrapper->SpeedRaceIsHaveRoom());
    // Status 4 ends the event locally. The pages are told again, so they can react to the missing
    // record.
    reply.status = 4;
    wrapper->OnReceiveSpeedRaceJoinRoomRespMsg(reply);
    EXPECT_FALSE(wrapper->SpeedRaceActivityInfo);
    EXPECT_EQ(joined.size(), 2U);
}

// ---- One-hour PK ----

TEST_F(HttpWrapperRoomEventsTest, TheOneHourPKCountdownFollowsTheRoomsEndOnlyWhenItHasOne) {
    // The countdown runs to the earlier of room end and event end: 1800 seconds against 86400
    // gives 1800. A room end of 0 and a missing end_time both leave the event's end in charge.
    struct Case {
        const char* name;
        std::optional<std::int64_t> roomEndMs;
        std::int64_t left;
    };
    const Case cases[] = {{"room ends first", (now + 1800) * 1000, 1800},
                          {"event ends first", (now + 2 * kDay) * 1000, kDay},
                          {"no end time", 0, kDay},
                          {"end time absent", std::nullopt, kDay}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json room = {{"id", "p1"}, {"member_list", Json::array({member("me", 0, 1, true)})}};
        // With no value the key is left out, so absent and 0 are tested as two different inputs.
        if (c.roomEndMs) room["end_time"] = *c.roomEndMs;
        player->SetAnHourPKActivityData(std::make_unique<UserActivityInfo_AnHourPK>());
        // The cycle matches the element's, so the install below is not taken as a new cycle, which
        // would clear the player's data.
        player->GetAnHourPKActivityData()->cycling = 1;
        player->SetAnHourPKRoomData(room);
        Json element = pkElement(1, now - kDay, now + kDay);
        element["room"] = room;
        install(Json::array({element}));
        EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kAnHourPKCountdown), c.left);
        EXPECT_EQ(wrapper->GetAnHourPKActivityTimeState(), EAnHourPKActivityTimeState::Countdown);
        install(Json::array({test::eventElement(99, 1, now, now + kDay)}));
    }
}

TEST_F(HttpWrapperRoomEventsTest, OnlyTheFirstPlaceClaimsAfterThePKAndTheJoinAwardComesOnce) {
    install(Json::array({pkElement(1, now - kDay, now + kDay)}));
    Proto_AnHourPKActivityResp join;
    join.status = 0;
    // The player's own row in first place, in a room that ends after an hour, well before the
    // event's day is over.
    join.action = "join";
    AnHourPKPlayerData me;
    me.is_self = true;
    me.rank = 1;
    join.room = AnHourPKRoom{"p1", 1, {me}, false, 0, (now + 3600) * 1000};
    wrapper->OnReceiveAnHourPKJoinRoomRespMsg(join);
    // Wins in the room count the battle's PK count.
    services.pkCount = 12;
    wrapper->OnActivityLevelStart(true, 1);
    // The PK score grows when the mission completes, by the battle count of the client services:
    // 12, not the gain of 1 passed here.
    wrapper->OnActivityMissionComplete(1, CollectionItemType::None);
    EXPECT_EQ(player->GetAnHourPKScore(), 12);
    EXPECT_EQ(MemoryHelper::GetAnHourPKActivityScore(), 12);
    // The award for joining, once however the updates end.
    Proto_AnHourPKActivityResp update;
    update.action = "update";
    // Successful and failed updates alternate and repeat, so a grant tied to each reply would show
    // up more than once.
    for (int status : {kMadeUpReplyStatus, 0, kMadeUpReplyStatus, 0, 2}) {
        update.status = status;
        update.room = join.room;
        wrapper->OnReceiveUpdateAnHourPKDataRespMsg(update);
    }
    EXPECT_TRUE(player->GetAnHourPKIsClaimedEneryAward());
    // The grant itself goes through the item table, which this kit does not load; the flag of
    // the cycle's record is what keeps it to one.
    EXPECT_LE(lives->added.size(), 1U);
    // First place is not enough while the PK still runs.
    EXPECT_FALSE(wrapper->GetAnHourPKActivityIsCanClaimedAward());
    // One second past the room's end at 3600. The event itself has almost a day left, so it is the
    // room that ends the PK.
    elapse(3601);
    EXPECT_EQ(wrapper->GetAnHourPKActivityTimeState(), EAnHourPKActivityTimeState::TimeOver);
    EXPECT_TRUE(wrapper->GetAnHourPKActivityIsCanClaimedAward());
    // Changes the rank in the wrapper's own record, from which the claim check reads it.
    wrapper->AnHourPKActivityInfo->room->member_list[0].rank = 2;
    EXPECT_FALSE(wrapper->GetAnHourPKActivityIsCanClaimedAward());
}

// ---- Endless mode ----

TEST_F(HttpWrapperRoomEventsTest, EndlessModeRepliesPerStatusAndAction) {
    struct Case {
        int status;
        const char* action;
        bool keepsRecord;
        bool takesRoom;
    };
    // The same status means different things for join and update. Status 1 takes the room on a
    // join but ends the event on an update, status 4 ends it on a join but not on an update, and
    // status 3 takes the room on an update alone. Without a known action, status 1 changes
    // nothing.
    const Case cases[] = {{1, "join", true, true},    {1, "update", false, false}, {2, "join", true, false},
                          {2, "update", true, false}, {3, "update", true, true},   {3, "join", true, false},
                          {4, "join", false, false},  {4, "update", true, false},  {5, "update", true, false},
                          {1, "", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.action);
        install(Json::array({endlessElement(1, now - kDay, now + kDay)}));
        // A level of 3 shows whether progress was cleared along with the record: it must read 0
        // exactly when the record is dropped.
        player->SetEndlessModeLv(3);
        Proto_EndlessModeActivityResp reply;
        reply.status = c.status;
        reply.action = c.action;
        // The installed element has no room, so a room found afterwards must have come from this
        // reply.
        reply.room = EndlessModeRoom{"e9", {}, false, {}};
        reply.final_award = 1;
        wrapper->OnReceiveEndlessModeActivityUpDateRespMsg(reply, true);
        EXPECT_EQ(wrapper->EndlessModeActivityInfo != nullptr, c.keepsRecord);
        EXPECT_EQ(player->GetEndlessModeLv(), c.keepsRecord ? 3 : 0);
        // Guards the access below: when the event was ended, the pointer is null and there is no
        // room to look at.
        if (c.keepsRecord) {
            EXPECT_EQ(wrapper->EndlessModeActivityInfo->room.has_value(), c.takesRoom);
        }
        install(Json::array({test::eventElement(99, 1, now, now + kDay)}));
    }
}

TEST_F(HttpWrapperRoomEventsTest, EndlessWinsAddOnePointAndOneLevel) {
    // Puts the player at the last level before the list comes in; the state is then asserted to be
    // Join before the wins are counted.
    player->GetUserData().MaxPassLevelId = UserDataManager::MaxLevelId();
    install(Json::array({endlessElement(1, now - kDay, now + kDay)}));
    Proto_EndlessModeActivityResp join;
    join.status = 0;
    join.action = "join";
    join.room = EndlessModeRoom{"e1", {}, false, {}};
    join.final_award = 1;
    wrapper->OnReceiveEndlessModeActivityUpDateRespMsg(join, true);
    ASSERT_EQ(wrapper->GetEndlessModeActivityTimeState(), EEndlessModeActivityTimeState::Join);
    wrapper->CheckEndlessModeActivityWinBattle();
    // The test value changes the points but not the levels: the two wins give 1 + 5 = 6 points and
    // 1 + 1 = 2 levels. Each win also refreshes the player's data on the socket once.
    wrapper->SetEndlessModeTestData(5);
    wrapper->CheckEndlessModeActivityWinBattle();
    EXPECT_EQ(player->GetEndlessModeScore(), 6);
    EXPECT_EQ(player->GetEndlessModeLv(), 2);
    EXPECT_EQ(services.refreshes, 2);
    // The list holds level id 3 with step 4. An id that is not listed gives an offset of 0, and lv
    // 1 gives no entry.
    EXPECT_EQ(wrapper->GetEndlessModeLevelDataOffsetStepByLevelId(3), 4);
    EXPECT_EQ(wrapper->GetEndlessModeLevelDataOffsetStepByLevelId(8), 0);
    EXPECT_FALSE(wrapper->GetEndlessModeLevelDataByLv(1));
    // Claiming ends the run: the level returns to 0 and the state becomes Claimed.
    wrapper->ClaimEndlessModeFinalAward();
    EXPECT_EQ(player->GetEndlessModeLv(), 0);
    EXPECT_EQ(wrapper->GetEndlessModeActivityTimeState(), EEndlessModeActivityTimeState::Claimed);
}

// ---- Team collection ----

Json teamRoom(int score, Json ranked, Json unranked = Json::array(), Json black = Json::array()) {
    // The room of team t1 at level 1, which selects the boxes at 100, 300 and 600. Ranked,
    // unranked and blacklisted members go in separate lists, and the last two are empty unless
    // given.
    return {{"team_id", "t1"},        {"level", 1},        {"score", score}, {"member_list", ranked},
            {"unranklist", unranked}, {"blacklist", black}};
}

TEST_F(HttpWrapperRoomEventsTest, TeamBoxesOpenByTheTeamsScore) {
    MemoryHelper::SetIsShowTeamCollectionOpenPage(true);
    struct Case {
        int score;
        int progress;
        bool full;
    };
    // Progress is the number of boxes whose score the team has reached. The bound is inclusive: 99
    // opens none and 100 opens the first. 350 opens two, and points beyond 600 change nothing.
    for (const Case& c : {Case{0, 0, false}, Case{99, 0, false}, Case{100, 1, false}, Case{350, 2, false},
                          Case{600, 3, true}, Case{900, 3, true}}) {
        SCOPED_TRACE(c.score);
        install(Json::array({teamElement(1, now - kDay, now + kDay,
                                         teamRoom(c.score, Json::array({member("me", 5, 1, true)})))}));
        EXPECT_EQ(wrapper->GetTeamCollectScoreProgress(), c.progress);
        EXPECT_EQ(wrapper->IsFullTeamCollectTeamScore(), c.full);
    }
    // Full: wins add nothing.
    const std::int32_t before = player->GetTeamCollectionActivityScore();
    // The loop ended with a team score of 900, so the event is full at this point.
    win(3);
    EXPECT_EQ(player->GetTeamCollectionActivityScore(), before);
}

TEST_F(HttpWrapperRoomEventsTest, AStateQueryWithoutThePlayerInTheRoomKeepsTheProgress) {
    MemoryHelper::SetIsShowTeamCollectionOpenPage(true);
    // The room's one member is someone else, as when the server has not ranked the player yet.
    install(Json::array(
        {teamElement(1, now - kDay, now + kDay, teamRoom(50, Json::array({member("x", 5, 1)})))}));
    player->SetTeamCollectionActivityScore(40);
    // Box progress is a list of the box scores already taken; this adds the box at 100.
    player->SetTeamCollectBoxAwardProgress(100);
    // A state query must only read. The missing own row gives NoScore, and it must not be taken as
    // a reason to drop the event, the 40 points or the opened box.
    EXPECT_EQ(wrapper->GetTeamCollectionActivityTimeState(), ETeamCollectionActivityTimeState::NoScore);
    EXPECT_TRUE(wrapper->TeamCollectionActivityInfo);
    EXPECT_EQ(player->GetTeamCollectionActivityScore(), 40);
    EXPECT_EQ(player->GetTeamCollectBoxAwardProgress(), std::vector<std::int32_t>{100});
}

TEST_F(HttpWrapperRoomEventsTest, ATeamChangeAfterABoxBlackListsThePlayer) {
    MemoryHelper::SetIsShowTeamCollectionOpenPage(true);
    install(Json::array(
        {teamElement(1, now - kDay, now + kDay, teamRoom(150, Json::array({member("me", 20, 1, true)})))}));
    player->SetTeamCollectionActivityScore(20);
    // Before any box: a team change starts again from 0 and keeps counting.
    wrapper->TeamCollectDataUpdate(true);
    EXPECT_EQ(player->GetTeamCollectionActivityScore(), 0);
    EXPECT_FALSE(player->GetTeamCollectIsBlack());
    EXPECT_TRUE(wrapper->IsCanUploadTeamCollectionActivityData());
    // Taking the box at 100 is the one difference from the first team change, and it turns the
    // second into a ban.
    player->SetTeamCollectBoxAwardProgress(100);
    wrapper->TeamCollectDataUpdate(true);
    EXPECT_TRUE(player->GetTeamCollectIsBlack());
    // A room with a team id is put in place, so that the refused upload is due to the blacklist
    // mark and not to a missing room.
    wrapper->TeamCollectionActivityInfo->room = ActivityTeamCollectionRoomData{};
    wrapper->TeamCollectionActivityInfo->room->team_id = "t1";
    EXPECT_FALSE(wrapper->IsCanUploadTeamCollectionActivityData());
    // A blacklisted player's wins no longer count, so the score stays at 0.
    win(3);
    EXPECT_EQ(player->GetTeamCollectionActivityScore(), 0);
}

TEST_F(HttpWrapperRoomEventsTest, TheRankAwardWaitsForTheBoxes) {
    MemoryHelper::SetIsShowTeamCollectionOpenPage(true);
    install(Json::array(
        {teamElement(1, now - kDay, now + kDay, teamRoom(700, Json::array({member("me", 20, 1, true)})))}));
    // The team's 700 points have reached all three boxes, but the player has taken none. What
    // counts is the boxes taken, not the boxes reached.
    EXPECT_FALSE(wrapper->IsCanGetTeamCollectRankAwards());
    // Two of three boxes are still not enough; the one at 600 has to follow.
    for (int step : {100, 300}) player->SetTeamCollectBoxAwardProgress(step);
    EXPECT_FALSE(wrapper->IsCanGetTeamCollectRankAwards());
    player->SetTeamCollectBoxAwardProgress(600);
    EXPECT_TRUE(wrapper->IsCanGetTeamCollectRankAwards());
    wrapper->ClaimTeamCollectFinalAwards();
    ASSERT_EQ(services.pages.size(), 1U);
    EXPECT_EQ(services.pages[0].ShowType, EGeneralAwardShowType::AppearInPlace);
    // A second claim must not open another award page, so the count stays at 1.
    wrapper->ClaimTeamCollectFinalAwards();
    EXPECT_EQ(services.pages.size(), 1U);
}

// ---- Bounded replies ----

TEST(RoomReplies, OversizedOrMistypedRoomsDoNotRead) {
    // Makes n small member rows, so that the length of the list is the one thing that differs
    // between the cases around the limit.
    const auto members = [](std::size_t n) {
        nlohmann::json list = nlohmann::json::array();
        for (std::size_t i = 0; i < n; ++i) list.push_back({{"score", 1}, {"rank", int(i) + 1}});
        return list;
    };
    struct Case {
        const char* name;
        nlohmann::json room;
        bool reads;
    };
    // 500 members are the most that read, and one more fails the whole reply. 2147483648 is one
    // above the largest 32-bit signed value and must be refused, not wrapped to a negative score.
    // Text is not converted to a number.
    const Case cases[] = {
        {"500 members", {{"id", "r"}, {"member_list", members(500)}}, true},
        {"501 members", {{"id", "r"}, {"member_list", members(501)}}, false},
        {"score past 32 bits", {{"id", "r"}, {"member_list", {{{"score", 2147483648LL}}}}}, false},
        {"rank as text", {{"id", "r"}, {"member_list", {{{"rank", "1"}}}}}, false},
        {"list not a list", {{"id", "r"}, {"member_list", 3}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tries one reply type. The record is taken by value, so a read that fails halfway leaves
        // nothing behind for the next case, and an exception becomes false.
        const auto reads = [](auto record, const nlohmann::json& json) {
            try {
                from_json(json, record);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        };
        // The medal reply carries id and member list at its top level next to the status. The
        // other three replies expect them under a room key, so the same room is wrapped for them.
        nlohmann::json medal = c.room;
        medal["status"] = 0;
        EXPECT_EQ(reads(Proto_MedalActivityResp{}, medal), c.reads);
        EXPECT_EQ(reads(Proto_SpeedRaceActivityResp{}, nlohmann::json{{"room", c.room}}), c.reads);
        EXPECT_EQ(reads(Proto_AnHourPKActivityResp{}, nlohmann::json{{"room", c.room}}), c.reads);
        EXPECT_EQ(reads(Proto_EndlessModeActivityResp{}, nlohmann::json{{"room", c.room}}), c.reads);
    }
    // The limit also holds for the team's blacklist, not just for member lists: 501 rows there
    // must make the read throw.
    nlohmann::json team = {{"room", {{"team_id", "t"}, {"blacklist", members(501)}}}};
    Proto_TeamCollectionActivityResp record;
    EXPECT_ANY_THROW(from_json(team, record));
}

}  // namespace http_wrapper_room_events_test
}  // namespace m3
