/*
 * Declares plain data records that tie an action string on the wire to typed fields. In each
 * record ACTION names the frame, Action() gives the same text through a base reference, and
 * JsonMembers() pairs every JSON key with the field that holds its value. The outcome sits in the
 * isok and error members inherited from SocketProtoRespBase, except that the create-team record
 * has an error field of its own. The records with ranked lists also have a Format method, which is
 * to be called once the list has been filled, because it numbers entries by their position.
 */
#pragma once

// SocketReplies: the records of the team server's answers, one per request kind that
// expects one. Lists a new record holds are empty.

#include "team/net/ChatData.h"
#include "team/net/SocketProtoRespBase.h"
#include "team/net/TeamSocketData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace m3::team {

// The smallest record with a payload, and the pattern the others follow: a constant, the fields,
// the accessor and the member table.
struct Proto_PingResp : SocketProtoRespBase {
    // Static, so the text can be read without an instance. This one is "pong" and has no "_resp"
    // ending, so an action string cannot be derived from a type name by rule.
    static constexpr const char* ACTION = "pong";
    // 64 bits wide, so values above 2147483647 fit.
    std::int64_t ts = 0;
    // The returned view points at a string literal, which lives as long as the program, so it may
    // outlive the record.
    std::string_view Action() const override { return ACTION; }
    // The table must name the inherited members too, because the base class has no table of its
    // own to merge in. A field left out here has no JSON key, so code driven by the table would
    // leave it at its default.
    static auto JsonMembers() {
        // The record type is given explicitly because &Proto_PingResp::action has the type of a
        // pointer into SocketProtoRespBase, the class that declares the field. The result is a
        // tuple and not an array, as the field types differ.
        return std::tuple{member<Proto_PingResp>("action", &Proto_PingResp::action),
                          member<Proto_PingResp>("isok", &Proto_PingResp::isok),
                          member<Proto_PingResp>("error", &Proto_PingResp::error),
                          member<Proto_PingResp>("ts", &Proto_PingResp::ts)};
    }
};

