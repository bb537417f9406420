/*
 * Builds strings from pieces in two ways: plain joining and numbered placeholders. The fixed-arity
 * Concat overloads wrap their arguments in a local array and hand it to the span overload, which
 * does the joining. Format scans its pattern once from left to right and copies arguments in as it
 * meets their placeholders, so braces inside an argument are never expanded again.
 */
#include "core/log/GString.h"

#include <cstddef>

namespace m3 {

std::string GString::Concat(std::string_view a, std::string_view b) {
    const std::string_view texts[] = {a, b};
    return Concat(texts);
}

std::string GString::Concat(std::string_view a, std::string_view b, std::string_view c) {
    const std::string_view texts[] = {a, b, c};
    return Concat(texts);
}

std::string GString::Concat(std::string_view a, std::string_view b, std::string_view c, std::string_view d) {
    const std::string_view texts[] = {a, b, c, d};
    return Concat(texts);
}

std::string GString::Concat(std::span<const std::string_view> texts) {
    // Summing the sizes first lets the appends below run without growing the buffer.
    std::size_t length = 0;
    for (std::string_view text : texts) length += text.size();
    std::string result;
    result.reserve(length);
    for (std::string_view text : texts) result.append(text);
    return result;
}

std::string GString::Format(std::string_view format, std::span<const std::string> arguments) {
    std::string result;
    result.reserve(format.size() + 16 * arguments.size());
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            // "}}" is one brace; a lone one is kept as written.
            result.push_back('}');
            i += (i + 1 < format.size() && format[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            result.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            result.push_back('{');
            i += 2;
            continue;
        }
        // "{index[,alignment][:format]}"
        std::size_t j = i + 1;
        std::size_t index = 0;
        bool digits = false;
        // The bound keeps the index from overflowing on a long digit run. With "{12345678}" the
        // loop stops before the 8, which is not a closing brace, so the text stays literal.
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && index < 1000000) {
            index = index * 10 + static_cast<std::size_t>(format[j] - '0');
            digits = true;
            ++j;
        }
        std::size_t close = j;
        if (close < format.size() && (format[close] == ':' || format[close] == ',')) {
            close = format.find('}', close);
        }
        // Only the brace is copied here; scanning resumes right after it, so the rest of a
        // rejected placeholder comes out as ordinary text.
        if (!digits || close == std::string_view::npos || close >= format.size() || format[close] != '}' ||
            index >= arguments.size()) {
            result.push_back('{');
            ++i;
            continue;
        }
        result.append(arguments[index]);
        i = close + 1;
    }
    return result;
}

}  // namespace m3
