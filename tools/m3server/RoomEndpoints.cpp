/*
 * Answers five room events of the game client (medal race, speed race, one-hour PK, endless mode,
 * team collection) from seats held in memory, so a restart forgets rooms and scores. A handler
 * checks the request's members first, then takes roomsMutex, finds the account's seat for its
 * event id, applies the action and builds the reply from the seat. The other members of a room are
 * not stored: bots() computes them from the room id, a start time and the clock, and ranked()
 * sorts them together with the player. SampleRoomActivities describes the same events to the
 * client, so its event ids, end time and limits have to stay in step with the handlers.
 */
#include "tools/m3server/RoomEndpoints.h"

#include "tools/m3server/ActivityEndpoints.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

namespace {

using json = nlohmann::json;

// Part of every room id, and bots are seeded by the room id, so another value here also gives
// every room other bots.
constexpr int kCycle = 1;
// The player comes on top of these, which is why the activities announce kBots + 1 as max_member.
constexpr int kBots = 9;  // made-up members of every room

// ---- What the server gave out ----

struct RoomSeat {
    std::string RoomId;      // empty: none given
    std::int64_t Score = 0;  // the player's score as last sent
    // Unix seconds. The bots' points count from here, and in the one-hour PK it also fixes when
    // the room ends.
    std::int64_t JoinedSeconds = 0;
    std::int64_t FinishedSeconds = 0;  // speed race: when the player reached the finish; 0: not yet
};

struct PlayerRooms {
    std::map<int, RoomSeat> Seats;  // by event id
};

// Guards the map and the seats in it. Handlers work on a RoomSeat reference, so they hold the lock
// from seatOf() until the reply is built.
std::mutex roomsMutex;
// Keyed by data folder and user id, so equal user ids under two data folders do not share seats.
std::map<std::pair<std::string, std::string>, PlayerRooms>& allRooms() {
    static std::map<std::pair<std::string, std::string>, PlayerRooms> rooms;
    return rooms;
}

// Needs roomsMutex held and call.Account set. The first call for an event adds an empty seat; the
// reference stays good while other seats are added, since std::map does not move its elements.
RoomSeat& seatOf(const EndpointCall& call, int eventId) {
    return allRooms()[{call.DataDir.string(), call.Account->UserId}].Seats[eventId];
}

// Gives the same number for the same text in every run, which std::hash does not promise; room ids
// and bots rest on that. Reading bytes as unsigned char keeps those above 127 from being
// sign-extended, and the multiplication wraps at 64 bits.
std::uint64_t fnv(std::string_view text) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ULL;
    return hash;
}

// The same account, event and `extra` give the same id, so a caller that needs a different room
// next time must pass a different `extra`. For event 40 the id is "40-1-" and 16 hex digits.
std::string newRoomId(const EndpointCall& call, int eventId, std::string_view extra = {}) {
    // 16 digits and the closing NUL.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(
                      fnv(call.Account->UserId + "/" + std::to_string(eventId) + "/" + std::string(extra))));
    return std::to_string(eventId) + "-" + std::to_string(kCycle) + "-" + hex;
}

// ---- Reading the request ----

struct Refusal {
    std::string Why;
};

// Without a recorded start the event begins at the call itself, so its elapsed time is then 0 at
// each request.
std::int64_t startOf(const EndpointCall& call) {
    return (call.StartedMs > 0 ? call.StartedMs : call.NowMs) / 1000;
}

// The first second after the event: handlers count it as running only while now < endOf(call).
std::int64_t endOf(const EndpointCall& call) {
    return startOf(call) + kSampleEventSeconds;
}

