#pragma once

// Activity_SpeedCompetition: the speed race's record in the event list (event 40): the finish,
// the award places, and the player's room as the server last sent it, with the race rules that
// decide whether a win still counts, whether the player may claim and whether the race is over.

#include "net/api/ActivityInfo.h"
#include "net/api/AwardBoxBaseData.h"
#include "net/api/RoomRules.h"

#include "core/app/HttpRequestMsg.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

enum class ESpeedRaceActivityTimeState : std::int32_t { None = 1, Countdown = 2, TimeOver = 3 };

struct RoomAwardBox : AwardBoxBaseData {
    static auto JsonMembers() {
        using C = RoomAwardBox;
        return std::tuple{jsonMember<C, std::string>("award_type", &C::award_type),
                          jsonMember<C, std::string>("award", &C::award)};
    }
};

struct SpeedRaceConfig {
    std::int32_t max_score = 0;     // the finish
    std::int32_t max_member = 0;    // room size the pages show
    std::int32_t award_member = 0;  // award places
    std::vector<RoomAwardBox> awards;
    static auto JsonMembers() {
        using C = SpeedRaceConfig;
        return std::tuple{jsonMember("max_score", &C::max_score), jsonMember("max_member", &C::max_member),
                          jsonMember("award_member", &C::award_member), jsonMember("awards", &C::awards)};
    }
};

struct SpeedRacePlayerData {
    std::int32_t rank = 0;
    std::string avatar, head_frame, name, team;
    std::int32_t badge = 0;
    std::string team_id;
    std::int32_t user_tag = 0;
    std::int32_t score = 0;
    bool is_self = false;
    std::int32_t state = 0;  // read by the pages
    static auto JsonMembers() {
        using C = SpeedRacePlayerData;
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
                          jsonMember("state", &C::state)};
    }
};

struct SpeedRaceRoom {
    std::string id;
    std::int32_t cycling = 0;
    std::vector<SpeedRacePlayerData> member_list;
    static auto JsonMembers() {
        using C = SpeedRaceRoom;
        return std::tuple{jsonMember("id", &C::id), jsonMember("cycling", &C::cycling),
                          jsonMember("member_list", &C::member_list)};
    }
    std::int32_t GetSelfRank() const {
        const SpeedRacePlayerData* self = room::FindSelf(member_list);
        return self != nullptr ? self->rank : 1;
    }
    // Moves the first own member to the front, in place.
    std::vector<SpeedRacePlayerData>& GetMemberListChangeSelfIndex();
};

class Activity_SpeedCompetition : public ActivityInfoRecord<Activity_SpeedCompetition> {
public:
    Activity_SpeedCompetition() { event_id = EventId(EActivityType::SpeedRace); }
    SpeedRaceConfig config;
    std::optional<SpeedRaceRoom> room;  // none while the player has none

    static auto OwnMembers() {
        using C = Activity_SpeedCompetition;
        return std::tuple{jsonMember("config", &C::config), jsonMember("room", &C::room)};
    }

    std::int32_t GetSelfScore() const;                     // 0 without a room or own member
    std::int32_t GetSelfRank() const;                      // 1 without a room or own member
    std::int32_t GetPlayerScore(std::size_t index) const;  // 0 for an index outside the list
    bool IsLastThree() const;
    bool IsCanAddScore() const;
    bool IsCanClaimAward() const;
    // False without an own member: the rule needs the player's own place.
    bool IsCanEndRoom() const;

protected:
    std::string Check() const override {
        return room ? room::ListsError({{"member_list", room->member_list.size()}}) : std::string();
    }
};

struct Proto_SpeedRaceActivityResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_SpeedRaceActivityResp";
    std::string action;
    std::optional<SpeedRaceRoom> room;
};
void from_json(const nlohmann::json& json, Proto_SpeedRaceActivityResp& record);

}  // namespace m3