// The widest answer: one frame brings the player's identity in the team, the histories, the member
// list and the timing values. Several fields recur in Proto_JoinTeamResp and Proto_ChangeTeamResp,
// but the three records share no common struct, so a change to a shared field has to be made in
// each of them.
struct Proto_LoginSocketResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "login_resp";
    std::string team_id;
    std::string team_name;
    std::int32_t badge = 0;
    std::string member_id;
    std::string member_name;
    // Each history is a separate list with its own element type. Nothing in this record merges
    // them or puts them in one common order.
    std::vector<ChatWordsData> chat_history;
    std::vector<EnergyRequestData> energy_request_history;
    // Only the log-in answer has this list; the join and change answers carry the other four
    // histories without it.
    std::vector<RequestJoinTeamData> request_team_history;
    std::vector<EventTeamData> event_history;
    // The key says iapbox while the element type says BattlePassGift. The key is the wire name, so
    // renaming the field must leave the string in the table alone.
    std::vector<BattlePassGiftData> iapbox_history;
    std::vector<TipsData> tips;
    // The same element type as member_info in Proto_TeamInfoResp, but this record has no Format,
    // so Rank and IsSelf are not worked out for these entries by a method here.
    std::vector<MemberData> member_list;
    std::int64_t cur_ts = 0;
    std::int32_t joined_team_count = 0;
    std::string avatar;
    std::vector<EnergyData> energy_list;
    std::int32_t head_frame = 0;
    std::int64_t join_team_ts = 0;
    std::int32_t user_tag = 0;
    std::int64_t energy_request_cd = 0;
    // Proto_EnergyResp has a similar field under the shorter key left_time; the two keys are not
    // interchangeable.
    std::int64_t energy_request_left_time = 0;
    std::string_view Action() const override { return ACTION; }
    // The entries follow the declaration order of the fields, after the three inherited ones.
    // Keeping both lists in step makes a forgotten field easy to spot.
    static auto JsonMembers() {
        return std::tuple{
            member<Proto_LoginSocketResp>("action", &Proto_LoginSocketResp::action),
            member<Proto_LoginSocketResp>("isok", &Proto_LoginSocketResp::isok),
            member<Proto_LoginSocketResp>("error", &Proto_LoginSocketResp::error),
            member<Proto_LoginSocketResp>("team_id", &Proto_LoginSocketResp::team_id),
            member<Proto_LoginSocketResp>("team_name", &Proto_LoginSocketResp::team_name),
            member<Proto_LoginSocketResp>("badge", &Proto_LoginSocketResp::badge),
            member<Proto_LoginSocketResp>("member_id", &Proto_LoginSocketResp::member_id),
            member<Proto_LoginSocketResp>("member_name", &Proto_LoginSocketResp::member_name),
            member<Proto_LoginSocketResp>("chat_history", &Proto_LoginSocketResp::chat_history),
            member<Proto_LoginSocketResp>("energy_request_history",
                                          &Proto_LoginSocketResp::energy_request_history),
            member<Proto_LoginSocketResp>("request_team_history",
                                          &Proto_LoginSocketResp::request_team_history),
            member<Proto_LoginSocketResp>("event_history", &Proto_LoginSocketResp::event_history),
            member<Proto_LoginSocketResp>("iapbox_history", &Proto_LoginSocketResp::iapbox_history),
            member<Proto_LoginSocketResp>("tips", &Proto_LoginSocketResp::tips),
            member<Proto_LoginSocketResp>("member_list", &Proto_LoginSocketResp::member_list),
            member<Proto_LoginSocketResp>("cur_ts", &Proto_LoginSocketResp::cur_ts),
            member<Proto_LoginSocketResp>("joined_team_count", &Proto_LoginSocketResp::joined_team_count),
            member<Proto_LoginSocketResp>("avatar", &Proto_LoginSocketResp::avatar),
            member<Proto_LoginSocketResp>("energy_list", &Proto_LoginSocketResp::energy_list),
            member<Proto_LoginSocketResp>("head_frame", &Proto_LoginSocketResp::head_frame),
            member<Proto_LoginSocketResp>("join_team_ts", &Proto_LoginSocketResp::join_team_ts),
            member<Proto_LoginSocketResp>("user_tag", &Proto_LoginSocketResp::user_tag),
            member<Proto_LoginSocketResp>("energy_request_cd", &Proto_LoginSocketResp::energy_request_cd),
            member<Proto_LoginSocketResp>("energy_request_left_time",
                                          &Proto_LoginSocketResp::energy_request_left_time)};
    }
};

// Carries no data of its own: isok and error are the whole result. ErrorCode() gives 0 both when
// there is no error and when the error holds code 0, so HasError() is the call that tells these
// apart.
struct Proto_LogoutSocketResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "logout_resp";
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        // Even a record without fields needs these entries, since isok starts as false and an
        // answer that never gets it set counts as failed.
        return std::tuple{member<Proto_LogoutSocketResp>("action", &Proto_LogoutSocketResp::action),
                          member<Proto_LogoutSocketResp>("isok", &Proto_LogoutSocketResp::isok),
                          member<Proto_LogoutSocketResp>("error", &Proto_LogoutSocketResp::error)};
    }
};

// Differs from its neighbours in the type of error: here the key holds a plain number, not an
// ErrorInfo.
struct Proto_CreateTeamResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "create_team_resp";
    std::string team_id;
    std::string member_id;
    // Hides the base member of the same name. HasError() and ErrorCode() are base-class code and
    // look at the base's optional, not at this integer, so code that handles this record reads the
    // field directly. For example, "error": 12 belongs here as the value 12.
    std::int32_t error = 0;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        // &Proto_CreateTeamResp::error resolves to the integer declared in this struct, because
        // name lookup finds it before the inherited optional.
        return std::tuple{member<Proto_CreateTeamResp>("action", &Proto_CreateTeamResp::action),
                          member<Proto_CreateTeamResp>("isok", &Proto_CreateTeamResp::isok),
                          member<Proto_CreateTeamResp>("team_id", &Proto_CreateTeamResp::team_id),
                          member<Proto_CreateTeamResp>("member_id", &Proto_CreateTeamResp::member_id),
                          member<Proto_CreateTeamResp>("error", &Proto_CreateTeamResp::error)};
    }
};

