#pragma once

#include "core/util/EnumName.h"

#include <charconv>
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace m3 {

// GString: the short texts that views and log lines build often. Every call returns a new
// string; an empty view stands for a null text and adds nothing.
class GString {
public:
    static std::string Concat(std::string_view a, std::string_view b);
    static std::string Concat(std::string_view a, std::string_view b, std::string_view c);
    static std::string Concat(std::string_view a, std::string_view b, std::string_view c, std::string_view d);
    static std::string Concat(std::span<const std::string_view> texts);

    // Numbered placeholders "{0}", "{1}", ...; "{{" and "}}" are literal braces; a format part
    // after the index ("{0:F2}") is ignored. A placeholder without an argument stays as written:
    // formatting never fails, since log lines are built with it.
    static std::string Format(std::string_view format, std::span<const std::string> arguments);

    // The text of a value as log lines show it: booleans "True"/"False", enumerations by member
    // name (number when they have no names), numbers in their shortest exact form.
    template <class T>
    static std::string ToText(const T& value);
};

// ---- Implementation ----

template <class T>
std::string GString::ToText(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        if constexpr (std::is_pointer_v<std::decay_t<V>>) {
            if (value == nullptr) return {};
        }
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<V, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_arithmetic_v<V>) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    } else if constexpr (NamedEnum<V>) {
        const std::string_view name = NameOf(value);
        if (!name.empty()) return std::string(name);
        return ToText(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (std::is_enum_v<V>) {
        return ToText(static_cast<std::underlying_type_t<V>>(value));
    } else {
        return value.ToString();
    }
}

}  // namespace m3
