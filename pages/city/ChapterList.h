#pragma once

// ChapterList: what the chapter list shows: the chapters that start below the game's last level,
// newest first; each chapter's lock and star count; and which row holds a chapter, found by its
// id (ids may have gaps).

#include "data/ConfigDictionary.h"
#include "data/ConfigTables.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace m3 {

struct ChapterStars {
    std::int64_t Earned = 0;
    std::int64_t Total = 0;
};

// Rows with StartLevel below maxLevelId, highest Id first.
std::vector<const ConfigChapter*> ChapterListRows(const ConfigDictionary<ConfigChapter>& chapters,
                                                  std::int32_t maxLevelId);

// The row showing chapterId; none when the list does not hold it.
std::optional<std::size_t> ChapterListRowOf(const std::vector<const ConfigChapter*>& rows,
                                            std::int32_t chapterId);

// Stars of a chapter up to the last level: starsOf(level) for each passed level when unlocked,
// out of three a level.
ChapterStars ChapterListStars(const ConfigChapter& row, std::int32_t maxLevelId, std::int32_t maxPassLevelId,
                              bool unlocked, const std::function<std::int32_t(std::int32_t)>& starsOf);

}  // namespace m3
