#pragma once

// TaskInfo: the daily task set the event list brings (event 9): the tasks with their targets and
// activeness points, the awards activeness unlocks (under the key "day"), the refresh countdown
// and the server's day number of the set. Beside it, the task requests: the award claim, and the
// record pairs of the progress, activeness and novice requests, which nothing sends.

#include "net/api/ProtoReqBase.h"

#include "core/json/JsonMember.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

struct TaskData {
    std::string task_id;  // a decimal number, as text
    std::string task_type;
    std::int32_t activeness = 0;  // points the task gives when done
    std::int32_t target = 0;
    std::int32_t count = 0;  // progress
    std::string icon;
    std::string desc;
    bool isShowTips = false;  // client side: the task was completed this run

    bool IsDone() const { return count >= target; }

    static auto JsonMembers() {
        using C = TaskData;
        return std::tuple{jsonMember("task_id", &C::task_id),
                          jsonMember("task_type", &C::task_type),
                          jsonMember("activeness", &C::activeness),
                          jsonMember("target", &C::target),
                          jsonMember("count", &C::count),
                          jsonMember("icon", &C::icon),
                          jsonMember("desc", &C::desc),
                          jsonMember("isShowTips", &C::isShowTips)};
    }
};

struct TaskAwardData {
    std::int32_t award_id = 0;
    std::string award;  // a reward string
    std::int32_t activeness_require = 0;
    bool is_claim = false;

    static auto JsonMembers() {
        using C = TaskAwardData;
        return std::tuple{jsonMember("award_id", &C::award_id), jsonMember("award", &C::award),
                          jsonMember("activeness_require", &C::activeness_require),
                          jsonMember("is_claim", &C::is_claim)};
    }
};

struct TaskLeftTimeInfo {
    std::int64_t day = 0;  // seconds until the daily refresh
    std::int64_t week = 0;

    static auto JsonMembers() {
        using C = TaskLeftTimeInfo;
        return std::tuple{jsonMember("day", &C::day), jsonMember("week", &C::week)};
    }
};

// No members; the server's object stays in the element as it came.
struct PlayerGetInfo {};

class TaskInfo {
public:
    static constexpr const char* kDayAwards = "day";  // the key of the awards the client reads

    std::vector<TaskData> tasks;
    std::map<std::string, std::vector<TaskAwardData>> awards;
    TaskLeftTimeInfo left_time;
    PlayerGetInfo player_get;
    std::int64_t cur_day = 0;  // the server's day number of this task set

    // The daily award with this id; none when the set has none.
    TaskAwardData* FindDayAward(std::int32_t awardId);

    static auto JsonMembers() {
        using C = TaskInfo;
        return std::tuple{jsonMember("tasks", &C::tasks), jsonMember("awards", &C::awards),
                          jsonMember("left_time", &C::left_time), jsonMember("cur_day", &C::cur_day)};
    }
};

// A progress report item.
struct TaskCountData {
    std::string Identifier;
    std::int32_t Count = 0;
};

// A task's progress as the server is told it.
struct UpdateTaskData {
    std::string id;  // the task id
    std::int32_t count = 0;
};
nlohmann::json UpdateTaskListJson(const std::vector<UpdateTaskData>& tasks);

// ---- The award claim ----

struct Proto_ClaimAwardReq : ProtoReqBase {
    std::string ProtoId() const override { return "everyday_task_awards_claim"; }
    std::int64_t cur_day = 0;
    std::string award_id;  // the award's id as decimal text
    std::int32_t activeness = 0;
    std::vector<UpdateTaskData> tasks;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_ClaimAwardResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_ClaimAwardResp";
    std::string awards;  // a reward string
    std::string ap_id;   // award payback id
};
void from_json(const nlohmann::json& json, Proto_ClaimAwardResp& record);

// ---- Requests nothing sends ----

struct Proto_UpdateTaskReq : ProtoReqBase {
    std::string ProtoId() const override { return "everyday_task_update_task"; }
    std::int64_t cur_day = 0;
    std::vector<UpdateTaskData> tasks;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct UpdateTaskResp {
    std::string id;
    std::int32_t count = 0;
    std::int32_t target = 0;
    std::int32_t activeness = 0;
};

struct Proto_UpdateTaskResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_UpdateTaskResp";
    std::vector<UpdateTaskResp> tasks;
};
void from_json(const nlohmann::json& json, Proto_UpdateTaskResp& record);

struct Proto_ClaimActivenessReq : ProtoReqBase {
    std::string ProtoId() const override { return "everyday_task_activeness_claim"; }
    std::int64_t cur_day = 0;
    std::string task_id;
    std::int32_t count = 0;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_ClaimActivenessResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_ClaimActivenessResp";
    std::int32_t day_activeness = 0;
    std::int32_t week_activeness = 0;
    std::int32_t activeness = 0;
};
void from_json(const nlohmann::json& json, Proto_ClaimActivenessResp& record);

// The novice box and novice task share their ids; `action` tells the requests apart.
struct Proto_NoobBoxLevelReq : ProtoReqBase {
    std::string ProtoId() const override { return "noob_awards"; }
    std::string action;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_NoobBoxLevelResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_NoobBoxLevelResp";
    std::int64_t get_award_left_time = 0;
};
void from_json(const nlohmann::json& json, Proto_NoobBoxLevelResp& record);

struct Proto_NoobBoxGetAwardReq : ProtoReqBase {
    std::string ProtoId() const override { return "noob_awards"; }
    std::string action;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_NoobBoxGetAwardResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_NoobBoxGetAwardResp";
    std::string awards;
    std::string ap_id;
};
void from_json(const nlohmann::json& json, Proto_NoobBoxGetAwardResp& record);

struct Proto_NoobTaskLevelReq : ProtoReqBase {
    std::string ProtoId() const override { return "noob_task"; }
    std::string action;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_NoobTaskLevelResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_NoobTaskLevelResp";
    std::int32_t task_level = 0;
    std::int64_t allowed_claim_left_time = 0;
};
void from_json(const nlohmann::json& json, Proto_NoobTaskLevelResp& record);

struct Proto_NoobTaskGetAwardReq : ProtoReqBase {
    std::string ProtoId() const override { return "noob_task"; }
    std::string action;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_NoobTaskGetAwardResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_NoobTaskGetAwardResp";
    std::string awards;
    std::int32_t task_level = 0;
    std::int64_t allowed_claim_left_time = 0;
    std::string ap_id;
};
void from_json(const nlohmann::json& json, Proto_NoobTaskGetAwardResp& record);

}  // namespace m3
