/*
 * Drives the team socket over real wss links on loopback, with a blocking client for each player,
 * and checks the frames that come back. The fixture starts a whole game server in a temporary
 * folder, writes accounts and sessions straight into its store, and then logs in over the socket
 * with the tokens it got. A second fixture opens another team socket on the same store with its
 * own database and much shorter bounds, so those tokens are good there too. A client keeps unread
 * frames queued, and a wait for one action discards the frames before it, so a test has to read
 * its frames in the order they were sent.
 */
#include "tools/m3server/TeamSocketServer.h"

#include "tools/m3server/GameServer.h"
#include "tools/m3server/tests/ServerStartKit.h"
#include "tools/m3server/tests/TeamSocketClientKit.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace m3 {
namespace team_socket_server_test {

using nlohmann::json;
using namespace nlohmann::literals;
using test::TeamSocketClient;

class TeamSocketServerTest : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test body from running, so the tests may use server and
    // its team socket without checking them again.
    void SetUp() override { start(); }

    // Kept apart from SetUp so that a test can destroy the server and start another on the same
    // "data" folder, which then finds what the first one saved. The ASSERT macros need a function
    // that returns void, and a failure returns from start() alone.
    void start() {
        ASSERT_NO_FATAL_FAILURE(test::StartServerIn(temp.path() / "data", server));
        ASSERT_NE(server->TeamSocket(), nullptr);
    }
    struct Player {
        std::string id;
        std::string token;
        std::string device;
    };
    // Makes the account and its session directly in the store, without an HTTP log-in. The
    // returned token and device belong together: the socket refuses the same token from another
    // device while the first link is up. The checks are EXPECT because ASSERT can't be used in a
    // function that returns a value.
    Player player(const std::string& device) {
        auto account = server->Store().AccountOfDevice(device, "{}", "A", 1700000000);
        EXPECT_TRUE(account);
        const std::string id = account.value().Account.UserId;
        auto token = server->Store().NewSession(id, 1700000000);
        EXPECT_TRUE(token);
        return {id, token.value(), device};
    }
    // The client's constructor has already done the TCP connect, the TLS handshake and the
    // upgrade, so open() tells whether they all went through. The link isn't logged in yet, which
    // the tests of bad first frames depend on.
    std::unique_ptr<TeamSocketClient> client() {
        auto c = std::make_unique<TeamSocketClient>(server->TeamSocket()->Port(), server->CaFile().string());
        EXPECT_TRUE(c->open());
        return c;
    }
    // The log-in answer is tested for presence before it is indexed, and the whole frame is
    // printed on a refusal. chatIndex is the last chat line the player claims to have: the
    // answer's history starts after it.
    std::unique_ptr<TeamSocketClient> loggedIn(const Player& p, const std::string& name, int chatIndex = 0) {
        auto c = client();
        auto answer = c->login(p.token, p.device, name, chatIndex);
        EXPECT_TRUE(answer && (*answer)["isok"] == true) << (answer ? answer->dump() : "no answer");
        return c;
    }
    // Answers the new team's id, or an empty string when no answer came or it carried no id.
    // Frames queued on c before the answer are read and dropped, so it is called while nothing
    // else of interest is waiting there.
    std::string createTeam(TeamSocketClient& c, const std::string& name, bool open) {
        c.send({{"action", "create_team_req"},
                {"name", name},
                {"des", "d"},
                {"badge", 3},
                {"min_lv", 1},
                {"isopen", open},
                {"member_name", "Cap"}});
        const auto answer = c.expect("create_team_resp");
        EXPECT_TRUE(answer && (*answer)["error"] == 0);
        return answer ? answer->value("team_id", "") : "";
    }

    // Declared before server, so it is destroyed after it: the server goes down while its folder
    // is still held.
    plat::test::TempFolder temp;
    std::unique_ptr<GameServer> server;
};

TEST_F(TeamSocketServerTest, TheRouterNamesTheTeamSocket) {
    EXPECT_EQ(server->Url("websocket"), server->TeamSocket()->Url());
    // rfind with position 0 can match at the start alone, so this is a prefix test; the port that
    // follows differs from run to run.
    EXPECT_EQ(server->TeamSocket()->Url().rfind("wss://127.0.0.1:", 0), 0U);
}

