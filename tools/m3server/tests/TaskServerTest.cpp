/*
 * Checks the daily task awards from three sides: the claim endpoint through a plain client, the
 * store that remembers claims, and the game's own wrapper over HTTPS. A claim names a day, an
 * award and the reported tasks, and the server works out the points itself. Its status is 0 for
 * granted, 2 for an unknown award, 5 for points not reached or another day's set, and 6 for
 * already claimed; a malformed claim gets HTTP 400 instead. A grant changes the answer to the next
 * claim, so the order of claims within a test matters.
 */
#include "tools/m3server/ActivityEndpoints.h"
#include "tools/m3server/GameServer.h"
#include "tools/m3server/ServiceStore.h"
#include "tools/m3server/TaskEndpoints.h"
#include "tools/m3server/tests/GameClientKit.h"
#include "tools/m3server/tests/ServicesClientKit.h"

#include "net/api/ActivityDataConverter.h"
#include "net/api/Activity_Task.h"
#include "net/api/HttpWrapper.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace m3 {
namespace task_server_test {

using nlohmann::json;
using test::HeaderedRequest;
using test::ServerReply;

constexpr std::int64_t kStartMs = test::kWednesday8Ms;
// Whole days since the epoch: 1704240000 / 86400 = 19725, the Wednesday that kStartMs falls on.
// Task sets are numbered this way, so the next day's set is kToday + 1.
constexpr std::int64_t kToday = 1704240000LL / kTaskDaySeconds;
constexpr const char* kClaim = "everyday_task_awards_claim";

// The task set the sample serves, read as the client reads it.
std::shared_ptr<Activity_Task> taskEventOf(const json& list) {
    // Stops at the first event with id 9. The result is null if there is none, or if the reader
    // made it some other type of activity, so callers check it before use.
    for (const auto& info : ActivityDataConverter::ReadList(Json(list)))
        if (info->event_id == 9) return std::dynamic_pointer_cast<Activity_Task>(info);
    return nullptr;
}

// ---- The endpoint, through a plain client ----

class TaskEndpointTest : public test::EndpointTest {
protected:
    void SetUp() override { StartAndLogIn("dev-1", {{"ab", {{"piece_type", ""}}}}); }
    // The award id travels as text and the day as a number. The points default to 0, and claims
    // sent that way are still granted, because only the task list earns points.
    static json claimOf(const std::string& awardId, std::int64_t day, json tasks, int activeness = 0) {
        return {
            {"cur_day", day}, {"award_id", awardId}, {"activeness", activeness}, {"tasks", std::move(tasks)}};
    }
};

TEST_F(TaskEndpointTest, TheSampleServesTodaysTaskSetWithItsRefreshCountdowns) {
    const ServerReply reply = send("get_valid_activity");
    ASSERT_TRUE(reply.Json);
    const std::shared_ptr<Activity_Task> task = taskEventOf((*reply.Json)["valid_list"]);
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(task->IsValid()) << task->Invalid();
    EXPECT_EQ(task->info.cur_day, kToday);
    EXPECT_EQ(task->info.left_time.day, 16 * 3600);                         // to midnight UTC
    // From Wednesday 08:00, 16 hours remain of the day, then Thursday to Sunday make four whole
    // days.
    EXPECT_EQ(task->info.left_time.week, 4 * kTaskDaySeconds + 16 * 3600);  // to Monday
    ASSERT_EQ(task->info.tasks.size(), 3U);
    // The first task is done as served, and its points equal what the first day award requires, so
    // that award is open from the start.
    EXPECT_TRUE(task->info.tasks[0].IsDone());
    ASSERT_EQ(task->info.awards.at("day").size(), 3U);
    EXPECT_EQ(task->info.awards.at("day")[0].activeness_require, task->info.tasks[0].activeness);
    // The next day is another set.
    server->SetNowMs(kStartMs + 20 * 3600 * 1000);
    const ServerReply later = send("get_valid_activity");
    ASSERT_TRUE(later.Json);
    const std::shared_ptr<Activity_Task> next = taskEventOf((*later.Json)["valid_list"]);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->info.cur_day, kToday + 1);
    // Twenty hours after Wednesday 08:00 is Thursday 04:00, which leaves 20 hours to midnight.
    EXPECT_EQ(next->info.left_time.day, 20 * 3600);
}

