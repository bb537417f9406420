/*
 * Exercises the team record directly, without a manager: chat entries, members, gift boxes and
 * life requests go in through its own methods, and the tests read back its public lists. A bus
 * recorder and a log capture stand beside the record, so each change can be checked three ways:
 * the list's new state, the messages announced and the error line for a bad id. Time is passed in
 * as an argument where expiry matters, so no test depends on the real clock.
 */
#include "team/state/MyTeamData.h"

#include "team/state/tests/TeamBusRecorder.h"

#include "core/tests/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace my_team_data_test {

using namespace m3::team;
using m3::team::test::member;
using m3::team::test::TeamBusRecorder;
using ::testing::ElementsAre;

// Sets only the time and the sender. UserType stays at its default, so a test that finds My or
// Other there knows the record filled it in.
template <class T>
std::shared_ptr<T> entry(std::int64_t ts, const std::string& from) {
    auto e = std::make_shared<T>();
    e->ts = ts;
    e->from_id = from;
    return e;
}

// The time is fixed at 1 for every box, so boxes differ by sender, id and expiry. The expiry is in
// milliseconds, while the expiry check takes seconds.
std::shared_ptr<BattlePassGiftData> box(const std::string& from, const std::string& id,
                                        std::int64_t expiresMs) {
    auto b = entry<BattlePassGiftData>(1, from);
    b->box_id = id;
    b->expired_ts = expiresMs;
    return b;
}

// Keeps the list's own order and does not sort, so comparing the result also checks the ordering.
std::vector<std::int64_t> times(const MyTeamData& team) {
    std::vector<std::int64_t> out;
    for (const auto& e : team.ChatDatas) out.push_back(e->ts);
    return out;
}

class MyTeamDataTest : public ::testing::Test {
protected:
    // The player's id must be set before entries or members are added, as the tests expect My,
    // Other and IsSelf to be settled against it.
    MyTeamDataTest() { team.MyMemberId = "me"; }
    m3::test::LogCapture logs;
    MyTeamData team;
    TeamBusRecorder bus;
};

TEST_F(MyTeamDataTest, ARebuildOrdersEveryKindByTimeAndKeepsTheWordsAsHistory) {
    auto late = entry<ChatWordsData>(3000, "a");
    auto early = entry<ChatWordsData>(1000, "me");
    auto life = entry<EnergyRequestData>(2000, "b");
    team.SetChatDatas({late, early}, {life}, {}, {}, {});
    EXPECT_THAT(times(team), ElementsAre(1000, 2000, 3000));
    // The history keeps the order in which the words were handed over, here newest first, while
    // the chat list runs oldest first.
    EXPECT_THAT(team.ChatHistory, ElementsAre(late, early));
    EXPECT_TRUE(team.IsChatHistoryDirty);
    EXPECT_EQ(early->UserType, TeamChatDataUserType::My);
    EXPECT_EQ(late->UserType, TeamChatDataUserType::Other);
    // A rebuild through SetChatDatas is silent; announcing it is left to the caller.
    EXPECT_TRUE(bus.sent.empty());

    MyTeamData fresh;
    // With no words in the rebuild there is nothing to save, so the life request alone must not
    // mark the history dirty.
    fresh.SetChatDatas({}, {life}, {}, {}, {});
    EXPECT_FALSE(fresh.IsChatHistoryDirty);
    EXPECT_TRUE(fresh.ChatHistory.empty());
}

TEST_F(MyTeamDataTest, AJoinRequestIsTheWritersByItsRequestId) {
    // Sender and request id are crossed on purpose: the entry sent by "me" belongs to another, and
    // the one sent by "someone" is the player's. A check on from_id would swap the two results.
    auto mine = entry<RequestJoinTeamData>(1, "someone");
    mine->request_id = "me";
    auto theirs = entry<RequestJoinTeamData>(2, "me");
    theirs->request_id = "x";
    team.AddRequestTeamDatas({theirs, mine});
    EXPECT_EQ(mine->UserType, TeamChatDataUserType::My);
    EXPECT_EQ(theirs->UserType, TeamChatDataUserType::Other);
    EXPECT_THAT(times(team), ElementsAre(1, 2));
    // Two entries added in bulk give a single list message, not one for each entry.
    EXPECT_THAT(bus.names(), ElementsAre("CHAT_DATAS_UPDATE"));
    team.RemoveRequestJoinChatData("nobody");
    EXPECT_TRUE(logs.contains("RemoveRequestJoinChatData error,nobody is not exist int chatdata!"));
    team.RemoveAllRequestTeamData();
    EXPECT_TRUE(team.ChatDatas.empty());
}