TEST_F(TeamSocketServerTest, TwoPlayersMeetInAnOpenTeamAndEveryLineReachesBothInOrder) {
    const Player a = player("dev-a");
    const Player b = player("dev-b");
    auto ca = loggedIn(a, "Ann");
    const std::string team = createTeam(*ca, "Reds", true);
    ASSERT_FALSE(team.empty());
    auto cb = loggedIn(b, "Bob");
    cb->send({{"action", "join_team_req"}, {"team_id", team}});
    auto joined = cb->expect("join_team_resp");
    ASSERT_TRUE(joined);
    EXPECT_EQ((*joined)["team_id"], team);
    EXPECT_EQ((*joined)["is_waiting"], false);
    EXPECT_EQ((*joined)["member_list"].size(), 2U);
    auto echo = ca->expect("join_team_broadcast");
    ASSERT_TRUE(echo);
    EXPECT_EQ((*echo)["member_id"], b.id);
    for (int i = 1; i <= 5; ++i)
        (i % 2 ? ca : cb)->send({{"action", "chat_req"}, {"content", "line " + std::to_string(i)}});
    // Lines are numbered as they arrive; both members see that one order, each line once.
    std::vector<std::vector<std::string>> seen(2);
    for (int who = 0; who < 2; ++who) {
        TeamSocketClient* c = who == 0 ? ca.get() : cb.get();
        for (int i = 1; i <= 5; ++i) {
            auto line = c->expect("chat_broadcast");
            ASSERT_TRUE(line) << i;
            // The number is checked against the reading position, not against the digit in the
            // text, since the two may differ. A lost or doubled line would shift the numbers and
            // fail here.
            EXPECT_EQ((*line)["chat_index"], i);
            seen[who].push_back((*line)["content"]);
        }
    }
    EXPECT_EQ(seen[0], seen[1]);
    // Sorting removes the unknown arrival order, so the comparison shows that the five texts came
    // through once each, whoever was served first.
    std::vector<std::string> sorted = seen[0];
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"line 1", "line 2", "line 3", "line 4", "line 5"}));
}

TEST_F(TeamSocketServerTest, ListedWordsAreMaskedInChatTeamNamesAndDescriptionsBeforeAnyoneSeesThem) {
    const Player a = player("dev-a");
    const Player b = player("dev-b");
    auto ca = loggedIn(a, "Ann");
    ca->send({{"action", "create_team_req"},
              {"name", "shit crew"},
              {"des", "a b-i-t-c-h team"},
              {"badge", 3},
              {"min_lv", 1},
              {"isopen", true},
              {"member_name", "Cap"}});
    const auto created = ca->expect("create_team_resp");
    ASSERT_TRUE(created);
    const std::string team = created->value("team_id", "");
    auto cb = loggedIn(b, "Bob");
    cb->send({{"action", "join_team_req"}, {"team_id", team}});
    const auto joined = cb->expect("join_team_resp");
    ASSERT_TRUE(joined);
    EXPECT_EQ((*joined)["team_name"], "**** crew");
    // The mask has one star for each character it covers, separators included: "b-i-t-c-h" is 5
    // letters and 4 dashes, so 9 stars. Text around the word stays as it was, as the "!" after the
    // masked chat word does further down.
    EXPECT_EQ((*joined)["des"], "a ********* team");
    ASSERT_TRUE(ca->expect("join_team_broadcast"));
    ca->send({{"action", "chat_req"}, {"content", "you bitch! fine"}});
    const auto line = cb->expect("chat_broadcast");
    ASSERT_TRUE(line);
    EXPECT_EQ((*line)["content"], "you *****! fine");
    // Sent by the captain and read on Bob's link, so the check covers what other members are shown
    // and not just the sender's own answer.
    ca->send(
        {{"action", "edit_team_info_req"}, {"des", "fucker"}, {"isopen", true}, {"min_lv", 1}, {"badge", 3}});
    const auto edited = cb->expect("edit_team_info_broadcast");
    ASSERT_TRUE(edited);
    EXPECT_EQ((*edited)["des"], "****er");  // each start takes its shortest word
    // What a later log-in reads back was stored masked.
    cb.reset();
    // Bob's first link is gone and his new log-in passes index 0, which asks for the whole
    // history. One line has been said in this team, so one entry comes back.
    auto again = client();
    const auto answer = again->login(b.token, b.device, "Bob", 0);
    ASSERT_TRUE(answer);
    ASSERT_EQ((*answer)["chat_history"].size(), 1U);
    EXPECT_EQ((*answer)["chat_history"][0]["content"], "you *****! fine");
}

