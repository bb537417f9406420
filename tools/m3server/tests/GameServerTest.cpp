/*
 * Checks the development game server from the outside: GoogleTest cases send requests to a running
 * GameServer and compare the HTTP code, the opened JSON reply and the state that a later request
 * reveals. For fixture tests, SetUp starts the server on a folder of its own and then builds the
 * client from that server's CA file. Most tests log in first, because the user id and token from
 * that reply authorize the calls that follow. Stored data is usually read back by logging in
 * again, and tests that restart or replace the server reuse the same folder, so accounts must come
 * from disk.
 */
#include "tools/m3server/GameServer.h"

#include "tools/m3server/ServerEndpoints.h"
#include "tools/m3server/tests/ServerStartKit.h"
#include "tools/m3server/tests/ServerTestClient.h"

#include "net/api/MyHttpClient.h"
#include "net/api/ProtoIds.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace m3 {
namespace game_server_test {

using nlohmann::json;
using test::HeaderedRequest;
using test::ServerReply;

// The empty UserId lets one text serve every player: the server takes it as naming nobody, so it
// passes both a first log-in and an upload for an existing account. MaxPassLevelId 3 is the value
// to look for when a test checks which archive was kept.
constexpr const char* kFreshArchive = R"({"UserId":"","ORRD":0,"MaxPassLevelId":3})";

class GameServerTest : public ::testing::Test {
protected:
    // A fatal failure while starting returns from here before the client reads server->CaFile(),
    // and GoogleTest then skips the test body, so no test runs with a null server or client.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::StartServerIn(temp.path() / "data", server));
        client = std::make_unique<test::ServerTestClient>(server->CaFile());
    }

    // The address is asked of the server on each call, so the helper keeps working after a test
    // replaces the server object.
    ServerReply send(const std::string& id, const json& request) {
        return client->Send(server->Url(id), request);
    }

    // The two values that authorize later requests, beside the whole reply for tests that check
    // other members. After a failed log-in all three are empty.
    struct Login {
        std::string UserId;
        std::string Token;
        json Reply;
    };
    // Logs in by device, or by token when one is given, and leaves the header's user id empty. It
    // returns a value, so it can't use the ASSERT macros, which need a void function: a bad reply
    // is recorded as a failure and the test goes on with an empty Login. A test that can't go on
    // without an account has to check UserId itself.
    Login login(const std::string& device, const std::string& archive = kFreshArchive,
                const std::string& token = "") {
        json request = HeaderedRequest(device, "", token);
        request["archive"] = archive;
        request["ab"] = {{"piece_type", ""}};
        const ServerReply reply = send("login", request);
        EXPECT_EQ(reply.Http, 200) << reply.Body.substr(0, 200);
        if (!reply.Json) {
            ADD_FAILURE() << "log-in reply does not open";
            return {};
        }
        // value() turns a missing member into an empty string instead of throwing, so a reply
        // without an id or token shows up in the caller's comparisons.
        return {reply.Json->value("user_id", ""), reply.Json->value("session_token", ""), *reply.Json};
    }
    // Builds the request without sending it, so that a test can still change it. The device is
    // dev-1 whoever the player is; the archive tests use it for a player who logged in on dev-a,
    // and the accepted cases there show that user id and token decide, not the device.
    json upload(const Login& who, const std::string& archive) {
        json request = HeaderedRequest("dev-1", who.UserId, who.Token);
        request["archive"] = archive;
        return request;
    }

    // Members are destroyed in reverse order: the client goes first, then the server, and the
    // folder last. Keep this declared first, or the folder would be removed while the server still
    // has its data there.
    plat::test::TempFolder temp;
    std::unique_ptr<GameServer> server;
    std::unique_ptr<test::ServerTestClient> client;
};

