/*
 * Expands a format text in a single pass: plain characters are copied, and each braced item is
 * parsed, checked, turned into text and padded. Text arguments go in as they are, while numbers
 * pass through number(), which picks the notation from the specifier and uses fixed() and
 * grouped() for decimals. The output is built in a local string, so an error at any point discards
 * what was written so far.
 */
#include "ui/text/CompositeFormat.h"

#include "platform/ui/Text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <variant>

namespace m3::ui {
namespace {

plat::Error malformed() {
    return plat::makeError("Input string was not in a correct format.");
}

// Reads digits at i; false when there are none or the number passes cap.
bool readNumber(std::string_view s, std::size_t& i, int cap, int& out) {
    // Comparing with the start tells "no digits" from a read zero. On success i stands just past
    // the digits.
    const std::size_t start = i;
    long long v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        v = v * 10 + (s[i] - '0');
        // Tested after each digit, so v stays near the cap and a long run of digits cannot
        // overflow it.
        if (v > cap) return false;
        ++i;
    }
    out = static_cast<int>(v);
    return i > start;
}

// Expects bare digits, without sign or point. A comma goes in wherever a multiple of three digits
// remains: "1234567" has 6 left at k = 1 and 3 left at k = 4, giving "1,234,567".
std::string grouped(std::string digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (k > 0 && (n - k) % 3 == 0) out += ',';
        out += digits[k];
    }
    return out;
}

std::string fixed(double v, int precision, bool groups) {
    // The largest double has 309 digits before the point, so 400 beyond the precision also holds
    // the point and the terminator.
    std::vector<char> buf(static_cast<std::size_t>(precision) + 400);
    // The magnitude is printed alone, so grouping never meets a sign.
    std::snprintf(buf.data(), buf.size(), "%.*f", precision, std::fabs(v));
    std::string text(buf.data());
    if (groups) {
        // With precision 0 there is no point, and the whole text is grouped.
        const std::size_t dot = text.find('.');
        text = grouped(text.substr(0, dot)) + (dot == std::string::npos ? "" : text.substr(dot));
    }
    // No "-0": a value that rounds to zero shows without a sign.
    const bool negative = v < 0 && text.find_first_not_of("0.,") != std::string::npos;
    // At two digits, -0.004 prints as "0.00", while a grouped -1234.5 prints as "-1,234.50".
    return negative ? "-" + text : text;
}

// The value must hold a number: std::get would throw on a text, which Format handles before it
// calls this.
plat::Result<std::string> number(const std::variant<std::string, std::int64_t, double>& value,
                                 std::string_view spec) {
    const bool isInt = std::holds_alternative<std::int64_t>(value);
    const double asDouble =
        isInt ? static_cast<double>(std::get<std::int64_t>(value)) : std::get<double>(value);
    char kind = spec.empty() ? 'G' : spec[0];
    // -1 means no precision was given, which lets F and N tell that from an explicit 0.
    int precision = -1;
    if (spec.size() > 1) {
        std::size_t i = 1;
        // The digits must reach the end of the specifier, so "D3" passes and "D3x" is refused.
        if (!readNumber(spec, i, CompositeFormat::kMaxPrecision, precision) || i != spec.size())
            return plat::makeError("Format specifier was invalid.");
    }
    switch (kind) {
        case 'D':
        case 'd': {
            if (!isInt) return plat::makeError("Format specifier was invalid.");
            const std::int64_t v = std::get<std::int64_t>(value);
            // Negated as unsigned, because the lowest 64-bit value has no positive signed
            // counterpart.
            const unsigned long long magnitude =
                v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
            // Zeros count digits only and the sign comes afterwards: -5 with "D3" gives "-005".
            std::string digits = std::to_string(magnitude);
            while (precision > 0 && static_cast<int>(digits.size()) < precision) digits.insert(0, 1, '0');
            return v < 0 ? "-" + digits : digits;
        }
        case 'X':
        case 'x': {
            if (!isInt) return plat::makeError("Format specifier was invalid.");
            char buf[32];
            // A negative number shows its two's complement bits, so -1 becomes sixteen F digits.
            std::snprintf(buf, sizeof buf, kind == 'X' ? "%llX" : "%llx",
                          static_cast<unsigned long long>(std::get<std::int64_t>(value)));
            std::string digits(buf);
            while (precision > 0 && static_cast<int>(digits.size()) < precision) digits.insert(0, 1, '0');
            return digits;
        }
        case 'F':
        case 'f': return fixed(asDouble, precision < 0 ? 2 : precision, false);
        case 'N':
        case 'n': return fixed(asDouble, precision < 0 ? 2 : precision, true);
        case 'G':
        case 'g': {
            if (isInt) return std::to_string(std::get<std::int64_t>(value));
            if (!std::isfinite(asDouble))
                return std::string(std::isnan(asDouble) ? "NaN" : (asDouble > 0 ? "∞" : "-∞"));
            char buf[64];
            // Writes the shortest digits that read back as the same double. It adds no terminator,
            // so the length comes from r.ptr.
            const auto r = std::to_chars(buf, buf + sizeof buf, asDouble);
            return std::string(buf, r.ptr);
        }
        default: return plat::makeError("Format specifier was invalid.");
    }
}

