/*
 * Gives the team frames that arrive unasked a plain struct to be read into. Each struct ties one
 * ACTION text to its fields, and its JsonMembers() names the key for each field. SocketJson::Read
 * walks that tuple, looks each key up in the frame and writes through the member pointer, so a
 * field left out of the tuple silently keeps its default. The structs hold no logic and share no
 * state. A new record needs an ACTION no other record uses, since SocketActionTable keys its
 * entries by that text, and needs the inherited action, isok and error in its own tuple.
 */
#pragma once

// SocketBroadcasts: the records the team server sends on its own: broadcasts to every
// logged-in member of a team, and pushes to one player.

#include "team/net/ChatData.h"
#include "team/net/SocketProtoRespBase.h"
#include "team/net/TeamSocketData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace m3::team {

// Carries team_id and team_name beside the member's own data, which the logout record does not.
// Its fields are plain values with defaults, so an absent or null key reads the same as one sent
// empty or as 0.
struct Proto_LoginBroadcast : SocketBroadcastProtoBase {
    // Being a static constexpr member, the text can be read from the type alone, with no record
    // built, while Action() gives the same text through a pointer to the base.
    static constexpr const char* ACTION = "login_broadcast";
    std::string team_id;
    std::string team_name;
    std::string member_id;
    std::string member_name;
    // Only a JSON integer that fits 32 bits is accepted: 57 is stored, while 3000000000 (above
    // 2147483647), 57.0 and "57" each make the read of the whole record fail.
    std::int32_t lv = 0;
    // The view points at a string literal, so it outlives the record. It does not look at the
    // inherited action field, which holds whatever the frame carried.
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        // The members action, isok and error are declared in a base, so these pointers have a base
        // type. The member() overload in SocketJson.h casts them to pointers into this struct. The
        // owner is spelled out in angle brackets because it cannot be deduced from a base pointer.
        return std::tuple{member<Proto_LoginBroadcast>("action", &Proto_LoginBroadcast::action),
                          member<Proto_LoginBroadcast>("isok", &Proto_LoginBroadcast::isok),
                          member<Proto_LoginBroadcast>("error", &Proto_LoginBroadcast::error),
                          member<Proto_LoginBroadcast>("team_id", &Proto_LoginBroadcast::team_id),
                          member<Proto_LoginBroadcast>("team_name", &Proto_LoginBroadcast::team_name),
                          member<Proto_LoginBroadcast>("member_id", &Proto_LoginBroadcast::member_id),
                          member<Proto_LoginBroadcast>("member_name", &Proto_LoginBroadcast::member_name),
                          member<Proto_LoginBroadcast>("lv", &Proto_LoginBroadcast::lv)};
    }
};

// The member's name travels under the key name here, not member_name as in the login record. Key
// lookup forgives letter case only, so a frame with Name fills the field and one with member_name
// leaves it empty.
struct Proto_LogoutBroadcast : SocketBroadcastProtoBase {
    static constexpr const char* ACTION = "logout_broadcast";
    std::string member_id;
    std::string name;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{member<Proto_LogoutBroadcast>("action", &Proto_LogoutBroadcast::action),
                          member<Proto_LogoutBroadcast>("isok", &Proto_LogoutBroadcast::isok),
                          member<Proto_LogoutBroadcast>("error", &Proto_LogoutBroadcast::error),
                          member<Proto_LogoutBroadcast>("member_id", &Proto_LogoutBroadcast::member_id),
                          member<Proto_LogoutBroadcast>("name", &Proto_LogoutBroadcast::name)};
    }
};

