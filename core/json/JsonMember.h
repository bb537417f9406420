#pragma once

#include "core/json/IndexedOrderedMap.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace m3 {

// The JSON value type of the game: objects keep their members in insertion order, so texts
// we write list members in declaration order and a merge appends new members at the end; finding
// or adding a member costs the same at any object size (IndexedOrderedMap).
using Json = nlohmann::basic_json<IndexedOrderedMap>;

// JsonMember: one member of a record as JSON sees it: its name in the text and the field.
// A record takes part in JSON by listing its members:
//     static auto JsonMembers() { return std::tuple{jsonMember("Score", &Rec::Score), ...}; }
template <class Owner, class V>
struct JsonMember {
    std::string_view name;
    V Owner::*pointer;
    std::optional<V> unknownAs;  // enumerations: value for null or an unknown value, not an error
};

template <class Owner, class V>
JsonMember<Owner, V> jsonMember(std::string_view name, V Owner::*pointer) {
    return {name, pointer, std::nullopt};
}

// An enumeration member that reads null, and numbers or names outside its enumeration, as
// unknownAs instead of failing the read.
template <class Owner, class V>
requires std::is_enum_v<V> JsonMember<Owner, V> jsonMember(std::string_view name, V Owner::*pointer,
                                                           V unknownAs) {
    return {name, pointer, unknownAs};
}

template <class T>
concept JsonRecord = requires {
    T::JsonMembers();
};

// The one error a JSON read stops with; the reading call catches it. Its text names the
// member and what was expected, never the value.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace m3