// A whole-number member within [0, kMaxRoomScore]; absent or null: 0.
std::optional<std::int64_t> scoreMember(const json& object, const char* name, std::string& why) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return 0;
    // A number written with a fraction, such as 5.0, is kept as floating point by the JSON library
    // and is refused here too.
    if (!found->is_number_integer()) {
        why = std::string(name) + " is not a whole number";
        return std::nullopt;
    }
    // An unsigned value is compared in its own type, so 2^63 is seen as too large instead of
    // turning negative first. A signed one needs both bounds checked.
    if (found->is_number_unsigned()
            ? found->get<std::uint64_t>() > std::uint64_t(kMaxRoomScore)
            : (found->get<std::int64_t>() < 0 || found->get<std::int64_t>() > kMaxRoomScore)) {
        // The limit is spelled out in the text, so a change of kMaxRoomScore needs a change here.
        why = std::string(name) + " is outside 0 to 1000000";
        return std::nullopt;
    }
    return found->get<std::int64_t>();
}

// A text member of at most 256 bytes; absent or null: empty.
std::optional<std::string> textMember(const json& object, const char* name, std::string& why) {
    const std::optional<std::string_view> text = TextMember(object, name);
    // The size is in bytes, not characters: 256 passes, 257 is refused.
    if (!text || text->size() > 256) {
        why = std::string(name) + " is not a short text";
        return std::nullopt;
    }
    return std::string(*text);
}

// A missing user_data, or one that is not an object, reads as an empty object, so its members
// count as absent and are not refused. The result refers into the request or to the static, so
// nothing is copied.
const json& userData(const json& request) {
    static const json empty = json::object();
    const auto found = request.find("user_data");
    return found != request.end() && found->is_object() ? *found : empty;
}

// ---- Made-up members ----

struct Member {
    std::string Name;
    std::int64_t Score = 0;
    std::int64_t FinishedSeconds = 0;  // for a race to a finish; 0: not reached
    bool Self = false;
};

// Each bot gains its points at a steady rate (points per hour, in tenths), seeded by the room.
std::vector<Member> bots(const std::string& roomId, std::int64_t fromSeconds, std::int64_t nowSeconds,
                         int tenthsPerHourMax, std::int64_t cap = kMaxRoomScore) {
    std::vector<Member> list;
    // A clock before the start counts as no time passed, so points never go negative.
    const std::int64_t elapsed = std::max<std::int64_t>(0, nowSeconds - fromSeconds);
    for (int i = 0; i < kBots; ++i) {
        // Seeding by room and index gives the same bot at each request, with nothing stored
        // between them.
        const std::uint64_t seed = fnv(roomId + "#" + std::to_string(i));
        // From 1 to tenthsPerHourMax, so a bot never stands still for good; tenthsPerHourMax must
        // be above 0 for the remainder.
        const std::int64_t rate = 1 + static_cast<std::int64_t>(seed % std::uint64_t(tenthsPerHourMax));
        Member m;
        m.Name = "Racer " + std::to_string(1 + seed % 9000);
        // 36000 is 3600 seconds times ten tenths. At rate 30 (3 points an hour), 7200 seconds give
        // 7200 * 30 / 36000 = 6 points; fractions are dropped.
        const std::int64_t points = elapsed * rate / 36000;
        m.Score = std::min(cap, points);
        // The first second at which the points reach the cap, hence the rounding up: cap 10 at
        // rate 7 gives 360006 / 7 = 51429 seconds, while 51428 would still make 9 points. Being
        // worked out from the rate and not from the clock, it stays the same at later requests.
        if (points >= cap) m.FinishedSeconds = fromSeconds + (cap * 36000 + rate - 1) / rate;
        list.push_back(std::move(m));
    }
    return list;
}