// Holds one member's details in flat fields, not as a nested MemberData like the list in
// Proto_JoinTeamRespPush, so each detail needs its own line in the tuple.
struct Proto_JoinTeamBroadcast : SocketBroadcastProtoBase {
    static constexpr const char* ACTION = "join_team_broadcast";
    std::string member_id;
    std::string name;
    std::int32_t lv = 0;
    // Wide enough for values past 2147483647: 1700000000000 is stored here, whereas a 32-bit field
    // would refuse it and fail the record.
    std::int64_t ts = 0;
    std::string avatar;
    std::int64_t lv_update_ts = 0;
    std::string head_frame;
    std::int32_t user_tag = 0;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{
            member<Proto_JoinTeamBroadcast>("action", &Proto_JoinTeamBroadcast::action),
            member<Proto_JoinTeamBroadcast>("isok", &Proto_JoinTeamBroadcast::isok),
            member<Proto_JoinTeamBroadcast>("error", &Proto_JoinTeamBroadcast::error),
            member<Proto_JoinTeamBroadcast>("member_id", &Proto_JoinTeamBroadcast::member_id),
            member<Proto_JoinTeamBroadcast>("name", &Proto_JoinTeamBroadcast::name),
            member<Proto_JoinTeamBroadcast>("lv", &Proto_JoinTeamBroadcast::lv),
            member<Proto_JoinTeamBroadcast>("ts", &Proto_JoinTeamBroadcast::ts),
            member<Proto_JoinTeamBroadcast>("avatar", &Proto_JoinTeamBroadcast::avatar),
            member<Proto_JoinTeamBroadcast>("lv_update_ts", &Proto_JoinTeamBroadcast::lv_update_ts),
            member<Proto_JoinTeamBroadcast>("head_frame", &Proto_JoinTeamBroadcast::head_frame),
            member<Proto_JoinTeamBroadcast>("user_tag", &Proto_JoinTeamBroadcast::user_tag)};
    }
};

// The type name has Request in it but the action does not. Frames are matched by the ACTION text
// alone, so the literal is what must agree with the server.
struct Proto_QuitTeamRequestBroadcast : SocketBroadcastProtoBase {
    static constexpr const char* ACTION = "quit_team_broadcast";
    std::string member_id;
    std::string name;
    // Empty when the key is absent or null, so a handler has to check for an empty id before it
    // looks a member up by it.
    std::string new_mg_member_id;
    std::int64_t ts = 0;
    std::int32_t user_tag = 0;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{
            member<Proto_QuitTeamRequestBroadcast>("action", &Proto_QuitTeamRequestBroadcast::action),
            member<Proto_QuitTeamRequestBroadcast>("isok", &Proto_QuitTeamRequestBroadcast::isok),
            member<Proto_QuitTeamRequestBroadcast>("error", &Proto_QuitTeamRequestBroadcast::error),
            member<Proto_QuitTeamRequestBroadcast>("member_id", &Proto_QuitTeamRequestBroadcast::member_id),
            member<Proto_QuitTeamRequestBroadcast>("name", &Proto_QuitTeamRequestBroadcast::name),
            member<Proto_QuitTeamRequestBroadcast>("new_mg_member_id",
                                                   &Proto_QuitTeamRequestBroadcast::new_mg_member_id),
            member<Proto_QuitTeamRequestBroadcast>("ts", &Proto_QuitTeamRequestBroadcast::ts),
            member<Proto_QuitTeamRequestBroadcast>("user_tag", &Proto_QuitTeamRequestBroadcast::user_tag)};
    }
};

// Has the same members as Proto_LogoutBroadcast, so the fields alone cannot tell a kick from a
// logout; the action, or the C++ type chosen from it, is the only difference. Keep the two as
// separate types, because SocketActionTable also maps each type back to a single action.
struct Proto_KickMemberBroadcast : SocketBroadcastProtoBase {
    static constexpr const char* ACTION = "kick_broadcast";
    std::string member_id;
    std::string name;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{
            member<Proto_KickMemberBroadcast>("action", &Proto_KickMemberBroadcast::action),
            member<Proto_KickMemberBroadcast>("isok", &Proto_KickMemberBroadcast::isok),
            member<Proto_KickMemberBroadcast>("error", &Proto_KickMemberBroadcast::error),
            member<Proto_KickMemberBroadcast>("member_id", &Proto_KickMemberBroadcast::member_id),
            member<Proto_KickMemberBroadcast>("name", &Proto_KickMemberBroadcast::name)};
    }
};

