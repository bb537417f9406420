/*
 * Fills, writes and reads the shop channel's records. A request copies the common fields from the
 * installed provider when it is constructed and is later turned into JSON, with a derived record
 * adding its own fields through WriteOwn. A reply goes the other way: ReadBase checks and takes
 * the base members, and a parser such as ParsePlainResponse gives null when that fails. The
 * provider pointer is the only shared state, so it has to be installed before requests are built.
 */
#include "sdk/shop/NetworkData.h"

#include <limits>

namespace m3::shop {

namespace {
// Not owned: Install only swaps the pointer and never deletes the old provider.
const ILocalData* g_localData = nullptr;
}  // namespace

void ILocalData::Install(const ILocalData* source) {
    g_localData = source;
}

const ILocalData* ILocalData::Current() {
    return g_localData;
}

// Level 2 gives eight spaces; a negative level counts as zero, which keeps the cast to size_t from
// producing a huge length.
std::string NetworkData::Indent(int offset) {
    return std::string(static_cast<std::size_t>(offset > 0 ? offset : 0) * 4, ' ');
}

// Line(1, "status", "0") gives four spaces, then "[status:0]" and a line break.
std::string NetworkData::Line(int offset, std::string_view name, std::string_view value) {
    std::string line = Indent(offset);
    line.append("[").append(name).append(":").append(value).append("]\n");
    return line;
}

std::string NetworkData::ToString(int offset) const {
    return Indent(offset);
}

// The values are a snapshot: a later change in the provider does not reach an existing request,
// and a retried request sends the same client_time again.
RequestData::RequestData() {
    const ILocalData* source = ILocalData::Current();
    if (source == nullptr) return;
    user_id = source->UserID();
    device_id = source->DeviceID();
    client_time = source->LocalTimestamp();
    packagename = source->PackageName();
    appversion = source->AppVersion();
    platform = source->Platform();
    adjust_adid = source->AdjustAdID();
    adjust_gpsadid = source->AdjustGPsadID();
    adjust_idfa = source->AdjustIDfa();
    onsignal_playerid = source->OnsignalPlayerid();
    country = source->Country();
    systemversion = source->SystemVersion();
    devicemodle = source->DeviceModle();
    social_id = source->SocialID();
    social_type = source->SocialType();
    fb_name = source->SocialName();
    fb_email = source->SocialEmail();
    push_id = source->PushID();
    channel = source->Channel();
    appname = source->AppName();
    timezone_offset = source->TimezoneOffset();
    location = source->Location();
}

// Unset optional fields are written as null, so their keys are still present. nlohmann::json sorts
// object keys by default, so the text does not follow the order of this list.
std::string RequestData::ToJsonString() const {
    nlohmann::json out = {{"user_id", user_id},
                          {"device_id", device_id},
                          {"client_time", client_time},
                          {"packagename", packagename},
                          {"appversion", appversion},
                          {"platform", platform},
                          {"adjust_adid", adjust_adid},
                          {"adjust_gpsadid", adjust_gpsadid},
                          {"adjust_idfa", adjust_idfa},
                          {"onsignal_playerid", onsignal_playerid},
                          {"country", country},
                          {"systemversion", systemversion},
                          {"devicemodle", devicemodle},
                          {"social_id", social_id},
                          {"social_type", social_type},
                          {"fb_name", fb_name},
                          {"fb_email", fb_email},
                          {"fb_gender", fb_gender ? nlohmann::json(*fb_gender) : nlohmann::json()},
                          {"fb_age", fb_age},
                          {"push_id", push_id},
                          {"channel", channel},
                          {"appname", appname},
                          {"timezone_offset", timezone_offset},
                          {"log_opt", log_opt ? nlohmann::json(*log_opt) : nlohmann::json()},
                          {"location", location}};
    // WriteOwn gets the filled object, so a derived record that assigns a common key replaces that
    // value.
    WriteOwn(out);
    // dump throws on a string that is not valid UTF-8, so text fields must hold UTF-8.
    return out.dump(2);
}

std::string ResponseData::ToString(int offset) const {
    return Line(offset, "requestID", std::to_string(requestID)) +
           Line(offset, "status", std::to_string(status)) + Line(offset, "errlog", errlog);
}

// An absent or null member keeps its default, so a reply without a status reads as NOT_INITED, not
// as success. Members are stored as they are read; after a false return the earlier ones may
// already be set.
bool ResponseData::ReadBase(const nlohmann::json& json) {
    if (!json.is_object()) return false;
    if (const auto found = json.find("requestID"); found != json.end() && !found->is_null()) {
        // A negative number or a fraction is refused here, and so is 4294967296, one past the
        // 32-bit range.
        if (!found->is_number_unsigned() ||
            found->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
            return false;
        requestID = found->get<std::uint32_t>();
    }
    if (const auto found = json.find("status"); found != json.end() && !found->is_null()) {
        if (!found->is_number_integer()) return false;
        // Unsigned values are compared as unsigned: read as int64_t, 18446744073709551615 would
        // turn into -1 and pass for a valid status. With this check 2147483647 is taken and
        // 2147483648 is refused.
        const bool fits =
            found->is_number_unsigned()
                ? found->get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int32_t>::max()}
                : found->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                      found->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) return false;
        status = found->get<std::int32_t>();
    }
    if (const auto found = json.find("errlog"); found != json.end() && !found->is_null()) {
        if (!found->is_string()) return false;
        errlog = found->get<std::string>();
    }
    return true;
}

// Null is the parser's signal for an unreadable reply; NetworkManager::Finish turns it into
// SERVER_ERROR.
std::unique_ptr<ResponseData> ParsePlainResponse(const nlohmann::json& json) {
    auto reply = std::make_unique<ResponseData>();
    if (!reply->ReadBase(json)) return nullptr;
    return reply;
}

}  // namespace m3::shop
