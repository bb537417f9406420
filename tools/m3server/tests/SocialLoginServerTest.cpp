// Binding a social account on the development server: a log-in binds an identity only with the
// credential signed by the data folder's key, and a later device that proves the identity reaches
// the same account; the credential is never recorded or logged; the social-token command signs
// with the same key, also while the server runs.

#include "tools/m3server/GameServer.h"
#include "tools/m3server/SocialCredential.h"
#include "tools/m3server/tests/GameClientKit.h"
#include "tools/m3server/tests/ServerTestClient.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace social_login_server_test {

using namespace m3;
using namespace m3::test;
using nlohmann::json;

// What one log-in answered. A default-made one, with an empty userId, stands for a reply that was
// not JSON.
struct LoggedIn {
    std::string userId;
    // True only when this very log-in made the binding; repeating the same proof gives false.
    bool firstBind = false;
};

// Runs a server on a fresh data folder with a hand-set clock. Tests sign with key(), wrap the
// result with proof() and pass it to logIn(), then compare the user ids that come back.
class SocialLoginServerTest : public ::testing::Test {
protected:
    // The data folder set here must stay the one key() reads, or no credential signed by a test
    // would check. The client comes last because it is given the CA file of the server just
    // started.
    SocialLoginServerTest() {
        GameServerOptions options;
        options.DataDir = temp.path() / "data";
        // Keeps every line the server logs, so that logged() can search them for a credential.
        options.Log = [this](const std::string& line) {
            std::lock_guard lock(mutex);
            logLines.push_back(line);
        };
        server = std::move(GameServer::Open(options)).value();
        server->SetNowMs(test::kWednesday8Ms);
        server->Start().value();
        client = std::make_unique<ServerTestClient>(server->CaFile());
    }
    std::string key() { return SocialCredential::KeyOf(temp.path() / "data").value(); }

