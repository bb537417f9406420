/*
 * Answers chapter and level questions from the config tables and passes pack questions on to
 * packs_. GetChapterId relies on MaxLevelId for its upper limit, and MaxLevelId parses the text
 * that GlobalValue finds, keeping the number after the first success.
 */
#include "data/TableDlcChapterFacts.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"

#include "core/log/GString.h"
#include "core/log/LogUtil.h"

#include <charconv>

namespace m3 {

std::optional<std::string> TableDlcChapterFacts::GlobalValue(std::string_view row) const {
    const ConfigGlobal* found = ConfigUtil::ConfigGlobalData().Find(std::string(row));
    // An empty result means the row is absent; a row with empty text still returns a string.
    if (found == nullptr) return std::nullopt;
    return found->Value;
}

std::int32_t TableDlcChapterFacts::GetChapterId(std::int32_t levelId) const {
    const std::string level = std::to_string(levelId);
    if (levelId < 0) {
        LogUtil::LogError(GString::Concat("获取章节Id失败,关卡Id超出临界值,levelId = ", level));
        return 0;
    }
    // The first matching row by ascending id is the smallest matching id: one pass, no sort.
    std::optional<std::int32_t> chapter;
    // The limit wins over the ranges: with a maximum of 100, level 101 gives -1 even if a chapter
    // covers it. While the maximum cannot be read it counts as 0, so only level 0 is looked up.
    if (levelId <= MaxLevelId()) {
        for (const ConfigChapter& row : ConfigUtil::ConfigChapterData()) {
            // Both range ends are inclusive. If chapter 3 covers 1 to 20 and chapter 2 covers 10
            // to 30, level 15 gives 2 in whichever order the rows come.
            if (row.StartLevel <= levelId && levelId <= row.EndLevel && (!chapter || row.Id < *chapter))
                chapter = row.Id;
        }
    }
    if (!chapter) {
        LogUtil::LogError(GString::Concat("获取章节Id失败,关卡", level, "不在所有章节列表范围内!!!"));
        return -1;
    }
    return *chapter;
}

std::int32_t TableDlcChapterFacts::MaxLevelId() const {
    if (maxLevelId_) return *maxLevelId_;
    const std::optional<std::string> text = GlobalValue("MaxLevelId");
    std::int32_t value = 0;
    if (text) {
        const char* first = text->data();
        const char* last = first + text->size();
        const auto [end, ec] = std::from_chars(first, last, value);
        // Parsing must succeed and use up the whole text: "120x" yields 120 but stops at the x, so
        // it is refused, as is a number too large for 32 bits.
        if (ec == std::errc{} && end == last) {
            // Stored only on success, so a failed read is tried again; once stored, later changes
            // to the row are not seen.
            maxLevelId_ = value;
            return value;
        }
    }
    LogUtil::LogError("the global row MaxLevelId is missing or not a whole number");
    return 0;
}

std::int32_t TableDlcChapterFacts::MaxUnlockLevelId() const {
    UserDataManager* manager = UserDataManager::instance();
    return manager != nullptr ? manager->GetUserData().MaxUnlockLevelId() : 0;
}

std::vector<std::int32_t> TableDlcChapterFacts::ChapterIds() const {
    std::vector<std::int32_t> ids;
    const auto& chapters = ConfigUtil::ConfigChapterData();
    ids.reserve(chapters.Count());
    for (const ConfigChapter& row : chapters) ids.push_back(row.Id);
    return ids;
}

bool TableDlcChapterFacts::CheckIsDLCAvailable(std::string_view dlcName) const {
    // The pointer is borrowed, so the pack manager must outlive this object.
    return packs_ != nullptr && packs_->CheckIsDLCAvailable(dlcName);
}

void TableDlcChapterFacts::CheckDownloadDlc(std::string_view dlcName) {
    if (packs_ != nullptr) packs_->CheckDownloadDlc(dlcName);
}

}  // namespace m3
