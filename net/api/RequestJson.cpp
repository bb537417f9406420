#include "net/api/RequestJson.h"

#include "net/api/JsonUtf8.h"

#include <array>
#include <string_view>

namespace m3 {

namespace {

using nlohmann::json;

std::string dumpOf(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Bytes that stand for themselves inside a JSON string.
constexpr std::array<bool, 256> plainBytes() {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}

// The text as a JSON string literal, escaped as nlohmann escapes it: the short escapes, \u00XX
// (lower-case hex) for the other control characters, everything else as it is.
void appendLiteral(std::string& out, std::string_view text) {
    static constexpr std::array<bool, 256> plain = plainBytes();
    static constexpr std::string_view hex = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t run = i;
        while (run < text.size() && plain[static_cast<unsigned char>(text[run])]) ++run;
        out.append(text, i, run - i);
        i = run;
        if (i == text.size()) break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t len = Utf8SequenceLength(text, i);
            if (len == 0) {
                // nlohmann's replacement takes one byte at a time after a bad lead byte, and
                // the whole bad sequence after good continuation bytes: leave that to it.
                out += dumpOf(json(std::string(text.substr(i)))).substr(1);
                out.pop_back();
                break;
            }
            out.append(text, i, len);
            i += len;
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
                break;
        }
        ++i;
    }
    out += '"';
}

}  // namespace

std::string RequestJson::Dump(const json& value) {
    if (!value.is_object()) return dumpOf(value);
    std::size_t longBytes = 0;
    for (const auto& [key, member] : value.items())
        if (member.is_string()) longBytes += member.get_ref<const std::string&>().size();
    std::string out;
    out.reserve(longBytes + longBytes / 4 + 1024);
    out += '{';
    bool first = true;
    for (const auto& [key, member] : value.items()) {
        if (!first) out += ',';
        first = false;
        out += dumpOf(json(key));
        out += ':';
        if (member.is_string() && member.get_ref<const std::string&>().size() >= kLongText) {
            appendLiteral(out, member.get_ref<const std::string&>());
        } else {
            out += dumpOf(member);
        }
    }
    out += '}';
    return out;
}

}  // namespace m3