TEST_F(MyTeamDataTest, ASendersSecondLifeRequestOrGiftBoxReplacesTheFirstAtTheEnd) {
    struct Case {
        const char* name;
        std::shared_ptr<ChatData> first, second;
        void (*add)(MyTeamData&, std::shared_ptr<ChatData>);
    };
    // The table stores entries by their base type, so each adder casts back to the kind it was
    // built with. Without captures the lambdas convert to the plain function pointer in Case.
    const auto addLife = [](MyTeamData& t, std::shared_ptr<ChatData> e) {
        t.AddEnergyRequestData(std::static_pointer_cast<EnergyRequestData>(e));
    };
    const auto addBox = [](MyTeamData& t, std::shared_ptr<ChatData> e) {
        t.AddBattlePassGiftRequestData(std::static_pointer_cast<BattlePassGiftData>(e));
    };
    // The second life request is older (100) than the first (500) and than the other line (300),
    // yet it must land at the end: a single add appends and does not sort by time. The boxes have
    // different ids, so the sender decides the replacement.
    const Case cases[] = {
        {"life", entry<EnergyRequestData>(500, "a"), entry<EnergyRequestData>(100, "a"), addLife},
        {"box with another id", box("a", "b1", 9e12), box("a", "b2", 9e12), addBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyTeamData t;
        auto other = entry<ChatWordsData>(300, "z");
        t.AddWordsData(other);
        c.add(t, c.first);
        bus.sent.clear();
        c.add(t, c.second);
        EXPECT_THAT(t.ChatDatas, ElementsAre(other, c.second));
        // The removal must be announced before the addition, so a listener never has to hold two
        // entries of one sender.
        ASSERT_THAT(bus.names(), ElementsAre("CHAT_DATA_REMOVED", "CHAT_DATA_ADDED"));
        EXPECT_THAT(bus.sent[0].entries, ElementsAre(c.first));
        EXPECT_THAT(bus.sent[1].entries, ElementsAre(c.second));
    }
}

TEST_F(MyTeamDataTest, AGiftBoxCountsAsExpiredFiveSecondsEarlyAndOneGoesPerCheck) {
    const std::int64_t now = 1'700'000'000;
    // With the five second margin, a box with 4 s left already counts as expired and one with 6 s
    // left does not.
    auto soon = box("a", "1", (now + 4) * 1000);
    auto also = box("b", "2", (now - 10) * 1000);
    auto later = box("c", "3", (now + 6) * 1000);
    for (const auto& b : {soon, also, later}) team.AddBattlePassGiftRequestData(b);
    bus.sent.clear();
    team.CheckExpiredBattlePassGiftChatData(now);
    // The first expired box in list order goes, although the second ran out earlier. The second
    // check takes that one and the third finds nothing to remove.
    EXPECT_THAT(team.ChatDatas, ElementsAre(also, later));
    team.CheckExpiredBattlePassGiftChatData(now);
    EXPECT_THAT(team.ChatDatas, ElementsAre(later));
    team.CheckExpiredBattlePassGiftChatData(now);
    EXPECT_THAT(team.ChatDatas, ElementsAre(later));
    EXPECT_EQ(bus.count("CHAT_DATA_REMOVED"), 2u);

    auto claimed = box("c", "3", later->expired_ts);
    // A new object with the same box id takes the old one's place. The update after it comes from
    // the same sender with an unknown id and changes nothing, so updates match by id.
    claimed->is_claimed = true;
    team.UpdateBattlePassGiftRequesttData(claimed);
    EXPECT_THAT(team.ChatDatas, ElementsAre(claimed));
    team.UpdateBattlePassGiftRequesttData(box("c", "unknown", 0));
    EXPECT_THAT(team.ChatDatas, ElementsAre(claimed));
}

TEST_F(MyTeamDataTest, TheChatListKeepsTheNewestThousandWords) {
    auto life = entry<EnergyRequestData>(0, "a");
    team.AddEnergyRequestData(life);
    std::vector<std::shared_ptr<ChatWordsData>> added;
    for (int i = 0; i < 1002; ++i) {
        added.push_back(entry<ChatWordsData>(i + 1, "a"));
        added.back()->chat_index = i + 1;
        team.AddWordsData(added.back());
    }
    // Only words count towards the limit: 1000 words plus the life request make 1001. Of the 1002
    // words, added[0] and added[1] have gone, and the older life request still stands in front.
    ASSERT_EQ(team.ChatDatas.size(), 1001u);
    EXPECT_EQ(team.ChatDatas.front(), life);
    EXPECT_EQ(team.ChatDatas[1], added[2]);
    ASSERT_EQ(bus.count("CHAT_DATA_REMOVED"), 2u);
    // On a single add the trimming is announced last, after the new line.
    EXPECT_EQ(bus.sent.back().name, "CHAT_DATA_REMOVED");
    EXPECT_THAT(bus.sent.back().entries, ElementsAre(added[1]));
    EXPECT_EQ(team.ChatHistory.front(), added.back());

    // A rebuild from all 1002 words must trim to the same result as adding them one by one. The
    // life request has time 0, so sorting puts it first again.
    std::vector<std::shared_ptr<ChatWordsData>> bulk(added.begin(), added.end());
    team.SetChatDatas(bulk, {life}, {}, {}, {});
    EXPECT_EQ(team.ChatDatas.size(), 1001u);
    EXPECT_EQ(team.ChatDatas[1], added[2]);
}

TEST_F(MyTeamDataTest, MembersAreOrderedByLevelThenByWhoReachedItFirst) {
    MemberData low = member("low", "L", 12);
    // Both are at level 30, so the earlier lv_update_ts decides: 200 ranks above 500, and level 12
    // comes last whatever its time.
    MemberData late = member("late", "A", 30);
    late.lv_update_ts = 500;
    MemberData first = member("me", "F", 30);
    first.lv_update_ts = 200;
    team.SetMemberDatas({low, late, first});
    ASSERT_EQ(team.MemberDatas.size(), 3u);
    EXPECT_EQ(team.MemberDatas[0].member_id, "me");
    EXPECT_EQ(team.MemberDatas[1].member_id, "late");
    EXPECT_EQ(team.MemberDatas[2].member_id, "low");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(team.MemberDatas[static_cast<std::size_t>(i)].Rank, i + 1);
    EXPECT_TRUE(team.MemberDatas[0].IsSelf);
    EXPECT_FALSE(team.MemberDatas[1].IsSelf);
    EXPECT_FALSE(team.AmITheCaptain);  // nobody is marked captain
    team.SetCaptain("me");
    EXPECT_TRUE(team.AmITheCaptain);
    // Naming another captain must also take the mark from the player.
    team.SetCaptain("late");
    EXPECT_FALSE(team.AmITheCaptain);
}

TEST_F(MyTeamDataTest, JoiningAndLeavingMembersCountAndAnnounceInOrder) {
    team.TeamInfo.member_num = 1;
    team.SetMemberDatas({member("me", "M", 5)});
    team.AddMember(member("b", "B", 9));
    EXPECT_EQ(team.TeamInfo.member_num, 2);
    // Level 9 outranks level 5, so the newcomer is sorted to the front and not appended.
    EXPECT_EQ(team.MemberDatas.front().member_id, "b");
    // An unknown id and an empty id are refused, each with its own error line, and the member
    // count must not move.
    team.RemoveMember(std::string("nobody"));
    team.RemoveMember(std::string());
    EXPECT_EQ(team.TeamInfo.member_num, 2);
    EXPECT_TRUE(logs.contains("RemoveMember error,id nobody is not exist in MemberDatas!"));
    EXPECT_TRUE(logs.contains("RemoveMember error,id is null!"));
    // The explicit argument types pick the overload. The value 7 lies beyond the two members held
    // and must remove nobody.
    team.RemoveMember(std::ptrdiff_t{7});
    team.RemoveMember(std::string("b"));
    EXPECT_EQ(team.TeamInfo.member_num, 1);
    team.TeamMemberOnLine("me");
    team.TeamMemberOnLine("nobody");
    EXPECT_TRUE(team.MemberDatas.front().is_online);
    // The list is exact, so a message sent by one of the refused calls would fail here.
    EXPECT_THAT(bus.names(),
                ElementsAre("TEAM_ONLINE_COUNT_CHANGED", "TEAM_MEMBER_JOIN", "TEAM_ONLINE_COUNT_CHANGED",
                            "TEAM_MEMBER_LEAVE", "TEAM_ONLINE_COUNT_CHANGED"));
    EXPECT_EQ(bus.sent[1].member, "b");
    EXPECT_EQ(bus.sent[3].member, "b");
}

TEST_F(MyTeamDataTest, OnlyOthersRequestsThePlayerHasNotHelpedCanBeHelped) {
    auto own = entry<EnergyRequestData>(1, "me");
    auto helped = entry<EnergyRequestData>(2, "a");
    // A helper in a late slot must rule the request out as well as one in the first. The open
    // request has a helper too, but another member, so the player may still help.
    helped->helper8 = "me";
    auto open = entry<EnergyRequestData>(3, "b");
    open->helper1 = "c";
    for (const auto& e : {own, helped, open}) team.AddEnergyRequestData(e);
    EXPECT_THAT(team.GetCanHelp(), ElementsAre(open));
    team.RemoveEnergyRequestChatData(std::string("nobody"));
    team.RemoveEnergyRequestChatData(std::string("a"));
    EXPECT_EQ(team.ChatDatas.size(), 2u);
    // This entry went with the removal by sender just before, so taking it out again must log an
    // error and leave the list alone.
    team.RemoveChatData(std::static_pointer_cast<ChatData>(helped));
    EXPECT_TRUE(logs.contains("RemoveChatData error,data is not exist in ChatDatas!"));
}

}  // namespace my_team_data_test