// A key the frame leaves out arrives as the default, not as a mark for unchanged. With only
// member_id and an lv of 12 in the frame, avatar, member_name and head_frame are empty and
// user_tag is 0, so copying all fields over a stored member would wipe those values.
struct Proto_MemberInfoChangedBroadcast : SocketBroadcastProtoBase {
    static constexpr const char* ACTION = "member_info_changed_broadcast";
    std::string member_id;
    std::string member_name;
    std::string avatar;
    std::int32_t lv = 0;
    std::string head_frame;
    std::int32_t user_tag = 0;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{
            member<Proto_MemberInfoChangedBroadcast>("action", &Proto_MemberInfoChangedBroadcast::action),
            member<Proto_MemberInfoChangedBroadcast>("isok", &Proto_MemberInfoChangedBroadcast::isok),
            member<Proto_MemberInfoChangedBroadcast>("error", &Proto_MemberInfoChangedBroadcast::error),
            member<Proto_MemberInfoChangedBroadcast>("member_id",
                                                     &Proto_MemberInfoChangedBroadcast::member_id),
            member<Proto_MemberInfoChangedBroadcast>("member_name",
                                                     &Proto_MemberInfoChangedBroadcast::member_name),
            member<Proto_MemberInfoChangedBroadcast>("avatar", &Proto_MemberInfoChangedBroadcast::avatar),
            member<Proto_MemberInfoChangedBroadcast>("lv", &Proto_MemberInfoChangedBroadcast::lv),
            member<Proto_MemberInfoChangedBroadcast>("head_frame",
                                                     &Proto_MemberInfoChangedBroadcast::head_frame),
            member<Proto_MemberInfoChangedBroadcast>("user_tag",
                                                     &Proto_MemberInfoChangedBroadcast::user_tag)};
    }
};

// Names neither the team nor the member who made the change, so a handler has to take the team
// from its own state.
struct Proto_EditTeamInfoBroadcast : SocketBroadcastProtoBase {
    static constexpr const char* ACTION = "edit_team_info_broadcast";
    std::string des;
    // The reader takes only JSON true or false; 1, 0 or "true" fails the record. An absent key
    // reads as false.
    bool isopen = false;
    std::int32_t min_lv = 0;
    std::int32_t badge = 0;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{member<Proto_EditTeamInfoBroadcast>("action", &Proto_EditTeamInfoBroadcast::action),
                          member<Proto_EditTeamInfoBroadcast>("isok", &Proto_EditTeamInfoBroadcast::isok),
                          member<Proto_EditTeamInfoBroadcast>("error", &Proto_EditTeamInfoBroadcast::error),
                          member<Proto_EditTeamInfoBroadcast>("des", &Proto_EditTeamInfoBroadcast::des),
                          member<Proto_EditTeamInfoBroadcast>("isopen", &Proto_EditTeamInfoBroadcast::isopen),
                          member<Proto_EditTeamInfoBroadcast>("min_lv", &Proto_EditTeamInfoBroadcast::min_lv),
                          member<Proto_EditTeamInfoBroadcast>("badge", &Proto_EditTeamInfoBroadcast::badge)};
    }
};

// Called captain in C++ and manager on the wire; search for both words when tracing this event.
// The action change_manager_push belongs to a separate record, Proto_ChangeCaptainPush, which
// carries none of the ids or names given here.
struct Proto_ChangeCaptainBroadcast : SocketBroadcastProtoBase {
    static constexpr const char* ACTION = "change_manager_broadcast";
    std::string member_id;
    std::string name;
    std::string new_mg_member_id;
    std::string new_mg_name;
    std::int64_t ts = 0;
    // False also when the key is missing, so only true proves that the server set it.
    bool auto_change = false;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{
            member<Proto_ChangeCaptainBroadcast>("action", &Proto_ChangeCaptainBroadcast::action),
            member<Proto_ChangeCaptainBroadcast>("isok", &Proto_ChangeCaptainBroadcast::isok),
            member<Proto_ChangeCaptainBroadcast>("error", &Proto_ChangeCaptainBroadcast::error),
            member<Proto_ChangeCaptainBroadcast>("member_id", &Proto_ChangeCaptainBroadcast::member_id),
            member<Proto_ChangeCaptainBroadcast>("name", &Proto_ChangeCaptainBroadcast::name),
            member<Proto_ChangeCaptainBroadcast>("new_mg_member_id",
                                                 &Proto_ChangeCaptainBroadcast::new_mg_member_id),
            member<Proto_ChangeCaptainBroadcast>("new_mg_name", &Proto_ChangeCaptainBroadcast::new_mg_name),
            member<Proto_ChangeCaptainBroadcast>("ts", &Proto_ChangeCaptainBroadcast::ts),
            member<Proto_ChangeCaptainBroadcast>("auto_change", &Proto_ChangeCaptainBroadcast::auto_change)};
    }
};

