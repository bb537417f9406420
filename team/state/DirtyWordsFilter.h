#pragma once

// DirtyWordsFilter: the forbidden-word list and the text cleaning for names and chat. The list is
// matched per UTF-16 unit, exactly (no case folding), over the word characters only: other units
// between two word characters of a word are passed over. Each start takes its shortest word.
// Matching runs an automaton over the reversed words, right to left, so a text costs time linear
// in its length whatever the list holds. Build once, then read from any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace m3::team {

class DirtyWordsFilter {
public:
    static constexpr char DEFAULT_REPLACEMENT = '*';

    // Adds one word (UTF-8) taken as it stands. A word holding a unit that is not a word
    // character can never be found, so it is not kept. Call Build before the next query.
    void AddWord(std::string_view lineTxt);
    // A list, one word a line: each line loses a trailing carriage return and its surrounding
    // white space; empty lines add nothing. Answers how many lines gave a word.
    std::size_t AddList(std::string_view listText);
    void Build();
    std::size_t WordCount() const { return wordCount_; }

    bool IsForbidden(std::string_view text) const;
    // Each unit of a found word, passed-over units included, becomes DEFAULT_REPLACEMENT.
    std::string Filter(std::string_view text) const;

    static bool IsSymbol(char16_t unit);
    // Without characters outside the basic plane, private-use and unassigned ones, dingbats
    // (U+2702 to U+27B0), CR LF pairs and line feeds; a lone carriage return stays.
    static std::string ClearEmojiAndLine(std::string_view snick);
    static bool IsEmojiAndLine(std::string_view snick);  // true also for the empty text
    // Keeps ASCII, U+0100 to U+02FF and U+3000 to U+9FFF.
    static std::string ClearRareWordR(std::string_view content);
    static bool IsRareWord(std::string_view) { return false; }
    static std::string GetShowName(std::string_view name) { return ClearEmojiAndLine(name); }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::uint32_t child(std::uint32_t node, char16_t unit) const;
    std::uint32_t step(std::uint32_t state, char16_t unit) const;
    // The length of the shortest word starting at each word unit (0: none), from the right.
    void shortestFrom(const std::vector<char16_t>& units, std::vector<std::uint32_t>& out) const;

    // Words as given, word units only, waiting for Build.
    std::vector<char16_t> pending_;
    std::vector<std::uint32_t> pendingEnds_;
    std::size_t wordCount_ = 0;
    bool built_ = true;

    // The automaton: node 0 is the root; a node's children are edges [edgeBegin, edgeBegin+1) by unit.
    std::vector<std::uint32_t> rootChild_;  // by unit, dense
    std::vector<std::uint32_t> edgeBegin_;
    std::vector<char16_t> edgeUnit_;
    std::vector<std::uint32_t> edgeChild_;
    std::vector<std::uint32_t> fail_;
    std::vector<std::uint32_t> shortest_;  // the shortest word ending this node's path, 0 for none
};

}  // namespace m3::team
