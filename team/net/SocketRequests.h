/*
 * Outgoing messages are modelled here as one class per action: a caller fills the public fields,
 * and the base classes turn them into a frame. A record with no fields of its own derives from
 * SocketProtoReqBase directly; one with fields derives from SocketRequest of itself, so that the
 * template can reach the record's static JsonMembers() without a virtual call. The name of the
 * action exists twice, as a constant for code that has only the type and as a virtual for code
 * that holds a base reference. Nothing here checks field values, so ranges and required ids are
 * the caller's concern.
 */
#pragma once

// SocketRequests: the request records of the team socket. Each lists its own members once, in
// JsonMembers(), and a frame holds them first in that order; SocketProtoReqBase adds the header
// members the record does not list, and the action.

#include "team/net/SocketProtoReqBase.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace m3::team {

// With no members to list, this record needs no JsonMembers() and no SocketRequest layer; its
// frame is made of what the base adds.
class Proto_PingReq final : public SocketProtoReqBase {
public:
    // Being static and constexpr, the name can be read without building a request, for instance to
    // compare it with a received action.
    static constexpr const char* ACTION = "ping";
    // Returns a fresh string built from ACTION, so the constant stays the single place where the
    // name is written; change it there and both routes follow.
    std::string action() const override { return ACTION; }
};

// The base adds only header members a record does not list, so a header member listed here goes
// out with this object's value. Call FillFromHeader() before sending, or those members keep their
// empty or zero initial values. Fields it does not cover are for the caller to set.
class Proto_LoginSocketReq final : public SocketRequest<Proto_LoginSocketReq> {
public:
    static constexpr const char* ACTION = "login_req";
    std::string user_id;
    // Numbers carry an explicit zero throughout these records because a plain integer member would
    // otherwise be indeterminate, while an untouched string is already empty.
    std::int32_t lv = 0;
    std::int32_t chat_index = 0;
    std::string social_type;
    std::string social_id;
    std::string device_id;
    std::string member_name;
    std::string avatar;
    std::string appversion;
    // Held in 64 bits, since an epoch time in seconds outgrows a signed 32-bit integer in 2038 and
    // one in milliseconds already has.
    std::int64_t client_time = 0;
    std::string packagename;
    std::string platform;
    std::string adjust_adid;
    std::string adjust_gpsadid;
    std::string adjust_idfa;
    std::string onsignal_playerid;
    std::string country;
    std::string systemversion;
    // The key string in JsonMembers() has this same spelling, and the key is what the frame
    // carries. Renaming the C++ member only means updating its pointer; changing the string
    // changes the message.
    std::string devicemodle;
    std::string fb_name;
    std::string fb_email;
    std::string fb_gender;
    std::int32_t fb_age = 0;
    std::string push_id;
    std::string push_type;
    std::string channel;
    std::string appname;
    std::int64_t timezone_offset = 0;
    std::string res_version;
    std::string session_token;
    // The header members from the same sources as the header, and the HTTP log-in's token.
    void FillFromHeader();
    std::string action() const override { return ACTION; }
    // The return type is deduced, so the body has to stay in the header where the SocketRequest
    // template can see it. Static, because it describes the class and reads no object; the values
    // are reached later through the member pointers.
    static auto JsonMembers() {
        // Each entry pairs a key with a pointer to the field. A field added above but not here
        // compiles without complaint and is left out of the list, so the two must be edited
        // together; moving an entry moves its key in the frame.
        return std::tuple{jsonMember("user_id", &Proto_LoginSocketReq::user_id),
                          jsonMember("lv", &Proto_LoginSocketReq::lv),
                          jsonMember("chat_index", &Proto_LoginSocketReq::chat_index),
                          jsonMember("social_type", &Proto_LoginSocketReq::social_type),
                          jsonMember("social_id", &Proto_LoginSocketReq::social_id),
                          jsonMember("device_id", &Proto_LoginSocketReq::device_id),
                          jsonMember("member_name", &Proto_LoginSocketReq::member_name),
                          jsonMember("avatar", &Proto_LoginSocketReq::avatar),
                          jsonMember("appversion", &Proto_LoginSocketReq::appversion),
                          jsonMember("client_time", &Proto_LoginSocketReq::client_time),
                          jsonMember("packagename", &Proto_LoginSocketReq::packagename),
                          jsonMember("platform", &Proto_LoginSocketReq::platform),
                          jsonMember("adjust_adid", &Proto_LoginSocketReq::adjust_adid),
                          jsonMember("adjust_gpsadid", &Proto_LoginSocketReq::adjust_gpsadid),
                          jsonMember("adjust_idfa", &Proto_LoginSocketReq::adjust_idfa),
                          jsonMember("onsignal_playerid", &Proto_LoginSocketReq::onsignal_playerid),
                          jsonMember("country", &Proto_LoginSocketReq::country),
                          jsonMember("systemversion", &Proto_LoginSocketReq::systemversion),
                          jsonMember("devicemodle", &Proto_LoginSocketReq::devicemodle),
                          jsonMember("fb_name", &Proto_LoginSocketReq::fb_name),
                          jsonMember("fb_email", &Proto_LoginSocketReq::fb_email),
                          jsonMember("fb_gender", &Proto_LoginSocketReq::fb_gender),
                          jsonMember("fb_age", &Proto_LoginSocketReq::fb_age),
                          jsonMember("push_id", &Proto_LoginSocketReq::push_id),
                          jsonMember("push_type", &Proto_LoginSocketReq::push_type),
                          jsonMember("channel", &Proto_LoginSocketReq::channel),
                          jsonMember("appname", &Proto_LoginSocketReq::appname),
                          jsonMember("timezone_offset", &Proto_LoginSocketReq::timezone_offset),
                          jsonMember("res_version", &Proto_LoginSocketReq::res_version),
                          jsonMember("session_token", &Proto_LoginSocketReq::session_token)};
    }
};

