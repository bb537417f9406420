/*
 * Received rows are decoded into these value types through static lists that pair a key with a
 * field, and the same lists serve for stored copies. A type with fields the client computes has
 * two lists: WireMembers() for what a server sends, and JsonMembers(), which appends the client's
 * own. Decoding by the first leaves client fields at their initial values, so code that ranks or
 * marks rows has to fill them afterwards. Types without such fields have JsonMembers() alone.
 */
#pragma once

// TeamSocketData: the plain records nested in team socket frames (teams, members, search
// rows, notices, rank rows). Fields the client sets itself are marked; a server never sends them.

#include "team/net/SocketJson.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace m3::team {

// Has no client fields, so one list covers both frames and stored copies. The zero start value of
// error_code is what a reader sees if nothing was decoded into it.
struct ErrorInfo {
    std::int32_t error_code = 0;
    std::string opt1;
    static auto JsonMembers() {
        return std::tuple{member<ErrorInfo>("error_code", &ErrorInfo::error_code),
                          member<ErrorInfo>("opt1", &ErrorInfo::opt1)};
    }
};

// No equality operator is declared, so comparing two teams with == does not compile; compare the
// fields that matter.
struct TeamData {
    std::string team_id;
    std::string name;
    std::string des;
    std::int32_t sum_lv = 0;
    std::int32_t week_help_count = 0;
    std::int32_t badge = 0;
    std::int32_t min_lv = 0;
    bool isopen = false;
    std::int32_t member_num = 0;
    std::int64_t join_team_ts = 0;
    // Absent from WireMembers(), so a team decoded by that list keeps 50 whatever the server's own
    // limit; a stored copy does carry it.
    std::int32_t Max = 50;  // client
    // Keep this above JsonMembers(): its return type is deduced from the body, which the compiler
    // must have processed before the call there.
    static auto WireMembers() {
        return std::tuple{member<TeamData>("team_id", &TeamData::team_id),
                          member<TeamData>("name", &TeamData::name),
                          member<TeamData>("des", &TeamData::des),
                          member<TeamData>("sum_lv", &TeamData::sum_lv),
                          member<TeamData>("week_help_count", &TeamData::week_help_count),
                          member<TeamData>("badge", &TeamData::badge),
                          member<TeamData>("min_lv", &TeamData::min_lv),
                          member<TeamData>("isopen", &TeamData::isopen),
                          member<TeamData>("member_num", &TeamData::member_num),
                          member<TeamData>("join_team_ts", &TeamData::join_team_ts)};
    }
    // A stored copy adds the fields the client sets itself.
    static auto JsonMembers() {
        // Wire entries come first and the client's follow, here 10 + 1 = 11. A new server field
        // goes into WireMembers() alone and reaches stored copies through this call; listing it
        // here too would give its key twice.
        return std::tuple_cat(WireMembers(), std::tuple{member<TeamData>("Max", &TeamData::Max)});
    }
};

// One row of a team's member list, where the server's facts and the client's place in the list sit
// side by side.
struct MemberData {
    std::string member_id;
    std::string name;
    std::int32_t lv = 0;
    bool is_mg = false;
    std::int32_t help_count = 0;
    bool is_online = false;
    std::string avatar;
    std::int64_t lv_update_ts = 0;
    std::string head_frame;
    std::int32_t user_tag = 0;
    std::int32_t endless_score = 0;
    // Stays 0 until client code assigns a place, so 0 reads as not ranked yet.
    std::int32_t Rank = 0;         // client
    // Worked out by the client, unlike UserRankData::is_self, which is on that type's wire list.
    bool IsSelf = false;           // client
    std::string ToString() const;  // for logs
    // The defaulted comparison covers every field, the client's included: the same member with
    // Rank 1 in one copy and Rank 2 in the other is unequal. Compare before ranking, or expect a
    // reorder to count as a change.
    bool operator==(const MemberData&) const = default;
    static auto WireMembers() {
        return std::tuple{member<MemberData>("member_id", &MemberData::member_id),
                          member<MemberData>("name", &MemberData::name),
                          member<MemberData>("lv", &MemberData::lv),
                          member<MemberData>("is_mg", &MemberData::is_mg),
                          member<MemberData>("help_count", &MemberData::help_count),
                          member<MemberData>("is_online", &MemberData::is_online),
                          member<MemberData>("avatar", &MemberData::avatar),
                          member<MemberData>("lv_update_ts", &MemberData::lv_update_ts),
                          member<MemberData>("head_frame", &MemberData::head_frame),
                          member<MemberData>("user_tag", &MemberData::user_tag),
                          member<MemberData>("endless_score", &MemberData::endless_score)};
    }
    // A stored copy adds the fields the client sets itself.
    static auto JsonMembers() {
        // Both client fields are stored, giving 11 + 2 = 13 entries. A restored Rank or IsSelf is
        // as old as the copy, so recompute it when the list or the player changes.
        return std::tuple_cat(WireMembers(), std::tuple{member<MemberData>("Rank", &MemberData::Rank),
                                                        member<MemberData>("IsSelf", &MemberData::IsSelf)});
    }
};

