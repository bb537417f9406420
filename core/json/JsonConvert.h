/*
 * Converts typed values to Json and back by picking one branch per type at compile time; the
 * branch order matters, since a type such as bool passes several of the tests. Write and read
 * recurse from a record to its members and from a container to its items, and merging does the
 * same over an old object, handing plain values to Write. Records take part through JsonMembers(),
 * a tuple of names and member pointers. While reading, a chain of JsonPath nodes grows with the
 * recursion so that a failure deep inside can name its place. Nothing is kept between calls.
 */
#pragma once

#include "core/json/JsonMember.h"
#include "core/util/EnumName.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace m3 {

// ---- Value kinds the conversions know ----

template <class T>
struct IsJsonNullable : std::false_type {};
// Inner is the held type; read() builds one of these first and only then puts it in the wrapper.
template <class U>
struct IsJsonNullable<std::optional<U>> : std::true_type {
    using Inner = U;
};
template <class U>
struct IsJsonNullable<std::unique_ptr<U>> : std::true_type {
    using Inner = U;
};
template <class U>
struct IsJsonNullable<std::shared_ptr<U>> : std::true_type {
    using Inner = U;
};

// optional, unique_ptr, shared_ptr: empty is JSON null.
template <class T>
concept JsonNullable = IsJsonNullable<T>::value;

template <class T>
struct IsJsonDateTime : std::false_type {};
// Matches a system-clock time point of whatever duration D; Write and read cast between D and
// microseconds.
template <class D>
struct IsJsonDateTime<std::chrono::time_point<std::chrono::system_clock, D>> : std::true_type {};

// A date-time: a system-clock time point, written as ISO 8601 text in UTC.
template <class T>
concept JsonDateTime = IsJsonDateTime<T>::value;

// Json is ruled out first so that its own container-like interface cannot make it count as a map.
// Requiring insert_or_assign keeps out multimaps, whose repeated keys a JSON object could not
// hold.
template <class T>
concept JsonMap = !std::same_as<T, Json> && requires {
    typename T::key_type;
    typename T::mapped_type;
}
&&requires(T& map, typename T::key_type key, typename T::mapped_type value) {
    map.insert_or_assign(std::move(key), std::move(value));
    map.clear();
};

// std::string has all three operations and would pass as a sequence of characters, hence its
// exclusion. Types without push_back, such as std::array and std::set, do not qualify.
template <class T>
concept JsonSequence = !std::same_as<T, Json> && !std::same_as<T, std::string> && !JsonMap<T> &&
                       requires(T & sequence, typename T::value_type value) {
    sequence.push_back(std::move(value));
    sequence.clear();
    sequence.begin();
};

// Where in the text a read is, built into words only for an error message.
struct JsonPath {
    enum class Kind : unsigned char { Top, Member, Index, Key };
    // Points at the path of the enclosing read() call, which is still on the stack while the inner
    // one runs. A path must therefore not be kept after the read that made it returns.
    const JsonPath* parent = nullptr;
    Kind kind = Kind::Top;
    // Set for Member and Key, a view of text owned elsewhere; index below is used for Index only.
    std::string_view name;
    std::size_t index = 0;

    // The child stores this, so the path it is called on must outlive the child.
    JsonPath member(std::string_view n) const { return {this, Kind::Member, n, 0}; }
    JsonPath element(std::size_t i) const { return {this, Kind::Index, {}, i}; }
    JsonPath key(std::string_view k) const { return {this, Kind::Key, k, 0}; }
    std::string text() const;  // "Levels[2].Score"; "" at the top
};

// JsonConvert: the game's JSON conventions over plain types: records (JsonMembers), the
// nullable wrappers, maps, sequences, bool, numbers, text and enumerations.
// - Writing: members in declaration order under their names; empty nullables as null;
//   enumerations as numbers (map keys too, as number text); floats in their shortest form,
//   NaN and infinities as the texts "NaN", "Infinity" and "-Infinity", which read back.
// - Reading: members absent from the text keep their values; unknown names are ignored; a
//   value of the wrong JSON type fails the read with JsonReadError naming the member; a map
//   or sequence in the text replaces the one in the record.
// - Merging: writes a record over an existing JSON object, keeping members the record does
//   not know; nested records merge into their old objects, map entries into the old entries
//   of the same key; sequences are written anew; empty nullables are written as null.
class JsonConvert {
public:
    // The ignored names are passed on to each nested Write, so they leave out record members at
    // every depth; map keys are not compared with them.
    template <class V>
    static Json Write(const V& value, std::span<const std::string> ignored = {});