// Carries no session or player field of its own; whatever identifies the player has to come from
// the header members.
class Proto_LogoutSocketReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "logout_req";
    std::string action() const override { return ACTION; }
};

// TeamStateServices::OnCreateTeam() takes this request together with its answer, so the sender has
// to keep the filled record, or a copy, until the answer arrives.
class Proto_CreateTeamReq final : public SocketRequest<Proto_CreateTeamReq> {
public:
    static constexpr const char* ACTION = "create_team_req";
    std::string name;
    std::string des;
    std::int32_t badge = 0;
    std::int32_t min_lv = 0;
    // Left untouched, this goes out as false, so a caller who wants an open team has to set it.
    bool isopen = false;
    std::string action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{jsonMember("name", &Proto_CreateTeamReq::name),
                          jsonMember("des", &Proto_CreateTeamReq::des),
                          jsonMember("badge", &Proto_CreateTeamReq::badge),
                          jsonMember("min_lv", &Proto_CreateTeamReq::min_lv),
                          jsonMember("isopen", &Proto_CreateTeamReq::isopen)};
    }
};

// Has the same single key as Proto_JoinTeamReq; only the action tells the two frames' purposes
// apart.
class Proto_TeamInfoReq final : public SocketRequest<Proto_TeamInfoReq> {
public:
    static constexpr const char* ACTION = "team_info_req";
    std::string team_id;
    std::string action() const override { return ACTION; }
    static auto JsonMembers() { return std::tuple{jsonMember("team_id", &Proto_TeamInfoReq::team_id)}; }
};

// The search text travels with a start and end pair, both 0 until set. The record does not check
// that start is at or before end.
class Proto_SearchTeamReq final : public SocketRequest<Proto_SearchTeamReq> {
public:
    static constexpr const char* ACTION = "search_team_req";
    std::string search_word;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::string action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{jsonMember("search_word", &Proto_SearchTeamReq::search_word),
                          jsonMember("start", &Proto_SearchTeamReq::start),
                          jsonMember("end", &Proto_SearchTeamReq::end)};
    }
};

