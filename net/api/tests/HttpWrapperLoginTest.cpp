/*
 * Runs the log-in of HttpWrapper against a local test server with scripted answers and checks what
 * happens to the player, the archive on disk and the request queue. A test usually prepares the
 * local archive and the answers, calls start(), sends the log-in and then runs frames until the
 * state or a hit count changes. Results are read from the log-in state, the statuses given to the
 * caller, the calls recorded by the services, the server's received requests and the log. Hit
 * counts and log lines add up within a test, so loops over cases compare with a count taken
 * beforehand.
 */
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ServerClientTestKit.h"

#include "core/storage/ProtectedStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace m3 {
namespace http_wrapper_login_test {

namespace fs = std::filesystem;
using test::Answer;

class HttpWrapperLoginTest : public test::ServerClientTest {
protected:
    // Logs in and waits until the log-in has left Loging (or the limit passes).
    void login(double frameSeconds = 1e-3) {
        // A failed attempt that will be retried keeps the state at Loging, so this helper waits
        // through retries. Tests that look at the time between attempts call RequestLogin
        // themselves.
        wrapper->RequestLogin(
            [this](std::shared_ptr<Proto_LoginResp> resp) { heard.push_back(resp->status); });
        waitFor([&] { return wrapper->LoginState() != ELoginState::Loging; }, frameSeconds);
    }
    // One status for each answer the caller gets: empty means not told yet, and a second entry
    // would mean told twice.
    std::vector<std::int32_t> heard;
};

// Each recorded call carries a snapshot of the player and the client at that moment. The order of
// the steps is thus checked by their effects as well as by the sequence of calls.
TEST_F(HttpWrapperLoginTest, SuccessRunsItsTwelveStepsInOrder) {
    localArchive(std::nullopt, 0, 10);
    // Gives the log-in something to reset; the snapshot says "reset=yes" once level 5 is no longer
    // found.
    player->SetNewChallengeLevel(5);
    MemoryHelper::AddSyncAwardId("award-1");
    // A request cached while no player was logged in: dropped by the re-send of step 11.
    auto cached = std::make_shared<HttpRequestMsg>();
    cached->ProtoId = "background_log";
    cached->IsCached = true;
    cached->RequestData = nlohmann::json::object();
    cached->Url = "https://127.0.0.1:1/never";
    client->Request(cached);
    // The baseline for "cached=kept": the snapshot changes to "sent" as soon as the number of
    // cached requests differs.
    const std::size_t cachedBefore = client->CachedReqList().size();
    // Each entry turns over when one step has done its work. For example "paid" becomes yes once
    // the reply's 4.5 has been copied, as that is above 4.0.
    services.snapshot = [this, cachedBefore] {
        const UserData& d = player->GetUserData();
        return std::string("reset=") + (player->CheckNewChallengeLeve(5) ? "no" : "yes") +
               " paid=" + (d.Total_Paid > 4.0F ? "yes" : "no") +
               " shop=" + std::to_string(player->GetShopMaxLevel()) +
               " day=" + (d.LoginDateData.LastLoginTimeStamp != 0 ? "yes" : "no") +
               " mail=" + (kit.platform().calls().isInvoking(*wrapper, "RequestGetEmail") ? "yes" : "no") +
               " cached=" + (client->CachedReqList().size() == cachedBefore ? "kept" : "sent") +
               " start=" + (MemoryStore::HasKey("GameStartTimeStamp") ? "yes" : "no");
    };
    ServerFeatureSlots slots;
    // The feature requests are replaced by recorders, so they land in the same list as the service
    // calls and their place can be compared.
    slots.RequestActivityList = [this] { services.record("RequestActivityList"); };
    slots.RequestDailySignInfo = [this] { services.record("RequestDailySignInfo"); };
    wrapper->SetFeatureSlots(slots);
    MessageDispatcher::AddListener("LOGIN_SUCCESS",
                                   MessageHandler::Keyed(this, "LOGIN_SUCCESS", [this](const IMessage&) {
                                       services.record("LOGIN_SUCCESS");
                                   }));
    // The key must be absent beforehand, or "start=yes" would show from the first snapshot on.
    MemoryStore::DeleteKey("GameStartTimeStamp");
    server.answer("login", {Answer::reply(loginReply({{"total_paid", 4.5},
                                                      {"shop_max_level", 40},
                                                      {"user_tag", 3},
                                                      {"is_newuser", true},
                                                      {"is_paid", {"pack_1"}}}))});
    start();
    // Drops whatever start() recorded, so the comparison covers the log-in alone.
    services.calls.clear();
    login();
    ASSERT_EQ(wrapper->LoginState(), ELoginState::LoginSuccess);
    // Up to step 5 only the challenge reset has happened. By LOGIN_SUCCESS the paid total, shop
    // level, day and mail are in place, while the cached requests and the start time still wait
    // for steps 11 and 12. Listeners of that message can therefore read the paid total and shop
    // level, but not the new start time.
    const std::string early = " reset=yes paid=no shop=0 day=no mail=no cached=kept start=no";
    const std::string late = " reset=yes paid=yes shop=40 day=yes mail=yes cached=kept start=no";
    const std::vector<std::string> expected = {
        "RequestActivityList" + early,  // step 4, after the award sync went out
        "RequestDailySignInfo" + early,
        "DoConnectServerCheck" + early,   // step 5
        "LOGIN_SUCCESS" + late,           // steps 6 to 9
        "RecordLoginSuccess new" + late,  // step 10
        "RequestAllDLCInfo reset=yes paid=yes shop=40 day=yes mail=yes cached=sent start=yes",  // 11, 12,
                                                                                                // then the
                                                                                                // caller
    };
    // The lists are compared whole, so a missing, repeated or swapped step fails.
    EXPECT_EQ(services.calls, expected);
    EXPECT_EQ(wrapper->PurchasedShopList(), std::vector<std::string>{"pack_1"});
    EXPECT_TRUE(player->GetBattlePassActivityPassState());  // the tag's bit 1
    EXPECT_EQ(wrapper->ServerUserId(), "u1");
    EXPECT_EQ(player->GetUserData().UserId, "u1");  // an empty local id takes the server's
    EXPECT_EQ(heard, std::vector<std::int32_t>{0});
    // Step 4's sync and step 7's server time reach the server.
    ASSERT_TRUE(waitFor(
        [&] { return server.hits("sync_award_payback") == 1 && server.hits("get_server_timestamp") == 1; }));
    EXPECT_EQ(server.received("sync_award_payback")[0]["clist"],
              nlohmann::json::parse(R"([{"id":"award-1"}])"));
}

// With matching accounts ORRD decides first and the highest passed level only breaks a tie: local
// 3 with level 60 loses to server 4 with level 20, and local 5 with level 20 beats server 4 with
// level 90. A local id that differs from the account logged in is a conflict even when the
// server's ORRD is 9 against 3. If both numbers are equal, the device id decides between success
// and conflict.
TEST_F(HttpWrapperLoginTest, ArbitrationKeepsTheNewerArchive) {
    // Replaced takes the server's copy, uploads it and logs in again. KeptAndUploaded keeps the
    // local archive and sends it. Success changes no progress and sends nothing, and Conflict
    // leaves the archive alone and asks the player.
    enum class Outcome { Replaced, KeptAndUploaded, Success, Conflict };
    const struct {
        const char* name;
        std::optional<std::string> localId;
        std::int32_t localOrrd, localLevel;
        // Held as text, so a case can also give an empty copy or one that does not parse.
        std::string serverCopy;
        std::string openudid;
        Outcome outcome;
    } cases[] = {
        {"server ORRD greater, fewer levels", "u1", 3, 60, serverArchive("u1", 4, 20), kDeviceId,
         Outcome::Replaced},
        {"equal ORRD, more levels", "u1", 3, 20, serverArchive("u1", 3, 21), kDeviceId, Outcome::Replaced},
        {"server copy with an empty id", std::nullopt, 3, 20, serverArchive("", 4, 21), kDeviceId,
         Outcome::Replaced},
        {"server ORRD lower", "u1", 5, 20, serverArchive("u1", 4, 90), kDeviceId, Outcome::KeptAndUploaded},
        {"server ORRD lower, other device", "u1", 5, 20, serverArchive("u1", 4, 90), "other",
         Outcome::KeptAndUploaded},
        {"another account's copy", "u1", 3, 20, serverArchive("u2", 9, 90), kDeviceId,
         Outcome::KeptAndUploaded},
        {"copy that does not parse", "u1", 3, 20, "{\"Gold\":\"lots\"}", kDeviceId, Outcome::KeptAndUploaded},
        {"no copy", "u1", 3, 20, "", kDeviceId, Outcome::KeptAndUploaded},
        {"equal, this device", std::nullopt, 3, 50, serverArchive("u1", 3, 50), kDeviceId, Outcome::Success},
        {"equal, another device", "u1", 3, 50, serverArchive("u1", 3, 50), "other", Outcome::Conflict},
        {"local id of another account", "u2", 3, 50, serverArchive("u1", 9, 90), kDeviceId,
         Outcome::Conflict},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.calls.clear();
        // In the log-in scene a newer server copy is taken at once; elsewhere the player is asked
        // first.
        services.inLoginScene = true;
        localArchive(c.localId, c.localOrrd, c.localLevel);
        // The exact text before the log-in, needed for the backup check after a replacement and
        // for the unchanged check after a conflict.
        const std::string before = archiveOnDisk();
        const int uploads = server.hits("upload_archive");
        server.answer("login",
                      {Answer::reply(loginReply({{"archive", c.serverCopy}, {"openudid", c.openudid}}))});
        server.answer("upload_archive", {Answer::reply({{"status", 0}})});
        login();
        frames(5);
        const UserData& now = player->GetUserData();
        switch (c.outcome) {
            case Outcome::Replaced: {
                // Gold of 777 is the mark by which the server's copy is recognised, in memory and
                // on disk.
                EXPECT_EQ(now.Gold, 777);
                const auto onDisk = UserData::FromArchiveText(archiveOnDisk());
                ASSERT_TRUE(onDisk);
                EXPECT_EQ(onDisk->Gold, 777);  // written at once
                // The replaced archive must survive in the backup, character for character.
                EXPECT_EQ(test::readFile(PathTool::UserDataPath() + ".bak"), before);
                EXPECT_EQ(now.UserId, "u1");
                // The upload goes, then the log-in again.
                ASSERT_TRUE(waitFor([&] { return server.hits("upload_archive") == uploads + 1; }));
                // The second log-in meets the same server copy, but now ORRD, level and device all
                // match, so it ends in success and not in another replacement.
                ASSERT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }));
                break;
            }
            case Outcome::KeptAndUploaded:
                EXPECT_EQ(wrapper->LoginState(), ELoginState::LoginSuccess);
                EXPECT_EQ(now.ORRD, c.localOrrd);
                EXPECT_EQ(now.MaxPassLevelId, c.localLevel);
                ASSERT_TRUE(waitFor([&] { return server.hits("upload_archive") == uploads + 1; }));
                // The uploaded text is parsed again to show that it is the local archive, for
                // example ORRD 5 where the server held 4.
                EXPECT_EQ(UserData::FromArchiveText(
                              server.received("upload_archive").back()["archive"].get<std::string>())
                              ->ORRD,
                          c.localOrrd);
                break;
            case Outcome::Success:
                EXPECT_EQ(wrapper->LoginState(), ELoginState::LoginSuccess);
                // In this case the local archive had no id, so it takes over the server's without
                // counting as another account.
                EXPECT_EQ(now.UserId, "u1");
                EXPECT_EQ(server.hits("upload_archive"), uploads);
                break;
            case Outcome::Conflict:
                EXPECT_EQ(wrapper->LoginState(), ELoginState::ArchieveConflict);
                // Exactly one window is expected, and it is given the id from the server's side.
                EXPECT_EQ(services.named("ShowArchiveConflictWindow"),
                          std::vector<std::string>{"ShowArchiveConflictWindow u1"});
                EXPECT_EQ(now.ORRD, c.localOrrd);
                // Comparing inside EXPECT_TRUE keeps the whole archive text out of a failure
                // message.
                EXPECT_TRUE(archiveOnDisk() == before);
                break;
        }
        // Requests still queued would otherwise go out during the next case and upset its hit
        // counts.
        client->ClearQueue();
    }
}

