// The save-conflict page of the game against the development game server over loopback HTTPS:
// each pair of archives (device, server) under each way the player can leave the page, checked
// on the device's disk, in the kept copies and in what the server stores. The game killed mid-choice
// is a process of its own, as it is on a phone, beside this test's server.

#include "tools/m3server/GameServer.h"
#include "tools/m3server/tests/GameClientKit.h"

#include "shell/Page_ArchieveConflict.h"
#include "shell/tests/LoginPagesFixture.h"

#include "net/api/ArchiveKeeper.h"
#include "net/api/GameHeaderSource.h"
#include "net/api/HttpWrapper.h"
#include "net/api/MyHttpClient.h"
#include "net/api/tests/ServerClientTestKit.h"

#include "core/files/PathTool.h"

#include "platform/tests/FreshProcess.h"
#include "platform/tests/KillHarness.h"
#include "platform/tests/TempFolder.h"
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

namespace m3 {
namespace save_conflict_server_test {

namespace fs = std::filesystem;

constexpr const char* kDeviceId = "device-51c0ffee";
constexpr const char* kPage = "Page_ArchieveConflict";

enum class DeviceSide { OtherPlayer, Missing, Corrupt };
enum class Choice { KeepDevice, KeepServer, Dismissed, Killed };

// One archive as the two sides hold it: progress and gold (the gold tells the two apart).
struct Copy {
    std::int32_t orrd = 0;
    std::int32_t maxPass = 0;
    std::int32_t gold = 0;
};

struct Case {
    const char* name;
    DeviceSide device;
    Copy deviceCopy;        // on disk before the log-in (OtherPlayer only)
    const char* serverRaw;  // the server's stored text when not a made copy; null: made of serverCopy
    Copy serverCopy;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

const char* choiceName(Choice choice) {
    switch (choice) {
        case Choice::KeepDevice: return "keep device";
        case Choice::KeepServer: return "keep server";
        case Choice::Dismissed: return "dismissed";
        case Choice::Killed: return "killed mid-choice";
    }
    return "?";
}

// What the comparison and the player care about in an archive text; none when it does not read.
// (The log-in's A/B settlement and the level-record check may rewrite other members.)
struct Progress {
    std::string userId;
    std::int32_t orrd = 0;
    std::int32_t maxPass = 0;
    std::int32_t gold = 0;
    bool operator==(const Progress&) const = default;
};

std::optional<Progress> progressOf(const std::string& text) {
    const std::optional<UserData> data = UserData::FromArchiveText(text);
    if (!data) return std::nullopt;
    return Progress{data->UserId.value_or(""), data->ORRD, data->MaxPassLevelId, data->Gold};
}

// What the game killed mid-choice is given in its own process: the test's server and player.
struct KilledGameArgs {
    std::string data, routerUrl, caFile, userId;

