#pragma once

// The mailbox: mails (some with awards, some a life a team member sent) and announcements, the
// requests that fetch it and open mails, and the client's own award mails kept in stored settings.

#include "net/api/AnnounceInfo.h"
#include "net/api/ProtoReqBase.h"

#include "core/json/JsonMember.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

inline constexpr std::int32_t kLifeEmailType = 1;  // a life sent by a team member

struct EmailInfo {
    std::string id;
    std::int32_t type = 0;
    std::string title;
    std::string title_key;
    std::string content;
    std::string content_key;
    std::string send_date;
    std::int64_t created_at = 0;
    std::string awards;     // a reward string
    std::string from_name;  // the sender's name
    std::string badge;
    bool operator==(const EmailInfo&) const = default;
};

struct Proto_GetEmailReq : ProtoReqBase {
    std::string ProtoId() const override { return "get_email"; }
    std::string language;  // "zh_cn" or "en"

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_GetEmailResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_GetEmailResp";
    std::vector<EmailInfo> emails;
    std::vector<AnnounceInfo> announces;
};
void from_json(const nlohmann::json& json, Proto_GetEmailResp& record);

struct OpenEmailInfo {
    std::string id;
};

struct Proto_OpenemailReq : ProtoReqBase {
    std::string ProtoId() const override { return "open_email"; }
    std::vector<OpenEmailInfo> open_list;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct AwardInfo {
    std::string id;     // the mail's id
    std::string award;  // a reward string
    std::string ap_id;  // award payback id
};

struct Proto_OpenemailResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_OpenemailResp";
    std::vector<AwardInfo> award_list;
};
void from_json(const nlohmann::json& json, Proto_OpenemailResp& record);

// A mail the client made itself (a missed sign-in award, for one), kept in stored settings.
struct ClientAwardEmail {
    std::string From;   // the award's source
    std::string Award;  // a reward string
    bool operator==(const ClientAwardEmail&) const = default;
};

// A life received, as the teams feature keeps it.
struct EnergyData {
    std::string uuid;             // the mail's id
    std::int64_t created_ts = 0;  // the mail's created_at
    std::string helper_name;      // the team member who sent it
    std::int32_t UseState = 0;    // 0 on arrival
    bool operator==(const EnergyData&) const = default;
    static auto JsonMembers() {
        return std::tuple{jsonMember("uuid", &EnergyData::uuid),
                          jsonMember("created_ts", &EnergyData::created_ts),
                          jsonMember("helper_name", &EnergyData::helper_name),
                          jsonMember("UseState", &EnergyData::UseState)};
    }
};

}  // namespace m3