// Spells out the sender with from_id and from_name, where the membership records use member_id
// with name or member_name. The avatar, head_frame and user_tag come along in the frame, so a
// handler need not look them up in a member list.
struct Proto_ChatBroadcast : SocketBroadcastProtoBase {
    static constexpr const char* ACTION = "chat_broadcast";
    std::string content;
    std::string from_id;
    std::string from_name;
    std::int64_t ts = 0;
    std::int32_t chat_index = 0;
    std::string avatar;
    std::string head_frame;
    std::int32_t user_tag = 0;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{member<Proto_ChatBroadcast>("action", &Proto_ChatBroadcast::action),
                          member<Proto_ChatBroadcast>("isok", &Proto_ChatBroadcast::isok),
                          member<Proto_ChatBroadcast>("error", &Proto_ChatBroadcast::error),
                          member<Proto_ChatBroadcast>("content", &Proto_ChatBroadcast::content),
                          member<Proto_ChatBroadcast>("from_id", &Proto_ChatBroadcast::from_id),
                          member<Proto_ChatBroadcast>("from_name", &Proto_ChatBroadcast::from_name),
                          member<Proto_ChatBroadcast>("ts", &Proto_ChatBroadcast::ts),
                          member<Proto_ChatBroadcast>("chat_index", &Proto_ChatBroadcast::chat_index),
                          member<Proto_ChatBroadcast>("avatar", &Proto_ChatBroadcast::avatar),
                          member<Proto_ChatBroadcast>("head_frame", &Proto_ChatBroadcast::head_frame),
                          member<Proto_ChatBroadcast>("user_tag", &Proto_ChatBroadcast::user_tag)};
    }
};

// The action has energy_request in it, which the type name leaves out; the frame that reports help
// is Proto_EnergyHelpBroadcast. No request id is among the fields of either, so from_id is the
// identifying field the two share.
struct Proto_EnergyBroadcast : SocketBroadcastProtoBase {
    static constexpr const char* ACTION = "energy_request_broadcast";
    std::string from_id;
    std::string from_name;
    std::int64_t ts = 0;
    std::string avatar;
    std::string head_frame;
    std::int32_t user_tag = 0;
    std::int32_t max_count = 0;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{member<Proto_EnergyBroadcast>("action", &Proto_EnergyBroadcast::action),
                          member<Proto_EnergyBroadcast>("isok", &Proto_EnergyBroadcast::isok),
                          member<Proto_EnergyBroadcast>("error", &Proto_EnergyBroadcast::error),
                          member<Proto_EnergyBroadcast>("from_id", &Proto_EnergyBroadcast::from_id),
                          member<Proto_EnergyBroadcast>("from_name", &Proto_EnergyBroadcast::from_name),
                          member<Proto_EnergyBroadcast>("ts", &Proto_EnergyBroadcast::ts),
                          member<Proto_EnergyBroadcast>("avatar", &Proto_EnergyBroadcast::avatar),
                          member<Proto_EnergyBroadcast>("head_frame", &Proto_EnergyBroadcast::head_frame),
                          member<Proto_EnergyBroadcast>("user_tag", &Proto_EnergyBroadcast::user_tag),
                          member<Proto_EnergyBroadcast>("max_count", &Proto_EnergyBroadcast::max_count)};
    }
};

