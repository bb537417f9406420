#pragma once

// The log-in request and its reply, and the report of the player's choice between two archives.

#include "data/UserData.h"
#include "net/api/ProtoReqBase.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace m3 {

struct Proto_LoginReq : ProtoReqBase {
    std::string ProtoId() const override { return "login"; }

    std::string archive;                 // the whole local archive as JSON text
    std::optional<std::string> auth_id;  // "" on the China channel type, else null
    std::optional<std::string> card_id;  // the stored identity-card number on China, else null
    std::optional<std::string> adjust_network;
    std::optional<std::string> adjust_adgroup;
    std::optional<std::string> adjust_campaign;
    ABTest ab;
    // The proof of the bound social account the server checks before it binds it; sent once, by
    // the log-in that follows a binding, never kept or logged.
    std::optional<std::string> social_token;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_LoginResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_LoginResp";
    std::string user_id;
    std::optional<ABTest> ab;  // none when the reply has no "ab"
    std::string archive;       // the server's copy as JSON text; may be empty
    std::string openudid;      // the device id the server has on file
    std::vector<std::string> is_paid;
    std::int32_t user_tag = 0;
    double total_paid = 0.0;
    std::int32_t shop_max_level = 0;
    std::int64_t created_at = 0;
    bool is_newuser = false;
    std::string session_token;  // kept in the protected store, never logged
};
void from_json(const nlohmann::json& json, Proto_LoginResp& record);

struct Proto_ResolveConflictReq : ProtoReqBase {
    std::string ProtoId() const override { return "fix_archive_conflict"; }
    std::string select_user_id;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_ResolveConflictResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_ResolveConflictResp";
};
void from_json(const nlohmann::json& json, Proto_ResolveConflictResp& record);

}  // namespace m3