// Pairs one team's data with its members. The list is raw after reading; Format adds the values
// that depend on who is looking at it.
struct Proto_TeamInfoResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "team_info_resp";
    // A single nested record and not a list, so it exists, with its defaults, even when the answer
    // brought nothing for it.
    TeamData team_info;
    // For the ids "a", "b", "c" and the player's id "b", Format gives the ranks 1, 2, 3 and sets
    // IsSelf on the second entry alone. A second call gives the same result, because both fields
    // are overwritten.
    std::vector<MemberData> member_info;
    std::string_view Action() const override { return ACTION; }
    // Rank from the list order; IsSelf for the entry with the player's member id.
    void Format(const std::string& myMemberId);
    static auto JsonMembers() {
        return std::tuple{member<Proto_TeamInfoResp>("action", &Proto_TeamInfoResp::action),
                          member<Proto_TeamInfoResp>("isok", &Proto_TeamInfoResp::isok),
                          member<Proto_TeamInfoResp>("error", &Proto_TeamInfoResp::error),
                          member<Proto_TeamInfoResp>("team_info", &Proto_TeamInfoResp::team_info),
                          member<Proto_TeamInfoResp>("member_info", &Proto_TeamInfoResp::member_info)};
    }
};

// The result list uses the key team_list_info, as Proto_TeamRecommendResp does, but with another
// element type. The action string therefore has to be known before the list can be read.
struct Proto_SearchTeamResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "search_team_resp";
    std::vector<SearchTeamData> team_list_info;
    // Starts as false, so a new record does not claim that the results are complete.
    bool is_end = false;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{
            member<Proto_SearchTeamResp>("action", &Proto_SearchTeamResp::action),
            member<Proto_SearchTeamResp>("isok", &Proto_SearchTeamResp::isok),
            member<Proto_SearchTeamResp>("error", &Proto_SearchTeamResp::error),
            member<Proto_SearchTeamResp>("team_list_info", &Proto_SearchTeamResp::team_list_info),
            member<Proto_SearchTeamResp>("is_end", &Proto_SearchTeamResp::is_end)};
    }
};

// Unlike the search answer it has no is_end flag, so the list is all that this record says about
// the extent of the results.
struct Proto_TeamRecommendResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "recommend_team_resp";
    // Elements are TeamRecommendData, not SearchTeamData; code written for one list does not
    // compile against the other without a template.
    std::vector<TeamRecommendData> team_list_info;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{
            member<Proto_TeamRecommendResp>("action", &Proto_TeamRecommendResp::action),
            member<Proto_TeamRecommendResp>("isok", &Proto_TeamRecommendResp::isok),
            member<Proto_TeamRecommendResp>("error", &Proto_TeamRecommendResp::error),
            member<Proto_TeamRecommendResp>("team_list_info", &Proto_TeamRecommendResp::team_list_info)};
    }
};

