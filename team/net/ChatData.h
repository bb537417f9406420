/*
 * Lists the members of each chat entry as tuples of name and member pointer, in two shapes:
 * WireMembers for what the server sends and JsonMembers for the stored copy, which adds values
 * that only the client sets. An entry type derives from ChatData, names its kind through InfoType
 * and joins the shared header tuple to its own members. Tuple order is member order, and a field
 * that is in no tuple is in neither shape. The list of received lives stands apart from the
 * entries and has a single shape.
 */
#pragma once

// ChatData: the chat entries of a team (words, life requests, join requests, team
// events, gift boxes) and the list of lives received.

#include "team/net/SocketJson.h"

#include "net/api/EmailInfo.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3::team {

// What InfoType() answers for an entry. The value is in neither member list, so a reader has to
// know the concrete type before it reads an entry. None is returned by no entry type below.
enum class TeamChatDataInfoType : std::int32_t {
    None = 0,
    ChatWords = 1,
    Life = 2,
    RequestJoin = 3,
    JoinOrLeaveTeam = 4,
    BattlePassGift = 5
};
// Goes into stored copies through StoredHeader, so keep the existing values as they are when
// adding one.
enum class TeamChatDataUserType : std::int32_t { None = 0, Other = 1, My = 2 };

const char* InfoTypeName(TeamChatDataInfoType type);
const char* UserTypeName(TeamChatDataUserType type);

// The base of every chat entry. Entries are shared: the chat list and its widgets hold the same
// objects, so a change in place shows everywhere once announced.
struct ChatData {
    // Virtual, so an entry can be deleted through a ChatData pointer; being polymorphic also lets
    // dynamic_pointer_cast pick one kind out of a mixed list.
    virtual ~ChatData() = default;
    std::int64_t ts = 0;
    std::string avatar;
    std::string from_id;
    std::string from_name;
    std::string head_frame;
    std::int32_t user_tag = 0;
    // Not part of WireHeader, so an entry just read from the server stays at None until the client
    // sets it.
    TeamChatDataUserType UserType = TeamChatDataUserType::None;  // client

    virtual std::string ToString() const;  // for logs
    virtual TeamChatDataInfoType InfoType() const = 0;

    // The members every entry starts with: as the server sends them, and as a stored copy keeps
    // them (with the client's user type).
    template <class Owner>
    static auto WireHeader() {
        // The pointers are to ChatData's members but are bound to Owner, the concrete entry, so
        // one list serves every entry type and can be joined to that type's own members.
        return std::tuple{member<Owner>("ts", &ChatData::ts),
                          member<Owner>("avatar", &ChatData::avatar),
                          member<Owner>("from_id", &ChatData::from_id),
                          member<Owner>("from_name", &ChatData::from_name),
                          member<Owner>("head_frame", &ChatData::head_frame),
                          member<Owner>("user_tag", &ChatData::user_tag)};
    }
    template <class Owner>
    static auto StoredHeader() {
        // The user type comes seventh, after the six wire members and before whatever the concrete
        // entry adds.
        return std::tuple_cat(WireHeader<Owner>(),
                              std::tuple{member<Owner>("UserType", &ChatData::UserType)});
    }

protected:
    // Construction and copying are protected so that a bare ChatData cannot be copied out of an
    // entry, which would cut off the derived part. Concrete entries remain copyable, which the
    // team state relies on when it copies login history into shared objects.
    ChatData() = default;
    ChatData(const ChatData&) = default;
    ChatData& operator=(const ChatData&) = default;
};

struct ChatWordsData : ChatData {
    std::string content;
    std::int32_t chat_index = 0;
    TeamChatDataInfoType InfoType() const override { return TeamChatDataInfoType::ChatWords; }
    // Used by both shapes below, so a field added here enters the wire and the stored form
    // together. The other entry types follow the same pattern.
    static auto OwnMembers() {
        return std::tuple{member<ChatWordsData>("content", &ChatWordsData::content),
                          member<ChatWordsData>("chat_index", &ChatWordsData::chat_index)};
    }
    static auto WireMembers() { return std::tuple_cat(WireHeader<ChatWordsData>(), OwnMembers()); }
    static auto JsonMembers() { return std::tuple_cat(StoredHeader<ChatWordsData>(), OwnMembers()); }
};

