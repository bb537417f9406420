/*
 * Sends daily-award claims from a logged-in client to a scripted server and checks what each reply
 * changes. A test scripts the reply, logs in, installs a task set and claims; the reply then moves
 * through the award grant, the claimed mark, the tips and the update message. Replies arrive over
 * later frames, so the tests wait on a log line, a hit count or the server's received messages
 * before they check. The login has to be finished and the send queue empty before a claim is made.
 * Installing a set again gives a fresh one with nothing claimed.
 */
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ServerClientTestKit.h"
#include "net/api/tests/ServiceTablesKit.h"

#include <gtest/gtest.h>

namespace m3 {
namespace http_wrapper_task_claim_test {

using test::Answer;

// The message name, used to script the server's answers as well as to count and read the claims it
// received.
constexpr const char* kClaim = "everyday_task_awards_claim";
// The start of the line logged once a claim's reply was handled. It is written for failed and
// garbled replies too, which makes it usable as a signal to wait for.
constexpr const char* kClaimLog = "每日任务奖励领取状态:";

// The daily-award claim against a scripted server that answers as told, the same answer again
// when asked again.
class HttpWrapperTaskClaimTest : public test::ServerClientTest {
protected:
    HttpWrapperTaskClaimTest() {
        MessageDispatcher::AddListener(
            "TASK_UPDATE", MessageHandler::Keyed(this, "updates", [this](const IMessage&) { ++updates; }));
    }
    // The order matters: the login answer is scripted before it is needed, and the login address
    // must have arrived from the router before the request goes out. Local and server archives
    // carry the same id and figures. Waiting for an empty queue at the end keeps leftover login
    // traffic out of the tests.
    void loggedIn() {
        localArchive("u1", 3, 20, "A");
        server.answer("login", {Answer::reply(loginReply({{"archive", serverArchive("u1", 3, 20)}}))});
        wrapper->UseTaskModules();
        wrapper->Init(*client, recorder, server.url("/GetRouter"));
        ASSERT_TRUE(waitFor([&] { return wrapper->GetProtoUrl("login").has_value(); }));
        wrapper->RequestLogin();
        ASSERT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }));
        ASSERT_TRUE(waitFor([&] { return client->QueueCount() == 0; }));
    }
    // A set of three tasks (10 done, 20 not, 30 done) with the day's awards 1 (20) and 2 (60).
    void tasks() {
        Json element = {{"event_id", 9}, {"cycling", 1}, {"start_ts", 0}, {"end_ts", 0}};
        Json list = Json::array();
        // Columns are activeness, target and count. A task is done when its count reaches the
        // target, so rows one (1 of 1) and three (5 of 5) are done and row two (2 of 3) is not: 10
        // + 30 = 40 points.
        const int rows[][3] = {{10, 1, 1}, {20, 3, 2}, {30, 5, 5}};
        for (int i = 0; i < 3; ++i)
            list.push_back({{"task_id", std::to_string(i + 1)},
                            {"activeness", rows[i][0]},
                            {"target", rows[i][1]},
                            {"count", rows[i][2]},
                            {"desc", "task " + std::to_string(i + 1)}});
        element["info"] = {
            {"tasks", list},
            {"awards",
             {{"day", Json::array({{{"award_id", 1}, {"award", "Gold=20"}, {"activeness_require", 20}},
                                   {{"award_id", 2}, {"award", "Gold=30"}, {"activeness_require", 60}}})}}},
            {"left_time", {{"day", 3600}, {"week", 7200}}},
            {"cur_day", 20450}};
        wrapper->LoadActivityList(ActivityDataConverter::ReadList(Json::array({element})), true);
        ASSERT_TRUE(wrapper->ExistTaskData());
        updates = 0;  // the set's own update
    }
    // Claims the award; answers once its reply was handled.
    void claim(std::int32_t id) {
        const std::size_t before = logCount(kClaimLog);
        wrapper->RequestAwardsClaim(id, [this](const std::string& awards) { completed.push_back(awards); });
        ASSERT_TRUE(waitFor([&] { return logCount(kClaimLog) == before + 1; }));
    }
    // The award is used without a null check, so call this only while a set is held and with id 1
    // or 2.
    bool claimed(std::int32_t id) const { return wrapper->TaskInfo->FindDayAward(id)->is_claim; }

    test::ServiceTables tables;
    test::ServiceRecorder<test::RecordingServices> recorder;
    std::vector<std::string> completed;
    int updates = 0;
};