// The cases share one player and run in order: award 1 answers 6 in the second case only because
// the first was granted.
TEST_F(TaskEndpointTest, TheClaimStatusesOnTheSampleSet) {
    const json login = json::parse(R"({"id":"1","count":1})");
    const json levels = json::parse(R"({"id":"2","count":3})");
    struct Case {
        const char* name;
        json claim;
        std::int32_t status;
        const char* awards;
    };
    const Case cases[] = {
        {"the log-in task reaches award 1", claimOf("1", kToday, {login}), 0, "Gold=20"},
        {"award 1 again", claimOf("1", kToday, {login}), 6, ""},
        {"60 points reach award 2", claimOf("2", kToday, {login, levels}), 0, "Gold=30+Prop_1=1"},
        {"60 points do not reach award 3", claimOf("3", kToday, {login, levels}), 5, ""},
        {"a task reported twice counts once", claimOf("3", kToday, {levels, levels, levels, login}), 5, ""},
        {"the points reported are not believed", claimOf("3", kToday, json::array(), 1000), 5, ""},
        {"yesterday's set", claimOf("3", kToday - 1, {login, levels}), 5, ""},
        {"no such award", claimOf("9", kToday, {login}), 2, ""},
        {"an award id that is no number", claimOf("1x", kToday, {login}), 2, ""},
    };
    // Collects the ids of the grants, since two awards must not share one.
    std::set<std::string> apIds;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ServerReply reply = send(kClaim, c.claim);
        ASSERT_EQ(reply.Http, 200);
        ASSERT_TRUE(reply.Json);
        EXPECT_EQ((*reply.Json)["status"], c.status);
        EXPECT_EQ((*reply.Json)["awards"], c.awards);
        const std::string apId = (*reply.Json)["ap_id"];
        if (c.status == 0) {
            EXPECT_EQ(apId.rfind("ap-", 0), 0U);
            // insert reports false for an id already in the set, so a repeated one fails here.
            EXPECT_TRUE(apIds.insert(apId).second);
        } else {
            // A refusal carries an empty id, leaving the client nothing to record as granted.
            EXPECT_EQ(apId, "");
        }
    }
    // Another player claims on his own; the next day's set is claimed afresh.
    std::string otherId, otherToken;
    // Logs in a second device by hand, because send() speaks for the first player. Award 1 is
    // already claimed there, so a 0 here shows that claims are kept per player.
    logIn("dev-2", otherId, otherToken);
    json request = HeaderedRequest("dev-2", otherId, otherToken);
    const json claim = claimOf("1", kToday, {login});
    for (auto& [key, value] : claim.items()) request[key] = value;
    const ServerReply other = client->Send(server->Url(kClaim), request);
    ASSERT_TRUE(other.Json);
    EXPECT_EQ((*other.Json)["status"], 0);
    // Moves the clock one full day on, to Thursday 08:00, where kToday + 1 is the current set and
    // award 1 is open again.
    server->SetNowMs(kStartMs + kTaskDaySeconds * 1000);
    const ServerReply tomorrow = send(kClaim, claimOf("1", kToday + 1, {login}));
    ASSERT_TRUE(tomorrow.Json);
    EXPECT_EQ((*tomorrow.Json)["status"], 0);
}