    // If this throws, out may be partly changed: record members read before the failure keep their
    // new values, while a map or sequence is replaced only once it has been read whole.
    template <class V>
    static void Read(const Json& json, V& out) {  // throws JsonReadError
        read(json, out, JsonPath{});
    }

    // ignoredTop: member names left out at this level only.
    template <JsonRecord T>
    static void MergeRecord(const T& record, Json& target, std::span<const std::string> ignoredTop);

    // Returns a new value and leaves *old as it was; old may be null, which means there is nothing
    // to merge with.
    template <class V>
    static Json Merged(const V& value, const Json* old);

    template <JsonMap M>
    static Json MergedMap(const M& map, const Json* old);

private:
    template <class V>
    static void read(const Json& json, V& out, const JsonPath& path);

    template <class Owner, class V>
    static void readMember(const Json& object, Owner& owner, const JsonMember<Owner, V>& member,
                           const JsonPath& path);

    // Gives none instead of failing, so that each caller decides what an unknown value means:
    // read() fails, readMember() may put the member's fallback in its place.
    template <class E>
    static std::optional<E> enumFrom(const Json& json);

    template <class K>
    static std::string keyText(const K& key);

    template <class K>
    static K keyFromText(const std::string& text, const JsonPath& path);

    // Being noreturn, it lets the code after each check rely on that check having passed.
    [[noreturn]] static void fail(const JsonPath& path, std::string_view expected);

public:
    // ISO 8601 in UTC: "2024-05-01T12:30:00Z", with ".ffffff" when there are fractions of a
    // second. Reading takes that form, with an offset ("+02:00") in place of "Z", or none (UTC).
    static std::string DateTimeText(std::chrono::sys_time<std::chrono::microseconds> time);
    static std::optional<std::chrono::sys_time<std::chrono::microseconds>> ParseDateTime(
        std::string_view text);

private:
    // "NaN", "Infinity" or "-Infinity": JSON numbers cannot hold them, null would not read back.
    static Json nonFinite(double value) {
        // NaN has to be tested first: every comparison with it is false, so the line below would
        // call it "-Infinity".
        if (std::isnan(value)) return Json("NaN");
        return Json(value > 0 ? "Infinity" : "-Infinity");
    }

    static bool isIgnored(std::span<const std::string> ignored, std::string_view name);
};

// ---- Implementation ----