    std::string ToText() const {
        return nlohmann::json{
            {"data", data}, {"routerUrl", routerUrl}, {"caFile", caFile}, {"userId", userId}}
            .dump();
    }
    static KilledGameArgs FromText(const std::string& text) {
        const nlohmann::json j = nlohmann::json::parse(text);
        const auto field = [&j](const char* key) { return j.at(key).get<std::string>(); };
        return {field("data"), field("routerUrl"), field("caFile"), field("userId")};
    }
};

class SaveConflictServerTest : public test::LoginPagesFixture,
                               public ::testing::WithParamInterface<std::tuple<Case, Choice>> {
protected:
    SaveConflictServerTest() {
        if (playing != nullptr) {
            // The killed game: the test's server, the test's player, the archive on disk.
            routerUrl = playing->routerUrl;
            userId = playing->userId;
            startGame(playing->caFile);
            return;
        }
        GameServerOptions options;
        options.DataDir = serverFolder.path() / "server";
        auto opened = GameServer::Open(options);
        EXPECT_TRUE(opened) << opened.error();
        if (!opened) return;
        server = std::move(opened).value();
        auto started = server->Start();
        EXPECT_TRUE(started) << started.error();
        routerUrl = server->RouterUrl();
        startGame(server->CaFile().string());
    }
    void startGame(const std::string& caFile) {
        GameConfig::ResetCurrent();
        EXPECT_TRUE(GameConfig::LoadCurrent(test::networkedConfig(), "test").ok());
        platform().net().setCaFile(caFile);
        platform().systemInfo().setDeviceUniqueIdentifier(kDeviceId);
        user->SetDefaultsProvider(test::TestPlayerDefaults);
        user->LoadUserData();
        ProtoHeaderSource::Install(&header);
        addClient();
        open("Page_Full");  // the city's page under the dialog
    }
    ~SaveConflictServerTest() override {
        ProtoHeaderSource::Install(nullptr);
        if (server) server->Stop();
    }

    void addClient() {
        plat::Node& root = platform().scenes().activeScene().createRoot("Server" + std::to_string(++clients));
        client = &root.addComponent<MyHttpClient>();
        http = &root.addComponent<HttpWrapper>();
        frames(2);
        http->Init(*client, services, routerUrl);
        EXPECT_TRUE(waitFor([&] { return http->GetProtoUrl("fix_archive_conflict").has_value(); }));
    }
    bool waitFor(const std::function<bool()>& condition, int limit = 6000) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            frames(1, 1e-3);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return condition();
    }
    void login() {
        http->RequestLogin();
        waitFor([&] { return http->LoginState() != ELoginState::Loging; });
    }
    int refused() const {
        int n = 0;
        for (const GameServerRequest& request : server->Requests()) n += request.HttpStatus >= 400;
        return n;
    }
    std::string stored() {
        auto found = server->Store().FindUser(userId);
        EXPECT_TRUE(found && found.value());
        return found && found.value() ? found.value()->Archive : std::string();
    }
    static std::string archiveText(const std::string& id, const Copy& copy) {
        UserData data;
        if (!id.empty()) data.UserId = id;
        data.ORRD = copy.orrd;
        data.MaxPassLevelId = copy.maxPass;
        data.Gold = copy.gold;
        return data.ToArchiveText();
    }
    std::string onDisk() const { return test::readFile(PathTool::UserDataPath()); }
    std::optional<UserData> diskArchive() const { return UserData::FromArchiveText(onDisk()); }

    // The device's first log-in makes its account; then each side gets the case's archive.
    void arrange(const Case& c) {
        login();
        ASSERT_EQ(http->LoginState(), ELoginState::LoginSuccess);
        userId = http->ServerUserId();
        ASSERT_FALSE(userId.empty());
        waitFor([&] { return client->QueueCount() == 0; });
        frames(5);
        ASSERT_TRUE(server->Store().SaveArchive(
            userId, c.serverRaw != nullptr ? std::string(c.serverRaw) : archiveText(userId, c.serverCopy)));
        // The game starts again over the case's device archive.
        http->destroy();
        client->destroy();
        frames(2);
        std::error_code ignored;
        fs::remove(PathTool::UserDataPath() + ".bak", ignored);
        switch (c.device) {
            case DeviceSide::OtherPlayer: {
                // Restored from another player's phone: its archive names that player.
                std::ofstream(PathTool::UserDataPath(), std::ios::binary | std::ios::trunc)
                    << archiveText("u-restored-elsewhere", c.deviceCopy);
                break;
            }
            case DeviceSide::Missing: fs::remove(PathTool::UserDataPath(), ignored); break;
            case DeviceSide::Corrupt:
                std::ofstream(PathTool::UserDataPath(), std::ios::binary | std::ios::trunc)
                    << "{\"Gold\":12,";
                break;
        }
        user->LoadUserData();
        frames(2);
        user->SaveNow();
        frames(2);
        deviceBefore = user->GetUserData();
        diskBefore = onDisk();
        storedBefore = stored();
        keptBefore = ArchiveKeeper::KeptCopies().size();
        server->ClearRequests();
        addClient();
    }
    // Logs in until the page is asked for, then opens it as the city would.
    Page_ArchieveConflict* conflictPage() {
        services.conflictServer.reset();
        login();
        EXPECT_EQ(http->LoginState(), ELoginState::ArchieveConflict);
        if (!waitFor([&] { return services.conflictServer.has_value(); })) return nullptr;
        EXPECT_EQ(services.conflictId, userId);
        open(kPage, {std::any(*services.conflictServer), std::string(services.conflictId)});
        play(0.5);
        return page<Page_ArchieveConflict>(kPage);
    }
    void take(Choice choice) {
        switch (choice) {
            case Choice::KeepDevice: ASSERT_TRUE(press(kPage, "Tran_Frame/Tran_Main/Btn_Cancel")); break;
            case Choice::Dismissed: ASSERT_TRUE(press(kPage, "Tran_Frame/Btn_Close")); break;
            case Choice::KeepServer:
            case Choice::Killed: {
                ASSERT_TRUE(press(kPage, "Tran_Frame/Tran_Main/Btn_LoadGame"));
                plat::Node* input = nodeOf(kPage, "Tran_Frame/Tran_LoadGame/Ipt_Confirm");
                ASSERT_NE(input, nullptr);
                input->getComponent<plat::InputField>()->setText("confirm");
                ASSERT_TRUE(press(kPage, "Tran_Frame/Tran_LoadGame/Btn_Ok_LoadGame"));
                break;
            }
        }
    }