// Keeps the helpers as eight numbered pairs of flat keys; a JSON array of helpers would not match
// any key here. A helper9 key would be ignored as unknown, so each further slot takes two new
// fields and two new tuple entries.
struct Proto_EnergyHelpBroadcast : SocketBroadcastProtoBase {
    static constexpr const char* ACTION = "energy_help_broadcast";
    std::string from_id;
    std::string from_name;
    // Read from its own key and not worked out from the filled slots: a frame with count 3 and two
    // helper ids gives exactly that.
    std::int32_t count = 0;
    // An unused slot is an empty string, whether its key was absent, null or empty. The id and its
    // name are read separately, so one can be filled without the other.
    std::string helper1;
    std::string helper1_name;
    std::string helper2;
    std::string helper2_name;
    std::string helper3;
    std::string helper3_name;
    std::string helper4;
    std::string helper4_name;
    std::string helper5;
    std::string helper5_name;
    std::string helper6;
    std::string helper6_name;
    std::string helper7;
    std::string helper7_name;
    std::string helper8;
    std::string helper8_name;
    std::int64_t ts = 0;
    std::int32_t max_count = 0;
    std::string_view Action() const override { return ACTION; }
    // Each key is typed by hand next to its pointer and all sixteen slot fields are strings, so
    // pairing the key helper3 with the pointer to helper4 would compile and misfile a helper.
    // Check both halves of each line after an edit.
    static auto JsonMembers() {
        return std::tuple{
            member<Proto_EnergyHelpBroadcast>("action", &Proto_EnergyHelpBroadcast::action),
            member<Proto_EnergyHelpBroadcast>("isok", &Proto_EnergyHelpBroadcast::isok),
            member<Proto_EnergyHelpBroadcast>("error", &Proto_EnergyHelpBroadcast::error),
            member<Proto_EnergyHelpBroadcast>("from_id", &Proto_EnergyHelpBroadcast::from_id),
            member<Proto_EnergyHelpBroadcast>("from_name", &Proto_EnergyHelpBroadcast::from_name),
            member<Proto_EnergyHelpBroadcast>("count", &Proto_EnergyHelpBroadcast::count),
            member<Proto_EnergyHelpBroadcast>("helper1", &Proto_EnergyHelpBroadcast::helper1),
            member<Proto_EnergyHelpBroadcast>("helper1_name", &Proto_EnergyHelpBroadcast::helper1_name),
            member<Proto_EnergyHelpBroadcast>("helper2", &Proto_EnergyHelpBroadcast::helper2),
            member<Proto_EnergyHelpBroadcast>("helper2_name", &Proto_EnergyHelpBroadcast::helper2_name),
            member<Proto_EnergyHelpBroadcast>("helper3", &Proto_EnergyHelpBroadcast::helper3),
            member<Proto_EnergyHelpBroadcast>("helper3_name", &Proto_EnergyHelpBroadcast::helper3_name),
            member<Proto_EnergyHelpBroadcast>("helper4", &Proto_EnergyHelpBroadcast::helper4),
            member<Proto_EnergyHelpBroadcast>("helper4_name", &Proto_EnergyHelpBroadcast::helper4_name),
            member<Proto_EnergyHelpBroadcast>("helper5", &Proto_EnergyHelpBroadcast::helper5),
            member<Proto_EnergyHelpBroadcast>("helper5_name", &Proto_EnergyHelpBroadcast::helper5_name),
            member<Proto_EnergyHelpBroadcast>("helper6", &Proto_EnergyHelpBroadcast::helper6),
            member<Proto_EnergyHelpBroadcast>("helper6_name", &Proto_EnergyHelpBroadcast::helper6_name),
            member<Proto_EnergyHelpBroadcast>("helper7", &Proto_EnergyHelpBroadcast::helper7),
            member<Proto_EnergyHelpBroadcast>("helper7_name", &Proto_EnergyHelpBroadcast::helper7_name),
            member<Proto_EnergyHelpBroadcast>("helper8", &Proto_EnergyHelpBroadcast::helper8),
            member<Proto_EnergyHelpBroadcast>("helper8_name", &Proto_EnergyHelpBroadcast::helper8_name),
            member<Proto_EnergyHelpBroadcast>("ts", &Proto_EnergyHelpBroadcast::ts),
            member<Proto_EnergyHelpBroadcast>("max_count", &Proto_EnergyHelpBroadcast::max_count)};
    }
};

