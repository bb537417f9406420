#pragma once

#include <concepts>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace m3 {

// EnumName: one member of an enumeration and its name, for the tables that readers and text
// dumps share. An enumeration takes part by declaring, in its own namespace,
//     std::span<const EnumName<E>> EnumNames(E);
// which argument-dependent lookup finds.
template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNames(e) } -> std::convertible_to<std::span<const EnumName<E>>>;
};

// The member name of a value; empty for a value outside the table.
template <NamedEnum E>
std::string_view NameOf(E value) {
    for (const EnumName<E>& entry : EnumNames(E{})) {
        if (entry.value == value) return entry.name;
    }
    return {};
}

// The value of a member name (exact, case-sensitive); none for any other text.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const EnumName<E>& entry : EnumNames(E{})) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

// The value of a number when a member has it; none otherwise.
template <NamedEnum E>
std::optional<E> EnumFromNumber(long long number) {
    for (const EnumName<E>& entry : EnumNames(E{})) {
        if (static_cast<long long>(entry.value) == number) return entry.value;
    }
    return std::nullopt;
}

}  // namespace m3