// Holds the team's state along with the result of joining, in fields that largely match the log-in
// answer, so both can supply the same kinds of lists.
struct Proto_JoinTeamResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "join_team_resp";
    // Independent of isok: the record can hold a successful answer with this flag set, so a reader
    // has to look at both before treating the team fields as filled.
    bool is_waiting = false;
    std::string member_id;
    std::string team_id;
    std::string team_name;
    std::int32_t badge = 0;
    std::int64_t join_team_ts = 0;
    // The one field that Proto_ChangeTeamResp does not have; apart from it the two records declare
    // the same fields.
    std::int32_t first_join_team_gold = 0;
    std::vector<ChatWordsData> chat_history;
    std::vector<EnergyRequestData> energy_request_history;
    std::vector<EventTeamData> event_history;
    std::vector<BattlePassGiftData> iapbox_history;
    std::int32_t sum_lv = 0;
    std::int32_t min_lv = 0;
    std::int32_t member_num = 0;
    bool isopen = false;
    std::int32_t week_help_count = 0;
    std::string des;
    // Declared last here but ahead of sum_lv in Proto_ChangeTeamResp. Fields are tied to keys by
    // name, so this difference in position does not change which value goes where.
    std::vector<MemberData> member_list;
    std::string_view Action() const override { return ACTION; }
    // Each entry repeats the field name as a string. The compiler checks the pointer but not the
    // text, so a misspelt key would still build and simply not match the frame.
    static auto JsonMembers() {
        return std::tuple{
            member<Proto_JoinTeamResp>("action", &Proto_JoinTeamResp::action),
            member<Proto_JoinTeamResp>("isok", &Proto_JoinTeamResp::isok),
            member<Proto_JoinTeamResp>("error", &Proto_JoinTeamResp::error),
            member<Proto_JoinTeamResp>("is_waiting", &Proto_JoinTeamResp::is_waiting),
            member<Proto_JoinTeamResp>("member_id", &Proto_JoinTeamResp::member_id),
            member<Proto_JoinTeamResp>("team_id", &Proto_JoinTeamResp::team_id),
            member<Proto_JoinTeamResp>("team_name", &Proto_JoinTeamResp::team_name),
            member<Proto_JoinTeamResp>("badge", &Proto_JoinTeamResp::badge),
            member<Proto_JoinTeamResp>("join_team_ts", &Proto_JoinTeamResp::join_team_ts),
            member<Proto_JoinTeamResp>("first_join_team_gold", &Proto_JoinTeamResp::first_join_team_gold),
            member<Proto_JoinTeamResp>("chat_history", &Proto_JoinTeamResp::chat_history),
            member<Proto_JoinTeamResp>("energy_request_history", &Proto_JoinTeamResp::energy_request_history),
            member<Proto_JoinTeamResp>("event_history", &Proto_JoinTeamResp::event_history),
            member<Proto_JoinTeamResp>("iapbox_history", &Proto_JoinTeamResp::iapbox_history),
            member<Proto_JoinTeamResp>("sum_lv", &Proto_JoinTeamResp::sum_lv),
            member<Proto_JoinTeamResp>("min_lv", &Proto_JoinTeamResp::min_lv),
            member<Proto_JoinTeamResp>("member_num", &Proto_JoinTeamResp::member_num),
            member<Proto_JoinTeamResp>("isopen", &Proto_JoinTeamResp::isopen),
            member<Proto_JoinTeamResp>("week_help_count", &Proto_JoinTeamResp::week_help_count),
            member<Proto_JoinTeamResp>("des", &Proto_JoinTeamResp::des),
            member<Proto_JoinTeamResp>("member_list", &Proto_JoinTeamResp::member_list)};
    }
};

// Reports only success or failure. It names neither the applicant nor the decision, so those have
// to come from the request it answers.
struct Proto_JoinTeamAnswerResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "join_team_answer_resp";
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{member<Proto_JoinTeamAnswerResp>("action", &Proto_JoinTeamAnswerResp::action),
                          member<Proto_JoinTeamAnswerResp>("isok", &Proto_JoinTeamAnswerResp::isok),
                          member<Proto_JoinTeamAnswerResp>("error", &Proto_JoinTeamAnswerResp::error)};
    }
};