TEST_F(TeamSocketServerTest, AClosedTeamWaitsForTheCaptainsAnswerWithThreePlayers) {
    const Player a = player("dev-a");
    const Player b = player("dev-b");
    const Player c = player("dev-c");
    auto ca = loggedIn(a, "Ann");
    const std::string team = createTeam(*ca, "Blues", false);
    auto cb = loggedIn(b, "Bob");
    auto cc = loggedIn(c, "Cid");
    // Each request is followed through to Ann's push before the next one is made, so both are
    // known to be pending when she starts to answer.
    for (TeamSocketClient* asking : {cb.get(), cc.get()}) {
        asking->send({{"action", "join_team_req"}, {"team_id", team}, {"member_name", "x"}});
        auto waiting = asking->expect("join_team_resp");
        ASSERT_TRUE(waiting);
        EXPECT_EQ((*waiting)["is_waiting"], true);
        ASSERT_TRUE(ca->expect("join_team_request_push"));
    }
    // A join request is named by the id of the player who asked, so no separate request number has
    // to be read from the push.
    ca->send({{"action", "join_team_answer_req"}, {"answer", true}, {"request_id", b.id}});
    ASSERT_TRUE(ca->expect("join_team_answer_resp"));
    auto pushed = cb->expect("join_team_push");
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->value("team_id", ""), team) << pushed->dump();
    ca->send({{"action", "join_team_answer_req"}, {"answer", true}, {"request_id", c.id}});
    ASSERT_TRUE(ca->expect("join_team_answer_resp"));
    ASSERT_TRUE(cc->expect("join_team_push"));
    // Bob was let in before Cid, so he is already a member when Cid's joining is broadcast. His
    // own entry reached him as join_team_push, a different action, and can't be mistaken for this
    // one.
    auto seen = cb->expect("join_team_broadcast");
    ASSERT_TRUE(seen);
    EXPECT_EQ((*seen)["member_id"], c.id);
    // A refused answer to a request already settled.
    ca->send({{"action", "join_team_answer_req"}, {"answer", true}, {"request_id", c.id}});
    auto settled = ca->expect("join_team_answer_resp");
    ASSERT_TRUE(settled);
    // The pointer form of value() answers the default 0 when the nested error is missing, so a
    // request that was wrongly granted fails the comparison with 115 and prints the frame instead
    // of throwing.
    EXPECT_EQ(settled->value("/error/error_code"_json_pointer, 0), 115) << settled->dump();
    // Ranks count the three.
    cc->send({{"action", "team_rank_req"}});
    auto ranks = cc->expect("team_rank_resp");
    ASSERT_TRUE(ranks);
    EXPECT_EQ((*ranks)["rank_info"][0]["member_count"], 3);
}

