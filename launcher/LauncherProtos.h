#pragma once

// The launcher's two server requests and their replies, and the common request header it sends
// (its own values: the launcher runs before the game's header source exists).

#include "core/app/HttpRequestMsg.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace m3::launcher {

inline constexpr std::int32_t kFailedAttemptStatus = 2147483647;

// The header as JSON: configured package, version, channel and app name, "android", the fixed
// members, client_time and res_version; members the launcher cannot know are null.
nlohmann::json MakeRequestHeader(std::string_view resVersion, std::int64_t clientTime);

struct Proto_GetRouterReq {
    static constexpr std::string_view kProtoId = "GetRouter";
};
struct Proto_GetRouterResp : m3::ProtoResponseBase {
    std::map<std::string, std::string> routes;  // "key" to "url" of the router_list entries with both
};
void from_json(const nlohmann::json& json, Proto_GetRouterResp& resp);

struct Proto_UpdateABReq {
    static constexpr std::string_view kProtoId = "hot_update_check";
};
struct Proto_UpdateABResp : m3::ProtoResponseBase {
    std::string errlog;
    bool is_force_update = false;
    std::string res_version;  // decimal text
    std::string url;
};
void from_json(const nlohmann::json& json, Proto_UpdateABResp& resp);

}  // namespace m3::launcher
