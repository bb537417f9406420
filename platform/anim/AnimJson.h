/*
 * Small checked readers over nlohmann JSON, where a bad field throws and the calling reader need
 * not test each step. parse is the outer frame: it parses the text, runs the reader on the root
 * and turns whatever is thrown into one Error. The other helpers are meant to be called inside it,
 * since outside it their exceptions would reach the caller.
 */
#pragma once

// Private to platform/anim: the JSON pieces the animation data readers share. Each throws
// DataError with a message naming the field; the public readers catch it and answer an Error.

#include "platform/anim/AnimationCurve.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace m3::plat::animjson {

struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns a reference into object, which must outlive it. A value that is not an object is
// reported as a missing key.
inline const nlohmann::json& member(const nlohmann::json& object, const char* key) {
    if (!object.is_object() || !object.contains(key)) throw DataError(std::string("missing \"") + key + "\"");
    return object.at(key);
}

inline float number(const nlohmann::json& value, const char* what) {
    if (!value.is_number()) throw DataError(std::string("\"") + what + "\" is not a number");
    const double d = value.get<double>();
    // Tested as a double, before narrowing: 2e9 is refused, while 1e9 itself passes.
    if (!std::isfinite(d) || std::fabs(d) > 1e9)
        throw DataError(std::string("\"") + what + "\" is out of range");
    return static_cast<float>(d);
}

// The fallback covers an absent key only; a key that is present with a wrong type still throws.
inline float numberOr(const nlohmann::json& object, const char* key, float fallback) {
    return object.contains(key) ? number(object.at(key), key) : fallback;
}

inline std::string text(const nlohmann::json& value, const char* what) {
    if (!value.is_string()) throw DataError(std::string("\"") + what + "\" is not a text");
    return value.get<std::string>();
}

inline bool flagOr(const nlohmann::json& object, const char* key, bool fallback) {
    if (!object.contains(key)) return fallback;
    if (!object.at(key).is_boolean()) throw DataError(std::string("\"") + key + "\" is not true or false");
    return object.at(key).get<bool>();
}

// Gives back the same value it was handed, so it can sit directly in a range loop. Exactly maxSize
// entries are allowed.
inline const nlohmann::json& array(const nlohmann::json& value, const char* what, std::size_t maxSize) {
    if (!value.is_array()) throw DataError(std::string("\"") + what + "\" is not a list");
    if (value.size() > maxSize) throw DataError(std::string("\"") + what + "\" has too many entries");
    return value;
}

inline AnimationCurve curve(const nlohmann::json& object) {
    std::vector<Keyframe> keys;
    for (const auto& k : array(member(object, "keys"), "keys", AnimationCurve::kMaxKeys)) {
        // Time and value are required, tangents default to 0: a key with time 1 and value 5
        // becomes {1, 5, 0, 0}.
        keys.push_back({number(member(k, "time"), "time"), number(member(k, "value"), "value"),
                        numberOr(k, "inTangent", 0.0f), numberOr(k, "outTangent", 0.0f)});
    }
    return AnimationCurve(std::move(keys));
}

// Parses text, hands the root to read, and turns every failure into an Error naming what.
template <class T, class Read>
Result<T> parse(std::string_view text, std::string_view what, Read&& read) {
    // Catches std::exception, which covers syntax errors from the JSON library as well as
    // DataError.
    try {
        return read(nlohmann::json::parse(text));
    } catch (const std::exception& e) {
        return makeError(std::string(what) + ": " + e.what());
    }
}

}  // namespace m3::plat::animjson
