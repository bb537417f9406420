#include "tools/m3server/ActivityEndpoints.h"
#include "tools/m3server/GameServer.h"
#include "tools/m3server/RoomEndpoints.h"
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
#include <optional>
#include <thread>

namespace m3 {
namespace {

using nlohmann::json;
using test::HeaderedRequest;
using test::ServerReply;

constexpr std::int64_t kStartMs = (1704240000LL + 8 * 3600) * 1000;  // a Wednesday, 08:00 UTC
constexpr std::int64_t kWeek = 7 * 24 * 3600;

// ---- The endpoints, through a plain client ----

class RoomEndpointTest : public ::testing::Test {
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
        json request = HeaderedRequest("dev-room");
        request["archive"] = R"({"UserId":"","ORRD":0,"MaxPassLevelId":3})";
        const ServerReply reply = client->Send(server->Url("login"), request);
        ASSERT_TRUE(reply.Json);
        userId = reply.Json->value("user_id", "");
        token = reply.Json->value("session_token", "");
    }
    ServerReply send(const std::string& id, json extra) {
        json request = HeaderedRequest("dev-room", userId, token);
        for (auto& [key, value] : extra.items()) request[key] = value;
        return client->Send(server->Url(id), request);
    }

    plat::test::TempFolder temp;
    std::unique_ptr<GameServer> server;
    std::unique_ptr<test::ServerTestClient> client;
    std::string userId, token;
};

TEST_F(RoomEndpointTest, TheSampleListHoldsTheFiveRoomEvents) {
    const ServerReply reply = send("get_valid_activity", json::object());
    ASSERT_TRUE(reply.Json);
    std::vector<int> ids;
    for (const json& element : (*reply.Json)["valid_list"]) ids.push_back(element["event_id"].get<int>());
    for (int id : {26, 45, 40, 46, 34}) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    for (const auto& info : ActivityDataConverter::ReadList(Json((*reply.Json)["valid_list"])))
        EXPECT_TRUE(info->IsValid()) << info->event_id << " " << info->Invalid();
}

TEST_F(RoomEndpointTest, BadScoresAndRoomsItDidNotGiveOutAreRefused) {
    struct Case {
        const char* id;
        json request;
    };
    const Case cases[] = {
        {"new_medal_game", {{"action", "update_score"}, {"medal_count", -1}}},
        {"new_medal_game", {{"action", "update_score"}, {"medal_count", 1000001}}},
        {"new_medal_game", {{"action", "update_score"}, {"medal_count", "5"}}},
        {"new_medal_game", {{"action", "status"}, {"user_data", {{"room_id", "26-1-made-up"}}}}},
        {"new_medal_game", {{"action", "claim"}}},
        {"speedrace", {{"action", "update"}, {"score", -3}}},
        {"speedrace", {{"action", "update"}, {"score", 1}, {"room_id", "not-given"}}},
        {"one_hour_game", {{"action", "update"}, {"score", 2000000}}},
        {"one_hour_game", {{"action", "update"}, {"score", 1}, {"room_id", "x"}}},
        {"endless_mode", {{"action", "update"}, {"score", -1}}},
        {"endless_mode", {{"action", "update"}, {"user_data", {{"room_id", "x"}}}}},
        {"new_collection", {{"action", "update"}, {"score", 1000001}, {"team_id", "t"}}},
        {"new_collection", {{"action", "update"}, {"is_blacklist", "yes"}, {"team_id", "t"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.request.dump());
        EXPECT_EQ(send(c.id, c.request).Http, 400);
    }
    // The bounds themselves are taken.
    const ServerReply top = send("new_medal_game", {{"action", "update_score"}, {"medal_count", 1000000}});
    ASSERT_EQ(top.Http, 200);
    EXPECT_EQ((*top.Json)["medal_count"], 1000000);
}

TEST_F(RoomEndpointTest, JoinsAnswerNewThenAlreadyIn) {
    for (const char* id : {"one_hour_game", "speedrace", "endless_mode"}) {
        SCOPED_TRACE(id);
        const ServerReply first = send(id, {{"action", "join"}});
        ASSERT_EQ(first.Http, 200);
        EXPECT_EQ((*first.Json)["status"], 0);
        const ServerReply again = send(id, {{"action", "join"}});
        EXPECT_EQ((*again.Json)["status"], 1);
        const json& room = (*again.Json)["room"];
        EXPECT_EQ(room["id"], (*first.Json)["room"]["id"]);
        int selves = 0;
        int rank = 0;
        for (const json& m : room["member_list"]) {
            selves += m["is_self"].get<bool>() ? 1 : 0;
            EXPECT_EQ(m["rank"], ++rank);
        }
        EXPECT_EQ(selves, 1);
    }
    const ServerReply pk = send("one_hour_game", {{"action", "join"}});
    EXPECT_EQ((*pk.Json)["room"]["end_time"], kStartMs + 3600 * 1000);
    // The team collection without a team.
    const ServerReply team = send("new_collection", {{"action", "update"}, {"score", 3}});
    EXPECT_EQ((*team.Json)["status"], 2);
}

// ---- The game's client against the server ----

struct TeamServices : ServerClientServices {
    void ShowCircleLoading(float) override {}
    void CloseCircleLoading() override {}
    void OpenNoNetTips(const std::string&, const std::string&, const std::string&,
                       std::function<void()>) override {}
    void SetWebSocketUrl(const std::optional<std::string>&) override {}
    bool IsInTeam() const override { return true; }
};

std::string networkedConfig() {
    json config = json::parse(test::shippedGameConfig());
    config["EnableNetwork"] = true;
    return config.dump(2);
}

class RoomGameTest : public ::testing::Test {
protected:
    RoomGameTest() {
        GameServerOptions options;
        options.DataDir = temp.path() / "data";
        server = std::move(GameServer::Open(options)).value();
        server->SetNowMs(kStartMs);
        port = server->Start().value();
        kit.shipped.put("config/gameconfig.json", networkedConfig());
        kit.startGame();
        kit.platform().net().setCaFile(server->CaFile().string());
        kit.platform().systemInfo().setDeviceUniqueIdentifier("device-room-1");
        ProtoHeaderSource::Install(&header);
        countdowns.emplace(kit.runner.clock(), kit.platform().prefs());
        plat::Node& root = kit.scene().createRoot("Game");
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
        wrapper->UseRoomEventSlots();
        wrapper->SetCountdowns(&*countdowns);
        wrapper->SetActivityClock([this] { return serverNowMs / 1000; });
        frames(2);
        wrapper->Init(*client, services, "https://127.0.0.1:" + std::to_string(port) + "/GetRouter");
        EXPECT_TRUE(waitFor([&] { return wrapper->GetProtoUrl("new_medal_game").has_value(); }, 0.05));
        wrapper->RequestLogin();
        EXPECT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }));
        EXPECT_TRUE(waitFor([&] { return wrapper->MedalActivityInfo && wrapper->SpeedRaceActivityInfo; }));
    }
    ~RoomGameTest() override {
        ProtoHeaderSource::Install(nullptr);
        MessageDispatcher::Reset();
    }
    void frames(int count, double seconds = 1e-3) { kit.runner.advance(count, seconds); }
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
    bool idle() { return client->QueueCount() == 0; }
    void elapse(std::int64_t seconds) {
        kit.runner.clock().advance(static_cast<double>(seconds));
        serverNowMs += seconds * 1000;
        server->SetNowMs(serverNowMs);
        countdowns->HandleTimer();
    }
    void win() {
        wrapper->OnActivityLevelStart(true, 2);
        wrapper->OnActivityVictory(true, 2);
    }