// Ranked by score, highest first; at equal scores the earlier finisher, then the self entry last.
json ranked(std::vector<Member> list, const std::function<json(const Member&, int)>& row, int* selfRank) {
    // The sort must be stable: callers append the player after the bots, and only the kept order
    // puts the player last among equals.
    std::stable_sort(list.begin(), list.end(), [](const Member& a, const Member& b) {
        if (a.Score != b.Score) return a.Score > b.Score;
        // 0 means not finished, so it is turned into the latest possible time; otherwise it would
        // sort ahead of real finishers.
        const std::int64_t fa = a.FinishedSeconds > 0 ? a.FinishedSeconds : INT64_MAX;
        const std::int64_t fb = b.FinishedSeconds > 0 ? b.FinishedSeconds : INT64_MAX;
        return fa < fb;
    });
    json out = json::array();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Ranks count from 1 and are not shared: two members with equal scores get successive
        // ranks.
        const int rank = static_cast<int>(i + 1);
        // Left untouched when the list has no self entry, so the caller sets a starting value.
        if (list[i].Self && selfRank != nullptr) *selfRank = rank;
        out.push_back(row(list[i], rank));
    }
    return out;
}

// Only rank, name, score and is_self differ between rows. newCollection passes rank 0 for a player
// outside the ranking.
json memberRow(const Member& m, int rank) {
    return {{"rank", rank}, {"avatar", "h_1"}, {"head_frame", ""}, {"name", m.Name},   {"team", ""},
            {"badge", 0},   {"team_id", ""},   {"user_tag", 0},    {"score", m.Score}, {"is_self", m.Self}};
}

// A copy of the seat as it is now, so call it after the request's score has been taken.
Member self(const RoomSeat& seat) {
    Member m;
    m.Name = "You";
    m.Score = seat.Score;
    m.FinishedSeconds = seat.FinishedSeconds;
    m.Self = true;
    return m;
}

EndpointReply refuse(const std::string& why) {
    return EndpointReply::Refuse(400, why);
}

// The room id sent must be the one given out (or empty where the request may name none).
bool roomIdMatches(const RoomSeat& seat, const std::string& sent) {
    // A player without a room has an empty RoomId, so any id sent is refused then, including one
    // given out before a restart.
    return sent.empty() || sent == seat.RoomId;
}

// The join and update of a room event. A join keeps a held room while it still counts (status 1)
// or gives a new one; an update without a room is answered status 2 at once; an update takes the
// score while the room is open, else it answers closedStatus with the room as it stands.
struct RoomRules {
    int EventId;
    bool HeldCounts;           // at a join: the held room is still the player's
    bool Open;                 // at an update: the score is taken
    // A view, so the text must outlive the rules; oneHourGame keeps its stamp in a named local for
    // as long.
    std::string_view NewRoom;  // what tells a new room's id from the last one's
    int ClosedStatus;          // at an update of a closed room
};

// Returns a finished reply only for an update without a room; nullopt tells the caller to build
// the room from the seat. Anything but "join" is handled as an update, so the caller must have
// checked the action, and it must hold roomsMutex.
std::optional<EndpointReply> joinOrUpdate(const EndpointCall& call, RoomSeat& seat, const std::string& action,
                                          const RoomRules& rules, std::int64_t now, int& status,
                                          const std::function<void(RoomSeat&)>& take) {
    status = 0;
    if (action == "join") {
        // A held room keeps its score and join time. A new one replaces the whole seat, so the
        // score and finish time start from 0.
        if (!seat.RoomId.empty() && rules.HeldCounts)
            status = 1;
        else
            seat = RoomSeat{newRoomId(call, rules.EventId, rules.NewRoom), 0, now, 0};
    } else if (seat.RoomId.empty()) {
        return EndpointReply::Answer({{"status", 2}, {"action", action}});
    } else if (rules.Open) {
        take(seat);
    } else {
        status = rules.ClosedStatus;
    }
    return std::nullopt;
}

// ---- Medal race ----

