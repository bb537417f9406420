/*
 * Drives a WebSocketWrapper through a fake host, a fake clock and fake sockets, and checks what it
 * sends, publishes, logs and schedules. A test opens or logs in a link, feeds it server answers or
 * a close code, and steps time with frame() or run(), so waits of many seconds pass without real
 * waiting. The checks then read the host's published messages, its sockets and journals, the
 * team's recorded calls and the wrapper's own getters. Expected times allow a frame or so of
 * slack, because the wrapper acts on frame steps and not between them.
 */
#include "team/net/WebSocketWrapper.h"

#include "team/tests/TeamSocketFixture.h"

#include <cmath>
#include <thread>

namespace m3::team {
namespace web_socket_wrapper_test {

using test::TeamSocketFixture;

class WebSocketWrapperTest : public TeamSocketFixture {};

// The expected times are read on the fake clock itself, not from start, so they hold because the
// log-in takes next to no time on it. The 32 second window takes in the pings at 1, 16 and 31 and
// ends well before a fourth at 46.
TEST_F(WebSocketWrapperTest, PingsGoOutAtOneSecondThenEveryFifteen) {
    logIn();
    const double start = clock.realSeconds();
    std::vector<double> pingTimes;
    // Pings sent during the log-in are left out of the count, so the first entry of pingTimes is
    // the first ping after it.
    std::size_t seen = sent("ping").size();
    while (clock.realSeconds() - start < 32.0) {
        frame();
        if (sent("ping").size() > seen) {
            seen = sent("ping").size();
            pingTimes.push_back(clock.realSeconds());
        }
        // The server answers every ping, so the link never goes quiet.
        if (!pingTimes.empty() &&
            pingTimes.size() > static_cast<std::size_t>(host.CountPublished("SOCKET_PONG_STATE")))
            answer(R"({"action":"pong","isok":true})");
    }
    ASSERT_EQ(pingTimes.size(), 3U);
    EXPECT_NEAR(pingTimes[0], 1.0, kFrame + 1e-6);
    EXPECT_NEAR(pingTimes[1], 16.0, kFrame + 1e-6);
    EXPECT_NEAR(pingTimes[2], 31.0, kFrame + 1e-6);
    EXPECT_EQ(host.CountPublished("SOCKET_DISCONNECT"), 0U);
    // The wait may reach one ping interval plus a second of slack, here 16 seconds, and stays
    // below the 17 at which a silent link gives its first notice.
    EXPECT_LE(wrapper.WaitingForRespTimer(), 15.0F + 1.0F);
}

TEST_F(WebSocketWrapperTest, SilenceGivesANoticeAfterSeventeenSecondsAndALossAfterTwentyOne) {
    logIn();
    std::vector<double> notices;
    double lostAt = -1.0;
    const double start = clock.realSeconds();
    while (clock.realSeconds() - start < 22.0) {
        // Holds the number of messages of every kind published before the frame, so the loop below
        // looks at just those the frame added.
        const std::size_t pongs = host.published.size();
        frame();
        for (std::size_t i = pongs; i < host.published.size(); ++i) {
            // The name is tested before the cast because other messages carry other payloads, and
            // any_cast throws when the type does not match. A true payload is the silence notice.
            if (host.published[i] == "SOCKET_PONG_STATE" && std::any_cast<bool>(host.payloads[i]))
                notices.push_back(clock.realSeconds() - start);
            if (host.published[i] == "SOCKET_DISCONNECT" && lostAt < 0) lostAt = clock.realSeconds() - start;
        }
    }
    ASSERT_GE(notices.size(), 2U);
    ASSERT_LE(notices.size(), 3U);
    EXPECT_GT(notices.front(), 17.0);
    // The notice is repeated over two or three neighbouring frames and then stops: the last one
    // still falls within four frames of second 17, though the loop runs on to 22.
    EXPECT_LT(notices.back(), 17.0 + 4 * kFrame);
    EXPECT_NEAR(lostAt, 21.0, 2 * kFrame);
    EXPECT_FALSE(wrapper.IsLogined());
    ASSERT_TRUE(wrapper.ReconnectAt().has_value());
    // ReconnectAt is a time on the clock and lostAt is counted from start, so start is added back
    // before the ten second wait is compared.
    EXPECT_NEAR(*wrapper.ReconnectAt() - (start + lostAt), 10.0, 1e-6);
}

TEST_F(WebSocketWrapperTest, FailedAttemptsWaitTenTwentyThirtyThenThirtyAndAnOpenStartsAgain) {
    logIn();
    std::vector<double> waits;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The first close ends a logged-in link; the later ones hit a new socket that was not
        // opened, which is what makes them failed attempts and lengthens the wait from 10 to 20 to
        // 30.
        socket().peerClose(1006);
        frame();
        ASSERT_TRUE(wrapper.ReconnectAt().has_value());
        // Rounded to thousandths so that the exact comparison of the vectors below is not upset by
        // floating-point residue from subtracting clock times.
        waits.push_back(std::round((*wrapper.ReconnectAt() - clock.realSeconds()) * 1000.0) / 1000.0);
        const std::size_t sockets = host.sockets.size();
        while (host.sockets.size() == sockets) frame();
    }
    EXPECT_EQ(waits, (std::vector<double>{10.0, 20.0, 30.0, 30.0}));
    // The fifth attempt opens: the next loss waits ten seconds again.
    socket().open();
    frame();
    EXPECT_EQ(wrapper.FailedConnectTimes(), 0);
    socket().peerClose(1006);
    frame();
    EXPECT_DOUBLE_EQ(*wrapper.ReconnectAt() - clock.realSeconds(), 10.0);
}

TEST_F(WebSocketWrapperTest, WithoutTheHttpLogInALossSchedulesNothing) {
    logIn();
    // Set before the close, since the loss is handled in the next frame and the HTTP log-in
    // decides there whether a reconnect is scheduled. The wrapper is left without a client but
    // still reports that it needs a connection.
    host.httpLoggedIn = false;
    socket().peerClose(1006);
    frame();
    EXPECT_FALSE(wrapper.ReconnectAt().has_value());
    EXPECT_FALSE(wrapper.HasClient());
    EXPECT_TRUE(wrapper.IsNeedConnect());
}

// Codes 1000 and 1005 leave the wrapper logged in until the silence limit runs out, while 1006 and
// 1011 publish the loss in the next frame. Either way one loss gives exactly one
// SOCKET_DISCONNECT.
TEST_F(WebSocketWrapperTest, ANormalCloseWaitsForTheSilenceWatchAnAbnormalOneActsNextFrame) {
    struct Case {
        std::uint16_t code;
        bool disconnectNextFrame;
    };
    for (const Case c : {Case{1000, false}, Case{1005, false}, Case{1006, true}, Case{1011, true}}) {
        SCOPED_TRACE(c.code);
        // The rounds share one host and one wrapper, so the records and the link state are wiped
        // first; otherwise the counts of one code would include those of the code before it.
        host.published.clear();
        host.payloads.clear();
        wrapper.ClearAllWebSocketData();
        logIn();
        socket().peerClose(c.code);
        frame();
        EXPECT_EQ(host.CountPublished("SOCKET_DISCONNECT"), c.disconnectNextFrame ? 1U : 0U);
        EXPECT_EQ(wrapper.IsLogined(), !c.disconnectNextFrame);
        // Half a second past the silence limit is enough for the normal closes to be noticed, and
        // shows that the abnormal ones are not reported a second time.
        run(WebSocketWrapper::WAITING_FOR_RESP_MAXTIME + 0.5);
        EXPECT_EQ(host.CountPublished("SOCKET_DISCONNECT"), 1U);
    }
}

TEST_F(WebSocketWrapperTest, AnAccountClashRetriesTheLogInThreeSecondsAfterEachRefusal) {
    openLink();
    const char* clash = R"({"action":"login_resp","isok":false,"error":{"error_code":116}})";
    std::vector<double> loginTimes{clock.realSeconds()};
    for (int i = 0; i < 3; ++i) {
        answer(clash);
        const double refusedAt = clock.realSeconds();
        // Counted after the refusal has been answered, so the loop ends at the retry and not at a
        // request sent earlier.
        const std::size_t before = sent("login_req").size();
        while (sent("login_req").size() == before) frame();
        loginTimes.push_back(clock.realSeconds());
        EXPECT_NEAR(clock.realSeconds() - refusedAt, 3.0, kFrame + 1e-6);
    }
    EXPECT_EQ(host.clashPages, 3);
    // Four requests are the first one, sent as the link opened, and three retries, one for each
    // clash.
    EXPECT_EQ(sent("login_req").size(), 4U);
    EXPECT_FALSE(wrapper.IsLogined());
    // Another refusal code ends the handling: no page, no retry.
    answer(R"({"action":"login_resp","isok":false,"error":{"error_code":5}})");
    // Five seconds is longer than the three second retry delay, so a retry that was still
    // scheduled would show up here.
    run(5.0);
    EXPECT_EQ(sent("login_req").size(), 4U);
    EXPECT_EQ(host.clashPages, 3);
}

TEST_F(WebSocketWrapperTest, OneFrameIsHandledAFrameAndNoneWhileASceneLoads) {
    logIn();
    host.loading = true;
    for (int i = 1; i <= 3; ++i)
        socket().receive(R"({"action":"chat_broadcast","content":"w)" + std::to_string(i) +
                         R"(","chat_index":)" + std::to_string(i) + "}");
    // The messages stay in the queue while loading is set, however many frames pass; afterwards
    // the queue shrinks 2, 1, 0, one message a frame and in order of arrival.
    run(1.0);
    EXPECT_EQ(team.CountOf("AddWordsData 1"), 0U);
    EXPECT_EQ(wrapper.QueuedCount(), 3U);
    host.loading = false;
    for (int i = 1; i <= 3; ++i) {
        frame();
        EXPECT_EQ(team.CountOf("AddWordsData " + std::to_string(i)), 1U);
        EXPECT_EQ(wrapper.QueuedCount(), static_cast<std::size_t>(3 - i));
    }
    EXPECT_EQ(host.CountPublished("SOCKET_BROADCAST"), 3U);
}