TEST_F(TeamSocketServerTest, LivesGiftBoxesKicksAndHandOversFollowTheCaptainsRules) {
    const Player a = player("dev-a");
    const Player b = player("dev-b");
    auto ca = loggedIn(a, "Ann");
    const std::string team = createTeam(*ca, "Greens", true);
    auto cb = loggedIn(b, "Bob");
    cb->send({{"action", "join_team_req"}, {"team_id", team}});
    ASSERT_TRUE(cb->expect("join_team_resp"));
    cb->send({{"action", "energy_request_req"}});
    ASSERT_TRUE(ca->expect("energy_request_broadcast"));
    // Both help requests go out before an answer is read. They travel on one link, so the answers
    // come in the same order: the first is the granted one and the second the refused one.
    for (int i = 0; i < 2; ++i) ca->send({{"action", "energy_help_req"}, {"to_help_member_id", b.id}});
    auto helped = ca->expect("energy_help_resp");
    ASSERT_TRUE(helped);
    EXPECT_EQ((*helped)["isok"], true);
    auto again = ca->expect("energy_help_resp");
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)["isok"], false);  // one life per helper and request
    auto life = cb->expect("energy_list_push");
    ASSERT_TRUE(life);
    EXPECT_EQ((*life)["energy_list"].size(), 1U);

    ca->send({{"action", "check_iap_box_req"}});
    auto box = cb->expect("iapbox_broadcast");
    ASSERT_TRUE(box);
    // The same box is claimed twice in a row by one member. The two answers are read in order
    // below, and the award in the first must be the one that was broadcast with the box.
    for (int i = 0; i < 2; ++i) cb->send({{"action", "claim_iap_box_req"}, {"box_id", (*box)["box_id"]}});
    auto first = cb->expect("claim_iap_box_resp");
    auto second = cb->expect("claim_iap_box_resp");
    ASSERT_TRUE(first && second);
    EXPECT_EQ((*first)["isok"], true);
    EXPECT_EQ((*first)["award"], (*box)["award"]);
    EXPECT_EQ((*second)["isok"], false);

    // Only the captain edits, and a member's attempt changes nothing.
    cb->send(
        {{"action", "edit_team_info_req"}, {"des", "mine"}, {"isopen", false}, {"min_lv", 2}, {"badge", 9}});
    auto refused = cb->expect("edit_team_info_resp");
    ASSERT_TRUE(refused);
    EXPECT_EQ((*refused)["isok"], false);
    // The order of these steps matters: Bob waits for change_manager_push before he kicks, so he
    // acts as captain by then, and Ann is out before he quits, which leaves the team without
    // members.
    ca->send({{"action", "change_manager_req"}, {"change_member_id", b.id}});
    ASSERT_TRUE(ca->expect("change_manager_resp"));
    ASSERT_TRUE(cb->expect("change_manager_push"));
    cb->send({{"action", "kick_req"}, {"member_id", a.id}});
    ASSERT_TRUE(cb->expect("kick_resp"));
    ASSERT_TRUE(ca->expect("kick_push"));
    cb->send({{"action", "quit_team_req"}});
    auto quit = cb->expect("quit_team_resp");
    ASSERT_TRUE(quit);
    EXPECT_EQ((*quit)["isok"], true);
    cb->send({{"action", "team_info_req"}, {"team_id", team}});
    auto gone = cb->expect("team_info_resp");
    ASSERT_TRUE(gone);
    // With its last member gone the team no longer exists, so asking for it by its old id gives
    // error 118.
    EXPECT_EQ(gone->value("/error/error_code"_json_pointer, 0), 118) << gone->dump();
}

TEST_F(TeamSocketServerTest, BadTokensAndBadFramesEndOnlyTheirOwnLink) {
    const Player a = player("dev-a");
    auto good = loggedIn(a, "Ann");
    createTeam(*good, "Reds", true);
    // One bad client: what it does once connected, and the web-socket close code the server must
    // end its link with. The codes also show which check comes first. "{nope" and "drop_tables"
    // are sent before a log-in and still end with 1007, whereas a well-formed chat_req without a
    // log-in ends with 1008.
    struct Case {
        const char* name;
        std::function<void(TeamSocketClient&)> act;
        std::uint16_t code;
    };
    // Declared before the table because the last case holds a reference to it.
    const Player b = player("dev-b");
    const Case cases[] = {
        {"a wrong token",
         [](TeamSocketClient& c) {
             const auto answer = c.login("no-such-token", "dev-x", "X");
             // Inside a lambda this returns from the lambda alone; the loop below still waits for
             // the close code.
             ASSERT_TRUE(answer);
             EXPECT_EQ((*answer)["isok"], false);
         },
         1008},
        {"chat before the log-in",
         [](TeamSocketClient& c) {
             c.send({{"action", "chat_req"}, {"content", "hi"}});
         },
         1008},
        {"a binary frame", [](TeamSocketClient& c) { c.sendBinary("\x01\x02"); }, 1003},
        {"a frame over 64 KiB", [](TeamSocketClient& c) { c.sendText(std::string(70 * 1024, ' ')); }, 1009},
        {"not JSON", [](TeamSocketClient& c) { c.sendText("{nope"); }, 1007},
        {"an unknown action",
         [](TeamSocketClient& c) {
             c.send({{"action", "drop_tables"}});
         },
         1007},
        {"a member of the wrong type",
         [&b](TeamSocketClient& c) {
             // This case logs in first, since chat on a link without a log-in ends with 1008 and
             // would hide the check of the member's type.
             c.login(b.token, b.device, "Bob");
             c.send({{"action", "chat_req"}, {"content", 42}});
         },
         1007},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hostile = client();
        c.act(*hostile);
        // waitClosed() answers 0 when no close code came in time, so a link the server left open
        // fails here instead of hanging the test.
        EXPECT_EQ(hostile->waitClosed(), c.code);
        // After each bad link the well-behaved one has to get its pong. It stays open through all
        // the cases, so a server that dropped its other links along with a bad one would be caught
        // at the case that did it.
        good->send({{"action", "ping"}});
        ASSERT_TRUE(good->expect("pong"));
    }
}

