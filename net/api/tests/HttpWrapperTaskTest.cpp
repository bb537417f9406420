/*
 * Checks how the wrapper holds a set of daily tasks: taking it from an activity list, counting it
 * down, summing and merging it, and ending it. An installed list gives the wrapper a shared
 * pointer to the task event, and the set it works on lives inside that event. The time left for
 * the day drives a countdown, and when it runs out the set is dropped, TASK_END is sent and a new
 * list is requested five seconds later. A cached list takes its remaining time from that
 * countdown, not from its own figures. The feature slot only counts the requests, so no server is
 * involved.
 */
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ActivityTestKit.h"

#include <gtest/gtest.h>

#include <limits>

namespace m3 {
namespace http_wrapper_task_test {

using test::kDay;

struct TaskRow {
    const char* id;
    // A task counts as done once count is at least target, and only then does its activeness go
    // into the total.
    int activeness, target, count;
};

Json taskList(const std::vector<TaskRow>& rows) {
    Json tasks = Json::array();
    for (const TaskRow& row : rows)
        tasks.push_back({{"task_id", row.id},
                         {"task_type", "PassLevelCount"},
                         {"activeness", row.activeness},
                         {"target", row.target},
                         {"count", row.count},
                         {"icon", ""},
                         {"desc", std::string("task ") + row.id}});
    return tasks;
}

// The event window is always six days ahead, so it is dayLeft that decides how long the set lasts:
// with 0 the set ends at once although the window is open.
Json taskElement(std::int64_t now, std::int64_t dayLeft, const std::vector<TaskRow>& rows,
                 std::int64_t curDay = 19725) {
    Json element = test::eventElement(9, 1, now - kDay, now + 6 * kDay);
    element["info"] = {
        {"tasks", taskList(rows)},
        {"awards",
         {{"day", Json::array({{{"award_id", 1}, {"award", "Gold=20"}, {"activeness_require", 20}},
                               {{"award_id", 2}, {"award", "Gold=30"}, {"activeness_require", 60}}})}}},
        {"left_time", {{"day", dayLeft}, {"week", 3 * kDay}}},
        {"player_get", Json::object()},
        {"cur_day", curDay}};
    return element;
}

// Tasks 1 and 3 are done and task 2 stands at 2 of 3, which makes 40 points.
const std::vector<TaskRow> kThreeTasks = {{"1", 10, 1, 1}, {"2", 20, 3, 2}, {"3", 30, 5, 5}};

class HttpWrapperTaskTest : public test::ActivityTest {
protected:
    HttpWrapperTaskTest() {
        wrapper->UseTaskModules();
        ServerFeatureSlots slots;
        // Takes the place of the real list request and counts it, so a test can tell when a new
        // list was asked for and how often.
        slots.RequestActivityList = [this] { ++listRequests; };
        wrapper->SetFeatureSlots(std::move(slots));
    }
    // The streak event goes first, which puts the task event at index 1 of the list. The last
    // argument says whether the list came from the server or from the stored copy.
    void tasks(std::int64_t dayLeft = 3600, const std::vector<TaskRow>& rows = kThreeTasks,
               bool fromServer = true) {
        install(Json::array({test::streakElement(1, now - kDay, now + kDay, {"Prop_1=1"}),
                             taskElement(now, dayLeft, rows)}),
                fromServer);
    }
    // Searches the whole log so far, so a match may come from an earlier step of the same test.
    bool logged(const std::string& text) {
        for (const plat::LogLine& line : kit.platform().log().lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }

    int listRequests = 0;
};

TEST_F(HttpWrapperTaskTest, TheTaskEventIsHeldWithItsSetAndItsCountdown) {
    std::vector<std::string>& updates = listen("TASK_UPDATE");
    tasks(3600);
    ASSERT_NE(wrapper->TaskActivity, nullptr);
    ASSERT_NE(wrapper->TaskInfo, nullptr);
    EXPECT_TRUE(wrapper->ExistTaskData());
    // The held set is the list's own element: a change to it reaches the stored copy.
    EXPECT_EQ(wrapper->TaskInfo.get(), &wrapper->TaskActivity->info);
    // The same object and not a copy, so the wrapper and its list cannot drift apart.
    EXPECT_EQ(wrapper->TaskActivity, wrapper->ActivityList[1]);
    EXPECT_EQ(wrapper->TaskInfo->cur_day, 19725);
    ASSERT_EQ(wrapper->TaskInfo->tasks.size(), 3U);
    EXPECT_EQ(wrapper->TaskInfo->tasks[2].desc, "task 3");
    ASSERT_NE(wrapper->TaskInfo->FindDayAward(2), nullptr);
    EXPECT_EQ(wrapper->TaskInfo->FindDayAward(2)->activeness_require, 60);
    // An unknown award id gives null, so callers have to check before using the result.
    EXPECT_EQ(wrapper->TaskInfo->FindDayAward(3), nullptr);
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kTaskCountdown), 3600);
    EXPECT_EQ(wrapper->GetTaskLeftTime(), 3600);
    EXPECT_EQ(updates.size(), 1U);
    EXPECT_TRUE(logged("SetTaskActivity--leftTime = 3600"));

