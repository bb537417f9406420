/*
 * Runs name_rules through tables of inputs, in two halves that mirror the life of a name. OnTyped
 * is fed each edit of the text field together with the last accepted name, and its answer is then
 * fed back once, as a real field would echo a text that was set into it. Judge is asked what
 * becomes of the finished name. Lengths are counted in units: a CJK character weighs two, an ASCII
 * letter one.
 */
#include "pages/profile/NameRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace m3 {
namespace name_rules_test {

constexpr const char* kCjk8 = "一二三四五六七八";  // 16 units

// When a character is refused with a toast, accepted keeps the old name and the cleaned text goes
// to the field: "ab\ncd" over "ab" gives accepted "ab" and field "abcd", and the echo of "abcd" is
// what gets accepted. A null field means that the field is left as typed.
TEST(NameRulesTest, TypingKeepsAtMostSixteenUnitsOfACleanName) {
    struct Case {
        const char* name;
        std::string typed;
        std::string before;
        std::string accepted;
        std::optional<std::string> field;
        bool toast;
    };
    const Case cases[] = {
        {"three CJK characters", "张小明", "", "张小明", std::nullopt, false},
        {"eight CJK characters fill the window", kCjk8, "", kCjk8, std::nullopt, false},
        {"a ninth is not taken", std::string(kCjk8) + "九", kCjk8, kCjk8, kCjk8, false},
        {"seventeen letters", std::string(17, 'a'), std::string(16, 'a'), std::string(16, 'a'),
         std::string(16, 'a'), false},
        {"an emoji is removed with the toast",
         "ab\xF0\x9F\x98\x80"
         "cd",
         "ab", "ab", "abcd", true},
        {"a line break too", "ab\ncd", "ab", "ab", "abcd", true},
        {"an emptied field toasts and sets nothing", "", "abcd", "abcd", std::nullopt, true},
        {"rare characters are dropped without a toast", "caf\xC3\xA9", "", "caf", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const name_rules::Typed t = name_rules::OnTyped(c.typed, c.before);
        EXPECT_EQ(t.accepted, c.accepted);
        EXPECT_EQ(t.fieldText, c.field);
        EXPECT_EQ(t.badCharacterToast, c.toast);
        // What the field is set to comes back as typed and is then taken whole.
        if (t.fieldText) {
            const name_rules::Typed again = name_rules::OnTyped(*t.fieldText, t.accepted);
            EXPECT_EQ(again.fieldText, std::nullopt);
            EXPECT_EQ(again.accepted, *t.fieldText);
        }
    }
}

TEST(NameRulesTest, ANameIsStoredOnlyFromFourUnitsAndWithoutAForbiddenWord) {
    struct Case {
        const char* name;
        name_rules::Verdict verdict;
    };
    // The lower bound is in units too: "张x" is 2+1 = 3 and too short, "张xy" is 4 and stored. The
    // empty name has a verdict of its own, apart from TooShort.
    const Case cases[] = {
        {"", name_rules::Verdict::GoBack},     {"abc", name_rules::Verdict::TooShort},
        {"abcd", name_rules::Verdict::Store},  {"张小明", name_rules::Verdict::Store},
        {"张", name_rules::Verdict::TooShort}, {"张x", name_rules::Verdict::TooShort},
        {"张xy", name_rules::Verdict::Store},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(name_rules::Judge(c.name, nullptr), c.verdict);
    }
}

}  // namespace name_rules_test
}  // namespace m3
