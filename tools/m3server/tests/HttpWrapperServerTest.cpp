// The game's server client against the development game server over loopback HTTPS: the client's
// own transport on the headless game's virtual clock, the server with its SQLite players, its
// token checks and its spoiled answers.

#include "tools/m3server/GameServer.h"
#include "tools/m3server/tests/GameClientKit.h"

#include "net/api/ArchiveKeeper.h"
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ServerClientTestKit.h"

#include "core/storage/ProtectedStore.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

namespace m3 {
namespace http_wrapper_server_test {

namespace fs = std::filesystem;
using nlohmann::json;

// The server ties a new account to this id; a log-in from another id with the same token becomes a
// conflict.
constexpr const char* kDeviceId = "device-7f3a9c0d";

// Keeps order and duplicates, so comparing the result also catches an award listed twice.
std::vector<std::string> idsOf(const std::vector<AwardSyncRespData>& list) {
    std::vector<std::string> ids;
    for (const AwardSyncRespData& data : list) ids.push_back(data.id);
    return ids;
}

// Sets up a running server in a temporary folder and a headless game with one client, but does not
// log in. A test calls start() for the addresses, login() for one log-in and settle() for the
// requests that the log-in sets off; newAccount() does the three in that order. Tests reach into
// the server's store to arrange or check what it holds, and into its request record to see what
// the client sent.
class HttpWrapperServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        openServer();
        // An ASSERT inside openServer() leaves that helper alone, so the pointer is checked again
        // before use.
        ASSERT_TRUE(server);
        auto started = server->Start();
        ASSERT_TRUE(started) << started.error();
        // Kept for the tests that stop the server: starting again on the same port keeps the
        // addresses the client already has valid.
        port = started.value();
        kit.shipped.put("config/gameconfig.json", test::networkedConfig());
        kit.startGame();
        // The client's HTTPS needs the server's own certificate authority before the first request
        // goes out.
        kit.platform().net().setCaFile(server->CaFile());
        kit.platform().systemInfo().setDeviceUniqueIdentifier(kDeviceId);
        plat::Node& root = kit.scene().createRoot("Server");
        player = &test::AddTestPlayer(root);
        addClient();
        ProtoHeaderSource::Install(&header);
        MessageDispatcher::AddListener(
            "RECIEVE_SYNC_AWARD_EMAIL",
            MessageHandler::Keyed(this, "mail", [this](const IMessage&) { ++mailEvents; }));
        frames(2);
    }
    void TearDown() override {
        // The installed header source and the listeners point into this fixture, so both are taken
        // out before its members are destroyed.
        ProtoHeaderSource::Install(nullptr);
        MessageDispatcher::Reset();
        if (server) server->Stop();
    }

    // Opens the same data folder at each call, so accounts and awards outlast a closed server. The
    // caller still has to start it.
    void openServer() {
        GameServerOptions options;
        options.DataDir = serverFolder.path() / "server";
        options.Log = [this](const std::string& line) {
            std::lock_guard lock(serverLogMutex);
            serverLog += line + "\n";
        };
        auto opened = GameServer::Open(options);
        ASSERT_TRUE(opened) << opened.error();
        server = std::move(opened).value();
    }
    // The number gives each client a root name of its own. The time sink belongs to the wrapper,
    // so a new wrapper has to be given it again.
    void addClient() {
        plat::Node& root = kit.scene().createRoot("Client" + std::to_string(++clients));
        client = &root.addComponent<MyHttpClient>();
        wrapper = &root.addComponent<HttpWrapper>();
        wrapper->SetServerTimeSink([this](std::int64_t seconds) { serverTimes.push_back(seconds); });
    }
    // The game starts again: a new transport and server client; files and stored settings stay.
    void restartClient() {
        // The wrapper goes first because Init gave it a reference to the client. The player
        // component is not rebuilt and keeps its data in memory.
        wrapper->destroy();
        client->destroy();
        frames(2);
        addClient();
        frames(2);
    }
    // The router answered: every id has its address.
    void start() {
        // Requests find their addresses in the router's reply, so this comes before any log-in. An
        // address for "login" is the sign that the reply has been read.
        wrapper->Init(*client, services, server->RouterUrl());
        ASSERT_TRUE(waitFor([&] { return wrapper->GetProtoUrl("login").has_value(); }));
    }
    void frames(int count, double seconds = 1e-3) { kit.runner.advance(count, seconds); }
    // Game time passes only as frames run, so frameSeconds sets how fast a pause goes by: at 0.05
    // a two-second retry pause takes about 40 frames, at the default about 2000.
    bool waitFor(const std::function<bool()>& condition, double frameSeconds = 1e-3, int limit = 4000) {
        return test::RunFramesUntil(kit, condition, frameSeconds, limit);
    }
    // Counts matching lines over the whole log, not since some point, so callers that need new
    // lines compare with an earlier count.
    std::size_t logCount(const std::string& text) {
        std::size_t n = 0;
        for (const plat::LogLine& line : kit.platform().log().lines())
            n += line.text.find(text) != std::string::npos;
        return n;
    }
    // Requests of this id the server has answered or refused since the last ClearRequests.
    int hits(std::string_view id) const {
        int n = 0;
        for (const GameServerRequest& request : server->Requests()) n += request.Id == id;
        return n;
    }
    // Requests() hands back a copy, which is why entries can be moved out here and the same id
    // asked for again later. The order is kept, so index 1 is the later of two.
    std::vector<GameServerRequest> requestsOf(std::string_view id) const {
        std::vector<GameServerRequest> out;
        for (GameServerRequest& request : server->Requests())
            if (request.Id == id) out.push_back(std::move(request));
        return out;
    }
    // Logs in and waits until the log-in has left Loging.
    void login() {
        // Checks nothing itself, because a conflict or a failure may be the expected end; callers
        // look at LoginState(). The statuses pile up in heard until a test clears it.
        wrapper->RequestLogin(
            [this](std::shared_ptr<Proto_LoginResp> resp) { heard.push_back(resp->status); });
        waitFor([&] { return wrapper->LoginState() != ELoginState::Loging; });
    }
    // Waits until the log-in's own sync and server time are answered.
    void settle() {
        ASSERT_TRUE(waitFor([&] {
            // Request and reply lines begin with the same words, and the exclamation mark keeps
            // the reply from being counted as a request. Without asked > 0 the wait could end at
            // zero equals zero, before anything was asked.
            const std::size_t asked = logCount("请求游戏服务器时间!");
            return client->QueueCount() == 0 && asked > 0 && logCount("请求游戏服务器时间返回") == asked;
        }));
        frames(5);
    }
    // A first log-in of this device: the server makes the account.
    std::string newAccount() {
        // Leaves the client logged in with no request waiting, and the player's data carrying the
        // server's id.
        start();
        login();
        EXPECT_EQ(wrapper->LoginState(), ELoginState::LoginSuccess);
        settle();
        return wrapper->ServerUserId();
    }
    PlayerAccount account(const std::string& userId) {
        // The outer result tells whether the store could be read, the inner one whether the player
        // exists. Either failure is reported and an empty account returned, so the caller's
        // comparison fails instead of reading nothing.
        auto found = server->Store().FindUser(userId);
        EXPECT_TRUE(found && found.value());
        return found && found.value() ? *found.value() : PlayerAccount{};
    }
    // Leaves the user id as it is and saves at once, so that memory and disk agree when a test
    // compares them. Server copies mostly carry 777 gold against the 100 here, and the gold then
    // tells which copy won.
    void localArchive(std::int32_t orrd, std::int32_t maxPass, std::int32_t gold = 100) {
        UserData& data = player->GetUserData();
        data.ORRD = orrd;
        data.MaxPassLevelId = maxPass;
        data.Gold = gold;
        player->SetUserDataDirtyAll();
        player->SaveNow();
    }
    static std::string archiveText(const std::string& userId, std::int32_t orrd, std::int32_t maxPass,
                                   std::int32_t gold) {
        UserData data;
        data.UserId = userId;
        data.ORRD = orrd;
        data.MaxPassLevelId = maxPass;
        data.Gold = gold;
        return data.ToArchiveText();
    }
    std::string archiveOnDisk() const { return test::readFile(PathTool::UserDataPath()); }

