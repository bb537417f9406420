/*
 * Checks when the map asks for the friend ranking, how friends' heads follow the ranking and the
 * login binding, and how a chapter message moves the map. The ranking lives in the HttpWrapper
 * component, which the tests fill directly, and messages tell the map to look again. Data or
 * binding is therefore changed first and the message sent second.
 */
#include "pages/city/CityMap.h"
#include "pages/city/tests/CityMapFixture.h"

#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/SettingsKeys.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace m3 {
namespace city_friends_test {

RankData passed(std::string id, std::int32_t level) {
    RankData r;
    r.social_id = std::move(id);
    r.level = level;
    return r;
}

// The map over the server client's friend ranking, the request recorded instead of sent.
class CityFriendsTest : public testkit::CityMapFixture {
protected:
    CityFriendsTest() {
        http = &platform().scenes().activeScene().createRoot("Server").addComponent<HttpWrapper>();
        map().RequestFriendRanks = [this] { ++requests; };
    }
    // The binding is static state and would carry over into later tests if it weren't put back.
    ~CityFriendsTest() override { SettingsKeys::SetSocialType(ESocialType::none); }
    std::size_t friendsShown() {
        // One level can hold several heads, so the sizes are added up rather than the map's
        // entries counted.
        std::size_t n = 0;
        for (const auto& [level, heads] : map().FriendHeads()) n += heads.size();
        return n;
    }

    HttpWrapper* http = nullptr;
    int requests = 0;
};

TEST_F(CityFriendsTest, OnlyAFacebookPlayerWithoutTheRankingAsksAndTheAnswerShowsTheFriends) {
    struct Case {
        const char* name;
        ESocialType social;
        bool rankingHere;
        int requests;
        std::size_t shown;
    };
    for (const Case& c : {Case{"no binding", ESocialType::none, true, 0, 0},
                          Case{"another binding", ESocialType::apple, true, 0, 0},
                          Case{"facebook, ranking here", ESocialType::facebook, true, 0, 2},
                          Case{"facebook, no ranking", ESocialType::facebook, false, 1, 0}}) {
        SCOPED_TRACE(c.name);
        requests = 0;
        SettingsKeys::SetSocialType(c.social);
        // Without a value, the ranking counts as not yet here, which is what makes a Facebook
        // player's map ask for it.
        http->RankFriendListData.reset();
        if (c.rankingHere) http->RankFriendListData = std::vector<RankData>{passed("a", 21), passed("b", 22)};
        map().LoadLevelInfo(25);
        map().RefreshAllHeads();
        EXPECT_EQ(requests, c.requests);
        EXPECT_EQ(friendsShown(), c.shown);
    }
    // The ranking arrives: the heads come with it.
    http->RankFriendListData = std::vector<RankData>{passed("a", 21), passed("b", 22), passed("c", 23)};
    MessageDispatcher::SendMessage("RECIVEVE_RANK_FRIEND");
    EXPECT_EQ(friendsShown(), 3u);
    // Still the one request from the last case: showing the ranking that arrived must not ask for
    // it again.
    EXPECT_EQ(requests, 1);
    // Logged out: the binding is gone and so are the friends.
    SettingsKeys::SetSocialType(ESocialType::none);
    MessageDispatcher::SendMessage("LOG_OUT");
    EXPECT_EQ(friendsShown(), 0u);
}

TEST_F(CityFriendsTest, TheChapterListsChoiceChangesTheChapterUntilTheMapStopsListening) {
    map().LoadLevelInfo(25);
    ASSERT_EQ(map().Chapter()->Id, 2);
    // The chapter must travel as std::int32_t, because std::any gives a value back only under its
    // exact type. The string "2" sent below is ignored for that reason, and the map stays on
    // chapter 1.
    MessageDispatcher::SendMessage(this, "GET_CITY_CHAPTER_CHANGED", std::any(std::int32_t{1}));
    tick(CityMap::kMaskTime + 0.05);
    EXPECT_EQ(map().Chapter()->Id, 1);
    // A message naming no chapter changes nothing.
    MessageDispatcher::SendMessage(this, "GET_CITY_CHAPTER_CHANGED", std::any(std::string("2")));
    tick(CityMap::kMaskTime + 0.05);
    EXPECT_EQ(map().Chapter()->Id, 1);
    // After this call the map no longer follows chapter messages, so even a well-formed 3 leaves
    // it on chapter 1.
    map().ReleaseLevelPanelMsg();
    MessageDispatcher::SendMessage(this, "GET_CITY_CHAPTER_CHANGED", std::any(std::int32_t{3}));
    tick(CityMap::kMaskTime + 0.05);
    EXPECT_EQ(map().Chapter()->Id, 1);
}

}  // namespace city_friends_test
}  // namespace m3
