#include "tools/m3server/ActivityEndpoints.h"
#include "tools/m3server/GameServer.h"
#include "tools/m3server/tests/ServerTestClient.h"

#include "data/UserDataManager.h"
#include "device/CustomTimer.h"
#include "net/api/GameHeaderSource.h"
#include "net/api/HttpWrapper.h"
#include "net/api/MyHttpClient.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"
#include "core/tests/AppTestKit.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace m3 {
namespace {

using nlohmann::json;
using test::HeaderedRequest;
using test::ServerReply;

constexpr std::int64_t kStartMs = (1704240000LL + 8 * 3600) * 1000;  // a Wednesday, 08:00 UTC
constexpr std::int64_t kWeek = 7 * 24 * 3600;
constexpr std::size_t kSampleEvents = 13;

std::vector<std::int32_t> idsOf(const ActivityInfoList& list) {
    std::vector<std::int32_t> ids;
    for (const auto& info : list) ids.push_back(info->event_id);
    return ids;
}

// The game's own gem-sweeper map and gem tables, as shipped.
UserDataManager::GemSweeperTables shippedGemSweeperTables() {
    const auto rows = [](const char* name) {
        std::ifstream in(std::filesystem::path(M3_SOURCE_DIR) / "assets/tables" / name, std::ios::binary);
        return json::parse(in)["Datas"];
    };
    UserDataManager::GemSweeperTables tables;
    for (const json& row : rows("ConfigGemSweeperMap_TableData.json"))
        tables.maps.push_back({row["Count"].get<std::int32_t>(), row["Size"].get<std::int32_t>()});
    for (const json& row : rows("ConfigGemSweeperGem_TableData.json"))
        tables.gems[row["Id"].get<std::int32_t>()] = {row["Width"].get<std::int32_t>(),
                                                      row["Height"].get<std::int32_t>()};
    return tables;
}

// ---- The endpoints, through a plain client ----

class ActivityEndpointTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameServerOptions options;
        options.DataDir = temp.path() / "data";
        auto opened = GameServer::Open(options);
        ASSERT_TRUE(opened) << opened.error();
        server = std::move(opened).value();
        server->SetNowMs(kStartMs);
        ASSERT_TRUE(server->Start());
        client = std::make_unique<test::ServerTestClient>(server->CaFile());
        json request = HeaderedRequest("dev-1");
        request["archive"] = R"({"UserId":"","ORRD":0,"MaxPassLevelId":3})";
        request["ab"] = {{"piece_type", ""}};
        const ServerReply reply = client->Send(server->Url("login"), request);
        ASSERT_TRUE(reply.Json);
        userId = reply.Json->value("user_id", "");
        token = reply.Json->value("session_token", "");
    }
    ServerReply send(const std::string& id, json extra = json::object()) {
        json request = HeaderedRequest("dev-1", userId, token);
        request["appversion"] = "2.4.1";
        for (auto& [key, value] : extra.items()) request[key] = value;
        return client->Send(server->Url(id), request);
    }
    void writeActivities(const std::string& text) {
        std::ofstream(temp.path() / "data" / kActivitiesFileName, std::ios::binary) << text;
    }

    plat::test::TempFolder temp;
    std::unique_ptr<GameServer> server;
    std::unique_ptr<test::ServerTestClient> client;
    std::string userId, token;
};