    plat::test::TempFolder temp;
    std::unique_ptr<GameServer> server;
    int port = 0;
    std::int64_t serverNowMs = kStartMs;
    TeamServices services;
    test::AppTestKit kit;
    std::optional<CustomTimer> countdowns;
    GameHeaderSource header{services, [] { return std::int64_t{1704268800}; }};
    UserDataManager* player = nullptr;
    MyHttpClient* client = nullptr;
    HttpWrapper* wrapper = nullptr;
};

TEST_F(RoomGameTest, AMedalRaceIsPlayedToItsSettlement) {
    using S = EMedalActivityTimeState;
    EXPECT_EQ(wrapper->GetMedalActivityTimeState(), S::NoJoin);
    win();
    EXPECT_EQ(wrapper->GetMedalActivityTimeState(), S::ClientJoin);
    ASSERT_TRUE(waitFor([&] { return wrapper->GetMedalActivityTimeState() == S::ServerJoin; }));
    win();
    ASSERT_TRUE(waitFor([&] { return idle() && hits("new_medal_game", "update_score") == 2; }));
    EXPECT_EQ(player->GetMedalCount(), 4);
    const auto& room = *wrapper->MedalActivityInfo->new_medal_room_data;
    EXPECT_EQ(room.medal_count, 4);
    EXPECT_EQ(room.member_list.size(), 10U);
    EXPECT_EQ(player->GetMedalActivityData()->RoomId, room.id);
    // The week and the settlement pass: the countdown's end asks the state, and the room is settled.
    elapse(kWeek + kSampleMedalAwardSeconds + HttpWrapper::MEDAL_CLAIM_LOCAL_DELAY + 1);
    ASSERT_TRUE(waitFor([&] { return wrapper->GetMedalActivityTimeState() == S::CanClaim; }));
    EXPECT_EQ(hits("new_medal_game", "status"), 1);
    EXPECT_FALSE(wrapper->GetMedalActivityRankAwardData(player->GetMedalRank()).award.empty());
    wrapper->ClaimMedalFinalAward();
    EXPECT_EQ(wrapper->GetMedalActivityTimeState(), S::Claimed);
}