TEST_F(GameServerTest, RouterListsEveryEndpointAtItsOwnAddress) {
    const ServerReply reply = send("GetRouter", HeaderedRequest("dev-1"));
    ASSERT_EQ(reply.Http, 200);
    ASSERT_TRUE(reply.Json);
    EXPECT_EQ((*reply.Json)["status"], 0);
    // A set gives a comparison that ignores order and catches both a missing and an extra
    // endpoint. It would not catch a key listed twice.
    std::set<std::string> keys;
    for (const json& entry : (*reply.Json)["router_list"]) {
        const std::string key = entry["key"];
        keys.insert(key);
        EXPECT_EQ(entry["url"], server->Url(key));
        if (key == "websocket") {
            // rfind with position 0 can match only at the start, so this is a prefix test; the
            // port after the colon is left open because it differs between runs.
            EXPECT_EQ(std::string(entry["url"]).rfind("wss://127.0.0.1:", 0), 0U);
            continue;
        }
        EXPECT_TRUE(FindProtoId(key)) << key << " is not a request id of the game";
    }
    std::set<std::string> expected{"websocket"};  // the team socket, beside the request ids
    // The expected keys come from the server's own endpoint table, so a new endpoint needs no
    // change here, but its id must be one that FindProtoId knows.
    for (const Endpoint& endpoint : ServerEndpoints()) expected.insert(std::string(endpoint.Id));
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(send("no_such_id", HeaderedRequest("dev-1")).Http, 404);
}

TEST_F(GameServerTest, TheUpdateCheckAnswersTheClientsOwnVersionSoNothingIsFetched) {
    json request = HeaderedRequest("dev-1");
    request["res_version"] = "7";
    const ServerReply reply = send("hot_update_check", request);
    ASSERT_EQ(reply.Http, 200);
    ASSERT_TRUE(reply.Json);
    EXPECT_EQ((*reply.Json)["status"], 0);
    EXPECT_EQ((*reply.Json)["res_version"], "7");
    EXPECT_EQ((*reply.Json)["is_force_update"], false);
    EXPECT_EQ((*reply.Json)["url"], "");
    // Only res_version changes between rounds, so each 400 is due to it. Seventeen nines are just
    // under 10^17, which a 64-bit integer could hold, so that case needs a tighter bound than
    // integer overflow.
    for (const json& bad : {json(nullptr), json(""), json("1x"), json("-3"), json(std::string(17, '9'))}) {
        request["res_version"] = bad;
        EXPECT_EQ(send("hot_update_check", request).Http, 400) << bad.dump();
    }
}

