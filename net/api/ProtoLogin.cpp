/*
 * Maps the log-in and archive-conflict records to and from JSON. The WriteMembers overrides add
 * only the members of their own record, and ProtoReqBase::ToJson puts the common header around
 * them; the from_json functions read replies through the proto_json readers, whose type errors
 * pass straight to the caller.
 */
#include "net/api/ProtoLogin.h"

#include "net/api/ProtoJson.h"

namespace m3 {

namespace {

nlohmann::json orNull(const std::optional<std::string>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace

void Proto_LoginReq::WriteMembers(nlohmann::json& json) const {
    json["archive"] = archive;
    json["auth_id"] = orNull(auth_id);
    json["card_id"] = orNull(card_id);
    json["adjust_network"] = orNull(adjust_network);
    json["adjust_adgroup"] = orNull(adjust_adgroup);
    json["adjust_campaign"] = orNull(adjust_campaign);
    json["ab"] = {{"piece_type", ab.piece_type}};
    // The other optional members go out as null when unset; this key is left out altogether.
    if (social_token) json["social_token"] = *social_token;
}

void from_json(const nlohmann::json& json, Proto_LoginResp& record) {
    using proto_json::Read;
    Read(json, "user_id", record.user_id);
    // An empty "ab" object still sets record.ab, with ABTest's defaults; only an absent or null
    // one leaves it none.
    if (const nlohmann::json* ab = proto_json::Member(json, "ab")) {
        if (!ab->is_object()) proto_json::WrongType("ab", *ab);
        ABTest value;
        Read(*ab, "piece_type", value.piece_type);
        record.ab = value;
    }
    Read(json, "archive", record.archive);
    Read(json, "openudid", record.openudid);
    Read(json, "is_paid", record.is_paid);
    Read(json, "user_tag", record.user_tag);
    Read(json, "total_paid", record.total_paid);
    Read(json, "shop_max_level", record.shop_max_level);
    Read(json, "created_at", record.created_at);
    Read(json, "is_newuser", record.is_newuser);
    Read(json, "session_token", record.session_token);
}

void Proto_ResolveConflictReq::WriteMembers(nlohmann::json& json) const {
    json["select_user_id"] = select_user_id;
}

// No member is read, so this step accepts any JSON.
void from_json(const nlohmann::json& /*json*/, Proto_ResolveConflictResp& /*record*/) {}

}  // namespace m3
