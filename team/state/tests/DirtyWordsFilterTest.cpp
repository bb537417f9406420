#include "team/state/DirtyWordsFilter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace dirty_words_filter_test {

using m3::team::DirtyWordsFilter;

DirtyWordsFilter filterOf(const std::string& list) {
    DirtyWordsFilter filter;
    filter.AddList(list);
    filter.Build();
    return filter;
}

struct Case {
    const char* list;
    const char* text;
    bool forbidden;
    const char* masked;
};

TEST(DirtyWordsFilterTest, FindsAndMasksListedWordsUnitByUnit) {
    const Case cases[] = {
        {"bad", "BAD", false, "BAD"},  // no case folding
        {"bad", "b a d", true, "*****"},
        {"bad", "Xbad", true, "X***"},
        {"bad", "a bad day", true, "a *** day"},
        {"bad", "b.a.d!", true, "*****!"},
        {"bad", ",bad", true, ",***"},
        {"ab\nabc", "abcd", true, "**cd"},  // the first word end reached decides
        {"bad", "   ", false, "   "},
        {"bad", "", false, ""},
        {"bad\r\nevil\r\n", "evil bad", true, "**** ***"},  // a CRLF list reads as its words
        {"  bad \t\n\n", "bad", true, "***"},
        {"b d", "b d", false, "b d"},  // a word with a non-word unit inside is never found
        {"\xE5\x9D\x8F\xE8\x9B\x8B", "\xE4\xBD\xA0\xE5\x9D\x8F \xE8\x9B\x8B",  // CJK, passed-over space
         true, "\xE4\xBD\xA0***"},
        {"ab",
         "a\xF0\x9F\x98\x80"
         "b",
         true, "****"},  // a surrogate pair is two passed-over units
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", false, "\xC3\xA9t\xC3\xA9"},  // é is no word character
        // An attempt that runs into a trailing non-word unit ends; the next start is still tried.
        {"abcd\nbc", "abc.", true, "a**."},
        {"abcd\nbc", "abcd", true, "****"},  // the earliest start wins over an earlier end
        {"abcd\nbc", "xbcd", true, "x**d"},
        {"bad",
         "ba\xFF"
         "d",
         true, "****"},  // a malformed byte is one passed-over unit
        {"bad", "ba", false, "ba"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("list '") + c.list + "' text '" + c.text + "'");
        const DirtyWordsFilter filter = filterOf(c.list);
        EXPECT_EQ(filter.IsForbidden(c.text), c.forbidden);
        EXPECT_EQ(filter.Filter(c.text), c.masked);
    }
}

TEST(DirtyWordsFilterTest, AnEmptyListForbidsNothingAndMasksNothing) {
    DirtyWordsFilter filter = filterOf("\n\r\n  \n");
    EXPECT_EQ(filter.WordCount(), 0u);
    EXPECT_FALSE(filter.IsForbidden("bad"));
    EXPECT_EQ(filter.Filter("b\xFF"
                            "ad"),
              "b\xFF"
              "ad");
    DirtyWordsFilter unbuilt;
    EXPECT_FALSE(unbuilt.IsForbidden("bad"));
}

TEST(DirtyWordsFilterTest, ListLinesCountOnlyTheWordsThatCanBeFound) {
    DirtyWordsFilter filter;
    EXPECT_EQ(filter.AddList("one\r\ntwo words\n\nthree\n"), 2u);
    EXPECT_EQ(filter.WordCount(), 2u);
}

// The scan as a person states it: every start, the shortest word, non-word units passed over
// inside an attempt. Quadratic, for small texts only.
struct Reference {
    std::vector<std::u16string> words;

    static bool word(char16_t u) { return !DirtyWordsFilter::IsSymbol(u); }
    // The end (exclusive) of the shortest word starting at s, or 0.
    std::size_t match(const std::u16string& text, std::size_t s) const {
        if (!word(text[s])) return 0;
        std::u16string seen;
        for (std::size_t i = s; i < text.size(); ++i) {
            if (!word(text[i])) continue;
            seen += text[i];
            for (const auto& w : words)
                if (w == seen) return i + 1;
        }
        return 0;
    }
    bool forbidden(const std::u16string& text) const {
        for (std::size_t s = 0; s < text.size(); ++s)
            if (match(text, s)) return true;
        return false;
    }
    std::u16string masked(const std::u16string& text) const {
        std::u16string out;
        for (std::size_t s = 0; s < text.size();) {
            if (const std::size_t end = match(text, s)) {
                out.append(end - s, u'*');
                s = end;
            } else {
                out += text[s++];
            }
        }
        return out;
    }
};