// Near twin of Proto_JoinTeamResp, kept as a separate type because its action differs and it has
// no first_join_team_gold. It derives straight from the common base, so it cannot be passed where
// the join record is expected.
struct Proto_ChangeTeamResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "change_team_resp";
    // Has the same role next to isok as in the join answer: two flags, read separately, both false
    // in a new record.
    bool is_waiting = false;
    std::string member_id;
    std::string team_id;
    std::string team_name;
    std::int32_t badge = 0;
    std::int64_t join_team_ts = 0;
    // The four histories and member_list have the same element types as in the join answer, so
    // code that takes these vectors can serve both records.
    std::vector<ChatWordsData> chat_history;
    std::vector<EnergyRequestData> energy_request_history;
    std::vector<EventTeamData> event_history;
    std::vector<BattlePassGiftData> iapbox_history;
    std::vector<MemberData> member_list;
    std::int32_t sum_lv = 0;
    std::int32_t min_lv = 0;
    std::int32_t member_num = 0;
    bool isopen = false;
    std::int32_t week_help_count = 0;
    std::string des;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{
            member<Proto_ChangeTeamResp>("action", &Proto_ChangeTeamResp::action),
            member<Proto_ChangeTeamResp>("isok", &Proto_ChangeTeamResp::isok),
            member<Proto_ChangeTeamResp>("error", &Proto_ChangeTeamResp::error),
            member<Proto_ChangeTeamResp>("is_waiting", &Proto_ChangeTeamResp::is_waiting),
            member<Proto_ChangeTeamResp>("member_id", &Proto_ChangeTeamResp::member_id),
            member<Proto_ChangeTeamResp>("team_id", &Proto_ChangeTeamResp::team_id),
            member<Proto_ChangeTeamResp>("team_name", &Proto_ChangeTeamResp::team_name),
            member<Proto_ChangeTeamResp>("badge", &Proto_ChangeTeamResp::badge),
            member<Proto_ChangeTeamResp>("join_team_ts", &Proto_ChangeTeamResp::join_team_ts),
            member<Proto_ChangeTeamResp>("chat_history", &Proto_ChangeTeamResp::chat_history),
            member<Proto_ChangeTeamResp>("energy_request_history",
                                         &Proto_ChangeTeamResp::energy_request_history),
            member<Proto_ChangeTeamResp>("event_history", &Proto_ChangeTeamResp::event_history),
            member<Proto_ChangeTeamResp>("iapbox_history", &Proto_ChangeTeamResp::iapbox_history),
            member<Proto_ChangeTeamResp>("member_list", &Proto_ChangeTeamResp::member_list),
            member<Proto_ChangeTeamResp>("sum_lv", &Proto_ChangeTeamResp::sum_lv),
            member<Proto_ChangeTeamResp>("min_lv", &Proto_ChangeTeamResp::min_lv),
            member<Proto_ChangeTeamResp>("member_num", &Proto_ChangeTeamResp::member_num),
            member<Proto_ChangeTeamResp>("isopen", &Proto_ChangeTeamResp::isopen),
            member<Proto_ChangeTeamResp>("week_help_count", &Proto_ChangeTeamResp::week_help_count),
            member<Proto_ChangeTeamResp>("des", &Proto_ChangeTeamResp::des)};
    }
};

// Has no team fields to overwrite the old ones with, so whatever is held about the former team has
// to be cleared by the code that handles this answer.
struct Proto_QuitTeamResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "quit_team_resp";
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{member<Proto_QuitTeamResp>("action", &Proto_QuitTeamResp::action),
                          member<Proto_QuitTeamResp>("isok", &Proto_QuitTeamResp::isok),
                          member<Proto_QuitTeamResp>("error", &Proto_QuitTeamResp::error)};
    }
};

struct Proto_EditTeamResp : SocketProtoRespBase {
    // The wire name contains "info" though the type name does not; this string is the one to
    // search for in a log of frames.
    static constexpr const char* ACTION = "edit_team_info_resp";
    std::string_view Action() const override { return ACTION; }
    // The edited values are not sent back. A full, current set of team data is what
    // Proto_TeamInfoResp carries.
    static auto JsonMembers() {
        return std::tuple{member<Proto_EditTeamResp>("action", &Proto_EditTeamResp::action),
                          member<Proto_EditTeamResp>("isok", &Proto_EditTeamResp::isok),
                          member<Proto_EditTeamResp>("error", &Proto_EditTeamResp::error)};
    }
};

// Does not say which member was removed, so the handler needs the id from the request.
struct Proto_KickMemberResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "kick_resp";
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{member<Proto_KickMemberResp>("action", &Proto_KickMemberResp::action),
                          member<Proto_KickMemberResp>("isok", &Proto_KickMemberResp::isok),
                          member<Proto_KickMemberResp>("error", &Proto_KickMemberResp::error)};
    }
};