// Sent as iapbox_broadcast, and the same word heads the iapbox_history list in
// Proto_JoinTeamRespPush, whose elements are BattlePassGiftData. That is a separate type, so a
// field added to this record does not appear in the history entries.
struct Proto_BattlePassGiftBroadcast : SocketBroadcastProtoBase {
    static constexpr const char* ACTION = "iapbox_broadcast";
    std::string from_id;
    std::string from_name;
    std::int64_t ts = 0;
    // Stays 0 when the key is absent. A plain comparison with the current time would take that 0
    // as long expired.
    std::int64_t expired_ts = 0;
    std::string box_id;
    bool is_claimed = false;
    // Must arrive as JSON text. An award sent as an object or list fails the record, and text that
    // itself holds structured data is kept as it is, for the handler to take apart.
    std::string award;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{
            member<Proto_BattlePassGiftBroadcast>("action", &Proto_BattlePassGiftBroadcast::action),
            member<Proto_BattlePassGiftBroadcast>("isok", &Proto_BattlePassGiftBroadcast::isok),
            member<Proto_BattlePassGiftBroadcast>("error", &Proto_BattlePassGiftBroadcast::error),
            member<Proto_BattlePassGiftBroadcast>("from_id", &Proto_BattlePassGiftBroadcast::from_id),
            member<Proto_BattlePassGiftBroadcast>("from_name", &Proto_BattlePassGiftBroadcast::from_name),
            member<Proto_BattlePassGiftBroadcast>("ts", &Proto_BattlePassGiftBroadcast::ts),
            member<Proto_BattlePassGiftBroadcast>("expired_ts", &Proto_BattlePassGiftBroadcast::expired_ts),
            member<Proto_BattlePassGiftBroadcast>("box_id", &Proto_BattlePassGiftBroadcast::box_id),
            member<Proto_BattlePassGiftBroadcast>("is_claimed", &Proto_BattlePassGiftBroadcast::is_claimed),
            member<Proto_BattlePassGiftBroadcast>("award", &Proto_BattlePassGiftBroadcast::award)};
    }
};

// Has request_id where the join broadcast has member_id, and lacks head_frame and lv_update_ts, so
// the two cannot share a handler by field name alone.
struct Proto_JoinTeamRequestPush : SocketBroadcastProtoBase {
    static constexpr const char* ACTION = "join_team_request_push";
    std::string request_id;
    std::string name;
    std::int32_t lv = 0;
    std::int64_t ts = 0;
    std::string avatar;
    std::int32_t user_tag = 0;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{
            member<Proto_JoinTeamRequestPush>("action", &Proto_JoinTeamRequestPush::action),
            member<Proto_JoinTeamRequestPush>("isok", &Proto_JoinTeamRequestPush::isok),
            member<Proto_JoinTeamRequestPush>("error", &Proto_JoinTeamRequestPush::error),
            member<Proto_JoinTeamRequestPush>("request_id", &Proto_JoinTeamRequestPush::request_id),
            member<Proto_JoinTeamRequestPush>("name", &Proto_JoinTeamRequestPush::name),
            member<Proto_JoinTeamRequestPush>("lv", &Proto_JoinTeamRequestPush::lv),
            member<Proto_JoinTeamRequestPush>("ts", &Proto_JoinTeamRequestPush::ts),
            member<Proto_JoinTeamRequestPush>("avatar", &Proto_JoinTeamRequestPush::avatar),
            member<Proto_JoinTeamRequestPush>("user_tag", &Proto_JoinTeamRequestPush::user_tag)};
    }
};