    // Lays the social fields over an ordinary log-in request; an empty object gives a plain
    // log-in. A missing answer field falls back to "" or false, so callers check that userId is
    // not empty before they compare it.
    LoggedIn logIn(const std::string& device, const json& social) {
        json request = HeaderedRequest(device);
        request["archive"] = test::kFreshArchiveText;
        for (const auto& [name, value] : social.items()) request[name] = value;
        const ServerReply reply = client->Send(server->Url("login"), request);
        EXPECT_TRUE(reply.Json) << reply.Http;
        // EXPECT_TRUE does not stop the function, so this return keeps the next line from reading
        // an absent body.
        if (!reply.Json) return {};
        return {reply.Json->value("user_id", ""), reply.Json->value("first_bind_social", false)};
    }
    // Signs and checks nothing itself: the credential goes in as given, which lets the refusal
    // cases pair an id with a wrong one.
    json proof(const std::string& kind, const std::string& id, const std::string& credential) {
        return {{"social_type", kind}, {"social_id", id}, {"social_token", credential}};
    }
    bool logged(const std::string& part) {
        std::lock_guard lock(mutex);
        for (const std::string& line : logLines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Declared before the server and client, so it is destroyed after them and the data folder
    // outlasts both.
    plat::test::TempFolder temp;
    std::unique_ptr<GameServer> server;
    std::unique_ptr<ServerTestClient> client;
    // Guards logLines, which the server's log callback appends to and logged() reads.
    std::mutex mutex;
    std::vector<std::string> logLines;
};

// Follows one credential through first use, repeated use, and use from a device that already has
// an account of its own.
TEST_F(SocialLoginServerTest, AProvenIdentityBindsAndASecondDeviceProvingItReachesTheSameAccount) {
    const std::string credential = SocialCredential::Sign(key(), "facebook", "fb-100");
    const LoggedIn first = logIn("device-a", proof("facebook", "fb-100", credential));
    ASSERT_FALSE(first.userId.empty());
    EXPECT_TRUE(first.firstBind);
    const LoggedIn again = logIn("device-a", proof("facebook", "fb-100", credential));
    EXPECT_EQ(again.userId, first.userId);
    EXPECT_FALSE(again.firstBind);

    // Device-b must first own a different account; otherwise reaching first.userId on the next
    // log-in would not show that the proof moved it.
    const std::string own = logIn("device-b", json::object()).userId;
    ASSERT_NE(own, first.userId);
    EXPECT_EQ(logIn("device-b", proof("facebook", "fb-100", credential)).userId, first.userId);
    // The device stays moved: a plain log-in of it reaches the bound account from now on.
    EXPECT_EQ(logIn("device-b", json::object()).userId, first.userId);

    // The requests the server kept must lack the field altogether, not just hold it blanked.
    for (const GameServerRequest& seen : server->Requests())
        EXPECT_FALSE(seen.Request.contains("social_token"));
    EXPECT_FALSE(logged(credential));
}

TEST_F(SocialLoginServerTest, AnUnprovenIdentityBindsNothing) {
    const std::string key_ = key();
    // Binds apple/ap-1 up front, so a case that wrongly passed for this identity would show up as
    // this user id.
    const std::string bound =
        logIn("device-a", proof("apple", "ap-1", SocialCredential::Sign(key_, "apple", "ap-1"))).userId;
    struct Case {
        const char* name;
        json social;
    };
    const std::vector<Case> cases = {
        {"a bare social id", {{"social_type", "apple"}, {"social_id", "ap-1"}}},
        {"an empty credential", proof("apple", "ap-1", "")},
        {"a forged credential", proof("apple", "ap-1", std::string(64, 'a'))},
        {"the credential of another id",
         proof("apple", "ap-1", SocialCredential::Sign(key_, "apple", "ap-2"))},
        {"the credential of another kind",
         proof("apple", "ap-1", SocialCredential::Sign(key_, "facebook", "ap-1"))},
        {"a credential under another key",
         proof("apple", "ap-1", SocialCredential::Sign(std::string(64, '0'), "apple", "ap-1"))},
        {"a kind that takes none", proof("wechat", "ap-1", SocialCredential::Sign(key_, "wechat", "ap-1"))},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each case, device-x1, device-x2 and so on, so that no case inherits an
        // account from the one before.
        const std::string device = "device-x" + std::to_string(++n);
        const LoggedIn other = logIn(device, c.social);
        // A failed proof does not fail the log-in: the device still gets an account, only not the
        // bound one.
        EXPECT_FALSE(other.userId.empty());
        EXPECT_NE(other.userId, bound);
        EXPECT_FALSE(other.firstBind);
    }
    // A credential that is not a text is refused as a bad header.
    json request = HeaderedRequest("device-y");
    request["archive"] = test::kFreshArchiveText;
    request["social_token"] = 12;
    EXPECT_EQ(client->Send(server->Url("login"), request).Http, 400);
}

TEST_F(SocialLoginServerTest, ThePhoneCodeAnswersTheNumbersCredentialAndASecondCodeWithinAMinuteIsRefused) {
    const std::string number = "13800138000";
    json ask = HeaderedRequest("device-p");
    ask["phone_num"] = number;
    // A null verify_code asks for a code to be issued; the same request with the code filled in
    // redeems it.
    ask["verify_code"] = nullptr;
    ServerReply first = client->Send(server->Url("get_sms_code"), ask);
    ASSERT_TRUE(first.Json);
    EXPECT_EQ(first.Json->value("status", -1), 0);
    ServerReply second = client->Send(server->Url("get_sms_code"), ask);
    ASSERT_TRUE(second.Json);
    EXPECT_EQ(second.Json->value("status", -1), 1);

    // The code as the server wrote it down.
    std::ifstream codes(temp.path() / "data" / "sms-codes");
    // The first two words of the file are the number and its code.
    std::string shown, code;
    codes >> shown >> code;
    ASSERT_EQ(shown, number);
    json check = ask;
    check["verify_code"] = code;
    ServerReply checked = client->Send(server->Url("get_sms_code"), check);
    ASSERT_TRUE(checked.Json);
    EXPECT_EQ(checked.Json->value("status", -1), 0);
    const std::string ticket = checked.Json->value("social_token", "");
    // The answered token is an ordinary credential of kind PhoneNumber, so it goes through the
    // same log-in path as the other kinds.
    EXPECT_TRUE(SocialCredential::Check(key(), "PhoneNumber", number, ticket));
    const LoggedIn phone = logIn("device-p", proof("PhoneNumber", number, ticket));
    EXPECT_TRUE(phone.firstBind);
    EXPECT_EQ(logIn("device-q", proof("PhoneNumber", number, ticket)).userId, phone.userId);
}

TEST_F(SocialLoginServerTest, TheCommandSignsWithTheKeyTheRunningServerChecks) {
    const std::filesystem::path dir = temp.path() / "data";
    // Runs the built server binary through the shell, collects its standard output in out and
    // returns its exit code, or -1 if it did not start or exit normally.
    const auto run = [&](const std::string& args, std::string& out) {
        const std::string command = std::string(M3SERVER_PATH) + " social-token " + args + " 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[256];
        out.clear();
        while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        const int status = pipe != nullptr ? ::pclose(pipe) : -1;
        // pclose gives a wait status, not the exit code: on Linux an exit code of 2 arrives as
        // 512, hence the macros.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    ASSERT_EQ(run("--data '" + dir.string() + "' --kind facebook --id fb-cmd", out), 0);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\n');
    // The newline belongs to the printed line, not to the credential, and would spoil the
    // comparison if it were sent.
    out.pop_back();
    EXPECT_EQ(logIn("device-c", proof("facebook", "fb-cmd", out)).firstBind, true);
    struct stat info {};
    ASSERT_EQ(::stat((dir / "social.key").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600U);

    // Wrong use must end with exit code 2: no data folder given, a folder that does not exist, a
    // kind that takes no credential, a missing id, and an id flag without its value.
    for (const char* bad :
         {"--kind facebook --id x", "--data /nonexistent-dir --kind facebook --id x",
          "--data . --kind wechat --id x", "--data . --kind apple", "--data . --kind apple --id"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(run(bad, out), 2);
    }
}

// An unusable key file must give an error, not be silently replaced, since a new key would void
// the credentials signed before.
TEST(SocialCredentialKey, ADamagedOrLinkedKeyFileIsRefused) {
    plat::test::TempFolder temp;
    const std::filesystem::path file = temp.path() / "social.key";
    std::ofstream(file) << "short";
    EXPECT_FALSE(SocialCredential::KeyOf(temp.path()));
    std::filesystem::remove(file);
    std::ofstream(temp.path() / "elsewhere") << std::string(64, 'a');
    std::filesystem::create_symlink(temp.path() / "elsewhere", file);
    EXPECT_FALSE(SocialCredential::KeyOf(temp.path()));
    // Removes the link itself, not its target, so the next call finds no key file and makes one.
    std::filesystem::remove(file);
    const auto made = SocialCredential::KeyOf(temp.path());
    ASSERT_TRUE(made);
    EXPECT_EQ(SocialCredential::KeyOf(temp.path()).value(), made.value());  // made once
}

}  // namespace social_login_server_test
