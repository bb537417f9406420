/*
 * Tests the development server's activity endpoints from two sides. The first fixture sends raw
 * requests through a plain client and checks the HTTP status, the JSON and the request log; the
 * second runs the headless game client against the same kind of server and checks what the replies
 * do to its list, its countdowns and its stored copy. Time is simulated throughout: tests set the
 * server's clock, or move it together with the client's, so ends and day changes fall at exact
 * seconds. The server runs on its own thread, so game tests step frames until a condition holds
 * before they check its effect.
 */
#include "tools/m3server/ActivityEndpoints.h"
#include "tools/m3server/GameServer.h"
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

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace m3 {
namespace activity_server_test {

using nlohmann::json;
using test::HeaderedRequest;
using test::ServerReply;

// The kit sets the server's clock to this instant before starting it, so the sample's start_ts is
// this value divided by 1000. Clock values here are in milliseconds, event times and kWeek in
// seconds.
constexpr std::int64_t kStartMs = test::kWednesday8Ms;
constexpr std::int64_t kWeek = test::kWeekSeconds;
// Must equal the length of the two id lists below; game tests wait for this size to know that the
// whole sample was installed.
constexpr std::size_t kSampleEvents = 28;

// Keeps the list's order, so a comparison also catches events that arrive in a different sequence.
std::vector<std::int32_t> idsOf(const ActivityInfoList& list) {
    std::vector<std::int32_t> ids;
    for (const auto& info : list) ids.push_back(info->event_id);
    return ids;
}

// The game's own gem-sweeper map and gem tables, as shipped.
UserDataManager::GemSweeperTables shippedGemSweeperTables() {
    // The lambda returns a json by value, so "Datas" is copied out before the parsed document is
    // destroyed. Returning a reference would leave the loops below reading freed memory. A file
    // that can't be opened gives empty input, on which parse throws.
    const auto rows = [](const char* name) {
        std::ifstream in(std::filesystem::path(M3_SOURCE_DIR) / "assets/tables" / name, std::ios::binary);
        return json::parse(in)["Datas"];
    };
    UserDataManager::GemSweeperTables tables;
    // Maps are kept by row position and gems by their Id, so the order of the map rows matters
    // while that of the gem rows does not.
    for (const json& row : rows("ConfigGemSweeperMap_TableData.json"))
        tables.maps.push_back({row["Count"].get<std::int32_t>(), row["Size"].get<std::int32_t>()});
    for (const json& row : rows("ConfigGemSweeperGem_TableData.json"))
        tables.gems[row["Id"].get<std::int32_t>()] = {row["Width"].get<std::int32_t>(),
                                                      row["Height"].get<std::int32_t>()};
    return tables;
}

// ---- The endpoints, through a plain client ----

class ActivityEndpointTest : public test::EndpointTest {
protected:
    // The first extra joins the log-in request only, and sendExtra joins each request made through
    // send. A failed assertion inside StartAndLogIn leaves just that function, but GoogleTest then
    // skips the test body because SetUp recorded a fatal failure.
    void SetUp() override {
        StartAndLogIn("dev-1", {{"ab", {{"piece_type", ""}}}});
        sendExtra = {{"appversion", "2.4.1"}};
    }
};

TEST_F(ActivityEndpointTest, TheSampleHoldsItsEventsFromTheServersStartForAWeek) {
    // One hour after the start: left_time must drop to 604800 - 3600 = 601200, while start_ts and
    // end_ts stay tied to the server's start and not to the time of the request.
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
    // The order counts, not just the set: the checks below pick events by position, so list[3] is
    // event 44, list[5] is 57 and list[6] is 58.
    EXPECT_EQ(ids, (std::vector<int>{1, 28, 38, 44, 50, 57, 58, 26, 45, 40, 46, 34, 9,  2,
                                     4, 5,  6,  7,  12, 15, 33, 35, 37, 42, 43, 48, 49, 36}));
    // The version is the appversion that the fixture adds to each request, echoed back in the
    // event's config.
    EXPECT_EQ(list[3]["config"]["max_version"], "2.4.1");
    EXPECT_EQ(list[3]["config"]["url"], "");
    // Every sample record reads as a valid record of its class.
    for (const auto& info : ActivityDataConverter::ReadList(Json(list)))
        EXPECT_TRUE(info->IsValid()) << info->Invalid();
    // The gem sweeper has one box per row of the game's map table; the wheel eight steps in order.
    const json& sweeper = list[5];
    // Fatal on purpose, since the loop below relies on the sizes agreeing. Box ids count from 1,
    // so index m holds id m + 1.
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
    // send reads the fixture's token on each call, so any request added after this point would be
    // refused too. Keep this check last.
    EXPECT_EQ(send("get_valid_activity").Http, 401);
}

TEST_F(ActivityEndpointTest, ActivitiesJsonIsServedAsWrittenAndAFaultyOneIsAnError) {
    // The text mixes an id written as a string, an unknown key and an event with nothing but an
    // id. The reply must equal it as parsed JSON, so the server may neither convert values nor
    // fill in missing times.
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
    // The deep nesting and the oversized text are both well-formed JSON arrays, so only the depth
    // and size bounds can reject them; the second is kMaxActivitiesBytes + 2 bytes long. The
    // folder case must stay last: once a directory has the file's name, writeActivities can no
    // longer open it for writing.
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
        // Both endpoints read the same file, so a fault in it must fail the battle pass as well as
        // the list.
        EXPECT_EQ(send("get_valid_activity").Http, 500);
        EXPECT_EQ(send("battlepass", {{"action", "status"}}).Http, 500);
        // rfind with position 0 is a prefix test: the recorded reason has to begin with the file's
        // name. The last request in the log is the battle pass one just sent.
        EXPECT_EQ(server->Requests().back().Refusal.rfind("activities.json", 0), 0U);
    }
}

// The wheel's spins: drawn by the server from the turn's pieces, counted per player and server day,
// refused past the day's three, each with its own answer id; the next day opens three more. The
// sample's first piece weighs 0 and is never drawn.
TEST_F(ActivityEndpointTest, TheWheelDrawsOnTheServerCountsTheDaysSpinsAndNeverAZeroWeightPiece) {
    // The sample is built here directly so that the award texts in the replies can be compared
    // with the wheel's own configuration.
    const json sample = SampleActivities(kStartMs / 1000, kStartMs / 1000, "");
    const auto found =
        std::find_if(sample.begin(), sample.end(), [](const json& e) { return e["event_id"] == 36; });
    ASSERT_NE(found, sample.end());
    const json wheel = *found;
    std::set<std::string> apIds;
    // Forty days of three spins make 120 draws, which gives a wrongly weighted piece many chances
    // to show up. The ap_id set lives outside the loop, so an id may not come back on a later day
    // either.
    for (int day = 0; day < 40; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        // The LL suffix is needed: day 39 is 3,369,600,000 ms, more than a 32-bit int can hold.
        server->SetNowMs(kStartMs + day * 86'400'000LL);
        for (int turn = 1; turn <= 3; ++turn) {
            const ServerReply reply = send("spin2");
            ASSERT_EQ(reply.Http, 200);
            ASSERT_TRUE(reply.Json);
            const json& answer = *reply.Json;
            ASSERT_EQ(answer["status"], 0);
            EXPECT_EQ(answer["cur_turn"], turn);
            const std::string award = answer["get_awards"];
            // cur_turn counts from 1 and spin_config from 0, so turn 3 uses entry 2.
            const std::string items = wheel["spin_config"][turn - 1]["award"];
            EXPECT_NE(items.find(award), std::string::npos) << award;
            // The pieces are joined by "&", so the award plus "&" found at position 0 would be the
            // first piece. The added separator stops "Gold=1" from matching a first piece such as
            // "Gold=10".
            EXPECT_NE(items.rfind(award + "&", 0), 0U) << "the zero-weight first piece: " << award;
            EXPECT_TRUE(apIds.insert(answer["ap_id"].get<std::string>()).second);
            EXPECT_GT(answer["left_time"], 0);
        }
        // The fourth spin of the day is still answered with JSON; the refusal shows as status 1
        // with an empty award and an empty id.
        const ServerReply over = send("spin2");
        ASSERT_TRUE(over.Json);
        EXPECT_EQ((*over.Json)["status"], 1);
        EXPECT_EQ((*over.Json)["get_awards"], "");
        EXPECT_EQ((*over.Json)["ap_id"], "");
    }
}

// A wheel the data folder serves: without the event, or with a turn that does not read, no spin is
// drawn or counted.
TEST_F(ActivityEndpointTest, AWheelWithoutItsEventOrWithAnUnreadableTurnDrawsNothing) {
    struct Case {
        const char* name;
        const char* events;
        int status;
    };
    // Builds a wheel with a single turn but two spins a day, which the final loop uses to see what
    // the second spin draws from.
    const auto wheelOf = [](const char* award, const char* weight) {
        return json::array({{{"event_id", 36},
                             {"day_max_count", 2},
                             {"spin_config", json::array({{{"award", award}, {"weight", weight}}})}}})
            .dump();
    };
    const std::string noWheel = R"([{"event_id": 28}])";
    const std::string allZero = wheelOf("Gold=1&Gold=2", "0&0");
    const std::string tooFew = wheelOf("Gold=1&Gold=2", "5");
    // The first weight is good here and in the two cases after it, so status 3 shows that one bad
    // weight spoils the whole turn rather than just dropping its piece.
    const std::string notNumbers = wheelOf("Gold=1&Gold=2", "5&x");
    const std::string negative = wheelOf("Gold=1&Gold=2", "5&-1");
    // Larger than 18446744073709551615, the highest value an unsigned 64-bit integer holds, so it
    // must be rejected and not wrapped round.
    const std::string huge = wheelOf("Gold=1&Gold=2", "5&99999999999999999999");
    const std::string noTurns = R"([{"event_id": 36, "day_max_count": 2, "spin_config": []}])";
    // Status 2 means that the list has no wheel event, 3 that the event is there but its turn
    // can't be used. The cases hold pointers into the strings above, which must therefore stay
    // alive as named locals until the loop ends.
    const Case cases[] = {{"no wheel", noWheel.c_str(), 2},       {"all zero", allZero.c_str(), 3},
                          {"too few weights", tooFew.c_str(), 3}, {"not numbers", notNumbers.c_str(), 3},
                          {"negative", negative.c_str(), 3},      {"past the bound", huge.c_str(), 3},
                          {"no turns", noTurns.c_str(), 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeActivities(c.events);
        const ServerReply reply = send("spin2");
        ASSERT_TRUE(reply.Json);
        EXPECT_EQ((*reply.Json)["status"], c.status);
        EXPECT_EQ((*reply.Json)["get_awards"], "");
    }
    // A good turn after them: every spin before was left uncounted.
    writeActivities(wheelOf("Gold=1&Gold=2", "0&1"));
    // cur_turn starting at 1 proves that none of the failed spins used up the day. The weights
    // "0&1" sum to 1, so r can only be 1 and the second piece is certain. The second spin has no
    // turn entry of its own and draws from the single one.
    for (int turn = 1; turn <= 2; ++turn) {
        const ServerReply reply = send("spin2");
        ASSERT_TRUE(reply.Json);
        EXPECT_EQ((*reply.Json)["status"], 0);
        EXPECT_EQ((*reply.Json)["cur_turn"], turn);
        EXPECT_EQ((*reply.Json)["get_awards"], "Gold=2");
    }
}

// The pick by running sum, r in [1, sum]: a zero weight is never reached.
TEST(WheelPickTest, TheFirstPieceWhoseRunningSumReachesRIsPickedAndZeroWeightsNever) {
    // The running sums are 0, 5, 5, 8. So r = 1 to 5 stops at index 1 and r = 6 to 8 at index 3;
    // indexes 0 and 2 add nothing and are passed over.
    const std::vector<std::uint64_t> weights{0, 5, 0, 3};
    const std::pair<std::uint64_t, std::size_t> cases[] = {{1, 1}, {5, 1}, {6, 3}, {8, 3}};
    for (const auto& [r, picked] : cases) EXPECT_EQ(WheelPick(weights, r), picked) << r;
    // The second argument is the number of pieces the weights must match. An empty text, an empty
    // part between separators and a count that differs all give no value, rather than a weight of
    // 0.
    EXPECT_EQ(WheelWeights("0&5&0&3", 4), weights);
    EXPECT_FALSE(WheelWeights("", 1).has_value());
    EXPECT_FALSE(WheelWeights("1&&2", 3).has_value());
    EXPECT_FALSE(WheelWeights("1", 0).has_value());
}

TEST_F(ActivityEndpointTest, TheBattlePassAnswersUpdateAndStatusWithTheFinalAwardOpenUntilItsEnd) {
    struct Case {
        const char* action;
        std::int64_t nowMs;
        int finalAward;
    };
    // The end is exclusive: one second before the week is over the final award is open, and at
    // exactly kWeek it is closed. Both actions are tried on either side of it.
    const Case cases[] = {{"update_data", kStartMs, 1},
                          {"status", kStartMs + (kWeek - 1) * 1000, 1},
                          {"status", kStartMs + kWeek * 1000, 0},
                          {"update_data", kStartMs + 2 * kWeek * 1000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.nowMs));
        server->SetNowMs(c.nowMs);
        const ServerReply reply = send("battlepass", {{"action", c.action}, {"user_data", {{"cycling", 1}}}});
        ASSERT_EQ(reply.Http, 200);
        // Compares the whole object, so an added or missing field fails the test as well.
        EXPECT_EQ(
            *reply.Json,
            (json{{"status", 0}, {"action", c.action}, {"is_pass", false}, {"final_award", c.finalAward}}));
    }
    // An unknown action and a missing one are both bad requests, unlike a wheel refusal, which is
    // reported inside a JSON answer.
    EXPECT_EQ(send("battlepass", {{"action", "claim"}}).Http, 400);
    EXPECT_EQ(send("battlepass").Http, 400);
    // With activities.json, its battle pass's end counts.
    writeActivities(R"([{"event_id":28,"end_ts":)" + std::to_string(kStartMs / 1000 + 10) + "}]");
    // The file's end is 10 s after the start and the clock stands at 11 s. The sample's week would
    // still be open here, so a 0 can only come from the file.
    server->SetNowMs(kStartMs + 11 * 1000);
    EXPECT_EQ((*send("battlepass", {{"action", "status"}}).Json)["final_award"], 0);
}

// ---- The game's client against the server ----

class ActivityGameTest : public test::GameClientTest<> {
protected:
    // startClient has to be called from this constructor and not from the base's: while the base
    // is being constructed, the virtual wireClient would still resolve to its empty version and no
    // modules would be set up.
    ActivityGameTest() : GameClientTest("device-activity-1") { startClient(); }
    // Runs inside each startClient, after the components are created and before Init, so a
    // restarted game gets the same modules and tables on its new wrapper and player.
    void wireClient() override {
        wrapper->UseBalloonDogModules();
        wrapper->UseGemSweeperModules();
        wrapper->UseNovicePartyModules();
        wrapper->SetServerTimeKnown([] { return true; });
        player->SetGemSweeperTables(shippedGemSweeperTables);
    }
    // Call it only when the list has changed since the last save: the wait ends once the stored
    // text differs, and with unchanged text it goes on until both 2000 frames and 20 s of real
    // time have passed. The wait's result is dropped, so callers check the stored copy themselves.
    void saved() {
        wrapper->SaveActivity();
        const std::string before = MemoryHelper::GetActivityInfo().value_or("");
        waitFor([&] { return MemoryHelper::GetActivityInfo().value_or("") != before; }, 1e-3, 2000);
    }
};

TEST_F(ActivityGameTest, AGameLogsInAndInstallsTheSampleEvents) {
    logIn();
    // The test never asks for the list itself; it comes as a result of the log-in, some frames
    // later.
    ASSERT_TRUE(waitFor([&] { return wrapper->ActivityList.size() == kSampleEvents; }));
    EXPECT_EQ(idsOf(wrapper->ActivityList),
              (std::vector<std::int32_t>{1, 28, 38, 44, 50, 57, 58, 26, 45, 40, 46, 34, 9,  2,
                                         4, 5,  6,  7,  12, 15, 33, 35, 37, 42, 43, 48, 49, 36}));
    // The shop's events are held by the rules that read them.
    EXPECT_TRUE(wrapper->WheelAds && wrapper->InterstitialAds && wrapper->BattleInGiftAds &&
                wrapper->FreeGiftAds);
    EXPECT_TRUE(wrapper->RebornActivityInfo && wrapper->NoobLimitPack && wrapper->DailyLimitPack);
    EXPECT_TRUE(wrapper->ShopSortingInfo);
    EXPECT_FALSE(wrapper->WelcomeGift);  // China channels only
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
    // Reads the stored text back through the same converter, to show that no event is lost between
    // saving and loading.
    EXPECT_EQ(ActivityDataConverter::ReadList(Json::parse(*MemoryHelper::GetActivityInfo())).size(),
              kSampleEvents);
}

TEST_F(ActivityGameTest, FailedListAttemptsLeaveTheListAndItsStoredCopyWhole) {
    logIn();
    ASSERT_TRUE(waitFor([&] { return wrapper->ActivityList.size() == kSampleEvents; }));
    saved();
    std::string copy = *MemoryHelper::GetActivityInfo();
    // The elements compare as pointers, so an equal list means that the very same records are
    // still installed. That is also how the wait further down tells a fresh list from the old one
    // when both hold the same events.
    ActivityInfoList list = wrapper->ActivityList;
    struct Case {
        const char* name;
        GameServerFault fault;
    };
    // Each fault breaks a different layer: the HTTP status, the JSON text, the reply's own status
    // and the types of its fields.
    const Case cases[] = {{"HTTP 503", {.HttpStatus = 503}},
                          {"garbled", {.Body = ReplyBodyFault::Garbled}},
                          {"a refusal", {.Status = 9}},
                          {"wrong types", {.Body = ReplyBodyFault::WrongTypes}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->SetFault("get_valid_activity", c.fault);
        // Counted before the request, so that the wait below sees this attempt and not an earlier
        // one.
        const int before = hits("get_valid_activity");
        wrapper->RequestActivityList();
        ASSERT_TRUE(waitFor([&] { return hits("get_valid_activity") >= before + 1; }, 0.05));
        // Runs 10 s of game time, which the queue's retries wait on, and offers the save check a
        // chance on each frame. A failed reply that had marked the list for saving would change
        // the stored copy here.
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
        // The fresh list and its saved text become the baseline for the next fault; the earlier
        // records would no longer compare equal.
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
    // Later hammer checks are relative to this count, so they hold whatever number the player
    // starts with.
    const std::int32_t hammers = player->GetGemSweeperActivityData()->HummerCount;
    // A counting win of a hard level: 3 keys, and a fish collected.
    wrapper->OnActivityLevelStart(true, 3);
    wrapper->OnActivityMissionComplete(2, CollectionItemType::Fish);
    wrapper->OnActivityVictory(true, 3);
    // One win feeds six counters by different amounts: the pass and the gem sweeper gain the
    // level's 3, the collection gains the mission's 2, and the win streak, balloon dog and novice
    // party gain 1 each.
    ASSERT_EQ(player->GetBattlePassActivityData()->CurCount, 3);
    ASSERT_EQ(player->GetCollectionCollectionAdd(38), 2);
    ASSERT_EQ(MemoryHelper::GetContinuousVictoryTimes(), 1);
    ASSERT_EQ(player->GetBalloonDogActivtyProgress(), 1);
    ASSERT_EQ(player->GetGemSweeperActivityData()->HummerCount, hammers + 3);
    ASSERT_EQ(player->GetNovicePartyCoinCount(), 1);
    saved();
    // The event list, the player's data and the countdowns are saved separately, and all three
    // have to be written before stopClient destroys the components.
    player->SaveNow();
    countdowns->Save();
    stopClient();

    // The game starts again with the server down.
    server->Stop();
    // With false, startClient does not wait for the router, which can't answer while the server is
    // stopped; the default would fail its assertion after a long wait.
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
    // This run does not go through OnActivityLevelStart, so the in-battle flag is set by hand
    // before the hook is called.
    wrapper->UpdateBalloonDogProgress(true);
    EXPECT_EQ(player->GetBalloonDogActivtyProgress(), 2);
    // The gem sweeper's and the novice party's own hooks: the level's hammers, one coin.
    EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), EGemSweeperActivityTimeState::Join);
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), ENovicePartyActivityTimeState::Join);
    // The win hook takes no count, so the level's 1 hammer has to be given on entering the battle.
    // The total becomes 3 + 1 = 4 above the first reading.
    wrapper->CheckGemSweeperAcitvityIntoBattle(1, true);
    wrapper->CheckGemSweeperAcitvityWinBattle();
    wrapper->CheckNovicePartyActivityWinBattle();
    EXPECT_EQ(player->GetGemSweeperActivityData()->HummerCount, hammers + 4);
    EXPECT_EQ(player->GetNovicePartyCoinCount(), 2);

    // The week ends while the server is down: the countdowns say so, and the pass asks its state.
    elapse(kWeek + 1);
    // One second past the week, each event ends in its own way: the joined pass can still be
    // claimed, while the collection is finished. The counts earned earlier must outlast the
    // change.
    EXPECT_EQ(wrapper->GetBattlePassActivityTimeState(), EBattlePassActivityTimeState::CanClaim);
    EXPECT_EQ(wrapper->GetCollectionActivityTimeState(), ECollectionActivityTimeState::Finish);
    EXPECT_FALSE(wrapper->ContinuousVictoryActivity);
    EXPECT_EQ(player->GetBattlePassActivityData()->CurCount, 3);
    EXPECT_EQ(wrapper->GetBalloonDogActivityTimeState(), EBalloonDogActivityTimeState::TimeOver);
    EXPECT_EQ(player->GetBalloonDogActivtyProgress(), 2);
    EXPECT_EQ(wrapper->GetGemSweeperActivityTimeState(), EGemSweeperActivityTimeState::FinishNoAward);
    // The novice party's window is the player's ten days, not the server's week.
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), ENovicePartyActivityTimeState::Join);
    // Together with the week and one second already gone, this makes ten days and one second, just
    // beyond the novice party's window.
    elapse(3 * 24 * 3600);
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), ENovicePartyActivityTimeState::TimeOver);
    EXPECT_EQ(player->GetNovicePartyCoinCount(), 2);
    EXPECT_EQ(player->GetGemSweeperActivityData()->cycling, 1);

    // Back: the log-in, then the "status" request that waited in the queue.
    ASSERT_TRUE(server->Start(port));
    // The client's router address was fixed with this port at startClient, so the server has to
    // return on the same port for the waiting requests to reach it.
    ASSERT_TRUE(routed());
    logIn();
    ASSERT_TRUE(waitFor([&] { return hits("battlepass", "status") >= 1; }, 0.05));
    EXPECT_EQ(player->GetBattlePassActivityData()->CurCount, 3);
}

