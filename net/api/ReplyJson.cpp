/*
 * Parses reply text into nlohmann JSON, treating long strings at the top level apart. Parse gives
 * text longer than kLongText to cutLongTexts, which walks it once, decodes each long top-level
 * string with readString and leaves an empty string in its place. nlohmann then parses the
 * remainder and checks its grammar, and the decoded strings are put back under their keys. When
 * the scan gives up, finds nothing to cut or leaves a remainder that does not parse, nlohmann gets
 * the whole text and its verdict decides.
 */
#include "net/api/ReplyJson.h"

#include "net/api/JsonUtf8.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace m3 {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::uint32_t> hex4(std::string_view s, std::size_t at) {
    if (at + 4 > s.size()) return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const int d = hexValue(s[at + i]);
        if (d < 0) return std::nullopt;
        v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    return v;
}

// w must have room for up to four bytes, and cp must not be a surrogate, which readString rules
// out. For example, 0x20AC takes the three-byte branch and becomes E2 82 AC.
char* appendUtf8(char* w, std::uint32_t cp) {
    if (cp < 0x80) {
        *w++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *w++ = static_cast<char>(0xC0 | (cp >> 6));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *w++ = static_cast<char>(0xE0 | (cp >> 12));
        *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *w++ = static_cast<char>(0xF0 | (cp >> 18));
        *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return w;
}

// Bytes that stand for themselves inside a JSON string.
constexpr std::array<bool, 256> plainBytes() {
    std::array<bool, 256> plain{};
    // Control characters and bytes from 0x80 up stay false, so the copying loop stops at them and
    // readString can refuse or check them.
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != 0x5C;
    return plain;
}

// The JSON string starting at s[open] (a quote): its decoded text and the index after its
// closing quote; none when it is not a valid JSON string. Decoded text is never longer than
// its quoted form, so it is written into a buffer of that size.
std::optional<std::pair<std::string, std::size_t>> readString(std::string_view s, std::size_t open) {
    static constexpr std::array<bool, 256> plain = plainBytes();
    // The size counts to the end of s, so callers pass s cut off after the closing quote;
    // otherwise a short key would allocate the whole rest of the reply.
    std::string out(s.size() - open, '\0');
    char* w = out.data();
    const char* p = s.data();
    const std::size_t n = s.size();
    std::size_t i = open + 1;
    while (i < n) {
        const std::size_t run = i;
        while (i < n && plain[static_cast<unsigned char>(p[i])]) ++i;
        std::memcpy(w, p + run, i - run);
        w += i - run;
        if (i >= n) break;
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == '"') {
            out.resize(static_cast<std::size_t>(w - out.data()));
            return std::make_pair(std::move(out), i + 1);
        }
        if (c < 0x20) return std::nullopt;
        if (c >= 0x80) {
            // Raw UTF-8 is copied only as a whole sequence; a length of 0 ends the read as
            // invalid.
            const std::size_t len = Utf8SequenceLength(s, i);
            if (len == 0) return std::nullopt;
            std::memcpy(w, p + i, len);
            w += len;
            i += len;
            continue;
        }
        if (i + 1 >= n) return std::nullopt;
        const char e = p[i + 1];
        i += 2;
        switch (e) {
            case '"': *w++ = '"'; break;
            case 0x5C: *w++ = 0x5C; break;
            case '/': *w++ = '/'; break;
            case 'b': *w++ = '\b'; break;
            case 'f': *w++ = '\f'; break;
            case 'n': *w++ = '\n'; break;
            case 'r': *w++ = '\r'; break;
            case 't': *w++ = '\t'; break;
            case 'u': {
                std::optional<std::uint32_t> cp = hex4(s, i);
                if (!cp) return std::nullopt;
                i += 4;
                // A high surrogate counts only with a low one escaped right after it: D83D then
                // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone half has no UTF-8
                // form and is refused.
                if (*cp >= 0xD800 && *cp <= 0xDBFF) {
                    if (i + 1 >= n || p[i] != 0x5C || p[i + 1] != 'u') return std::nullopt;
                    const std::optional<std::uint32_t> low = hex4(s, i + 2);
                    if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
                    i += 6;
                    *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
                } else if (*cp >= 0xDC00 && *cp <= 0xDFFF) {
                    return std::nullopt;
                }
                w = appendUtf8(w, *cp);
                break;
            }
            default: return std::nullopt;
        }
    }
    return std::nullopt;
}

