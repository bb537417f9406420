/*
 * Drives TeamManager as the socket client would, handing it log-in, join, change, create and quit
 * replies, against a host that records calls and keeps stored values in plain fields. The outcome
 * is read from the manager's team record, the host's call lines and stored chat text, and the
 * messages on the bus. Time is under the tests' control: the host's clock is a fixed field and the
 * save timer moves only when Update is called. Stored ranks arrive only when a test runs the
 * callback the host kept.
 */
#include "team/state/TeamManager.h"

#include "team/state/tests/TeamBusRecorder.h"

#include "core/tests/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace team_manager_test {

using namespace m3::team;
using m3::team::test::member;
using m3::team::test::TeamBusRecorder;
using ::testing::ElementsAre;

// Calls that only notify become text lines in order, while stored values go into fields that a
// test can also fill beforehand. Methods not overridden keep the base class defaults, so this host
// counts as not logged in.
class RecordingHost : public TeamManagerHost {
public:
    std::int64_t UnixSeconds() const override { return now; }
    std::int32_t MaxPassLevelId() const override { return maxPass; }
    std::string UserName() const override { return "Me Myself"; }
    std::string UserDefaultName() const override { return "Player"; }
    std::string Localize(const std::string& key) const override {
        // Only this key has a placeholder, so the award "50" must come out as "gold 50"; other
        // keys come back unchanged.
        return key == "team_tips_gold" ? "gold {0}" : key;
    }
    std::string FirstJoinTeamAward() const override { return "50"; }
    void ShowToast(const std::string& tag, const std::string& text) override {
        note("toast " + tag + " " + text);
    }
    void RequestGetEmail() override { note("mail"); }
    void TeamCollectDataUpdate(bool joined) override { note(joined ? "collect join" : "collect leave"); }
    void RecordGroup(const std::string& type, const std::string& id, const std::string&) override {
        note("group " + type + " " + id);
    }
    void RecordSundry(std::int32_t id) override { note("sundry " + std::to_string(id)); }
    std::string GetChatInfo() const override { return chatInfo; }
    void SetChatInfo(const std::string& text) override {
        chatInfo = text;
        // Counted apart from the text, so a needless save that writes the same text still shows.
        ++chatInfoWrites;
    }
    void SetChatIndex(std::int32_t index) override { chatIndex = index; }
    void SetRequestLifeTime(std::int64_t seconds) override { requestLifeTime = seconds; }
    void LoadTeamRanks(std::function<void(std::vector<TeamRankData>)> done) override {
        // The callback is kept, not run, so a test decides whether the ranks arrive and when, even
        // after a log-out.
        ranksDone = std::move(done);
    }
    void RequestSelfTeamInfo() override { note("self info"); }
    void RequestTeamRank() override { note("team rank"); }
    void RequestPlayerRank() override { note("player rank"); }

    std::size_t count(const std::string& call) const {
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
    }
    void note(std::string call) { calls.push_back(std::move(call)); }

    std::int64_t now = 1'700'000'000;
    std::int32_t maxPass = 41;
    std::string chatInfo;
    // Starts at -1 so that a written 0 can be told from no write.
    std::int32_t chatIndex = -1;
    std::int64_t requestLifeTime = 0;
    int chatInfoWrites = 0;
    std::function<void(std::vector<TeamRankData>)> ranksDone;
    std::vector<std::string> calls;
};

// The time grows with the index, so ordering by either gives the same sequence.
ChatWordsData words(std::int32_t index, const std::string& from = "a") {
    ChatWordsData w;
    w.chat_index = index;
    w.ts = index * 1000;
    w.from_id = from;
    w.content = "line " + std::to_string(index);
    return w;
}

// Reads the text through the manager's own decoder and keeps the stored order, so the comparison
// checks the order of saving too.
std::vector<std::int32_t> storedIndexes(const std::string& chatInfo) {
    std::vector<std::int32_t> out;
    for (const ChatWordsData& w : TeamManager::ReadChatInfo(chatInfo)) out.push_back(w.chat_index);
    return out;
}

// A log-in reply for a team of two. Cool-down and time left are in milliseconds, while the manager
// keeps seconds: 2 * 3600 * 1000 becomes 7200 and 90 * 1000 becomes 90.
Proto_LoginSocketResp loginWithTeam(std::vector<ChatWordsData> history = {}) {
    Proto_LoginSocketResp resp;
    resp.team_id = "t1";
    resp.member_id = "me";
    resp.chat_history = std::move(history);
    resp.member_list = {member("me", "Me", 3), member("b", "Bee", 9)};
    resp.energy_request_cd = 2 * 3600 * 1000;
    resp.energy_request_left_time = 90 * 1000;
    resp.joined_team_count = 2;
    resp.join_team_ts = 777;
    return resp;
}

