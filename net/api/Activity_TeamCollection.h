#pragma once

// Activity_TeamCollection: the team collection's record in the event list (event 34): the box
// steps of each team level, the personal awards by place and the player's team room as the
// server last sent it.

#include "net/api/ActivityInfo.h"
#include "net/api/AwardBoxBaseData.h"
#include "net/api/RoomRules.h"

#include "core/app/HttpRequestMsg.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

enum class ETeamCollectionActivityTimeState : std::int32_t {
    None = 1,
    NoJoinTeam = 2,
    NoShowOpenPage = 3,
    NoScore = 4,
    HaveScore = 5,
    TimeOver = 6,
    CanClaimFinalAward = 7,
    CompleteOver = 8,
};

enum class ETeamCollectionJoinState : std::int32_t { None = 0, Join = 1, NoJoin = 2, Black = 3 };

struct ActivityTeamCollectionRoomLevel {
    std::int32_t score = 0;  // the team score the box needs
    std::string award;
    static auto JsonMembers() {
        using C = ActivityTeamCollectionRoomLevel;
        return std::tuple{jsonMember("score", &C::score), jsonMember("award", &C::award)};
    }
};

struct ActivityTeamCollectionAwardConfigItem : AwardBoxBaseData {
    std::int32_t rank = 0;
    static auto JsonMembers() {
        using C = ActivityTeamCollectionAwardConfigItem;
        return std::tuple{jsonMember<C, std::string>("award_type", &C::award_type),
                          jsonMember<C, std::string>("award", &C::award), jsonMember("rank", &C::rank)};
    }
};

struct ActivityTeamCollectionConfig {
    std::map<std::string, std::vector<ActivityTeamCollectionRoomLevel>> level;
    std::map<std::string, std::vector<ActivityTeamCollectionAwardConfigItem>> final_awards;
    std::int32_t max_claim_time = 0;
    static auto JsonMembers() {
        using C = ActivityTeamCollectionConfig;
        return std::tuple{jsonMember("level", &C::level), jsonMember("final_awards", &C::final_awards),
                          jsonMember("max_claim_time", &C::max_claim_time)};
    }
    // The steps of the level; a missing level falls back to the first level's (logged); empty
    // without any level.
    std::vector<ActivityTeamCollectionRoomLevel> GetRoomLevel(const std::string& key) const;
};

struct ActivityTeamCollectionRoomMemberData {
    std::int32_t score = 0;
    std::string name, avatar;
    std::int32_t user_tag = 0;
    bool is_self = false;
    std::int32_t rank = 0;
    std::string head_frame;
    std::int32_t state = 0, index = 0, PlayerRank = 0;  // read by the pages
    static auto JsonMembers() {
        using C = ActivityTeamCollectionRoomMemberData;
        return std::tuple{jsonMember("score", &C::score),           jsonMember("name", &C::name),
                          jsonMember("avatar", &C::avatar),         jsonMember("user_tag", &C::user_tag),
                          jsonMember("is_self", &C::is_self),       jsonMember("rank", &C::rank),
                          jsonMember("head_frame", &C::head_frame), jsonMember("state", &C::state),
                          jsonMember("index", &C::index),           jsonMember("PlayerRank", &C::PlayerRank)};
    }
};

struct ActivityTeamCollectionRoomData {
    std::string room_id, team_id, team_name;
    std::int32_t badge = 0;
    std::int32_t level = 0;
    std::int32_t score = 0;  // the team's total
    std::vector<ActivityTeamCollectionRoomMemberData> member_list, unranklist, blacklist;
    static auto JsonMembers() {
        using C = ActivityTeamCollectionRoomData;
        return std::tuple{jsonMember("room_id", &C::room_id),
                          jsonMember("team_id", &C::team_id),
                          jsonMember("team_name", &C::team_name),
                          jsonMember("badge", &C::badge),
                          jsonMember("level", &C::level),
                          jsonMember("score", &C::score),
                          jsonMember("member_list", &C::member_list),
                          jsonMember("unranklist", &C::unranklist),
                          jsonMember("blacklist", &C::blacklist)};
    }
    std::int32_t GetListCount() const {
        std::size_t rows = member_list.size();
        if (!unranklist.empty()) rows += unranklist.size() + 1;
        if (!blacklist.empty()) rows += blacklist.size() + 1;
        return static_cast<std::int32_t>(rows);
    }
    ETeamCollectionJoinState GetCurTeamCollectionJoinState() const {
        if (room::FindSelf(member_list) != nullptr) return ETeamCollectionJoinState::Join;
        if (room::FindSelf(unranklist) != nullptr) return ETeamCollectionJoinState::NoJoin;
        if (room::FindSelf(blacklist) != nullptr) return ETeamCollectionJoinState::Black;
        return ETeamCollectionJoinState::None;
    }
};

class Activity_TeamCollection : public ActivityInfoRecord<Activity_TeamCollection> {
public:
    Activity_TeamCollection() { event_id = EventId(EActivityType::TeamCollection); }
    ActivityTeamCollectionConfig config;
    std::optional<ActivityTeamCollectionRoomData> room;
    std::int32_t final_award = 0;

    static auto OwnMembers() {
        using C = Activity_TeamCollection;
        return std::tuple{jsonMember("config", &C::config), jsonMember("room", &C::room),
                          jsonMember("final_award", &C::final_award)};
    }

protected:
    std::string Check() const override {
        return room ? room::ListsError({{"member_list", room->member_list.size()},
                                        {"unranklist", room->unranklist.size()},
                                        {"blacklist", room->blacklist.size()}})
                    : std::string();
    }
};

struct Proto_TeamCollectionActivityResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_TeamCollectionActivityResp";
    std::string action;
    std::int32_t final_award = 0;
    std::int32_t award_progress = 0;
    std::optional<ActivityTeamCollectionRoomData> room;
    std::string error;  // for the logs
    std::string team_id;
};
void from_json(const nlohmann::json& json, Proto_TeamCollectionActivityResp& record);

}  // namespace m3