    // The server's log callback uses the mutex and the string. They are declared before the
    // server, so they are destroyed after it.
    std::mutex serverLogMutex;
    std::string serverLog;
    plat::test::TempFolder serverFolder;
    std::unique_ptr<GameServer> server;
    int port = 0;
    test::RecordingServices services;
    test::AppTestKit kit;
    UserDataManager* player = nullptr;
    MyHttpClient* client = nullptr;
    HttpWrapper* wrapper = nullptr;
    int clients = 0;
    GameHeaderSource header{services, [] { return std::int64_t{1700000123}; }};
    std::vector<std::int64_t> serverTimes;
    std::vector<std::int32_t> heard;
    int mailEvents = 0;
};

TEST_F(HttpWrapperServerTest, ANewDeviceGetsAnAccountAndComesBackToItByItsToken) {
    localArchive(0, 7);
    // Taken before the log-in, which writes the server's id into the player's data and so changes
    // the text. The stored archive is compared with this text, still without an id.
    const std::string sent = player->GetArchiveRealTime();
    start();
    // Fetching the addresses may call the services too; the exact list below is about the log-in
    // alone.
    services.calls.clear();
    login();
    ASSERT_EQ(wrapper->LoginState(), ELoginState::LoginSuccess);
    const std::string userId = wrapper->ServerUserId();
    ASSERT_FALSE(userId.empty());
    EXPECT_EQ(player->GetUserData().UserId, userId);  // an empty local id takes the server's
    EXPECT_EQ(heard, std::vector<std::int32_t>{0});
    const std::vector<std::string> expected = {"DoConnectServerCheck", "RecordLoginSuccess new",
                                               "RequestAllDLCInfo"};
    EXPECT_EQ(services.calls, expected);
    EXPECT_EQ(account(userId).Archive, sent);  // the new account holds the archive it was sent
    EXPECT_EQ(account(userId).DeviceId, kDeviceId);
    ASSERT_NE(ProtectedStore::Current(), nullptr);
    const auto token = ProtectedStore::Current()->secureGet(GameHeaderSource::kSessionTokenKey);
    EXPECT_TRUE(token && !token->empty());
    // The log-in's award sync and server time pass the server's token check.
    settle();
    for (const char* id : {"sync_award_payback", "get_server_timestamp"}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(requestsOf(id).size(), 1U);
        EXPECT_EQ(requestsOf(id)[0].HttpStatus, 200);
        EXPECT_TRUE(requestsOf(id)[0].TokenSent);
    }

    // Progress, uploaded; then the game starts again and logs in by its token.
    localArchive(0, 12);
    const std::string progressed = player->GetArchiveRealTime();
    bool uploaded = false;
    // The returned value says whether the upload was accepted for sending; the server's verdict
    // arrives later in the callback.
    ASSERT_TRUE(wrapper->RequestUploadArchiveRealTime(
        [&uploaded](std::shared_ptr<Proto_UploadArchiveResp> resp) { uploaded = resp->status == 0; }));
    ASSERT_TRUE(waitFor([&] { return uploaded; }));
    EXPECT_EQ(account(userId).Archive, progressed);  // kept as sent
    restartClient();
    // From here the record and the calls hold just the second session, so one log-in and no upload
    // can be counted exactly.
    server->ClearRequests();
    services.calls.clear();
    heard.clear();
    start();
    login();
    ASSERT_EQ(wrapper->LoginState(), ELoginState::LoginSuccess);
    EXPECT_EQ(wrapper->ServerUserId(), userId);
    EXPECT_EQ(services.named("RecordLoginSuccess"), std::vector<std::string>{"RecordLoginSuccess old"});
    ASSERT_EQ(requestsOf("login").size(), 1U);
    EXPECT_TRUE(requestsOf("login")[0].TokenSent);
    EXPECT_EQ(player->GetUserData().MaxPassLevelId, 12);
    settle();
    EXPECT_EQ(hits("upload_archive"), 0);  // equal archives: nothing to send

    // Neither side logs the token, the device or the archive.
    std::string clientLog;
    for (const plat::LogLine& line : kit.platform().log().lines()) clientLog += line.text + "\n";
    const std::string serverSide = [this] {
        // The server may still be writing its log on another thread, so the text is copied under
        // the lock.
        std::lock_guard lock(serverLogMutex);
        return serverLog;
    }();
    // Shows that the server's log was really captured; otherwise the searches for absent text
    // below would prove nothing.
    EXPECT_NE(serverSide.find("id=login"), std::string::npos);
    // The first 24 characters of the archive are enough to find a line that quotes just its
    // beginning.
    for (const std::string& secret : {*token, std::string(kDeviceId), progressed.substr(0, 24)}) {
        EXPECT_EQ(clientLog.find(secret), std::string::npos) << secret;
        EXPECT_EQ(serverSide.find(secret), std::string::npos) << secret;
    }
}