// Brings the team's data and four lists in one frame. Reading is all or nothing: ReadRecord fills
// a local copy and gives none if a value, even one deep inside a list element, has the wrong kind,
// so its caller never sees half a team. The price is that one bad chat entry also costs the member
// list.
struct Proto_JoinTeamRespPush : SocketBroadcastProtoBase {
    static constexpr const char* ACTION = "join_team_push";
    std::string member_id;
    std::string team_id;
    std::string team_name;
    std::int32_t badge = 0;
    std::int64_t join_team_ts = 0;
    std::int32_t first_join_team_gold = 0;
    // Elements are read one at a time into a temporary list that replaces the field only at the
    // end. A null element is not skipped but becomes a default item: [a, null, b] gives three
    // entries, the middle one with default fields.
    std::vector<ChatWordsData> chat_history;
    std::vector<EnergyRequestData> energy_request_history;
    // The element type must have JsonMembers() or WireMembers() of its own; the reader calls
    // itself for each element, and a type with neither stops the build at its static_assert.
    std::vector<MemberData> member_list;
    std::vector<BattlePassGiftData> iapbox_history;
    std::int32_t sum_lv = 0;
    std::int32_t min_lv = 0;
    // Comes from its own key and is not the size of member_list, so the two are equal only if the
    // server sends them so.
    std::int32_t member_num = 0;
    bool isopen = false;
    std::int32_t week_help_count = 0;
    std::string des;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{
            member<Proto_JoinTeamRespPush>("action", &Proto_JoinTeamRespPush::action),
            member<Proto_JoinTeamRespPush>("isok", &Proto_JoinTeamRespPush::isok),
            member<Proto_JoinTeamRespPush>("error", &Proto_JoinTeamRespPush::error),
            member<Proto_JoinTeamRespPush>("member_id", &Proto_JoinTeamRespPush::member_id),
            member<Proto_JoinTeamRespPush>("team_id", &Proto_JoinTeamRespPush::team_id),
            member<Proto_JoinTeamRespPush>("team_name", &Proto_JoinTeamRespPush::team_name),
            member<Proto_JoinTeamRespPush>("badge", &Proto_JoinTeamRespPush::badge),
            member<Proto_JoinTeamRespPush>("join_team_ts", &Proto_JoinTeamRespPush::join_team_ts),
            member<Proto_JoinTeamRespPush>("first_join_team_gold",
                                           &Proto_JoinTeamRespPush::first_join_team_gold),
            member<Proto_JoinTeamRespPush>("chat_history", &Proto_JoinTeamRespPush::chat_history),
            member<Proto_JoinTeamRespPush>("energy_request_history",
                                           &Proto_JoinTeamRespPush::energy_request_history),
            member<Proto_JoinTeamRespPush>("member_list", &Proto_JoinTeamRespPush::member_list),
            member<Proto_JoinTeamRespPush>("iapbox_history", &Proto_JoinTeamRespPush::iapbox_history),
            member<Proto_JoinTeamRespPush>("sum_lv", &Proto_JoinTeamRespPush::sum_lv),
            member<Proto_JoinTeamRespPush>("min_lv", &Proto_JoinTeamRespPush::min_lv),
            member<Proto_JoinTeamRespPush>("member_num", &Proto_JoinTeamRespPush::member_num),
            member<Proto_JoinTeamRespPush>("isopen", &Proto_JoinTeamRespPush::isopen),
            member<Proto_JoinTeamRespPush>("week_help_count", &Proto_JoinTeamRespPush::week_help_count),
            member<Proto_JoinTeamRespPush>("des", &Proto_JoinTeamRespPush::des)};
    }
};

// Has no fields of its own: the arrival of the action is the message. The tuple still has to list
// the inherited three, since an isok or error in the frame would otherwise be dropped.
struct Proto_KickRespPush : SocketBroadcastProtoBase {
    static constexpr const char* ACTION = "kick_push";
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{member<Proto_KickRespPush>("action", &Proto_KickRespPush::action),
                          member<Proto_KickRespPush>("isok", &Proto_KickRespPush::isok),
                          member<Proto_KickRespPush>("error", &Proto_KickRespPush::error)};
    }
};

// Differs from Proto_ChangeCaptainBroadcast in content as well as action: no ids or names, but a
// list of RequestJoinTeamData.
struct Proto_ChangeCaptainPush : SocketBroadcastProtoBase {
    static constexpr const char* ACTION = "change_manager_push";
    std::int64_t ts = 0;
    // An empty list, a null and a missing key all leave this vector empty, so emptiness alone does
    // not show that the server sent the list.
    std::vector<RequestJoinTeamData> request_team_history;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{member<Proto_ChangeCaptainPush>("action", &Proto_ChangeCaptainPush::action),
                          member<Proto_ChangeCaptainPush>("isok", &Proto_ChangeCaptainPush::isok),
                          member<Proto_ChangeCaptainPush>("error", &Proto_ChangeCaptainPush::error),
                          member<Proto_ChangeCaptainPush>("ts", &Proto_ChangeCaptainPush::ts),
                          member<Proto_ChangeCaptainPush>("request_team_history",
                                                          &Proto_ChangeCaptainPush::request_team_history)};
    }
};

// Called a broadcast in C++ while its action ends in _push. Neither the type name nor that ending
// decides which record is read; the full action text does.
struct Proto_EnergyListBroadcast : SocketBroadcastProtoBase {
    static constexpr const char* ACTION = "energy_list_push";
    std::vector<EnergyData> energy_list;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{
            member<Proto_EnergyListBroadcast>("action", &Proto_EnergyListBroadcast::action),
            member<Proto_EnergyListBroadcast>("isok", &Proto_EnergyListBroadcast::isok),
            member<Proto_EnergyListBroadcast>("error", &Proto_EnergyListBroadcast::error),
            member<Proto_EnergyListBroadcast>("energy_list", &Proto_EnergyListBroadcast::energy_list)};
    }
};

}  // namespace m3::team
