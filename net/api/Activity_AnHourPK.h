/*
 * Holds the event's settings and the player's room as plain data, with tables that tie each JSON
 * key to its field. The record carries the room as an optional, and a reply carries one of the
 * same type, so both share one shape and one set of room helpers. Check looks at the room's member
 * list, while the self getters turn a missing own row into 0 and spare callers a null test.
 */
#pragma once

// Activity_AnHourPK: the one-hour PK's record in the event list (event 45): its award and the
// player's room as the server last sent it.

#include "net/api/ActivityInfo.h"
#include "net/api/Activity_SpeedCompetition.h"
#include "net/api/RoomRules.h"

#include "core/app/HttpRequestMsg.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

enum class EAnHourPKActivityTimeState : std::int32_t { None = 1, Countdown = 2, TimeOver = 3 };

struct AnHourPKConfig {
    std::int32_t max_claim_time = 0;
    std::int32_t max_member = 0;
    std::vector<RoomAwardBox> awards;
    static auto JsonMembers() {
        using C = AnHourPKConfig;
        return std::tuple{jsonMember("max_claim_time", &C::max_claim_time),
                          jsonMember("max_member", &C::max_member), jsonMember("awards", &C::awards)};
    }
};

struct AnHourPKPlayerData {
    std::int32_t rank = 0;
    std::string avatar, avatar_frame, name, team;
    // Counts and flags start at 0 or false, so a row built without a value still reads as
    // something defined.
    std::int32_t badge = 0;
    std::string team_id;
    std::int32_t user_tag = 0;
    bool is_vip = false;
    std::int32_t score = 0;
    bool is_self = false;
    static auto JsonMembers() {
        using C = AnHourPKPlayerData;
        return std::tuple{jsonMember("rank", &C::rank),
                          jsonMember("avatar", &C::avatar),
                          jsonMember("avatar_frame", &C::avatar_frame),
                          jsonMember("name", &C::name),
                          jsonMember("team", &C::team),
                          jsonMember("badge", &C::badge),
                          jsonMember("team_id", &C::team_id),
                          jsonMember("user_tag", &C::user_tag),
                          jsonMember("is_vip", &C::is_vip),
                          jsonMember("score", &C::score),
                          jsonMember("is_self", &C::is_self)};
    }
};

struct AnHourPKRoom {
    std::string id;
    std::int32_t cycling = 0;
    std::vector<AnHourPKPlayerData> member_list;
    bool finish = false;
    std::int64_t create_time = 0;
    // Needs 64 bits: a signed 32-bit count of milliseconds would run out after about 25 days.
    std::int64_t end_time = 0;  // milliseconds since 1970; 0: none given
    static auto JsonMembers() {
        using C = AnHourPKRoom;
        return std::tuple{jsonMember("id", &C::id),
                          jsonMember("cycling", &C::cycling),
                          jsonMember("member_list", &C::member_list),
                          jsonMember("finish", &C::finish),
                          jsonMember("create_time", &C::create_time),
                          jsonMember("end_time", &C::end_time)};
    }
    // A result of 0 is ambiguous: the own row may hold a score of 0, or there may be no own row at
    // all.
    std::int32_t GetSelfScore() const {
        const AnHourPKPlayerData* self = room::FindSelf(member_list);
        return self != nullptr ? self->score : 0;
    }
    // With an own row of rank 3 this gives 3; without one it gives 0, so treat 0 as unplaced
    // rather than as a place.
    std::int32_t GetSelfRank() const {
        const AnHourPKPlayerData* self = room::FindSelf(member_list);
        return self != nullptr ? self->rank : 0;
    }
};

class Activity_AnHourPK : public ActivityInfoRecord<Activity_AnHourPK> {
public:
    Activity_AnHourPK() { event_id = EventId(EActivityType::AnHourPK); }
    AnHourPKConfig config;
    // Empty means there is no room, which differs from a room with no members; test it before
    // reading through it.
    std::optional<AnHourPKRoom> room;

    static auto OwnMembers() {
        using C = Activity_AnHourPK;
        return std::tuple{jsonMember("config", &C::config), jsonMember("room", &C::room)};
    }

protected:
    // The room is tested first because reading through an empty optional is undefined. No room
    // yields an empty string, so its absence is not an error.
    std::string Check() const override {
        return room ? room::ListsError({{"member_list", room->member_list.size()}}) : std::string();
    }
};

struct Proto_AnHourPKActivityResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_AnHourPKActivityResp";
    std::string action;
    std::optional<AnHourPKRoom> room;
};
void from_json(const nlohmann::json& json, Proto_AnHourPKActivityResp& record);

}  // namespace m3
