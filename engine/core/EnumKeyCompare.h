#pragma once

#include <cstddef>
#include <type_traits>

namespace m3 {

// EnumKeyCompare: equality and hash of a map keyed by an enumeration, both by the numeric
// value. Serves as both the Hash and the KeyEqual of an unordered container:
//   std::unordered_map<MyElement, int, MyElementCompare, MyElementCompare>
template <class E>
requires std::is_enum_v<E>
struct EnumKeyCompare {
    static constexpr bool Equals(E x, E y) { return x == y; }
    static constexpr std::size_t GetHashCode(E x) {
        return static_cast<std::size_t>(static_cast<std::underlying_type_t<E>>(x));
    }

    constexpr bool operator()(E x, E y) const { return Equals(x, y); }
    constexpr std::size_t operator()(E x) const { return GetHashCode(x); }
};

}  // namespace m3