EndpointReply medalGame(const EndpointCall& call) {
    std::string why;
    // All members are read before the check, so with several bad ones `why` names the last one
    // read.
    const auto action = textMember(call.Request, "action", why);
    const auto medals = scoreMember(call.Request, "medal_count", why);
    const auto roomId = textMember(userData(call.Request), "room_id", why);
    if (!action || !medals || !roomId) return refuse(why);
    if (*action != "status" && *action != "update_score") return refuse("no such medal action");
    const std::int64_t now = call.NowMs / 1000;
    std::lock_guard lock(roomsMutex);
    RoomSeat& seat = seatOf(call, 26);
    if (!roomId->empty() && *roomId != seat.RoomId) return refuse("a room id the server did not give out");
    const bool running = now < endOf(call);
    // There is no join here: the first update with at least one medal opens the room. An update
    // with 0 medals, or after the end, changes nothing and is answered like "status".
    if (*action == "update_score" && running && *medals >= 1) {
        if (seat.RoomId.empty()) {
            seat.RoomId = newRoomId(call, 26);
            seat.JoinedSeconds = now;
        }
        // Replaces the kept count, never adds to it, so sending the same update twice does no
        // harm.
        seat.Score = *medals;
    }
    // final_award stays 1 until kSampleMedalAwardSeconds after the event's end and is 0 from then
    // on.
    json reply = {{"status", 0},
                  {"action", *action},
                  {"room_cycling", kCycle},
                  {"medal_count", seat.Score},
                  {"rank", 0},
                  {"id", seat.RoomId},
                  {"member_list", json::array()},
                  {"final_award", now >= endOf(call) + kSampleMedalAwardSeconds ? 0 : 1}};
    // Without a room the reply keeps the empty member list and rank 0 set above.
    if (!seat.RoomId.empty()) {
        // Time stops at the event's end for the bots, so the final ranking no longer moves while
        // awards are claimed. At most 3 points an hour.
        std::vector<Member> list = bots(seat.RoomId, seat.JoinedSeconds, std::min(now, endOf(call)), 30);
        list.push_back(self(seat));
        int rank = 0;
        reply["member_list"] = ranked(std::move(list), memberRow, &rank);
        reply["rank"] = rank;
    }
    return EndpointReply::Answer(std::move(reply));
}

// ---- Speed race ----

json speedRoom(const EndpointCall& call, const RoomSeat& seat, std::int64_t now) {
    std::vector<Member> list =
        bots(seat.RoomId, seat.JoinedSeconds, std::min(now, endOf(call)), 6, kSampleSpeedRaceMaxScore);
    list.push_back(self(seat));
    json members = ranked(
        std::move(list),
        [](const Member& m, int rank) {
            json row = memberRow(m, rank);
            // Worked out from the score for bots and player alike: 1 once the maximum is reached.
            row["state"] = m.Score >= kSampleSpeedRaceMaxScore ? 1 : 0;
            return row;
        },
        nullptr);
    return {{"id", seat.RoomId}, {"cycling", kCycle}, {"member_list", std::move(members)}};
}

EndpointReply speedRace(const EndpointCall& call) {
    std::string why;
    const auto action = textMember(call.Request, "action", why);
    const auto score = scoreMember(call.Request, "score", why);
    const auto roomId = textMember(call.Request, "room_id", why);
    if (!action || !score || !roomId) return refuse(why);
    if (*action != "join" && *action != "update") return refuse("no such speed race action");
    const std::int64_t now = call.NowMs / 1000;
    std::lock_guard lock(roomsMutex);
    RoomSeat& seat = seatOf(call, 40);
    if (!roomIdMatches(seat, *roomId)) return refuse("a room id the server did not give out");
    int status = 0;
    // A held room counts for the whole event. An update that names no room, or comes after the
    // end, is answered status 0 with the room as it stands and the score not taken.
    const RoomRules rules{40, true, now < endOf(call) && !roomId->empty(), {}, 0};
    if (auto early = joinOrUpdate(call, seat, *action, rules, now, status, [&](RoomSeat& s) {
            const std::int64_t capped = std::min<std::int64_t>(*score, kSampleSpeedRaceMaxScore);
            // Only the first arrival sets the time; a repeated update must not move it, as it
            // decides the order among those at the maximum.
            if (capped >= kSampleSpeedRaceMaxScore && s.FinishedSeconds == 0) s.FinishedSeconds = now;
            s.Score = capped;
        }))
        return std::move(*early);
    return EndpointReply::Answer(
        {{"status", status}, {"action", *action}, {"room", speedRoom(call, seat, now)}});
}

