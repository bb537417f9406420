/*
 * Turns the router reply into key and address pairs, appended in list order, so a repeated key
 * keeps all its entries and earlier contents of the record stay.
 */
#include "net/api/ProtoRouter.h"

namespace m3 {

void from_json(const nlohmann::json& json, Proto_GetRouterResp& record) {
    const auto list = json.find("router_list");
    if (list == json.end() || list->is_null()) return;
    if (!list->is_array())
        throw nlohmann::json::type_error::create(302, "router_list is not a list", list.operator->());
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object()) continue;
        const auto key = entry.find("key");
        const auto url = entry.find("url");
        // The end checks come first, since a missing member has nothing to dereference.
        if (key == entry.end() || url == entry.end() || !key->is_string() || !url->is_string()) continue;
        record.router_list.emplace_back(key->get<std::string>(), url->get<std::string>());
    }
}

}  // namespace m3