// A request for lives with eight numbered helper slots, each an id and a name in flat members
// rather than an array. A slot without a helper is a pair of empty strings by default.
struct EnergyRequestData : ChatData {
    std::int32_t count = 0;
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
    // Missing from WireMembers, so reading a server message leaves it at 5 unless the client
    // changes it; the stored copy does keep it.
    std::int32_t TotalLifeCount = 5;  // client
    std::int32_t max_count = 0;
    TeamChatDataInfoType InfoType() const override { return TeamChatDataInfoType::Life; }
    bool IsHelped(const std::string& memberId) const;
    // A further helper slot needs two fields above and two rows here. A field without a row still
    // compiles but is neither read nor written.
    static auto OwnMembers() {
        return std::tuple{member<EnergyRequestData>("count", &EnergyRequestData::count),
                          member<EnergyRequestData>("helper1", &EnergyRequestData::helper1),
                          member<EnergyRequestData>("helper1_name", &EnergyRequestData::helper1_name),
                          member<EnergyRequestData>("helper2", &EnergyRequestData::helper2),
                          member<EnergyRequestData>("helper2_name", &EnergyRequestData::helper2_name),
                          member<EnergyRequestData>("helper3", &EnergyRequestData::helper3),
                          member<EnergyRequestData>("helper3_name", &EnergyRequestData::helper3_name),
                          member<EnergyRequestData>("helper4", &EnergyRequestData::helper4),
                          member<EnergyRequestData>("helper4_name", &EnergyRequestData::helper4_name),
                          member<EnergyRequestData>("helper5", &EnergyRequestData::helper5),
                          member<EnergyRequestData>("helper5_name", &EnergyRequestData::helper5_name),
                          member<EnergyRequestData>("helper6", &EnergyRequestData::helper6),
                          member<EnergyRequestData>("helper6_name", &EnergyRequestData::helper6_name),
                          member<EnergyRequestData>("helper7", &EnergyRequestData::helper7),
                          member<EnergyRequestData>("helper7_name", &EnergyRequestData::helper7_name),
                          member<EnergyRequestData>("helper8", &EnergyRequestData::helper8),
                          member<EnergyRequestData>("helper8_name", &EnergyRequestData::helper8_name)};
    }
    // Kept apart from OwnMembers so that the stored shape can place the client's life count in
    // front of it.
    static auto LastMembers() {
        return std::tuple{member<EnergyRequestData>("max_count", &EnergyRequestData::max_count)};
    }
    static auto WireMembers() {
        // Six header members, seventeen own ones and max_count make 24.
        return std::tuple_cat(WireHeader<EnergyRequestData>(), OwnMembers(), LastMembers());
    }
    // The client's life count is stored just before the last member.
    static auto JsonMembers() {
        // Seven header members, seventeen own ones, then TotalLifeCount and max_count make 26, so
        // the stored shape has two members more than the wire shape: UserType and TotalLifeCount.
        return std::tuple_cat(
            StoredHeader<EnergyRequestData>(), OwnMembers(),
            std::tuple{member<EnergyRequestData>("TotalLifeCount", &EnergyRequestData::TotalLifeCount)},
            LastMembers());
    }
};

// Identified by request_id, not by from_id: removing a request from the chat looks it up by that
// id. The name here is separate from the header's from_name.
struct RequestJoinTeamData : ChatData {
    std::string request_id;
    std::string name;
    std::int32_t lv = 0;
    TeamChatDataInfoType InfoType() const override { return TeamChatDataInfoType::RequestJoin; }
    static auto OwnMembers() {
        return std::tuple{member<RequestJoinTeamData>("request_id", &RequestJoinTeamData::request_id),
                          member<RequestJoinTeamData>("name", &RequestJoinTeamData::name),
                          member<RequestJoinTeamData>("lv", &RequestJoinTeamData::lv)};
    }
    static auto WireMembers() { return std::tuple_cat(WireHeader<RequestJoinTeamData>(), OwnMembers()); }
    static auto JsonMembers() { return std::tuple_cat(StoredHeader<RequestJoinTeamData>(), OwnMembers()); }
};

// InfoType answers JoinOrLeaveTeam whatever the type string holds, so telling one event from
// another takes the string and not the enum.
struct EventTeamData : ChatData {
    std::int32_t event_index = 0;
    std::string type;
    std::string old_name;
    std::string old_member_id;
    bool auto_change = false;
    TeamChatDataInfoType InfoType() const override { return TeamChatDataInfoType::JoinOrLeaveTeam; }
    static auto OwnMembers() {
        return std::tuple{member<EventTeamData>("event_index", &EventTeamData::event_index),
                          member<EventTeamData>("type", &EventTeamData::type),
                          member<EventTeamData>("old_name", &EventTeamData::old_name),
                          member<EventTeamData>("old_member_id", &EventTeamData::old_member_id),
                          member<EventTeamData>("auto_change", &EventTeamData::auto_change)};
    }
    static auto WireMembers() { return std::tuple_cat(WireHeader<EventTeamData>(), OwnMembers()); }
    static auto JsonMembers() { return std::tuple_cat(StoredHeader<EventTeamData>(), OwnMembers()); }
};

// Two ids matter when this entry is handled: box_id finds one particular box, while from_id in the
// header decides which older box a new one replaces in the chat.
struct BattlePassGiftData : ChatData {
    // As wide as the header's ts; the 32-bit type used for the counters would narrow it.
    std::int64_t expired_ts = 0;
    std::string box_id;
    bool is_claimed = false;
    std::string award;
    TeamChatDataInfoType InfoType() const override { return TeamChatDataInfoType::BattlePassGift; }
    static auto OwnMembers() {
        return std::tuple{member<BattlePassGiftData>("expired_ts", &BattlePassGiftData::expired_ts),
                          member<BattlePassGiftData>("box_id", &BattlePassGiftData::box_id),
                          member<BattlePassGiftData>("is_claimed", &BattlePassGiftData::is_claimed),
                          member<BattlePassGiftData>("award", &BattlePassGiftData::award)};
    }
    static auto WireMembers() { return std::tuple_cat(WireHeader<BattlePassGiftData>(), OwnMembers()); }
    static auto JsonMembers() { return std::tuple_cat(StoredHeader<BattlePassGiftData>(), OwnMembers()); }
};

// The lives team mates sent to the player, kept in arrival order.
struct EnergyListData {
    // Not a ChatData, so it has no header or InfoType and cannot sit in the chat list. It offers
    // JsonMembers only, with no separate wire shape.
    std::vector<EnergyData> Datas;
    static auto JsonMembers() { return std::tuple{member<EnergyListData>("Datas", &EnergyListData::Datas)}; }
};

}  // namespace m3::team