std::string ascii(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

TEST(DirtyWordsFilterTest, AgreesWithThePlainScanOnRandomListsAndTexts) {
    std::mt19937 random(7);
    const std::u16string alphabet = u"aab.c ";
    for (int round = 0; round < 400; ++round) {
        Reference reference;
        std::string list;
        const int words = 1 + static_cast<int>(random() % 6);
        for (int w = 0; w < words; ++w) {
            std::u16string word;
            const int length = 1 + static_cast<int>(random() % 4);
            for (int k = 0; k < length; ++k) word += u"abc"[random() % 3];
            reference.words.push_back(word);
            list += ascii(word) + "\n";
        }
        const DirtyWordsFilter filter = filterOf(list);
        std::u16string text;
        const int length = static_cast<int>(random() % 14);
        for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
        SCOPED_TRACE("list '" + list + "' text '" + ascii(text) + "'");
        EXPECT_EQ(filter.IsForbidden(ascii(text)), reference.forbidden(text));
        EXPECT_EQ(filter.Filter(ascii(text)), ascii(reference.masked(text)));
    }
}

struct CleanCase {
    const char* text;
    const char* emojiAndLine;  // after ClearEmojiAndLine
    const char* rare;          // after ClearRareWordR
};

TEST(DirtyWordsFilterTest, CleaningTakesOutWhatItsKindNames) {
    const CleanCase cases[] = {
        {"", "", ""},
        {"plain", "plain", "plain"},
        {"a\xF0\x9F\x98\x80"
         "b",
         "ab", "ab"},  // both surrogate halves
        {"a\xCD\xB8"
         "b",
         "ab", "ab"},  // U+0378 is unassigned
        {"a\xEE\x80\x80"
         "b",
         "ab", "ab"},  // private use U+E000
        {"a\xE2\x9C\x85"
         "b",
         "ab", "ab"},                                // dingbat U+2705
        {"x\r\ny\nz\rw", "xyz\rw", "x\r\ny\nz\rw"},  // a lone carriage return stays
        {"\r\r\n", "\r", "\r\r\n"},
        {"\xC3\xA9\xC4\x81\xE4\xB8\xAD\xD0\x96", "\xC3\xA9\xC4\x81\xE4\xB8\xAD\xD0\x96",
         "\xC4\x81\xE4\xB8\xAD"},  // é and Ж go, ā and 中 stay
        {"a\xFF"
         "b",
         "ab", "ab"},                          // a malformed byte
        {"\xEA\xB0\x80", "\xEA\xB0\x80", ""},  // Hangul is rare, not an emoji
    };
    for (const CleanCase& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        EXPECT_EQ(DirtyWordsFilter::ClearEmojiAndLine(c.text), c.emojiAndLine);
        EXPECT_EQ(DirtyWordsFilter::GetShowName(c.text), c.emojiAndLine);
        EXPECT_EQ(DirtyWordsFilter::IsEmojiAndLine(c.text),
                  std::string(c.text).empty() || std::string(c.emojiAndLine) != c.text);
        EXPECT_EQ(DirtyWordsFilter::ClearRareWordR(c.text), c.rare);
        EXPECT_FALSE(DirtyWordsFilter::IsRareWord(c.text));
    }
}

TEST(DirtyWordsFilterTest, WordCharactersAreDigitsAsciiLettersAndTheCjkRange) {
    const std::pair<char16_t, bool> units[] = {
        {u'0', false}, {u'9', false},  {u'A', false},  {u'z', false},   {u'@', true},    {u'[', true},
        {u'`', true},  {u'{', true},   {0x2E7F, true}, {0x2E80, false}, {0x9FFF, false}, {0xA000, true},
        {0xE9, true},  {0xAC00, true}, {0xFF21, true}, {0xD83D, true}};
    for (const auto& [unit, symbol] : units) {
        SCOPED_TRACE(static_cast<int>(unit));
        EXPECT_EQ(DirtyWordsFilter::IsSymbol(unit), symbol);
    }
}

}  // namespace dirty_words_filter_test