class TeamManagerTest : public ::testing::Test {
protected:
    m3::test::LogCapture logs;
    // The manager keeps a reference to the host, so the host must be declared before it to outlive
    // it. The recorder comes last and hears nothing sent during construction.
    RecordingHost host;
    TeamManager manager{host};
    TeamBusRecorder bus;
};

TEST_F(TeamManagerTest, ALogInSetsTheCoolDownAndTheMomentOfTheNextLifeRequest) {
    EXPECT_EQ(manager.RequestEnergyCDTime(), 14400);
    manager.OnLoginSuccess(loginWithTeam());
    EXPECT_EQ(manager.RequestEnergyCDTime(), 7200);
    // The stored value is a moment, not a duration: the host's present time plus the 90 seconds
    // left.
    EXPECT_EQ(host.requestLifeTime, host.now + 90);
    EXPECT_TRUE(manager.IsInTeam());
    EXPECT_EQ(manager.JoinTeamCount, 2);
    EXPECT_EQ(manager.GetMyTeamData()->TeamInfo.join_team_ts, 777);
    EXPECT_EQ(manager.MemberCount(), 2u);
    EXPECT_EQ(manager.GetSelfLv(), 42);
    EXPECT_EQ(host.count("self info"), 1u);
    EXPECT_EQ(host.count("team rank"), 1u);
    // The log-in asks for the team rank, but no rows have come and the kept callback has not run,
    // so the ranks are unset and not an empty list.
    EXPECT_FALSE(manager.TeamRankDatas().has_value());
}

