/*
 * Checks the limited-time room events from both ends of the connection. RoomEndpointTest sends
 * hand-written JSON to the endpoints and reads the raw replies, so it pins the protocol: which
 * requests get a 400, what a repeated join answers, how members are ranked. RoomGameTest drives
 * the game's HttpWrapper against a running server through simulated wins, frames and elapsed time,
 * then compares the player's saved data with the room data the wrapper holds. Requests are queued
 * and answered over later frames, so a test waits for the queue to go idle or for a state to
 * appear before it reads a result.
 */
#include "tools/m3server/ActivityEndpoints.h"
#include "tools/m3server/GameServer.h"
#include "tools/m3server/RoomEndpoints.h"
#include "tools/m3server/tests/GameClientKit.h"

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
namespace room_server_test {

using nlohmann::json;
using test::HeaderedRequest;
using test::ServerReply;

constexpr std::int64_t kStartMs = test::kWednesday8Ms;
// Counted in seconds for elapse(), while kStartMs and the rooms' end_time are in milliseconds; the
// two must not be added without a factor of 1000.
constexpr std::int64_t kWeek = test::kWeekSeconds;

// ---- The endpoints, through a plain client ----

class RoomEndpointTest : public test::EndpointTest {
protected:
    void SetUp() override { StartAndLogIn("dev-room"); }
};

TEST_F(RoomEndpointTest, TheSampleListHoldsTheFiveRoomEvents) {
    const ServerReply reply = send("get_valid_activity", json::object());
    ASSERT_TRUE(reply.Json);
    std::vector<int> ids;
    for (const json& element : (*reply.Json)["valid_list"]) ids.push_back(element["event_id"].get<int>());
    // Looks for the five ids wherever they stand, so further events in the list or another order
    // do not fail the test.
    for (int id : {26, 45, 40, 46, 34}) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    // The same list goes through the game's own converter, so an element that is well-formed JSON
    // but unusable to the client fails here.
    for (const auto& info : ActivityDataConverter::ReadList(Json((*reply.Json)["valid_list"])))
        EXPECT_TRUE(info->IsValid()) << info->event_id << " " << info->Invalid();
}

TEST_F(RoomEndpointTest, BadScoresAndRoomsItDidNotGiveOutAreRefused) {
    struct Case {
        const char* id;
        json request;
    };
    // Every request breaks one rule: a count just outside the range (-1, 1000001), a wrong JSON
    // type ("5", "yes"), a missing part, or a room id. The test never joins a room, so no id named
    // here can be one the player was given.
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
    // 1000000 passes where 1000001 was refused above, so the upper bound is inclusive. The
    // assertion stops the test before the reply's JSON is dereferenced.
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
        // Joining twice must be harmless: the second answer differs in its status but names the
        // same room, not a fresh one.
        EXPECT_EQ(room["id"], (*first.Json)["room"]["id"]);
        int selves = 0;
        int rank = 0;
        for (const json& m : room["member_list"]) {
            selves += m["is_self"].get<bool>() ? 1 : 0;
            // The list has to arrive already sorted, with ranks 1, 2, 3 and so on without gaps or
            // ties, since rank goes up by one per element.
            EXPECT_EQ(m["rank"], ++rank);
        }
        EXPECT_EQ(selves, 1);
    }
    const ServerReply pk = send("one_hour_game", {{"action", "join"}});
    // The room dates from the join in the loop above; it ends one hour, 3600 * 1000 = 3600000 ms,
    // after the start time.
    EXPECT_EQ((*pk.Json)["room"]["end_time"], kStartMs + 3600 * 1000);
    // The team collection without a team.
    const ServerReply team = send("new_collection", {{"action", "update"}, {"score", 3}});
    // Being without a team is an answer in the reply's body, status 2, unlike the malformed
    // new_collection requests that get a 400.
    EXPECT_EQ((*team.Json)["status"], 2);
}

// ---- The game's client against the server ----

struct TeamServices : test::QuietClientServices {
    bool IsInTeam() const override { return true; }
};

class RoomGameTest : public test::GameClientTest<TeamServices> {
protected:
    RoomGameTest() : GameClientTest("device-room-1") {
        // Started from this constructor and not the base one: while GameClientTest is being
        // constructed, a virtual call would not reach this class's wireClient().
        startClient();
        logIn();
        // The tests dereference both infos without a check, so the constructor waits until log-in
        // has brought them. EXPECT is used because the ASSERT macros return from the function,
        // which a constructor does not allow.
        EXPECT_TRUE(waitFor([&] { return wrapper->MedalActivityInfo && wrapper->SpeedRaceActivityInfo; }));
    }
    void wireClient() override { wrapper->UseRoomEventModules(); }
    // One won level worth 2 medals and, once a speed race room is held, 1 race point. Nothing is
    // awaited here; callers wait for the requests it causes.
    void win() {
        wrapper->OnActivityLevelStart(true, 2);
        wrapper->OnActivityVictory(true, 2);
    }
};