TEST_F(HttpWrapperTaskClaimTest, AReplayedClaimAnswerGrantsOnce) {
    // One scripted answer serves both claims, so the second reply carries the same award id as the
    // first.
    server.answer(kClaim,
                  {Answer::reply({{"status", 0}, {"awards", "Gold=10+Prop_1=2"}, {"ap_id", "ap-t1"}})});
    loggedIn();
    tasks();
    const std::int32_t gold = player->GetUserData().Gold;
    claim(1);
    // The second claim is still sent although the award is marked claimed. It is the repeated
    // award id in the reply that stops a second grant.
    claim(1);
    EXPECT_EQ(player->GetUserData().Gold, gold + 10);
    EXPECT_EQ(player->GetItemCount("Prop_1"), 2);
    // The callback ran for the first reply only, and so did the analytics record below.
    EXPECT_EQ(completed, std::vector<std::string>{"Gold=10+Prop_1=2"});
    EXPECT_EQ(recorder.missions, std::vector<std::string>{"reward 每日任务 1  0"});
    EXPECT_TRUE(claimed(1));
    EXPECT_FALSE(claimed(2));
    EXPECT_TRUE(wrapper->IsActivityDirty());
    // Both replies announce an update, including the one that granted nothing.
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(HttpWrapper::IsGrantedAwardId("ap-t1"));
    // The grant is reported back to the server in a message of its own that may arrive later, so
    // the test waits for it and looks for the id anywhere in its text.
    ASSERT_TRUE(waitFor([&] {
        for (const nlohmann::json& sync : server.received("sync_award_payback"))
            if (sync.dump().find("ap-t1") != std::string::npos) return true;
        return false;
    }));
    // What the claim told the server: the set's day, the award as text, the done tasks' points
    // and every task's count.
    const std::vector<nlohmann::json> sent = server.received(kClaim);
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0]["cur_day"], 20450);
    EXPECT_EQ(sent[0]["award_id"], "1");
    // 10 + 30 from the two done tasks. Task 2, at 2 of 3, adds no points, but its count is still
    // listed.
    EXPECT_EQ(sent[0]["activeness"], 40);
    EXPECT_EQ(sent[0]["tasks"],
              nlohmann::json::parse(R"([{"id":"1","count":1},{"id":"2","count":2},{"id":"3","count":5}])"));
}

