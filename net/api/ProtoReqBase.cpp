/*
 * Fills the common header of a request and joins it with the record's own members. The constructor
 * takes one reading from the installed ProtoHeaderSource, ReloadBasicInfo takes a fresh one, and
 * ToJson writes whatever Header holds at that time without reading the source again. Two static
 * helpers work on requests already turned into JSON: one strips the personal members, the other
 * puts current ones back.
 */
#include "net/api/ProtoReqBase.h"

#include <atomic>

namespace m3 {

namespace {

// Shared by all requests. The atomic covers the pointer only; the object behind it stays the
// installer's to keep alive.
std::atomic<const ProtoHeaderSource*> installedSource{nullptr};

template <class T>
nlohmann::json orNull(const std::optional<T>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace

void ProtoHeaderSource::Install(const ProtoHeaderSource* source) {
    installedSource = source;
}

const ProtoHeaderSource* ProtoHeaderSource::Current() {
    return installedSource;
}

ProtoReqBase::ProtoReqBase() {
    InitProto();
}

// Replaces client_time as well, so a request reloaded later no longer carries the moment it was
// made.
void ProtoReqBase::ReloadBasicInfo() {
    InitProto();
}

void ProtoReqBase::InitProto() {
    const ProtoHeaderSource* source = ProtoHeaderSource::Current();
    if (source == nullptr) return;
    ProtoHeaderValues values = source->Read();
    // The player id and the social pair stay as they were when their condition fails.
    if (!values.user_id) values.user_id = Header.user_id;
    // The pair is kept or replaced as one: a new id without a type would otherwise be joined to
    // the old type.
    if (!values.social_id || !values.social_type) {
        values.social_id = Header.social_id;
        values.social_type = Header.social_type;
    }
    Header = std::move(values);
    // Must follow the assignment, which would otherwise put the source's player id back over
    // ActsFor.
    if (ActsFor) Header.user_id = ActsFor;
}

void ProtoReqBase::WriteMembers(nlohmann::json& /*json*/) const {}

// Header members are written after the record's own, so on an equal key the header wins. Unset
// values become null rather than being left out, which keeps the set of header keys the same in
// every request.
nlohmann::json ProtoReqBase::ToJson() const {
    nlohmann::json json = nlohmann::json::object();
    WriteMembers(json);
    json["Priority"] = static_cast<std::int32_t>(Priority);
    json["user_id"] = orNull(Header.user_id);
    json["device_id"] = orNull(Header.device_id);
    json["client_time"] = orNull(Header.client_time);
    json["packagename"] = orNull(Header.packagename);
    json["appversion"] = orNull(Header.appversion);
    json["platform"] = orNull(Header.platform);
    json["adjust_adid"] = orNull(Header.adjust_adid);
    json["adjust_gpsadid"] = orNull(Header.adjust_gpsadid);
    json["adjust_idfa"] = orNull(Header.adjust_idfa);
    json["onsignal_playerid"] = kOnsignalPlayerId;
    json["country"] = orNull(Header.country);
    json["systemversion"] = orNull(Header.systemversion);
    json["devicemodle"] = orNull(Header.devicemodle);
    json["social_id"] = orNull(Header.social_id);
    json["social_type"] = orNull(Header.social_type);
    json["fb_name"] = orNull(Header.fb_name);
    json["fb_email"] = orNull(Header.fb_email);
    json["fb_gender"] = orNull(Header.fb_gender);
    json["fb_age"] = orNull(Header.fb_age);
    json["push_id"] = kPushId;
    json["push_type"] = kPushType;
    json["channel"] = orNull(Header.channel);
    json["appname"] = orNull(Header.appname);
    json["timezone_offset"] = kTimezoneOffset;
    json["res_version"] = orNull(Header.res_version);
    json["session_token"] = orNull(Header.session_token);
    return json;
}

// Works on its own copy. Erasing a key that is absent does nothing, but erasing by key from a
// non-object would throw, hence the early return.
nlohmann::json ProtoReqBase::WithoutPersonalMembers(nlohmann::json request) {
    if (!request.is_object()) return request;
    for (std::string_view member : kPersonalMembers) request.erase(std::string(member));
    return request;
}

// Members stripped through kPersonalMembers have to be written here too, or they stay missing.
// client_time is not touched, so the request keeps its original time. Without a player id in
// `values`, "user_id" stays as the request has it.
void ProtoReqBase::RefillPersonalMembers(nlohmann::json& request, const ProtoHeaderValues& values) {
    if (!request.is_object()) return;
    if (values.user_id) request["user_id"] = *values.user_id;
    request["device_id"] = orNull(values.device_id);
    request["adjust_adid"] = orNull(values.adjust_adid);
    request["adjust_gpsadid"] = orNull(values.adjust_gpsadid);
    request["adjust_idfa"] = orNull(values.adjust_idfa);
    // Half a pair counts as none: an id without a type sends null for both, whereas InitProto
    // falls back on the earlier pair.
    const bool social = values.social_id && values.social_type;
    request["social_id"] = social ? nlohmann::json(*values.social_id) : nlohmann::json(nullptr);
    request["social_type"] = social ? nlohmann::json(*values.social_type) : nlohmann::json(nullptr);
    request["fb_name"] = orNull(values.fb_name);
    request["fb_email"] = orNull(values.fb_email);
    request["fb_gender"] = orNull(values.fb_gender);
    request["fb_age"] = orNull(values.fb_age);
    request["session_token"] = orNull(values.session_token);
}

}  // namespace m3