// The server's ORRD of 4 beats the local 3, which would replace the archive in the log-in scene.
// Here nothing is replaced: the state becomes a conflict, and the window waits until the city is
// shown.
TEST_F(HttpWrapperLoginTest, ANewerServerCopyOutsideTheLogInSceneWaitsForTheCityAndThePlayersChoice) {
    localArchive("u1", 3, 20, "A");
    const std::string before = archiveOnDisk();
    services.cityShown = false;
    server.answer("login", {Answer::reply(loginReply({{"archive", serverArchive("u1", 4, 10)}}))});
    start();
    login();
    EXPECT_EQ(wrapper->LoginState(), ELoginState::ArchieveConflict);
    // Thirty frames give the window time to appear wrongly; a check straight after the log-in
    // would prove little.
    frames(30);
    EXPECT_TRUE(services.named("ShowArchiveConflictWindow").empty());
    EXPECT_TRUE(archiveOnDisk() == before);
    services.cityShown = true;
    ASSERT_TRUE(waitFor([&] { return !services.named("ShowArchiveConflictWindow").empty(); }));
    EXPECT_EQ(services.named("ShowArchiveConflictWindow"),
              std::vector<std::string>{"ShowArchiveConflictWindow u1"});
    ASSERT_TRUE(services.conflictServer.has_value());
    // The window receives the server's archive itself, so the page can show both sides.
    EXPECT_EQ(services.conflictServer->ORRD, 4);
    // No one-button notice: the device's archive stays until the player chooses on the page.
    EXPECT_TRUE(services.named("ShowPermanentTips").empty());
    // Showing the window must not start the replacement either, so the archive is checked again
    // after more frames.
    frames(30);
    EXPECT_TRUE(archiveOnDisk() == before);
    EXPECT_EQ(player->GetUserData().ORRD, 3);
    EXPECT_TRUE(services.named("GameLogout").empty());
}

