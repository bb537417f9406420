/*
 * Computes the chapter list's rows, a chapter's row position and its star counts from the config
 * and the player's progress, keeping no state of its own. The rows are pointers into the given
 * dictionary, so they hold only while its entries stay in place.
 */
#include "pages/city/ChapterList.h"

#include <algorithm>

namespace m3 {

// The bound is strict: a chapter starting exactly at maxLevelId is left out.
std::vector<const ConfigChapter*> ChapterListRows(const ConfigDictionary<ConfigChapter>& chapters,
                                                  std::int32_t maxLevelId) {
    std::vector<const ConfigChapter*> rows;
    for (const ConfigChapter& row : chapters)
        if (row.StartLevel < maxLevelId) rows.push_back(&row);
    std::sort(rows.begin(), rows.end(),
              [](const ConfigChapter* a, const ConfigChapter* b) { return a->Id > b->Id; });
    return rows;
}

std::optional<std::size_t> ChapterListRowOf(const std::vector<const ConfigChapter*>& rows,
                                            std::int32_t chapterId) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->Id == chapterId) return i;
    return std::nullopt;
}

ChapterStars ChapterListStars(const ConfigChapter& row, std::int32_t maxLevelId, std::int32_t maxPassLevelId,
                              bool unlocked, const std::function<std::int32_t(std::int32_t)>& starsOf) {
    ChapterStars stars;
    const std::int64_t end = std::min(maxLevelId, row.EndLevel);
    // Three stars a level, both ends included: levels 21 to 40 with maxLevelId 30 give (30 - 21) *
    // 3 + 3 = 30. A chapter starting past the end would go negative, hence the floor of 0.
    stars.Total = std::max<std::int64_t>(0, (end - row.StartLevel) * 3 + 3);
    if (!unlocked) return stars;
    // Only passed levels count; a chapter's span is bounded by the passed level, not by the table.
    const std::int64_t last = std::min<std::int64_t>(end, maxPassLevelId);
    // With levels passed up to 25, that chapter asks for 21 to 25. The 64-bit counter cannot wrap
    // at the largest level id.
    for (std::int64_t level = std::max<std::int64_t>(1, row.StartLevel); level <= last; ++level)
        stars.Earned += std::clamp(starsOf(static_cast<std::int32_t>(level)), 0, 3);
    return stars;
}

}  // namespace m3
