#pragma once

// The event list's request and reply, the entries the list request carries per event, and the
// battle pass's request and reply.

#include "net/api/ActivityDataConverter.h"
#include "net/api/ProtoReqBase.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace m3 {

// An event's entry in the list request: what the server needs to answer for that event.
struct ActivityUserData {
    virtual ~ActivityUserData() = default;
    std::int32_t cycling = 0;
    virtual nlohmann::json ToJson() const { return {{"cycling", cycling}}; }
};

struct BattlePassActivityUserData : ActivityUserData {};

struct Proto_ActivityListReq : ProtoReqBase {
    std::string ProtoId() const override { return "get_valid_activity"; }
    // Keyed by the event id as text, in the order the entry builders ran (an object on the wire,
    // where the order carries no meaning).
    std::vector<std::pair<std::string, std::shared_ptr<ActivityUserData>>> user_data;
    std::optional<std::string> adjust_network;
    std::optional<std::string> adjust_adgroup;
    std::optional<std::string> adjust_campaign;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_ActivityListResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_ActivityListResp";
    ActivityInfoList valid_list;  // empty when absent
    std::int64_t current_ts = 0;
    std::size_t dropped = 0;  // elements that were not objects, or past the list's bound
};
// A valid_list that is not a list fails the reply; its elements are read as the converter says.
void from_json(const nlohmann::json& json, Proto_ActivityListResp& record);

struct Proto_BattlePassActivityReq : ProtoReqBase {
    std::string ProtoId() const override { return "battlepass"; }
    std::string action;  // "update_data" or "status"
    std::int32_t cycling = 0;
    BattlePassActivityUserData user_data;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_BattlePassActivityResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_BattlePassActivityResp";
    std::string action;
    nlohmann::json player_data;  // carried, not read
    std::int32_t final_award = 0;
    bool is_pass = false;
};
void from_json(const nlohmann::json& json, Proto_BattlePassActivityResp& record);

}  // namespace m3