// A log-in needs status 0 and a player id. When only the id is missing the caller still hears the
// server's 0, so the status alone does not tell success; the state does.
TEST_F(HttpWrapperLoginTest, RefusalOrEmptyPlayerIdFailsTheLogInAndAnswersTheCaller) {
    const struct {
        const char* name;
        nlohmann::json reply;
        std::int32_t heardStatus;
    } cases[] = {
        {"status 7", {{"status", 7}}, 7},
        {"status 0 without a player id", loginReply({{"user_id", ""}}), 0},
        {"status 0 without any member", {{"status", 0}}, 0},
    };
    start();
    localArchive("u1", 3, 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        const std::string before = archiveOnDisk();
        server.answer("login", {Answer::reply(c.reply)});
        login();
        EXPECT_EQ(wrapper->LoginState(), ELoginState::LoginFailed);
        EXPECT_EQ(heard, std::vector<std::int32_t>{c.heardStatus});
        // Leaves time for any later work to touch the archive or to queue a retry before both are
        // checked.
        frames(10);
        EXPECT_TRUE(archiveOnDisk() == before);
        EXPECT_FALSE(client->ExistRequest("login"));  // not retried
    }
}

// Answers that cannot be read and the codes 201 and 503 leave the log-in queued for another
// attempt, while the redirect and 418 end it. In both groups the archive stays as it was and
// nothing is uploaded.
TEST_F(HttpWrapperLoginTest, HostileAnswersAreAFailedAttemptThatChangesNothing) {
    // The first 40 bytes of a compressed reply start out well-formed and then stop, so the error
    // shows only while unpacking.
    const std::string truncated = MyHttpClient::GZipCompressString(loginReply().dump()).substr(0, 40);
    const struct {
        const char* name;
        Answer answer;
        bool retried;  // else the queue gives the log-in up
    } cases[] = {
        {"garbled", Answer::raw("<html>gateway</html>"), true},
        {"wrong types", Answer::reply(loginReply({{"user_id", 5}})), true},
        {"ab of the wrong type", Answer::reply(loginReply({{"ab", "A"}})), true},
        {"9 MiB", Answer::huge(), true},
        {"truncated gzip", Answer::raw(truncated), true},
        {"HTTP 201", Answer::http(201), true},
        {"HTTP 503", Answer::http(503), true},
        {"HTTP 302 to itself", Answer::redirect(), false},
        {"HTTP 418", Answer::http(418), false},
    };
    start();
    localArchive("u1", 3, 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        // An earlier case may have logged in and changed the player. Saving now keeps a delayed
        // save from altering the file after it has been read for comparison.
        player->SaveNow();
        const std::string before = archiveOnDisk();
        const int hits = server.hits("login");
        // The good answer comes second, so only a retry can reach it.
        server.answer("login",
                      {c.answer, Answer::reply(loginReply({{"archive", serverArchive("u1", 3, 20)}}))});
        wrapper->RequestLogin(
            [this](std::shared_ptr<Proto_LoginResp> resp) { heard.push_back(resp->status); });
        // Retry lines of earlier cases stay in the log, so a new one shows only as a count above
        // this.
        const std::size_t retries = logCount("DoRequeste,Failed Retry");
        ASSERT_TRUE(waitFor([&] {
            return wrapper->LoginState() == ELoginState::LoginFailed ||
                   logCount("DoRequeste,Failed Retry") > retries;
        }));
        frames(5);
        EXPECT_TRUE(archiveOnDisk() == before);
        EXPECT_EQ(server.hits("upload_archive"), 0);
        if (c.retried) {
            // Between attempts the log-in still counts as running, and the caller has heard
            // nothing that a later success would contradict.
            EXPECT_EQ(wrapper->LoginState(), ELoginState::Loging);
            EXPECT_TRUE(heard.empty());
            // The next attempt, two seconds on, is answered.
            ASSERT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }, 0.05));
            EXPECT_EQ(heard, std::vector<std::int32_t>{0});
        } else {
            EXPECT_EQ(wrapper->LoginState(), ELoginState::LoginFailed);
            // There is no usable reply to pass on, so the caller gets the client's own status in
            // its place and is not left waiting.
            EXPECT_EQ(heard, std::vector<std::int32_t>{kMadeUpReplyStatus});
            EXPECT_FALSE(client->ExistRequest("login"));
        }
        // Two hits are the bad attempt and its retry. A single hit for the redirect also shows
        // that it was not followed, since following it would have reached the same address again.
        EXPECT_EQ(server.hits("login"), hits + (c.retried ? 2 : 1));
    }
}