struct Proto_ChangeCaptainResp : SocketProtoRespBase {
    // The wire calls this role "manager" while the type says captain. Both words stand for one
    // operation here, and only the string is seen by the server.
    static constexpr const char* ACTION = "change_manager_resp";
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{member<Proto_ChangeCaptainResp>("action", &Proto_ChangeCaptainResp::action),
                          member<Proto_ChangeCaptainResp>("isok", &Proto_ChangeCaptainResp::isok),
                          member<Proto_ChangeCaptainResp>("error", &Proto_ChangeCaptainResp::error)};
    }
};

// Separate from Proto_SetMemberNameResp: the two have equal members but different action strings,
// and the action is what tells the frames apart.
struct Proto_SetMemberInfoResp : SocketProtoRespBase {
    // Begins with "update" and not "set", unlike the type name, so it must not be rebuilt from
    // that name.
    static constexpr const char* ACTION = "update_member_info_resp";
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{member<Proto_SetMemberInfoResp>("action", &Proto_SetMemberInfoResp::action),
                          member<Proto_SetMemberInfoResp>("isok", &Proto_SetMemberInfoResp::isok),
                          member<Proto_SetMemberInfoResp>("error", &Proto_SetMemberInfoResp::error)};
    }
};

// The accepted name is not part of the answer; the one sent in the request is the one to keep on
// success.
struct Proto_SetMemberNameResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "set_member_name_resp";
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{member<Proto_SetMemberNameResp>("action", &Proto_SetMemberNameResp::action),
                          member<Proto_SetMemberNameResp>("isok", &Proto_SetMemberNameResp::isok),
                          member<Proto_SetMemberNameResp>("error", &Proto_SetMemberNameResp::error)};
    }
};

// Acknowledges a chat request without returning the message, so there is no text or id here to add
// to a chat list.
struct Proto_ChatResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "chat_resp";
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{member<Proto_ChatResp>("action", &Proto_ChatResp::action),
                          member<Proto_ChatResp>("isok", &Proto_ChatResp::isok),
                          member<Proto_ChatResp>("error", &Proto_ChatResp::error)};
    }
};

// Besides the outcome it carries one number, so a reader can take left_time from this answer
// instead of from the log-in record.
struct Proto_EnergyResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "energy_request_resp";
    // Stays 0 in a new record, so 0 alone does not show that the server sent a value.
    std::int64_t left_time = 0;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{member<Proto_EnergyResp>("action", &Proto_EnergyResp::action),
                          member<Proto_EnergyResp>("isok", &Proto_EnergyResp::isok),
                          member<Proto_EnergyResp>("error", &Proto_EnergyResp::error),
                          member<Proto_EnergyResp>("left_time", &Proto_EnergyResp::left_time)};
    }
};

// Confirms the help only. It brings no updated EnergyRequestData, so the helper fields that
// IsHelped searches are not refreshed by this answer.
struct Proto_EnergyHelpResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "energy_help_resp";
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{member<Proto_EnergyHelpResp>("action", &Proto_EnergyHelpResp::action),
                          member<Proto_EnergyHelpResp>("isok", &Proto_EnergyHelpResp::isok),
                          member<Proto_EnergyHelpResp>("error", &Proto_EnergyHelpResp::error)};
    }
};

// Holds two flags with nearly equal names, isok and is_ok, which are separate keys and separate
// fields.
struct Proto_CheckBattlePassGiftResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "check_iap_box_resp";
    // The check's own result. The inherited isok tells whether the request itself succeeded, so
    // isok true with is_ok false is a valid answer and not a failure.
    bool is_ok = false;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{
            member<Proto_CheckBattlePassGiftResp>("action", &Proto_CheckBattlePassGiftResp::action),
            member<Proto_CheckBattlePassGiftResp>("isok", &Proto_CheckBattlePassGiftResp::isok),
            member<Proto_CheckBattlePassGiftResp>("error", &Proto_CheckBattlePassGiftResp::error),
            member<Proto_CheckBattlePassGiftResp>("is_ok", &Proto_CheckBattlePassGiftResp::is_ok)};
    }
};

