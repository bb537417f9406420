/*
 * Picks the record class for a live event's JSON, fills it, and derives the gem-sweeper board
 * views. CreateActivityInfo takes the id from event_id, recordFor makes an object from the
 * built-in table or from the kinds added at run time, and the virtual FromJson then reads the
 * fields. Added kinds sit in one process-wide map behind a shared lock, and ids in the built-in
 * table take precedence. The gem views are cached inside the record until ResetViews clears them.
 */
#include "data/UserActivityInfo.h"

#include <charconv>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string_view>

namespace m3 {

Json UserActivityInfo::ToJson() const {
    return JsonConvert::Write(*this);
}

void UserActivityInfo::FromJson(const Json& json) {
    JsonConvert::Read(json, *this);
}

// Copies the base fields only; ActivityRecord overrides it so that a derived record is not cut
// down to them.
std::unique_ptr<UserActivityInfo> UserActivityInfo::Clone() const {
    return std::make_unique<UserActivityInfo>(*this);
}

Json EmptySpeedRaceRoom() {
    return Json{{"id", nullptr}, {"cycling", 0}, {"member_list", Json::array()}};
}

Json EmptyAnHourPKRoom() {
    return Json{{"id", nullptr},   {"cycling", 0},     {"member_list", Json::array()},
                {"finish", false}, {"create_time", 0}, {"end_time", 0}};
}

Json EmptyEndlessModeRoom() {
    return Json{
        {"id", nullptr}, {"member_list", Json::array()}, {"finish", false}, {"awards", Json::array()}};
}

namespace {

std::int32_t eventIdOf(const Json& json) {
    const auto it = json.find("event_id");
    if (it == json.end()) return 0;
    std::string text;
    if (it->is_number_integer() || it->is_number_unsigned())
        text = it->dump();
    else if (it->is_string())
        text = it->get<std::string>();
    // The whole text must be a number that fits: "42" gives 42, while "42x", an empty text and
    // "3000000000" give 0.
    std::int32_t id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    return ec == std::errc() && end == text.data() + text.size() ? id : 0;
}

using PlayerRecordMakers = std::map<std::int32_t, PlayerRecordMaker>;

// Kinds added after the table: written before any archive is read, read by every reader.
PlayerRecordMakers& addedMakers() {
    static PlayerRecordMakers makers;
    return makers;
}

std::shared_mutex& addedMakersLock() {
    static std::shared_mutex lock;
    return lock;
}

std::unique_ptr<UserActivityInfo> recordFor(std::int32_t id) {
    switch (id) {
// Each line of the .def file becomes one case that makes its playerRecord class, so a built-in
// kind is added there, not here.
#define M3_ACTIVITY_KIND(name, kindId, record, playerRecord, listAt, step, startAt, winAt) \
    case kindId:                                                                           \
        return std::make_unique<playerRecord>();
#include "core/storage/ActivityKinds.def"
#undef M3_ACTIVITY_KIND
        default: break;
    }
    // The maker runs while the shared lock is held, so it must not add or remove kinds itself, as
    // those calls need the same lock exclusively.
    const std::shared_lock read(addedMakersLock());
    const auto found = addedMakers().find(id);
    return found != addedMakers().end() ? found->second() : std::make_unique<UserActivityInfo>();
}

}  // namespace

bool AddPlayerRecordKind(std::int32_t id, PlayerRecordMaker make) {
    if (make == nullptr) return false;
    switch (id) {
#define M3_ACTIVITY_KIND(name, kindId, record, playerRecord, listAt, step, startAt, winAt) case kindId:
#include "core/storage/ActivityKinds.def"
#undef M3_ACTIVITY_KIND
        return false;
        default: break;
    }
    const std::unique_lock write(addedMakersLock());
    return addedMakers().emplace(id, make).second;
}

void RemovePlayerRecordKind(std::int32_t id) {
    const std::unique_lock write(addedMakersLock());
    addedMakers().erase(id);
}

std::unique_ptr<UserActivityInfo> CreateActivityInfo(const Json& json) {
    if (!json.is_object()) throw JsonReadError("an event record is not an object");
    const std::int32_t id = eventIdOf(json);
    std::unique_ptr<UserActivityInfo> record = recordFor(id);
    // contains() is asked first because indexing a const object by a missing key is undefined.
    if (json.contains("event_id") && !json["event_id"].is_number_integer()) {
        Json copy = json;  // a text id reads as its number, an unreadable one as 0
        copy["event_id"] = id;
        record->FromJson(copy);
    } else {
        record->FromJson(json);
    }
    return record;
}

// ---- Gem sweeper views ----

void UserActivityInfo_GemSweeper::ResetViews() {
    gemTypes_.clear();
    gemPos_.clear();
    tileStatus_.clear();
}

void UserActivityInfo_GemSweeper::SetIgnoreData(const std::vector<GemSweeperMapShape>& maps) {
    ResetViews();
    // With no gem positions the views stay empty, and the next getter tries again.
    if (GemPosList.empty()) return;
    std::int64_t first = 1;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const GemSweeperMapShape& map = maps[i];
        std::vector<std::int32_t> types;
        // Gem numbers run on across maps: counts 2 and 3 give {1, 2} and {3, 4, 5}. first is
        // 64-bit, so the sum cannot overflow before the INT32_MAX test.
        for (std::int32_t k = 0; k < map.Count && first + k <= INT32_MAX; ++k)
            types.push_back(std::int32_t(first + k));
        first += std::max(0, map.Count);
        gemTypes_.push_back(std::move(types));

        std::vector<std::pair<std::int32_t, std::int32_t>> cells;
        // A flat index becomes row and column: on a board of side 5, index 7 is (1, 2). Size must
        // be above 0 for the division.
        if (i < GemPosList.size() && map.Size > 0)
            for (std::int32_t p : GemPosList[i]) cells.emplace_back(p / map.Size, p % map.Size);
        gemPos_.push_back(std::move(cells));

        const std::int32_t side = std::max(0, std::min(map.Size, 1024));
        std::vector<std::vector<bool>> grid(std::size_t(side), std::vector<bool>(std::size_t(side), false));
        if (i < TileStatusList.size()) {
            const std::string& text = TileStatusList[i];
            for (std::int32_t r = 0; r < side; ++r)
                for (std::int32_t c = 0; c < side; ++c) {
                    // Row by row, one character per cell; a short text leaves the remaining cells
                    // false.
                    const std::size_t at = std::size_t(r) * std::size_t(side) + std::size_t(c);
                    grid[std::size_t(r)][std::size_t(c)] = at < text.size() && text[at] == '1';
                }
        }
        tileStatus_.push_back(std::move(grid));
    }
}

const std::vector<std::vector<std::int32_t>>& UserActivityInfo_GemSweeper::GetGemTypesList(
    const std::vector<GemSweeperMapShape>& maps) {
    // tileStatus_ gets one entry per map, so it tells for all three views whether they are built;
    // maps is ignored once they are.
    if (tileStatus_.empty()) SetIgnoreData(maps);
    return gemTypes_;
}

const std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>>&
UserActivityInfo_GemSweeper::GetIntricacyGemPosList(const std::vector<GemSweeperMapShape>& maps) {
    if (tileStatus_.empty()) SetIgnoreData(maps);
    return gemPos_;
}

const std::vector<std::vector<std::vector<bool>>>& UserActivityInfo_GemSweeper::GetIntricacyTileStatusList(
    const std::vector<GemSweeperMapShape>& maps) {
    if (tileStatus_.empty()) SetIgnoreData(maps);
    return tileStatus_;
}

}  // namespace m3