    // Stored and read back, the set keeps its members and the claimed flag.
    wrapper->TaskInfo->FindDayAward(1)->is_claim = true;
    wrapper->SaveActivity();
    // Lets the save finish before the stored text is read back.
    settle();
    const ActivityInfoList back = ActivityDataConverter::ReadList(Json::parse(stored()));
    ASSERT_EQ(back.size(), 2U);
    // The reader picks the type by event id, so the cast succeeds only if the element came back as
    // a task event.
    const auto* task = dynamic_cast<const Activity_Task*>(back[1].get());
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(task->IsValid()) << task->Invalid();
    EXPECT_EQ(task->info.cur_day, 19725);
    EXPECT_EQ(task->info.left_time.week, 3 * kDay);
    ASSERT_EQ(task->info.awards.at("day").size(), 2U);
    EXPECT_TRUE(task->info.awards.at("day")[0].is_claim);
    EXPECT_FALSE(task->info.awards.at("day")[1].is_claim);
}

TEST_F(HttpWrapperTaskTest, AListWithoutTheTaskEventLeavesTheSetAndOnlyLogs) {
    tasks(3600);
    // A second owner of the event, so the comparison below works on a live object even if the
    // wrapper had let go of it.
    const std::shared_ptr<Activity_Task> held = wrapper->TaskActivity;
    std::vector<std::string>& updates = listen("TASK_UPDATE");
    std::vector<std::string>& ends = listen("TASK_END");
    install(Json::array({test::streakElement(1, now - kDay, now + kDay, {"Prop_1=1"})}));
    EXPECT_EQ(wrapper->TaskActivity, held);
    EXPECT_EQ(wrapper->TaskInfo.get(), &held->info);
    EXPECT_TRUE(updates.empty());
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(logged("活动任务数据为空!!!"));
    // 60 seconds of frames, far beyond the five-second delay that follows an ended set, so a
    // wrongly planned request would show.
    frames(600, 0.1);
    EXPECT_EQ(listRequests, 0);
}

TEST_F(HttpWrapperTaskTest, ASetWithNoTimeLeftEndsAtOnceAndAsksForTheListFiveSecondsLater) {
    std::vector<std::string>& ends = listen("TASK_END");
    std::vector<std::string>& updates = listen("TASK_UPDATE");
    tasks(0);
    EXPECT_EQ(wrapper->TaskActivity, nullptr);
    EXPECT_EQ(wrapper->TaskInfo, nullptr);
    EXPECT_EQ(ends.size(), 1U);
    EXPECT_TRUE(updates.empty());
    EXPECT_TRUE(logged("任务已结束!"));
    // 48 frames of 0.1 make 4.8 seconds, just short of the delay, and the next four bring it to
    // 5.2. Staying clear of exactly 5 avoids rounding trouble.
    frames(48, 0.1);
    EXPECT_EQ(listRequests, 0);
    frames(4, 0.1);
    EXPECT_EQ(listRequests, 1);
    // Ten more seconds bring no second request: it is made once for each ended set.
    frames(100, 0.1);
    EXPECT_EQ(listRequests, 1);
}

TEST_F(HttpWrapperTaskTest, TheCountdownsEndDropsTheSetAndACachedListUsesWhatTheCountdownHolds) {
    tasks(600);
    std::vector<std::string>& ends = listen("TASK_END");
    // Takes the running countdown from 600 to 400, the figure the cached copy must not overwrite.
    elapse(200);
    // The stored copy, read in a later run, holds the server's 600: the countdown's 400 counts.
    tasks(600, kThreeTasks, false);
    ASSERT_NE(wrapper->TaskActivity, nullptr);
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kTaskCountdown), 400);
    elapse(400);
    EXPECT_EQ(wrapper->TaskActivity, nullptr);
    EXPECT_EQ(ends.size(), 1U);
    // Six seconds, enough to pass the five-second delay once.
    frames(60, 0.1);
    EXPECT_EQ(listRequests, 1);
    // A cached copy whose countdown is gone counts as ended.
    tasks(600, kThreeTasks, false);
    // The cached 600 does not start a new countdown; with none running the set ends again and
    // sends a second TASK_END.
    EXPECT_EQ(wrapper->TaskActivity, nullptr);
    EXPECT_EQ(ends.size(), 2U);
}

