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

enum class TeamChatDataInfoType : std::int32_t {
    None = 0,
    ChatWords = 1,
    Life = 2,
    RequestJoin = 3,
    JoinOrLeaveTeam = 4,
    BattlePassGift = 5
};
enum class TeamChatDataUserType : std::int32_t { None = 0, Other = 1, My = 2 };

const char* InfoTypeName(TeamChatDataInfoType type);
const char* UserTypeName(TeamChatDataUserType type);

// The base of every chat entry. Entries are shared: the chat list and its widgets hold the same
// objects, so a change in place shows everywhere once announced.
struct ChatData {
    virtual ~ChatData() = default;
    std::int64_t ts = 0;
    std::string avatar;
    std::string from_id;
    std::string from_name;
    std::string head_frame;
    std::int32_t user_tag = 0;
    TeamChatDataUserType UserType = TeamChatDataUserType::None;  // client

    virtual std::string ToString() const;  // for logs
    virtual TeamChatDataInfoType InfoType() const = 0;

protected:
    ChatData() = default;
    ChatData(const ChatData&) = default;
    ChatData& operator=(const ChatData&) = default;
};

struct ChatWordsData : ChatData {
    std::string content;
    std::int32_t chat_index = 0;
    TeamChatDataInfoType InfoType() const override { return TeamChatDataInfoType::ChatWords; }
    static auto WireMembers() {
        return std::tuple{member<ChatWordsData>("ts", &ChatWordsData::ts),
                          member<ChatWordsData>("avatar", &ChatWordsData::avatar),
                          member<ChatWordsData>("from_id", &ChatWordsData::from_id),
                          member<ChatWordsData>("from_name", &ChatWordsData::from_name),
                          member<ChatWordsData>("head_frame", &ChatWordsData::head_frame),
                          member<ChatWordsData>("user_tag", &ChatWordsData::user_tag),
                          member<ChatWordsData>("content", &ChatWordsData::content),
                          member<ChatWordsData>("chat_index", &ChatWordsData::chat_index)};
    }
    static auto JsonMembers() {
        return std::tuple{member<ChatWordsData>("ts", &ChatWordsData::ts),
                          member<ChatWordsData>("avatar", &ChatWordsData::avatar),
                          member<ChatWordsData>("from_id", &ChatWordsData::from_id),
                          member<ChatWordsData>("from_name", &ChatWordsData::from_name),
                          member<ChatWordsData>("head_frame", &ChatWordsData::head_frame),
                          member<ChatWordsData>("user_tag", &ChatWordsData::user_tag),
                          member<ChatWordsData>("UserType", &ChatWordsData::UserType),
                          member<ChatWordsData>("content", &ChatWordsData::content),
                          member<ChatWordsData>("chat_index", &ChatWordsData::chat_index)};
    }
};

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
    std::int32_t TotalLifeCount = 5;  // client
    std::int32_t max_count = 0;
    TeamChatDataInfoType InfoType() const override { return TeamChatDataInfoType::Life; }
    bool IsHelped(const std::string& memberId) const;
    static auto WireMembers() {
        return std::tuple{member<EnergyRequestData>("ts", &EnergyRequestData::ts),
                          member<EnergyRequestData>("avatar", &EnergyRequestData::avatar),
                          member<EnergyRequestData>("from_id", &EnergyRequestData::from_id),
                          member<EnergyRequestData>("from_name", &EnergyRequestData::from_name),
                          member<EnergyRequestData>("head_frame", &EnergyRequestData::head_frame),
                          member<EnergyRequestData>("user_tag", &EnergyRequestData::user_tag),
                          member<EnergyRequestData>("count", &EnergyRequestData::count),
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
                          member<EnergyRequestData>("helper8_name", &EnergyRequestData::helper8_name),
                          member<EnergyRequestData>("max_count", &EnergyRequestData::max_count)};
    }
    static auto JsonMembers() {
        return std::tuple{member<EnergyRequestData>("ts", &EnergyRequestData::ts),
                          member<EnergyRequestData>("avatar", &EnergyRequestData::avatar),
                          member<EnergyRequestData>("from_id", &EnergyRequestData::from_id),
                          member<EnergyRequestData>("from_name", &EnergyRequestData::from_name),
                          member<EnergyRequestData>("head_frame", &EnergyRequestData::head_frame),
                          member<EnergyRequestData>("user_tag", &EnergyRequestData::user_tag),
                          member<EnergyRequestData>("UserType", &EnergyRequestData::UserType),
                          member<EnergyRequestData>("count", &EnergyRequestData::count),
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
                          member<EnergyRequestData>("helper8_name", &EnergyRequestData::helper8_name),
                          member<EnergyRequestData>("TotalLifeCount", &EnergyRequestData::TotalLifeCount),
                          member<EnergyRequestData>("max_count", &EnergyRequestData::max_count)};
    }
};