TEST_F(HttpWrapperLoginTest, ASlowAnswerPastThirtySecondsOfTheClockIsATimeOutAndRetried) {
    start();
    // The first answer is held back until release(), so the request arrives but hears nothing.
    server.answer("login", {Answer::hold(), Answer::reply(loginReply())});
    wrapper->RequestLogin();
    ASSERT_TRUE(waitFor([&] { return server.hits("login") == 1; }));
    // Each frame moves the test clock by one second, so 31 frames pass the thirty-second limit
    // without a real wait.
    for (int i = 0; i < 31; ++i) frames(1, 1.0);
    ASSERT_TRUE(waitFor([&] { return logHolds("DoRequeste,Failed Retry"); }));
    EXPECT_EQ(wrapper->LoginState(), ELoginState::Loging);
    // The held answer is let go only after the time-out, and the log-in goes on to finish through
    // the second request.
    server.release();
    ASSERT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }, 0.05));
    EXPECT_EQ(server.hits("login"), 2);
}

TEST_F(HttpWrapperLoginTest, WithTheServerStoppedTheLogInIsRetriedOnTheDoublingSchedule) {
    start();
    // Stopped only after start(), so the set-up still finds a server and just the log-in fails.
    server.stop();
    std::vector<double> attempts;
    std::size_t seen = 0;
    wrapper->RequestLogin();
    // Failed attempts are counted by their log line, since a stopped server has no hits to count.
    const auto failures = [this] {
        std::size_t n = 0;
        for (const plat::LogLine& line : kit.platform().log().lines())
            n += line.text.find("RequestLogin,res.status = 2147483647") != std::string::npos;
        return n;
    };
    // Each attempt also takes a few frames to go out and fail: short frames keep that small.
    for (int i = 0; i < 6000 && attempts.size() < 7; ++i) {
        // 6000 frames of 0.02 seconds give 120 seconds on the test clock. The six waits add up to
        // 2+4+8+16+32+32 = 94, which leaves room for the attempts themselves.
        frames(1, 0.02);
        // The clock of the frames is not the real one; this short sleep gives the connection real
        // time in which to fail.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        const std::size_t n = failures();
        if (n > seen) {
            seen = n;
            attempts.push_back(kit.platform().time().time());
        }
    }
    ASSERT_EQ(attempts.size(), 7U);
    // Each gap is the wait plus the few frames an attempt takes to go out and fail.
    const double waits[] = {2, 4, 8, 16, 32, 32};
    // Seven failures give six gaps. The wait doubles from 2 to 32 and then stays there, which the
    // last two gaps show.
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(attempts[i + 1] - attempts[i], waits[i]);
        EXPECT_LT(attempts[i + 1] - attempts[i], waits[i] + 1.0);
        // The log must agree with the measured gaps: the first retry has a delay of 2, the fourth
        // 16, and both the fifth and the sixth 32.
        EXPECT_TRUE(logHolds("req.RetryTimes:" + std::to_string(i + 1) +
                             ",req.Delay:" + std::to_string(int(waits[i]))));
    }
    // Seven failed connections do not end the log-in; it is still waiting for the next attempt.
    EXPECT_EQ(wrapper->LoginState(), ELoginState::Loging);
}

