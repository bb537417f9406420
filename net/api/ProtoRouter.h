#pragma once

// The router request and its reply: the reply lists the address of every request id.

#include "net/api/ProtoReqBase.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace m3 {

struct Proto_GetRouterReq : ProtoReqBase {
    std::string ProtoId() const override { return "GetRouter"; }
};

struct Proto_GetRouterResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_GetRouterResp";
    // The entries that had both a "key" and a "url" text, in list order.
    std::vector<std::pair<std::string, std::string>> router_list;
};

// A "router_list" that is present and not null must be a list; its objects are read, anything
// else in it is skipped.
void from_json(const nlohmann::json& json, Proto_GetRouterResp& record);

}  // namespace m3