TEST_F(ActivityGameTest, TheBattlePassRepliesReachTheHeldRecord) {
    logIn();
    ASSERT_TRUE(waitFor([&] { return wrapper->BattlePassActivityInfo != nullptr; }));
    wrapper->UpLoadBattlePassData();
    // The held record changes only when the reply has been handled, so waiting on the field covers
    // the whole round trip.
    ASSERT_TRUE(waitFor([&] { return wrapper->BattlePassActivityInfo->final_award == 1; }));
    EXPECT_EQ(lastRequest("battlepass")["cycling"], 1);
    EXPECT_EQ(lastRequest("battlepass")["user_data"]["cycling"], 1);
    EXPECT_FALSE(wrapper->IsBattlePassActivate());

    // The listener shares ownership of the counter, so it stays valid if a message arrives after
    // the test body has ended, before the fixture's destructor resets the dispatcher. It is added
    // after the first reply, so that one is not counted.
    auto updates = std::make_shared<int>(0);
    MessageDispatcher::AddListener(
        "UPDATE_BATTLEPASSACTIVITY_DATA",
        MessageHandler::Keyed(this, "u", [updates](const IMessage&) { ++*updates; }));
    // Moves the server's and the activities' clocks without elapse, which would also run the
    // countdowns. The pass's countdown therefore doesn't end here, and the status request comes
    // from the explicit call below.
    serverNowMs += (kWeek + 1) * 1000;
    server->SetNowMs(serverNowMs);
    wrapper->ReqBattlePassState();
    ASSERT_TRUE(waitFor([&] { return wrapper->BattlePassActivityInfo->final_award == 0; }));
    EXPECT_EQ(*updates, 1);
    EXPECT_EQ(lastRequest("battlepass")["action"], "status");
    // A status request carries 0 in its outer cycling field and the real cycle in user_data,
    // whereas the upload above has 1 in both.
    EXPECT_EQ(lastRequest("battlepass")["cycling"], 0);
    EXPECT_EQ(lastRequest("battlepass")["user_data"]["cycling"], 1);
}

}  // namespace activity_server_test
}  // namespace m3
