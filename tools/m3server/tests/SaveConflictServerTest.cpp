// The save-conflict page of the game against the development game server over loopback HTTPS:
// each pair of archives (device, server) under each way the player can leave the page, checked
// on the device's disk, in the kept copies and in what the server stores.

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

#include "platform/tests/TempFolder.h"
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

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

class SaveConflictServerTest : public test::LoginPagesFixture,
                               public ::testing::WithParamInterface<std::tuple<Case, Choice>> {
protected:
    SaveConflictServerTest() {
        GameServerOptions options;
        options.DataDir = serverFolder.path() / "server";
        auto opened = GameServer::Open(options);
        EXPECT_TRUE(opened) << opened.error();
        if (!opened) return;
        server = std::move(opened).value();
        auto started = server->Start();
        EXPECT_TRUE(started) << started.error();
        GameConfig::ResetCurrent();
        EXPECT_TRUE(GameConfig::LoadCurrent(test::networkedConfig(), "test").ok());
        platform().net().setCaFile(server->CaFile());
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
        http->Init(*client, services, server->RouterUrl());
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

    plat::test::TempFolder serverFolder;
    std::unique_ptr<GameServer> server;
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
    Page_ArchieveConflict* conflict = conflictPage();
    ASSERT_NE(conflict, nullptr);
    // Nothing has changed on either side before the player chooses.
    EXPECT_EQ(progressOf(onDisk()), progressOf(diskBefore));
    EXPECT_EQ(stored(), storedBefore);
    EXPECT_EQ(ArchiveKeeper::KeptCopies().size(), keptBefore);

    if (choice == Choice::Killed) {
        // The game dies with the choice on its way: the server answers only after it is gone.
        server->SetFault("fix_archive_conflict", {.Delay = std::chrono::milliseconds(300), .Times = 1});
    }
    take(choice);
    if (HasFatalFailure()) return;

    if (choice == Choice::Killed) {
        http->destroy();
        client->destroy();
        windows->ReturnBack("Page_Full");
        frames(3);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        frames(20);
        EXPECT_EQ(progressOf(onDisk()), progressOf(diskBefore));
        EXPECT_EQ(stored(), storedBefore);
        EXPECT_EQ(ArchiveKeeper::KeptCopies().size(), keptBefore);
        // The next start asks again.
        addClient();
        EXPECT_NE(conflictPage(), nullptr);
        EXPECT_EQ(progressOf(onDisk()), progressOf(diskBefore));
        return;
    }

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