TEST_F(TeamSocketServerTest, ASecondDeviceIsRefusedWith116AndTheSameDeviceReplacesTheLink) {
    const Player a = player("dev-a");
    auto first = loggedIn(a, "Ann");
    auto other = client();
    auto clash = other->login(a.token, "dev-elsewhere", "Ann");
    ASSERT_TRUE(clash);
    EXPECT_EQ(clash->value("/error/error_code"_json_pointer, 0), 116) << clash->dump();
    // The refused log-in must leave the first link working. This is checked before the replacement
    // below, which does end that link, with the normal code 1000 and not as an error.
    first->send({{"action", "ping"}});
    ASSERT_TRUE(first->expect("pong"));
    auto again = loggedIn(a, "Ann");
    EXPECT_EQ(first->waitClosed(), 1000);
    again->send({{"action", "ping"}});
    EXPECT_TRUE(again->expect("pong"));
}

TEST_F(TeamSocketServerTest, TeamsAndChatAreKeptOverARestartAndALogInGetsTheLinesAfterItsIndex) {
    const Player a = player("dev-a");
    {
        auto ca = loggedIn(a, "Ann");
        createTeam(*ca, "Reds", true);
        for (int i = 1; i <= 4; ++i) {
            ca->send({{"action", "chat_req"}, {"content", "l" + std::to_string(i)}});
            // Waiting for each broadcast makes sure the line was taken and numbered before the
            // next step, so four lines exist when the server goes down.
            ASSERT_TRUE(ca->expect("chat_broadcast"));
        }
    }
    // The client went out of scope with the block above, and the old server is destroyed before
    // start() opens the same folder again.
    server.reset();
    start();
    auto ca = client();
    auto answer = ca->login(a.token, a.device, "Ann", 2);
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["team_name"], "Reds");
    ASSERT_EQ((*answer)["chat_history"].size(), 2U);
    EXPECT_EQ((*answer)["chat_history"][0]["chat_index"], 4);  // newest first
    EXPECT_EQ((*answer)["chat_history"][1]["chat_index"], 3);
    ca->send({{"action", "chat_req"}, {"content", "l5"}});
    auto next = ca->expect("chat_broadcast");
    ASSERT_TRUE(next);
    // Numbering goes on from the stored lines, 4 and then 5. Starting again at 1 would make
    // clients that remember an index miss new lines.
    EXPECT_EQ((*next)["chat_index"], 5);
}

