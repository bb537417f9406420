/*
 * Splits tagged text into the characters to show and one style for each of them. parseRichText
 * works in two passes: the first collects tags through readTag and pairs them with a stack, the
 * second copies the text, dropping paired tags and keeping a stack of styles. The pairing has to
 * be finished first, because an opening tag counts only if its closing tag turns up later.
 * escapeRichText works the other way round, changing text so that readTag finds no tag in it.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <charconv>
#include <utility>

namespace m3::plat {

namespace {

enum class Kind : uint8_t { Bold, Italic, Color, Size };

struct Tag {
    std::size_t begin = 0;  // index of '<'
    std::size_t end = 0;    // one past '>'
    Kind kind = Kind::Bold;
    bool closing = false;
    RichStyle value;  // the colour or size an opening tag sets
    // False for a known name with an unusable form, such as "<b=1>" or "<size=0>"; that is
    // reported. An unknown name gives no Tag at all and passes as text without an error.
    bool good = false;
};

std::optional<int> hex(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
    return std::nullopt;
}

// Takes '#' with 6 or 8 hex digits of either case, or a name spelled exactly as in the table, so
// "Red" is refused. Alpha stays 1 when only six digits are given.
std::optional<Color> colorValue(std::u32string_view v) {
    if (!v.empty() && v[0] == U'#') {
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        std::array<float, 4> ch{1.0f, 1.0f, 1.0f, 1.0f};
        // The accepted lengths are odd, so k + 2 stays inside v. For "#FF8000", k = 0, 2, 4 read
        // FF, 80 and 00, giving 1, 128/255 and 0.
        for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
            const auto hi = hex(v[k + 1]);
            const auto lo = hex(v[k + 2]);
            if (!hi || !lo) return std::nullopt;
            ch[k / 2] = static_cast<float>(*hi * 16 + *lo) / 255.0f;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    static const std::pair<std::u32string_view, Color> kNames[] = {
        {U"red", {1, 0, 0, 1}},       {U"green", {0, 0.5f, 0, 1}}, {U"blue", {0, 0, 1, 1}},
        {U"white", {1, 1, 1, 1}},     {U"black", {0, 0, 0, 1}},    {U"yellow", {1, 1, 0, 1}},
        {U"cyan", {0, 1, 1, 1}},      {U"magenta", {1, 0, 1, 1}},  {U"grey", {0.5f, 0.5f, 0.5f, 1}},
        {U"orange", {1, 0.65f, 0, 1}}};
    for (const auto& [name, c] : kNames) {
        if (v == name) return c;
    }
    return std::nullopt;
}

std::optional<int> sizeValue(std::u32string_view v) {
    // At most four digits, so n cannot overflow before the range check. Leading zeros pass: "0012"
    // is 12.
    if (v.empty() || v.size() > 4) return std::nullopt;
    int n = 0;
    for (char32_t c : v) {
        if (c < U'0' || c > U'9') return std::nullopt;
        n = n * 10 + static_cast<int>(c - U'0');
    }
    if (n < 1 || n > 1000) return std::nullopt;
    return n;
}

// The tag starting at text[at] == '<', or nothing when it is no tag at all.
std::optional<Tag> readTag(std::u32string_view text, std::size_t at) {
    // The '>' has to lie within kMaxTagLength characters, both brackets counted. This also bounds
    // the work spent on each '<'.
    const std::size_t limit = std::min(text.size(), at + kMaxTagLength);
    std::size_t close = at + 1;
    while (close < limit && text[close] != U'>' && text[close] != U'<') ++close;
    // Meeting another '<' first ends the attempt; the caller goes on one character later, so in
    // "<<b>" the second '<' still opens a tag.
    if (close >= limit || text[close] != U'>') return std::nullopt;
    Tag t;
    t.begin = at;
    t.end = close + 1;
    std::u32string_view body = text.substr(at + 1, close - at - 1);
    if (!body.empty() && body[0] == U'/') {
        t.closing = true;
        body.remove_prefix(1);
    }
    std::u32string_view name = body;
    std::u32string_view value;
    bool hasValue = false;
    if (const std::size_t eq = body.find(U'='); eq != std::u32string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
        hasValue = true;
    }
    if (name == U"b") {
        t.kind = Kind::Bold;
        t.good = !hasValue;
    } else if (name == U"i") {
        t.kind = Kind::Italic;
        t.good = !hasValue;
    } else if (name == U"color") {
        t.kind = Kind::Color;
        if (t.closing) {
            t.good = !hasValue;
        } else if (auto c = colorValue(value); c && hasValue) {
            t.value.color = c;
            t.good = true;
        }
    } else if (name == U"size") {
        t.kind = Kind::Size;
        if (t.closing) {
            t.good = !hasValue;
        } else if (auto n = sizeValue(value); n && hasValue) {
            t.value.size = *n;
            t.good = true;
        }
    } else {
        return std::nullopt;  // "<" followed by anything else is plain text
    }
    return t;
}

// For error messages only: each character outside ASCII becomes one '?'.
std::string utf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += '?';
        }
    }
    return out;
}

}  // namespace

RichParse parseRichText(std::u32string_view text) {
    RichParse out;
    auto note = [&](std::string problem) {
        if (out.error.empty()) out.error = "rich text: " + std::move(problem);
    };
    // Pass 1: the tags and which of them pair up (a stack of open tags, closed innermost first).
    std::vector<Tag> tags;
    std::vector<std::size_t> open;  // indices into tags
    // Runs parallel to tags; true only for both halves of a matched pair.
    std::vector<bool> used;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'<') continue;
        std::optional<Tag> t = readTag(text, i);
        if (!t) continue;
        const std::size_t index = tags.size();
        tags.push_back(*t);
        used.push_back(false);
        // Minus one because the loop's ++i then lands just past the '>'.
        i = t->end - 1;
        const std::string shown = utf8(text.substr(t->begin, t->end - t->begin));
        if (!t->good) {
            note("bad tag '" + shown + "' at " + std::to_string(t->begin));
            continue;
        }
        if (!t->closing) {
            if (open.size() >= kMaxRichDepth) {
                note("tags nested deeper than " + std::to_string(kMaxRichDepth) + " at " +
                     std::to_string(t->begin));
                continue;
            }
            open.push_back(index);
            continue;
        }
        // Only the innermost open tag may be closed. In "<b>x<i>y</b>z</i>" the </b> meets an open
        // <i> and stays text, </i> closes <i>, and <b> is left open: the result shows "<b>xy</b>z"
        // with "y</b>z" in italics.
        if (open.empty() || tags[open.back()].kind != t->kind) {
            note("'" + shown + "' at " + std::to_string(t->begin) + " closes no open tag");
            continue;
        }
        used[open.back()] = true;
        used[index] = true;
        open.pop_back();
    }
    // Runs after the whole scan, so a bad tag found anywhere in the text is reported ahead of an
    // unclosed one.
    for (std::size_t k : open)
        note("'" + utf8(text.substr(tags[k].begin, tags[k].end - tags[k].begin)) + "' at " +
             std::to_string(tags[k].begin) + " is never closed");
    // Pass 2: the text with the paired tags taken out, each character in the styles open over it.
    std::vector<RichStyle> stack{RichStyle{}};
    std::size_t next = 0;  // the next tag
    for (std::size_t i = 0; i < text.size(); ++i) {
        while (next < tags.size() && tags[next].end <= i) ++next;
        // An unpaired tag fails this test and is copied character by character below.
        if (next < tags.size() && tags[next].begin == i && used[next]) {
            const Tag& t = tags[next];
            if (t.closing) {
                stack.pop_back();
            } else {
                // Starts from the enclosing style, so nested tags add up and an inner colour or
                // size replaces the outer one; popping brings the outer one back.
                RichStyle s = stack.back();
                if (t.kind == Kind::Bold) s.bold = true;
                if (t.kind == Kind::Italic) s.italic = true;
                if (t.kind == Kind::Color) s.color = t.value.color;
                if (t.kind == Kind::Size) s.size = t.value.size;
                stack.push_back(s);
            }
            i = t.end - 1;
            ++next;
            continue;
        }
        out.text.push_back(text[i]);
        out.styles.push_back(stack.back());
    }
    return out;
}

// A byte scan is enough for UTF-8, where the byte of '<' never occurs inside a longer sequence. In
// "<b>" the name becomes U+200B followed by b, which readTag does not know.
std::string escapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '<') out += "\xE2\x80\x8B";  // U+200B
    }
    return out;
}

}  // namespace m3::plat
