/*
 * Runs the server client against a scripted server and checks what a good, bad or missing answer
 * changes: the award ids waiting to be sent, the offers for the mail list, the clock and the
 * result of an archive upload. Award ids are stored first and sent from the store, so one request
 * carries all that wait, and only an accepted answer removes the ones it carried. Each test logs
 * in first, and the log-in itself sends an award sync and a time request, so hit counts start from
 * there. Answers come in over later frames; tests wait for a condition and run extra frames where
 * they must show that nothing more is sent.
 */
#include "net/api/HttpArchiveUploader.h"
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ServerClientTestKit.h"

#include <gtest/gtest.h>

namespace m3 {
namespace http_wrapper_archive_test {

using test::Answer;

// One award as the server lists it. Status 0 makes it an offer, while an entry with status 1 is
// not offered.
nlohmann::json award(const std::string& id, int status) {
    return {{"id", id}, {"status", status}, {"award", "Gold=10"}, {"from", "compensation"}};
}

// Keeps order and repeats, so a comparison also catches a doubled or moved award.
std::vector<std::string> idsOf(const std::vector<AwardSyncRespData>& list) {
    std::vector<std::string> ids;
    for (const AwardSyncRespData& data : list) ids.push_back(data.id);
    return ids;
}

// Requests carry their ids under clist, while answers list awards under slist.
std::vector<std::string> sentIds(const nlohmann::json& request) {
    std::vector<std::string> ids;
    for (const nlohmann::json& item : request["clist"]) ids.push_back(item["id"].get<std::string>());
    return ids;
}

class HttpWrapperArchiveTest : public test::ServerClientTest {
protected:
    HttpWrapperArchiveTest() {
        // The local archive has the same user and the same two numbers as the one the log-in
        // answers with.
        localArchive("u1", 3, 20, "A");
        MessageDispatcher::AddListener(
            "RECIEVE_SYNC_AWARD_EMAIL",
            MessageHandler::Keyed(this, "mail", [this](const IMessage&) { ++mailEvents; }));
    }
    // Leaves the client idle after exactly one award sync and one handled time answer. The tests'
    // absolute counts, such as 5 and 6 sync hits, are built on this.
    void loggedIn() {
        server.answer("login", {Answer::reply(loginReply({{"archive", serverArchive("u1", 3, 20)}}))});
        start();
        wrapper->RequestLogin();
        ASSERT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }));
        // The sync and the server time of the log-in itself.
        ASSERT_TRUE(
            waitFor([&] { return server.hits("sync_award_payback") == 1 && client->QueueCount() == 0; }));
        // The log line shows that the answer was handled, which a server hit alone would not. Its
        // text is matched here, so changing it in the client makes this wait fail.
        ASSERT_TRUE(waitFor([&] { return logCount("请求游戏服务器时间返回") == 1; }));
    }
    int mailEvents = 0;
};

TEST_F(HttpWrapperArchiveTest, AwardIdsWaitOverARestartWithTheServerDownThenTravelInOneRequest) {
    loggedIn();
    server.stop();
    wrapper->RequestAwardSync("a1");
    wrapper->RequestAwardSync("a2");
    // Gives the attempts time to fail against the stopped server; the ids must still be stored
    // afterwards, in the order they were requested.
    frames(50, 0.1);
    EXPECT_EQ(MemoryHelper::GetSyncAwardIdList(), (std::vector<std::string>{"a1", "a2"}));

    // The client starts again: a new transport and server client, the stored settings kept.
    wrapper->destroy();
    client->destroy();
    frames(2);
    plat::Node& root = kit.scene().createRoot("Server2");
    // The fixture's pointers are aimed at the new pair, so the waits and requests below no longer
    // touch the destroyed one.
    client = &root.addComponent<MyHttpClient>();
    wrapper = &root.addComponent<HttpWrapper>();
    frames(2);
    server.start();
    server.answer("sync_award_payback", {Answer::reply({{"status", 0}, {"slist", nlohmann::json::array()}})});
    // The server object keeps its count over the stop, so the new client's sync is measured as a
    // difference.
    const int before = server.hits("sync_award_payback");
    server.answer("login", {Answer::reply(loginReply({{"archive", serverArchive("u1", 3, 20)}}))});
    start();
    wrapper->RequestLogin();
    ASSERT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }));
    // No sync is asked for here: the one sent by the log-in picks up both stored ids.
    ASSERT_TRUE(waitFor([&] { return server.hits("sync_award_payback") == before + 1; }));
    // The answer travels back on the transport's thread: wait for it, then look for a second request.
    ASSERT_TRUE(
        waitFor([&] { return MemoryHelper::GetSyncAwardIdList().empty() && client->QueueCount() == 0; }));
    frames(20);
    EXPECT_EQ(server.hits("sync_award_payback"), before + 1);
    EXPECT_EQ(sentIds(server.received("sync_award_payback").back()), (std::vector<std::string>{"a1", "a2"}));
}