// The first log-in goes out with a null token, as none has been given yet. The request that
// follows the success already carries the one from the reply, along with the device and player
// ids.
TEST_F(HttpWrapperLoginTest, SessionTokenIsKeptSentAsAHeaderMemberAndNeverLogged) {
    start();
    server.answer("login", {Answer::reply(loginReply())});
    login();
    ASSERT_EQ(wrapper->LoginState(), ELoginState::LoginSuccess);
    ASSERT_NE(ProtectedStore::Current(), nullptr);
    // The token is looked up in the protected store, under the same key the request header uses.
    EXPECT_EQ(ProtectedStore::Current()->secureGet(GameHeaderSource::kSessionTokenKey), kToken);
    EXPECT_TRUE(server.received("login")[0]["session_token"].is_null());
    ASSERT_TRUE(waitFor([&] { return server.hits("get_server_timestamp") == 1; }));
    const nlohmann::json sent = server.received("get_server_timestamp")[0];
    EXPECT_EQ(sent["session_token"], kToken);
    EXPECT_EQ(sent["device_id"], kDeviceId);
    EXPECT_EQ(sent["user_id"], "u1");
    // The opening characters are enough to find the archive in the log, even if a line held only
    // part of it.
    const std::string archive = server.received("login")[0]["archive"].get<std::string>();
    for (const std::string& secret : {std::string(kToken), std::string(kDeviceId), std::string("adid-5150"),
                                      std::string("player@example.org"), archive.substr(0, 24)}) {
        SCOPED_TRACE(secret);
        EXPECT_FALSE(logHolds(secret));
    }
}

