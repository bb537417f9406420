// What the server knows and a request cannot change: whose device is whose, the sessions of an
// account's owner, the player's level, how often a phone code goes out and how many tries it
// has, and which archive is the newer.

#include "tools/m3server/GameServer.h"
#include "tools/m3server/ServiceStore.h"
#include "tools/m3server/tests/ServerTestClient.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace m3 {
namespace server_trust_test {

using nlohmann::json;
using test::HeaderedRequest;
using test::ServerReply;

constexpr std::int64_t kNowMs = 1'700'000'000'000;

// The archive comes back as a JSON string, because requests carry it as a string member. Devices
// logging in for the first time pass an empty UserId, as no account is known to them yet.
std::string archiveOf(const std::string& userId, int orrd, int level) {
    return json{{"UserId", userId}, {"ORRD", orrd}, {"MaxPassLevelId", {{"Value", level}}}}.dump();
}

class ServerTrustTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameServerOptions options;
        options.DataDir = temp.path() / "data";
        auto opened = GameServer::Open(options);
        ASSERT_TRUE(opened) << opened.error();
        server = std::move(opened).value();
        // The clock is pinned before the server starts, so no request sees another time. The phone
        // code tests step it forward from kNowMs to cross the minute and the code's life without
        // waiting.
        server->SetNowMs(kNowMs);
        ASSERT_TRUE(server->Start());
        client = std::make_unique<test::ServerTestClient>(server->CaFile());
    }

    ServerReply send(const std::string& id, const json& request) {
        return client->Send(server->Url(id), request);
    }
    // A reply that does not open, or that has no status, gives -1, which no test here expects. An
    // HTTP failure is recorded without ending the test, so a table of cases runs on to its end.
    std::int32_t statusOf(const std::string& id, const json& request) {
        const ServerReply reply = send(id, request);
        EXPECT_EQ(reply.Http, 200) << id;
        return reply.Json ? reply.Json->value("status", -1) : -1;
    }

    struct Login {
        std::string UserId;
        std::string Token;
        std::string Device;
    };
    // A log-in by device alone: neither a user id nor a token is sent, so the server finds or
    // makes the account from the device id. When the reply does not open, the Login comes back
    // with empty fields.
    Login login(const std::string& device, const std::string& archive = archiveOf("", 0, 1)) {
        json request = HeaderedRequest(device);
        request["archive"] = archive;
        const ServerReply reply = send("login", request);
        EXPECT_EQ(reply.Http, 200);
        if (!reply.Json) return {};
        return {reply.Json->value("user_id", ""), reply.Json->value("session_token", ""), device};
    }
    // The header of a logged-in player. Tests overwrite single members of it to send a device or
    // level that does not match the account.
    json as(const Login& who) const { return HeaderedRequest(who.Device, who.UserId, who.Token); }
    // A probe for a live session: 200 means the server still accepts the token.
    long timestampHttp(const Login& who) { return send("get_server_timestamp", as(who)).Http; }

    // The server appends each code it sends to the sms-codes file in its data folder, and the code
    // is what follows the first space of a line. With no such file the list is empty.
    std::vector<std::string> smsLines() const {
        std::ifstream in(temp.path() / "data" / "sms-codes");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Declared first and so destroyed last: the folder must outlive the server that keeps its data
    // in it.
    plat::test::TempFolder temp;
    std::unique_ptr<GameServer> server;
    std::unique_ptr<test::ServerTestClient> client;
};

TEST_F(ServerTrustTest, ATokenHolderCannotTakeAnotherPlayersDeviceNorEndItsOwnersSessions) {
    const Login owner = login("dev-owner");
    ASSERT_EQ(timestampHttp(owner), 200);  // the owner's session is in use
    const Login other = login("dev-other");

    // Logging in by its own token as the owner's device does not make that device its own.
    json byToken = as(other);
    // The user id and token stay those of the other player; only the device is the owner's.
    byToken["device_id"] = "dev-owner";
    byToken["archive"] = archiveOf("", 0, 1);
    ASSERT_EQ(send("login", byToken).Http, 200);
    json takeover = as(other);
    takeover["device_id"] = "dev-owner";
    takeover["select_user_id"] = other.UserId;
    // The chosen account is the sender's own and its token is good, so the refusal can only rest
    // on the device, which belongs to the owner.
    EXPECT_EQ(send("fix_archive_conflict", takeover).Http, 400);
    EXPECT_EQ(login("dev-owner").UserId, owner.UserId) << "the device still logs in to its owner";

    // The device id is all a device log-in needs: many of them elsewhere leave the owner's session.
    for (int i = 0; i < 3 * PlayerStore::kMaxSessions; ++i) login("dev-owner");
    // The loop opened three times kMaxSessions sessions, so a rule that simply dropped the
    // account's oldest session would have dropped the owner's by now.
    EXPECT_EQ(timestampHttp(owner), 200);

    // The device that logged in to the account itself is bound to it.
    json own = as(other);
    own["select_user_id"] = other.UserId;
    EXPECT_EQ(send("fix_archive_conflict", own).Http, 200);
    EXPECT_EQ(login("dev-other").UserId, other.UserId);
}