// The index after the JSON string at s[open], without decoding it; npos when it never closes.
// A quote closes it when an even number of backslashes stands before it.
std::size_t skipString(std::string_view s, std::size_t open) {
    std::size_t from = open + 1;
    while (from < s.size()) {
        const void* found = std::memchr(s.data() + from, '"', s.size() - from);
        if (found == nullptr) return std::string_view::npos;
        const std::size_t quote = static_cast<std::size_t>(static_cast<const char*>(found) - s.data());
        // The count stops at the opening quote. One backslash before the quote means it is escaped
        // and the search goes on; two are an escaped backslash, so the string ends here.
        std::size_t slashes = 0;
        while (quote - slashes > open + 1 && s[quote - slashes - 1] == '\\') ++slashes;
        if (slashes % 2 == 0) return quote + 1;
        from = quote + 1;
    }
    return std::string_view::npos;
}

struct Cut {
    std::string key;
    std::string value;
};

// The long text values of the top-level object, with the text that remains once each is
// written as ""; none when the text is not one object the scan can follow.
std::optional<std::pair<std::string, std::vector<Cut>>> cutLongTexts(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    if (i >= s.size() || s[i] != '{') return std::nullopt;
    std::vector<Cut> cuts;
    std::string rest;
    std::size_t copied = 0;
    std::set<std::string> keys;
    bool duplicate = false;
    int depth = 0;
    std::optional<std::string> pendingKey;  // the top-level key whose value comes next
    bool expectKey = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            if (depth == 1 && expectKey) {
                const std::size_t keyEnd = skipString(s, i);
                if (keyEnd == std::string_view::npos) return std::nullopt;
                auto key = readString(s.substr(0, keyEnd), i);
                if (!key) return std::nullopt;
                // Keys are compared decoded, so an escaped spelling counts as the same key. In
                // {"a":"long text","a":1} nlohmann keeps 1, and putting the long text back would
                // undo that.
                if (!keys.insert(key->first).second) duplicate = true;
                pendingKey = std::move(key->first);
                expectKey = false;
                // One less than the next index, because the loop's ++i follows.
                i = key->second - 1;
                continue;
            }
            const std::size_t end = skipString(s, i);
            if (end == std::string_view::npos) return std::nullopt;
            // The length is that of the source, quotes and escapes included. Only a value directly
            // under the top-level object is cut; nested ones stay for nlohmann.
            if (depth == 1 && pendingKey && end - i > ReplyJson::kLongText) {
                auto value = readString(s.substr(0, end), i);
                if (!value) return std::nullopt;
                // {"a":"long text","b":1} leaves {"a":"","b":1}; copied marks where the source not
                // yet taken over resumes.
                rest.append(s.data() + copied, i - copied);
                rest += "\"\"";
                copied = end;
                cuts.push_back({*pendingKey, std::move(value->first)});
            }
            pendingKey.reset();
            i = end - 1;
        } else if (c == '{' || c == '[') {
            ++depth;
            if (depth == 1) expectKey = true;
            pendingKey.reset();
        } else if (c == '}' || c == ']') {
            // Brackets are only counted, not matched by kind; they all stay in the remainder,
            // where nlohmann refuses a mismatch.
            --depth;
            if (depth < 0) return std::nullopt;
        } else if (c == ',' && depth == 1) {
            expectKey = true;
            pendingKey.reset();
        } else if (c == ':') {
            // the value follows; pendingKey stays
        } else if (!isSpace(c) && depth == 1) {
            pendingKey.reset();  // a number, true, false or null
        }
    }
    // A key given twice: nlohmann keeps the last one; leave that rule to it.
    if (duplicate && !cuts.empty()) return std::nullopt;
    rest.append(s.data() + copied, s.size() - copied);
    return std::make_pair(std::move(rest), std::move(cuts));
}

}  // namespace

nlohmann::json ReplyJson::Parse(std::string_view text) {
    // The false turns exceptions off: text that is not JSON comes back as a discarded value, which
    // the caller has to test for.
    auto whole = [text] { return nlohmann::json::parse(text.begin(), text.end(), nullptr, false); };
    // Text this short cannot hold a string longer than kLongText, so the scan would find nothing.
    if (text.size() <= kLongText) return whole();
    auto cut = cutLongTexts(text);
    if (!cut || cut->second.empty()) return whole();
    nlohmann::json json = nlohmann::json::parse(cut->first, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return whole();
    // Each key is already there with its empty text, so this replaces values and adds no member.
    for (Cut& item : cut->second) json[item.key] = std::move(item.value);
    return json;
}

}  // namespace m3