// A team socket of its own beside the game server's, with short bounds, so the time-outs and the
// outgoing cap show in a fraction of a second.
class TeamSocketBoundsTest : public TeamSocketServerTest {
protected:
    // Needs the game server from SetUp: it borrows the certificate, the key in its data folder and
    // its store. The certificate is the same file the clients are given as their CA, so they can
    // verify this socket too. Port 0 lets the system choose a free port, which tuned->Port()
    // answers afterwards.
    void openTuned(double handshakeSeconds, double frameSeconds, std::size_t outgoingBytes) {
        TeamSocketOptions options;
        options.Database = temp.path() / "tuned.db";
        options.CertFile = server->CaFile();
        options.KeyFile = temp.path() / "data" / "key.pem";
        options.HandshakeSeconds = handshakeSeconds;
        options.FrameSeconds = frameSeconds;
        options.MaxOutgoingBytes = outgoingBytes;
        options.SendBufferBytes = 16 * 1024;  // the kernel holds little: the cap shows soon
        auto opened = TeamSocketServer::Open(std::move(options), server->Store());
        ASSERT_TRUE(opened) << opened.error();
        tuned = std::move(opened).value();
        auto port = tuned->Start(0);
        ASSERT_TRUE(port) << port.error();
    }
    std::unique_ptr<TeamSocketClient> tunedClient(int receiveBuffer = 0) {
        auto c = std::make_unique<TeamSocketClient>(tuned->Port(), server->CaFile().string(), receiveBuffer);
        EXPECT_TRUE(c->open());
        return c;
    }
    // A small receiveBuffer makes the kernel hold little on the client's side, so frames the
    // player leaves unread soon pile up at the server.
    std::unique_ptr<TeamSocketClient> tunedLogin(const Player& p, const std::string& name,
                                                 int receiveBuffer = 0) {
        auto c = tunedClient(receiveBuffer);
        auto answer = c->login(p.token, p.device, name);
        EXPECT_TRUE(answer && (*answer)["isok"] == true) << (answer ? answer->dump() : "no answer");
        return c;
    }

    // A member of the derived fixture, so it is destroyed before the base's server, whose store it
    // was opened with.
    std::unique_ptr<TeamSocketServer> tuned;
};

TEST_F(TeamSocketBoundsTest, AMemberWhoNeverReadsIsCutOffWhileTheOthersGetEveryLineInOrder) {
    // The handshake and frame times are long here, so the 128 KiB cap is the bound that comes into
    // play.
    openTuned(5.0, 60.0, 128 * 1024);
    const Player a = player("dev-a");
    const Player b = player("dev-b");
    const Player c = player("dev-c");
    auto ca = tunedLogin(a, "Ann");
    const std::string team = createTeam(*ca, "Reds", true);
    ASSERT_FALSE(team.empty());
    auto cb = tunedLogin(b, "Bob");
    auto cc = tunedLogin(c, "Cid", 4096);
    for (TeamSocketClient* joining : {cb.get(), cc.get()}) {
        joining->send({{"action", "join_team_req"}, {"team_id", team}});
        ASSERT_TRUE(joining->expect("join_team_resp"));
    }
    // Cid reads nothing from here on; 1.2 MB of lines pass the cap of his link many times over.
    const std::string words(3000, 'w');
    constexpr int kBatches = 20;
    constexpr int kBatch = 20;
    // Lines go out in batches so that the reading members stay under the same cap. A batch is 20
    // lines of 3000 characters, about 60 KB, against 131072 bytes allowed, and both readers take
    // it all before the next one starts. Sending the 400 lines at once could cut them off too.
    for (int batch = 0; batch < kBatches; ++batch) {
        for (int i = 0; i < kBatch; ++i) ASSERT_TRUE(ca->send({{"action", "chat_req"}, {"content", words}}));
        for (TeamSocketClient* reader : {ca.get(), cb.get()}) {
            for (int i = 1; i <= kBatch; ++i) {
                auto line = reader->expect("chat_broadcast");
                ASSERT_TRUE(line) << "batch " << batch << " line " << i;
                // Numbers run on across batches: batch 0 gives 1 to 20, and the last line of batch
                // 19 is 19 * 20 + 20 = 400.
                ASSERT_EQ((*line)["chat_index"], batch * kBatch + i);
            }
        }
    }
    // Cid's link was dropped: what reached him ends before the last line, and then the link ends.
    const int reached = cc->drainUntilClosed();
    // A read that merely timed out would also end the drain, but it marks the end as the client's
    // own; this tells the two apart. The count is below 400 because lines still queued for Cid
    // were lost with his link.
    EXPECT_TRUE(cc->endedByServer());
    EXPECT_LT(reached, kBatches * kBatch);
    ca->send({{"action", "ping"}});
    EXPECT_TRUE(ca->expect("pong"));
}

