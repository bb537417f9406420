/*
 * Holds the level sequence, the room with its members and awards, and the final_award value, each
 * tied to its JSON key by a member table. A reply repeats room, levels and final_award with the
 * same types as the record, so its values can be assigned across without conversion. The room's
 * getters find the player's own row and fall back to 0, and Check covers the room's two lists.
 */
#pragma once

// Activity_EndlessMode: the endless-mode race's record in the event list (event 46): the
// sequence of endless levels, the player's room as the server last sent it and whether the room
// is settled.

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

// Values start at 1, so a zero-initialised state matches none of the names, None included.
enum class EEndlessModeActivityTimeState : std::int32_t {
    None = 1,
    NoJoin = 2,
    Join = 3,
    Finish = 4,
    CanClaim = 5,
    Claimed = 6,
};

struct EndlessModeLevelData {
    std::int32_t lv = 0;    // the endless level number
    std::int32_t id = 0;    // the level played for it
    std::int32_t step = 0;  // the step offset the battle carries
    static auto JsonMembers() {
        using C = EndlessModeLevelData;
        return std::tuple{jsonMember("lv", &C::lv), jsonMember("id", &C::id), jsonMember("step", &C::step)};
    }
    // Compares lv, id and step together, and lets whole level vectors be compared with ==. Entries
    // {5, 120, 0} and {5, 120, 2} differ, although they name the same level to play.
    bool operator==(const EndlessModeLevelData&) const = default;
};

struct EndlessModeConfig {
    std::vector<EndlessModeLevelData> levels;
    std::int32_t shop_max_level = 0;
    std::int32_t max_claim_time = 0;  // logged only
    static auto JsonMembers() {
        using C = EndlessModeConfig;
        return std::tuple{jsonMember("levels", &C::levels), jsonMember("shop_max_level", &C::shop_max_level),
                          jsonMember("max_claim_time", &C::max_claim_time)};
    }
};

struct ActivityEndlessModeAwardConfigItem : AwardBoxBaseData {
    std::int32_t rank = 0;
    static auto JsonMembers() {
        using C = ActivityEndlessModeAwardConfigItem;
        // The template arguments are spelled out because award_type and award come from the base
        // struct: &C::award has the base's member pointer type, which converts to C's once C is
        // named.
        return std::tuple{jsonMember<C, std::string>("award_type", &C::award_type),
                          jsonMember<C, std::string>("award", &C::award), jsonMember("rank", &C::rank)};
    }
};

struct EndlessModeRoomPlayerData {
    std::int32_t rank = 0;
    std::string avatar, name, team;
    std::int32_t badge = 0;
    std::string team_id;
    std::int32_t user_tag = 0;
    std::int32_t score = 0;
    bool is_self = false;
    static auto JsonMembers() {
        using C = EndlessModeRoomPlayerData;
        return std::tuple{jsonMember("rank", &C::rank),         jsonMember("avatar", &C::avatar),
                          jsonMember("name", &C::name),         jsonMember("team", &C::team),
                          jsonMember("badge", &C::badge),       jsonMember("team_id", &C::team_id),
                          jsonMember("user_tag", &C::user_tag), jsonMember("score", &C::score),
                          jsonMember("is_self", &C::is_self)};
    }
};

struct EndlessModeRoom {
    std::string id;
    std::vector<EndlessModeRoomPlayerData> member_list;
    bool finish = false;
    std::vector<ActivityEndlessModeAwardConfigItem> awards;  // place n: entry n - 1
    static auto JsonMembers() {
        using C = EndlessModeRoom;
        return std::tuple{jsonMember("id", &C::id), jsonMember("member_list", &C::member_list),
                          jsonMember("finish", &C::finish), jsonMember("awards", &C::awards)};
    }
    // Gives 0 both for an own score of 0 and for a list without the player's row.
    std::int32_t GetSelfScore() const {
        const EndlessModeRoomPlayerData* self = room::FindSelf(member_list);
        return self != nullptr ? self->score : 0;
    }
    // Test for 0 before using the rank to pick an award: rank 1 maps to awards[0], but the
    // fallback 0 would map to index -1. A rank beyond the size of awards has no entry either.
    std::int32_t GetSelfRank() const {
        const EndlessModeRoomPlayerData* self = room::FindSelf(member_list);
        return self != nullptr ? self->rank : 0;
    }
};

class Activity_EndlessMode : public ActivityInfoRecord<Activity_EndlessMode> {
public:
    Activity_EndlessMode() { event_id = EventId(EActivityType::EndlessMode); }
    EndlessModeConfig config;
    std::optional<EndlessModeRoom> room;
    std::int32_t final_award = 0;

    static auto OwnMembers() {
        using C = Activity_EndlessMode;
        return std::tuple{jsonMember("config", &C::config), jsonMember("room", &C::room),
                          jsonMember("final_award", &C::final_award)};
    }

protected:
    // Without a room the result is empty and nothing is checked, so a record lacking one passes.
    // With a room, both list sizes go to the shared helper under their JSON names; config.levels
    // takes no part here.
    std::string Check() const override {
        return room ? room::ListsError(
                          {{"member_list", room->member_list.size()}, {"awards", room->awards.size()}})
                    : std::string();
    }
};

struct Proto_EndlessModeActivityResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_EndlessModeActivityResp";
    std::string action;
    std::optional<EndlessModeRoom> room;
    // Same element type as config.levels in the record, so the two vectors can be compared or
    // assigned directly.
    std::vector<EndlessModeLevelData> levels;
    std::int32_t final_award = 0;
};
void from_json(const nlohmann::json& json, Proto_EndlessModeActivityResp& record);

}  // namespace m3