    // The game killed mid-choice: confirms "take the server's" and is killed on the way.
    void killMidChoice(const Case& c);

public:
    // Set in the killed game's process before its fixture is made.
    static inline const KilledGameArgs* playing = nullptr;

protected:
    plat::test::TempFolder serverFolder;
    std::unique_ptr<GameServer> server;
    std::string routerUrl;
    test::RecordingServices services;
    MyHttpClient* client = nullptr;
    HttpWrapper* http = nullptr;
    int clients = 0;
    GameHeaderSource header{services, [] { return std::int64_t{1700000123}; }};
    std::string userId;
    UserData deviceBefore;
    std::string diskBefore;
    std::string storedBefore;
    std::size_t keptBefore = 0;
};

TEST_P(SaveConflictServerTest, OnlyTheChoiceReplacesAnArchiveAndTheDevicesCopyStaysRecoverable) {
    const auto& [c, choice] = GetParam();
    SCOPED_TRACE(std::string(c.name) + ", " + choiceName(choice));
    ASSERT_TRUE(server);
    arrange(c);
    if (HasFatalFailure()) return;
    if (choice == Choice::Killed) {
        killMidChoice(c);
        return;
    }
    Page_ArchieveConflict* conflict = conflictPage();
    ASSERT_NE(conflict, nullptr);
    // Nothing has changed on either side before the player chooses.
    EXPECT_EQ(progressOf(onDisk()), progressOf(diskBefore));
    EXPECT_EQ(stored(), storedBefore);
    EXPECT_EQ(ArchiveKeeper::KeptCopies().size(), keptBefore);

    take(choice);
    if (HasFatalFailure()) return;

    if (choice == Choice::KeepServer) {
        ASSERT_TRUE(waitFor([&] { return countLogged("SceneLoader--ChangeScene2Luanch!!!") == 1; }));
    } else {
        ASSERT_TRUE(waitFor([&] { return !windows->ExistWindow(kPage); }));
        ASSERT_EQ(http->LoginState(), ELoginState::LoginSuccess);
    }
    frames(5);
    EXPECT_EQ(refused(), 0);  // no request of the choice was refused, 401 or other

    const std::optional<UserData> disk = diskArchive();
    ASSERT_TRUE(disk.has_value());
    EXPECT_EQ(disk->UserId.value_or(""), userId);
    const std::optional<UserData> kept = UserData::FromArchiveText(stored());
    const std::vector<std::string> copies = ArchiveKeeper::KeptCopies();
    // A copy is kept whenever the device's archive was replaced or changed its owner.
    const bool ownerChanged = deviceBefore.UserId.value_or("") != userId && deviceBefore.UserId.has_value() &&
                              !deviceBefore.UserId->empty();
    if (choice == Choice::KeepServer) {
        // The server's copy on the device (a new player's where it held none that reads), and the
        // server stores what the device now holds.
        EXPECT_EQ(disk->Gold, c.serverRaw == nullptr ? c.serverCopy.gold : 0);
        if (c.serverRaw == nullptr) {
            EXPECT_EQ(progressOf(stored()), progressOf(storedBefore));
        }
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->Gold, disk->Gold);
        ASSERT_EQ(copies.size(), keptBefore + 1);
        const std::optional<UserData> copy = UserData::FromArchiveText(test::readFile(copies.back()));
        ASSERT_TRUE(copy.has_value());
        EXPECT_EQ(copy->Gold, deviceBefore.Gold);
        EXPECT_EQ(copy->UserId.value_or(""), deviceBefore.UserId.value_or(""));
    } else {
        // The device's progress stays on the device and is what the server now stores.
        EXPECT_EQ(disk->Gold, deviceBefore.Gold);
        EXPECT_EQ(disk->MaxPassLevelId, deviceBefore.MaxPassLevelId);
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->Gold, deviceBefore.Gold);
        EXPECT_EQ(kept->UserId.value_or(""), userId);
        ASSERT_EQ(copies.size(), keptBefore + (ownerChanged ? 1 : 0));
        if (ownerChanged) {
            const std::optional<UserData> copy = UserData::FromArchiveText(test::readFile(copies.back()));
            ASSERT_TRUE(copy.has_value());
            EXPECT_EQ(copy->UserId, deviceBefore.UserId);
        }
        // The next log-in finds the two sides agreeing.
        login();
        EXPECT_EQ(http->LoginState(), ELoginState::LoginSuccess);
    }
}