TEST_F(ServerTrustTest, TheGiftCodeLevelIsTheKeptArchivesNotTheOneSent) {
    ASSERT_TRUE(server->Services().AddCDKey("VETERAN", "Gold=500", 50));
    const Login novice = login("dev-novice", archiveOf("", 0, 1));
    const Login veteran = login("dev-veteran", archiveOf("", 0, 60));
    struct Case {
        const char* name;
        const Login* who;
        int sentLevel;
        std::int32_t status;
    };
    // The code needs level 50. The novice sends 999 but its archive says 1, so it gets 7; the
    // veteran sends 1 but its archive says 60, so it gets 0. Trusting the sent level would swap
    // both results.
    const Case cases[] = {
        {"a level-1 player that says 999", &novice, 999, 7},
        {"a level-60 player that says 1", &veteran, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json request = as(*c.who);
        request["key"] = "VETERAN";
        request["level"] = c.sentLevel;
        const ServerReply reply = send("cdkey", request);
        ASSERT_TRUE(reply.Json);
        EXPECT_EQ((*reply.Json)["status"], c.status);
        // The refusal also tells the player which level the code needs, not the level the player
        // has or sent.
        if (c.status == 7) {
            EXPECT_EQ((*reply.Json)["level"], 50);
        }
    }
}

TEST_F(ServerTrustTest, APhoneCodeGoesOutOncePerMinuteAndAskingAgainKeepsItsTries) {
    const Login who = login("dev-1");
    json ask = as(who);
    ask["phone_num"] = "+6421555123";
    EXPECT_EQ(statusOf("get_sms_code", ask), 0);
    EXPECT_EQ(statusOf("get_sms_code", ask), 1) << "asked again within the minute";
    ASSERT_EQ(smsLines().size(), 1U);

    json wrong = ask;
    wrong["verify_code"] = "not-a-code";
    // With a verify_code the same request checks a code instead of asking for one. This loop
    // spends every try the number has.
    for (int i = 0; i < ServiceStore::kMaxCodeTries; ++i) EXPECT_EQ(statusOf("get_sms_code", wrong), 3);
    // One second past the resend wait, so a second code may go out while the spent tries are still
    // remembered.
    server->SetNowMs(kNowMs + (ServiceStore::kResendSeconds + 1) * 1000);
    EXPECT_EQ(statusOf("get_sms_code", ask), 0);
    const std::vector<std::string> lines = smsLines();
    ASSERT_EQ(lines.size(), 2U);
    json right = ask;
    right["verify_code"] = lines.back().substr(lines.back().find(' ') + 1);
    // The code sent is the right one from the newest line, and it still gets 3, the answer a wrong
    // one gets. Otherwise asking again each minute would allow endless guessing.
    EXPECT_EQ(statusOf("get_sms_code", right), 3) << "a new code does not give the tries back";

    // Past the code's life the number starts again.
    server->SetNowMs(kNowMs + (ServiceStore::kCodeSeconds + 2 * ServiceStore::kResendSeconds) * 1000);
    // The second code went out at kResendSeconds + 1. Even counted from there, the clock is now
    // kResendSeconds - 1 seconds beyond kCodeSeconds, so both codes have run out.
    EXPECT_EQ(statusOf("get_sms_code", ask), 0);
    right["verify_code"] = smsLines().back().substr(smsLines().back().find(' ') + 1);
    EXPECT_EQ(statusOf("get_sms_code", right), 0);
}

TEST_F(ServerTrustTest, PhoneCodesForManyNumbersAreBoundedByTheMinute) {
    const Login who = login("dev-1");
    // Each n gives a different number, +64215100000 for 0 and +64215100001 for 1, so the wait
    // between codes for one number never comes into play.
    const auto askFor = [&](std::size_t n) {
        json ask = as(who);
        ask["phone_num"] = "+64215" + std::to_string(100000 + n);
        return statusOf("get_sms_code", ask);
    };
    for (std::size_t n = 0; n < ServiceStore::kMaxCodesPerMinute; ++n) EXPECT_EQ(askFor(n), 0) << n;
    // This is one number past the cap. It is refused with status 1, and the line count below shows
    // that no code was written for it.
    EXPECT_EQ(askFor(ServiceStore::kMaxCodesPerMinute), 1);
    EXPECT_EQ(smsLines().size(), ServiceStore::kMaxCodesPerMinute);
    server->SetNowMs(kNowMs + 61 * 1000);
    EXPECT_EQ(askFor(ServiceStore::kMaxCodesPerMinute), 0);
}

TEST_F(ServerTrustTest, AnArchiveOlderThanTheKeptOneIsRefusedWithStatusOne) {
    const Login who = login("dev-1");
    const std::string kept = archiveOf(who.UserId, 3, 60);
    struct Case {
        const char* name;
        int orrd;
        int level;
        std::int32_t status;
    };
    // The revision decides first and the level only breaks a tie: 2 with level 99 loses to the
    // kept 3 with 60, while 4 with level 1 wins. An equal pair is accepted, so sending the same
    // archive twice does no harm.
    const Case cases[] = {
        {"an older revision with fewer levels", 1, 10, 1}, {"an older revision with more levels", 2, 99, 1},
        {"the same revision with fewer levels", 3, 59, 1}, {"the same revision and level", 3, 60, 0},
        {"the same revision with more levels", 3, 61, 0},  {"a newer revision with fewer levels", 4, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted case replaces the kept archive, so it is put back each time. Going from 3/61
        // to 3/60 is a step an upload would refuse, which is why the store is written directly.
        ASSERT_TRUE(server->Store().SaveArchive(who.UserId, kept));
        json request = as(who);
        const std::string sent = archiveOf(who.UserId, c.orrd, c.level);
        request["archive"] = sent;
        EXPECT_EQ(statusOf("upload_archive", request), c.status);
        // The stored text is compared as well as the status: a refused upload must leave the kept
        // archive untouched, and an accepted one must be stored exactly as sent.
        EXPECT_EQ(server->Store().FindUser(who.UserId).value()->Archive, c.status == 0 ? sent : kept);
    }
}

}  // namespace server_trust_test
}  // namespace m3