// The local group "B" stays in force, and the log-in is sent again to tell the server about it.
// This happens once only, or two sides that never agree would log in without end.
TEST_F(HttpWrapperLoginTest, AGroupMismatchLogsInOnceMoreASecondLater) {
    localArchive("u1", 3, 20, "B");
    // The server's copy has the same ORRD and level as the local one, so the second log-in can
    // come only from the group.
    server.answer("login", {Answer::reply(loginReply({{"archive", serverArchive("u1", 3, 20)}}))});
    start();
    login();
    ASSERT_EQ(wrapper->LoginState(), ELoginState::LoginSuccess);
    EXPECT_TRUE(wrapper->ReLoginWithAB());
    EXPECT_EQ(player->GetUserData().AB.piece_type, "B");
    // Five frames of 0.1 seconds make half a second, short of the one-second delay, so the hit
    // count must still be one.
    frames(5, 0.1);
    EXPECT_EQ(server.hits("login"), 1);
    ASSERT_TRUE(waitFor([&] { return server.hits("login") == 2; }, 0.1));
    EXPECT_EQ(server.received("login")[1]["ab"]["piece_type"], "B");
    // A second mismatch schedules nothing more.
    frames(40, 0.1);
    // The forty frames before this cover four seconds, well past the delay a further log-in would
    // need.
    EXPECT_EQ(server.hits("login"), 2);
}

