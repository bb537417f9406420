/*
 * Finds and masks listed words in text, and strips unwanted characters from names and chat. Words
 * pass from AddList or AddWord into a pending buffer; Build turns the whole buffer into an
 * Aho-Corasick automaton over the reversed words, which IsForbidden and Filter then run from the
 * end of the text to its start. Both sides break text up with forEachUnit and IsSymbol, so words
 * and texts are compared in the same units. Queries see only what the last Build took in; the
 * static cleaning functions need no Build.
 */
#include "team/state/DirtyWordsFilter.h"

#include "platform/ui/Text.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <numeric>

namespace m3::team {

namespace {

constexpr char32_t kBroken = 0xFFFFFFFFu;  // a byte that starts no well-formed character

// The next character of text at pos (moved past it); kBroken, one byte consumed, when malformed.
char32_t nextChar(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes; a lower result is an overlong form, such
    // as C0 80 for 0.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        ++pos;
        return kBroken;
    }
    if (pos + length > text.size()) {
        ++pos;
        return kBroken;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the byte that broke the sequence is read afresh:
            // E4 41 gives kBroken, then 'A'.
            ++pos;
            return kBroken;
        }
        // E4 B8 AD goes 0x4, then 0x138, then 0x4E2D.
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kBroken;
    }
    pos += length;
    return cp;
}

// Calls unit(u16, byteOffset) for each UTF-16 unit of text: a character outside the basic plane
// gives its two surrogate halves, a malformed byte one U+FFFD.
template <class Unit>
void forEachUnit(std::string_view text, Unit&& unit) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t at = pos;
        const char32_t cp = nextChar(text, pos);
        // Tested first because kBroken is also above 0x10000.
        if (cp == kBroken) {
            unit(char16_t{0xFFFD}, at);
        } else if (cp >= 0x10000) {
            unit(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)), at);
            // The low half reports the offset after the character, so no offset points inside its
            // four bytes. U+1F600 gives D83D at its first byte and DE00 here.
            unit(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)), pos);
        } else {
            unit(static_cast<char16_t>(cp), at);
        }
    }
}

// Whether the emoji and line cleaning takes the character out (line breaks aside). The general
// categories come from ICU's tables; a character outside the basic plane is a surrogate pair there.
bool isEmojiOrRare(char32_t cp) {
    if (cp == kBroken || cp >= 0x10000) return true;
    if (cp >= 0x2702 && cp <= 0x27B0) return true;
    switch (u_charType(static_cast<UChar32>(cp))) {
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED: return true;
        default: return false;
    }
}

