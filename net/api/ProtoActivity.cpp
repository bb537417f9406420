/*
 * Writes the event list and battle pass requests and reads their replies. Elements of the event
 * list go through ActivityDataConverter, which gives back the list and, by pointer, the count of
 * those it dropped.
 */
#include "net/api/ProtoActivity.h"

#include "net/api/ProtoJson.h"

namespace m3 {

void Proto_ActivityListReq::WriteMembers(nlohmann::json& json) const {
    // Made an object up front, so that no entries still sends {} and not null.
    nlohmann::json entries = nlohmann::json::object();
    // Null entries are skipped and a repeated key keeps the later entry; key "7" with cycling 2
    // gives {"7": {"cycling": 2}}.
    for (const auto& [key, entry] : user_data)
        if (entry) entries[key] = entry->ToJson();
    json["user_data"] = std::move(entries);
    const auto text = [](const std::optional<std::string>& value) {
        return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    };
    json["adjust_network"] = text(adjust_network);
    json["adjust_adgroup"] = text(adjust_adgroup);
    json["adjust_campaign"] = text(adjust_campaign);
}

void from_json(const nlohmann::json& json, Proto_ActivityListResp& record) {
    proto_json::Read(json, "current_ts", record.current_ts);
    const nlohmann::json* list = proto_json::Member(json, "valid_list");
    // An absent list is no error: current_ts, read above, stays and valid_list remains empty.
    if (list == nullptr) return;
    if (!list->is_array()) proto_json::WrongType("valid_list", *list);
    record.valid_list = ActivityDataConverter::ReadList(Json(*list), &record.dropped);
}

void Proto_BattlePassActivityReq::WriteMembers(nlohmann::json& json) const {
    json["action"] = action;
    json["cycling"] = cycling;
    json["player_data"] = nullptr;
    // user_data has its own cycling, so setting only the request's to 3 sends 3 outside and 0
    // inside.
    json["user_data"] = user_data.ToJson();
}

void from_json(const nlohmann::json& json, Proto_BattlePassActivityResp& record) {
    proto_json::Read(json, "action", record.action);
    proto_json::Read(json, "final_award", record.final_award);
    proto_json::Read(json, "is_pass", record.is_pass);
    if (const nlohmann::json* data = proto_json::Member(json, "player_data")) record.player_data = *data;
}

}  // namespace m3