TEST_F(HttpWrapperServerTest, ArbitrationKeepsTheNewerArchiveOfTheServerOrOfTheDevice) {
    enum class Outcome { Replaced, KeptAndUploaded, Success };
    const std::string userId = newAccount();
    // ORRD decides first and the level breaks a tie: 4 with level 20 beats 3 with level 60, and 5
    // with level 90 loses to 6 with level 20. A copy naming no player is compared as usual. One
    // naming another player loses even with ORRD 9, and a missing or unreadable copy counts as
    // nothing to take.
    const struct {
        const char* name;
        std::int32_t localOrrd, localLevel;
        std::function<std::string(const std::string&)> serverCopy;  // of the account's id
        Outcome outcome;
    } cases[] = {
        {"server ORRD greater, fewer levels", 3, 60, [](auto& id) { return archiveText(id, 4, 20, 777); },
         Outcome::Replaced},
        {"equal ORRD, more levels on the server", 4, 20, [](auto& id) { return archiveText(id, 4, 21, 777); },
         Outcome::Replaced},
        {"server copy naming no player", 4, 21, [](auto&) { return archiveText("", 5, 21, 777); },
         Outcome::Replaced},
        {"server ORRD lower, more levels", 6, 20, [](auto& id) { return archiveText(id, 5, 90, 777); },
         Outcome::KeptAndUploaded},
        {"server copy of another account", 6, 20, [](auto&) { return archiveText("u-other", 9, 90, 777); },
         Outcome::KeptAndUploaded},
        {"server copy that does not read", 6, 20, [](auto&) { return std::string("{\"Gold\":\"lots\"}"); },
         Outcome::KeptAndUploaded},
        {"no server copy", 6, 20, [](auto&) { return std::string(); }, Outcome::KeptAndUploaded},
        {"equal archives", 6, 20, [](auto& id) { return archiveText(id, 6, 20, 100); }, Outcome::Success},
    };
    // In the log-in scene a newer server copy is taken without asking. Outside it the same
    // comparison ends in a conflict for the player to settle.
    services.inLoginScene = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        localArchive(c.localOrrd, c.localLevel);
        const std::string before = archiveOnDisk();
        const std::string serverCopy = c.serverCopy(userId);
        ASSERT_TRUE(server->Store().SaveArchive(userId, serverCopy));
        server->ClearRequests();
        heard.clear();
        // Copies from earlier cases stay in place, so each case checks the growth of the list and
        // not its size.
        const std::size_t keptBefore = ArchiveKeeper::KeptCopies().size();
        login();
        const UserData& now = player->GetUserData();
        // A replaced archive is kept apart first, where no save rotates it out; no other is.
        const std::vector<std::string> kept = ArchiveKeeper::KeptCopies();
        ASSERT_EQ(kept.size(), keptBefore + (c.outcome == Outcome::Replaced ? 1 : 0));
        if (c.outcome == Outcome::Replaced) {
            // The newest copy is the last of the list. It must hold the device's values from
            // before the replacement, not the server's.
            const auto copy = UserData::FromArchiveText(test::readFile(kept.back()));
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->ORRD, c.localOrrd);
            EXPECT_EQ(copy->MaxPassLevelId, c.localLevel);
        }
        switch (c.outcome) {
            case Outcome::Replaced: {
                EXPECT_EQ(now.Gold, 777);
                // This matters for the copy that names no player: the account's id is filled in on
                // the device, and the upload below carries it to the server as well.
                EXPECT_EQ(now.UserId, userId);
                const auto onDisk = UserData::FromArchiveText(archiveOnDisk());
                ASSERT_TRUE(onDisk);
                EXPECT_EQ(onDisk->Gold, 777);                                          // saved at once
                EXPECT_EQ(test::readFile(PathTool::UserDataPath() + ".bak"), before);  // the old one kept
                // The server copy goes up, then the log-in runs again and succeeds.
                ASSERT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }));
                ASSERT_EQ(requestsOf("upload_archive").size(), 1U);
                EXPECT_EQ(requestsOf("upload_archive")[0].HttpStatus, 200);
                const auto kept = UserData::FromArchiveText(account(userId).Archive);
                ASSERT_TRUE(kept);
                EXPECT_EQ(kept->Gold, 777);
                EXPECT_EQ(kept->UserId, userId);
                // The first log-in found the newer copy and the second followed its upload.
                EXPECT_EQ(hits("login"), 2);
                break;
            }
            case Outcome::KeptAndUploaded:
                EXPECT_EQ(wrapper->LoginState(), ELoginState::LoginSuccess);
                EXPECT_EQ(now.ORRD, c.localOrrd);
                EXPECT_EQ(now.MaxPassLevelId, c.localLevel);
                // The log-in succeeds before the upload has been stored, so the wait watches for
                // the stored text to change.
                ASSERT_TRUE(waitFor([&] { return account(userId).Archive != serverCopy; }));
                EXPECT_EQ(UserData::FromArchiveText(account(userId).Archive)->ORRD, c.localOrrd);
                break;
            case Outcome::Success:
                EXPECT_EQ(wrapper->LoginState(), ELoginState::LoginSuccess);
                EXPECT_EQ(account(userId).Archive, serverCopy);
                break;
        }
        // Lets this case's requests finish, so that none is counted in the next one.
        settle();
        if (c.outcome == Outcome::Success) {
            EXPECT_EQ(hits("upload_archive"), 0);
        }
    }
}