TEST_F(WebSocketWrapperTest, ABroadcastBeforeTheLogInAnswerIsDroppedNotDelayed) {
    openLink();
    answer(R"({"action":"chat_broadcast","content":"early","chat_index":9})");
    answer(R"({"action":"login_resp","isok":true,"member_id":"me"})");
    // Gives a broadcast that had merely been put off time to arrive, so its absence means it was
    // dropped.
    run(0.5);
    EXPECT_TRUE(wrapper.IsLogined());
    EXPECT_FALSE(team.Called("AddWordsData 9"));
    EXPECT_EQ(host.CountPublished("SOCKET_LOGIN_SUCCESS"), 1U);
}

TEST_F(WebSocketWrapperTest, ClearingTheDataCancelsAScheduledReconnectAndForgetsThePlayer) {
    logIn();
    wrapper.RequestSelfTeamInfo();
    socket().peerClose(1006);
    frame();
    ASSERT_TRUE(wrapper.ReconnectAt().has_value());
    wrapper.ClearAllWebSocketData();
    host.httpLoggedIn = false;
    const std::size_t sockets = host.sockets.size();
    // Forty seconds outlasts the longest reconnect wait of thirty, so a reconnect that survived
    // the clearing would have made a socket by now.
    run(40.0);
    EXPECT_EQ(host.sockets.size(), sockets);
    EXPECT_FALSE(wrapper.IsLogined());
    EXPECT_EQ(wrapper.PendingCount(), 0U);
    EXPECT_EQ(wrapper.FailedConnectTimes(), 0);
    EXPECT_EQ(wrapper.ReconnectCount(), 0);
    EXPECT_TRUE(wrapper.IsNeedConnect());
}