// Has the same fields as TeamRecommendData but is a separate type, so rows of one do not convert
// to the other and a field wanted in both must be added twice.
struct SearchTeamData {
    std::string team_id;
    std::string name;
    std::int32_t badge = 0;
    std::int32_t member_num = 0;
    bool is_waiting = false;
    std::int32_t Max = 50;  // client
    // Max takes part too, so a row whose limit was changed differs from a freshly decoded one with
    // the default 50.
    bool operator==(const SearchTeamData&) const = default;
    static auto WireMembers() {
        return std::tuple{member<SearchTeamData>("team_id", &SearchTeamData::team_id),
                          member<SearchTeamData>("name", &SearchTeamData::name),
                          member<SearchTeamData>("badge", &SearchTeamData::badge),
                          member<SearchTeamData>("member_num", &SearchTeamData::member_num),
                          member<SearchTeamData>("is_waiting", &SearchTeamData::is_waiting)};
    }
    // A stored copy adds the fields the client sets itself.
    static auto JsonMembers() {
        // Five wire entries plus Max make six.
        return std::tuple_cat(WireMembers(), std::tuple{member<SearchTeamData>("Max", &SearchTeamData::Max)});
    }
};

// TeamStateServices takes these rows in an optional list, where an empty list and no list mean
// different things.
struct TeamRecommendData {
    std::string team_id;
    std::string name;
    std::int32_t badge = 0;
    std::int32_t member_num = 0;
    bool is_waiting = false;
    std::int32_t Max = 50;  // client
    bool operator==(const TeamRecommendData&) const = default;
    static auto WireMembers() {
        return std::tuple{member<TeamRecommendData>("team_id", &TeamRecommendData::team_id),
                          member<TeamRecommendData>("name", &TeamRecommendData::name),
                          member<TeamRecommendData>("badge", &TeamRecommendData::badge),
                          member<TeamRecommendData>("member_num", &TeamRecommendData::member_num),
                          member<TeamRecommendData>("is_waiting", &TeamRecommendData::is_waiting)};
    }
    // A stored copy adds the fields the client sets itself.
    static auto JsonMembers() {
        // Written out separately from the search row because each list holds pointers into its own
        // struct.
        return std::tuple_cat(WireMembers(),
                              std::tuple{member<TeamRecommendData>("Max", &TeamRecommendData::Max)});
    }
};

// The kind of notice is text, not an enum, so an unfamiliar type decodes without error and has to
// be handled by the code that shows it.
struct TipsData {
    std::string type;
    std::string team_name;
    static auto JsonMembers() {
        return std::tuple{member<TipsData>("type", &TipsData::type),
                          member<TipsData>("team_name", &TipsData::team_name)};
    }
};

