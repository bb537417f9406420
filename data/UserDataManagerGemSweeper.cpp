// The gem sweeper board state on UserDataManager: fresh records, layouts, tile breaking, hammers,
// map advance and box claims.

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"

#include "core/log/LogUtil.h"

#include <algorithm>
#include <limits>
#include <random>

namespace m3 {
namespace {

// The tutorial map: the corners of gem types 1 to 4.
const std::vector<std::int32_t> kFirstCycleLayout = {6, 1, 13, 0};
// Replaces the configured hammer count in the first cycle, as SetGemSweeperActivityDataDefault
// writes it after the configured one.
constexpr std::int32_t kFirstCycleHammers = 2;

std::int32_t Side(const GemSweeperMapShape& map) {
    // Limits the side before it is squared for a tile count. A negative size gives an empty board
    // instead of a huge unsigned number.
    return std::clamp(map.Size, 0, GemSweeperLayout::kMaxSide);
}

}  // namespace

UserDataManager::GemSweeperTables UserDataManager::GemTables() const {
    // An installed source replaces the config tables completely. The tables are built again at
    // each call, so code that needs them more than once keeps a local copy.
    if (gemTables_) return gemTables_();
    GemSweeperTables t;
    // Rows are stored in id order from 1, so map id m sits at index m - 1. The map lookups in this
    // code depend on that.
    const auto& maps = ConfigUtil::ConfigGemSweeperMapData();
    // Map ids run 1 ... N; a gap ends the list.
    for (std::int32_t id = 1; const ConfigGemSweeperMap* row = maps.Find(id); ++id)
        t.maps.push_back({row->Count, row->Size});
    for (const ConfigGemSweeperGem& row : ConfigUtil::ConfigGemSweeperGemData())
        t.gems[row.Id] = {row.Width, row.Height};
    return t;
}

bool UserDataManager::GemMapValid(std::int32_t mapId) const {
    // Valid ids are 1 to the number of maps; the test for 1 comes first, as a negative id would
    // turn into a huge unsigned number in the second one.
    return mapId >= 1 && std::size_t(mapId) <= GemTables().maps.size();
}

// Checks the stored boards against the current map table and drops the whole event record if one
// of them does not fit. Later code indexes these lists by map and tile, so it relies on the shapes
// agreeing.
void UserDataManager::DropMisshapenGemSweeper() {
    const UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    if (!info || (info->GemPosList.empty() && info->TileStatusList.empty())) return;
    const std::vector<GemSweeperMapShape> maps = GemTables().maps;
    if (maps.empty()) return;  // without the map table there is nothing to hold the record against
    // One entry per map in both lists, tiles of Size x Size "0" and "1", gems inside their grid.
    bool sound = info->GemPosList.size() == maps.size() && info->TileStatusList.size() == maps.size();
    // The list lengths are compared first, and the loop stops at the first mismatch, so the
    // indexing inside stays in range.
    for (std::size_t m = 0; sound && m < maps.size(); ++m) {
        // A map of size 6 needs a tile text of exactly 36 characters, and its gem positions must
        // lie between 0 and 35.
        const std::size_t cells = std::size_t(Side(maps[m])) * std::size_t(Side(maps[m]));
        const std::string& tiles = info->TileStatusList[m];
        sound = tiles.size() == cells && tiles.find_first_not_of("01") == std::string::npos;
        for (std::int32_t p : info->GemPosList[m]) sound = sound && p >= 0 && std::size_t(p) < cells;
    }
    if (sound) return;
    LogUtil::LogError("LoadUserData: the gem sweeper record does not fit the " + std::to_string(maps.size()) +
                      " maps; it is dropped and the rest of the archive kept");
    // The record is held in two places, a dictionary by type and a list of objects. It is removed
    // from both; otherwise the dropped record would live on in the other one.
    auto& records = userData_.ActivityInfos.ActivityInfoDic;
    std::erase_if(records, [](const auto& entry) { return entry.first == kGemSweeperType; });
    std::erase_if(userData_.ActivityInfos.InfoObjectList,
                  [](const auto& record) { return record && record->event_id == kGemSweeperType; });
}

UserActivityInfo_GemSweeper* UserDataManager::GetGemSweeperActivityData() const {
    return EventRecord<EActivityType::GemSweeper>();
}

void UserDataManager::SetGemSweeperActivityData(std::unique_ptr<UserActivityInfo_GemSweeper> info) {
    SetEventRecord<EActivityType::GemSweeper>(std::move(info), "SetGemSweeperActivityData");
}

// Draws gem positions for one map. An empty list stands for failure: an unknown map, a missing gem
// row or gems that do not fit.
std::vector<std::int32_t> UserDataManager::RandGemPosList(std::int32_t mapId) {
    const GemSweeperTables tables = GemTables();
    if (mapId < 1 || std::size_t(mapId) > tables.maps.size()) return {};
    // Gem ids run on from map to map, so the first id is 1 plus the gem counts of the earlier
    // maps. If map 1 has 4 gems and map 2 has 5, map 2 uses ids 5 to 9.
    std::int64_t first = 1;
    for (std::int32_t m = 1; m < mapId; ++m) first += std::max(0, tables.maps[std::size_t(m - 1)].Count);
    const GemSweeperMapShape& map = tables.maps[std::size_t(mapId - 1)];
    std::vector<GemSize> sizes;
    for (std::int32_t k = 0; k < map.Count; ++k) {
        const auto it = tables.gems.find(std::int32_t(first + k));
        if (it == tables.gems.end()) {
            LogUtil::LogError("RandGemPosList: no gem row " + std::to_string(first + k) + " for map " +
                              std::to_string(mapId));
            // One missing row fails the entire map, since a shorter list would no longer match the
            // map's gem count.
            return {};
        }
        sizes.push_back(it->second);
    }
    // A generator installed beforehand is kept, which allows repeatable draws. Otherwise one is
    // seeded at first use; the shared pointer makes the callback copyable while the copies go on
    // drawing from one sequence.
    if (!gemRandom_) {
        auto engine = std::make_shared<std::mt19937>(std::random_device{}());
        gemRandom_ = [engine] { return std::uint32_t((*engine)()); };
    }
    auto cells = GemSweeperLayout::RandGemPosList(map.Size, sizes, gemRandom_);
    if (!cells) {
        LogUtil::LogError("RandGemPosList: the gems of map " + std::to_string(mapId) +
                          " do not fit its board");
        return {};
    }
    return *cells;
}

// Builds a complete fresh record for a new cycle, one entry per map in each list, and stores it in
// place of the old one. The first cycle differs: a fixed layout for map 1, its own hammer count
// and the tutorial still to be shown.
void UserDataManager::SetGemSweeperActivityDataDefault(std::int32_t cycling) {
    const GemSweeperTables tables = GemTables();
    const std::optional<GemSweeperEventConfig> config = gemEventConfig_ ? gemEventConfig_() : std::nullopt;
    // -1 means that no first cycle has been recorded yet; RecordGemSweeperFirstCycling replaces
    // it.
    const bool firstCycle = userData_.GemSweeperFirstCycling == -1;
    auto info = std::make_unique<UserActivityInfo_GemSweeper>();
    info->cycling = cycling;
    info->Join = false;
    info->BuyTimes = 0;
    info->Guidanced = !firstCycle;
    info->MapId = 1;
    // Without an event config the player starts with no hammers, unless the first-cycle number
    // below takes over.
    info->HummerCount = config ? (firstCycle ? config->first_hummer : config->second_hummer) : 0;
    info->AwardClaimedList.assign(tables.maps.size(), 0);
    for (std::int32_t m = 1; std::size_t(m) <= tables.maps.size(); ++m) {
        if (m == 1 && firstCycle) {
            std::vector<GemSize> sizes;
            for (std::int32_t t = 1; t <= std::int32_t(kFirstCycleLayout.size()); ++t) {
                // Position k of the fixed layout belongs to gem type k + 1, so type 1 goes to cell
                // 6 and type 2 to cell 1. A missing row gets a default size to keep the two lists
                // aligned.
                const auto it = tables.gems.find(t);
                sizes.push_back(it == tables.gems.end() ? GemSize{} : it->second);
            }
            // The fixed layout suits a 4-gem first map whose gems it keeps apart; otherwise draw one.
            if (tables.maps[0].Count == std::int32_t(kFirstCycleLayout.size()) &&
                GemSweeperLayout::Fits(tables.maps[0].Size, sizes, kFirstCycleLayout)) {
                info->GemPosList.push_back(kFirstCycleLayout);
            } else {
                LogUtil::LogError(
                    "SetGemSweeperActivityDataDefault: the tutorial layout does not fit map 1; drawn");
                // The draw may come back empty, and it is stored all the same, because the list
                // must keep one entry per map for the indexes to hold.
                info->GemPosList.push_back(RandGemPosList(1));
            }
            // Applies in the first cycle whichever layout was used above, and overrides the count
            // from the config.
            info->HummerCount = kFirstCycleHammers;
        } else {
            info->GemPosList.push_back(RandGemPosList(m));
        }
    }
    // Fresh boards are all '0', meaning intact. A side of 5 gives 25 characters, the same length
    // that DropMisshapenGemSweeper demands at the next load.
    for (const GemSweeperMapShape& map : tables.maps)
        info->TileStatusList.emplace_back(std::size_t(Side(map)) * std::size_t(Side(map)), '0');
    SetGemSweeperActivityData(std::move(info));
}

void UserDataManager::RecordGemSweeperFirstCycling() {
    // Without an event record the cycle is taken as 1, which still replaces the -1 and so ends the
    // special treatment of the first cycle.
    std::int32_t cycle = 1;
    if (UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData()) {
        info->Guidanced = true;
        cycle = info->cycling;
    }
    userData_.GemSweeperFirstCycling = cycle;
    SetUserDataDirtyBase();
}

void UserDataManager::AddGemSweeperActivityCount(std::int32_t hummerCount) {
    UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    if (!info) return;
    // The sum is made in 64 bits and clamped, so a negative amount can be passed to take hammers
    // away: 3 with -5 leaves 0.
    const std::int64_t sum = std::int64_t(info->HummerCount) + hummerCount;
    info->HummerCount =
        std::int32_t(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
    SetUserDataDirtyBase();
}

void UserDataManager::ClearGemSweeperActivityCount() {
    UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    if (!info) return;
    info->HummerCount = 0;
    SetUserDataDirtyBase();
}

// Looks a gem type up across all maps and returns its cell. (-1, -1) means no event record, an
// unknown type or a type without a stored position.
CellPair UserDataManager::GetGemSweeperGemPos(std::int32_t type) const {
    UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    if (!info) return {-1, -1};
    const GemSweeperTables tables = GemTables();
    const auto& types = info->GetGemTypesList(tables.maps);
    const auto& pos = info->GetIntricacyGemPosList(tables.maps);
    // The type list and the position list run in parallel, so the place found in one is used in
    // the other after a check of its length.
    for (std::size_t m = 0; m < types.size(); ++m)
        for (std::size_t k = 0; k < types[m].size(); ++k)
            if (types[m][k] == type)
                return m < pos.size() && k < pos[m].size() ? pos[m][k] : CellPair{-1, -1};
    return {-1, -1};
}

// Tells whether the player has begun on this map: true as soon as one tile is broken.
bool UserDataManager::CheckGemSweeperTileBreak(std::int32_t mapId) const {
    UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    if (!info || !GemMapValid(mapId)) return false;
    const auto& grids = info->GetIntricacyTileStatusList(GemTables().maps);
    if (std::size_t(mapId) > grids.size()) return false;
    for (const auto& row : grids[std::size_t(mapId - 1)])
        if (std::find(row.begin(), row.end(), true) != row.end()) return true;
    return false;
}

bool UserDataManager::CheckGemSweeperTileCanBreak(std::int32_t mapId, std::int32_t x, std::int32_t y) const {
    UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    // Tiles can be broken on the current map alone and with at least one hammer left. Finished
    // maps and maps still ahead are refused.
    if (!info || !GemMapValid(mapId) || mapId != info->MapId || info->HummerCount <= 0) return false;
    const auto& grids = info->GetIntricacyTileStatusList(GemTables().maps);
    if (std::size_t(mapId) > grids.size()) return false;
    const auto& grid = grids[std::size_t(mapId - 1)];
    // x selects the outer list and y the place inside it. Negative numbers are ruled out before
    // the unsigned comparison.
    if (x < 0 || y < 0 || std::size_t(x) >= grid.size() || std::size_t(y) >= grid[std::size_t(x)].size())
        return false;
    return !grid[std::size_t(x)][std::size_t(y)];
}

void UserDataManager::BreakGemSweeperTile(std::int32_t mapId, std::int32_t x, std::int32_t y) {
    // This one check covers the record, the map id, the hammers and the coordinates, so the steps
    // below use them without testing again.
    if (!CheckGemSweeperTileCanBreak(mapId, x, y)) return;
    UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    const GemSweeperTables tables = GemTables();
    const std::int32_t side = Side(tables.maps[std::size_t(mapId - 1)]);
    std::string& text = info->TileStatusList[std::size_t(mapId - 1)];
    // A shorter tile text is filled up with intact tiles, so the write below stays inside it.
    text.resize(std::size_t(side) * std::size_t(side), '0');
    info->HummerCount -= 1;
    // Tiles lie in the text with x as the major index: on a side of 6, tile (2, 3) is character
    // 15. The hammer is paid in the same call, before the record is marked dirty.
    text[std::size_t(x) * std::size_t(side) + std::size_t(y)] = '1';
    // The grids read by the checks are views made from this text. Without the reset they could
    // still show the tile as intact, and it could be paid for twice.
    info->ResetViews();
    SetUserDataDirtyBase();
    Send("GEMSWEEPER_BREAK_TILE", std::to_string(x) + "," + std::to_string(y));
}

std::int32_t UserDataManager::GetGemSweeperResidueTile(std::int32_t mapId) const {
    UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    // An invalid map gives 0, the same as a cleared one, so callers that care must check the id
    // themselves, as the overload below does.
    if (!info || !GemMapValid(mapId)) return 0;
    const auto& grids = info->GetIntricacyTileStatusList(GemTables().maps);
    if (std::size_t(mapId) > grids.size()) return 0;
    std::int32_t intact = 0;
    for (const auto& row : grids[std::size_t(mapId - 1)])
        intact += std::int32_t(std::count(row.begin(), row.end(), false));
    return intact;
}

// Asks whether the rest of the current map can be broken in one go: 10 hammers do not suffice for
// 12 intact tiles, while 12 do. A cleared map passes as well, as it needs none.
bool UserDataManager::CheckGemSweeperTileCanBreak(std::int32_t mapId) const {
    UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    if (!info || !GemMapValid(mapId) || mapId != info->MapId) return false;
    return info->HummerCount >= GetGemSweeperResidueTile(mapId);
}

void UserDataManager::BreakAll(std::int32_t mapId, bool spend) {
    if (!CheckGemSweeperTileCanBreak(mapId)) return;
    UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    const std::int32_t side = Side(GemTables().maps[std::size_t(mapId - 1)]);
    // The price is the number of intact tiles, so it must be counted before the text is filled
    // with '1'; afterwards it would be 0.
    if (spend) info->HummerCount -= GetGemSweeperResidueTile(mapId);
    // Makes room for the map's entry if the list is shorter, so the assignment below has a place
    // to write to.
    if (info->TileStatusList.size() < std::size_t(mapId)) info->TileStatusList.resize(std::size_t(mapId));
    info->TileStatusList[std::size_t(mapId - 1)] = std::string(std::size_t(side) * std::size_t(side), '1');
    info->ResetViews();
    SetUserDataDirtyBase();
    // Both variants change the board and mark the record, but the message goes out just when
    // hammers were spent.
    if (spend) Send("GEMSWEEPER_BREAK_ALL");
}

void UserDataManager::BreakGemSweeperTile(std::int32_t mapId) {
    BreakAll(mapId, true);
}

void UserDataManager::BreakGemSweeperTileWithoutHummer(std::int32_t mapId) {
    BreakAll(mapId, false);
}

// Adds up the intact tiles from the current map to the last one; maps already passed are not
// counted. Once MapId is beyond the last map the loop does not run and the result is 0.
std::int32_t UserDataManager::GetGemSweeperResidueTile() const {
    UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    if (!info) return 0;
    std::int64_t sum = 0;
    const std::int32_t n = std::int32_t(GemTables().maps.size());
    for (std::int32_t m = std::max(1, info->MapId); m <= n; ++m) sum += GetGemSweeperResidueTile(m);
    return std::int32_t(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

bool UserDataManager::CheckGemSweeperHummerFull() const {
    UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    // True when the hammers in hand would clear everything still ahead, so more would be of no
    // use. It is also true when no tile is left.
    return info && info->HummerCount >= GetGemSweeperResidueTile();
}

// A gem counts as found when each tile it covers is broken. The caller passes zero-based indexes
// for the map and for the gem within it.
bool UserDataManager::GemFound(UserActivityInfo_GemSweeper& info, const GemSweeperTables& tables,
                               std::size_t map, std::size_t gem) const {
    const auto& types = info.GetGemTypesList(tables.maps);
    const auto& pos = info.GetIntricacyGemPosList(tables.maps);
    const auto& grids = info.GetIntricacyTileStatusList(tables.maps);
    if (map >= types.size() || map >= pos.size() || map >= grids.size() || gem >= pos[map].size())
        return false;
    const auto size = tables.gems.find(types[map][gem]);
    // A gem type without a size row cannot be checked and counts as not found, which also holds
    // back CheckGemSweeperUpgrade.
    if (size == tables.gems.end()) return false;
    const auto [x0, y0] = pos[map][gem];
    const auto& grid = grids[map];
    // A gem of width 2 and height 3 at (1, 0) covers x 1 to 2 and y 0 to 2, and one intact tile
    // among these six is enough to fail.
    for (std::int32_t i = 0; i < size->second.Width; ++i)
        for (std::int32_t j = 0; j < size->second.Height; ++j) {
            // Computed in 64 bits so that a damaged position cannot overflow; a cell outside the
            // grid counts as not broken.
            const std::int64_t x = std::int64_t(x0) + i, y = std::int64_t(y0) + j;
            if (x < 0 || y < 0 || std::size_t(x) >= grid.size() ||
                std::size_t(y) >= grid[std::size_t(x)].size() || !grid[std::size_t(x)][std::size_t(y)])
                return false;
        }
    return true;
}

std::vector<std::int32_t> UserDataManager::CheckGemSweeperUnlock(
    const std::vector<std::int32_t>& gemList) const {
    UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    if (!info) return {};
    const GemSweeperTables tables = GemTables();
    // Beyond the last map all boards are done, so each gem asked about is reported as found.
    if (info->MapId > std::int32_t(tables.maps.size())) return gemList;
    if (info->MapId < 1) return {};
    const std::size_t map = std::size_t(info->MapId - 1);
    const auto& types = info->GetGemTypesList(tables.maps);
    std::vector<std::int32_t> found;
    if (map >= types.size()) return found;
    // Goes through the map's own gems, so the result follows their order and leaves out requested
    // gems that belong to other maps.
    for (std::size_t k = 0; k < types[map].size(); ++k)
        if (std::find(gemList.begin(), gemList.end(), types[map][k]) != gemList.end() &&
            GemFound(*info, tables, map, k))
            found.push_back(types[map][k]);
    return found;
}

bool UserDataManager::CheckGemSweeperUpgrade() const {
    UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    if (!info) return false;
    const GemSweeperTables tables = GemTables();
    if (info->MapId < 1 || info->MapId > std::int32_t(tables.maps.size())) return false;
    const std::size_t map = std::size_t(info->MapId - 1);
    const auto& types = info->GetGemTypesList(tables.maps);
    if (map >= types.size()) return false;
    // The first gem not yet found settles the answer. Tiles without a gem need not be broken.
    for (std::size_t k = 0; k < types[map].size(); ++k)
        if (!GemFound(*info, tables, map, k)) return false;
    return true;
}

// Moves on by one map without looking at the gems, so callers should ask CheckGemSweeperUpgrade
// first.
void UserDataManager::GemSweeperUpgrade() {
    UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    // MapId may go one past the last map, where it means that all are finished: with 5 maps it
    // stops at 6.
    if (!info || info->MapId > std::int32_t(GemTables().maps.size())) return;
    info->MapId += 1;
    SetUserDataDirtyBase();
    Send("GEMSWEEPER_UPGRADE");
}

bool UserDataManager::CheckGemSweeperClaim(std::int32_t index) const {
    UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    // A box opens once its map has been left behind: at MapId 3 boxes 1 and 2 can be claimed. The
    // last box therefore needs the MapId one past the end that GemSweeperUpgrade allows.
    return index > 0 && info && index < info->MapId && std::size_t(index) <= info->AwardClaimedList.size() &&
           info->AwardClaimedList[std::size_t(index - 1)] == 0;
}

bool UserDataManager::ClaimGemSweeper(std::int32_t index) {
    // Checked here too: a second tap or a retry must not grant the box again.
    if (!CheckGemSweeperClaim(index)) {
        LogUtil::LogError("ClaimGemSweeper: box " + std::to_string(index) + " cannot be claimed");
        return false;
    }
    const std::optional<GemSweeperEventConfig> config = gemEventConfig_ ? gemEventConfig_() : std::nullopt;
    // Tested before anything is marked, so a box whose award cannot be granted at present stays
    // open for a later claim.
    if (!config || std::size_t(index) > config->awards.size() || !awardGranter_) {
        LogUtil::LogError("ClaimGemSweeper: no award for box " + std::to_string(index));
        return false;
    }
    // Marked before the award is granted, so a claim made from within the grant finds the box
    // already taken.
    GetGemSweeperActivityData()->AwardClaimedList[std::size_t(index - 1)] = 1;
    awardGranter_(config->awards[std::size_t(index - 1)], kGemSweeperClaimReason, true);
    SetUserDataDirtyBase();
    return true;
}

std::int32_t UserDataManager::GetGemSweeperMapCount() const {
    return std::int32_t(
        std::min<std::size_t>(GemTables().maps.size(), std::numeric_limits<std::int32_t>::max()));
}

std::vector<std::int32_t> UserDataManager::GetGemSweeperMapGemTypes(std::int32_t mapId) const {
    UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    if (!info || !GemMapValid(mapId)) return {};
    const auto& types = info->GetGemTypesList(GemTables().maps);
    // The types are returned as a copy, so the caller may keep them after the record's views are
    // reset.
    return std::size_t(mapId) <= types.size() ? types[std::size_t(mapId - 1)] : std::vector<std::int32_t>{};
}

void UserDataManager::RefreshGemPos(std::int32_t mapId) {
    UserActivityInfo_GemSweeper* info = GetGemSweeperActivityData();
    // Redraws an existing entry and does not add one. The map's broken tiles stay as they are;
    // just the gem positions change.
    if (!info || !GemMapValid(mapId) || std::size_t(mapId) > info->GemPosList.size()) return;
    info->GemPosList[std::size_t(mapId - 1)] = RandGemPosList(mapId);
    SetUserDataDirtyBase();
}

}  // namespace m3