TEST_F(HttpWrapperTaskTest, TotalActivenessSumsTheDoneTasks) {
    // Two tasks worth this much would overflow a 32-bit sum, so the total has to stop at the
    // largest value and not wrap to a negative one.
    const int kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        std::vector<TaskRow> rows;
        std::int32_t total;
    };
    // Going past the target does not multiply the points: 7 of 1 still gives 10.
    const Case cases[] = {
        {"10 done, 20 not, 30 done", {{"1", 10, 1, 1}, {"2", 20, 3, 2}, {"3", 30, 5, 5}}, 40},
        {"past the target counts", {{"1", 10, 1, 7}}, 10},
        {"none done", {{"1", 10, 1, 0}}, 0},
        {"no tasks", {}, 0},
        {"a sum past the integer's range stops at its top", {{"1", kMax, 1, 1}, {"2", kMax, 1, 1}}, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each list replaces the set from the case before, so no points carry over.
        tasks(3600, c.rows);
        EXPECT_EQ(wrapper->GetTaskTotalActiveness(), c.total);
        EXPECT_EQ(wrapper->GetTotalTaskScore(), c.total);
    }
    wrapper->OnTaskOver();
    // With no set held, both totals are 0 and the task list is empty; neither call needs a check
    // beforehand.
    EXPECT_EQ(wrapper->GetTaskTotalActiveness(), 0);
    EXPECT_EQ(wrapper->GetTotalTaskScore(), 0);
    EXPECT_TRUE(wrapper->GetUpdateTaskData().empty());
}

TEST_F(HttpWrapperTaskTest, UpdateTaskDataListsEachTaskInOrder) {
    // The ids are out of order on purpose: the result follows the set's order and is sorted
    // neither as text nor as numbers.
    tasks(3600, {{"7", 10, 1, 4}, {"2", 20, 3, 0}, {"11", 30, 5, 9}});
    const std::vector<UpdateTaskData> list = wrapper->GetUpdateTaskData();
    ASSERT_EQ(list.size(), 3U);
    const std::pair<const char*, int> expected[] = {{"7", 4}, {"2", 0}, {"11", 9}};
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].id, expected[i].first);
        EXPECT_EQ(list[i].count, expected[i].second);
    }
}

TEST_F(HttpWrapperTaskTest, MergingKeepsTheLargerCountAndTakesTheOtherTarget) {
    struct Case {
        const char* name;
        std::vector<TaskRow> other;
        // Tells whether the two counts differed, not whether something was written: in the "same
        // count" case the target goes from 5 to 7 and this is still false.
        bool changed;
        int count3, target3;
    };
    // The held task 3 starts at count 5 and target 5. Against 2 of 9 it becomes 5 of 9; against 8
    // of 4 it becomes 8 of 4. For a repeated id the first entry wins, so 9 of 6 is taken and 1 of
    // 2 is ignored.
    const Case cases[] = {
        {"a smaller count", {{"3", 30, 9, 2}}, true, 5, 9},
        {"a larger count", {{"3", 30, 4, 8}}, true, 8, 4},
        {"the same count", {{"3", 30, 7, 5}}, false, 5, 7},
        {"another task only", {{"8", 30, 7, 1}}, false, 5, 5},
        {"the first of a repeated id", {{"3", 30, 6, 9}, {"3", 30, 2, 1}}, true, 9, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Installs a fresh set so that counts merged in one case do not reach the next.
        tasks(3600);
        Activity_Task other;
        // Tasks alone are enough for a valid record; awards and times may be left out when it is
        // only merged from.
        other.Fill(Json{{"event_id", 9}, {"info", {{"tasks", taskList(c.other)}}}});
        ASSERT_TRUE(other.IsValid()) << other.Invalid();
        EXPECT_EQ(wrapper->MergeTaskActivity(other), c.changed);
        const TaskData& task3 = wrapper->TaskInfo->tasks[2];
        EXPECT_EQ(task3.count, c.count3);
        EXPECT_EQ(task3.target, c.target3);
        EXPECT_EQ(wrapper->TaskInfo->tasks[0].count, 1);  // not in the other record
    }
    EXPECT_TRUE(logged("合并任务,3--9,9"));
    wrapper->OnTaskOver();
    Activity_Task other;
    // Without a held set there is nothing to merge into, and the answer is false.
    EXPECT_FALSE(wrapper->MergeTaskActivity(other));
}

}  // namespace http_wrapper_task_test
}  // namespace m3