TEST_F(ActivityEndpointTest, TheSampleHoldsItsEventsFromTheServersStartForAWeek) {
    server->SetNowMs(kStartMs + 3600 * 1000);
    const ServerReply reply = send("get_valid_activity", {{"user_data", {{"28", {{"cycling", 1}}}}}});
    ASSERT_EQ(reply.Http, 200);
    ASSERT_TRUE(reply.Json);
    const json& list = (*reply.Json)["valid_list"];
    std::vector<int> ids;
    for (const json& element : list) {
        ids.push_back(element["event_id"].get<int>());
        EXPECT_EQ(element["start_ts"], kStartMs / 1000);
        EXPECT_EQ(element["end_ts"], kStartMs / 1000 + kWeek);
        EXPECT_EQ(element["left_time"], kWeek - 3600);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 28, 38, 44, 50, 57, 58, 26, 45, 40, 46, 34, 9}));
    EXPECT_EQ(list[3]["config"]["max_version"], "2.4.1");
    EXPECT_EQ(list[3]["config"]["url"], "");
    // Every sample record reads as a valid record of its class.
    for (const auto& info : ActivityDataConverter::ReadList(Json(list)))
        EXPECT_TRUE(info->IsValid()) << info->Invalid();
    // The gem sweeper has one box per row of the game's map table; the wheel eight steps in order.
    const json& sweeper = list[5];
    ASSERT_EQ(sweeper["level_infos"].size(), shippedGemSweeperTables().maps.size());
    for (std::size_t m = 0; m < sweeper["level_infos"].size(); ++m)
        EXPECT_EQ(sweeper["level_infos"][m]["id"], m + 1);
    EXPECT_GT(sweeper["second_hummer"], 0);
    EXPECT_GT(sweeper["buy_time_limit"], 0);
    const json& steps = list[6]["configs"];
    ASSERT_EQ(steps.size(), 8U);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i]["time"], i + 1);
        EXPECT_GE(steps[i]["coins"], 0);
    }
    // The entries sent are kept with the request.
    const auto seen = server->Requests();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().Request["user_data"]["28"]["cycling"], 1);
    // A request without the player's token is refused.
    token = "wrong";
    EXPECT_EQ(send("get_valid_activity").Http, 401);
}