TEST_F(TeamManagerTest, TheLogInMergesTheStoredHistoryBelowTheRepliesOldestLine) {
    struct Case {
        const char* name;
        std::vector<ChatWordsData> reply;
        std::string stored;
        std::vector<std::int32_t> merged;  // the chat history's indexes after the merge
    };
    // The stored lines are 60, 49 and 10. Against a reply ending at 50, only 49 and 10 lie below
    // its oldest line, so 60 is left out even though the reply lacks it. With an empty reply there
    // is no such limit and all three stay. Stored 51 and 50 are dropped where the reply has them,
    // which avoids doubles. A store that does not decode to a list adds nothing and must not spoil
    // the log-in.
    const std::string stored = TeamManager::WriteChatInfo({std::make_shared<ChatWordsData>(words(60)),
                                                           std::make_shared<ChatWordsData>(words(49)),
                                                           std::make_shared<ChatWordsData>(words(10))});
    const Case cases[] = {
        {"reply ending at 50", {words(52), words(51), words(50)}, stored, {52, 51, 50, 49, 10}},
        {"empty reply", {}, stored, {60, 49, 10}},
        {"stored lines the reply holds too",
         {words(52), words(51), words(50)},
         TeamManager::WriteChatInfo({std::make_shared<ChatWordsData>(words(51)),
                                     std::make_shared<ChatWordsData>(words(50)),
                                     std::make_shared<ChatWordsData>(words(49))}),
         {52, 51, 50, 49}},
        {"undecodable store", {words(5)}, "[{\"chat_index\": \"x\"", {5}},
        {"a stored object, not a list", {words(5)}, "{\"chat_index\": 3}", {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own host and manager, because the store has to be filled before the
        // log-in reads it and the log-in then overwrites it.
        RecordingHost h;
        h.chatInfo = c.stored;
        TeamManager m(h);
        m.OnLoginSuccess(loginWithTeam(c.reply));
        std::vector<std::int32_t> history;
        for (const auto& w : m.GetMyTeamData()->ChatHistory) history.push_back(w->chat_index);
        EXPECT_EQ(history, c.merged);
        // Saved at once, highest index first.
        std::vector<std::int32_t> sorted = c.merged;
        // Sorting through reverse iterators gives the highest index first, the order expected in
        // the store.
        std::sort(sorted.rbegin(), sorted.rend());
        EXPECT_EQ(storedIndexes(h.chatInfo), sorted);
        EXPECT_EQ(h.chatIndex, sorted.front());
    }
}

TEST_F(TeamManagerTest, TheSaveKeepsTheThousandHighestIndexesOnlyWhenWordsCame) {
    std::vector<ChatWordsData> reply;
    // Indexes 1200 down to 1 are 200 more than a save keeps, so the lowest one saved must be 201.
    for (int i = 1200; i >= 1; --i) reply.push_back(words(i));
    manager.OnLoginSuccess(loginWithTeam(reply));
    const std::vector<std::int32_t> saved = storedIndexes(host.chatInfo);
    ASSERT_EQ(saved.size(), 1000u);
    EXPECT_EQ(saved.front(), 1200);
    EXPECT_EQ(saved.back(), 201);
    EXPECT_EQ(host.chatIndex, 1200);
    // Parsed as raw JSON and not through ReadChatInfo, so the stored key names are checked and not
    // just a round trip.
    const nlohmann::json first = nlohmann::json::parse(host.chatInfo)[0];
    EXPECT_EQ(first["InfoType"], 1);
    EXPECT_EQ(first["content"], "line 1200");

    const int writes = host.chatInfoWrites;
    // The first Update starts the timer and the first save falls due 5 s later, at 5.0. The next
    // is due 30 s after that, at 35.0, so the new line still waits at 20.0. The log-in has already
    // saved its words, which is why 5.0 writes nothing.
    manager.Update(0.0);
    manager.Update(5.0);
    EXPECT_EQ(host.chatInfoWrites, writes);  // nothing new to write
    manager.AddWordsData(std::make_shared<ChatWordsData>(words(1201)));
    manager.Update(20.0);
    EXPECT_EQ(host.chatInfoWrites, writes);
    manager.Update(35.0);
    EXPECT_EQ(host.chatInfoWrites, writes + 1);
    EXPECT_EQ(host.chatIndex, 1201);
}

TEST_F(TeamManagerTest, ALogInWithoutATeamMakesAnEmptyRecordAndSavesNothing) {
    Proto_LoginSocketResp resp;
    resp.member_id = "me";
    manager.OnLoginSuccess(resp);
    // The record must exist even without a team, since the player's id and later changes need a
    // place; being in a team depends on the team id alone.
    ASSERT_NE(manager.GetMyTeamData(), nullptr);
    EXPECT_FALSE(manager.IsInTeam());
    EXPECT_EQ(host.chatInfoWrites, 0);
    EXPECT_EQ(host.count("self info"), 0u);
}

TEST_F(TeamManagerTest, OnlyTheFirstJoinShowsTheToastAndAsksForTheMail) {
    Proto_JoinTeamResp join;
    join.team_id = "t2";
    join.team_name = "Reds";
    join.member_id = "me";
    join.member_list = {member("me", "Me", 3)};
    join.chat_history = {words(3)};
    manager.OnJoinTeam(join);
    // Quitting must not reset the join count, or the join that follows would pass for a first one
    // again.
    manager.OnQuitTeam(false);
    Proto_JoinTeamRespPush push;
    push.team_id = "t3";
    push.member_id = "me";
    // The second join comes by the push and not by a reply, so both routes have to share one
    // count.
    manager.OnRecieveJoinTeamPush(push);
    EXPECT_EQ(host.count("toast Team_OnJoinTeam gold 50"), 1u);
    EXPECT_EQ(host.count("mail"), 1u);
    EXPECT_EQ(host.count("toast Team_OnRecieveJoinTeamPush gold 50"), 0u);
    EXPECT_EQ(manager.JoinTeamCount, 2);
    // The analytics line carries the joined team's id, and one join must record it once.
    EXPECT_EQ(host.count("group 加入团队 t2"), 1u);
    EXPECT_EQ(host.count("collect leave"), 1u);
    EXPECT_EQ(manager.TeamId(), "t3");
}

TEST_F(TeamManagerTest, AChangeOfTeamRefreshesTwiceClearsTheStoredChatAndReportsNoLeave) {
    manager.OnLoginSuccess(loginWithTeam({words(9)}));
    // Drops what the log-in sent, so the counts below belong to the change alone.
    bus.sent.clear();
    Proto_ChangeTeamResp change;
    change.team_id = "t9";
    change.member_id = "me";
    change.team_name = "Blues";
    manager.OnChangeTeam(change);
    EXPECT_EQ(bus.count("REFRESH_TEAM_INFO"), 2u);
    EXPECT_EQ(bus.count("TEAM_PAGETEAM_REFERSH"), 2u);
    // The old team's lines must leave the store, or the next log-in would merge them into the new
    // team's chat. The index goes back to 0 with them.
    EXPECT_EQ(host.chatInfo, "");
    EXPECT_EQ(host.chatIndex, 0);
    EXPECT_EQ(host.count("collect leave"), 0u);
    EXPECT_EQ(manager.TeamId(), "t9");
    EXPECT_EQ(manager.GetMyTeamData()->TeamInfo.name, "Blues");
}

TEST_F(TeamManagerTest, ACreatedTeamHoldsOnlyThePlayerAsOnlineCaptain) {
    // Starts inside another team with a second member and a chat line, so the test also shows that
    // creating a team leaves none of them behind.
    manager.OnLoginSuccess(loginWithTeam({words(4)}));
    Proto_CreateTeamResp resp;
    resp.team_id = "t5";
    resp.member_id = "me2";
    Proto_CreateTeamReq req;
    req.name = "Greens";
    req.min_lv = 7;
    manager.OnCreateTeam(resp, req);
    const auto data = manager.GetMyTeamData();
    ASSERT_EQ(data->MemberDatas.size(), 1u);
    const MemberData& me = data->MemberDatas.front();
    EXPECT_EQ(me.member_id, "me2");
    EXPECT_EQ(me.name, "Me Myself");
    EXPECT_TRUE(me.is_mg);
    EXPECT_TRUE(me.is_online);
    // The level is the highest passed level plus one, 41 + 1, and not the request's min_lv of 7.
    // With one member, the team's level sum is the same 42.
    EXPECT_EQ(me.lv, 42);
    EXPECT_TRUE(data->AmITheCaptain);
    EXPECT_EQ(data->TeamInfo.member_num, 1);
    EXPECT_EQ(data->TeamInfo.sum_lv, 42);
    EXPECT_EQ(data->TeamInfo.name, "Greens");
    EXPECT_TRUE(data->ChatDatas.empty());
    EXPECT_EQ(host.chatInfo, "");
    EXPECT_EQ(host.count("sundry 132"), 1u);
    EXPECT_THAT(bus.names(), ElementsAre("TEAM_ONLINE_COUNT_CHANGED", "TEAM_MEMBER_JOIN"));
}

TEST_F(TeamManagerTest, AMembersShownNameFallsBackToTheGivenThenTheDefaultName) {
    EXPECT_EQ(manager.GetMemberNameById("b", ""), "Player");  // no team yet
    manager.OnLoginSuccess(loginWithTeam());
    // A member's own name wins over the given one, which may be out of date.
    EXPECT_EQ(manager.GetMemberNameById("b", "old"), "Bee");
    // The given name is used only for someone not in the team, and it is cleaned for display: the
    // line break goes.
    EXPECT_EQ(manager.GetMemberNameById("x", "Given\n"), "Given");
    EXPECT_EQ(manager.GetMemberNameById("x", ""), "Player");
    Proto_MemberInfoChangedBroadcast change;
    change.member_id = "b";
    change.member_name = "Bea";
    change.lv = 50;
    manager.MemberInfoChange(change);
    EXPECT_EQ(manager.GetMemberNameById("b", ""), "Bea");
    EXPECT_EQ(manager.GetMyTeamData()->MemberDatas.front().member_id, "b");
}

TEST_F(TeamManagerTest, AnAccountSwitchKeepsNoneOfTheFirstAccountsTeam) {
    // Everything a log-out must forget is filled first, so an empty value afterwards shows it was
    // cleared and not merely never set.
    manager.OnLoginSuccess(loginWithTeam({words(1)}));
    manager.SetTeamRankDatas({TeamRankData{}});
    manager.SetTeamRecommendDatas(std::vector<TeamRecommendData>{TeamRecommendData{}});
    manager.AddTips(TipsData{"be_kicked", "Reds"});
    manager.AddEnergyRequestData(std::make_shared<EnergyRequestData>());
    manager.OnLogout();
    Proto_LoginSocketResp second;
    second.member_id = "other";
    // The second account has no team and so brings no members, chat or team id that could cover up
    // remains of the first.
    manager.OnLoginSuccess(second);
    EXPECT_FALSE(manager.IsInTeam());
    EXPECT_TRUE(manager.GetMyTeamData()->ChatDatas.empty());
    EXPECT_TRUE(manager.GetMyTeamData()->MemberDatas.empty());
    EXPECT_EQ(manager.TeamId(), "");
    EXPECT_FALSE(manager.TeamRankDatas().has_value());
    EXPECT_FALSE(manager.TeamRecommendDatas().has_value());
    EXPECT_TRUE(manager.Tips().empty());
    EXPECT_EQ(manager.JoinTeamCount, 0);
    // Ranks read for the first account arrive too late to count.
    host.ranksDone({TeamRankData{}});
    EXPECT_FALSE(manager.TeamRankDatas().has_value());
}

TEST_F(TeamManagerTest, StoredRanksArriveAfterCreation) {
    // The constructor itself must have asked for the ranks, as no log-in has happened here.
    // Calling an empty std::function would throw, so the test stops first.
    ASSERT_TRUE(host.ranksDone);
    host.ranksDone({TeamRankData{}, TeamRankData{}});
    ASSERT_TRUE(manager.TeamRankDatas().has_value());
    EXPECT_EQ(manager.TeamRankDatas()->size(), 2u);
}

}  // namespace team_manager_test