TEST_F(HttpWrapperArchiveTest, OnlyAServerAnswerLetsGoTheIdsItCarried) {
    loggedIn();
    // A list already on offer, so that a failed answer which cleared or replaced it would be
    // noticed.
    wrapper->NotGetSyncAwards = {AwardSyncRespData{"old", 0, "Gold=1", "x"}};
    const auto offered = wrapper->NotGetSyncAwards;
    // One answer is used for each attempt, in this order. The first three are unusable, status 7
    // is the refusal, and the held answer is left for the request that a2 starts.
    server.answer(
        "sync_award_payback",
        {Answer::http(503), Answer::raw("garbled"), Answer::reply({{"status", 0}, {"slist", "x"}}),
         Answer::reply({{"status", 7}}), Answer::hold({{"status", 0}, {"slist", {award("n1", 0)}}})});
    wrapper->RequestAwardSync("a1");
    // The log-in's own sync, then four attempts of this one.
    ASSERT_TRUE(waitFor([&] { return server.hits("sync_award_payback") == 5; }, 0.05));
    frames(5);
    // Failed attempts are tried again, a refusal ends the request: none lets an id go.
    EXPECT_EQ(MemoryHelper::GetSyncAwardIdList(), std::vector<std::string>{"a1"});
    EXPECT_EQ(wrapper->NotGetSyncAwards, offered);
    EXPECT_EQ(mailEvents, 0);

    wrapper->RequestAwardSync("a2");
    ASSERT_TRUE(waitFor([&] { return server.hits("sync_award_payback") == 6; }, 0.05));
    // This id is stored but not part of the request under way, so the answer must remove the ids
    // it carried and not empty the whole store.
    MemoryHelper::AddSyncAwardId("late");  // granted while the answer is on its way
    server.release();
    ASSERT_TRUE(
        waitFor([&] { return idsOf(wrapper->NotGetSyncAwards) == std::vector<std::string>{"n1"}; }, 0.05));
    // Index 5 is the sixth sync request. It carries a1 again because no earlier answer let it go.
    EXPECT_EQ(sentIds(server.received("sync_award_payback")[5]), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(MemoryHelper::GetSyncAwardIdList(), std::vector<std::string>{"late"});
    EXPECT_EQ(mailEvents, 1);
}

TEST_F(HttpWrapperArchiveTest, AnAnswerGivenAgainOffersAnAwardOnlyUntilItIsGranted) {
    loggedIn();
    // Of these four entries only x and y are offered: r has status 1, and the second y repeats an
    // id. The same answer serves all three requests of this test.
    const nlohmann::json answer = {{"status", 0},
                                   {"slist", {award("x", 0), award("r", 1), award("y", 0), award("y", 0)}}};
    server.answer("sync_award_payback", {Answer::reply(answer)});
    wrapper->DoRequestAwardSync();
    ASSERT_TRUE(waitFor([&] { return mailEvents == 1; }));
    EXPECT_EQ(idsOf(wrapper->NotGetSyncAwards), (std::vector<std::string>{"x", "y"}));
    // The mail list grants x and reports it; the server answers as before.
    wrapper->NotGetSyncAwards.erase(wrapper->NotGetSyncAwards.begin());
    wrapper->RequestAwardSync("x");
    ASSERT_TRUE(waitFor([&] { return mailEvents == 2; }));
    EXPECT_EQ(idsOf(wrapper->NotGetSyncAwards), std::vector<std::string>{"y"});
    // This round reports no id, yet x stays away: it is held back by the stored list of granted
    // ids, not by what the request carries.
    wrapper->DoRequestAwardSync();
    ASSERT_TRUE(waitFor([&] { return mailEvents == 3; }));
    EXPECT_EQ(idsOf(wrapper->NotGetSyncAwards), std::vector<std::string>{"y"});
}

TEST_F(HttpWrapperArchiveTest, TheGrantedListStaysBounded) {
    loggedIn();
    wrapper->Logout();  // stored only: nothing is sent
    for (std::size_t i = 0; i < HttpWrapper::kMaxGrantedAwardIds + 20; ++i)
        wrapper->RequestAwardSync("g" + std::to_string(i));
    const auto granted = MemoryStore::GetStringListCache(HttpWrapper::kGrantedAwardIdListKey);
    ASSERT_EQ(granted.size(), HttpWrapper::kMaxGrantedAwardIds);
    // The ids run from g0 and go 20 past the limit, so the 20 oldest, g0 to g19, are dropped and
    // g20 comes first.
    EXPECT_EQ(granted.front(), "g20");
    // An id one byte over the limit and one holding a bar are both turned away; either would
    // otherwise become the last entry of the list.
    wrapper->RequestAwardSync(std::string(HttpWrapper::kMaxAwardIdBytes + 1, 'z'));
    wrapper->RequestAwardSync("a|b");
    EXPECT_EQ(MemoryStore::GetStringListCache(HttpWrapper::kGrantedAwardIdListKey).back(), granted.back());
}

TEST_F(HttpWrapperArchiveTest, OnlyAServerTimeReachesTheClockCutToWholeSeconds) {
    loggedIn();
    ASSERT_EQ(serverTimes.size(), 0U);  // the log-in's own request had the default answer: no time
    // The milliseconds are cut, not rounded: 1700000000999 gives 1700000000, where rounding would
    // give one more. The refused answer and the text carry a later time on purpose, so that a leak
    // would show up as 1800000000.
    const struct {
        const char* name;
        Answer answer;
        std::vector<std::int64_t> expected;
    } cases[] = {
        {"milliseconds ending in 999",
         Answer::reply({{"status", 0}, {"server_timestamp", 1700000000999}}),
         {1700000000}},
        {"HTTP 503", Answer::http(503), {}},
        {"garbled", Answer::raw("garbled"), {}},
        {"refused", Answer::reply({{"status", 4}, {"server_timestamp", 1800000000000}}), {}},
        {"no time", Answer::reply({{"status", 0}}), {}},
        {"a text", Answer::reply({{"status", 0}, {"server_timestamp", "1800000000000"}}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serverTimes.clear();
        server.answer("get_server_timestamp", {c.answer});
        // The line is logged for failed answers too, which makes it the signal that a case is over
        // even when no time is expected.
        const std::size_t answered = logCount("请求游戏服务器时间返回");
        wrapper->RequestServerTime();
        ASSERT_TRUE(waitFor([&] { return logCount("请求游戏服务器时间返回") == answered + 1; }));
        EXPECT_EQ(serverTimes, c.expected);
    }
    wrapper->Logout();
    const int hits = server.hits("get_server_timestamp");
    wrapper->RequestServerTime();
    frames(20);
    EXPECT_EQ(server.hits("get_server_timestamp"), hits);  // only while logged in
}

TEST_F(HttpWrapperArchiveTest, UploadsGoWithAPlayerIdAndCountOnlyWhenTheServerTookThem) {
    loggedIn();
    HttpArchiveUploader uploader(*wrapper);
    EXPECT_TRUE(uploader.IsLogin());
    EXPECT_EQ(uploader.ServerUserId(), "u1");
    const struct {
        const char* name;
        Answer answer;
        bool done;
    } cases[] = {
        {"taken", Answer::reply({{"status", 0}}), true},
        {"refused", Answer::reply({{"status", 3}}), false},
        {"HTTP 503", Answer::http(503), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("upload_archive", {c.answer});
        // A list rather than a flag, so a callback run twice would be seen. The callback refers to
        // this local, and the wait below lets it run before the local goes away.
        std::vector<bool> heard;
        uploader.RequestUploadArchive("{\"UserId\":\"u1\"}", [&heard](bool ok) { heard.push_back(ok); });
        ASSERT_TRUE(waitFor([&] { return !heard.empty(); }));
        EXPECT_EQ(heard, std::vector<bool>{c.done});
        // The archive travels as one text value, unchanged, and not as a nested object.
        EXPECT_EQ(server.received("upload_archive").back()["archive"], "{\"UserId\":\"u1\"}");
    }
    // Without a player id nothing goes and the sender's callback never runs; the uploader says so.
    player->GetUserData().UserId = "";
    const int hits = server.hits("upload_archive");
    int called = 0;
    // False means that nothing was queued, and the callback is dropped.
    EXPECT_FALSE(wrapper->RequestUploadArchiveRealTime(
        [&called](std::shared_ptr<Proto_UploadArchiveResp>) { ++called; }));
    std::vector<bool> heard;
    // The uploader turns that false into a callback with false before it returns, so no frames are
    // needed before the check.
    uploader.RequestUploadArchive("{}", [&heard](bool ok) { heard.push_back(ok); });
    EXPECT_EQ(heard, std::vector<bool>{false});
    frames(20);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(server.hits("upload_archive"), hits);
}

}  // namespace http_wrapper_archive_test
}  // namespace m3