TEST_F(ActivityEndpointTest, ActivitiesJsonIsServedAsWrittenAndAFaultyOneIsAnError) {
    writeActivities(
        R"([{"event_id":"28","cycling":3,"end_ts":1704300000,"custom":{"a":[1,2]}},{"event_id":77}])");
    ServerReply reply = send("get_valid_activity");
    ASSERT_EQ(reply.Http, 200);
    EXPECT_EQ(
        (*reply.Json)["valid_list"],
        json::parse(
            R"([{"event_id":"28","cycling":3,"end_ts":1704300000,"custom":{"a":[1,2]}},{"event_id":77}])"));
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const std::filesystem::path path = temp.path() / "data" / kActivitiesFileName;
    const Case cases[] = {
        {"not a list", [&] { writeActivities(R"({"event_id":28})"); }},
        {"not JSON", [&] { writeActivities("[{\"event_id\":"); }},
        {"nested past the bound", [&] { writeActivities(std::string(100, '[') + std::string(100, ']')); }},
        {"over 1 MiB", [&] { writeActivities("[" + std::string(kMaxActivitiesBytes, ' ') + "]"); }},
        {"a folder",
         [&] {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        EXPECT_EQ(send("get_valid_activity").Http, 500);
        EXPECT_EQ(send("battlepass", {{"action", "status"}}).Http, 500);
        EXPECT_EQ(server->Requests().back().Refusal.rfind("activities.json", 0), 0U);
    }
}

TEST_F(ActivityEndpointTest, TheBattlePassAnswersUpdateAndStatusWithTheFinalAwardOpenUntilItsEnd) {
    struct Case {
        const char* action;
        std::int64_t nowMs;
        int finalAward;
    };
    const Case cases[] = {{"update_data", kStartMs, 1},
                          {"status", kStartMs + (kWeek - 1) * 1000, 1},
                          {"status", kStartMs + kWeek * 1000, 0},
                          {"update_data", kStartMs + 2 * kWeek * 1000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.nowMs));
        server->SetNowMs(c.nowMs);
        const ServerReply reply = send("battlepass", {{"action", c.action}, {"user_data", {{"cycling", 1}}}});
        ASSERT_EQ(reply.Http, 200);
        EXPECT_EQ(
            *reply.Json,
            (json{{"status", 0}, {"action", c.action}, {"is_pass", false}, {"final_award", c.finalAward}}));
    }
    EXPECT_EQ(send("battlepass", {{"action", "claim"}}).Http, 400);
    EXPECT_EQ(send("battlepass").Http, 400);
    // With activities.json, its battle pass's end counts.
    writeActivities(R"([{"event_id":28,"end_ts":)" + std::to_string(kStartMs / 1000 + 10) + "}]");
    server->SetNowMs(kStartMs + 11 * 1000);
    EXPECT_EQ((*send("battlepass", {{"action", "status"}}).Json)["final_award"], 0);
}

// ---- The game's client against the server ----

struct QuietServices : ServerClientServices {
    void ShowCircleLoading(float) override {}
    void CloseCircleLoading() override {}
    void OpenNoNetTips(const std::string&, const std::string&, const std::string&,
                       std::function<void()>) override {}
    void SetWebSocketUrl(const std::optional<std::string>&) override {}
};

std::string networkedConfig() {
    json config = json::parse(test::shippedGameConfig());
    config["EnableNetwork"] = true;
    return config.dump(2);
}

class ActivityGameTest : public ::testing::Test {
protected:
    ActivityGameTest() {
        GameServerOptions options;
        options.DataDir = temp.path() / "data";
        server = std::move(GameServer::Open(options)).value();
        server->SetNowMs(kStartMs);
        port = server->Start().value();
        kit.shipped.put("config/gameconfig.json", networkedConfig());
        kit.startGame();
        kit.platform().net().setCaFile(server->CaFile().string());
        kit.platform().systemInfo().setDeviceUniqueIdentifier("device-activity-1");
        ProtoHeaderSource::Install(&header);
        countdowns.emplace(kit.runner.clock(), kit.platform().prefs());
        startClient();
    }
    ~ActivityGameTest() override {
        ProtoHeaderSource::Install(nullptr);
        MessageDispatcher::Reset();
    }
    // A client as the game makes one at start: the player data, the transport and the server client.
    void startClient(bool routerAnswers = true) {
        plat::Node& root = kit.scene().createRoot("Game" + std::to_string(++runs));
        player = &root.addComponent<UserDataManager>();
        player->SetDefaultsProvider([] {
            NewPlayerDefaults d;
            d.initGold = "100";
            d.maxEnergy = "5";
            d.defaultName = "Player";
            d.initProps = std::vector<Award>{};
            d.heads = {{"h_1", 1, ""}};
            return d;
        });
        player->LoadUserData();
        client = &root.addComponent<MyHttpClient>();
        wrapper = &root.addComponent<HttpWrapper>();
        wrapper->UseBalloonDogSlots();
        wrapper->UseGemSweeperSlots();
        wrapper->UseNovicePartySlots();
        wrapper->SetServerTimeKnown([] { return true; });
        player->SetGemSweeperTables(shippedGemSweeperTables);
        wrapper->SetCountdowns(&*countdowns);
        wrapper->SetActivityClock([this] { return serverNowMs / 1000; });
        frames(2);
        wrapper->Init(*client, services, "https://127.0.0.1:" + std::to_string(port) + "/GetRouter");
        if (routerAnswers) {
            ASSERT_TRUE(routed());
        }
    }
    void stopClient() {
        wrapper->destroy();
        client->destroy();
        player->destroy();
        frames(2);
    }
    bool routed() {
        return waitFor([&] { return wrapper->GetProtoUrl("get_valid_activity").has_value(); }, 0.05);
    }
    void logIn() {
        wrapper->RequestLogin();
        ASSERT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }));
    }
    void frames(int count, double seconds = 1e-3) { kit.runner.advance(count, seconds); }
    // Frames of game time (the queue's retries wait on it) until the condition holds.
    bool waitFor(const std::function<bool()>& condition, double frameSeconds = 1e-3, int limit = 6000) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            frames(1, frameSeconds);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return condition();
    }
    int hits(const std::string& id, const std::string& action = "") {
        int n = 0;
        for (const GameServerRequest& r : server->Requests())
            n += r.Id == id && (action.empty() || r.Request.value("action", "") == action);
        return n;
    }
    json lastRequest(const std::string& id) {
        json last;
        for (const GameServerRequest& r : server->Requests())
            if (r.Id == id) last = r.Request;
        return last;
    }
    void saved() {
        wrapper->SaveActivity();
        const std::string before = MemoryHelper::GetActivityInfo().value_or("");
        waitFor([&] { return MemoryHelper::GetActivityInfo().value_or("") != before; }, 1e-3, 2000);
    }
    void elapse(std::int64_t seconds) {
        kit.runner.clock().advance(static_cast<double>(seconds));
        serverNowMs += seconds * 1000;
        server->SetNowMs(serverNowMs);
        countdowns->HandleTimer();
    }

    plat::test::TempFolder temp;
    std::unique_ptr<GameServer> server;
    int port = 0;
    std::int64_t serverNowMs = kStartMs;
    QuietServices services;
    test::AppTestKit kit;
    std::optional<CustomTimer> countdowns;
    GameHeaderSource header{services, [] { return std::int64_t{1704268800}; }};
    UserDataManager* player = nullptr;
    MyHttpClient* client = nullptr;
    HttpWrapper* wrapper = nullptr;
    int runs = 0;
};