// ---- One-hour PK ----

EndpointReply oneHourGame(const EndpointCall& call) {
    std::string why;
    const auto action = textMember(call.Request, "action", why);
    const auto score = scoreMember(call.Request, "score", why);
    const auto roomId = textMember(call.Request, "room_id", why);
    if (!action || !score || !roomId) return refuse(why);
    if (*action != "join" && *action != "update") return refuse("no such one-hour PK action");
    const std::int64_t now = call.NowMs / 1000;
    std::lock_guard lock(roomsMutex);
    RoomSeat& seat = seatOf(call, 45);
    if (!roomIdMatches(seat, *roomId)) return refuse("a room id the server did not give out");
    // Taken from the seat before any join. With no room yet it lies far in the past, and
    // joinOrUpdate handles that case by the empty RoomId.
    const std::int64_t roomEnd = seat.JoinedSeconds + kSamplePKRoomSeconds;
    int status = 0;
    // A new room once the last one ended, under its own id; an update after the end answers 3, the
    // room's final state with the score not taken.
    const std::string stamp = std::to_string(now);
    // The stamp matters because newRoomId would otherwise give the ended room's id again, and with
    // it the same bots.
    const RoomRules rules{45, now < roomEnd, now < roomEnd, stamp, 3};
    if (auto early =
            joinOrUpdate(call, seat, *action, rules, now, status, [&](RoomSeat& s) { s.Score = *score; }))
        return std::move(*early);
    // Worked out again, since a join may just have replaced the seat; roomEnd would still be the
    // end of the previous room.
    const std::int64_t end = seat.JoinedSeconds + kSamplePKRoomSeconds;
    // Up to 300 points an hour, far faster than in the other events, as the room is short-lived.
    std::vector<Member> list = bots(seat.RoomId, seat.JoinedSeconds, std::min(now, end), 3000);
    list.push_back(self(seat));
    // create_time and end_time go out in milliseconds, while the seat holds seconds.
    json room = {{"id", seat.RoomId},
                 {"cycling", kCycle},
                 {"member_list", ranked(std::move(list), memberRow, nullptr)},
                 {"finish", now >= end},
                 {"create_time", seat.JoinedSeconds * 1000},
                 {"end_time", end * 1000}};
    return EndpointReply::Answer({{"status", status}, {"action", *action}, {"room", std::move(room)}});
}

// ---- Endless-mode race ----

json endlessLevels() {
    json levels = json::array();
    // Ids run through 1 to 5 and repeat, while steps grow from 5 to 14: lv 7 has id 3 and step 12.
    for (int lv = 0; lv < 10; ++lv) levels.push_back({{"lv", lv}, {"id", 1 + lv % 5}, {"step", 5 + lv}});
    return levels;
}

