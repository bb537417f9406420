/*
 * Turns requests into ordered JSON frames and completes received lists with values worked out on
 * the client. A log-in request first copies the common header into its own fields; ToFrame then
 * writes a record's own members, adds the header members it does not declare, and closes with
 * three fixed keys. Blanked masks a frame built that way. The Format methods number entries by
 * position, so they belong after a list is filled and must run again if its order changes.
 */
#include "team/net/SocketBroadcasts.h"
#include "team/net/SocketReplies.h"
#include "team/net/SocketRequests.h"

#include <algorithm>
#include <string>

namespace m3::team {

// The switch has no default case, so a compiler can warn when a new enumerator is given no name
// here.
const char* InfoTypeName(TeamChatDataInfoType type) {
    switch (type) {
        case TeamChatDataInfoType::None: return "None";
        case TeamChatDataInfoType::ChatWords: return "ChatWords";
        case TeamChatDataInfoType::Life: return "Life";
        case TeamChatDataInfoType::RequestJoin: return "RequestJoin";
        case TeamChatDataInfoType::JoinOrLeaveTeam: return "JoinOrLeaveTeam";
        case TeamChatDataInfoType::BattlePassGift: return "BattlePassGift";
    }
    // Reached only by a value outside the enumerators, such as a number cast to the type.
    return "None";
}

const char* UserTypeName(TeamChatDataUserType type) {
    switch (type) {
        case TeamChatDataUserType::None: return "None";
        case TeamChatDataUserType::Other: return "Other";
        case TeamChatDataUserType::My: return "My";
    }
    return "None";
}

std::string ChatData::ToString() const {
    // The first literal is wrapped in std::string because InfoTypeName returns a char pointer, and
    // two char pointers cannot be added.
    return std::string("InfoType = ") + InfoTypeName(InfoType()) + ",UserType = " + UserTypeName(UserType) +
           ",ts = " + std::to_string(ts) + ",from_id = " + from_id + ",from_name = " + from_name +
           ",avatar = " + avatar;
}

std::string MemberData::ToString() const {
    return "member_id = " + member_id + ",name = " + name + ",is_mg = " + (is_mg ? "True" : "False") +
           ",IsSelf = " + (IsSelf ? "True" : "False") + ",Rank = " + std::to_string(Rank) +
           ",avatar = " + avatar;
}

bool EnergyRequestData::IsHelped(const std::string& memberId) const {
    // Walks the addresses of the eight helper fields, which avoids copying the strings.
    for (const std::string* helper :
         {&helper1, &helper2, &helper3, &helper4, &helper5, &helper6, &helper7, &helper8})
        if (*helper == memberId) return true;
    return false;
}

void Proto_TeamInfoResp::Format(const std::string& myMemberId) {
    std::int32_t rank = 0;
    for (MemberData& member : member_info) {
        member.Rank = ++rank;
        // With an empty id no entry is marked; without that test, an entry whose own member_id is
        // empty would match.
        member.IsSelf = !myMemberId.empty() && member.member_id == myMemberId;
    }
}

// Numbers by position alone: three rows get 1, 2 and 3 even when their scores are equal.
void Proto_UserRankResp::Format() {
    std::int32_t rank = 0;
    for (UserRankData& row : rank_info) row.Rank = ++rank;
}

void Proto_TeamRankResp::Format() {
    std::int32_t rank = 0;
    for (TeamRankData& row : rank_info) row.Rank = ++rank;
}

void Proto_FriendRankResp::Format(const std::string& mySocialId) {
    std::int32_t rank = 0;
    for (FriendRankData& row : rank_info) {
        row.Rank = ++rank;
        row.IsSelf = row.social_id == mySocialId;
    }
}

// ToFrame takes a declared key from the record and not from Header, so this must run after the
// header is refreshed and before the frame is built. Unset values become "" or 0 here, not null.
void Proto_LoginSocketReq::FillFromHeader() {
    const ProtoHeaderValues& h = Header;
    user_id = h.user_id.value_or("");
    device_id = h.device_id.value_or("");
    appversion = h.appversion.value_or("");
    client_time = h.client_time.value_or(0);
    packagename = h.packagename.value_or("");
    platform = h.platform.value_or("");
    adjust_adid = h.adjust_adid.value_or("");
    adjust_gpsadid = h.adjust_gpsadid.value_or("");
    adjust_idfa = h.adjust_idfa.value_or("");
    onsignal_playerid = std::string(kOnsignalPlayerId);
    country = h.country.value_or("");
    systemversion = h.systemversion.value_or("");
    devicemodle = h.devicemodle.value_or("");
    social_id = h.social_id.value_or("");
    social_type = h.social_type.value_or("");
    fb_name = h.fb_name.value_or("");
    fb_email = h.fb_email.value_or("");
    fb_gender = h.fb_gender.value_or("");
    fb_age = h.fb_age.value_or(0);
    push_id = std::string(kPushId);
    push_type = std::string(kPushType);
    channel = h.channel.value_or("");
    appname = h.appname.value_or("");
    timezone_offset = kTimezoneOffset;
    res_version = h.res_version.value_or("");
    session_token = h.session_token.value_or("");
}

namespace {

// Keeps an unset header value in the frame as an explicit null, so the key is still present.
template <class V>
Json orNull(const std::optional<V>& value) {
    return value ? Json(*value) : Json(nullptr);
}

}  // namespace

Json SocketProtoReqBase::ToFrame() const {
    Json json = Json::object();
    // Own members go in first because insertion order is the frame order.
    WriteOwn(json);
    const ProtoHeaderValues& h = Header;
    const auto header = [&](std::string_view key, Json value) {
        if (!Declares(key)) json[std::string(key)] = std::move(value);
    };
    // These calls repeat the order of kHeaderKeys by hand, so a change to one list needs the same
    // change in the other.
    header("user_id", orNull(h.user_id));
    header("device_id", orNull(h.device_id));
    header("client_time", orNull(h.client_time));
    header("packagename", orNull(h.packagename));
    header("appversion", orNull(h.appversion));
    header("platform", orNull(h.platform));
    header("adjust_adid", orNull(h.adjust_adid));
    header("adjust_gpsadid", orNull(h.adjust_gpsadid));
    header("adjust_idfa", orNull(h.adjust_idfa));
    header("onsignal_playerid", Json(std::string(kOnsignalPlayerId)));
    header("country", orNull(h.country));
    header("systemversion", orNull(h.systemversion));
    header("devicemodle", orNull(h.devicemodle));
    header("social_id", orNull(h.social_id));
    header("social_type", orNull(h.social_type));
    header("fb_name", orNull(h.fb_name));
    header("fb_email", orNull(h.fb_email));
    header("fb_gender", orNull(h.fb_gender));
    header("fb_age", orNull(h.fb_age));
    header("push_id", Json(std::string(kPushId)));
    header("push_type", Json(std::string(kPushType)));
    header("channel", orNull(h.channel));
    header("appname", orNull(h.appname));
    header("timezone_offset", Json(kTimezoneOffset));
    header("res_version", orNull(h.res_version));
    // These three skip the Declares check and are assigned last, so they replace a record member
    // of the same name.
    json["action"] = action();
    json["api_version"] = api_version();
    json["Priority"] = static_cast<std::int32_t>(Priority);
    return json;
}

// The frame is taken by value, so masking leaves the caller's frame as it was. Only keys already
// present are replaced, and a number also becomes the text "***".
Json SocketProtoReqBase::Blanked(Json frame) {
    if (!frame.is_object()) return frame;
    for (std::string_view key : kPersonalMembers)
        if (frame.contains(key)) frame[std::string(key)] = "***";
    for (std::string_view key : {"user_id", "member_name", "name"})
        if (frame.contains(key)) frame[std::string(key)] = "***";
    return frame;
}

}  // namespace m3::team