// Each claim has one fault in its shape and must be refused whole with HTTP 400, before any status
// is worked out.
TEST_F(TaskEndpointTest, MalformedClaimsAreRefused) {
    const json task = json::parse(R"({"id":"1","count":1})");
    // Parentheses matter here: the vector becomes a JSON list of 501 tasks, while braces could
    // wrap it in a further list.
    const json many = json(std::vector<json>(501, task));
    struct Case {
        const char* name;
        json claim;
    };
    const Case cases[] = {
        {"cur_day as text", {{"cur_day", "19725"}, {"award_id", "1"}, {"tasks", {task}}}},
        {"no cur_day", {{"award_id", "1"}, {"tasks", {task}}}},
        {"award_id as a number", {{"cur_day", kToday}, {"award_id", 1}, {"tasks", {task}}}},
        {"activeness as text",
         {{"cur_day", kToday}, {"award_id", "1"}, {"activeness", "9"}, {"tasks", {task}}}},
        {"tasks not a list", {{"cur_day", kToday}, {"award_id", "1"}, {"tasks", task}}},
        {"a count as text",
         {{"cur_day", kToday}, {"award_id", "1"}, {"tasks", {{{"id", "1"}, {"count", "1"}}}}}},
        {"a task without an id", {{"cur_day", kToday}, {"award_id", "1"}, {"tasks", {{{"count", 1}}}}}},
        {"a long task id",
         {{"cur_day", kToday}, {"award_id", "1"}, {"tasks", {{{"id", std::string(65, '1')}, {"count", 1}}}}}},
        {"501 tasks", {{"cur_day", kToday}, {"award_id", "1"}, {"tasks", many}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(send(kClaim, c.claim).Http, 400);
    }
    // Nothing was granted by them.
    const ServerReply first = send(kClaim, claimOf("1", kToday, {task}));
    ASSERT_TRUE(first.Json);
    // A 0 rather than 6 shows that none of the refused claims used up award 1.
    EXPECT_EQ((*first.Json)["status"], 0);
    // The claim is well formed, so the 401 can come only from the token. This stays last because
    // the token is not put back.
    token = "wrong";
    EXPECT_EQ(send(kClaim, claimOf("1", kToday, {task})).Http, 401);
}

TEST_F(TaskEndpointTest, ActivitiesJsonSetsTheTableAndAFaultyOneIsAnError) {
    // Event 9 appears twice, once with its id as text and once as a number. The first holds award
    // 3, which needs 5 points, and task 4, which gives 5 at a count of 2; award 4 stands only in
    // the second.
    writeActivities(
        R"([{"event_id":"9","info":{"cur_day":7,"tasks":[{"task_id":"4","activeness":5,"target":2}],
        "awards":{"day":[{"award_id":3,"award":"Gold=3","activeness_require":5}]}}},
        {"event_id":9,"info":{"cur_day":7,"awards":{"day":[{"award_id":4,"award":"Gold=4"}]}}}])");
    struct Case {
        const char* name;
        json claim;
        std::int32_t status;
    };
    // A count of 1 misses the target of 2 and earns nothing, so award 3 answers 5; a count of 2
    // earns the 5 points it needs. Award 4 answers 2, as if it did not exist.
    const Case cases[] = {
        {"short of the target", claimOf("3", 7, json::parse(R"([{"id":"4","count":1}])")), 5},
        {"the file's day, not today", claimOf("3", kToday, json::parse(R"([{"id":"4","count":2}])")), 5},
        {"reached", claimOf("3", 7, json::parse(R"([{"id":"4","count":2}])")), 0},
        {"only the first element of the event counts", claimOf("4", 7, json::array()), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ServerReply reply = send(kClaim, c.claim);
        ASSERT_TRUE(reply.Json);
        EXPECT_EQ((*reply.Json)["status"], c.status);
    }
    // A set of the wrong shape is none; a list that does not read is an error, not the sample.
    writeActivities(R"([{"event_id":9,"info":{"cur_day":"seven"}}])");
    const ServerReply broken = send(kClaim, claimOf("1", kToday, json::array()));
    ASSERT_TRUE(broken.Json);
    // Status 2 means award 1 is unknown. The sample has an award 1, so this answer also shows that
    // the sample did not step in.
    EXPECT_EQ((*broken.Json)["status"], 2);
    writeActivities("[{");
    EXPECT_EQ(send(kClaim, claimOf("1", kToday, json::array())).Http, 500);
}

// The store keeps a claim by player, day and award together; changing any one of them makes a new
// claim.
TEST(TaskStoreTest, AClaimIsKeptPerPlayerSetAndAwardAndGoesWithThePlayer) {
    plat::test::TempFolder temp;
    GameServerOptions options;
    options.DataDir = temp.path() / "data";
    auto opened = GameServer::Open(options);
    ASSERT_TRUE(opened) << opened.error();
    // The reference belongs to the server held in opened, which therefore has to stay alive to the
    // end of the test.
    ServiceStore& store = opened.value()->Services();
    struct Case {
        const char* user;
        std::int64_t day, award;
        bool granted;
    };
    // Only the second row repeats an earlier one and is turned down. The last row has a quote in
    // the user id, which must count as plain text and name just another player.
    const Case cases[] = {{"u1", 5, 1, true}, {"u1", 5, 1, false}, {"u1", 5, 2, true},
                          {"u1", 6, 1, true}, {"u2", 5, 1, true},  {"u1'--", 5, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + std::to_string(c.day) + " " + std::to_string(c.award));
        auto claimed = store.ClaimTaskAward(c.user, c.day, c.award, "ap-x");
        // A repeated claim is no error: the call succeeds and holds false, so the two are checked
        // separately.
        ASSERT_TRUE(claimed) << claimed.error();
        EXPECT_EQ(claimed.value(), c.granted);
    }
    // Deleting u1 frees its claims, so day 5, award 1 is granted again, while u2 keeps its own.
    ASSERT_TRUE(store.DeletePlayer("u1"));
    auto again = store.ClaimTaskAward("u1", 5, 1, "ap-y");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again.value());
    auto kept = store.ClaimTaskAward("u2", 5, 1, "ap-y");
    ASSERT_TRUE(kept);
    // Refused although the award id differs from the first time: ap-y instead of ap-x does not
    // make a new claim.
    EXPECT_FALSE(kept.value());
}

// ---- The game's claim over HTTPS ----