TEST_F(WebSocketWrapperTest, LogOutWhileLoggedInLeavesNoLoggedInStateBehind) {
    logIn();
    wrapper.RequestEnergy();
    wrapper.UpDateEnergyListData({EnergyData{"e1", 1, "A", 0}});
    wrapper.ClearAllWebSocketData();
    EXPECT_FALSE(wrapper.IsLogined());
    EXPECT_FALSE(wrapper.HasPending("energy_request_resp"));
    EXPECT_TRUE(wrapper.PlayerRankInfo->rank_info.empty());
    // Frames of the closed link reach nothing.
    const auto closes = closesOf(*host.journals.back());
    ASSERT_EQ(closes.size(), 1U);
    EXPECT_EQ(closes[0].code, 1000);
    EXPECT_TRUE(host.journals.back()->destroyed);
}

TEST_F(WebSocketWrapperTest, ASecondRequestOfAPendingReplyActionIsNotSent) {
    logIn();
    wrapper.RequestSelfTeamInfo();
    // Another team's info comes back under the same reply action as one's own, so the second
    // request is held off although its argument differs. The logged text says that a request is
    // still waiting for its reply.
    wrapper.RequestOtherTeamInfo("t9");
    EXPECT_EQ(sent("team_info_req").size(), 1U);
    EXPECT_TRUE(host.Logged("正在请求还未返回"));
    wrapper.RequestEnergy();
    wrapper.RequestEnergy();
    EXPECT_EQ(sent("energy_request_req").size(), 1U);
}

TEST_F(WebSocketWrapperTest, AnAnswerThatDoesNotReadReachesItsHandlerWhichStopsAndTheNextFrameStillRuns) {
    logIn();
    wrapper.RequestSelfTeamInfo();
    // The action is known and the JSON is well formed, so the message gets as far as its handler;
    // the string where a list belongs fails there. The pending entry must go all the same, or
    // later team info requests would be held off.
    answer(R"({"action":"team_info_resp","isok":true,"member_info":"not a list"})");
    EXPECT_TRUE(host.Logged("websocket执行请求回调error,ex = "));
    EXPECT_FALSE(wrapper.HasPending("team_info_resp"));
    EXPECT_FALSE(team.Called("SetTeamInfo"));
    answer(R"({"action":"chat_broadcast","content":"after","chat_index":4})");
    EXPECT_TRUE(team.Called("AddWordsData 4"));
}

