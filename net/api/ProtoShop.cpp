/*
 * Fills the shop replies from JSON and writes the shop requests' own fields. The flat replies are
 * read member by member through proto_json, while the game switch is unpacked from a nested
 * object.
 */
#include "net/api/ProtoShop.h"

#include "net/api/ProtoJson.h"

namespace m3 {

void from_json(const nlohmann::json& json, Proto_ShopMaxLevelResp& record) {
    const nlohmann::json* option = proto_json::Member(json, "switch_option");
    // switch_option is left untouched here, so a reply without the object can be told from one
    // whose shop_max_level is 0.
    if (option == nullptr) return;
    if (!option->is_object()) proto_json::WrongType("switch_option", *option);
    // Read into a local first, so an exception on the second member does not leave half a switch
    // in the record.
    GameSwitchData data;
    proto_json::Read(*option, "shop_max_level", data.shop_max_level);
    proto_json::Read(*option, "wx_ios_store_open", data.wx_ios_store_open);
    record.switch_option = data;
}

void Proto_VerifyPurchaseReq::WriteMembers(nlohmann::json& json) const {
    json["receipt"] = receipt;
    json["production_id"] = production_id;
    json["order_id"] = order_id;
}

void from_json(const nlohmann::json& json, Proto_VerifyPurchaseResp& record) {
    proto_json::Read(json, "order_id", record.order_id);
    proto_json::Read(json, "production_id", record.production_id);
    proto_json::Read(json, "awards", record.awards);
    proto_json::Read(json, "ap_id", record.ap_id);
}

void Proto_GetSubscriptionReq::WriteMembers(nlohmann::json& json) const {
    json["subscription_id"] = subscription_id;
    json["action"] = action;
}

void from_json(const nlohmann::json& json, Proto_GetSubscriptionResp& record) {
    proto_json::Read(json, "is_vip", record.is_vip);
    proto_json::Read(json, "claimed", record.claimed);
    proto_json::Read(json, "awards", record.awards);
    proto_json::Read(json, "ap_id", record.ap_id);
}

}  // namespace m3
