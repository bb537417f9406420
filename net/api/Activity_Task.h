#pragma once

// Activity_Task: the daily tasks' record in the event list (event 9); its `info` is the task set.

#include "net/api/ActivityInfo.h"
#include "net/api/TaskInfo.h"

#include <tuple>

namespace m3 {

class Activity_Task : public ActivityInfoRecord<Activity_Task> {
public:
    Activity_Task() { event_id = EventId(EActivityType::Task); }
    TaskInfo info;

    static auto OwnMembers() { return std::tuple{jsonMember("info", &Activity_Task::info)}; }
};

}  // namespace m3