TEST_F(HttpWrapperTaskClaimTest, TheClaimStatusesAndTheirTips) {
    loggedIn();
    struct Case {
        const char* name;
        Answer answer;
        const char* tips;  // the overlay's text key; empty: none
        bool claimed;      // the award marked claimed
        std::int32_t gold;
    };
    // Status 0 without an award id marks the award claimed but pays nothing. Status 5 changes
    // nothing and shows no tip. Status 6 marks it claimed and says so. The other failures leave it
    // unclaimed with the network tip. Only the last row pays, which is why the callback list ends
    // up with one entry.
    const Case cases[] = {
        {"granted without an award id", Answer::reply({{"status", 0}, {"awards", "Gold=10"}, {"ap_id", ""}}),
         "", true, 0},
        {"the set changed", Answer::reply({{"status", 5}, {"awards", "Gold=10"}, {"ap_id", "ap-5"}}), "",
         false, 0},
        {"claimed before", Answer::reply({{"status", 6}}), "quest_claimed", true, 0},
        {"another status", Answer::reply({{"status", 3}}), "quest_net_problem", false, 0},
        {"garbled", Answer::raw("{not json"), "quest_net_problem", false, 0},
        {"HTTP 503", Answer::http(503), "quest_net_problem", false, 0},
        {"granted", Answer::reply({{"status", 0}, {"awards", "Gold=15"}, {"ap_id", "ap-g"}}), "", true, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tasks();  // a fresh set: nothing claimed
        server.answer(kClaim, {c.answer});
        const std::int32_t gold = player->GetUserData().Gold;
        const std::size_t tips = recorder.permanentTips.size();
        const int before = updates;
        // Award 2 asks for 60 points while the done tasks give 40, yet the claim goes out: the
        // client leaves that decision to the server.
        claim(2);
        EXPECT_EQ(player->GetUserData().Gold, gold + c.gold);
        EXPECT_EQ(claimed(2), c.claimed);
        EXPECT_FALSE(claimed(1));
        // Exactly one update for each outcome, failures included.
        EXPECT_EQ(updates, before + 1);
        if (std::string(c.tips).empty()) {
            EXPECT_EQ(recorder.permanentTips.size(), tips);
        } else {
            // Stops the test if no tip was added, since the next line reads the last one.
            ASSERT_EQ(recorder.permanentTips.size(), tips + 1);
            EXPECT_EQ(recorder.permanentTips.back(), c.tips);
        }
    }
    EXPECT_EQ(completed, std::vector<std::string>{"Gold=15"});
    EXPECT_EQ(recorder.missions, std::vector<std::string>{"reward 每日任务 2  0"});
}

TEST_F(HttpWrapperTaskClaimTest, WithoutATaskSetNothingIsClaimed) {
    loggedIn();
    tasks();
    wrapper->OnTaskOver();
    wrapper->RequestAwardsClaim(1);
    // When nothing is sent there is nothing to wait for, so some frames are run to give a wrongly
    // sent claim time to arrive.
    frames(50);
    EXPECT_EQ(server.hits(kClaim), 0);
    EXPECT_EQ(updates, 0);
}

TEST_F(HttpWrapperTaskClaimTest, AClaimAnsweredAfterTheSetEndedStillGrantsItsAward) {
    // The server keeps this reply back until release is called, so the set can end between the
    // claim and its answer.
    server.answer(kClaim, {Answer::hold({{"status", 0}, {"awards", "Gold=9"}, {"ap_id", "ap-late"}})});
    loggedIn();
    tasks();
    const std::int32_t gold = player->GetUserData().Gold;
    wrapper->RequestAwardsClaim(1);
    // The claim must have reached the server before the set is ended, because without a set no
    // claim is sent.
    ASSERT_TRUE(waitFor([&] { return server.hits(kClaim) == 1; }));
    wrapper->OnTaskOver();
    server.release();
    ASSERT_TRUE(waitFor([&] { return logCount(kClaimLog) == 1; }));
    // The award is paid from the reply itself and does not need the set, and the late reply does
    // not bring the set back either.
    EXPECT_EQ(player->GetUserData().Gold, gold + 9);
    EXPECT_FALSE(wrapper->ExistTaskData());
}

TEST_F(HttpWrapperTaskClaimTest, ACompletedTaskIsNotedAndRecordedForAnalytics) {
    loggedIn();
    tasks();
    // Saved first, so that the dirty mark checked below can be put down to the completed task.
    wrapper->SaveActivity();
    frames(10);
    // A reference into the held set, so the mark made on it is seen there. It must not be used
    // after another list is loaded.
    TaskData& done = wrapper->TaskInfo->tasks[2];
    wrapper->OnTaskComplete(done);
    EXPECT_TRUE(done.isShowTips);
    EXPECT_TRUE(wrapper->IsActivityDirty());
    EXPECT_EQ(wrapper->FinishTask, std::vector<std::string>{"3"});
    EXPECT_EQ(recorder.missions, std::vector<std::string>{"end 每日任务 3 task 3 0"});
    // An id that is no number is noted, never recorded under some other number.
    TaskData odd;
    odd.task_id = "x7";
    wrapper->OnTaskComplete(odd);
    // The noted ids are kept as text, so "x7" fits in; the analytics record needs a number and is
    // left out.
    EXPECT_EQ(wrapper->FinishTask, (std::vector<std::string>{"3", "x7"}));
    EXPECT_EQ(recorder.missions.size(), 1U);
}

}  // namespace http_wrapper_task_claim_test
}  // namespace m3