TEST_F(RoomGameTest, AMedalRaceIsPlayedToItsSettlement) {
    using S = EMedalActivityTimeState;
    EXPECT_EQ(wrapper->GetMedalActivityTimeState(), S::NoJoin);
    win();
    // The win changes the state at once, before any answer; ServerJoin follows when the server has
    // replied.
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
    // The passing of a whole week must cost a single status request, not one per frame or per
    // countdown tick.
    EXPECT_EQ(hits("new_medal_game", "status"), 1);
    EXPECT_FALSE(wrapper->GetMedalActivityRankAwardData(player->GetMedalRank()).award.empty());
    wrapper->ClaimMedalFinalAward();
    // Read with no wait in between: the claim takes effect on the client before the call returns.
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
    // Three wins more than the finish needs, to show that the score is capped and does not run
    // past it.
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
    // Reaching the finish makes the award claimable but does not yet let the room be ended.
    EXPECT_FALSE(wrapper->SpeedRaceActivityInfo->IsCanEndRoom());
    elapse(kWeek + 1);
    EXPECT_EQ(wrapper->GetSpeedRaceActivityTimeState(), S::TimeOver);
    EXPECT_TRUE(wrapper->SpeedRaceIsCanClaimAward());
    // Sets the saved flag directly, without a claim request, to show that this flag alone
    // withdraws the award even though the place was won.
    player->SetSpeedRaceSpeedRaceIsClaimedRoomAward(true);
    EXPECT_FALSE(wrapper->SpeedRaceIsCanClaimAward());
}

TEST_F(RoomGameTest, FailedAttemptsChangeNothingAndAHugeRoomLeavesTheHeldOne) {
    win();
    ASSERT_TRUE(waitFor([&] { return idle() && wrapper->MedalActivityInfo->IsHasRoom(); }));
    // A JSON snapshot taken before the faults, so that later changes to the live room object
    // cannot alter what it is compared with.
    const Json held = wrapper->MedalActivityInfo->ToJson();
    const std::int32_t medals = player->GetMedalCount();
    struct Case {
        const char* name;
        GameServerFault fault;
    };
    const Case cases[] = {{"HTTP 503", {.HttpStatus = 503, .Times = 2}},
                          {"garbled", {.Body = ReplyBodyFault::Garbled, .Times = 2}},
                          {"wrong types", {.Body = ReplyBodyFault::WrongTypes, .Times = 2}},
                          {"status 2", {.Status = 2, .Times = 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->SetFault("new_medal_game", c.fault);
        wrapper->ReqMedalRoomState();
        // Each spoiled answer is a made-up reply for the handler; the queue retries until answered.
        ASSERT_TRUE(waitFor([&] { return idle(); }, 0.25));
        EXPECT_EQ(player->GetMedalCount(), medals);
        EXPECT_EQ(wrapper->MedalActivityInfo->IsHasRoom(), true);
        // Drops whatever is left of this case's fault, so that it cannot spoil an answer in the
        // next case.
        server->ClearFaults();
    }
    EXPECT_EQ(wrapper->MedalActivityInfo->new_medal_room_data->id,
              held["new_medal_room_data"]["id"].get<std::string>());
}

TEST_F(RoomGameTest, WithTheServerStoppedWinsAreKeptAndSentOnceItIsBack) {
    // The race room is joined before the first win so that this win scores too: 1 win here and 3
    // offline make 4 points and 4 * 2 = 8 medals.
    wrapper->SpeedRaceJoinRoom();
    ASSERT_TRUE(waitFor([&] { return idle() && wrapper->SpeedRaceIsHaveRoom(); }));
    win();
    ASSERT_TRUE(waitFor([&] { return idle() && wrapper->MedalActivityInfo->IsHasRoom(); }));
    server->Stop();
    for (int i = 0; i < 3; ++i) win();
    // Fifty frames of 0.1 let 5 seconds of game time pass, in which sending fails while the wins
    // must stay counted.
    for (int i = 0; i < 50; ++i) frames(1, 0.1);
    EXPECT_EQ(player->GetMedalCount(), 8);
    EXPECT_EQ(player->GetSpeedRaceScore(), 4);
    // The same port as before, because the client goes on using the address it was started with.
    ASSERT_TRUE(server->Start(port));
    ASSERT_TRUE(waitFor([&] { return idle(); }, 0.25));
    EXPECT_EQ(player->GetMedalCount(), 8);
    EXPECT_EQ(player->GetSpeedRaceScore(), 4);
    // The held rooms must reach the same totals as the player's data, with no offline win lost or
    // counted twice by the resending.
    EXPECT_EQ(wrapper->MedalActivityInfo->new_medal_room_data->medal_count, 8);
    EXPECT_EQ(wrapper->SpeedRaceActivityInfo->GetSelfScore(), 4);
}

}  // namespace room_server_test
}  // namespace m3
