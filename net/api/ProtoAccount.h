#pragma once

// The account-side requests: gift codes, the profile the server shows in ranks, the phone-number
// log-in, and the record pairs of the account pages (deletion, the real-name check) and of the
// requests nothing sends.

#include "net/api/ProtoReqBase.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace m3 {

inline constexpr std::size_t kMaxCDKeyBytes = 64;  // after trimming

struct Proto_ExchangeCDKeyReq : ProtoReqBase {
    std::string ProtoId() const override { return "cdkey"; }
    std::string key;         // the gift code, trimmed
    std::int32_t level = 0;  // the player's highest passed level

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_ExchangeCDKeyResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_ExchangeCDKeyResp";
    std::string award;       // a reward string
    std::string ap_id;       // award payback id
    std::int32_t level = 0;  // the level the code requires
};
void from_json(const nlohmann::json& json, Proto_ExchangeCDKeyResp& record);

struct Proto_UpdateUserInfoReq : ProtoReqBase {
    std::string ProtoId() const override { return "update_user_info"; }
    std::string name;
    std::string avatar;  // the player's head id

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_UpdateUserInfoResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_UpdateUserInfoResp";
    nlohmann::json user_info;  // not used
};
void from_json(const nlohmann::json& json, Proto_UpdateUserInfoResp& record);

struct Proto_PhoneNumberLoginReq : ProtoReqBase {
    std::string ProtoId() const override { return "get_sms_code"; }
    std::string phone_num;
    std::optional<std::string> verify_code;  // none when asking for a code

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_PhoneNumberLoginResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_PhoneNumberLoginResp";
    std::string phone_num;
    std::string social_token;  // the number's credential for the log-in that binds it; never logged or kept
};
void from_json(const nlohmann::json& json, Proto_PhoneNumberLoginResp& record);

struct Proto_SetNameReq : ProtoReqBase {
    std::string ProtoId() const override { return "set_name"; }
    std::string name;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_SetNameResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_SetNameResp";
};
void from_json(const nlohmann::json& json, Proto_SetNameResp& record);

struct Proto_DeleteAccountReq : ProtoReqBase {
    std::string ProtoId() const override { return "delete_account"; }
};

struct Proto_DeleteAccountResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_DeleteAccountResp";
};
void from_json(const nlohmann::json& json, Proto_DeleteAccountResp& record);

struct Proto_GetAntiAddctionReq : ProtoReqBase {
    std::string ProtoId() const override { return "id_auth"; }
};

struct Proto_GetAntiAddctionResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_GetAntiAddctionResp";
    std::string auth_id;
};
void from_json(const nlohmann::json& json, Proto_GetAntiAddctionResp& record);

struct Proto_GetWXLoginCodeReq : ProtoReqBase {
    std::string ProtoId() const override { return "wechat_auth"; }
    std::string code;  // the social platform's authorisation code
    std::string clue_token;
    std::string click_id;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_GetWXLoginCodeResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_GetWXLoginCodeResp";
    std::string unionid;
    std::string openid;
    std::string errmsg;
    std::string nickname;
    std::string clue_token;
    std::string click_id;
};
void from_json(const nlohmann::json& json, Proto_GetWXLoginCodeResp& record);

}  // namespace m3