TEST_F(ActivityGameTest, AGameLogsInAndInstallsTheSampleEvents) {
    logIn();
    ASSERT_TRUE(waitFor([&] { return wrapper->ActivityList.size() == kSampleEvents; }));
    EXPECT_EQ(idsOf(wrapper->ActivityList),
              (std::vector<std::int32_t>{1, 28, 38, 44, 50, 57, 58, 26, 45, 40, 46, 34, 9}));
    EXPECT_TRUE(wrapper->ContinuousVictoryActivity);
    EXPECT_TRUE(wrapper->BattlePassActivityInfo);
    ASSERT_TRUE(wrapper->CollectionActivityInfo);
    EXPECT_EQ(wrapper->CollectionActivityInfo->event_id, 38);
    ASSERT_TRUE(wrapper->BalloonDogActivityInfo);
    EXPECT_EQ(wrapper->BalloonDogActivityInfo->level_reward.size(), 3U);
    EXPECT_EQ(wrapper->GetBalloonDogActivityTimeState(), EBalloonDogActivityTimeState::Join);
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kBalloonDogCountdown), kWeek);
    ASSERT_TRUE(wrapper->GemSweeperActivityInfo);
    EXPECT_EQ(wrapper->GetGemSweeperMapCount(), 5);
    ASSERT_NE(player->GetGemSweeperActivityData(), nullptr);
    EXPECT_EQ(player->GetGemSweeperActivityData()->cycling, 1);
    EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), EGemSweeperActivityTimeState::Join);
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kGemSweeperCountdown), kWeek);
    ASSERT_TRUE(wrapper->NovicePartyActivityInfo);
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), ENovicePartyActivityTimeState::Join);
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kNovicePartyCountdown),
              HttpWrapper::kNovicePartyWindowSeconds);
    // The sample's package has no address: nothing for the self-update.
    EXPECT_FALSE(wrapper->NewVersionInfo);
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kBattlePassCountdown), kWeek);
    saved();
    EXPECT_EQ(ActivityDataConverter::ReadList(Json::parse(*MemoryHelper::GetActivityInfo())).size(),
              kSampleEvents);
}