class HttpWrapperTaskServerTest : public test::ServicesClientTest {
protected:
    // Logged in with the sample's task set installed.
    void withTasks() {
        wrapper->UseTaskModules();
        loggedIn();
        wrapper->RequestActivityList();
        ASSERT_TRUE(waitFor([&] { return wrapper->ExistTaskData(); }));
        // Lets the remaining requests finish, so that a test starts from a quiet client.
        ASSERT_TRUE(waitFor([&] { return client->QueueCount() == 0; }));
    }
    // Claims through the wrapper and waits until the client has logged one more handled answer.
    // Returns the status the server recorded, or -1 if no new claim reached it. The counts are
    // taken before the request so that an earlier claim cannot be mistaken for this one.
    std::int32_t claim(std::int32_t id) {
        const std::size_t before = served(kClaim).size();
        const std::size_t handled = logCount("每日任务奖励领取状态");
        wrapper->RequestAwardsClaim(id, [this](const std::string& awards) { completed.push_back(awards); });
        EXPECT_TRUE(waitFor([&] { return logCount("每日任务奖励领取状态") == handled + 1; }));
        const std::vector<GameServerRequest> after = served(kClaim);
        return after.size() > before ? after.back().Status.value_or(-1) : -1;
    }
    // The award texts passed to the completion callback, one for each time it ran; a replayed
    // answer must not add to it.
    std::vector<std::string> completed;
};

TEST_F(HttpWrapperTaskServerTest, AClaimGrantsOnceAndItsReplayedAnswerGrantsNothingMore) {
    withTasks();
    // Integer division turns the server's time into a day number and drops the hours.
    EXPECT_EQ(wrapper->TaskInfo->cur_day, (test::kDayOneMs + 10 * 3600 * 1000) / 1000 / kTaskDaySeconds);
    const std::int32_t gold = player->GetUserData().Gold;
    EXPECT_EQ(claim(1), 0);
    EXPECT_EQ(player->GetUserData().Gold, gold + 20);
    EXPECT_TRUE(wrapper->TaskInfo->FindDayAward(1)->is_claim);
    EXPECT_EQ(completed, std::vector<std::string>{"Gold=20"});
    EXPECT_EQ(services.missions, std::vector<std::string>{"reward 每日任务 1  0"});
    // The award id reached the server's award sync.
    std::string apId;
    // The sync is sent separately from the claim, so the test polls the served requests until an
    // entry with an ap- id turns up.
    ASSERT_TRUE(waitFor([&] {
        for (const GameServerRequest& sync : served("sync_award_payback"))
            for (const json& entry : sync.Request.value("clist", json::array()))
                if (entry.is_object() && entry.value("id", "").rfind("ap-", 0) == 0)
                    apId = entry.value("id", "");
        return !apId.empty();
    }));
    // This record is what the replay below runs into: the id already counts as granted.
    EXPECT_TRUE(HttpWrapper::IsGrantedAwardId(apId));

    // The same answer delivered again grants nothing more.
    Proto_ClaimAwardResp replay;
    replay.status = 0;
    replay.awards = "Gold=20";
    replay.ap_id = apId;
    replay.RequestResult = EHttpRequestResult::Success;
    // Hands the answer straight to the handler, with no request behind it. Gold, callback and
    // mission log must all stay as they were.
    wrapper->OnAwardsClaimResp(replay, 1, [this](const std::string& awards) { completed.push_back(awards); });
    EXPECT_EQ(player->GetUserData().Gold, gold + 20);
    EXPECT_EQ(completed.size(), 1U);
    EXPECT_EQ(services.missions.size(), 1U);

    // Asked again, the server says claimed; award 2 is out of reach on the sample's progress.
    EXPECT_EQ(claim(1), 6);
    EXPECT_EQ(services.permanentTips, std::vector<std::string>{"quest_claimed"});
    // Status 5 leaves the award unclaimed and shows no permanent tip, as the list checked after
    // the server stops confirms.
    EXPECT_EQ(claim(2), 5);
    EXPECT_FALSE(wrapper->TaskInfo->FindDayAward(2)->is_claim);
    EXPECT_EQ(player->GetUserData().Gold, gold + 20);
    // With the server stopped, the made-up answer shows the network problem and grants nothing.
    server->Stop();
    // The result is ignored, since no claim reaches the stopped server; the helper still returns
    // because the client logs its made-up answer too.
    claim(2);
    EXPECT_EQ(services.permanentTips, (std::vector<std::string>{"quest_claimed", "quest_net_problem"}));
    EXPECT_EQ(player->GetUserData().Gold, gold + 20);
}

}  // namespace task_server_test
}  // namespace m3