bool isRare(char32_t cp) {
    return cp == kBroken || (cp >= 0x80 && cp <= 0xFF) || (cp >= 0x300 && cp <= 0x2FFF) || cp >= 0xA000;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

// Word units are ASCII letters and digits and U+2E80 to U+9FFF. Everything else is passed over in
// matching, including accented letters, surrogates and the U+FFFD of a malformed byte.
bool DirtyWordsFilter::IsSymbol(char16_t unit) {
    const bool word = (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') ||
                      (unit >= u'a' && unit <= u'z') || (unit >= 0x2E80 && unit <= 0x9FFF);
    return !word;
}

void DirtyWordsFilter::AddWord(std::string_view lineTxt) {
    if (lineTxt.empty()) return;
    const std::size_t start = pending_.size();
    bool findable = true;
    forEachUnit(lineTxt, [&](char16_t unit, std::size_t) {
        findable = findable && !IsSymbol(unit);
        pending_.push_back(unit);
    });
    // The units were appended while being checked, so a rejected word is cut off again and
    // pendingEnds_ keeps matching the buffer.
    if (!findable) {
        pending_.resize(start);
        return;
    }
    pendingEnds_.push_back(static_cast<std::uint32_t>(pending_.size()));
    ++wordCount_;
    built_ = false;
}

std::size_t DirtyWordsFilter::AddList(std::string_view listText) {
    const std::size_t before = wordCount_;
    std::size_t pos = 0;
    while (pos <= listText.size()) {
        std::size_t end = listText.find('\n', pos);
        if (end == std::string_view::npos) end = listText.size();
        std::string_view line = listText.substr(pos, end - pos);
        while (!line.empty() && isSpace(line.front())) line.remove_prefix(1);
        while (!line.empty() && isSpace(line.back())) line.remove_suffix(1);
        AddWord(line);
        pos = end + 1;
    }
    return wordCount_ - before;
}

// Starts over from all pending words, which stay in the buffer, so words can be added later and
// Build called again. Repeated words end on the same node.
void DirtyWordsFilter::Build() {
    // The words reversed, sorted, so the trie is made in one pass sharing each word's common
    // start with the one before.
    std::vector<std::uint32_t> begins(pendingEnds_.size());
    for (std::size_t i = 0; i < begins.size(); ++i) begins[i] = i == 0 ? 0 : pendingEnds_[i - 1];
    std::vector<char16_t> reversed(pending_.rbegin(), pending_.rend());
    const auto total = static_cast<std::uint32_t>(pending_.size());
    // Word i occupies reversed[total - end, total - begin).
    const auto wordOf = [&](std::size_t i) {
        // With "ab" and "cde" the buffer is "abcde" and its reverse "edcba": word 0 is [3, 5),
        // "ba", and word 1 is [0, 3), "edc".
        return std::u16string_view(reversed.data() + (total - pendingEnds_[i]), pendingEnds_[i] - begins[i]);
    };
    std::vector<std::uint32_t> order(pendingEnds_.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return wordOf(a) < wordOf(b); });

    std::vector<std::uint32_t> parent{kNone};
    std::vector<char16_t> unitOf{0};
    std::vector<std::uint32_t> depth{0};
    std::vector<bool> terminal{false};
    std::vector<std::uint32_t> path{0};
    std::u16string_view previous;
    for (const std::uint32_t index : order) {
        const std::u16string_view word = wordOf(index);
        std::size_t common = 0;
        while (common < word.size() && common < previous.size() && word[common] == previous[common]) ++common;
        // Keeps the shared part: after "ba", the word "bc" keeps the root and b and makes one new
        // node.
        path.resize(common + 1);
        for (std::size_t k = common; k < word.size(); ++k) {
            const auto node = static_cast<std::uint32_t>(parent.size());
            parent.push_back(path.back());
            unitOf.push_back(word[k]);
            depth.push_back(static_cast<std::uint32_t>(k + 1));
            terminal.push_back(false);
            path.push_back(node);
        }
        terminal[path.back()] = true;
        previous = word;
    }

    // Children side by side per node, in unit order (the order they were made in).
    const std::size_t nodes = parent.size();
    edgeBegin_.assign(nodes + 1, 0);
    // Counts each node's children one slot ahead, so that the running sum turns the counts into
    // starting positions.
    for (std::size_t v = 1; v < nodes; ++v) ++edgeBegin_[parent[v] + 1];
    for (std::size_t v = 0; v < nodes; ++v) edgeBegin_[v + 1] += edgeBegin_[v];
    edgeUnit_.assign(nodes > 0 ? nodes - 1 : 0, 0);
    edgeChild_.assign(edgeUnit_.size(), 0);
    {
        std::vector<std::uint32_t> fill(edgeBegin_.begin(), edgeBegin_.end() - 1);
        // Nodes go in ascending order, which the sorted words made unit order among siblings; the
        // binary search in child() relies on it.
        for (std::size_t v = 1; v < nodes; ++v) {
            const std::uint32_t slot = fill[parent[v]]++;
            edgeUnit_[slot] = unitOf[v];
            edgeChild_[slot] = static_cast<std::uint32_t>(v);
        }
    }
    rootChild_.assign(0x10000, kNone);
    for (std::uint32_t e = edgeBegin_[0]; e < edgeBegin_[1]; ++e) rootChild_[edgeUnit_[e]] = edgeChild_[e];

    // Failure links breadth first, with each node's shortest word among its path's endings.
    fail_.assign(nodes, 0);
    shortest_.assign(nodes, 0);
    std::vector<std::uint32_t> queue;
    queue.reserve(nodes);
    queue.push_back(0);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t u = queue[head];
        for (std::uint32_t e = edgeBegin_[u]; e < edgeBegin_[u + 1]; ++e) {
            const std::uint32_t v = edgeChild_[e];
            // Breadth-first order means that the failure links of shallower nodes are set by the
            // time step follows them. A child of the root must link to the root: step from there
            // would answer v itself, and a later mismatch would loop forever.
            fail_[v] = u == 0 ? 0 : step(fail_[u], edgeUnit_[e]);
            const std::uint32_t inherited = shortest_[fail_[v]];
            // An inherited word is a proper suffix of this path and so shorter than depth[v]. With
            // "a" and "ab", reversed "a" and "ba", the node for "ba" takes 1, not 2.
            shortest_[v] = inherited != 0 ? inherited : (terminal[v] ? depth[v] : 0);
            queue.push_back(v);
        }
    }
    built_ = true;
}

std::uint32_t DirtyWordsFilter::child(std::uint32_t node, char16_t unit) const {
    if (node == 0) return rootChild_[unit];
    const auto first = edgeUnit_.begin() + edgeBegin_[node];
    const auto last = edgeUnit_.begin() + edgeBegin_[node + 1];
    const auto found = std::lower_bound(first, last, unit);
    if (found == last || *found != unit) return kNone;
    return edgeChild_[static_cast<std::size_t>(found - edgeUnit_.begin())];
}