// Takes no criteria: unlike the search, it offers the caller nothing to narrow the suggestions
// with.
class Proto_TeamRecommendReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "recommend_team_req";
    std::string action() const override { return ACTION; }
};

// An empty team_id is not rejected here, so the caller must have a team chosen before sending.
class Proto_JoinTeamReq final : public SocketRequest<Proto_JoinTeamReq> {
public:
    static constexpr const char* ACTION = "join_team_req";
    std::string team_id;
    std::string action() const override { return ACTION; }
    static auto JsonMembers() { return std::tuple{jsonMember("team_id", &Proto_JoinTeamReq::team_id)}; }
};

// Both fields matter: request_id ties the reply to one join request, and answer defaults to false,
// so a record with only the id filled in says no.
class Proto_JoinTeamAnswerReq final : public SocketRequest<Proto_JoinTeamAnswerReq> {
public:
    static constexpr const char* ACTION = "join_team_answer_req";
    bool answer = false;
    std::string request_id;
    std::string action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{jsonMember("answer", &Proto_JoinTeamAnswerReq::answer),
                          jsonMember("request_id", &Proto_JoinTeamAnswerReq::request_id)};
    }
};

// The key is target_team_id, not the team_id of the join request, so the two records cannot be
// swapped by changing the action alone.
class Proto_ChangeTeamReq final : public SocketRequest<Proto_ChangeTeamReq> {
public:
    static constexpr const char* ACTION = "change_team_req";
    std::string target_team_id;
    std::string action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{jsonMember("target_team_id", &Proto_ChangeTeamReq::target_team_id)};
    }
};

// Names no team, so the caller has no id to supply.
class Proto_QuitTeamReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "quit_team_req";
    std::string action() const override { return ACTION; }
};

// All four settings are listed together, so there is no partial edit: setting only des sends
// isopen false, min_lv 0 and badge 0 with it. Copy the current values from TeamData first, then
// change the one wanted. The team's name is not among them. The key order differs from
// Proto_CreateTeamReq, which has badge before min_lv and isopen last.
class Proto_EditTeamInfoReq final : public SocketRequest<Proto_EditTeamInfoReq> {
public:
    static constexpr const char* ACTION = "edit_team_info_req";
    std::string des;
    bool isopen = false;
    std::int32_t min_lv = 0;
    std::int32_t badge = 0;
    std::string action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{jsonMember("des", &Proto_EditTeamInfoReq::des),
                          jsonMember("isopen", &Proto_EditTeamInfoReq::isopen),
                          jsonMember("min_lv", &Proto_EditTeamInfoReq::min_lv),
                          jsonMember("badge", &Proto_EditTeamInfoReq::badge)};
    }
};

// The action is shorter than the class name suggests, so look for kick_req when following this
// request through logs or handlers.
class Proto_KickMemberReq final : public SocketRequest<Proto_KickMemberReq> {
public:
    static constexpr const char* ACTION = "kick_req";
    std::string member_id;
    std::string action() const override { return ACTION; }
    static auto JsonMembers() { return std::tuple{jsonMember("member_id", &Proto_KickMemberReq::member_id)}; }
};

// The class says captain where the action says manager; both mean this one request, and the action
// text is what the frame carries.
class Proto_ChangeCaptainReq final : public SocketRequest<Proto_ChangeCaptainReq> {
public:
    static constexpr const char* ACTION = "change_manager_req";
    std::string change_member_id;
    std::string action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{jsonMember("change_member_id", &Proto_ChangeCaptainReq::change_member_id)};
    }
};

// Carries the whole set of name, level and avatar, so fill every field even when one changed; an
// untouched lv would go out as 0. As user_id is listed here, it is this object's value that is
// sent.
class Proto_SetMemberInfoReq final : public SocketRequest<Proto_SetMemberInfoReq> {
public:
    static constexpr const char* ACTION = "update_member_info_req";
    std::string user_id;
    std::string member_name;
    std::int32_t lv = 0;
    std::string avatar;
    std::string action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{jsonMember("user_id", &Proto_SetMemberInfoReq::user_id),
                          jsonMember("member_name", &Proto_SetMemberInfoReq::member_name),
                          jsonMember("lv", &Proto_SetMemberInfoReq::lv),
                          jsonMember("avatar", &Proto_SetMemberInfoReq::avatar)};
    }
};