template <class V>
Json JsonConvert::Write(const V& value, std::span<const std::string> ignored) {
    if constexpr (std::same_as<V, Json>) {
        return value;
    } else if constexpr (std::same_as<V, bool>) {
        return Json(value);
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        // Takes std::string, string views and C strings alike; read() accepts only std::string
        // back, as the others own no storage to read into.
        return Json(std::string(std::string_view(value)));
    } else if constexpr (std::is_floating_point_v<V> && !std::same_as<V, float>) {
        if (!std::isfinite(value)) return nonFinite(static_cast<double>(value));
        return Json(static_cast<double>(value));
    } else if constexpr (std::same_as<V, float>) {
        // The float's own shortest text, so 0.1f is written 0.1, not 0.10000000149011612.
        if (!std::isfinite(value)) return nonFinite(static_cast<double>(value));
        char buffer[32];
        // to_chars adds no terminator, so one byte is held back for the one strtod needs. The
        // shortest text of a float is at most 15 characters, well inside the buffer.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, value).ptr;
        *end = '\0';
        // The double nearest to the short text prints as that same text again, which a direct cast
        // from float would not.
        return Json(std::strtod(buffer, nullptr));
    } else if constexpr (std::is_arithmetic_v<V>) {
        // A char is arithmetic too and goes out as its number: 'A' becomes 65.
        return Json(value);
    } else if constexpr (JsonDateTime<V>) {
        // Fractions finer than a microsecond are cut off here.
        return Json(DateTimeText(std::chrono::time_point_cast<std::chrono::microseconds>(value)));
    } else if constexpr (std::is_enum_v<V>) {
        return Json(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (JsonNullable<V>) {
        if (!value) return Json(nullptr);
        return Write(*value, ignored);
    } else if constexpr (JsonMap<V>) {
        Json object = Json::object();
        // JSON names are text, so an int key 7 becomes the name "7"; keyFromText() turns it back.
        for (const auto& [key, item] : value) object[keyText(key)] = Write(item, ignored);
        return object;
    } else if constexpr (JsonSequence<V>) {
        Json array = Json::array();
        for (const auto& item : value) array.push_back(Write(item, ignored));
        return array;
    } else if constexpr (JsonRecord<V>) {
        Json object = Json::object();
        // The comma fold runs from left to right, which is what puts the members in the order
        // JsonMembers() lists them. Both arms of the conditional are cast to void so that their
        // types agree.
        std::apply(
            [&](const auto&... member) {
                ((isIgnored(ignored, member.name)
                      ? void()
                      : void(object[std::string(member.name)] = Write(value.*(member.pointer), ignored))),
                 ...);
            },
            V::JsonMembers());
        return object;
    } else {
        // The condition depends on V, so it fires only when a type really reaches this branch; a
        // plain false could reject the template itself.
        static_assert(sizeof(V) == 0, "this type has no JSON form: give it JsonMembers()");
    }
}

template <class V>
void JsonConvert::read(const Json& json, V& out, const JsonPath& path) {
    if constexpr (std::same_as<V, Json>) {
        out = json;
    } else if constexpr (std::same_as<V, bool>) {
        // This branch stands before the integral one, which bool would also satisfy. The numbers 0
        // and 1 are refused, not converted.
        if (!json.is_boolean()) fail(path, "true or false");
        out = json.get<bool>();
    } else if constexpr (std::same_as<V, std::string>) {
        // Null is the absent text, which this type holds as empty.
        if (json.is_null()) {
            out.clear();
        } else if (json.is_string()) {
            out = json.get_ref<const std::string&>();
        } else {
            fail(path, "a text");
        }
    } else if constexpr (std::is_integral_v<V>) {
        // Must come before the next test, because is_number_integer() is true for unsigned values
        // as well. The parser stores whole numbers without a minus sign as unsigned, so 300 read
        // into a uint8_t fails here against 255.
        if (json.is_number_unsigned()) {
            const auto number = json.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<V>::max()))
                fail(path, "a number in range");
            out = static_cast<V>(number);
        } else if (json.is_number_integer()) {
            // Negative numbers from a text arrive here, as do signed values that code put into the
            // Json.
            const auto number = json.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<V>) {
                if (number < 0) fail(path, "a number in range");
                if (static_cast<std::uint64_t>(number) > std::numeric_limits<V>::max())
                    fail(path, "a number in range");
            } else {
                if (number < std::numeric_limits<V>::min() || number > std::numeric_limits<V>::max()) {
                    fail(path, "a number in range");
                }
            }
            out = static_cast<V>(number);
        } else if (json.is_number_float()) {
            const double number = json.get<double>();
            // 3.0 and 1e3 are stored as floats yet are whole, so they are accepted as 3 and 1000;
            // 3.5 is refused, and so is NaN, which is unequal even to itself.
            if (std::trunc(number) != number) fail(path, "a whole number");
            // Bounds as exact powers of two: the largest 64-bit value rounds up to 2^63 (2^64) as
            // a double, and converting that back is undefined.
            const double upper = std::ldexp(1.0, std::numeric_limits<V>::digits);
            // For int8_t, digits is 7, giving -128 up to but not including 128; for uint8_t it is
            // 8, giving 0 up to but not including 256.
            const double lower = std::is_signed_v<V> ? -upper : 0.0;
            if (!(number >= lower && number < upper)) fail(path, "a number in range");
            out = static_cast<V>(number);
        } else {
            fail(path, "a whole number");
        }
    } else if constexpr (std::is_floating_point_v<V>) {
        if (json.is_string()) {
            // JSON has no NaN or infinities; they travel as these texts.
            const std::string& text = json.get_ref<const std::string&>();
            // Only these exact spellings count; a number in quotes such as "1.5" is refused.
            if (text == "NaN") {
                out = std::numeric_limits<V>::quiet_NaN();
            } else if (text == "Infinity" || text == "-Infinity") {
                out =
                    text[0] == '-' ? -std::numeric_limits<V>::infinity() : std::numeric_limits<V>::infinity();
            } else {
                fail(path, "a number");
            }
            return;
        }
        if (!json.is_number()) fail(path, "a number");
        out = static_cast<V>(json.get<double>());
    } else if constexpr (JsonDateTime<V>) {
        const auto time = json.is_string() ? ParseDateTime(json.get_ref<const std::string&>()) : std::nullopt;
        if (!time) fail(path, "an ISO 8601 date-time text");
        // A coarser duration drops the rest: 12:30:00.75 read into whole seconds becomes 12:30:00
        // for times after the clock's epoch.
        out = std::chrono::time_point_cast<typename V::duration>(*time);
    } else if constexpr (std::is_enum_v<V>) {
        const std::optional<V> value = enumFrom<V>(json);
        if (!value) fail(path, "a value of its enumeration");
        out = *value;
    } else if constexpr (JsonNullable<V>) {
        if (json.is_null()) {
            out.reset();
            return;
        }
        using Inner = typename IsJsonNullable<V>::Inner;
        if constexpr (std::same_as<V, std::optional<Inner>>) {
            // The inner value starts fresh, not from what the wrapper held, so record members
            // absent from the text get their defaults here and not their previous values.
            Inner inner{};
            read(json, inner, path);
            out = std::move(inner);
        } else {
            // A unique_ptr converts to a shared_ptr on assignment, so this one path serves both
            // pointer kinds.
            auto inner = std::make_unique<Inner>();
            read(json, *inner, path);
            out = std::move(inner);
        }
    } else if constexpr (JsonMap<V>) {
        if (json.is_null()) {
            out.clear();
            return;
        }
        if (!json.is_object()) fail(path, "an object");
        // Filled apart from out, so that a bad entry leaves the old map whole.
        V result;
        for (const auto& [text, item] : json.items()) {
            // The path keeps only a view of the key, so the text is held in a local that outlives
            // it.
            const std::string keyString = text;
            const JsonPath at = path.key(keyString);
            auto key = keyFromText<typename V::key_type>(keyString, at);
            typename V::mapped_type value{};
            read(item, value, at);
            // Two texts can give one key, as "7" and "07" do for an int; the later entry then
            // wins.
            result.insert_or_assign(std::move(key), std::move(value));
        }
        out = std::move(result);
    } else if constexpr (JsonSequence<V>) {
        if (json.is_null()) {
            out.clear();
            return;
        }
        if (!json.is_array()) fail(path, "an array");
        V result;
        std::size_t index = 0;
        for (const Json& item : json) {
            typename V::value_type value{};
            // The temporary path lives until this call returns, which is as long as the inner read
            // needs it.
            read(item, value, path.element(index++));
            result.push_back(std::move(value));
        }
        out = std::move(result);
    } else if constexpr (JsonRecord<V>) {
        if (json.is_null()) {
            // Null puts the whole record back to its defaults, unlike an absent member, which
            // changes nothing.
            out = V{};
            return;
        }
        if (!json.is_object()) fail(path, "an object");
        std::apply([&](const auto&... member) { (readMember(json, out, member, path), ...); },
                   V::JsonMembers());
    } else {
        static_assert(sizeof(V) == 0, "this type has no JSON form: give it JsonMembers()");
    }
}