struct RequestJoinTeamData : ChatData {
    std::string request_id;
    std::string name;
    std::int32_t lv = 0;
    TeamChatDataInfoType InfoType() const override { return TeamChatDataInfoType::RequestJoin; }
    static auto WireMembers() {
        return std::tuple{member<RequestJoinTeamData>("ts", &RequestJoinTeamData::ts),
                          member<RequestJoinTeamData>("avatar", &RequestJoinTeamData::avatar),
                          member<RequestJoinTeamData>("from_id", &RequestJoinTeamData::from_id),
                          member<RequestJoinTeamData>("from_name", &RequestJoinTeamData::from_name),
                          member<RequestJoinTeamData>("head_frame", &RequestJoinTeamData::head_frame),
                          member<RequestJoinTeamData>("user_tag", &RequestJoinTeamData::user_tag),
                          member<RequestJoinTeamData>("request_id", &RequestJoinTeamData::request_id),
                          member<RequestJoinTeamData>("name", &RequestJoinTeamData::name),
                          member<RequestJoinTeamData>("lv", &RequestJoinTeamData::lv)};
    }
    static auto JsonMembers() {
        return std::tuple{member<RequestJoinTeamData>("ts", &RequestJoinTeamData::ts),
                          member<RequestJoinTeamData>("avatar", &RequestJoinTeamData::avatar),
                          member<RequestJoinTeamData>("from_id", &RequestJoinTeamData::from_id),
                          member<RequestJoinTeamData>("from_name", &RequestJoinTeamData::from_name),
                          member<RequestJoinTeamData>("head_frame", &RequestJoinTeamData::head_frame),
                          member<RequestJoinTeamData>("user_tag", &RequestJoinTeamData::user_tag),
                          member<RequestJoinTeamData>("UserType", &RequestJoinTeamData::UserType),
                          member<RequestJoinTeamData>("request_id", &RequestJoinTeamData::request_id),
                          member<RequestJoinTeamData>("name", &RequestJoinTeamData::name),
                          member<RequestJoinTeamData>("lv", &RequestJoinTeamData::lv)};
    }
};