EndpointReply endlessMode(const EndpointCall& call) {
    std::string why;
    const auto action = textMember(call.Request, "action", why);
    const auto score = scoreMember(call.Request, "score", why);
    const auto roomId = textMember(userData(call.Request), "room_id", why);
    const auto lvRange = textMember(userData(call.Request), "lv_range", why);
    if (!action || !score || !roomId || !lvRange) return refuse(why);
    if (*action != "join" && *action != "update") return refuse("no such endless-mode action");
    const std::int64_t now = call.NowMs / 1000;
    std::lock_guard lock(roomsMutex);
    RoomSeat& seat = seatOf(call, 46);
    if (!roomIdMatches(seat, *roomId)) return refuse("a room id the server did not give out");
    int status = 0;
    // Unlike in the speed race, an update that leaves out the room id is still taken, as long as
    // the player holds a room.
    const RoomRules rules{46, true, now < endOf(call), {}, 0};
    if (auto early =
            joinOrUpdate(call, seat, *action, rules, now, status, [&](RoomSeat& s) { s.Score = *score; }))
        return std::move(*early);
    std::vector<Member> list = bots(seat.RoomId, seat.JoinedSeconds, std::min(now, endOf(call)), 20);
    list.push_back(self(seat));
    json awards = json::array();
    // Whole-number division: 100, 50 and 33 gold.
    for (int place = 1; place <= 3; ++place)
        awards.push_back(
            {{"award_type", "Normal"}, {"award", "Gold=" + std::to_string(100 / place)}, {"rank", place}});
    json room = {{"id", seat.RoomId},
                 {"member_list", ranked(std::move(list), memberRow, nullptr)},
                 {"finish", now >= endOf(call)},
                 {"awards", std::move(awards)}};
    return EndpointReply::Answer({{"status", status},
                                  {"action", *action},
                                  {"room", std::move(room)},
                                  {"levels", json::array()},
                                  {"final_award", now >= endOf(call) + kSampleEndlessAwardSeconds ? 0 : 1}});
}

// ---- Team collection ----

EndpointReply newCollection(const EndpointCall& call) {
    std::string why;
    const auto action = textMember(call.Request, "action", why);
    const auto score = scoreMember(call.Request, "score", why);
    const auto teamId = textMember(call.Request, "team_id", why);
    const auto dataTeamId = textMember(userData(call.Request), "team_id", why);
    if (!action || !score || !teamId || !dataTeamId) return refuse(why);
    if (*action != "update" && *action != "status") return refuse("no such team collection action");
    const auto black = call.Request.find("is_blacklist");
    if (black != call.Request.end() && !black->is_null() && !black->is_boolean())
        return refuse("is_blacklist is not true or false");
    // Absent and null count as false; other types were refused above.
    const bool isBlack = black != call.Request.end() && black->is_boolean() && black->get<bool>();
    // The request's own team_id wides over the one in user_data, which only fills in when the
    // first is empty.
    const std::string team = !teamId->empty() ? *teamId : *dataTeamId;
    if (team.empty())
        return EndpointReply::Answer({{"status", 2}, {"action", *action}, {"error", "no team"}});
    const std::int64_t now = call.NowMs / 1000;
    std::lock_guard lock(roomsMutex);
    RoomSeat& seat = seatOf(call, 34);
    // Built from the team and not from the account, so players of one team get the same room id
    // and the same bots.
    const std::string roomId = "34-" + std::to_string(kCycle) + "-" + team;
    if (seat.RoomId != roomId) seat = RoomSeat{roomId, 0, startOf(call), 0};  // another team: from 0
    // After the end, or for a blacklisted player, the update is still answered with status 0 but
    // the kept score stands.
    if (*action == "update" && now < endOf(call) && !isBlack) seat.Score = *score;
    // Counted from the event's start instead of the player's first request, so team members see
    // the same bot scores at the same moment.
    std::vector<Member> list = bots(roomId, startOf(call), std::min(now, endOf(call)), 20);
    // Summed before the player joins the list, or their score would count twice. It includes the
    // player even when they are shown as unranked or blacklisted.
    std::int64_t teamScore = seat.Score;
    for (const Member& m : list) teamScore += m.Score;
    json self_ = memberRow(self(seat), 0);
    json members = json::array();
    json unranked = json::array();
    json blacklist = json::array();
    // The player appears in exactly one list: blacklist when flagged, else member_list from 1
    // point on, else unranklist.
    if (!isBlack && seat.Score >= 1) list.push_back(self(seat));
    members = ranked(std::move(list), memberRow, nullptr);
    if (isBlack)
        blacklist.push_back(self_);
    else if (seat.Score < 1)
        unranked.push_back(self_);
    json room = {{"room_id", roomId},
                 {"team_id", team},
                 {"team_name", "Team " + team.substr(0, 8)},
                 {"badge", 0},
                 {"level", 1},
                 {"score", teamScore},
                 {"member_list", members},
                 {"unranklist", unranked},
                 {"blacklist", blacklist}};
    // final_award turns 0 right at the event's end here, with no award time added as in the medal
    // race.
    return EndpointReply::Answer({{"status", 0},
                                  {"action", *action},
                                  {"final_award", now >= endOf(call) ? 0 : 1},
                                  {"award_progress", 0},
                                  {"room", std::move(room)},
                                  {"team_id", team}});
}