// The killed game's process: its fixture over the test's data folder, the conflict page opened
// at log-in, "take the server's" confirmed, then frames until it is killed.
class KilledGame final : public SaveConflictServerTest {
public:
    int play(const std::function<void()>& ready) {
        if (conflictPage() == nullptr) return 3;
        take(Choice::KeepServer);
        if (HasFatalFailure()) return 4;
        ready();
        for (;;) {
            frames(1, 1e-3);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    void TestBody() override {}
};

int playKilledGame(const std::string& argument, const std::function<void()>& ready) {
    const KilledGameArgs args = KilledGameArgs::FromText(argument);
    test::ResourceFixture::adoptedDataFolder = args.data;
    SaveConflictServerTest::playing = &args;
    KilledGame game;
    return game.play(ready);
}

const bool kRoleAdded = plat::test::addFreshRole("save-conflict-killed", playKilledGame);

// The game, a process of its own, confirms "take the server's" over what is on disk and is
// killed (SIGKILL) once the server has acted on the choice and before its answer, which waits.
// Nothing is replaced; the next start finds the conflict open, and the choice then taken goes
// through whole and the log-in after it agrees.
void SaveConflictServerTest::killMidChoice(const Case& c) {
    ASSERT_TRUE(kRoleAdded);
    // This process's game is gone while the other plays: only the server runs here.
    http->destroy();
    client->destroy();
    frames(2);
    std::atomic<bool> acted{false};
    server->SetFault("fix_archive_conflict", {.Delay = std::chrono::milliseconds(800),
                                              .Times = 1,
                                              .Edit = [&acted](nlohmann::json&) { acted = true; }});
    const KilledGameArgs args{data.path().string(), routerUrl, server->CaFile().string(), userId};
    {
        const fs::path scratch = serverFolder.path() / "killed-game-tmp";
        fs::create_directories(scratch);
        plat::test::FreshProcess game("save-conflict-killed", args.ToText(), scratch.string());
        ASSERT_TRUE(game.started());
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!acted && !game.ended() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(acted) << "the game never sent its choice (status " << game.status() << ")";
        ASSERT_TRUE(plat::test::killedBySigkill(game.kill())) << "the game ended by itself";
    }
    // The server's answer goes out to no one.
    ASSERT_TRUE(waitFor([&] {
        for (const GameServerRequest& request : server->Requests())
            if (request.Id == "fix_archive_conflict") return true;
        return false;
    }));
    // The device's own progress stays on disk: as it was or, where none read, the new player's
    // that the killed game's start saved.
    const auto devicesOwn = [&] {
        const std::optional<Progress> now = progressOf(onDisk());
        if (now == progressOf(diskBefore)) return true;
        return !progressOf(diskBefore) && now && now->gold == deviceBefore.Gold &&
               now->maxPass == deviceBefore.MaxPassLevelId;
    };
    EXPECT_TRUE(devicesOwn()) << onDisk();
    EXPECT_EQ(stored(), storedBefore);
    EXPECT_EQ(ArchiveKeeper::KeptCopies().size(), keptBefore);

    // The next start: the archive read from disk, the conflict asked again.
    user->LoadUserData();
    frames(2);
    EXPECT_TRUE(devicesOwn()) << onDisk();
    server->ClearRequests();
    addClient();
    ASSERT_NE(conflictPage(), nullptr);
    EXPECT_TRUE(devicesOwn()) << onDisk();
    EXPECT_EQ(stored(), storedBefore);
    take(Choice::KeepServer);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitFor([&] { return countLogged("SceneLoader--ChangeScene2Luanch!!!") == 1; }));
    frames(5);
    EXPECT_EQ(refused(), 0);
    const std::optional<UserData> disk = diskArchive();
    ASSERT_TRUE(disk.has_value());
    EXPECT_EQ(disk->UserId.value_or(""), userId);
    EXPECT_EQ(disk->Gold, c.serverRaw == nullptr ? c.serverCopy.gold : 0);
    const std::optional<UserData> kept = UserData::FromArchiveText(stored());
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->Gold, disk->Gold);
    // The device's archive is kept once, by the choice that went through, not by the killed one.
    const std::vector<std::string> copies = ArchiveKeeper::KeptCopies();
    ASSERT_EQ(copies.size(), keptBefore + 1);
    const std::optional<UserData> copy = UserData::FromArchiveText(test::readFile(copies.back()));
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->Gold, deviceBefore.Gold);
    // The log-in after it finds the two sides agreeing.
    http->destroy();
    client->destroy();
    frames(2);
    addClient();
    login();
    EXPECT_EQ(http->LoginState(), ELoginState::LoginSuccess);
}

