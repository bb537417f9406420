#pragma once

// The player-name rules: what typing leaves in the name field and whether a name may be stored.
// Lengths are in units (a character above code 127 counts 2); a name is 4 to 16 units, cleaned of
// emoji, line breaks and rare characters, and free of forbidden words.

#include <optional>
#include <string>
#include <string_view>

namespace m3::team {
class DirtyWordsFilter;
}

namespace m3::name_rules {

inline constexpr int kMinUnits = 4;
inline constexpr int kMaxUnits = 16;
inline constexpr const char* kTooShortKey = "team_name_tips1";
inline constexpr const char* kBadWordKey = "team_name_tips2";

// Emoji, private-use, unassigned, dingbats and line breaks out, then the rare ranges.
std::string Clean(std::string_view text);

struct Typed {
    std::optional<std::string> fieldText;  // what the field is set to, when it changes
    std::string accepted;                  // the name kept so far
    bool badCharacterToast = false;
};
// One change of the field's text; accepted is the name kept before it.
Typed OnTyped(std::string_view value, const std::string& accepted);

enum class Verdict { GoBack, TooShort, Forbidden, Store };
// The verdict on a cleaned name; without a word list only the length is checked.
Verdict Judge(std::string_view cleaned, const team::DirtyWordsFilter* words);

}  // namespace m3::name_rules