TEST_F(GameServerTest, ANewDeviceGetsAnAccountHoldingItsArchiveAndKeepsIt) {
    // The clock is set before the log-in because the account's creation time is taken from it.
    server->SetNowMs(1'700'000'123'999);
    const Login first = login("dev-1");
    ASSERT_FALSE(first.UserId.empty());
    EXPECT_EQ(first.Reply["is_newuser"], true);
    EXPECT_EQ(first.Reply["archive"], kFreshArchive);
    EXPECT_EQ(first.Reply["openudid"], "dev-1");
    // Seconds, cut and not rounded: 1,700,000,123,999 ms gives 1,700,000,123, while rounding would
    // give 1,700,000,124. The 999 in the clock value is there to tell the two apart.
    EXPECT_EQ(first.Reply["created_at"], 1'700'000'123);
    EXPECT_EQ(first.Reply["ab"]["piece_type"], "A");
    // The token travels as text with two characters for each of its bytes.
    EXPECT_EQ(first.Token.size(), 2 * PlayerStore::kTokenBytes);

    // By device again: the same account, a new session.
    const Login again = login("dev-1", R"({"UserId":"","ORRD":0,"MaxPassLevelId":9})");
    EXPECT_EQ(again.UserId, first.UserId);
    EXPECT_EQ(again.Reply["is_newuser"], false);
    EXPECT_EQ(again.Reply["archive"], kFreshArchive) << "a log-in does not overwrite the kept archive";
    EXPECT_NE(again.Token, first.Token);

    // By token from another device: the token's account, the token itself, the device on file.
    const Login elsewhere = login("dev-2", kFreshArchive, first.Token);
    // first.Token still opens the account although the second log-in handed out another one, so a
    // new session does not end an older one. dev-2 is sent here for the first time, which shows
    // that a known token is looked at before the device.
    EXPECT_EQ(elsewhere.UserId, first.UserId);
    EXPECT_EQ(elsewhere.Token, first.Token);
    EXPECT_EQ(elsewhere.Reply["openudid"], "dev-1");

    // A token no account holds falls back to the device.
    const Login unknown = login("dev-3", kFreshArchive, std::string(64, 'f'));
    EXPECT_NE(unknown.UserId, first.UserId);
    EXPECT_EQ(unknown.Reply["is_newuser"], true);
}

TEST_F(GameServerTest, UploadKeepsTheArchiveTextAsSent) {
    const Login who = login("dev-1");
    // Spaces, a line break, unsorted members and an escaped letter would all change if the server
    // parsed the archive and wrote it out again. The exact comparison below therefore holds only
    // if the text itself is stored.
    const std::string archive =
        "{ \"MaxPassLevelId\" : 12,\n \"UserId\":\"" + who.UserId + "\", \"Name\":\"\\u00e9\" }";
    const ServerReply reply = send("upload_archive", upload(who, archive));
    ASSERT_EQ(reply.Http, 200) << reply.Body;
    EXPECT_EQ((*reply.Json)["status"], 0);
    // Reading back by log-in works because a log-in answers the kept archive and ignores the one
    // it sends, here kFreshArchive.
    EXPECT_EQ(login("dev-1").Reply["archive"], archive);
}

TEST_F(GameServerTest, RequestsNeedTheNamedPlayersToken) {
    const Login alice = login("dev-a");
    const Login bob = login("dev-b");
    struct Case {
        const char* name;
        std::string userId;
        std::string token;
        long http;
    };
    // The last case differs from the others only in its id and token, so its 200 proves that the
    // request is otherwise well formed and the 401s come from the player check. Both halves must
    // match: a valid token with an empty or foreign user id is refused too.
    const Case cases[] = {
        {"no token", alice.UserId, "", 401},
        {"a token no one holds", alice.UserId, std::string(64, '0'), 401},
        {"another player's token", alice.UserId, bob.Token, 401},
        {"no player named", "", alice.Token, 401},
        {"a player who does not exist", "999999999", alice.Token, 401},
        {"the player's own token", alice.UserId, alice.Token, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The three ids share one request. The archive matters to the upload, and the award sync
        // is sent without a clist, which the server accepts as a report of nothing.
        for (const char* id : {"get_server_timestamp", "upload_archive", "sync_award_payback"}) {
            SCOPED_TRACE(id);
            json request = HeaderedRequest("dev-a", c.userId, c.token);
            request["archive"] = kFreshArchive;
            EXPECT_EQ(send(id, request).Http, c.http);
        }
    }
}

TEST_F(GameServerTest, ArchivesThatAreNotTheirPlayersAreRefused) {
    const Login alice = login("dev-a");
    const Login bob = login("dev-b");
    struct Case {
        const char* name;
        // Held as JSON and not as a string, so that a case can send a number or null in the
        // archive's place.
        json archive;
        long http;
    };
    // The two accepted archives come last, so the check after the loop can tell which one was
    // kept. The ten thousand nested lists take only 20,000 bytes, far below the 2 MiB limit, so
    // size does not stop them. The oversized archive passes the limit by the few bytes around its
    // padding and gets 400, not the 413 that an oversized body gets.
    const Case cases[] = {
        {"a number", 12, 400},
        {"no archive", nullptr, 400},
        {"not JSON", "{UserId:", 400},
        {"a JSON list", "[1,2]", 400},
        {"a UserId that is a number", R"({"UserId":5})", 400},
        {"another player's", R"({"UserId":")" + bob.UserId + R"("})", 400},
        {"nesting without end", std::string(10000, '[') + std::string(10000, ']'), 400},
        {"larger than 2 MiB", R"({"UserId":"","Pad":")" + std::string(kMaxArchiveBytes, 'x') + R"("})", 400},
        {"no player named", R"({"MaxPassLevelId":3})", 200},
        {"its own", R"({"UserId":")" + alice.UserId + R"(","MaxPassLevelId":3})", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // upload() takes only text, so it is given an empty archive here and the case's JSON value
        // replaces it on the next line.
        json request = upload(alice, "");
        request["archive"] = c.archive;
        EXPECT_EQ(send("upload_archive", request).Http, c.http);
    }
    // Had a refused archive been stored, or the last accepted one not, this text would differ.
    EXPECT_EQ(login("dev-a").Reply["archive"], R"({"UserId":")" + alice.UserId + R"(","MaxPassLevelId":3})");

    // A new account keeps no archive of another player.
    json request = HeaderedRequest("dev-new");
    request["archive"] = R"({"UserId":")" + bob.UserId + R"("})";
    EXPECT_EQ(send("login", request).Http, 400);
}

TEST_F(GameServerTest, MalformedRequestsAreRefusedAndTheNextIsAnswered) {
    // Packs a request as the game's client does. With it a case can hold a faulty header inside a
    // good envelope, and the refusal is then about the header and not the packing.
    const auto envelopeOf = [](const json& request) { return MyHttpClient::EnvelopeBody(request.dump()); };
    json priorityText = HeaderedRequest("dev-1");
    priorityText["Priority"] = "2";
    json priorityThree = HeaderedRequest("dev-1");
    priorityThree["Priority"] = 3;
    json noPriority = HeaderedRequest("dev-1");
    noPriority.erase("Priority");
    json deviceNumber = HeaderedRequest("dev-1");
    deviceNumber["device_id"] = 7;
    json timeText = HeaderedRequest("dev-1");
    timeText["client_time"] = "now";
    json ageText = HeaderedRequest("dev-1");
    ageText["fb_age"] = "old";
    json tokenNumber = HeaderedRequest("dev-1");
    tokenNumber["session_token"] = 1;
    json longCountry = HeaderedRequest("dev-1");
    // One byte past the bound, the smallest length that must be refused.
    longCountry["country"] = std::string(GameServer::kMaxHeaderTextBytes + 1, 'x');
    // 17 MiB of one letter packs into a small body.
    const std::string bomb = R"({"Priority":2,"x":")" + std::string(std::size_t{17} << 20, 'a') + R"("})";
    struct Case {
        const char* name;
        std::string body;
        long http;
    };
    // The cases go inward layer by layer: the raw body, the envelope, the packed payload, then
    // single header members. The payload of 17 x 1,048,576 = 17,825,792 letters passes the 16 MiB
    // unpacking limit of 16,777,216, yet its packed body stays under the 4 MiB body limit, hence
    // 400 and not 413.
    const Case cases[] = {
        {"empty body", "", 400},
        {"not JSON", "{payload", 400},
        {"an envelope list", R"(["x"])", 400},
        {"a payload that is a number", R"({"payload":5})", 400},
        {"a member beside the payload", R"({"payload":"x","more":1})", 400},
        {"a payload that is not Base64", R"({"payload":"%%%%"})", 400},
        {"a payload of a JSON list", "{\"payload\":\"" + MyHttpClient::GZipCompressString("[1]") + "\"}",
         400},
        {"a payload that unpacks past 16 MiB",
         "{\"payload\":\"" + MyHttpClient::GZipCompressString(bomb) + "\"}", 400},
        {"Priority as text", envelopeOf(priorityText), 400},
        {"Priority 3", envelopeOf(priorityThree), 400},
        {"no Priority", envelopeOf(noPriority), 400},
        {"a device id that is a number", envelopeOf(deviceNumber), 400},
        {"a client time that is text", envelopeOf(timeText), 400},
        {"an age that is text", envelopeOf(ageText), 400},
        {"a token that is a number", envelopeOf(tokenNumber), 400},
        {"a header text past its bound", envelopeOf(longCountry), 400},
        {"a body past 4 MiB", std::string(GameServer::kMaxBodyBytes + 1, ' '), 413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Post sends the bytes as they are, whereas Send would wrap them into a proper envelope
        // and hide the malformed ones.
        EXPECT_EQ(client->Post(server->RouterUrl(), c.body).Http, c.http);
        // A good request after each bad one shows that the refusal left the server able to answer,
        // also after the 413 body that it turns down before reading.
        const ServerReply next = send("GetRouter", HeaderedRequest("dev-1"));
        EXPECT_EQ(next.Http, 200);
        EXPECT_TRUE(next.Json);
    }
}

TEST_F(GameServerTest, EachFaultSpoilsTheAnswersOfItsIdOnly) {
    const Login who = login("dev-1");
    const json request = HeaderedRequest("dev-1", who.UserId, who.Token);
    // Makes a check that the reply opens and carries this status. The inner lambda copies the
    // status because it is called after this function has returned.
    const auto opensWith = [](std::int32_t status) {
        return [status](const ServerReply& r) { return r.Json && (*r.Json)["status"] == status; };
    };
    struct Case {
        const char* name;
        GameServerFault fault;
        long http;
        // May be null, as for the redirect, where the loop then checks only the HTTP code and the
        // Location.
        std::function<bool(const ServerReply&)> body;
    };
    // HttpStatus changes only the HTTP code and Status only the member inside the reply, so HTTP
    // 503 can carry a body with status 0 or 500. Edit runs before Status is applied, so the edited
    // reply still ends with status 3. Each body check proves the particular kind of damage, not
    // merely that the reply fails to open.
    const Case cases[] = {
        {"HTTP 503", {.HttpStatus = 503}, 503, opensWith(0)},
        {"HTTP 201", {.HttpStatus = 201}, 201, opensWith(0)},
        {"HTTP 418", {.HttpStatus = 418}, 418, opensWith(0)},
        {"garbled",
         {.Body = ReplyBodyFault::Garbled},
         200,
         [](const ServerReply& r) { return !r.Body.empty() && !MyHttpClient::GZipDecompressString(r.Body); }},
        {"empty", {.Body = ReplyBodyFault::Empty}, 200, [](const ServerReply& r) { return r.Body.empty(); }},
        {"quoted",
         {.Body = ReplyBodyFault::Quoted},
         200,
         [](const ServerReply& r) {
             // The length test comes first so that the two quotes are separate characters with
             // something between them; what is left without them must be a normal reply.
             return r.Body.size() > 2 && r.Body.front() == '"' && r.Body.back() == '"' &&
                    test::ServerTestClient::Open(r.Body.substr(1, r.Body.size() - 2));
         }},
        {"wrong types",
         {.Body = ReplyBodyFault::WrongTypes},
         200,
         [](const ServerReply& r) {
             return r.Json && (*r.Json)["status"] == "0" && (*r.Json)["server_timestamp"].is_string();
         }},
        {"huge",
         {.Body = ReplyBodyFault::Huge},
         200,
         [](const ServerReply& r) {
             // The reply is const, so the quotes are erased from a copy. The size is measured on
             // the body as received, quotes included, while the copy shows that a valid reply is
             // inside.
             std::string bare = r.Body;
             std::erase(bare, '"');
             return r.Body.size() > GameServer::kHugeReplyBytes && test::ServerTestClient::Open(bare);
         }},
        {"truncated gzip",
         {.Body = ReplyBodyFault::TruncatedGzip},
         200,
         [](const ServerReply& r) {
             const auto opened = MyHttpClient::GZipDecompressString(r.Body);
             // The error has to mention gzip: the outer layer must still decode and only the
             // compressed data inside be cut short.
             return !r.Body.empty() && !opened && opened.error().find("gzip") != std::string::npos;
         }},
        {"redirect to itself", {.Body = ReplyBodyFault::RedirectToSelf}, 302, nullptr},
        {"status 7", {.Status = 7}, 200, opensWith(7)},
        {"status 500 over HTTP 503", {.HttpStatus = 503, .Status = 500}, 503, opensWith(500)},
        {"edited, then its status set",
         {.Status = 3, .Edit = [](json& reply) { reply["server_timestamp"] = "made up"; }},
         200,
         [](const ServerReply& r) {
             return r.Json && (*r.Json)["status"] == 3 && (*r.Json)["server_timestamp"] == "made up";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->SetFault("get_server_timestamp", c.fault);
        const ServerReply spoiled = send("get_server_timestamp", request);
        EXPECT_EQ(spoiled.Http, c.http);
        if (c.body) {
            EXPECT_TRUE(c.body(spoiled)) << spoiled.Body.substr(0, 100);
        }
        // The client has to hand the 302 back without following it; following would ask the same
        // faulty address again and again.
        if (c.fault.Body == ReplyBodyFault::RedirectToSelf) {
            EXPECT_EQ(spoiled.Location, server->Url("get_server_timestamp"));
        }
        // Sent while the fault is still set, so a fault that leaked to another id would show here.
        const ServerReply other = send("GetRouter", request);
        EXPECT_EQ(other.Http, 200);
        EXPECT_TRUE(opensWith(0)(other));
        // Ends this case's fault before the same id is asked again; the clean answer that follows
        // shows that nothing of it remains for the next case.
        server->ClearFaults();
        EXPECT_TRUE(opensWith(0)(send("get_server_timestamp", request)));
    }
}

TEST_F(GameServerTest, AFaultWithACountSpoilsThatManyAnswers) {
    const json request = HeaderedRequest("dev-1");
    // Times counts answers: the first two requests use it up and the third gets the normal 200
    // without ClearFaults.
    server->SetFault("GetRouter", {.HttpStatus = 503, .Times = 2});
    EXPECT_EQ(send("GetRouter", request).Http, 503);
    EXPECT_EQ(send("GetRouter", request).Http, 503);
    EXPECT_EQ(send("GetRouter", request).Http, 200);
}

TEST_F(GameServerTest, ASpoiledAnswerStillActsOnTheRequest) {
    const Login who = login("dev-1");
    server->SetFault("upload_archive", {.Body = ReplyBodyFault::Garbled});
    const std::string archive = R"({"UserId":"","MaxPassLevelId":40})";
    EXPECT_FALSE(send("upload_archive", upload(who, archive)).Json);
    // The player only saw a garbled reply, but the new archive is there. A client that repeats an
    // upload after a bad answer is thus repeating one that already took effect.
    EXPECT_EQ(login("dev-1").Reply["archive"], archive);
}

TEST_F(GameServerTest, ADelayedAnswerWaitsUntilTheServerStops) {
    server->SetFault("GetRouter", {.Delay = std::chrono::minutes(10)});
    std::atomic<bool> stopping{false};
    // The stop needs its own thread because send() below blocks this one until the answer or the
    // end of the connection.
    std::thread stopper([&] {
        // Only orders the stop after the request: the answer itself would wait ten minutes.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stopping = true;
        server->Stop();
    });
    const ServerReply reply = send("GetRouter", HeaderedRequest("dev-1"));
    // Read before the join. The flag is set before Stop(), so it is true if the stop released the
    // request; after the join it would be true even for an answer that came at once.
    const bool answeredAfterTheStop = stopping;
    stopper.join();
    EXPECT_TRUE(answeredAfterTheStop);
    EXPECT_FALSE(server->IsRunning());
    // The interrupted request must reach a final result, so a caller waiting on it is not left
    // hanging.
    EXPECT_NE(reply.Result, plat::WebResult::InProgress);
}

TEST_F(GameServerTest, ARestartOnTheSamePortKeepsPlayersAndTokens) {
    const Login who = login("dev-1");
    const std::string archive = R"({"UserId":")" + who.UserId + R"(","MaxPassLevelId":7})";
    ASSERT_EQ(send("upload_archive", upload(who, archive)).Http, 200);
    // Taken while the server runs, to ask for the same port again at both later starts.
    const int port = server->Port();
    server->Stop();
    EXPECT_EQ(send("GetRouter", HeaderedRequest("dev-1")).Http, 0) << "nothing listens while stopped";
    auto restarted = server->Start(port);
    ASSERT_TRUE(restarted) << restarted.error();
    EXPECT_EQ(restarted.value(), port);

    // The device is a new one, so only the token issued before the stop can lead to this account.
    const Login back = login("dev-other", kFreshArchive, who.Token);
    EXPECT_EQ(back.UserId, who.UserId);
    EXPECT_EQ(back.Reply["archive"], archive);

    // A new server on the same folder knows the player as well.
    server.reset();
    // The old server is destroyed before the new one opens, which frees both the folder and the
    // port. The path must be the one SetUp used, or the log-in at the end would make a new player.
    GameServerOptions options;
    options.DataDir = temp.path() / "data";
    auto reopened = GameServer::Open(options);
    ASSERT_TRUE(reopened) << reopened.error();
    server = std::move(reopened).value();
    // The client still holds the CA file of the first server and is not rebuilt, so the log-in
    // below also relies on that file suiting the reopened server.
    ASSERT_TRUE(server->Start(port));
    EXPECT_EQ(login("dev-1").UserId, who.UserId);
}

TEST_F(GameServerTest, ServerTimeIsTheServersClockInMilliseconds) {
    const Login who = login("dev-1");
    server->SetNowMs(1'700'000'000'999);
    const ServerReply reply = send("get_server_timestamp", HeaderedRequest("dev-1", who.UserId, who.Token));
    ASSERT_TRUE(reply.Json);
    // The 999 ms must survive here, unlike in created_at, which is cut to seconds.
    EXPECT_EQ((*reply.Json)["server_timestamp"], 1'700'000'000'999);
}

TEST_F(GameServerTest, AwardSyncMarksTheReportedAwardsAndListsTheRest) {
    const Login alice = login("dev-a");
    const Login bob = login("dev-b");
    auto first = server->Store().QueueAward(alice.UserId, "Gold=100", "compensation", 1);
    auto second = server->Store().QueueAward(alice.UserId, "Heart=1+Gold=5", "apology", 2);
    auto bobs = server->Store().QueueAward(bob.UserId, "Gold=1", "compensation", 3);
    ASSERT_TRUE(first && second && bobs);
    // Reports the given awards as received and returns the ids still listed. The vectors are
    // compared in order, so the list must follow the order of queueing. Like login(), it returns a
    // value and so records failures without stopping.
    const auto sync = [&](const std::vector<std::string>& ids) {
        json request = HeaderedRequest("dev-a", alice.UserId, alice.Token);
        request["clist"] = json::array();
        for (const std::string& id : ids) request["clist"].push_back({{"id", id}});
        const ServerReply reply = send("sync_award_payback", request);
        EXPECT_EQ(reply.Http, 200);
        std::vector<std::string> listed;
        if (reply.Json)
            for (const json& award : (*reply.Json)["slist"]) {
                EXPECT_EQ(award["status"], 0);
                listed.push_back(award["id"]);
            }
        return listed;
    };
    // An empty report marks nothing, so both awards are listed; later calls build on what the
    // earlier ones marked.
    EXPECT_EQ(sync({}), (std::vector<std::string>{first.value(), second.value()}));
    // Bob's id in Alice's report changes nothing of Bob's.
    EXPECT_EQ(sync({first.value(), bobs.value()}), (std::vector<std::string>{second.value()}));
    EXPECT_EQ(sync({first.value()}), (std::vector<std::string>{second.value()}))
        << "a replay changes nothing";
    // Read from the store directly, because Alice's replies list only her own awards and couldn't
    // show a change to Bob's.
    auto bobsLeft = server->Store().PendingAwards(bob.UserId);
    ASSERT_TRUE(bobsLeft);
    ASSERT_EQ(bobsLeft.value().size(), 1U);
    EXPECT_EQ(bobsLeft.value()[0].Award, "Gold=1");

    // Wrong at three depths: clist is not a list, its entry is not an object, and the entry's id
    // is not text.
    for (const json& bad : {json(5), json::array({5}), json::array({{{"id", 5}}})}) {
        json request = HeaderedRequest("dev-a", alice.UserId, alice.Token);
        request["clist"] = bad;
        EXPECT_EQ(send("sync_award_payback", request).Http, 400) << bad.dump();
    }
}

TEST_F(GameServerTest, ResolvingAConflictBindsANewDeviceThatLoggedInToTheTokensPlayer) {
    const Login alice = login("dev-a");
    json request = HeaderedRequest("dev-new", alice.UserId, alice.Token);
    request["select_user_id"] = alice.UserId;
    // The token and the chosen player are both right, so the refusal is due to the device alone.
    // The same request succeeds below once dev-new has logged in.
    EXPECT_EQ(send("fix_archive_conflict", request).Http, 400) << "a device that never logged in";
    login("dev-new", kFreshArchive, alice.Token);  // the game's data, its token among it, on a new phone
    request["select_user_id"] = "100999";
    EXPECT_EQ(send("fix_archive_conflict", request).Http, 400) << "only the token's player can be chosen";
    request["select_user_id"] = alice.UserId;
    EXPECT_EQ(send("fix_archive_conflict", request).Http, 200);
    // Sent without a token, so only the new binding can lead dev-new to Alice's account. Before
    // it, a log-in by token left the device on file as it was.
    const Login after = login("dev-new");
    EXPECT_EQ(after.UserId, alice.UserId);
    EXPECT_EQ(after.Reply["openudid"], "dev-new");
}

// In the conflict the device's archive names another player, or none: the token names the chooser.
TEST_F(GameServerTest, TheConflictChoiceActsForThePlayerOfTheTokenWhateverTheHeaderNames) {
    const Login alice = login("dev-a");
    const Login bob = login("dev-b");
    struct Case {
        const char* name;
        std::string headerUserId;
        std::string token;
        long http;
    };
    // The code tells the two refusals apart: 401 when the token belongs to nobody, 400 when it
    // belongs to a player other than the one chosen. The accepted cases repeat the same choice on
    // one device, so choosing again must succeed as well.
    const Case cases[] = {
        {"the header names the device archive's other player", bob.UserId, alice.Token, 200},
        {"the header names no player", "", alice.Token, 200},
        {"the header names a player who does not exist", "999999999", alice.Token, 200},
        {"no token", alice.UserId, "", 401},
        {"a token no one holds", alice.UserId, std::string(64, '0'), 401},
        {"another player's token: that player cannot choose alice", alice.UserId, bob.Token, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Alice's own device: a device that never logged in to either player is refused anyway.
        json request = HeaderedRequest("dev-a", c.headerUserId, c.token);
        request["select_user_id"] = alice.UserId;
        EXPECT_EQ(send("fix_archive_conflict", request).Http, c.http);
    }
}

TEST_F(GameServerTest, RequestsAreRecordedWithoutTheirTokens) {
    const Login who = login("dev-1");
    // Drops the log-in's own record, so that the entries below start at index 0.
    server->ClearRequests();
    json request = HeaderedRequest("dev-1", who.UserId, who.Token);
    send("get_server_timestamp", request);
    client->Post(server->Url("upload_archive"), "not an envelope");
    const std::vector<GameServerRequest> seen = server->Requests();
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].Id, "get_server_timestamp");
    EXPECT_EQ(seen[0].HttpStatus, 200);
    EXPECT_EQ(seen[0].Status, 0);
    EXPECT_TRUE(seen[0].TokenSent);
    // The token is taken out of the recorded request, and TokenSent keeps the fact that one was
    // sent.
    EXPECT_FALSE(seen[0].Request.contains("session_token"));
    EXPECT_EQ(seen[0].Request["device_id"], "dev-1");
    EXPECT_EQ(seen[0].Refusal, "");
    EXPECT_EQ(seen[1].Id, "upload_archive");
    EXPECT_EQ(seen[1].HttpStatus, 400);
    // The body never opened, so there is no request to record; the id is still known because it
    // comes from the address.
    EXPECT_TRUE(seen[1].Request.is_null());
    EXPECT_FALSE(seen[1].Refusal.empty());

    // Three more than the limit, on top of the two already recorded, so the record has to drop
    // entries to stay at its bound.
    for (std::size_t i = 0; i < GameServer::kMaxRecorded + 3; ++i)
        send("GetRouter", HeaderedRequest("dev-1"));
    EXPECT_EQ(server->Requests().size(), GameServer::kMaxRecorded);
}

TEST_F(GameServerTest, TheLogNamesNoTokenNorArchive) {
    std::vector<std::string> lines;
    std::mutex linesMutex;
    // The log callback is an option of Open(), so the server from SetUp has to give up the folder
    // to one opened with the callback.
    server.reset();
    GameServerOptions options;
    options.DataDir = temp.path() / "data";
    options.Log = [&](const std::string& line) {
        std::lock_guard lock(linesMutex);
        lines.push_back(line);
    };
    auto opened = GameServer::Open(options);
    ASSERT_TRUE(opened);
    server = std::move(opened).value();
    ASSERT_TRUE(server->Start());
    const Login who = login("dev-1", R"({"UserId":"","Secret":"archive-words"})");
    send("upload_archive", upload(who, R"({"UserId":"","Secret":"archive-words"})"));
    client->Post(server->RouterUrl(), std::string(GameServer::kMaxBodyBytes + 1, ' '));
    // A refusal before reading is logged once its answer is out, so it may come a little later.
    for (int i = 0; i < 500; ++i) {
        {
            // The inner block releases the lock before the sleep, so the callback can add its line
            // meanwhile. The wait lasts at most 500 x 10 ms, about five seconds.
            std::lock_guard lock(linesMutex);
            if (lines.size() >= 3) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard lock(linesMutex);
    // Fatal, because lines[2] is read below.
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_NE(lines[0].find("id=login http=200 status=0"), std::string::npos) << lines[0];
    EXPECT_NE(lines[2].find("http=413"), std::string::npos) << lines[2];
    for (const std::string& line : lines) {
        // If the log-in had failed, the token would be empty, and find() locates an empty string
        // at position 0, so this check would fail and not pass by accident.
        EXPECT_EQ(line.find(who.Token), std::string::npos) << line;
        EXPECT_EQ(line.find("archive-words"), std::string::npos) << line;
        EXPECT_EQ(line.find("dev-1"), std::string::npos) << line;
    }
}

TEST(GameServerOpenTest, ADataPathThatIsNotAFolderIsRefused) {
    plat::test::TempFolder temp;
    // The stream is a temporary, closed at the end of the statement, so the file is on disk before
    // Open() looks at it.
    std::ofstream(temp.path() / "file") << "x";
    GameServerOptions options;
    options.DataDir = temp.path() / "file";
    auto opened = GameServer::Open(options);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().find("not a folder"), std::string::npos);
    // Two missing levels, so the parent folder has to be made as well.
    options.DataDir = temp.path() / "a" / "b";
    EXPECT_TRUE(GameServer::Open(options)) << "a missing folder is made";
}

}  // namespace game_server_test
}  // namespace m3