TEST_F(ActivityGameTest, FailedListAttemptsLeaveTheListAndItsStoredCopyWhole) {
    logIn();
    ASSERT_TRUE(waitFor([&] { return wrapper->ActivityList.size() == kSampleEvents; }));
    saved();
    std::string copy = *MemoryHelper::GetActivityInfo();
    ActivityInfoList list = wrapper->ActivityList;
    struct Case {
        const char* name;
        GameServerFault fault;
    };
    const Case cases[] = {{"HTTP 503", {503, {}, ReplyBodyFault::None, {}, 0}},
                          {"garbled", {0, {}, ReplyBodyFault::Garbled, {}, 0}},
                          {"a refusal", {0, {}, ReplyBodyFault::None, 9, 0}},
                          {"wrong types", {0, {}, ReplyBodyFault::WrongTypes, {}, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->SetFault("get_valid_activity", c.fault);
        const int before = hits("get_valid_activity");
        wrapper->RequestActivityList();
        ASSERT_TRUE(waitFor([&] { return hits("get_valid_activity") >= before + 1; }, 0.05));
        for (int i = 0; i < 40; ++i) {
            frames(1, 0.25);
            wrapper->DoSaveActivityListCheck();
        }
        EXPECT_EQ(wrapper->ActivityList, list);
        EXPECT_EQ(*MemoryHelper::GetActivityInfo(), copy);
        // Answered again, the list comes back.
        server->ClearFaults();
        // The answer is decoded on a worker after it leaves the queue: wait for its new list.
        ASSERT_TRUE(
            waitFor([&] { return client->QueueCount() == 0 && wrapper->ActivityList != list; }, 0.25));
        list = wrapper->ActivityList;
        ASSERT_EQ(list.size(), kSampleEvents);
        saved();
        copy = *MemoryHelper::GetActivityInfo();
    }
    // The server stops: every attempt fails and is tried again; nothing changes meanwhile.
    server->Stop();
    wrapper->RequestActivityList();
    for (int i = 0; i < 200; ++i) {
        frames(1, 0.1);
        wrapper->DoSaveActivityListCheck();
    }
    EXPECT_EQ(wrapper->ActivityList, list);
    EXPECT_EQ(*MemoryHelper::GetActivityInfo(), copy);
}

TEST_F(ActivityGameTest, AGameStartedWithTheServerStoppedComesUpFromTheStoredCopy) {
    logIn();
    ASSERT_TRUE(waitFor([&] { return wrapper->BattlePassActivityInfo != nullptr; }));
    player->JoinBattlePassActivity();
    ASSERT_TRUE(waitFor([&] { return wrapper->NovicePartyActivityInfo != nullptr; }));
    player->RecordGemSweeperFirstCycling();  // the tutorial done
    ASSERT_EQ(wrapper->GetNovicePartyActivityTimeState(), ENovicePartyActivityTimeState::Join);
    const std::int32_t hammers = player->GetGemSweeperActivityData()->HummerCount;
    // A counting win of a hard level: 3 keys, and a fish collected.
    wrapper->OnActivityLevelStart(true, 3);
    wrapper->OnActivityMissionComplete(2, CollectionItemType::Fish);
    wrapper->OnActivityVictory(true, 3);
    ASSERT_EQ(player->GetBattlePassActivityData()->CurCount, 3);
    ASSERT_EQ(player->GetCollectionCollectionAdd(38), 2);
    ASSERT_EQ(MemoryHelper::GetContinuousVictoryTimes(), 1);
    ASSERT_EQ(player->GetBalloonDogActivtyProgress(), 1);
    ASSERT_EQ(player->GetGemSweeperActivityData()->HummerCount, hammers + 3);
    ASSERT_EQ(player->GetNovicePartyCoinCount(), 1);
    saved();
    player->SaveNow();
    countdowns->Save();
    stopClient();

    // The game starts again with the server down.
    server->Stop();
    startClient(false);
    wrapper->LoadActivityFromCache();
    ASSERT_TRUE(waitFor([&] { return wrapper->ActivityList.size() == kSampleEvents; }));
    ASSERT_TRUE(wrapper->BattlePassActivityInfo);
    EXPECT_EQ(player->GetBattlePassActivityData()->CurCount, 3);
    EXPECT_EQ(player->GetCollectionCollectionAdd(38), 2);
    EXPECT_EQ(wrapper->GetContinuousVictoryAwardProp(), std::vector<std::string>{"Prop_1"});
    EXPECT_EQ(wrapper->GetBattlePassActivityTimeState(), EBattlePassActivityTimeState::Join);
    EXPECT_EQ(player->GetBalloonDogActivtyProgress(), 1);
    // The balloon dog's own hook only, so the pass's keys stay as they were.
    MemoryHelper::SetBalloonDogInBattleFlag(true);
    wrapper->UpdateBalloonDogProgress(true);
    EXPECT_EQ(player->GetBalloonDogActivtyProgress(), 2);
    // The gem sweeper's and the novice party's own hooks: the level's hammers, one coin.
    EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), EGemSweeperActivityTimeState::Join);
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), ENovicePartyActivityTimeState::Join);
    wrapper->CheckGemSweeperAcitvityIntoBattle(1, true);
    wrapper->CheckGemSweeperAcitvityWinBattle();
    wrapper->CheckNovicePartyActivityWinBattle();
    EXPECT_EQ(player->GetGemSweeperActivityData()->HummerCount, hammers + 4);
    EXPECT_EQ(player->GetNovicePartyCoinCount(), 2);

    // The week ends while the server is down: the countdowns say so, and the pass asks its state.
    elapse(kWeek + 1);
    EXPECT_EQ(wrapper->GetBattlePassActivityTimeState(), EBattlePassActivityTimeState::CanClaim);
    EXPECT_EQ(wrapper->GetCollectionActivityTimeState(), ECollectionActivityTimeState::Finish);
    EXPECT_FALSE(wrapper->ContinuousVictoryActivity);
    EXPECT_EQ(player->GetBattlePassActivityData()->CurCount, 3);
    EXPECT_EQ(wrapper->GetBalloonDogActivityTimeState(), EBalloonDogActivityTimeState::TimeOver);
    EXPECT_EQ(player->GetBalloonDogActivtyProgress(), 2);
    EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), EGemSweeperActivityTimeState::FinishNoAward);
    // The novice party's window is the player's ten days, not the server's week.
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), ENovicePartyActivityTimeState::Join);
    elapse(3 * 24 * 3600);
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), ENovicePartyActivityTimeState::TimeOver);
    EXPECT_EQ(player->GetNovicePartyCoinCount(), 2);
    EXPECT_EQ(player->GetGemSweeperActivityData()->cycling, 1);

    // Back: the log-in, then the "status" request that waited in the queue.
    ASSERT_TRUE(server->Start(port));
    ASSERT_TRUE(routed());
    logIn();
    ASSERT_TRUE(waitFor([&] { return hits("battlepass", "status") >= 1; }, 0.05));
    EXPECT_EQ(player->GetBattlePassActivityData()->CurCount, 3);
}