// Counts decoded characters, so a three-byte Chinese character takes one place in the padding.
std::size_t codePoints(std::string_view s) {
    return plat::decodeUtf8(s).size();
}

}  // namespace

plat::Result<std::string> CompositeFormat::Format(std::string_view format, const LocalizeParams& args) {
    std::string out;
    out.reserve(format.size());
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return malformed();
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        int index = 0;
        // The index must follow the brace directly: "{}" and "{ 0}" are malformed. The cap keeps
        // it within int.
        if (!readNumber(format, i, 1 << 20, index)) return malformed();
        while (i < format.size() && format[i] == ' ') ++i;
        // Holds the size only; the minus sign is kept in left.
        int alignment = 0;
        bool left = false;
        if (i < format.size() && format[i] == ',') {
            ++i;
            while (i < format.size() && format[i] == ' ') ++i;
            if (i < format.size() && format[i] == '-') {
                left = true;
                ++i;
            }
            if (!readNumber(format, i, kMaxAlignment, alignment)) return malformed();
            while (i < format.size() && format[i] == ' ') ++i;
        }
        std::string_view spec;
        if (i < format.size() && format[i] == ':') {
            // Stops at either brace. An opening one then fails the check for '}' below, so a
            // specifier cannot contain braces.
            const std::size_t start = ++i;
            while (i < format.size() && format[i] != '}' && format[i] != '{') ++i;
            spec = format.substr(start, i - start);
        }
        if (i >= format.size() || format[i] != '}') return malformed();
        ++i;
        // Comes after the syntax checks, so an unclosed item is reported as malformed even when
        // its index is too large.
        if (static_cast<std::size_t>(index) >= args.size())
            return plat::makeError(
                "Index (zero based) must be greater than or equal to zero and less than the size of the "
                "argument list.");
        const auto& value = args[static_cast<std::size_t>(index)].value;
        std::string piece;
        if (const std::string* text = std::get_if<std::string>(&value)) {
            piece = *text;
        } else {
            plat::Result<std::string> n = number(value, spec);
            if (!n) return plat::makeError(n.error());
            piece = std::move(n).value();
        }
        // Decoding is skipped when no alignment was given. "{0,-8}" with "abc" adds five blanks
        // after it; a piece wider than the alignment is never cut.
        const std::size_t width = alignment > 0 ? codePoints(piece) : 0;
        const std::size_t pad = static_cast<std::size_t>(alignment) > width ? alignment - width : 0;
        if (!left) out.append(pad, ' ');
        out += piece;
        if (left) out.append(pad, ' ');
    }
    return out;
}

}  // namespace m3::ui