TEST_F(HttpWrapperServerTest, ANewDeviceOfAnAccountAsksThePlayerAndThenLogsInThere) {
    const std::string userId = newAccount();
    // Both sides now hold the same archive, so the conflict below can come just from the changed
    // device.
    ASSERT_TRUE(server->Store().SaveArchive(userId, player->GetArchiveRealTime()));
    // The game's data, its token among it, restored onto another phone.
    kit.platform().systemInfo().setDeviceUniqueIdentifier("device-new-phone");
    // The conflict page opens once the city is shown; until then the state alone tells of the
    // conflict.
    services.cityShown = true;
    login();
    ASSERT_EQ(wrapper->LoginState(), ELoginState::ArchieveConflict);
    ASSERT_TRUE(waitFor([&] { return services.conflictServer.has_value(); }));
    EXPECT_EQ(services.conflictId, userId);
    // Logging in from the new phone does not move the account; the old device stays bound until
    // the player has chosen.
    EXPECT_EQ(account(userId).DeviceId, kDeviceId);

    // The player keeps this archive: the choice goes, then the archive, then the page hears.
    server->ClearRequests();
    bool done = false;
    wrapper->RequestResolveConflict(userId, [&done] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_EQ(requestsOf("fix_archive_conflict").size(), 1U);
    EXPECT_EQ(requestsOf("fix_archive_conflict")[0].HttpStatus, 200);
    ASSERT_EQ(requestsOf("upload_archive").size(), 1U);
    EXPECT_EQ(requestsOf("upload_archive")[0].HttpStatus, 200);
    EXPECT_EQ(account(userId).DeviceId, "device-new-phone");

    // The account is bound to the new phone now and the archives agree, so the same log-in passes
    // without a question.
    login();
    EXPECT_EQ(wrapper->LoginState(), ELoginState::LoginSuccess);
    EXPECT_EQ(wrapper->ServerUserId(), userId);
}

// The device's archive names another player: the choice still reaches the server, which knows
// the chooser by the token.
TEST_F(HttpWrapperServerTest, AConflictWithAnotherPlayersArchiveIsResolvedForThePlayerOfTheToken) {
    const std::string userId = newAccount();
    // The token belongs to userId while the local archive names someone else, so the two sources
    // of identity disagree from here on.
    player->GetUserData().UserId = "u-restored-elsewhere";
    player->SetUserDataDirtyAll();
    player->SaveNow();
    services.cityShown = true;
    login();
    ASSERT_EQ(wrapper->LoginState(), ELoginState::ArchieveConflict);
    ASSERT_TRUE(waitFor([&] { return services.conflictServer.has_value(); }));
    EXPECT_EQ(services.conflictId, userId);
    // Nothing on the device has changed before the player chooses.
    EXPECT_EQ(player->GetUserData().UserId, std::optional<std::string>("u-restored-elsewhere"));

    // Uploads wait for the choice: none reaches the server to be refused for the header's player.
    server->ClearRequests();
    const std::string storedBefore = account(userId).Archive;
    // False means that nothing was queued. Both ways in are closed during the conflict, even the
    // one that names the right player.
    EXPECT_FALSE(wrapper->RequestUploadArchiveRealTime());
    EXPECT_FALSE(wrapper->RequestUploadChosenArchive(userId, player->GetArchiveRealTime(), nullptr));
    // Marking the data as changed and running 200 frames gives an upload that starts by itself the
    // chance to show up.
    player->SetUserDataDirtyAll();
    frames(200);
    EXPECT_TRUE(requestsOf("upload_archive").empty());

    bool done = false;
    wrapper->RequestResolveConflict(userId, [&done] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_EQ(requestsOf("fix_archive_conflict").size(), 1U);
    EXPECT_EQ(requestsOf("fix_archive_conflict")[0].HttpStatus, 200);
    // Still the other player's archive: it is not sent under the token's player.
    EXPECT_TRUE(requestsOf("upload_archive").empty());
    EXPECT_EQ(account(userId).Archive, storedBefore);

    // The chosen archive, sent for the token's player, is stored, whatever the header source reads.
    UserData chosen = player->GetUserData();
    chosen.UserId = userId;
    chosen.Gold = 4321;
    std::optional<std::int32_t> status;
    ASSERT_TRUE(wrapper->RequestUploadChosenArchive(
        userId, chosen.ToArchiveText(),
        [&status](std::shared_ptr<Proto_UploadArchiveResp> resp) { status = resp->status; }));
    ASSERT_TRUE(waitFor([&] { return status.has_value(); }));
    EXPECT_EQ(status, 0);
    ASSERT_EQ(requestsOf("upload_archive").size(), 1U);
    EXPECT_EQ(requestsOf("upload_archive")[0].HttpStatus, 200);
    // The request names the player it was sent for, not the one in the local archive.
    EXPECT_EQ(requestsOf("upload_archive")[0].Request["user_id"], userId);
    EXPECT_EQ(UserData::FromArchiveText(account(userId).Archive)->Gold, 4321);
    EXPECT_EQ(player->GetUserData().UserId, std::optional<std::string>("u-restored-elsewhere"));
}

// In the city a newer server copy goes through the player's choice: nothing on the device or the
// server changes before it, and keeping the device's archive makes the server store it even
// though its own copy would win the comparison.
TEST_F(HttpWrapperServerTest, ANewerServerCopyInTheCityWaitsForThePlayersChoice) {
    const std::string userId = newAccount();
    localArchive(3, 20, 300);
    // ORRD 4 beats the device's 3 although the server's level is 10 against 20, so this copy would
    // have been taken at once in the log-in scene.
    ASSERT_TRUE(server->Store().SaveArchive(userId, archiveText(userId, 4, 10, 777)));
    const std::string diskBefore = archiveOnDisk();
    const std::size_t keptBefore = ArchiveKeeper::KeptCopies().size();
    services.inLoginScene = false;
    services.cityShown = false;
    services.calls.clear();
    server->ClearRequests();
    login();
    ASSERT_EQ(wrapper->LoginState(), ELoginState::ArchieveConflict);
    frames(100);
    EXPECT_FALSE(services.conflictServer.has_value());  // the page waits for the city
    services.cityShown = true;
    ASSERT_TRUE(waitFor([&] { return services.conflictServer.has_value(); }));
    EXPECT_EQ(services.conflictServer->Gold, 777);
    EXPECT_EQ(services.conflictId, userId);
    EXPECT_TRUE(services.named("ShowPermanentTips").empty());
    // The open page must hold everything still: the frames leave room for a save, a kept copy or
    // an upload, and the checks below find none.
    frames(200);
    EXPECT_EQ(archiveOnDisk(), diskBefore);
    EXPECT_EQ(player->GetUserData().Gold, 300);
    EXPECT_EQ(ArchiveKeeper::KeptCopies().size(), keptBefore);
    EXPECT_TRUE(requestsOf("upload_archive").empty());
    EXPECT_EQ(UserData::FromArchiveText(account(userId).Archive)->Gold, 777);

    bool done = false;
    wrapper->RequestResolveConflict(userId, [&done] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_EQ(requestsOf("upload_archive").size(), 1U);
    EXPECT_EQ(requestsOf("upload_archive")[0].HttpStatus, 200);
    // The server's ORRD 4 would win over 3 in the comparison, yet the 300 gold is stored, because
    // the upload follows the player's choice.
    EXPECT_EQ(UserData::FromArchiveText(account(userId).Archive)->Gold, 300);
    // The choice is spent with that upload: a newer copy made later asks the player again.
    ASSERT_TRUE(server->Store().SaveArchive(userId, archiveText(userId, 5, 10, 778)));
    // Emptied so that the wait below sees a new page and not the one already answered.
    services.conflictServer.reset();
    login();
    ASSERT_EQ(wrapper->LoginState(), ELoginState::ArchieveConflict);
    ASSERT_TRUE(waitFor([&] { return services.conflictServer.has_value(); }));
    EXPECT_EQ(services.conflictServer->Gold, 778);
    EXPECT_EQ(player->GetUserData().Gold, 300);
}

TEST_F(HttpWrapperServerTest, UploadsAreKeptAsSentAndARepeatedOneChangesNothingMore) {
    const std::string userId = newAccount();
    localArchive(0, 30, 555);
    const std::string text = player->GetArchiveRealTime();
    // The server takes the first upload but its answer is lost: the queue sends it again.
    server->SetFault("upload_archive", {.Body = ReplyBodyFault::Garbled, .Times = 1});
    server->ClearRequests();
    std::vector<std::int32_t> answers;
    // The callback hears each attempt: first the made-up status for the unreadable answer, then
    // the server's own 0. The last argument asks for the retry.
    ASSERT_TRUE(wrapper->RequestUploadArchiveRealTime(
        [&answers](std::shared_ptr<Proto_UploadArchiveResp> resp) { answers.push_back(resp->status); },
        true));
    ASSERT_TRUE(waitFor([&] { return answers.size() == 2; }, 0.05));
    EXPECT_EQ(answers, (std::vector<std::int32_t>{kMadeUpReplyStatus, 0}));
    const auto uploads = requestsOf("upload_archive");
    ASSERT_EQ(uploads.size(), 2U);
    EXPECT_EQ(uploads[0].Request["archive"], text);
    EXPECT_EQ(uploads[1].Request["archive"], text);
    EXPECT_EQ(account(userId).Archive, text);

    // An archive naming another player is refused and the kept one stays.
    player->GetUserData().UserId = "u-somebody-else";
    answers.clear();
    ASSERT_TRUE(wrapper->RequestUploadArchiveRealTime(
        [&answers](std::shared_ptr<Proto_UploadArchiveResp> resp) { answers.push_back(resp->status); }));
    ASSERT_TRUE(waitFor([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers, std::vector<std::int32_t>{kMadeUpReplyStatus});
    EXPECT_EQ(requestsOf("upload_archive").back().HttpStatus, 401);
    EXPECT_EQ(account(userId).Archive, text);
}

TEST_F(HttpWrapperServerTest, AwardsOfTheServerAreOfferedOnceAndLeaveWhenReported) {
    const std::string userId = newAccount();
    auto queued = server->Store().QueueAward(userId, "Gold=100", "compensation", 1);
    // The store gives the award its id, which the client must send back once the player has
    // claimed it.
    ASSERT_TRUE(queued);
    const std::string awardId = queued.value();
    wrapper->DoRequestAwardSync();
    ASSERT_TRUE(waitFor([&] { return mailEvents == 1; }));
    ASSERT_EQ(idsOf(wrapper->NotGetSyncAwards), std::vector<std::string>{awardId});
    EXPECT_EQ(wrapper->NotGetSyncAwards[0].award, "Gold=100");
    EXPECT_EQ(wrapper->NotGetSyncAwards[0].from, "compensation");

    // The player claims it; the server sees it reported and lists it no more. A copy of the
    // server's players from before the report answers as if the report had never come.
    server->Stop();
    const fs::path db = serverFolder.path() / "server" / "server.db";
    server.reset();
    fs::copy_file(db, serverFolder.path() / "before.db");
    openServer();
    ASSERT_TRUE(server && server->Start(port));
    // Emptied by hand, so that an entry found later could have come just from the new answer.
    wrapper->NotGetSyncAwards.clear();
    server->ClearRequests();
    wrapper->RequestAwardSync(awardId);
    // The server having answered is not enough: the queue must be empty too, which tells that the
    // client has finished with the request.
    ASSERT_TRUE(waitFor([&] { return hits("sync_award_payback") == 1 && client->QueueCount() == 0; }));
    frames(5);
    ASSERT_EQ(requestsOf("sync_award_payback")[0].Request["clist"],
              json::parse("[{\"id\":\"" + awardId + "\"}]"));
    EXPECT_TRUE(wrapper->NotGetSyncAwards.empty());
    // An id stays in the stored list until the server has accepted the report, and then leaves it.
    EXPECT_TRUE(MemoryHelper::GetSyncAwardIdList().empty());
    auto pending = server->Store().PendingAwards(userId);
    ASSERT_TRUE(pending);
    EXPECT_TRUE(pending.value().empty());

    server->Stop();
    server.reset();
    // Puts back the players from before the report, so the server offers the claimed award again.
    fs::copy_file(serverFolder.path() / "before.db", db, fs::copy_options::overwrite_existing);
    openServer();
    ASSERT_TRUE(server && server->Start(port));
    wrapper->DoRequestAwardSync();
    ASSERT_TRUE(waitFor([&] { return hits("sync_award_payback") == 1 && client->QueueCount() == 0; }));
    frames(5);
    EXPECT_TRUE(wrapper->NotGetSyncAwards.empty());  // granted once only
    // The repeated offer is dropped without a message as well: the count is still the one from the
    // first sync.
    EXPECT_EQ(mailEvents, 1);
}

TEST_F(HttpWrapperServerTest, OnlyTheServersOwnTimeReachesTheClock) {
    // The 999 milliseconds tell cutting from rounding: rounding would give 1700000001 seconds.
    server->SetNowMs(1'700'000'000'999);
    double loggedInAt = 0;
    // The periodic time request is measured from the moment of this message, so its game time is
    // noted.
    MessageDispatcher::AddListener("LOGIN_SUCCESS", MessageHandler::Keyed(this, "at", [&](const IMessage&) {
                                       loggedInAt = kit.platform().time().time();
                                   }));
    newAccount();
    EXPECT_EQ(serverTimes, std::vector<std::int64_t>{1'700'000'000});  // cut, not rounded
    const struct {
        const char* name;
        GameServerFault fault;
    } cases[] = {
        {"garbled", {.Body = ReplyBodyFault::Garbled}},
        {"wrong types", {.Body = ReplyBodyFault::WrongTypes}},
        {"refused", {.Status = 4}},
        {"HTTP 503", {.HttpStatus = 503}},
    };
    // A different time from the first answer, so the value the clock receives at the end can come
    // just from the later request.
    server->SetNowMs(1'800'000'000'000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serverTimes.clear();
        server->SetFault("get_server_timestamp", c.fault);
        const std::size_t answered = logCount("请求游戏服务器时间返回");
        wrapper->RequestServerTime();
        // The reply line is logged for failed answers as well, so it marks the end of the request
        // in each case while the sink must stay empty.
        ASSERT_TRUE(waitFor([&] { return logCount("请求游戏服务器时间返回") == answered + 1; }));
        EXPECT_TRUE(serverTimes.empty());
    }
    // Ten minutes after the log-in, the timer's next request brings the server's time.
    server->ClearFaults();
    serverTimes.clear();
    const std::size_t asked = logCount("请求游戏服务器时间!");
    // Whole seconds until the timer asks, then short frames while the answer travels.
    while (logCount("请求游戏服务器时间!") == asked && kit.platform().time().time() - loggedInAt < 700)
        frames(1, 1.0);
    // Frames of one second can overshoot the mark by up to a second, which the tolerance of 1.5
    // covers.
    EXPECT_NEAR(kit.platform().time().time() - loggedInAt, 600.0, 1.5);
    ASSERT_TRUE(waitFor([&] { return !serverTimes.empty(); }));
    EXPECT_EQ(serverTimes, std::vector<std::int64_t>{1'800'000'000});
}

TEST_F(HttpWrapperServerTest, WithTheServerStoppedTheLogInWaitsOnTheDoublingScheduleAndArrivesOnce) {
    start();
    server->Stop();
    std::vector<double> attempts;
    std::size_t seen = 0;
    wrapper->RequestLogin();
    // A failed attempt leaves one such line, so a rise in the count marks the moment of a failure.
    const auto failures = [this] { return logCount("RequestLogin,res.status = 2147483647"); };
    // Each attempt also takes a few frames to go out and fail: short frames keep that small.
    for (int i = 0; i < 6000 && attempts.size() < 7; ++i) {
        frames(1, 0.02);
        // The refused connection is reported in real time, while frames take almost none; the
        // short sleep lets the result arrive near its own frame.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        const std::size_t n = failures();
        if (n > seen) {
            seen = n;
            attempts.push_back(kit.platform().time().time());
        }
    }
    ASSERT_EQ(attempts.size(), 7U);
    // Seven attempts leave six gaps. The wait doubles from 2 seconds and stops growing at 32,
    // which the repeated last value shows.
    const double waits[] = {2, 4, 8, 16, 32, 32};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(attempts[i + 1] - attempts[i], waits[i]);
        EXPECT_LT(attempts[i + 1] - attempts[i], waits[i] + 1.0);
    }
    // Seven failures have not ended the log-in: with the server unreachable it goes on trying.
    EXPECT_EQ(wrapper->LoginState(), ELoginState::Loging);
    server->ClearRequests();
    ASSERT_TRUE(server->Start(port));
    // Long frames up to just before the next attempt, then short ones: the request's time-out
    // runs on the game clock, and long frames could run it out while a loaded machine's server
    // thread is still answering (a second attempt would then arrive too).
    while (kit.platform().time().time() < attempts.back() + waits[5] - 0.5) frames(1, 0.05);
    ASSERT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }, 1e-3, 20000));
    settle();
    // The attempts during the stop never reached the server, so the one after its return is the
    // whole record.
    EXPECT_EQ(hits("login"), 1);
}

TEST_F(HttpWrapperServerTest, AwardIdsWaitOverARestartWithTheServerDownThenTravelInOneRequest) {
    const std::string userId = newAccount();
    server->Stop();
    wrapper->RequestAwardSync("a1");
    wrapper->RequestAwardSync("a2");
    // Five seconds of game time, long enough for requests to fail against the stopped server while
    // the ids stay stored.
    frames(50, 0.1);
    EXPECT_EQ(MemoryHelper::GetSyncAwardIdList(), (std::vector<std::string>{"a1", "a2"}));
    // The waiting requests go with the old client, so the ids can reach the server just from the
    // stored list.
    restartClient();
    server->ClearRequests();
    ASSERT_TRUE(server->Start(port));
    start();
    login();
    ASSERT_EQ(wrapper->LoginState(), ELoginState::LoginSuccess);
    settle();
    const auto syncs = requestsOf("sync_award_payback");
    // The log-in's own sync carries the ids, and both fit in the one request in the order they
    // were reported. The server accepts them although it did not issue them in this test.
    ASSERT_EQ(syncs.size(), 1U);
    EXPECT_EQ(syncs[0].Request["clist"], json::parse(R"([{"id":"a1"},{"id":"a2"}])"));
    EXPECT_EQ(syncs[0].HttpStatus, 200);
    EXPECT_TRUE(MemoryHelper::GetSyncAwardIdList().empty());
}

TEST_F(HttpWrapperServerTest, HostileLogInAnswersLeaveThePlayerDataWhole) {
    // Retried stays in Loging and tries again after a pause. GivenUp ends in LoginFailed with the
    // made-up status, and Refused ends there with the server's own. Opened is an answer the client
    // reads despite its odd form and treats as a normal one.
    enum class Then { Retried, GivenUp, Refused, Opened };
    // The HTTP code alone does not mean failure for good: 201 and 503 are tried again, while 302,
    // 418 and a redirect loop end the log-in. Status 7 comes in a readable reply, so it counts as
    // the server's decision.
    const struct {
        const char* name;
        GameServerFault fault;
        Then then;
    } cases[] = {
        {"garbled", {.Body = ReplyBodyFault::Garbled}, Then::Retried},
        {"empty", {.Body = ReplyBodyFault::Empty}, Then::Retried},
        {"wrong types", {.Body = ReplyBodyFault::WrongTypes}, Then::Retried},
        {"9 MiB", {.Body = ReplyBodyFault::Huge}, Then::Retried},
        {"truncated gzip", {.Body = ReplyBodyFault::TruncatedGzip}, Then::Retried},
        {"HTTP 201", {.HttpStatus = 201}, Then::Retried},
        {"HTTP 503", {.HttpStatus = 503}, Then::Retried},
        {"redirect to itself", {.Body = ReplyBodyFault::RedirectToSelf}, Then::GivenUp},
        {"HTTP 302", {.HttpStatus = 302}, Then::GivenUp},
        {"HTTP 418", {.HttpStatus = 418}, Then::GivenUp},
        {"status 7", {.Status = 7}, Then::Refused},
        {"quoted", {.Body = ReplyBodyFault::Quoted}, Then::Opened},
    };
    const std::string userId = newAccount();
    auto queued = server->Store().QueueAward(userId, "Gold=100", "compensation", 1);
    ASSERT_TRUE(queued);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, because the previous one may have left the server's archive on the
        // device.
        localArchive(2, 40);
        // ORRD 3 beats the device's 2, so a spoiled answer that was taken as valid would show at
        // once as a changed file.
        ASSERT_TRUE(server->Store().SaveArchive(userId, archiveText(userId, 3, 50, 777)));
        const std::string before = archiveOnDisk();
        wrapper->NotGetSyncAwards.clear();
        mailEvents = 0;
        heard.clear();
        server->ClearRequests();
        GameServerFault fault = c.fault;
        // One spoiled answer per case; the retry after it meets a working server.
        fault.Times = 1;
        server->SetFault("login", fault);
        services.inLoginScene = true;
        // login() is not used here, since it waits for the state to leave Loging and would run
        // past the retry this test wants to look at.
        wrapper->RequestLogin(
            [this](std::shared_ptr<Proto_LoginResp> resp) { heard.push_back(resp->status); });
        // No frame has run since the request, so the count is still the one from before its
        // failure.
        const std::size_t retries = logCount("DoRequeste,Failed Retry");
        ASSERT_TRUE(waitFor([&] {
            return wrapper->LoginState() != ELoginState::Loging ||
                   logCount("DoRequeste,Failed Retry") > retries;
        }));
        frames(5);
        if (c.then != Then::Opened) {
            EXPECT_TRUE(archiveOnDisk() == before);
            EXPECT_TRUE(wrapper->NotGetSyncAwards.empty());
            EXPECT_EQ(hits("sync_award_payback"), 0);
            EXPECT_EQ(hits("upload_archive"), 0);
        }
        switch (c.then) {
            case Then::Retried:
                EXPECT_EQ(wrapper->LoginState(), ELoginState::Loging);
                EXPECT_TRUE(heard.empty());
                // The next attempt, two seconds on, is answered: the server's newer copy wins.
                ASSERT_TRUE(
                    waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }, 0.05));
                EXPECT_EQ(hits("login"), 3);  // the failed one, the answered one, the one after the copy
                break;
            case Then::GivenUp:
                EXPECT_EQ(wrapper->LoginState(), ELoginState::LoginFailed);
                EXPECT_EQ(heard, std::vector<std::int32_t>{kMadeUpReplyStatus});
                // A log-in that was given up must also leave the queue, or it would still be sent
                // later.
                EXPECT_FALSE(client->ExistRequest("login"));
                break;
            case Then::Refused:
                EXPECT_EQ(wrapper->LoginState(), ELoginState::LoginFailed);
                EXPECT_EQ(heard, std::vector<std::int32_t>{7});
                break;
            case Then::Opened:
                ASSERT_TRUE(
                    waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }, 0.05));
                break;
        }
        // The cases that end in success must reach the same result: the server's copy on the
        // device and the waiting award offered once.
        if (wrapper->LoginState() == ELoginState::LoginSuccess) {
            settle();
            EXPECT_EQ(player->GetUserData().Gold, 777);
            EXPECT_EQ(idsOf(wrapper->NotGetSyncAwards), std::vector<std::string>{queued.value()});
        }
    }
}