template <class Owner, class V>
void JsonConvert::readMember(const Json& object, Owner& owner, const JsonMember<Owner, V>& member,
                             const JsonPath& path) {
    const auto it = object.find(member.name);
    if (it == object.end()) return;  // absent: keeps its value
    if constexpr (std::is_enum_v<V>) {
        // The fallback covers values that could have stood for an enumeration: null, numbers and
        // texts. An object, array or boolean still goes on to read() and fails with the member's
        // path.
        if (member.unknownAs && (it->is_null() || it->is_number() || it->is_string())) {
            owner.*(member.pointer) = enumFrom<V>(*it).value_or(*member.unknownAs);
            return;
        }
    }
    read(*it, owner.*(member.pointer), path.member(member.name));
}

template <class E>
std::optional<E> JsonConvert::enumFrom(const Json& json) {
    using U = std::underlying_type_t<E>;
    std::optional<long long> number;
    if (json.is_number_integer()) {
        // A value above the largest long long would turn negative in the conversion below, so it
        // counts as unknown.
        if (json.is_number_unsigned() &&
            json.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) {
            return std::nullopt;
        }
        number = json.get<long long>();
    }
    if constexpr (NamedEnum<E>) {
        // A named enumeration takes its number or its name; the unnamed kind below takes numbers
        // only.
        if (number) return EnumFromNumber<E>(*number);
        if (json.is_string()) return EnumFromName<E>(json.get_ref<const std::string&>());
        return std::nullopt;
    } else {
        if (!number) return std::nullopt;
        // Without names only the range of the underlying type can be checked: with uint8_t, 256
        // gives none, while 255 is accepted even if no enumerator has that value.
        if (*number < static_cast<long long>(std::numeric_limits<U>::min())) return std::nullopt;
        // Left out for a 64-bit unsigned type, whose maximum would become -1 as a long long and
        // refuse every number from 0 up; the test at the top has already capped the number.
        if constexpr (sizeof(U) < sizeof(long long) || std::is_signed_v<U>) {
            if (*number > static_cast<long long>(std::numeric_limits<U>::max())) return std::nullopt;
        }
        return static_cast<E>(static_cast<U>(*number));
    }
}