std::uint32_t DirtyWordsFilter::step(std::uint32_t state, char16_t unit) const {
    // Ends because each failure link leads to a shallower node, and the root answers 0 for a unit
    // it has no child for.
    for (;;) {
        const std::uint32_t next = child(state, unit);
        if (next != kNone) return next;
        if (state == 0) return 0;
        state = fail_[state];
    }
}

void DirtyWordsFilter::shortestFrom(const std::vector<char16_t>& units,
                                    std::vector<std::uint32_t>& out) const {
    out.assign(units.size(), 0);
    if (rootChild_.empty()) return;
    std::uint32_t state = 0;
    // Reading from the right, the state after units[i] covers the words that start at i. For the
    // word "bad" and the units "xbad", out is 0, 3, 0, 0.
    for (std::size_t i = units.size(); i-- > 0;) {
        state = step(state, units[i]);
        out[i] = shortest_[state];
    }
}

bool DirtyWordsFilter::IsForbidden(std::string_view text) const {
    if (rootChild_.empty()) return false;
    std::vector<char16_t> units;
    units.reserve(text.size());
    forEachUnit(text, [&](char16_t unit, std::size_t) {
        if (!IsSymbol(unit)) units.push_back(unit);
    });
    std::uint32_t state = 0;
    for (std::size_t i = units.size(); i-- > 0;) {
        state = step(state, units[i]);
        if (shortest_[state] != 0) return true;
    }
    return false;
}

std::string DirtyWordsFilter::Filter(std::string_view text) const {
    if (rootChild_.empty()) return std::string(text);
    std::vector<std::size_t> unitByte;  // each unit's first byte
    std::vector<std::uint32_t> wordAt;  // the unit index of each word unit
    std::vector<char16_t> units;
    forEachUnit(text, [&](char16_t unit, std::size_t byte) {
        if (!IsSymbol(unit)) {
            wordAt.push_back(static_cast<std::uint32_t>(unitByte.size()));
            units.push_back(unit);
        }
        unitByte.push_back(byte);
    });
    std::vector<std::uint32_t> length;
    shortestFrom(units, length);
    // The index one past the last unit maps to the end of the text, which a match at the very end
    // needs.
    const auto byteOf = [&](std::size_t unit) {
        return unit < unitByte.size() ? unitByte[unit] : text.size();
    };
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;  // units written
    for (std::size_t k = 0; k < units.size();) {
        if (length[k] == 0) {
            ++k;
            continue;
        }
        const std::size_t first = wordAt[k];
        // With "bad" in "x b.ad!", wordAt is 0, 2, 4, 5 and the match at k = 1 spans units 2 to 5:
        // "x " is copied, four marks follow, then "!".
        const std::size_t last = wordAt[k + length[k] - 1];
        out.append(text.substr(byteOf(copied), byteOf(first) - byteOf(copied)));
        out.append(last - first + 1, DEFAULT_REPLACEMENT);
        copied = last + 1;
        // Jumps past the whole word, so a word that starts inside this one is not looked at.
        k += length[k];
    }
    out.append(text.substr(byteOf(copied)));
    return out;
}

std::string DirtyWordsFilter::ClearEmojiAndLine(std::string_view snick) {
    std::u32string kept;
    std::size_t pos = 0;
    while (pos < snick.size()) {
        const char32_t cp = nextChar(snick, pos);
        if (!isEmojiOrRare(cp)) kept.push_back(cp);
    }
    std::string out;
    out.reserve(snick.size());
    // A second pass, so that CR and LF count as a pair even when a removed character stood between
    // them.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i] == U'\n' || (kept[i] == U'\r' && i + 1 < kept.size() && kept[i + 1] == U'\n')) continue;
        out += plat::encodeUtf8(kept[i]);
    }
    return out;
}

bool DirtyWordsFilter::IsEmojiAndLine(std::string_view snick) {
    if (snick.empty()) return true;
    std::size_t pos = 0;
    while (pos < snick.size()) {
        const char32_t cp = nextChar(snick, pos);
        // A lone carriage return is not reported; CR LF is caught by its LF.
        if (cp == U'\n' || isEmojiOrRare(cp)) return true;
    }
    return false;
}

std::string DirtyWordsFilter::ClearRareWordR(std::string_view content) {
    std::string out;
    out.reserve(content.size());
    std::size_t pos = 0;
    while (pos < content.size()) {
        const char32_t cp = nextChar(content, pos);
        if (!isRare(cp)) out += plat::encodeUtf8(cp);
    }
    return out;
}

}  // namespace m3::team