// Joins a player's facts with those of the player's team, so one row can be drawn without a second
// lookup.
struct UserRankData {
    std::string member_id;
    std::int32_t lv = 0;
    std::string name;
    std::string team_id;
    std::string team_name;
    std::int32_t badge = 0;
    // Comes from the server here, so client code need not compare ids to find the player's own
    // row.
    bool is_self = false;
    std::string avatar;
    std::string head_frame;
    std::int32_t user_tag = 0;
    std::int32_t endless_score = 0;
    std::string social_id;
    std::int32_t Rank = 0;  // client
    // Rank counts in the comparison, so a row that only moved from place 4 to place 5 is unequal
    // to its earlier copy.
    bool operator==(const UserRankData&) const = default;
    static auto WireMembers() {
        return std::tuple{member<UserRankData>("member_id", &UserRankData::member_id),
                          member<UserRankData>("lv", &UserRankData::lv),
                          member<UserRankData>("name", &UserRankData::name),
                          member<UserRankData>("team_id", &UserRankData::team_id),
                          member<UserRankData>("team_name", &UserRankData::team_name),
                          member<UserRankData>("badge", &UserRankData::badge),
                          member<UserRankData>("is_self", &UserRankData::is_self),
                          member<UserRankData>("avatar", &UserRankData::avatar),
                          member<UserRankData>("head_frame", &UserRankData::head_frame),
                          member<UserRankData>("user_tag", &UserRankData::user_tag),
                          member<UserRankData>("endless_score", &UserRankData::endless_score),
                          member<UserRankData>("social_id", &UserRankData::social_id)};
    }
    // A stored copy adds the fields the client sets itself.
    static auto JsonMembers() {
        // Twelve wire entries plus Rank make 13.
        return std::tuple_cat(WireMembers(), std::tuple{member<UserRankData>("Rank", &UserRankData::Rank)});
    }
};

// The size of the team is member_count here but member_num in TeamData and the search rows; the
// keys differ as well, so the lists cannot be shared.
struct TeamRankData {
    std::string team_id;
    std::int32_t sum_lv = 0;
    std::string name;
    std::int32_t badge = 0;
    std::int32_t member_count = 0;
    std::int32_t Rank = 0;           // client
    // The client's counterpart of Max in the other team rows. Its key is stored exactly as
    // spelled, so changing the string would leave existing stored copies unmatched.
    std::int32_t MemeberTotal = 50;  // client
    bool operator==(const TeamRankData&) const = default;
    static auto WireMembers() {
        return std::tuple{member<TeamRankData>("team_id", &TeamRankData::team_id),
                          member<TeamRankData>("sum_lv", &TeamRankData::sum_lv),
                          member<TeamRankData>("name", &TeamRankData::name),
                          member<TeamRankData>("badge", &TeamRankData::badge),
                          member<TeamRankData>("member_count", &TeamRankData::member_count)};
    }
    // A stored copy adds the fields the client sets itself.
    static auto JsonMembers() {
        // Five wire entries and two client ones make seven; a decoded row has Rank 0 and a total
        // of 50 until the client changes them.
        return std::tuple_cat(WireMembers(),
                              std::tuple{member<TeamRankData>("Rank", &TeamRankData::Rank),
                                         member<TeamRankData>("MemeberTotal", &TeamRankData::MemeberTotal)});
    }
};

// There is no member_id in this row, so matching it to a person has to go through social_id. It
// also has no equality operator.
struct FriendRankData {
    std::int32_t lv = 0;
    std::string name;
    std::string social_id;
    std::int64_t lv_update_ts = 0;
    std::int32_t badge = 0;
    std::string team_id;
    std::string team_name;
    std::int32_t Rank = 0;  // client
    bool IsSelf = false;    // client
    static auto WireMembers() {
        return std::tuple{member<FriendRankData>("lv", &FriendRankData::lv),
                          member<FriendRankData>("name", &FriendRankData::name),
                          member<FriendRankData>("social_id", &FriendRankData::social_id),
                          member<FriendRankData>("lv_update_ts", &FriendRankData::lv_update_ts),
                          member<FriendRankData>("badge", &FriendRankData::badge),
                          member<FriendRankData>("team_id", &FriendRankData::team_id),
                          member<FriendRankData>("team_name", &FriendRankData::team_name)};
    }
    // A stored copy adds the fields the client sets itself.
    static auto JsonMembers() {
        // Seven wire entries plus Rank and IsSelf make nine.
        return std::tuple_cat(WireMembers(),
                              std::tuple{member<FriendRankData>("Rank", &FriendRankData::Rank),
                                         member<FriendRankData>("IsSelf", &FriendRankData::IsSelf)});
    }
};

}  // namespace m3::team