// Returns the box id with the award, so the answer can be matched to its box without looking back
// at the request.
struct Proto_ClaimBattlePassGiftResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "claim_iap_box_resp";
    std::string box_id;
    // Kept as the text received; this record does not split or interpret it.
    std::string award;
    std::string_view Action() const override { return ACTION; }
    static auto JsonMembers() {
        return std::tuple{
            member<Proto_ClaimBattlePassGiftResp>("action", &Proto_ClaimBattlePassGiftResp::action),
            member<Proto_ClaimBattlePassGiftResp>("isok", &Proto_ClaimBattlePassGiftResp::isok),
            member<Proto_ClaimBattlePassGiftResp>("error", &Proto_ClaimBattlePassGiftResp::error),
            member<Proto_ClaimBattlePassGiftResp>("box_id", &Proto_ClaimBattlePassGiftResp::box_id),
            member<Proto_ClaimBattlePassGiftResp>("award", &Proto_ClaimBattlePassGiftResp::award)};
    }
};

// The first of three rank records that share the key rank_info with different element types. Its
// rows get a Rank but no IsSelf mark, as Format takes no id to compare with.
struct Proto_UserRankResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "user_rank_resp";
    // The order of the rows is the ranking itself, so sorting or filtering before Format changes
    // the numbers: with the first row removed, the former second row gets rank 1.
    std::vector<UserRankData> rank_info;
    std::string_view Action() const override { return ACTION; }
    void Format();  // Rank from the list order
    static auto JsonMembers() {
        return std::tuple{member<Proto_UserRankResp>("action", &Proto_UserRankResp::action),
                          member<Proto_UserRankResp>("isok", &Proto_UserRankResp::isok),
                          member<Proto_UserRankResp>("error", &Proto_UserRankResp::error),
                          member<Proto_UserRankResp>("rank_info", &Proto_UserRankResp::rank_info)};
    }
};

// Same shape as the user ranking, but a row stands for a team, so its elements are TeamRankData
// and cannot be mixed with the user rows.
struct Proto_TeamRankResp : SocketProtoRespBase {
    static constexpr const char* ACTION = "team_rank_resp";
    std::vector<TeamRankData> rank_info;
    std::string_view Action() const override { return ACTION; }
    // Takes Rank from the list order, starting at 1; an empty list is left empty.
    void Format();
    static auto JsonMembers() {
        return std::tuple{member<Proto_TeamRankResp>("action", &Proto_TeamRankResp::action),
                          member<Proto_TeamRankResp>("isok", &Proto_TeamRankResp::isok),
                          member<Proto_TeamRankResp>("error", &Proto_TeamRankResp::error),
                          member<Proto_TeamRankResp>("rank_info", &Proto_TeamRankResp::rank_info)};
    }
};

// Marks the player by social id, whereas Proto_TeamInfoResp uses the member id. The two kinds of
// id must not be swapped when calling Format.
struct Proto_FriendRankResp : SocketProtoRespBase {
    // Plural "friends" on the wire, singular in the type name.
    static constexpr const char* ACTION = "friends_rank_resp";
    std::vector<FriendRankData> rank_info;
    std::string_view Action() const override { return ACTION; }
    // Rank from the list order; IsSelf for the row with the stored social id.
    void Format(const std::string& mySocialId);
    // Lists only what the frame itself brings at the top level; Rank and IsSelf belong to the rows
    // and are set afterwards by Format.
    static auto JsonMembers() {
        return std::tuple{member<Proto_FriendRankResp>("action", &Proto_FriendRankResp::action),
                          member<Proto_FriendRankResp>("isok", &Proto_FriendRankResp::isok),
                          member<Proto_FriendRankResp>("error", &Proto_FriendRankResp::error),
                          member<Proto_FriendRankResp>("rank_info", &Proto_FriendRankResp::rank_info)};
    }
};

}  // namespace m3::team
