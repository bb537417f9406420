#pragma once

// RichText: the tags a rich text may carry: <b>, <i>, <color=#RRGGBB>, <color=#RRGGBBAA> or
// <color=name> (red, green, blue, white, black, yellow, cyan, magenta, grey, orange), and
// <size=N> (1..1000), each closed by its own </tag> in nesting order. A tag that is unknown,
// malformed, closed out of order or never closed is not a tag: it shows as the text it is, and
// the first such problem is reported. Work is linear in the text; nesting deeper than
// kMaxRichDepth and tags longer than kMaxTagLength show as text.

#include "platform/base/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

struct RichStyle {
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
    int size = 0;  // 0: the text's own size
    friend bool operator==(const RichStyle&, const RichStyle&) = default;
};

struct RichParse {
    std::u32string text;            // what shows, tags taken out
    std::vector<RichStyle> styles;  // one per character of text
    std::string error;              // the first problem, "" when every tag was good
};

inline constexpr std::size_t kMaxRichDepth = 32;
inline constexpr std::size_t kMaxTagLength = 64;

RichParse parseRichText(std::u32string_view text);

// The text with every '<' made unable to open a tag (a zero-width space follows it), for texts
// players typed.
std::string escapeRichText(std::string_view text);

}  // namespace m3::plat
