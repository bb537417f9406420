#pragma once

// The shop's requests: the game switch every ten minutes, the check of a completed purchase's
// store receipt (the server answers the awards and the order it grants), and the VIP's daily
// award claim.

#include "net/api/ProtoReqBase.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace m3 {

struct GameSwitchData {
    std::int32_t shop_max_level = 0;
    bool wx_ios_store_open = false;
};

struct Proto_ShopMaxLevelReq : ProtoReqBase {
    std::string ProtoId() const override { return "get_game_switch"; }
};

struct Proto_ShopMaxLevelResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_ShopMaxLevelResp";
    std::optional<GameSwitchData> switch_option;
};
void from_json(const nlohmann::json& json, Proto_ShopMaxLevelResp& record);

// A completed purchase's receipt, checked by the server before anything is granted.
struct Proto_VerifyPurchaseReq : ProtoReqBase {
    std::string ProtoId() const override { return "verify_purchase"; }
    std::string receipt;
    std::string production_id;
    std::string order_id;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_VerifyPurchaseResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_VerifyPurchaseResp";
    std::string order_id;
    std::string production_id;
    std::string awards;  // what the purchase grants, its first-purchase bonus included
    std::string ap_id;   // the award sync's id of the grant
};
void from_json(const nlohmann::json& json, Proto_VerifyPurchaseResp& record);

struct Proto_GetSubscriptionReq : ProtoReqBase {
    std::string ProtoId() const override { return "subscription"; }
    std::string subscription_id;
    std::string action;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

// Status 0: today's award; 1: already claimed today.
struct Proto_GetSubscriptionResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_GetSubscriptionResp";
    bool is_vip = false;
    bool claimed = false;
    std::string awards;
    std::string ap_id;
};
void from_json(const nlohmann::json& json, Proto_GetSubscriptionResp& record);

}  // namespace m3