// Uses the key name, whereas Proto_SetMemberInfoReq sends a member's name as member_name.
class Proto_SetMemberNameReq final : public SocketRequest<Proto_SetMemberNameReq> {
public:
    static constexpr const char* ACTION = "set_member_name_req";
    std::string name;
    std::string action() const override { return ACTION; }
    static auto JsonMembers() { return std::tuple{jsonMember("name", &Proto_SetMemberNameReq::name)}; }
};

// Only the text is held here; length limits or filtering must be applied before content is set.
class Proto_ChatReq final : public SocketRequest<Proto_ChatReq> {
public:
    static constexpr const char* ACTION = "chat_req";
    std::string content;
    std::string action() const override { return ACTION; }
    static auto JsonMembers() { return std::tuple{jsonMember("content", &Proto_ChatReq::content)}; }
};

// Asks without parameters; the waiting time between two such requests is offered by
// TeamStateServices::RequestEnergyCDTime(), not enforced by this record.
class Proto_EnergyReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "energy_request_req";
    std::string action() const override { return ACTION; }
};

class Proto_EnergyHelpReq final : public SocketRequest<Proto_EnergyHelpReq> {
public:
    static constexpr const char* ACTION = "energy_help_req";
    std::string to_help_member_id;
    std::string action() const override { return ACTION; }
    // The one record here that overrides the version; the others keep what the base returns. Raise
    // it only together with a change in what the receiver expects.
    std::int32_t api_version() const override { return 1; }
    static auto JsonMembers() {
        return std::tuple{jsonMember("to_help_member_id", &Proto_EnergyHelpReq::to_help_member_id)};
    }
};

// Several ids can be reported in one frame, which is why this record holds a list rather than a
// single id.
class Proto_EnergyUseReq final : public SocketRequest<Proto_EnergyUseReq> {
public:
    static constexpr const char* ACTION = "consume_energy_req";
    std::string user_id;
    // Starts empty and keeps its place in the member list even then, so a caller with nothing to
    // report should decide whether to send at all.
    std::vector<std::string> energy_list;
    std::string action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{jsonMember("user_id", &Proto_EnergyUseReq::user_id),
                          jsonMember("energy_list", &Proto_EnergyUseReq::energy_list)};
    }
};

// The actions of this request and the claim below speak of an iap box, while the classes speak of
// a battle pass gift.
class Proto_CheckBattlePassGiftReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "check_iap_box_req";
    std::string action() const override { return ACTION; }
};

// The box_id picks one gift, so claiming several takes one request for each.
class Proto_ClaimBattlePassGiftReq final : public SocketRequest<Proto_ClaimBattlePassGiftReq> {
public:
    static constexpr const char* ACTION = "claim_iap_box_req";
    std::string box_id;
    std::string action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{jsonMember("box_id", &Proto_ClaimBattlePassGiftReq::box_id)};
    }
};

// The rank requests for users and teams have no paging fields; they differ from each other only in
// the action.
class Proto_UserRankReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "user_rank_req";
    std::string action() const override { return ACTION; }
};

class Proto_TeamRankReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "team_rank_req";
    std::string action() const override { return ACTION; }
};

// Unlike the other two rank requests, this one has to supply the people to rank, because the list
// comes from the client.
class Proto_FriendRankReq final : public SocketRequest<Proto_FriendRankReq> {
public:
    static constexpr const char* ACTION = "friends_rank_req";
    // The one string in these records with a non-empty start value, so a caller using another
    // network must overwrite it along with the friends list.
    std::string social_type = "facebook";
    std::vector<std::string> friends;
    std::string action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{jsonMember("social_type", &Proto_FriendRankReq::social_type),
                          jsonMember("friends", &Proto_FriendRankReq::friends)};
    }
};

}  // namespace m3::team
