/*
 * Finds the chapter of a level by scanning the chapter table, bounded by the highest level from
 * the global config. The other lookups build on GetChapterId, which itself asks MaxLevelId for the
 * bound. A negative cache value means not yet known, and failures are not cached, so a later call
 * tries again.
 */
#include "shell/ChapterHelper.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"

#include "core/log/LogUtil.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace m3 {

std::int32_t ChapterHelper::MaxLevelId() {
    if (_maxLevelId >= 0) return _maxLevelId;
    const std::string text = ConfigUtil::GlobalValue("MaxLevelId");
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end comparison is what
    // rejects "120x". Negative values are refused because the cache reads them as unset.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) {
        // Not cached: the tables may not have been decoded yet.
        LogUtil::LogError("ChapterHelper: the global row MaxLevelId is missing or not a whole number: \"" +
                          text + "\"");
        return 0;
    }
    _maxLevelId = value;
    return _maxLevelId;
}

std::int32_t ChapterHelper::MaxChapterId() {
    if (_maxChapterId < 0) {
        const std::int32_t id = GetChapterId(MaxLevelId());
        // While MaxLevelId is unreadable it answers 0, a level normally in no chapter, so the -1
        // is passed on uncached.
        if (id < 0) return id;  // no chapter yet: asked again next time
        _maxChapterId = id;
    }
    return _maxChapterId;
}

std::int32_t ChapterHelper::GetChapterId(std::int32_t levelId) {
    if (levelId < 0) {
        LogUtil::LogError("获取章节Id失败,关卡Id超出临界值,levelId = " + std::to_string(levelId));
        return 0;
    }
    if (levelId <= MaxLevelId()) {
        const ConfigChapter* found = nullptr;
        for (const ConfigChapter& row : ConfigUtil::ConfigChapterData()) {
            // Both ends are inclusive and the lowest Id wins whatever the row order: if chapters 2
            // (11 to 20) and 3 (20 to 30) overlap, level 20 gives 2.
            if (row.StartLevel <= levelId && levelId <= row.EndLevel && (!found || row.Id < found->Id))
                found = &row;
        }
        if (found) return found->Id;
    }
    LogUtil::LogError("获取章节Id失败,关卡" + std::to_string(levelId) + "不在所有章节列表范围内!!!");
    return -1;
}

std::int32_t ChapterHelper::GetMaxUnlockChapterId() {
    UserDataManager* manager = UserDataManager::instance();
    if (!manager) {
        LogUtil::LogError("GetMaxUnlockChapterId: there is no player data yet");
        return -1;
    }
    // The clamp keeps a player past the last level in a chapter: unlocked 130 with a maximum of
    // 120 looks up 120 instead of failing.
    return GetChapterId(std::min(manager->GetUserData().MaxUnlockLevelId(), MaxLevelId()));
}

const ConfigChapter* ChapterHelper::GetChapterCongfigWithLevelId(std::int32_t levelId) {
    return GetChapterCongfig(GetChapterId(levelId));
}

const ConfigChapter* ChapterHelper::GetChapterCongfig(std::int32_t id) {
    const ConfigChapter* row = ConfigUtil::ConfigChapterData().Find(id);
    if (!row) LogUtil::LogError("GetChapterCongfig: there is no chapter " + std::to_string(id));
    return row;
}

void ChapterHelper::Reset() {
    _maxLevelId = -1;
    _maxChapterId = -1;
    mapInfos_.clear();
}

}  // namespace m3
