/*
 * Turns the daily-task and novice requests into JSON members, fills the answer records from JSON,
 * and looks up a daily award in a loaded task set. Each WriteMembers adds its request's own fields
 * to the object it is handed, while the from_json overloads stand in the records' namespace, where
 * nlohmann finds them by argument-dependent lookup. The key strings are the names on the wire, so
 * renaming one changes what is exchanged with the server.
 */
#include "net/api/TaskInfo.h"

#include "net/api/ProtoJson.h"

#include <algorithm>

namespace m3 {

TaskAwardData* TaskInfo::FindDayAward(std::int32_t awardId) {
    // find is used because operator[] would add an empty list under the key on a miss.
    const auto day = awards.find(kDayAwards);
    if (day == awards.end()) return nullptr;
    const auto found =
        std::find_if(day->second.begin(), day->second.end(),
                     [awardId](const TaskAwardData& award) { return award.award_id == awardId; });
    // Points into the set's own vector: a write through it changes the set, and it dangles once
    // that list grows or is replaced. Of duplicate ids the first wins.
    return found != day->second.end() ? &*found : nullptr;
}

nlohmann::json UpdateTaskListJson(const std::vector<UpdateTaskData>& tasks) {
    // Starting from an explicit array makes an empty task list come out as [] and not null. One
    // task with id "7" and count 3 gives [{"id":"7","count":3}].
    nlohmann::json list = nlohmann::json::array();
    for (const UpdateTaskData& task : tasks) list.push_back({{"id", task.id}, {"count", task.count}});
    return list;
}

void Proto_ClaimAwardReq::WriteMembers(nlohmann::json& json) const {
    json["cur_day"] = cur_day;
    // Text here, while TaskAwardData holds its award_id as a number, so the caller converts it.
    json["award_id"] = award_id;
    json["activeness"] = activeness;
    json["tasks"] = UpdateTaskListJson(tasks);
}

void from_json(const nlohmann::json& json, Proto_ClaimAwardResp& record) {
    proto_json::Read(json, "awards", record.awards);
    proto_json::Read(json, "ap_id", record.ap_id);
}

void Proto_UpdateTaskReq::WriteMembers(nlohmann::json& json) const {
    json["cur_day"] = cur_day;
    json["tasks"] = UpdateTaskListJson(tasks);
}

void from_json(const nlohmann::json& json, Proto_UpdateTaskResp& record) {
    // UpdateTaskResp has no from_json of its own; this callback maps one array item to one task.
    proto_json::ReadObjects(json, "tasks", record.tasks,
                            [](const nlohmann::json& item, UpdateTaskResp& task) {
                                proto_json::Read(item, "id", task.id);
                                proto_json::Read(item, "count", task.count);
                                proto_json::Read(item, "target", task.target);
                                proto_json::Read(item, "activeness", task.activeness);
                            });
}

void Proto_ClaimActivenessReq::WriteMembers(nlohmann::json& json) const {
    json["cur_day"] = cur_day;
    // One task goes straight into the request, without the list that the claim and the update
    // carry.
    json["task_id"] = task_id;
    json["count"] = count;
}

void from_json(const nlohmann::json& json, Proto_ClaimActivenessResp& record) {
    proto_json::Read(json, "day_activeness", record.day_activeness);
    proto_json::Read(json, "week_activeness", record.week_activeness);
    proto_json::Read(json, "activeness", record.activeness);
}

void Proto_NoobBoxLevelReq::WriteMembers(nlohmann::json& json) const {
    // Written even when empty; no default is filled in here.
    json["action"] = action;
}

void from_json(const nlohmann::json& json, Proto_NoobBoxLevelResp& record) {
    proto_json::Read(json, "get_award_left_time", record.get_award_left_time);
}

void Proto_NoobBoxGetAwardReq::WriteMembers(nlohmann::json& json) const {
    json["action"] = action;
}

void from_json(const nlohmann::json& json, Proto_NoobBoxGetAwardResp& record) {
    proto_json::Read(json, "awards", record.awards);
    proto_json::Read(json, "ap_id", record.ap_id);
}

void Proto_NoobTaskLevelReq::WriteMembers(nlohmann::json& json) const {
    json["action"] = action;
}

void from_json(const nlohmann::json& json, Proto_NoobTaskLevelResp& record) {
    proto_json::Read(json, "task_level", record.task_level);
    proto_json::Read(json, "allowed_claim_left_time", record.allowed_claim_left_time);
}

void Proto_NoobTaskGetAwardReq::WriteMembers(nlohmann::json& json) const {
    json["action"] = action;
}

void from_json(const nlohmann::json& json, Proto_NoobTaskGetAwardResp& record) {
    proto_json::Read(json, "awards", record.awards);
    // The claim's answer carries the two fields of Proto_NoobTaskLevelResp again, under the same
    // keys.
    proto_json::Read(json, "task_level", record.task_level);
    proto_json::Read(json, "allowed_claim_left_time", record.allowed_claim_left_time);
    proto_json::Read(json, "ap_id", record.ap_id);
}

}  // namespace m3