struct EventTeamData : ChatData {
    std::int32_t event_index = 0;
    std::string type;
    std::string old_name;
    std::string old_member_id;
    bool auto_change = false;
    TeamChatDataInfoType InfoType() const override { return TeamChatDataInfoType::JoinOrLeaveTeam; }
    static auto WireMembers() {
        return std::tuple{member<EventTeamData>("ts", &EventTeamData::ts),
                          member<EventTeamData>("avatar", &EventTeamData::avatar),
                          member<EventTeamData>("from_id", &EventTeamData::from_id),
                          member<EventTeamData>("from_name", &EventTeamData::from_name),
                          member<EventTeamData>("head_frame", &EventTeamData::head_frame),
                          member<EventTeamData>("user_tag", &EventTeamData::user_tag),
                          member<EventTeamData>("event_index", &EventTeamData::event_index),
                          member<EventTeamData>("type", &EventTeamData::type),
                          member<EventTeamData>("old_name", &EventTeamData::old_name),
                          member<EventTeamData>("old_member_id", &EventTeamData::old_member_id),
                          member<EventTeamData>("auto_change", &EventTeamData::auto_change)};
    }
    static auto JsonMembers() {
        return std::tuple{member<EventTeamData>("ts", &EventTeamData::ts),
                          member<EventTeamData>("avatar", &EventTeamData::avatar),
                          member<EventTeamData>("from_id", &EventTeamData::from_id),
                          member<EventTeamData>("from_name", &EventTeamData::from_name),
                          member<EventTeamData>("head_frame", &EventTeamData::head_frame),
                          member<EventTeamData>("user_tag", &EventTeamData::user_tag),
                          member<EventTeamData>("UserType", &EventTeamData::UserType),
                          member<EventTeamData>("event_index", &EventTeamData::event_index),
                          member<EventTeamData>("type", &EventTeamData::type),
                          member<EventTeamData>("old_name", &EventTeamData::old_name),
                          member<EventTeamData>("old_member_id", &EventTeamData::old_member_id),
                          member<EventTeamData>("auto_change", &EventTeamData::auto_change)};
    }
};

struct BattlePassGiftData : ChatData {
    std::int64_t expired_ts = 0;
    std::string box_id;
    bool is_claimed = false;
    std::string award;
    TeamChatDataInfoType InfoType() const override { return TeamChatDataInfoType::BattlePassGift; }
    static auto WireMembers() {
        return std::tuple{member<BattlePassGiftData>("ts", &BattlePassGiftData::ts),
                          member<BattlePassGiftData>("avatar", &BattlePassGiftData::avatar),
                          member<BattlePassGiftData>("from_id", &BattlePassGiftData::from_id),
                          member<BattlePassGiftData>("from_name", &BattlePassGiftData::from_name),
                          member<BattlePassGiftData>("head_frame", &BattlePassGiftData::head_frame),
                          member<BattlePassGiftData>("user_tag", &BattlePassGiftData::user_tag),
                          member<BattlePassGiftData>("expired_ts", &BattlePassGiftData::expired_ts),
                          member<BattlePassGiftData>("box_id", &BattlePassGiftData::box_id),
                          member<BattlePassGiftData>("is_claimed", &BattlePassGiftData::is_claimed),
                          member<BattlePassGiftData>("award", &BattlePassGiftData::award)};
    }
    static auto JsonMembers() {
        return std::tuple{member<BattlePassGiftData>("ts", &BattlePassGiftData::ts),
                          member<BattlePassGiftData>("avatar", &BattlePassGiftData::avatar),
                          member<BattlePassGiftData>("from_id", &BattlePassGiftData::from_id),
                          member<BattlePassGiftData>("from_name", &BattlePassGiftData::from_name),
                          member<BattlePassGiftData>("head_frame", &BattlePassGiftData::head_frame),
                          member<BattlePassGiftData>("user_tag", &BattlePassGiftData::user_tag),
                          member<BattlePassGiftData>("UserType", &BattlePassGiftData::UserType),
                          member<BattlePassGiftData>("expired_ts", &BattlePassGiftData::expired_ts),
                          member<BattlePassGiftData>("box_id", &BattlePassGiftData::box_id),
                          member<BattlePassGiftData>("is_claimed", &BattlePassGiftData::is_claimed),
                          member<BattlePassGiftData>("award", &BattlePassGiftData::award)};
    }
};

// The lives team mates sent to the player, kept in arrival order.
struct EnergyListData {
    std::vector<EnergyData> Datas;
    static auto JsonMembers() { return std::tuple{member<EnergyListData>("Datas", &EnergyListData::Datas)}; }
};

}  // namespace m3::team
