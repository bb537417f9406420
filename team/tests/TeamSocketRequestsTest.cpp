/*
 * Checks what team requests, their answers and the server's broadcasts do to the team state and
 * the host. Every test starts logged in to team t1 with three members and cleared records, then
 * calls a request or injects a frame with answer() and compares recorded calls, published names,
 * tips and sent frames. Answers carry no request id, so a test feeds the answer right after its
 * request. Reconnects are played out by closing the fake socket and letting virtual time pass.
 */
#include "team/net/WebSocketWrapper.h"
#include "team/tests/TeamSocketFixture.h"

#include <optional>

namespace m3::team {
namespace team_socket_requests_test {

using test::TeamSocketFixture;

class TeamSocketRequestsTest : public TeamSocketFixture {
protected:
    // The log-in answer names the team but carries none of its details, so teamInfo is filled by
    // hand. Records are cleared last, because the log-in itself leaves entries that would spoil
    // exact comparisons.
    void SetUp() override {
        logIn(R"({"action":"login_resp","isok":true,"member_id":"me","team_id":"t1",)"
              R"("member_list":[{"member_id":"me"},{"member_id":"m2"},{"member_id":"m3"}]})");
        TeamData info;
        info.team_id = "t1";
        info.name = "Reds";
        info.des = "old";
        info.badge = 1;
        team.teamInfo = info;
        team.calls.clear();
        host.published.clear();
        host.payloads.clear();
    }
    // The timestamp doubles as the key: FindEnergyRequest and the help broadcasts refer to a
    // request by its ts, so tests give each request its own.
    void addLifeRequest(const std::string& from, std::int64_t ts, std::int32_t max) {
        answer(R"({"action":"energy_request_broadcast","from_id":")" + from + R"(","ts":)" +
               std::to_string(ts) + R"(,"max_count":)" + std::to_string(max) + "}");
    }
    // Helpers are numbered from 1 in list order: {"m3", "me"} becomes helper1 m3 and helper2 me.
    // The last name is thus the most recent helper.
    std::string helpBroadcast(const std::string& from, std::int64_t ts, std::int32_t count, std::int32_t max,
                              const std::vector<std::string>& helpers) {
        std::string json = R"({"action":"energy_help_broadcast","from_id":")" + from + R"(","ts":)" +
                           std::to_string(ts) + R"(,"count":)" + std::to_string(count) + R"(,"max_count":)" +
                           std::to_string(max);
        for (std::size_t i = 0; i < helpers.size(); ++i)
            json += ",\"helper" + std::to_string(i + 1) + "\":\"" + helpers[i] + "\"";
        return json + "}";
    }
};

// A refused quit, edit or expel keeps the team as it was and says so; a granted one applies.
TEST_F(TeamSocketRequestsTest, QuitEditAndExpelChangeTheTeamOnlyWhenGranted) {
    struct Case {
        const char* name;
        const char* outcome;  // the answer's members after the action
        bool applies;
    };
    // A grant needs isok true and no error. An error next to isok true counts as a refusal, and so
    // does an answer without isok, which reads as false.
    const Case cases[] = {
        {"granted", R"("isok":true)", true},
        {"refused", R"("isok":false)", false},
        {"granted with an error", R"("isok":true,"error":{"error_code":3})", false},
        {"no outcome at all", R"("x":1)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.tips.clear();
        // Every round starts inside the team with the old text, since a granted round changes
        // both.
        team.teamId = "t1";
        team.teamInfo->des = "old";
        int callbacks = 0;
        wrapper.RequsetEditTeam("new words", 4, 10, true, [&] { ++callbacks; });
        answer(std::string(R"({"action":"edit_team_info_resp",)") + c.outcome + "}");
        EXPECT_EQ(team.teamInfo->des, c.applies ? "new words" : "old");
        wrapper.RequestQuitTeam([&] { ++callbacks; });
        answer(std::string(R"({"action":"quit_team_resp",)") + c.outcome + "}");
        EXPECT_EQ(team.IsInTeam(), !c.applies);
        // A granted quit has just taken the player out of the team. The id and the details are put
        // back so the kick starts from a team, and so the next round can write to teamInfo.
        team.teamId = "t1";
        if (!team.teamInfo) team.teamInfo = TeamData{};
        // Empty until the callback runs, which separates a callback that was never called from one
        // called with false.
        std::optional<bool> kicked;
        wrapper.RequsetKickMember("m2", [&](bool isOk) {
            ++callbacks;
            kicked = isOk;
        });
        answer(std::string(R"({"action":"kick_resp",)") + c.outcome + "}");
        // The callbacks run for refusals too, so a caller waiting on one is released either way;
        // the kick's callback alone is told the outcome.
        EXPECT_EQ(callbacks, 3);
        EXPECT_EQ(kicked, std::optional<bool>(c.applies)) << "the kick's caller hears its outcome";
        // Each refused answer shows one tip, making three a round; a granted round shows none.
        EXPECT_EQ(host.tips.size(), c.applies ? 0U : 3U);
    }
    // Four rounds leave one event, from the single granted quit; refused quits and kicks of
    // another member add nothing.
    EXPECT_EQ(host.sundry, (std::vector<std::int32_t>{WebSocketWrapper::kTeamLeftEvent}));
}

TEST_F(TeamSocketRequestsTest, ALifeCoolDownAnswerStoresTheNextAllowedTime) {
    struct Case {
        const char* answer;
        std::optional<std::int64_t> storedAfterNow;
    };
    // A grant blocks the next request for 3600 seconds. Under error 110 opt1 is divided by 1000
    // and the remainder dropped: 5000 gives 5 and 999 gives 0. Text that is not wholly a number,
    // an empty text or another error code stores nothing.
    const Case cases[] = {
        {R"({"action":"energy_request_resp","isok":true})", 3600},
        {R"({"action":"energy_request_resp","isok":false,"error":{"error_code":110,"opt1":"5000"}})", 5},
        {R"({"action":"energy_request_resp","isok":false,"error":{"error_code":110,"opt1":"999"}})", 0},
        {R"({"action":"energy_request_resp","isok":false,"error":{"error_code":110,"opt1":"5s"}})",
         std::nullopt},
        {R"({"action":"energy_request_resp","isok":false,"error":{"error_code":110,"opt1":""}})",
         std::nullopt},
        {R"({"action":"energy_request_resp","isok":false,"error":{"error_code":111,"opt1":"5000"}})",
         std::nullopt},
        {R"({"action":"energy_request_resp","isok":false})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Minus one cannot be mistaken for a stored time, so a case that stores "now plus 0" stays
        // distinct from one that stores nothing.
        host.SetRequestLifeTime(-1);
        wrapper.RequestEnergy();
        answer(c.answer);
        EXPECT_EQ(host.GetRequestLifeTime(), c.storedAfterNow ? host.UnixSeconds() + *c.storedAfterNow : -1);
    }
}

TEST_F(TeamSocketRequestsTest, HelpGoldIsPaidOncePerRequestAndAFullRequestLeavesOtherMembersChats) {
    addLifeRequest("m2", 1000, 2);
    ASSERT_NE(team.FindEnergyRequest(1000), nullptr);
    const std::string helped = helpBroadcast("m2", 1000, 2, 2, {"m3", "me"});
    // The same broadcast arrives twice. Both are announced, so TEAM_LIFE_HELP counts 2, but the
    // gold stays at 5 and the self event at 1: payment is tied to the request and not to the
    // frame.
    answer(helped);
    answer(helped);
    EXPECT_EQ(host.gold, 5);
    EXPECT_EQ(host.goldSource, WebSocketWrapper::kHelpGoldSource);
    EXPECT_EQ(host.CountPublished("TEAM_LIFE_HELP_SELF"), 1U);
    EXPECT_EQ(host.CountPublished("TEAM_LIFE_HELP"), 2U);
    // The last helper keeps the full request; another member's chat drops it.
    EXPECT_NE(team.FindEnergyRequest(1000), nullptr);
    addLifeRequest("m3", 2000, 2);
    // The player is in the first slot this time and m2 in the last. The full request is removed at
    // once, and no further gold is paid for it.
    answer(helpBroadcast("m3", 2000, 2, 2, {"me", "m2"}));
    EXPECT_EQ(team.FindEnergyRequest(2000), nullptr);
    EXPECT_EQ(host.gold, 5);
    // Help on the player's own request asks for the mail once per broadcast.
    addLifeRequest("me", 3000, 5);
    answer(helpBroadcast("me", 3000, 1, 5, {"m2"}));
    answer(helpBroadcast("me", 3000, 2, 5, {"m2", "m3"}));
    EXPECT_EQ(host.mailRequests, 2);
    // A help for an unknown request is logged and still announced.
    answer(helpBroadcast("m2", 9999, 1, 5, {"m3"}));
    EXPECT_TRUE(host.Logged("本地没有对应的体力帮助消息"));
    // Two for request 1000, one for 2000, two for 3000 and one for the unknown 9999 make six.
    EXPECT_EQ(host.CountPublished("TEAM_LIFE_HELP"), 6U);
}

TEST_F(TeamSocketRequestsTest, AClaimedBoxGrantsTheServersAwardOnce) {
    // The broadcast promises Gold*1 while the claim answers below say Gold*50, so the test can
    // tell which of the two is granted.
    answer(R"({"action":"iapbox_broadcast","from_id":"m2","box_id":"b1","award":"Gold*1","expired_ts":99})");
    ASSERT_NE(team.FindBattlePassGift("b1"), nullptr);
    int completes = 0;
    // The second round claims a box that is already claimed. Its callback still runs, giving two
    // completions, but the award is not granted again.
    for (int i = 0; i < 2; ++i) {
        wrapper.RequestClaimBattlePassGift("b1", [&] { ++completes; });
        answer(R"({"action":"claim_iap_box_resp","isok":true,"box_id":"b1","award":"Gold*50"})");
    }
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(host.awards, (std::vector<std::string>{"b1 Gold*50"}));
    EXPECT_TRUE(team.FindBattlePassGift("b1")->is_claimed);
    // A refused claim and a claim of a box no longer shown grant nothing.
    wrapper.RequestClaimBattlePassGift("b1", [&] { ++completes; });
    // Unlike a repeated claim, a refused one does not run its callback, and neither does a claim
    // for a box that is not shown, even when the server grants it.
    answer(R"({"action":"claim_iap_box_resp","isok":false})");
    wrapper.RequestClaimBattlePassGift("gone", [&] { ++completes; });
    answer(R"({"action":"claim_iap_box_resp","isok":true,"award":"Gold*9"})");
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(host.awards.size(), 1U);
}

TEST_F(TeamSocketRequestsTest, SuggestedTeamsAreNoneWhileTheRequestWaits) {
    // Two old rows are put in place so the request has something to clear. No value means still
    // waiting, which differs from an empty list of teams.
    team.recommend = std::vector<TeamRecommendData>(2);
    wrapper.RequestTeamRecommend();
    EXPECT_FALSE(team.recommend.has_value());
    answer(R"({"action":"recommend_team_resp","isok":true,"team_list_info":[{"team_id":"x"}]})");
    ASSERT_TRUE(team.recommend.has_value());
    EXPECT_EQ(team.recommend->size(), 1U);
    // The answer gives no maximum, so 50 is the record's default.
    EXPECT_EQ(team.recommend->front().Max, 50);
    EXPECT_EQ(host.CountPublished("RECIEVE_RECOMMEND_TEAM"), 1U);
}

TEST_F(TeamSocketRequestsTest, UsedLivesAreReportedUntilALogInAnswerNoLongerListsThem) {
    // The uuid "a" comes twice and the first row is kept: the unused lives are ordered by the
    // second value, and b 10, c 20, a 30 puts "a" last. Had the row with 5 won, it would be first.
    wrapper.UpDateEnergyListData({EnergyData{"a", 30, "A", 0}, EnergyData{"b", 10, "B", 0},
                                  EnergyData{"a", 5, "X", 0}, EnergyData{"c", 20, "C", 0}});
    ASSERT_EQ(wrapper.GetEnergyListData().Datas.size(), 3U);
    const auto unused = wrapper.GetNoUsedEnergyData();
    EXPECT_EQ((std::vector<std::string>{unused[0].uuid, unused[1].uuid, unused[2].uuid}),
              (std::vector<std::string>{"b", "c", "a"}));
    // The unknown "zz" is left out of the report, and the known ids go out in the order of the
    // list above and not in the order given here.
    wrapper.UseEnergyData({"a", "b", "zz"});
    auto consumed = sent("consume_energy_req");
    ASSERT_EQ(consumed.size(), 1U);
    EXPECT_EQ(consumed[0]["energy_list"], Json::array({"b", "a"}));
    EXPECT_EQ(consumed[0]["user_id"], "u-1");
    EXPECT_EQ(wrapper.GetEnergyListData().Datas.size(), 1U);
    // The stored copy shrinks together with the one in memory, so a used life does not come back
    // from storage.
    EXPECT_EQ(host.storedLives().Datas.size(), 1U);
    // The server had not taken the report: the next log-in lists "a" again. It is not merged back,
    // and the report goes out once more.
    socket().peerClose(1006);
    // Connect is not called again: the wrapper makes the next socket by itself within this time,
    // and socket() then returns that new one.
    run(10.5);
    socket().open();
    // One more frame sends the log-in on the new link before its answer is fed in.
    frame();
    answer(
        R"({"action":"login_resp","isok":true,"member_id":"me","energy_list":[{"uuid":"a"},{"uuid":"d"}]})");
    EXPECT_EQ(wrapper.GetEnergyListData().Datas.size(), 2U);  // c and d
    consumed = sent("consume_energy_req");
    // The count covers both connections, so the second entry is the repeated report. It names "a"
    // alone, since the log-in answer no longer listed "b".
    ASSERT_EQ(consumed.size(), 2U);
    EXPECT_EQ(consumed[1]["energy_list"], Json::array({"a"}));
    EXPECT_EQ(host.storedUsedLives(), (std::vector<std::string>{"a"}));
    // A push that names a used life adds nothing either.
    answer(
        R"({"action":"energy_list_push","energy_list":[{"uuid":"a","UseState":0},{"uuid":"e","UseState":1}]})");
    // c, d and e remain. "a" is still held as used and is skipped, while e counts as unused
    // although the server sent UseState 1.
    EXPECT_EQ(wrapper.GetEnergyListData().Datas.size(), 3U);
    EXPECT_EQ(wrapper.GetNoUsedEnergyData().size(), 3U);  // a server cannot mark a life used
    // Once an answer no longer lists it, it is settled.
    socket().peerClose(1006);
    run(10.5);
    socket().open();
    frame();
    answer(R"({"action":"login_resp","isok":true,"member_id":"me","energy_list":[]})");
    EXPECT_TRUE(wrapper.UsedLives().empty());
    EXPECT_TRUE(host.storedUsedLives().empty());
    // Still two reports: the empty list settled "a", so this log-in had nothing left to send.
    EXPECT_EQ(sent("consume_energy_req").size(), 2U);
}

TEST_F(TeamSocketRequestsTest, TheBroadcastsOfATeamChangeItsState) {
    struct Case {
        const char* frame;
        std::vector<std::string> calls;
        std::vector<std::string> published;
    };
    // The expected lists are complete and in order, so an extra call fails a case as much as a
    // missing one. The player's own join changes nothing, while another member's join adds an
    // event entry before the member. When the captaincy passes to m2, the open join requests are
    // removed as well.
    const Case cases[] = {
        {R"({"action":"edit_team_info_broadcast","des":"d2","badge":7,"isopen":true,"min_lv":3})",
         {"SetTeamInfo"},
         {"BROADCAST_TEAM_INFO_UPDATE"}},
        {R"({"action":"join_team_broadcast","member_id":"me","name":"Me"})", {}, {}},
        {R"({"action":"join_team_broadcast","member_id":"m4","name":"Dee","lv":8})",
         {"AddEventTeamData team_join", "AddMember m4"},
         {"BROADCAST_JOIN_TEAM"}},
        {R"({"action":"quit_team_broadcast","member_id":"m4","name":"Dee"})",
         {"AddEventTeamData team_quit", "RemoveMember m4"},
         {"BROADCAST_QUIT_TEAM"}},
        {R"({"action":"login_broadcast","member_id":"m2"})", {"TeamMemberOnLine m2"}, {}},
        {R"({"action":"logout_broadcast","member_id":"m2"})", {"TeamMemberOutLine m2"}, {}},
        {R"({"action":"member_info_changed_broadcast","member_id":"m3","lv":9})",
         {"MemberInfoChange m3"},
         {"BROADCAST_MEMBERINFO_CHANGE"}},
        {R"({"action":"change_manager_broadcast","member_id":"me","name":"Me","new_mg_member_id":"m2"})",
         {"AddEventTeamData change_manager", "SetCaptain m2", "RemoveAllRequestTeamData"},
         {"BROADCAST_JOIN_TEAM", "REFRESH_TEAM_INFO", "TEAM_PAGETEAM_REFERSH"}},
        {R"({"action":"join_team_request_push","request_id":"p9","name":"Pat"})",
         {"AddRequestTeamData p9"},
         {}},
        {R"({"action":"change_manager_push","request_team_history":[{"request_id":"p1"},{"request_id":"p2"}]})",
         {"AddRequestTeamDatas 2"},
         {"TEAM_PAGETEAM_REFERSH"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        team.calls.clear();
        host.published.clear();
        host.payloads.clear();
        // Dropping the wrapper's data and logging in again gives every case the same three
        // members, whatever the case before it did.
        wrapper.ClearAllWebSocketData();
        logIn(R"({"action":"login_resp","isok":true,"member_id":"me","team_id":"t1",)"
              R"("member_list":[{"member_id":"me"},{"member_id":"m2"},{"member_id":"m3"}]})");
        team.teamInfo = TeamData{};
        // Cleared a second time because the log-in above records calls and published names of its
        // own.
        team.calls.clear();
        host.published.clear();
        answer(c.frame);
        EXPECT_EQ(team.calls, c.calls);
        std::vector<std::string> published = host.published;
        // This name accompanies broadcasts in general, so it is removed and the table lists just
        // what is particular to each frame.
        std::erase(published, "SOCKET_BROADCAST");
        EXPECT_EQ(published, c.published);
    }
}

TEST_F(TeamSocketRequestsTest, TheLastMemberLeftBecomesCaptainAndAnExpelledPlayerKeepsANotice) {
    // With m2 gone two members remain and nothing changes hands. Once m3 leaves too, the player is
    // alone and is made captain.
    answer(R"({"action":"quit_team_broadcast","member_id":"m2"})");
    EXPECT_EQ(host.CountPublished("TEAM_PAGETEAM_REFERSH"), 0U);
    answer(R"({"action":"quit_team_broadcast","member_id":"m3"})");
    EXPECT_TRUE(team.Called("SetCaptain me"));
    EXPECT_EQ(host.CountPublished("TEAM_PAGETEAM_REFERSH"), 1U);
    answer(R"({"action":"kick_push"})");
    // The notice carries the team's name from SetUp. Being expelled also clears the team, so the
    // name has to be read before that happens.
    EXPECT_TRUE(team.Called("AddTips be_kicked Reds"));
    EXPECT_FALSE(team.IsInTeam());
}

TEST_F(TeamSocketRequestsTest, AnOpenTeamAnswersAJoinRequestWithoutAFrame) {
    // An open team needs no approval, so nothing is sent: the player sees a tip, the request is
    // removed from the chat and the callback runs at once.
    team.teamInfo->isopen = true;
    int called = 0;
    wrapper.RequestAnswerJoinTeam("p1", true, [&] { ++called; });
    EXPECT_TRUE(sent("join_team_answer_req").empty());
    EXPECT_EQ(host.tips, (std::vector<std::string>{"team_mess_text1"}));
    EXPECT_TRUE(team.Called("RemoveRequestJoinChatData p1"));
    team.teamInfo->isopen = false;
    wrapper.RequestAnswerJoinTeam("p2", false, [&] { ++called; });
    answer(R"({"action":"join_team_answer_resp","isok":false,"error":{"error_code":115}})");
    EXPECT_EQ(host.tips.back(), "team_mess_text2");
    // One call came from the open team without a frame and one from the refused answer, so the
    // callback runs on both paths.
    EXPECT_EQ(called, 2);
}

TEST_F(TeamSocketRequestsTest, TheOwnTeamAnswerRanksMembersAndKeepsTheJoinTime) {
    // The answer below carries 0 for this time; the known value of 55 must survive it while the
    // rest of the team is replaced.
    team.teamInfo->join_team_ts = 55;
    wrapper.RequestSelfTeamInfo();
    EXPECT_EQ(sent("team_info_req").back()["team_id"], "t1");
    answer(R"({"action":"team_info_resp","team_info":{"team_id":"t1","join_team_ts":0},)"
           R"("member_info":[{"member_id":"m2"},{"member_id":"me"},{"member_id":"m3"}]})");
    EXPECT_EQ(team.teamInfo->join_team_ts, 55);
    ASSERT_EQ(team.members.size(), 3U);
    // Ranks follow the order of the answer, so the player in second place gets 2 although SetUp
    // listed them first.
    EXPECT_EQ(team.members[1].Rank, 2);
    EXPECT_TRUE(team.members[1].IsSelf);
    EXPECT_EQ(host.CountPublished("REFRESH_TEAM_INFO"), 1U);
    wrapper.RequestOtherTeamInfo("t7");
    answer(R"({"action":"team_info_resp","error":{"error_code":118}})");
    // The pointer stays null when the answer carries an error; the outcome is shown in a notice
    // box instead.
    EXPECT_EQ(wrapper.OtherTeamInfo, nullptr);
    EXPECT_EQ(host.notices, (std::vector<std::string>{"team_exist"}));
}

TEST_F(TeamSocketRequestsTest, CreateAndJoinAnswersFollowTheirOutcome) {
    std::vector<bool> outcomes;
    wrapper.RequsetCreateTeam("Blues", "d", 2, 5, true, [&](bool ok) { outcomes.push_back(ok); });
    // This answer is judged by its error number: 7 is a failure and 0 a success, and neither
    // answer has an isok.
    answer(R"({"action":"create_team_resp","error":7})");
    wrapper.RequsetCreateTeam("Blues", "d", 2, 5, true, [&](bool ok) { outcomes.push_back(ok); });
    answer(R"({"action":"create_team_resp","error":0,"team_id":"t2","member_id":"me"})");
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
    // The answer returns ids alone, so the name has to come from the values kept with the request.
    EXPECT_EQ(team.teamInfo->name, "Blues");
    wrapper.RequestJoinTeam("t3");
    // A granted join has two meanings. With is_waiting the request is merely noted as sent;
    // without it the player is in the team at once, which the t4 answer below shows.
    answer(R"({"action":"join_team_resp","isok":true,"team_id":"t3","is_waiting":true})");
    EXPECT_TRUE(team.Called("OnJoinTeamReqSended t3"));
    wrapper.RequestJoinTeam("t4");
    answer(R"({"action":"join_team_resp","isok":true,"team_id":"t4","member_id":"me"})");
    EXPECT_EQ(team.teamId, "t4");
    EXPECT_EQ(host.CountPublished("TEAM_JOIN_SUCCESS_NO_WAITING"), 1U);
}

TEST_F(TeamSocketRequestsTest, ThePlayersRankRowMovesByLevelOrEndlessScore) {
    struct Case {
        const char* name;
        std::int32_t level;
        std::int32_t endless;
        std::vector<std::string> order;
    };
    // The rows hold levels 30 and 20 around the player. A tie places the player below the other
    // row: level 30 lands after A. With an endless score above 0 scores are compared and levels
    // ignored, so 500 beats 40 even at level 1.
    const Case cases[] = {
        {"level above all", 31, 0, {"self", "A", "B"}},
        {"level tied with the top", 30, 0, {"A", "self", "B"}},
        {"level below all", 5, 0, {"A", "B", "self"}},
        {"endless score wins over levels", 1, 500, {"self", "A", "B"}},
        {"endless score tied", 1, 40, {"A", "self", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wrapper.PlayerRankInfo = std::make_shared<Proto_UserRankResp>();
        const auto row = [](const char* id, std::int32_t lv, std::int32_t score, bool self) {
            UserRankData r;
            r.member_id = id;
            r.lv = lv;
            r.endless_score = score;
            r.is_self = self;
            return r;
        };
        // The player's row starts with old values, level 25 and score 0, so a right order depends
        // on the current level and score being used.
        wrapper.PlayerRankInfo->rank_info = {row("A", 30, 40, false), row("self", 25, 0, true),
                                             row("B", 20, 10, false)};
        team.selfLv = c.level;
        host.endlessScore = c.endless;
        wrapper.OnPlayerDataChange();
        std::vector<std::string> order;
        for (const UserRankData& r : wrapper.PlayerRankInfo->rank_info) order.push_back(r.member_id);
        EXPECT_EQ(order, c.order);
    }
    // A list holding the player's row alone has nothing to compare with and must come through with
    // its single row.
    wrapper.PlayerRankInfo->rank_info.resize(1);
    wrapper.PlayerRankInfo->rank_info[0].is_self = true;
    wrapper.OnPlayerDataChange();
    EXPECT_EQ(wrapper.PlayerRankInfo->rank_info.size(), 1U);
}

TEST_F(TeamSocketRequestsTest, RankTimersAskOnlyWhileLoggedInAndEveryTenMinutes) {
    // Within a second and a half of frames both rank requests go out on their own, once each.
    run(1.5);
    EXPECT_EQ(sent("user_rank_req").size(), 1U);
    EXPECT_EQ(sent("team_rank_req").size(), 1U);
    answer(R"({"action":"user_rank_resp","rank_info":[{"member_id":"x"},{"member_id":"y"}]})");
    EXPECT_EQ(wrapper.PlayerRankInfo->rank_info[1].Rank, 2);
    // The answer is also stored through the host, so the ranking can be loaded again without
    // asking the server.
    EXPECT_EQ(host.LoadUserRank().rank_info.size(), 2U);
    host.httpLoggedIn = false;
    // A full repeat period passes with the HTTP log-in gone, and the count stays at 1 although the
    // timer falls due.
    run(WebSocketWrapper::kRankRepeatTime);
    EXPECT_EQ(sent("user_rank_req").size(), 1U);
}

}  // namespace team_socket_requests_test
}  // namespace m3::team