// The order shows in the checks: once the callback has run, the report and upload counts are read
// without further waiting, so both must have reached the server by then.
TEST_F(HttpWrapperLoginTest, TheConflictChoiceIsReportedThenTheArchiveUploadedThenThePageTold) {
    start();
    const struct {
        const char* name;
        std::string localId;
        int uploads;
    } cases[] = {{"with a player id", "u2", 1}, {"without one: nothing to upload", "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty id means there is no account to upload for; the choice is still reported and
        // the page still told.
        player->GetUserData().UserId = c.localId;
        const int uploads = server.hits("upload_archive");
        const int reports = server.hits("fix_archive_conflict");
        int completed = 0;
        wrapper->RequestResolveConflict("u2", [&completed] { ++completed; });
        ASSERT_TRUE(waitFor([&] { return completed == 1; }));
        EXPECT_EQ(server.hits("fix_archive_conflict"), reports + 1);
        EXPECT_EQ(server.received("fix_archive_conflict").back()["select_user_id"], "u2");
        EXPECT_EQ(server.hits("upload_archive"), uploads + c.uploads);
        // A few more frames would bring out a second call of the callback, which must run once
        // only.
        frames(10);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(HttpWrapperLoginTest, AConfiguredServerCaFileIsTheOneTheClientTrusts) {
    kit.platform().net().setCaFile("");  // the system's store knows nothing of the test server
    nlohmann::json config = nlohmann::json::parse(test::networkedConfig());
    config["ServerCaFile"] = server.cert.certFile();
    // The loaded config is dropped first, so LoadCurrent brings in the one naming the certificate
    // file. This has to be done before start(), where the client begins to use it.
    GameConfig::ResetCurrent();
    ASSERT_TRUE(GameConfig::LoadCurrent(config.dump(), "test").ok());
    start();
    EXPECT_EQ(wrapper->GetProtoUrl("login"), server.url("/login"));
}

// A status of 500 inside the reply, not an HTTP code, refuses the account. Both archives are
// backed up at once, but the wipe and the logout wait until the city is shown, so a running level
// is not interrupted.
TEST_F(HttpWrapperLoginTest, RefusedAccountIsWipedInTheCityOnlyInsideItsFolder) {
    localArchive("u1", 3, 20);
    const std::string local = archiveOnDisk();
    const fs::path data = PathTool::GamePersistentDataPath();
    test::TempFolder outside;
    outside.put("keep.txt", "mine");
    // Two links lead out of the data folder, one to a folder and one to a file. A wipe that
    // followed either would destroy "keep.txt".
    fs::create_directory_symlink(outside.path(), data / "linked");
    fs::create_symlink(fs::path(outside.path()) / "keep.txt", data / "link.txt");
    fs::create_directories(data / "ResDLC");
    std::ofstream(data / "ResDLC" / "pack.bin") << "pack";
    MemoryHelper::AddSyncAwardId("award-9");
    services.cityShown = false;  // in a level
    const std::string serverCopy = serverArchive("u1", 9, 99);
    server.answer("login", {Answer::reply({{"status", 500}, {"archive", serverCopy}})});
    start();
    wrapper->RequestLogin();
    ASSERT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::ArchieveDeletedAndRelogin; }));
    // With the city not shown, these frames must bring neither the wipe nor the logout.
    frames(30);
    EXPECT_TRUE(archiveOnDisk() == local);  // nothing until the city
    EXPECT_TRUE(services.named("GameLogout").empty());
    // The archives were kept at once, inside the folder.
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(data / HttpWrapper::kArchiveBackupFolder))
        kept.push_back(test::readFile(entry.path().string()));
    // Directory entries come in no fixed order, so both lists are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expectedKept = {local, serverCopy};
    std::sort(expectedKept.begin(), expectedKept.end());
    EXPECT_EQ(kept, expectedKept);

    services.cityShown = true;
    ASSERT_TRUE(waitFor([&] { return !services.named("ChangeScene2Luanch").empty(); }));
    // Read after the scene change has been seen, so the one logout must have come by then and not
    // been repeated.
    EXPECT_EQ(services.named("GameLogout").size(), 1U);
    EXPECT_FALSE(fs::exists(data / "ResDLC" / "pack.bin"));
    EXPECT_FALSE(fs::exists(PathTool::UserDataPath() + ".bak"));
    EXPECT_TRUE(MemoryHelper::GetSyncAwardIdList().empty());
    EXPECT_EQ(outside.read("keep.txt"), "mine");
    // The links themselves are left standing as well, not just what they point to.
    EXPECT_TRUE(fs::is_symlink(data / "linked"));
    EXPECT_TRUE(fs::is_symlink(data / "link.txt"));
    // The backup folder lies inside the wiped folder but is spared, and the wipe adds no third
    // file to it.
    EXPECT_EQ(std::distance(fs::directory_iterator(data / HttpWrapper::kArchiveBackupFolder),
                            fs::directory_iterator()),
              2);
    // The player starts again as a new one.
    EXPECT_EQ(player->GetUserData().ORRD, 0);
    // A new player may have no id or an empty one; both count as unset.
    EXPECT_FALSE(player->GetUserData().UserId.has_value() && !player->GetUserData().UserId->empty());
}

}  // namespace http_wrapper_login_test
}  // namespace m3