TEST_F(RoomGameTest, ASpeedRaceIsPlayedToItsSettlement) {
    using S = ESpeedRaceActivityTimeState;
    EXPECT_EQ(wrapper->GetSpeedRaceActivityTimeState(), S::Countdown);
    // An update before any room carries only its action.
    wrapper->UpdateSpeedRaceData();
    ASSERT_TRUE(waitFor([&] { return idle() && hits("speedrace", "update") == 1; }));
    for (const GameServerRequest& r : server->Requests()) {
        if (r.Id == "speedrace") {
            EXPECT_EQ(r.Request.value("room_id", "?"), "");
        }
    }
    wrapper->SpeedRaceJoinRoom();
    ASSERT_TRUE(waitFor([&] { return wrapper->SpeedRaceIsHaveRoom(); }));
    for (int i = 0; i < kSampleSpeedRaceMaxScore + 3; ++i) {
        win();
        ASSERT_TRUE(waitFor([&] { return idle(); }));
    }
    // Points stop at the finish.
    EXPECT_EQ(player->GetSpeedRaceScore(), kSampleSpeedRaceMaxScore);
    ASSERT_TRUE(
        waitFor([&] { return wrapper->SpeedRaceActivityInfo->GetSelfScore() == kSampleSpeedRaceMaxScore; }));
    // First to the finish (the made-up racers are slow at the start): an award place.
    EXPECT_TRUE(wrapper->SpeedRaceIsCanClaimAward());
    EXPECT_FALSE(wrapper->SpeedRaceActivityInfo->IsCanEndRoom());
    elapse(kWeek + 1);
    EXPECT_EQ(wrapper->GetSpeedRaceActivityTimeState(), S::TimeOver);
    EXPECT_TRUE(wrapper->SpeedRaceIsCanClaimAward());
    player->SetSpeedRaceSpeedRaceIsClaimedRoomAward(true);
    EXPECT_FALSE(wrapper->SpeedRaceIsCanClaimAward());
}

TEST_F(RoomGameTest, FailedAttemptsChangeNothingAndAHugeRoomLeavesTheHeldOne) {
    win();
    ASSERT_TRUE(waitFor([&] { return idle() && wrapper->MedalActivityInfo->IsHasRoom(); }));
    const Json held = wrapper->MedalActivityInfo->ToJson();
    const std::int32_t medals = player->GetMedalCount();
    struct Case {
        const char* name;
        GameServerFault fault;
    };
    const Case cases[] = {{"HTTP 503", {503, {}, ReplyBodyFault::None, {}, 2}},
                          {"garbled", {0, {}, ReplyBodyFault::Garbled, {}, 2}},
                          {"wrong types", {0, {}, ReplyBodyFault::WrongTypes, {}, 2}},
                          {"status 2", {0, {}, ReplyBodyFault::None, 2, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->SetFault("new_medal_game", c.fault);
        wrapper->ReqMedalRoomState();
        // Each spoiled answer is a made-up reply for the handler; the queue retries until answered.
        ASSERT_TRUE(waitFor([&] { return idle(); }, 0.25));
        EXPECT_EQ(player->GetMedalCount(), medals);
        EXPECT_EQ(wrapper->MedalActivityInfo->IsHasRoom(), true);
        server->ClearFaults();
    }
    EXPECT_EQ(wrapper->MedalActivityInfo->new_medal_room_data->id,
              held["new_medal_room_data"]["id"].get<std::string>());
}

TEST_F(RoomGameTest, WithTheServerStoppedWinsAreKeptAndSentOnceItIsBack) {
    wrapper->SpeedRaceJoinRoom();
    ASSERT_TRUE(waitFor([&] { return idle() && wrapper->SpeedRaceIsHaveRoom(); }));
    win();
    ASSERT_TRUE(waitFor([&] { return idle() && wrapper->MedalActivityInfo->IsHasRoom(); }));
    server->Stop();
    for (int i = 0; i < 3; ++i) win();
    for (int i = 0; i < 50; ++i) frames(1, 0.1);
    EXPECT_EQ(player->GetMedalCount(), 8);
    EXPECT_EQ(player->GetSpeedRaceScore(), 4);
    ASSERT_TRUE(server->Start(port));
    ASSERT_TRUE(waitFor([&] { return idle(); }, 0.25));
    EXPECT_EQ(player->GetMedalCount(), 8);
    EXPECT_EQ(player->GetSpeedRaceScore(), 4);
    EXPECT_EQ(wrapper->MedalActivityInfo->new_medal_room_data->medal_count, 8);
    EXPECT_EQ(wrapper->SpeedRaceActivityInfo->GetSelfScore(), 4);
}

}  // namespace
}  // namespace m3
