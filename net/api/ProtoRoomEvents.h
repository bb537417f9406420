/*
 * Ties each room event's request id to the fields that go out under it. A request names its id
 * through ProtoId and adds its fields through WriteMembers. The user data records turn themselves
 * into small JSON objects through ToJson; three of the requests nest one of them, while the hour
 * and speed race requests send room_id directly.
 */
#pragma once

// The room events' requests, and the entries the event-list request carries for them.

#include "net/api/ProtoActivity.h"
#include "net/api/ProtoReqBase.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace m3 {

struct MedalActivityUserData : ActivityUserData {
    std::string room_id;
    // nlohmann reads a braced list of pairs, each starting with a string, as an object. cycling is
    // inherited from ActivityUserData.
    nlohmann::json ToJson() const override { return {{"room_id", room_id}, {"cycling", cycling}}; }
};

struct SpeedRaceUserData : ActivityUserData {
    std::string room_id;
    // cycling is left out here, unlike in the other user data records. The double braces matter:
    // with single ones nlohmann would build an array of two strings.
    nlohmann::json ToJson() const override { return {{"room_id", room_id}}; }
};

struct AnHourPKActivityUserData : ActivityUserData {
    std::string room_id;
    nlohmann::json ToJson() const override { return {{"cycling", cycling}, {"room_id", room_id}}; }
};

struct EndlessModeActivityUserData : ActivityUserData {
    std::string room_id;
    std::string lv_range;  // "lv-(lv + 100)"
    nlohmann::json ToJson() const override {
        return {{"cycling", cycling}, {"room_id", room_id}, {"lv_range", lv_range}};
    }
};

struct TeamCollectionActivityUserData : ActivityUserData {
    std::string team_id;
    nlohmann::json ToJson() const override { return {{"cycling", cycling}, {"team_id", team_id}}; }
};

struct Proto_MedalActivityReq : ProtoReqBase {
    std::string ProtoId() const override { return "new_medal_game"; }
    // There is no default, so a request built without setting it carries an empty action.
    std::string action;  // "status" or "update_score"
    std::int32_t cycling = 0;
    std::int32_t medal_count = 0;
    std::int32_t level = 0;
    MedalActivityUserData user_data;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_AnHourPKActivityReq : ProtoReqBase {
    std::string ProtoId() const override { return "one_hour_game"; }
    std::string action;  // "join" or "update"
    std::int32_t score = 0;
    std::string room_id;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_SpeedRaceActivityReq : ProtoReqBase {
    std::string ProtoId() const override { return "speedrace"; }
    std::string action;  // "join" or "update"
    std::int32_t cycling = 0;
    std::int32_t score = 0;
    std::string room_id;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_EndlessModeActivityReq : ProtoReqBase {
    std::string ProtoId() const override { return "endless_mode"; }
    std::string action;  // "join" or "update"
    std::int32_t score = 0;
    // The room id and cycling of this request go out only inside user_data.
    EndlessModeActivityUserData user_data;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_TeamCollectionActivityReq : ProtoReqBase {
    std::string ProtoId() const override { return "new_collection"; }
    std::string action;  // "update" or "status"
    std::int32_t score = 0;
    std::int32_t award_progress = 0;
    bool is_blacklist = false;
    std::string team_id;
    std::int32_t cycling = 0;
    // Its team_id and cycling are independent of the members above, and both sets are sent.
    TeamCollectionActivityUserData user_data;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

}  // namespace m3
