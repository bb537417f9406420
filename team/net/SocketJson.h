#pragma once

// SocketJson: how team socket records meet JSON. A record lists its members once, in JsonMembers(),
// which both reading a frame and writing a stored copy use; a record whose stored copy also keeps
// fields the client sets itself lists the keys a server sends in WireMembers(). Reading a frame matches a key
// by its exact name first, else ignoring letter case; unknown keys are ignored, absent or null ones keep the
// default, and a value of the wrong kind (or a number outside its field) fails the whole record.

#include "core/json/JsonConvert.h"
#include "core/json/JsonMember.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace m3::team {

// A member of a base record listed as one of the derived record's own.
template <class Owner, class V, class Base>
JsonMember<Owner, V> member(std::string_view name, V Base::*pointer) {
    return {name, static_cast<V Owner::*>(pointer), std::nullopt};
}

template <class T>
concept WireRecord = requires {
    T::WireMembers();
};

template <class T>
struct IsVector : std::false_type {};
template <class U>
struct IsVector<std::vector<U>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};

// The keys a server sends: WireMembers() where the record has them, else all its members.
template <class T>
auto WireMembersOf() {
    if constexpr (WireRecord<T>) {
        return T::WireMembers();
    } else {
        return T::JsonMembers();
    }
}

class SocketJson {
public:
    // Frames nest far less deep; a deeper text is refused before it is parsed.
    static constexpr int kMaxDepth = 32;

    // The text as a JSON object, or none (malformed, too deep, or not an object).
    static std::optional<Json> Parse(std::string_view text);
    // The action of a frame, or none when it has no text "action".
    static std::optional<std::string> ActionOf(const Json& frame);

    // Throws JsonReadError on a value of the wrong kind.
    template <class V>
    static void Read(const Json& json, V& out);

    // A record read from a frame; none when a value has the wrong kind.
    template <class T>
    static std::optional<T> ReadRecord(const Json& json) {
        T record{};
        try {
            Read(json, record);
        } catch (const JsonReadError&) {
            return std::nullopt;
        }
        return record;
    }

    // The value as it goes into a request frame.
    template <class V>
    static Json Write(const V& value);

private:
    static const Json* Find(const Json& object, std::string_view name);
    [[noreturn]] static void Fail(std::string_view name);
};

// ---- Implementation ----

template <class V>
void SocketJson::Read(const Json& json, V& out) {
    if (json.is_null()) return;
    if constexpr (std::is_same_v<V, bool>) {
        if (!json.is_boolean()) Fail("bool");
        out = json.get<bool>();
    } else if constexpr (std::is_integral_v<V>) {
        if (!json.is_number_integer()) Fail("integer");
        if (json.is_number_unsigned()) {
            const auto value = json.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(std::numeric_limits<V>::max())) Fail("integer in range");
            out = static_cast<V>(value);
        } else {
            const auto value = json.get<std::int64_t>();
            if (value < std::numeric_limits<V>::min() || value > std::numeric_limits<V>::max())
                Fail("integer in range");
            out = static_cast<V>(value);
        }
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!json.is_string()) Fail("text");
        out = json.get<std::string>();
    } else if constexpr (IsOptional<V>::value) {
        typename V::value_type inner{};
        Read(json, inner);
        out = std::move(inner);
    } else if constexpr (IsVector<V>::value) {
        if (!json.is_array()) Fail("list");
        V list;
        list.reserve(json.size());
        for (const Json& element : json) {
            typename V::value_type item{};
            Read(element, item);
            list.push_back(std::move(item));
        }
        out = std::move(list);
    } else if constexpr (WireRecord<V> || JsonRecord<V>) {
        if (!json.is_object()) Fail("object");
        std::apply(
            [&](const auto&... m) {
                (
                    [&] {
                        if (const Json* value = Find(json, m.name)) Read(*value, out.*(m.pointer));
                    }(),
                    ...);
            },
            WireMembersOf<V>());
    } else {
        static_assert(sizeof(V) == 0, "no socket form for this type");
    }
}

template <class V>
Json SocketJson::Write(const V& value) {
    if constexpr (std::is_same_v<V, std::optional<std::string>>) {
        return value ? Json(*value) : Json(nullptr);
    } else {
        return JsonConvert::Write(value);
    }
}

}  // namespace m3::team
