/*
 * Moves the account records to and from JSON under fixed wire names. A request's WriteMembers adds
 * its own fields to the object it is handed, and a reply's from_json fills a record its caller
 * already made. The two directions share no state, so a key changed here changes only what is sent
 * or what is found.
 */
#include "net/api/ProtoAccount.h"

#include "net/api/ProtoJson.h"

namespace m3 {

void Proto_ExchangeCDKeyReq::WriteMembers(nlohmann::json& json) const {
    json["key"] = key;
    json["level"] = level;
}

void from_json(const nlohmann::json& json, Proto_ExchangeCDKeyResp& record) {
    proto_json::Read(json, "award", record.award);
    proto_json::Read(json, "ap_id", record.ap_id);
    proto_json::Read(json, "level", record.level);
}

void Proto_UpdateUserInfoReq::WriteMembers(nlohmann::json& json) const {
    json["name"] = name;
    json["avatar"] = avatar;
}

void from_json(const nlohmann::json& json, Proto_UpdateUserInfoResp& record) {
    // The value is kept whole, whatever its JSON type; when Member gives no pointer, user_info
    // stays a null JSON value.
    if (const nlohmann::json* info = proto_json::Member(json, "user_info")) record.user_info = *info;
}

void Proto_PhoneNumberLoginReq::WriteMembers(nlohmann::json& json) const {
    json["phone_num"] = phone_num;
    // The key is written even without a code, as null. Both arms are wrapped in json because a
    // string and nullptr have no common type for the conditional.
    json["verify_code"] = verify_code ? nlohmann::json(*verify_code) : nlohmann::json(nullptr);
}

void from_json(const nlohmann::json& json, Proto_PhoneNumberLoginResp& record) {
    proto_json::Read(json, "phone_num", record.phone_num);
    proto_json::Read(json, "social_token", record.social_token);
}

void Proto_SetNameReq::WriteMembers(nlohmann::json& json) const {
    json["name"] = name;
}

// Reads nothing, so no content of the reply can fail here.
void from_json(const nlohmann::json& /*json*/, Proto_SetNameResp& /*record*/) {}
void from_json(const nlohmann::json& /*json*/, Proto_DeleteAccountResp& /*record*/) {}

void from_json(const nlohmann::json& json, Proto_GetAntiAddctionResp& record) {
    proto_json::Read(json, "auth_id", record.auth_id);
}

void Proto_GetWXLoginCodeReq::WriteMembers(nlohmann::json& json) const {
    json["code"] = code;
    json["clue_token"] = clue_token;
    json["click_id"] = click_id;
}

void from_json(const nlohmann::json& json, Proto_GetWXLoginCodeResp& record) {
    proto_json::Read(json, "unionid", record.unionid);
    proto_json::Read(json, "openid", record.openid);
    proto_json::Read(json, "errmsg", record.errmsg);
    proto_json::Read(json, "nickname", record.nickname);
    proto_json::Read(json, "clue_token", record.clue_token);
    proto_json::Read(json, "click_id", record.click_id);
}

}  // namespace m3