TEST_F(TeamSocketBoundsTest, AStalledOrTrickledHandshakeIsDroppedAtItsTimeOut) {
    // The handshake gets 0.3 s, and the other bounds are set wide so they can't be what ends the
    // link.
    openTuned(0.3, 60.0, std::size_t{1} << 20);
    using tcp = boost::asio::ip::tcp;
    const tcp::endpoint at(boost::asio::ip::make_address("127.0.0.1"),
                           static_cast<unsigned short>(tuned->Port()));
    struct Case {
        const char* name;
        bool tls;  // TLS done, then the upgrade request a byte at a time
    };
    for (const Case& c : {Case{"TCP open and silent", false}, Case{"the upgrade request trickled", true}}) {
        SCOPED_TRACE(c.name);
        boost::asio::io_context ioc;
        boost::asio::ssl::context tls(boost::asio::ssl::context::tls_client);
        tls.load_verify_file(server->CaFile().string());
        boost::asio::ssl::stream<tcp::socket> stream(ioc, tls);
        boost::beast::error_code ec;
        stream.next_layer().connect(at, ec);
        ASSERT_FALSE(ec) << ec.message();
        if (c.tls) {
            stream.handshake(boost::asio::ssl::stream_base::client, ec);
            ASSERT_FALSE(ec) << ec.message();
            const std::string upgrade =
                "GET /team HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
            // The request is 152 bytes, so at 5 ms apiece it takes at least 0.76 s, well past the
            // bound, with no gap longer than a few milliseconds in between. A timer that began
            // anew with each byte would not catch this; the bound has to cover the whole
            // handshake.
            for (char byte : upgrade) {
                boost::asio::write(stream, boost::asio::buffer(&byte, 1), ec);
                // A failed write is an expected outcome: the server may drop the link halfway. The
                // read below sets ec afresh.
                if (ec) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        // Nothing but the end of the link comes back: no upgrade answer, no wait past the bound.
        char reply[512];
        bool done = false;
        std::size_t got = 0;
        const auto onRead = [&](boost::beast::error_code rec, std::size_t n) {
            done = true;
            ec = rec;
            got = n;
        };
        // The read must be made on the layer the case reached: through TLS once that is up, on the
        // bare TCP socket otherwise.
        if (c.tls) {
            stream.async_read_some(boost::asio::buffer(reply), onRead);
        } else {
            stream.next_layer().async_read_some(boost::asio::buffer(reply), onRead);
        }
        // Returns as soon as the read has finished, so the 10 seconds are spent only when the
        // server holds on to the link.
        ioc.run_for(std::chrono::seconds(10));
        ASSERT_TRUE(done) << "the server kept a stalled handshake";
        // Bytes from the server would finish the read without an error; the failure message then
        // shows what was sent.
        EXPECT_TRUE(ec) << std::string(reply, got);
    }
    // The server still serves.
    const Player a = player("dev-a");
    auto good = tunedLogin(a, "Ann");
    good->send({{"action", "ping"}});
    EXPECT_TRUE(good->expect("pong"));
}

TEST_F(TeamSocketBoundsTest, AFrameTrickledPastItsTimeEndsTheLinkAndSteadyPingsKeepOneOpen) {
    openTuned(5.0, 0.5, std::size_t{1} << 20);
    const Player a = player("dev-a");
    const Player b = player("dev-b");
    auto slow = tunedLogin(b, "Bob");
    // 23 bytes at 60 ms: the ping would be whole after 1.4 s.
    slow->trickle(R"({"action":"ping"})", 60);
    // No frame may mean a time-out or an ended link, so the next check is needed to show that the
    // server ended it and the client did not give up.
    EXPECT_FALSE(slow->read(3.0)) << "the trickled ping was answered";
    EXPECT_TRUE(slow->endedByServer());
    auto steady = tunedLogin(a, "Ann");
    // Four pauses of 150 ms keep the link up for at least 0.6 s, longer than the 0.5 s bound. It
    // lives on because the bound is on a frame being received, not on the age of the link.
    for (int i = 0; i < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        steady->send({{"action", "ping"}});
        ASSERT_TRUE(steady->expect("pong")) << i;
    }
}

}  // namespace team_socket_server_test
}  // namespace m3