// clang-format off
const std::array kRoomEndpoints = {
    Endpoint{"new_medal_game", true, medalGame},
    Endpoint{"speedrace", true, speedRace},
    Endpoint{"one_hour_game", true, oneHourGame},
    Endpoint{"endless_mode", true, endlessMode},
    Endpoint{"new_collection", true, newCollection},
};
// clang-format on

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const Endpoint> RoomEndpoints() {
    return kRoomEndpoints;
}

// Both times are Unix seconds. `start` has to be the one startOf() gives the handlers, or the
// announced end differs from the one they apply.
json SampleRoomActivities(std::int64_t start, std::int64_t now) {
    const std::int64_t end = start + kSampleEventSeconds;
    // The members all five events share; left_time stays at 0 once the event is over.
    const auto base = [&](int id) {
        return json{{"event_id", id},    {"cycling", kCycle},
                    {"start_ts", start}, {"end_ts", end},
                    {"limit_level", 0},  {"left_time", std::max<std::int64_t>(0, end - now)}};
    };
    json medal = base(26);
    json places = json::array();
    // From 100 gold for first place down to 10 for tenth.
    for (int place = 1; place <= 10; ++place)
        places.push_back({{"award_type", "Normal"},
                          {"award", "Gold=" + std::to_string(110 - 10 * place)},
                          {"rank", place}});
    // award_time is the same constant medalGame uses to switch final_award to 0.
    medal["new_medal_award_config"] = {{"final_awards", {{"default", places}}},
                                       {"award_time", kSampleMedalAwardSeconds},
                                       {"max_claim_time", 86400}};
    json pk = base(45);
    pk["config"] = {{"max_claim_time", 3600},
                    {"max_member", kBots + 1},
                    {"awards", json::array({{{"award_type", "Normal"}, {"award", "Gold=200"}}})}};
    json speed = base(40);
    json speedAwards = json::array();
    // No rank is sent here, so only the order in the array tells the places apart: 150, 75, 50 and
    // so on.
    for (int place = 1; place <= kSampleSpeedRaceAwardMember; ++place)
        speedAwards.push_back({{"award_type", "Normal"}, {"award", "Gold=" + std::to_string(150 / place)}});
    speed["config"] = {{"max_score", kSampleSpeedRaceMaxScore},
                       {"max_member", kBots + 1},
                       {"award_member", kSampleSpeedRaceAwardMember},
                       {"awards", speedAwards}};
    json endless = base(46);
    endless["config"] = {{"levels", endlessLevels()}, {"shop_max_level", 0}, {"max_claim_time", 86400}};
    endless["final_award"] = 1;
    json team = base(34);
    // Filed below under level "1", the level newCollection reports for every team.
    json steps = json::array({{{"score", 100}, {"award", "Gold=20"}},
                              {{"score", 300}, {"award", "Gold=40"}},
                              {{"score", 600}, {"award", "Gold=80"}}});
    json teamPlaces = json::array();
    // From 50 gold for first place down to 10 for fifth.
    for (int place = 1; place <= 5; ++place)
        teamPlaces.push_back({{"award_type", "Normal"},
                              {"award", "Gold=" + std::to_string(60 - 10 * place)},
                              {"rank", place}});
    team["config"] = {
        {"level", {{"1", steps}}}, {"final_awards", {{"default", teamPlaces}}}, {"max_claim_time", 86400}};
    team["final_award"] = 1;
    return json::array({medal, pk, speed, endless, team});
}

}  // namespace m3
