/*
 * Moves the room events' data between records and JSON, and answers questions about a speed
 * competition from its member list. Outgoing, the WriteMembers overrides put a request's own
 * fields beside the header. Incoming, the from_json overloads check the shape and the list lengths
 * before JsonConvert fills a room. The speed competition answers rest on the member marked as
 * self, on the members' scores and ranks, and on the limits in config.
 */
#include "net/api/ProtoRoomEvents.h"

#include "net/api/Activity_AnHourPK.h"
#include "net/api/Activity_EndlessMode.h"
#include "net/api/Activity_Medal.h"
#include "net/api/Activity_SpeedCompetition.h"
#include "net/api/Activity_TeamCollection.h"
#include "net/api/ProtoJson.h"

#include "core/log/LogUtil.h"

namespace m3 {

namespace {

// The member read as a room: bounded lists first, then every member by its type. Absent or
// null: none.
template <class Room>
void readRoom(const nlohmann::json& json, std::string_view key, std::optional<Room>& out,
              std::initializer_list<std::string_view> lists) {
    const nlohmann::json* value = proto_json::Member(json, key);
    if (value == nullptr) return;
    if (!value->is_object()) proto_json::WrongType(key, *value);
    room::RequireBoundedLists(*value, lists);
    // The room is built apart and moved in last, so an exception while reading leaves out with the
    // value it had.
    Room room;
    JsonConvert::Read(Json(*value), room);
    out = std::move(room);
}

}  // namespace

// ---- Requests ----

void Proto_MedalActivityReq::WriteMembers(nlohmann::json& json) const {
    json["action"] = action;
    json["cycling"] = cycling;
    json["medal_count"] = medal_count;
    json["level"] = level;
    // user_data goes out as a nested object with its own cycling; the member written above is
    // separate, so a caller fills both.
    json["user_data"] = user_data.ToJson();
}

void Proto_AnHourPKActivityReq::WriteMembers(nlohmann::json& json) const {
    json["action"] = action;
    json["score"] = score;
    json["room_id"] = room_id;
}

void Proto_SpeedRaceActivityReq::WriteMembers(nlohmann::json& json) const {
    json["action"] = action;
    json["cycling"] = cycling;
    json["score"] = score;
    json["room_id"] = room_id;
}

void Proto_EndlessModeActivityReq::WriteMembers(nlohmann::json& json) const {
    json["action"] = action;
    json["score"] = score;
    json["user_data"] = user_data.ToJson();
}

void Proto_TeamCollectionActivityReq::WriteMembers(nlohmann::json& json) const {
    json["action"] = action;
    json["score"] = score;
    json["award_progress"] = award_progress;
    json["is_blacklist"] = is_blacklist;
    json["team_id"] = team_id;
    json["cycling"] = cycling;
    json["user_data"] = user_data.ToJson();
}

// ---- Replies ----

void from_json(const nlohmann::json& json, Proto_MedalActivityResp& record) {
    if (!json.is_object()) proto_json::WrongType("reply", json);
    // This reply holds its list at the top level, not under "room", so the bound is checked on the
    // whole object.
    room::RequireBoundedLists(json, {"member_list"});
    // JsonConvert may overwrite the status along with the other members, so the value is saved
    // before it runs.
    const std::int32_t status = record.status;
    JsonConvert::Read(Json(json), record);
    record.status = status;  // the transport's reading of it holds
}

void from_json(const nlohmann::json& json, Proto_SpeedRaceActivityResp& record) {
    proto_json::Read(json, "action", record.action);
    readRoom(json, "room", record.room, {"member_list"});
}

void from_json(const nlohmann::json& json, Proto_AnHourPKActivityResp& record) {
    proto_json::Read(json, "action", record.action);
    readRoom(json, "room", record.room, {"member_list"});
}

void from_json(const nlohmann::json& json, Proto_EndlessModeActivityResp& record) {
    proto_json::Read(json, "action", record.action);
    proto_json::Read(json, "final_award", record.final_award);
    readRoom(json, "room", record.room, {"member_list", "awards"});
    if (const nlohmann::json* levels = proto_json::Member(json, "levels")) {
        if (!levels->is_array()) proto_json::WrongType("levels", *levels);
        // The limit grows with the room size, at twenty entries per allowed member, and is tested
        // before any entry is converted.
        if (levels->size() > room::kMaxRoomMembers * 20) proto_json::WrongType("levels", *levels);
        JsonConvert::Read(Json(*levels), record.levels);
    }
}

void from_json(const nlohmann::json& json, Proto_TeamCollectionActivityResp& record) {
    proto_json::Read(json, "action", record.action);
    proto_json::Read(json, "final_award", record.final_award);
    proto_json::Read(json, "award_progress", record.award_progress);
    proto_json::Read(json, "error", record.error);
    proto_json::Read(json, "team_id", record.team_id);
    readRoom(json, "room", record.room, {"member_list", "unranklist", "blacklist"});
}

// ---- Records ----

std::vector<SpeedRacePlayerData>& SpeedRaceRoom::GetMemberListChangeSelfIndex() {
    // With members A, B, self, C the rotation gives self, A, B, C: the others keep their order.
    // The stored list itself changes, so indexes taken before the call may no longer fit. Without
    // a self member nothing moves.
    const auto it = std::find_if(member_list.begin(), member_list.end(),
                                 [](const SpeedRacePlayerData& m) { return m.is_self; });
    if (it != member_list.end()) std::rotate(member_list.begin(), it, it + 1);
    return member_list;
}

std::int32_t Activity_SpeedCompetition::GetSelfScore() const {
    const SpeedRacePlayerData* self = room ? room::FindSelf(room->member_list) : nullptr;
    return self != nullptr ? self->score : 0;
}

std::int32_t Activity_SpeedCompetition::GetSelfRank() const {
    const SpeedRacePlayerData* self = room ? room::FindSelf(room->member_list) : nullptr;
    // The fallback is 1, not 0, so without a room or a self member the player counts as first.
    return self != nullptr ? self->rank : 1;
}

std::int32_t Activity_SpeedCompetition::GetPlayerScore(std::size_t index) const {
    return room && index < room->member_list.size() ? room->member_list[index].score : 0;
}

bool Activity_SpeedCompetition::IsLastThree() const {
    // Compares points, not places: true when exactly three points are missing, so with max_score
    // 10 only a score of 7 fits. The 64-bit operand keeps the subtraction from overflowing.
    return std::int64_t{config.max_score} - GetSelfScore() == 3;
}

bool Activity_SpeedCompetition::IsCanAddScore() const {
    if (!room || GetSelfScore() >= config.max_score) return false;
    std::int32_t finished = 0;
    // With award_member 3, two members at max_score still leave a place and scoring goes on; a
    // third closes it.
    for (const SpeedRacePlayerData& m : room->member_list) finished += m.score >= config.max_score ? 1 : 0;
    return finished < config.award_member;
}

bool Activity_SpeedCompetition::IsCanClaimAward() const {
    if (!room) return false;
    const SpeedRacePlayerData* self = room::FindSelf(room->member_list);
    return self != nullptr && self->rank <= config.award_member && self->score >= config.max_score;
}

bool Activity_SpeedCompetition::IsCanEndRoom() const {
    if (!room || room->member_list.empty()) return false;
    const SpeedRacePlayerData* self = room::FindSelf(room->member_list);
    if (self == nullptr || self->rank <= config.award_member) return false;
    std::int32_t winners = 0;
    for (const SpeedRacePlayerData& m : room->member_list)
        if (&m != self && m.score >= config.max_score && m.rank <= config.award_member) ++winners;
    // With award_member 3 and self ranked 4, ranks 1 to 3 must all have reached max_score; while
    // one of them is short, the answer is false.
    return winners >= config.award_member;
}

std::vector<ActivityTeamCollectionRoomLevel> ActivityTeamCollectionConfig::GetRoomLevel(
    const std::string& key) const {
    const auto found = level.find(key);
    if (found != level.end()) return found->second;
    LogUtil::LogWarning("team collection level " + key + " has no box steps");
    // An unknown key borrows the steps of the map's first entry; only an empty map gives an empty
    // list. The result is a copy either way.
    return level.empty() ? std::vector<ActivityTeamCollectionRoomLevel>{} : level.begin()->second;
}

}  // namespace m3