TEST_F(WebSocketWrapperTest, BadFramesAreLoggedAndDropped) {
    logIn();
    // Empty text, text that is not JSON, a top level that is no object, an unknown action, a
    // missing one and one that is not a string. No frame is run before the queue is checked, so
    // they are turned away on receipt.
    for (const char* bad : {"", "not json", "[1,2]", R"({"action":"no_such_action"})", R"({"noaction":1})",
                            R"({"action":7})"}) {
        SCOPED_TRACE(bad);
        socket().receive(bad);
    }
    EXPECT_EQ(wrapper.QueuedCount(), 0U);
    EXPECT_TRUE(host.Logged("协议解析错误,data 为空!!!"));
    EXPECT_TRUE(wrapper.IsLogined());
}

TEST_F(WebSocketWrapperTest, AFloodPastTheQueueBoundRemakesTheLinkAndLosesNothingHalfWay) {
    logIn();
    host.loading = true;
    // The messages come in from a second thread, and the join makes its writes visible before the
    // checks. The loop sends one more than the bound; with loading set nothing is taken out
    // meanwhile.
    std::thread peer([&] {
        for (std::size_t i = 0; i <= WebSocketWrapper::kMaxQueuedFrames; ++i)
            socket().receive(R"({"action":"chat_broadcast","content":"x","chat_index":1})");
        // Past the bound a frame is not even read: a malformed one logs no parse error.
        socket().receive("not json");
        socket().receive(R"({"action":"chat_broadcast","chat_index":"one"})");
    });
    peer.join();
    EXPECT_EQ(wrapper.QueuedCount(), WebSocketWrapper::kMaxQueuedFrames);
    EXPECT_FALSE(host.Logged("协议解析错误"));
    const std::size_t sockets = host.sockets.size();
    // The overflow is dealt with in this frame although a scene is still loading: the queue is
    // emptied, the player is logged out and a reconnect is scheduled.
    frame();
    EXPECT_TRUE(host.Logged("websocket接收队列已满"));
    EXPECT_EQ(wrapper.QueuedCount(), 0U);
    EXPECT_FALSE(wrapper.IsLogined());
    ASSERT_TRUE(wrapper.ReconnectAt().has_value());
    host.loading = false;
    run(10.5);
    EXPECT_EQ(host.sockets.size(), sockets + 1);
}

TEST_F(WebSocketWrapperTest, TheLogInCarriesTheSessionTokenWhichNoLogLineShows) {
    class TokenHeader : public ProtoHeaderSource {
    public:
        ProtoHeaderValues Read() const override {
            ProtoHeaderValues v;
            v.user_id = "u-1";
            v.session_token = "tok-42-secret";
            v.fb_email = "me@mail.test";
            return v;
        }
    } header;
    // Installed before openLink, since the log-in request is built while the link opens, and taken
    // out again before the local header object goes out of scope, because the installed pointer
    // would dangle.
    ProtoHeaderSource::Install(&header);
    // Turned on so that message logging really runs; otherwise the search for the token in the log
    // lines would pass without proving much.
    host.logFrames = true;
    host.setChatIndex(77);
    team.selfLv = 12;
    openLink();
    ProtoHeaderSource::Install(nullptr);
    const auto logins = sent("login_req");
    ASSERT_EQ(logins.size(), 1U);
    EXPECT_EQ(logins[0]["session_token"], "tok-42-secret");
    EXPECT_EQ(logins[0]["chat_index"], 77);
    EXPECT_EQ(logins[0]["lv"], 12);
    EXPECT_EQ(logins[0]["member_name"], "Me");
    for (const std::string& line : host.logs) {
        EXPECT_EQ(line.find("tok-42-secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("me@mail.test"), std::string::npos) << line;
    }
}

TEST_F(WebSocketWrapperTest, ConnectStartsTheSilenceWatchAfresh) {
    logIn();
    run(12.0);
    EXPECT_GT(wrapper.WaitingForRespTimer(), 11.0F);
    wrapper.Connect();
    EXPECT_EQ(wrapper.WaitingForRespTimer(), 0.0F);
    // The old link is closed and let go.
    EXPECT_EQ(closesOf(*host.journals[0]).size(), 1U);
    EXPECT_TRUE(host.journals[0]->destroyed);
}

TEST_F(WebSocketWrapperTest, AnEmptyAddressConnectsNothing) {
    wrapper.WebSocketUrl.clear();
    wrapper.Connect();
    EXPECT_TRUE(host.sockets.empty());
    EXPECT_TRUE(host.Logged("WebSocket无效"));
    // Thirty seconds covers the longest reconnect wait, so an empty address is shown to schedule
    // no later attempt either.
    run(30.0);
    EXPECT_FALSE(wrapper.ReconnectAt().has_value());
}

}  // namespace web_socket_wrapper_test
}  // namespace m3::team