// The target must already be an object. Members are written into it in place, and names outside
// JsonMembers() are never touched, which is how they survive.
template <JsonRecord T>
void JsonConvert::MergeRecord(const T& record, Json& target, std::span<const std::string> ignoredTop) {
    std::apply(
        [&](const auto&... member) {
            const auto one = [&](const auto& m) {
                if (isIgnored(ignoredTop, m.name)) return;
                using V = std::remove_cvref_t<decltype(record.*(m.pointer))>;
                // A name not yet in the target is added as null, so the code below looks at the
                // slot's type, not at whether it was there.
                Json& slot = target[std::string(m.name)];  // a new member goes to the end
                if constexpr (JsonRecord<V>) {
                    // An old value of another type has nothing to merge with and gives way to an
                    // empty object.
                    if (!slot.is_object()) slot = Json::object();
                    MergeRecord(record.*(m.pointer), slot, {});
                } else {
                    // Merged() still reads the old value through the pointer while it builds, so
                    // the result is made apart and moved in afterwards.
                    Json next = Merged(record.*(m.pointer), &slot);
                    slot = std::move(next);
                }
            };
            (one(member), ...);
        },
        T::JsonMembers());
}

template <class V>
Json JsonConvert::Merged(const V& value, const Json* old) {
    if constexpr (JsonNullable<V>) {
        // An empty nullable drops the old object entirely, including members the record does not
        // know.
        if (!value) return Json(nullptr);
        return Merged(*value, old);
    } else if constexpr (JsonRecord<V>) {
        // Works on a copy, so the members unknown to the record carry over and the old value stays
        // unchanged.
        Json target = (old != nullptr && old->is_object()) ? *old : Json::object();
        MergeRecord(value, target, {});
        return target;
    } else if constexpr (JsonMap<V>) {
        return MergedMap(value, old);
    } else {
        // Sequences end up here too: their items are not matched with old ones, so unknown members
        // inside old items are lost.
        return Write(value);
    }
}

// With old {"1":{"a":1,"x":9},"2":{}} and a map holding only key 1 with a = 5, the result is
// {"1":{"a":5,"x":9}}: x is kept and "2" is gone.
template <JsonMap M>
Json JsonConvert::MergedMap(const M& map, const Json* old) {
    // A new object: entries whose keys left the map are gone; kept keys merge into old entries.
    Json object = Json::object();
    for (const auto& [key, item] : map) {
        const std::string text = keyText(key);
        const Json* oldEntry = nullptr;
        // An old value that is not an object is treated like no old value at all.
        if (old != nullptr && old->is_object()) {
            const auto it = old->find(text);
            if (it != old->end()) oldEntry = &*it;
        }
        object[text] = Merged(item, oldEntry);
    }
    return object;
}

template <class K>
std::string JsonConvert::keyText(const K& key) {
    if constexpr (std::is_convertible_v<const K&, std::string_view>) {
        return std::string(std::string_view(key));
    } else if constexpr (std::is_enum_v<K>) {
        // The number is used even where the enumeration has names, matching how Write treats
        // enumeration values; keyFromText() accepts either.
        return std::to_string(static_cast<std::underlying_type_t<K>>(key));
    } else if constexpr (std::is_integral_v<K> && !std::same_as<K, bool>) {
        return std::to_string(key);
    } else {
        static_assert(sizeof(K) == 0, "map keys must be text, whole numbers or enumerations");
    }
}

template <class K>
K JsonConvert::keyFromText(const std::string& text, const JsonPath& path) {
    if constexpr (std::same_as<K, std::string>) {
        return text;
    } else if constexpr (std::is_enum_v<K>) {
        long long number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // Only a text that is a number to its last character is looked up as one: "3" becomes the
        // number 3, while "3x" and numbers too long for long long are tried as names.
        const Json value =
            (error == std::errc() && end == text.data() + text.size()) ? Json(number) : Json(text);
        const std::optional<K> key = enumFrom<K>(value);
        if (!key) fail(path, "a key naming a value of its enumeration");
        return *key;
    } else if constexpr (std::is_integral_v<K> && !std::same_as<K, bool>) {
        K number{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // from_chars checks the range of K itself, so "256" fails for a uint8_t key. The end test
        // refuses trailing characters as in "12a"; an empty text, a leading space and a plus sign
        // fail as well.
        if (error != std::errc() || end != text.data() + text.size()) fail(path, "a whole-number key");
        return number;
    } else {
        static_assert(sizeof(K) == 0, "map keys must be text, whole numbers or enumerations");
    }
}

}  // namespace m3