TEST_F(ActivityGameTest, TheBattlePassRepliesReachTheHeldRecord) {
    logIn();
    ASSERT_TRUE(waitFor([&] { return wrapper->BattlePassActivityInfo != nullptr; }));
    wrapper->UpLoadBattlePassData();
    ASSERT_TRUE(waitFor([&] { return wrapper->BattlePassActivityInfo->final_award == 1; }));
    EXPECT_EQ(lastRequest("battlepass")["cycling"], 1);
    EXPECT_EQ(lastRequest("battlepass")["user_data"]["cycling"], 1);
    EXPECT_FALSE(wrapper->IsBattlePassActivate());

    auto updates = std::make_shared<int>(0);
    MessageDispatcher::AddListener(
        "UPDATE_BATTLEPASSACTIVITY_DATA",
        MessageHandler::Keyed(this, "u", [updates](const IMessage&) { ++*updates; }));
    serverNowMs += (kWeek + 1) * 1000;
    server->SetNowMs(serverNowMs);
    wrapper->ReqBattlePassState();
    ASSERT_TRUE(waitFor([&] { return wrapper->BattlePassActivityInfo->final_award == 0; }));
    EXPECT_EQ(*updates, 1);
    EXPECT_EQ(lastRequest("battlepass")["action"], "status");
    EXPECT_EQ(lastRequest("battlepass")["cycling"], 0);
    EXPECT_EQ(lastRequest("battlepass")["user_data"]["cycling"], 1);
}

}  // namespace
}  // namespace m3