TEST_F(HttpWrapperServerTest, HostileSyncAnswersGrantNothingAndKeepTheIds) {
    const struct {
        const char* name;
        GameServerFault fault;
        bool retried;  // else the request is given up and the ids wait for the next sync
    } cases[] = {
        {"garbled", {.Body = ReplyBodyFault::Garbled}, true},
        {"wrong types", {.Body = ReplyBodyFault::WrongTypes}, true},
        {"9 MiB", {.Body = ReplyBodyFault::Huge}, true},
        {"truncated gzip", {.Body = ReplyBodyFault::TruncatedGzip}, true},
        {"HTTP 503", {.HttpStatus = 503}, true},
        {"refused", {.Status = 3}, false},
        {"HTTP 418", {.HttpStatus = 418}, false},
        {"redirect to itself", {.Body = ReplyBodyFault::RedirectToSelf}, false},
    };
    const std::string userId = newAccount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new award for each case gives the good answer something to bring and the spoiled one
        // something it must not grant.
        auto queued = server->Store().QueueAward(userId, "Gold=5", "compensation", 1);
        ASSERT_TRUE(queued);
        wrapper->NotGetSyncAwards.clear();
        mailEvents = 0;
        server->ClearRequests();
        GameServerFault fault = c.fault;
        fault.Times = 1;
        server->SetFault("sync_award_payback", fault);
        const std::size_t kept = logCount("ids kept");
        // An id of its own for the report, so it cannot be mistaken for the award that the server
        // is offering.
        wrapper->RequestAwardSync("granted-" + queued.value());
        ASSERT_TRUE(waitFor([&] { return logCount("ids kept") == kept + 1; }));
        EXPECT_TRUE(wrapper->NotGetSyncAwards.empty());
        EXPECT_EQ(mailEvents, 0);
        EXPECT_EQ(MemoryHelper::GetSyncAwardIdList(), std::vector<std::string>{"granted-" + queued.value()});
        if (!c.retried) {
            // The refused request is gone from the queue and nothing repeats it, so a fresh sync
            // has to be started.
            EXPECT_EQ(client->QueueCount(), 0U);
            wrapper->DoRequestAwardSync();
        }
        // The next attempt, or the next sync, carries the id and brings the award.
        ASSERT_TRUE(waitFor([&] { return mailEvents == 1; }, 0.05));
        EXPECT_EQ(idsOf(wrapper->NotGetSyncAwards), std::vector<std::string>{queued.value()});
        EXPECT_TRUE(MemoryHelper::GetSyncAwardIdList().empty());
        // The spoiled request and the good one. The second carries the id again, because the
        // failure left it in the stored list.
        ASSERT_EQ(hits("sync_award_payback"), 2);
        EXPECT_EQ(requestsOf("sync_award_payback")[1].Request["clist"],
                  json::parse("[{\"id\":\"granted-" + queued.value() + "\"}]"));
        // Reported here for the next case: the award leaves the server's list.
        wrapper->RequestAwardSync(queued.value());
        ASSERT_TRUE(waitFor([&] { return mailEvents == 2 || wrapper->NotGetSyncAwards.empty(); }));
        // The next case expects exactly one stored id and one new request, so both the list and
        // the queue have to be empty first.
        ASSERT_TRUE(
            waitFor([&] { return client->QueueCount() == 0 && MemoryHelper::GetSyncAwardIdList().empty(); }));
    }
}

