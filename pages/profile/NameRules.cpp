/*
 * Turns each change of a name field into text to keep or put back, and judges a cleaned name in a
 * fixed order. No state is held here: the caller passes in the last accepted name and stores the
 * returned one.
 */
#include "pages/profile/NameRules.h"

#include "team/state/DirtyWordsManager.h"

#include "core/util/Util.h"

namespace m3::name_rules {

using team::DirtyWordsManager;

std::string Clean(std::string_view text) {
    return DirtyWordsManager::ClearRareWordR(DirtyWordsManager::ClearEmojiAndLine(text));
}

Typed OnTyped(std::string_view value, const std::string& accepted) {
    Typed typed{std::nullopt, accepted, false};
    if (DirtyWordsManager::IsEmojiAndLine(value)) {
        typed.badCharacterToast = true;
        std::string clean = Clean(value);
        // The field's own change event comes back with the clean text; an equal text would loop.
        if (clean != value) typed.fieldText = std::move(clean);
        // The accepted name is left as it was; the clean text is measured and kept when the
        // field's event brings it in.
        return typed;
    }
    std::string clean = Clean(value);
    if (Util::StrLength(clean) > kMaxUnits) {
        // With eight two-unit characters accepted (16), a ninth makes 18 and is undone.
        if (accepted != value) typed.fieldText = accepted;
        return typed;
    }
    typed.accepted = std::move(clean);
    return typed;
}

Verdict Judge(std::string_view cleaned, const team::DirtyWordsFilter* words) {
    // Must come before the length test, or an empty name would end as TooShort.
    if (cleaned.empty()) return Verdict::GoBack;
    if (Util::StrLength(cleaned) < kMinUnits) return Verdict::TooShort;
    if (words && words->IsForbidden(cleaned)) return Verdict::Forbidden;
    return Verdict::Store;
}

}  // namespace m3::name_rules
