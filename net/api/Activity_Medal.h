#pragma once

// Activity_Medal: the medal race's record in the event list (event 26): the award table by
// place and the player's room as the server last sent it.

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

enum class EMedalActivityTimeState : std::int32_t {
    None = 1,
    NoJoin = 2,
    ShowOpenPage = 3,
    ClientJoin = 4,
    ServerJoin = 5,
    Account = 6,  // declared for the pages' ranges; never produced
    CanClaim = 7,
    Claimed = 8,
};

struct ActivityNewMedalAwardConfigItem : AwardBoxBaseData {
    std::int32_t rank = 0;
    static auto JsonMembers() {
        using C = ActivityNewMedalAwardConfigItem;
        return std::tuple{jsonMember<C, std::string>("award_type", &C::award_type),
                          jsonMember<C, std::string>("award", &C::award), jsonMember("rank", &C::rank)};
    }
};

struct ActivityNewMedalAwardConfig {
    std::map<std::string, std::vector<ActivityNewMedalAwardConfigItem>> final_awards;
    std::int32_t award_time = 0;      // seconds of settlement after end_ts
    std::int32_t max_claim_time = 0;  // read by the city widgets
    static auto JsonMembers() {
        using C = ActivityNewMedalAwardConfig;
        return std::tuple{jsonMember("final_awards", &C::final_awards),
                          jsonMember("award_time", &C::award_time),
                          jsonMember("max_claim_time", &C::max_claim_time)};
    }
};

struct NewMedalActivityPlayerData {
    std::int32_t rank = 0;
    std::string avatar, head_frame, name, team;
    std::int32_t badge = 0;
    std::string team_id;
    std::int32_t user_tag = 0;
    std::int32_t score = 0;  // medals
    bool is_self = false;
    bool IsSelf = false;
    static auto JsonMembers() {
        using C = NewMedalActivityPlayerData;
        return std::tuple{jsonMember("rank", &C::rank),
                          jsonMember("avatar", &C::avatar),
                          jsonMember("head_frame", &C::head_frame),
                          jsonMember("name", &C::name),
                          jsonMember("team", &C::team),
                          jsonMember("badge", &C::badge),
                          jsonMember("team_id", &C::team_id),
                          jsonMember("user_tag", &C::user_tag),
                          jsonMember("score", &C::score),
                          jsonMember("is_self", &C::is_self),
                          jsonMember("IsSelf", &C::IsSelf)};
    }
};

// The room reply, which is also the stored room.
struct Proto_MedalActivityResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_MedalActivityResp";
    std::string action;
    std::int32_t room_cycling = 0;
    std::int32_t medal_count = 0;
    std::int32_t final_award = 0;  // 0: settled, the final award can be taken
    std::int32_t rank = 0;
    std::string id;
    std::vector<NewMedalActivityPlayerData> member_list;
    static auto JsonMembers() {
        using C = Proto_MedalActivityResp;
        return std::tuple{jsonMember<C, std::int32_t>("status", &C::status),
                          jsonMember("action", &C::action),
                          jsonMember("room_cycling", &C::room_cycling),
                          jsonMember("medal_count", &C::medal_count),
                          jsonMember("final_award", &C::final_award),
                          jsonMember("rank", &C::rank),
                          jsonMember("id", &C::id),
                          jsonMember("member_list", &C::member_list)};
    }
};
// Bounded: more than room::kMaxRoomMembers members, or a mistyped member, fails the reply.
void from_json(const nlohmann::json& json, Proto_MedalActivityResp& record);

class Activity_Medal : public ActivityInfoRecord<Activity_Medal> {
public:
    Activity_Medal() { event_id = EventId(EActivityType::Medal); }
    ActivityNewMedalAwardConfig new_medal_award_config;
    std::optional<Proto_MedalActivityResp> new_medal_room_data;  // none while the player has no room

    static auto OwnMembers() {
        using C = Activity_Medal;
        return std::tuple{jsonMember("new_medal_award_config", &C::new_medal_award_config),
                          jsonMember("new_medal_room_data", &C::new_medal_room_data)};
    }
    bool IsHasRoom() const {
        return new_medal_room_data && !new_medal_room_data->member_list.empty() &&
               !new_medal_room_data->id.empty();
    }

protected:
    std::string Check() const override {
        return new_medal_room_data
                   ? room::ListsError({{"member_list", new_medal_room_data->member_list.size()}})
                   : std::string();
    }
};

}  // namespace m3
