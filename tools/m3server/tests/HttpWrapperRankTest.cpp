/*
 * Runs the client's rank requests against a live game server and compares the lists that the
 * wrapper holds as "name#rank" strings. Each ranking test logs in, puts other accounts and the
 * player's own archive straight into the server's store, asks for a ranking and waits for the
 * message that announces it. The seeding has to come before the request, because the ranks are
 * worked out from stored archives. The last two tests cover a stopped server and a level change
 * before any reply, where the lists must stay as they were.
 */
#include "tools/m3server/tests/ServicesClientKit.h"

#include "net/api/HttpWrapper.h"

#include "core/storage/MemoryHelper.h"

#include <gtest/gtest.h>

namespace m3 {
namespace http_wrapper_rank_test {

using test::ServicesClientTest;

class HttpWrapperRankTest : public ServicesClientTest {
protected:
    // Another account of the server with this progress and profile.
    void otherPlayer(const std::string& device, std::int32_t level, std::int32_t stars,
                     const std::string& name, const std::string& socialId = "") {
        UserData data;
        data.MaxPassLevelId = level;
        // One level entry carries the whole star count, so the account's total equals the
        // argument; a count of zero leaves the archive without a level entry.
        if (stars > 0) data.LevelDatas[1] = LevelData{1, stars, 100, 0};
        auto made = server->Store().AccountOfDevice(device, data.ToArchiveText(), "A", 1);
        ASSERT_TRUE(made) << made.error();
        ASSERT_TRUE(server->Services().SaveProfile(made.value().Account.UserId, name, "h_1", socialId));
    }
    // The player's own archive on the server, as an upload would leave it.
    void myProgress(std::int32_t level, std::int32_t stars) {
        // Memory and store get the same values: the reply ranks the stored archive, while a later
        // local refresh reads the player's data in memory.
        player->GetUserData().MaxPassLevelId = level;
        player->GetUserData().LevelDatas[1] = LevelData{1, stars, 100, 0};
        player->GetUserData().UserId = userId();
        ASSERT_TRUE(server->Store().SaveArchive(userId(), player->GetUserData().ToArchiveText()));
        ASSERT_TRUE(server->Services().SaveProfile(userId(), "Me", "h_1", ""));
    }
    // A missing list and an empty one both come out as an empty vector; a test that needs the
    // difference looks at the optional itself.
    static std::vector<std::string> names(const std::optional<std::vector<RankData>>& list) {
        std::vector<std::string> out;
        if (list)
            for (const RankData& data : *list) out.push_back(data.name + "#" + std::to_string(data.rank));
        return out;
    }
    // Listens before asking, so the answer cannot arrive unheard, and expects exactly one message.
    // The listener is removed by the same owner and key, since it refers to the local count.
    void answered(const std::string& event, const std::function<void()>& ask) {
        int got = 0;
        MessageDispatcher::AddListener(event,
                                       MessageHandler::Keyed(this, event, [&](const IMessage&) { ++got; }));
        ask();
        ASSERT_TRUE(waitFor([&] { return got == 1; }));
        MessageDispatcher::RemoveListener(event, MessageHandler::Keyed(this, event, [](const IMessage&) {}));
    }
};

TEST_F(HttpWrapperRankTest, GlobalRanksComeFromTheStoredArchivesNumberedWithThePlayerMarked) {
    loggedIn();
    otherPlayer("d-a", 50, 9, "Ana");
    otherPlayer("d-b", 30, 40, "Ben");
    myProgress(40, 12);
    answered("RECIVEVE_RANK_GLOBAL", [&] { wrapper->RequestGetGlobalRank(); });
    // Levels 50, 40 and 30 put Ana before the player and Ben; stars 40, 12 and 9 turn that order
    // round.
    EXPECT_EQ(names(wrapper->RankLevelListData), (std::vector<std::string>{"Ana#1", "Me#2", "Ben#3"}));
    EXPECT_EQ(names(wrapper->RankStarListData), (std::vector<std::string>{"Ben#1", "Me#2", "Ana#3"}));
    ASSERT_TRUE(wrapper->RankLevelListData);
    EXPECT_TRUE((*wrapper->RankLevelListData)[1].self);
    EXPECT_FALSE((*wrapper->RankLevelListData)[0].self);

    // The player passes level 55: the list re-sorts at once, before any new reply.
    player->GetUserData().MaxPassLevelId = 55;
    wrapper->RefreshRankOnLevelInfoChanged();
    EXPECT_EQ(names(wrapper->RankLevelListData), (std::vector<std::string>{"Me#1", "Ana#2", "Ben#3"}));
    EXPECT_EQ((*wrapper->RankLevelListData)[0].level, 55);
}

TEST_F(HttpWrapperRankTest, FriendRanksHoldTheListedSocialIdsAndThePlayer) {
    loggedIn();
    otherPlayer("d-a", 50, 9, "Ana", "fb-ana");
    otherPlayer("d-b", 30, 40, "Ben", "fb-ben");
    otherPlayer("d-c", 90, 40, "Cy", "fb-cy");
    myProgress(40, 12);
    answered("RECIVEVE_RANK_FRIEND", [&] {
        // Cy is left out of the request although level 90 would lead the list, and "fb-zz" belongs
        // to no account made here, so neither may show up.
        wrapper->RequestGetFriendRank("facebook", {"fb-ana", "fb-ben", "fb-zz"});
    });
    EXPECT_EQ(names(wrapper->RankFriendListData), (std::vector<std::string>{"Ana#1", "Me#2", "Ben#3"}));
    const GameServerRequest sent = served("get_lv_rank").back();
    EXPECT_EQ(sent.Request["rank_type"], "friend");
    EXPECT_EQ(sent.Request["social_type"], "facebook");
    EXPECT_TRUE(names(wrapper->RankLevelListData).empty());  // untouched
}

TEST_F(HttpWrapperRankTest, AFailedRankRequestKeepsTheLists) {
    loggedIn();
    otherPlayer("d-a", 50, 9, "Ana", "fb-ana");
    myProgress(40, 12);
    answered("RECIVEVE_RANK_GLOBAL", [&] { wrapper->RequestGetGlobalRank(); });
    answered("RECIVEVE_RANK_FRIEND", [&] { wrapper->RequestGetFriendRank("facebook", {"fb-ana"}); });
    const auto global = names(wrapper->RankLevelListData);
    const auto friends = names(wrapper->RankFriendListData);
    // Two entries must be there first, or the comparison after the failure could pass on empty
    // lists.
    ASSERT_EQ(global.size(), 2U);
    server->Stop();
    // "the list" also matches "the lists are kept", so two failures add two lines, of which one
    // has the longer wording.
    const std::size_t kept = logCount("the list");
    wrapper->RequestGetGlobalRank();
    wrapper->RequestGetFriendRank("facebook", {"fb-ana"});
    ASSERT_TRUE(
        waitFor([&] { return logCount("the lists are kept") == 1 && logCount("the list") >= kept + 2; }));
    EXPECT_EQ(names(wrapper->RankLevelListData), global);
    EXPECT_EQ(names(wrapper->RankFriendListData), friends);
}

TEST_F(HttpWrapperRankTest, ALevelChangeBeforeAnyRankReplyChangesNothing) {
    loggedIn();
    wrapper->RefreshRankOnLevelInfoChanged();
    // A ranking without a reply holds no value, which differs from an answered but empty list;
    // None has no list at all and gives a null pointer.
    for (ERankType type : {ERankType::Level, ERankType::Star, ERankType::Team, ERankType::Friend})
        EXPECT_FALSE(wrapper->GetRankDatas(type)->has_value());
    EXPECT_EQ(wrapper->GetRankDatas(ERankType::None), nullptr);
}

}  // namespace http_wrapper_rank_test
}  // namespace m3
