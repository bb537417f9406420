/*
 * Answers questions about items, levels and texts by looking up the player record singleton or a
 * config table. Each lookup has a fallback for a missing record or row: zero, false or the key
 * itself. The singletons are fetched again on every call, so no pointer to them is kept.
 */
#include "data/TableBoosterFacts.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"

#include "core/app/GameManager.h"
#include "core/log/GString.h"
#include "core/log/LogUtil.h"

namespace m3 {

namespace {

// Returns a reference into the row, so it is valid only as long as the row is. ELanguageType::None
// also lands in the default and reads English.
const std::string& columnOf(const ConfigLanguage& row, ELanguageType language) {
    switch (language) {
        case ELanguageType::Zh_cn: return row.zhcn;
        case ELanguageType::Es: return row.es;
        case ELanguageType::Fr: return row.fr;
        case ELanguageType::De: return row.de;
        case ELanguageType::It: return row.it;
        case ELanguageType::Pt: return row.pt;
        case ELanguageType::Ru: return row.ru;
        default: return row.en;
    }
}

}  // namespace

std::int32_t TableBoosterFacts::GetItemCount(std::string_view id) const {
    const UserDataManager* manager = UserDataManager::instance();
    return manager != nullptr ? manager->GetItemCount(id) : 0;
}

bool TableBoosterFacts::IsInfinitePorpActive(std::string_view id, std::int32_t levelId) const {
    const UserDataManager* manager = UserDataManager::instance();
    return manager != nullptr && manager->IsInfinitePorpActive(id, levelId);
}

bool TableBoosterFacts::HasPlayedUnlockAnimation(std::string_view id) const {
    UserDataManager* manager = UserDataManager::instance();
    // A missing record and an unknown item both end as a null prop, which counts as not played.
    const Prop* prop = manager != nullptr ? manager->GetProp(id) : nullptr;
    return prop != nullptr && prop->IsPlayUnlockAnimation;
}

std::int32_t TableBoosterFacts::HardLevel(std::int32_t levelId) const {
    // A row may itself hold 0, so only the log tells that apart from a missing level.
    if (const ConfigLevel* row = ConfigUtil::ConfigLevelData().Find(levelId)) return row->HardLevel;
    LogUtil::LogError(
        GString::Concat("GetLevelType error,the level table has no level ", std::to_string(levelId)));
    return 0;
}

std::string TableBoosterFacts::GetLocalizeValue(std::string_view key) const {
    const ConfigLanguage* row = ConfigUtil::ConfigLanguageData().Find(std::string(key));
    if (row == nullptr) {
        LogUtil::LogError(GString::Concat("多语言加载失败,多语言表里没有键值：key = ", key));
        return std::string(key);
    }
    const GameManager* game = GameManager::instance();
    std::string text = columnOf(*row, game != nullptr ? game->LanguageType() : ELanguageType::None);
    // One pass, so a replaced break is never read again.
    std::string out;
    // Replacement only shortens the text, so the input size is enough.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bounds test comes before the look ahead, so a lone backslash at the end is copied as
        // it stands. The four characters a, backslash, n, b become three: a, line break, b.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            // Skips the n; the loop's own step then moves past the pair.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace m3