TEST_F(HttpWrapperServerTest, AnAnswerSlowerThanThirtySecondsOfTheClockIsRetried) {
    start();
    // The delay is far longer than the test runs, so the first answer can arrive just when the
    // server is stopped.
    server->SetFault("login", {.Delay = std::chrono::minutes(5), .Times = 1});
    wrapper->RequestLogin();
    test::RunFramesWithRealTime(kit, 100, 1e-3);  // the request reaches the server and is held
    // 31 frames of one second take the game clock past the thirty-second limit, while hardly any
    // real time goes by and the server still holds the answer.
    for (int i = 0; i < 31; ++i) frames(1, 1.0);
    ASSERT_TRUE(waitFor([&] { return logCount("DoRequeste,Failed Retry") == 1; }));
    EXPECT_EQ(wrapper->LoginState(), ELoginState::Loging);
    ASSERT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }, 0.05));
    EXPECT_EQ(logCount("DoRequeste,Failed Retry"), 1U);
    // The held request enters the server's record when its answer ends, so just the retry is
    // counted here; stopping the server ends the hold and brings the count to 2.
    EXPECT_EQ(hits("login"), 1);
    server->Stop();  // which ends the held answer
    EXPECT_EQ(hits("login"), 2);
}

TEST_F(HttpWrapperServerTest, StatusFiveHundredInALevelWaitsForTheCityAndWipesOnlyTheGamesFiles) {
    const std::string userId = newAccount();
    localArchive(3, 20);
    const std::string local = archiveOnDisk();
    // Newer than the local archive, so the two backups below can be told apart and neither can
    // stand for both.
    const std::string serverCopy = archiveText(userId, 9, 99, 777);
    ASSERT_TRUE(server->Store().SaveArchive(userId, serverCopy));
    const fs::path data = PathTool::GamePersistentDataPath();
    test::TempFolder outside;
    outside.put("keep.txt", "mine");
    // Two links inside the data folder lead to a file outside it: the wipe must leave the links in
    // place and not follow them. The pack in ResDLC is the game's own and has to go.
    fs::create_directory_symlink(outside.path(), data / "linked");
    fs::create_symlink(fs::path(outside.path()) / "keep.txt", data / "link.txt");
    fs::create_directories(data / "ResDLC");
    std::ofstream(data / "ResDLC" / "pack.bin") << "pack";
    plat::Credentials* secrets = ProtectedStore::Current();
    ASSERT_NE(secrets, nullptr);
    // A second secret beside the token shows that the wipe clears more than the log-in's own
    // entry.
    ASSERT_TRUE(secrets->secureSet("LoginPhoneNumber", "+64 21 555 0100"));
    const std::string oldToken = secrets->secureGet(GameHeaderSource::kSessionTokenKey).value_or("");
    ASSERT_FALSE(oldToken.empty());
    services.cityShown = false;  // in a level
    // This is the status inside the reply, not the HTTP code: it tells the client to drop its
    // data, whereas an HTTP 503 just brings a retry.
    server->SetFault("login", {.Status = 500, .Times = 1});
    wrapper->RequestLogin();
    ASSERT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::ArchieveDeletedAndRelogin; }));
    frames(30);
    EXPECT_TRUE(archiveOnDisk() == local);  // nothing until the city
    EXPECT_TRUE(services.named("GameLogout").empty());
    // Both archives are set aside before anything is wiped. A folder is listed in no fixed order,
    // so the two lists are sorted before comparing.
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(data / HttpWrapper::kArchiveBackupFolder))
        kept.push_back(test::readFile(entry.path().string()));
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expectedKept = {local, serverCopy};
    std::sort(expectedKept.begin(), expectedKept.end());
    EXPECT_EQ(kept, expectedKept);

    services.cityShown = true;
    // The change of scene is the last step waited for, so the files, the player's data and the
    // secrets are checked right after it.
    ASSERT_TRUE(waitFor([&] { return !services.named("ChangeScene2Luanch").empty(); }));
    EXPECT_FALSE(fs::exists(data / "ResDLC" / "pack.bin"));
    EXPECT_EQ(outside.read("keep.txt"), "mine");
    EXPECT_TRUE(fs::is_symlink(data / "linked"));
    EXPECT_TRUE(fs::is_symlink(data / "link.txt"));
    EXPECT_EQ(player->GetUserData().ORRD, 0);
    EXPECT_EQ(account(userId).Archive, serverCopy);  // the server's copy is the server's to keep
    // The secrets went with the files: none is sent again, none comes back with the next write.
    EXPECT_FALSE(secrets->secureGet(GameHeaderSource::kSessionTokenKey));
    EXPECT_FALSE(secrets->secureGet("LoginPhoneNumber"));
    server->ClearRequests();
    services.inLoginScene = true;
    login();
    ASSERT_EQ(requestsOf("login").size(), 1U);
    // With no token left the server has to issue one, and it must differ from the old one.
    EXPECT_FALSE(requestsOf("login")[0].TokenSent);
    const auto newToken = secrets->secureGet(GameHeaderSource::kSessionTokenKey);
    ASSERT_TRUE(newToken);
    EXPECT_NE(*newToken, oldToken);
    // Storing the new token wrote the file again, so this catches an old entry still held in
    // memory and written back with it.
    EXPECT_EQ(test::readFile(secrets->file().string()).find("LoginPhoneNumber"), std::string::npos);
}

}  // namespace http_wrapper_server_test
}  // namespace m3
