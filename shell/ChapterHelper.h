#pragma once

// ChapterHelper: levels to chapters of the city map, by the chapter config table, with the last
// level and chapter cached for the run (the tables do not change while the game runs), and the
// map's level positions that the scene flow loads once per run.
//
// GetChapterId: a negative level is an error answered 0; otherwise the first chapter in ascending
// Id whose level range holds the level, for levels up to MaxLevelId; none (every level above
// MaxLevelId, and level 0) is an error answered -1. The two row lookups answer null, with an error
// line, for an id that has no chapter. Main thread only.

#include "data/ConfigTables.h"

#include "platform/base/Math.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace m3 {

class ChapterHelper {
public:
    using MapInfoTable = std::map<std::string, std::vector<plat::Vec2>>;

    static std::int32_t MaxLevelId();    // the global value "MaxLevelId"; 0 (logged) when unreadable
    static std::int32_t MaxChapterId();  // GetChapterId(MaxLevelId())
    static std::int32_t GetChapterId(std::int32_t levelId);
    // The chapter of the lower of the highest unlocked level and MaxLevelId; -1 without player data.
    static std::int32_t GetMaxUnlockChapterId();
    static const ConfigChapter* GetChapterCongfigWithLevelId(std::int32_t levelId);  // null: no chapter
    static const ConfigChapter* GetChapterCongfig(std::int32_t id);                  // null: no such row

    static const MapInfoTable& MapInfos() { return mapInfos_; }
    static void SetMapInfos(MapInfoTable infos) { mapInfos_ = std::move(infos); }

    static void Reset();  // forgets the caches and the map positions (tests, a new table set)

private:
    static inline std::int32_t _maxLevelId = -1;
    static inline std::int32_t _maxChapterId = -1;
    static inline MapInfoTable mapInfos_;
};

}  // namespace m3