const Case kCases[] = {
    {"device newer", DeviceSide::OtherPlayer, {5, 30, 300}, nullptr, {5, 20, 9000}},
    {"server newer", DeviceSide::OtherPlayer, {5, 20, 300}, nullptr, {6, 10, 9000}},
    {"equal", DeviceSide::OtherPlayer, {5, 20, 300}, nullptr, {5, 20, 9000}},
    {"missing on the server", DeviceSide::OtherPlayer, {5, 20, 300}, "", {}},
    {"corrupt on the server", DeviceSide::OtherPlayer, {5, 20, 300}, "{\"Gold\":\"lots\"", {}},
    {"missing on the device", DeviceSide::Missing, {}, nullptr, {5, 20, 9000}},
    {"corrupt on the device", DeviceSide::Corrupt, {}, nullptr, {5, 20, 9000}},
};

INSTANTIATE_TEST_SUITE_P(Matrix, SaveConflictServerTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Choice::KeepDevice, Choice::KeepServer,
                                                              Choice::Dismissed, Choice::Killed)),
                         [](const auto& info) {
                             const std::string words = std::string(std::get<0>(info.param).name) + " " +
                                                       choiceName(std::get<1>(info.param));
                             std::string name;
                             bool upper = true;
                             for (const char ch : words) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     upper = true;
                                     continue;
                                 }
                                 name += upper
                                             ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch)))
                                             : ch;
                                 upper = false;
                             }
                             return name;
                         });

}  // namespace save_conflict_server_test
}  // namespace m3
