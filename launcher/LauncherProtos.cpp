/*
 * Builds the common request header as JSON and reads the two server replies into their records.
 * Each reader fills the shared reply members first and then its own. Missing or null members get
 * empty or false values, while a member of the wrong type throws, which JsonHelper turns into a
 * failed read.
 */
#include "launcher/LauncherProtos.h"

#include "launcher/JsonHelper.h"
#include "launcher/LauncherHelpers.h"

namespace m3::launcher {

namespace {

using nlohmann::json;

}  // namespace

json MakeRequestHeader(std::string_view resVersion, std::int64_t clientTime) {
    json header = json::object();
    // These keys are sent with null, not left out.
    for (const char* unset :
         {"user_id", "device_id", "adjust_adid", "adjust_gpsadid", "adjust_idfa", "country", "systemversion",
          "devicemodle", "social_id", "social_type", "fb_name", "fb_email", "fb_gender"})
        header[unset] = nullptr;
    header["Priority"] = 2;
    header["client_time"] = clientTime;
    header["packagename"] = CommonHelper::GetPackageName();
    header["appversion"] = CommonHelper::GetAppVersion();
    header["platform"] = CommonHelper::GetProtoPlatform();
    header["onsignal_playerid"] = "";
    header["fb_age"] = 0;
    header["push_id"] = "";
    header["push_type"] = "Firebase";
    header["channel"] = CommonHelper::GetChannel();
    const GameConfig* config = GameConfig::TryCurrent();
    header["appname"] = config != nullptr ? config->AppName : std::string();
    header["timezone_offset"] = 28800;
    header["res_version"] = std::string(resVersion);
    return header;
}

void from_json(const json& j, Proto_GetRouterResp& resp) {
    // The cast picks the base record's reader; without it the call would choose this same function
    // and recurse without end.
    from_json(j, static_cast<m3::ProtoResponseBase&>(resp));
    resp.routes.clear();
    const auto list = j.find("router_list");
    if (list == j.end() || list->is_null()) return;
    // A router_list that is not an array throws here. Inside the array, an entry without a text
    // key and url is passed over, so one bad entry does not cost the others.
    for (const json& entry : list->get_ref<const json::array_t&>()) {
        if (!entry.is_object()) continue;
        const auto key = entry.find("key");
        const auto url = entry.find("url");
        if (key == entry.end() || url == entry.end() || !key->is_string() || !url->is_string()) continue;
        resp.routes.emplace(key->get<std::string>(), url->get<std::string>());  // the first of a key stays
    }
}

void from_json(const json& j, Proto_UpdateABResp& resp) {
    from_json(j, static_cast<m3::ProtoResponseBase&>(resp));
    resp.errlog = JsonHelper::TextOr(j, "errlog");
    const auto force = j.find("is_force_update");
    // Only a JSON boolean is accepted: a 1 in its place throws and does not count as true.
    resp.is_force_update = force != j.end() && !force->is_null() && force->get<bool>();
    resp.res_version = JsonHelper::TextOr(j, "res_version");
    resp.url = JsonHelper::TextOr(j, "url");
}

}  // namespace m3::launcher
