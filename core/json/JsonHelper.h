#pragma once

#include "core/json/JsonConvert.h"
#include "core/json/JsonMember.h"

#include "platform/base/Result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

namespace m3 {

// Output layout: 0 compact, 1 indented.
enum class JsonFormatting : std::uint8_t {
    None = 0,
    Indented = 1,
};

// JsonHelper: the one place where objects become JSON text and back, with the game's
// conventions (see JsonConvert). Synchronous; no state; any thread.
// Failure texts name the type, the member and what was expected; a failed read logs the
// text's length and a short prefix, never the whole text.
class JsonHelper {
public:
    // ---- Writing ----
    // JSON text; the empty string for an empty optional or pointer.
    template <class T>
    static std::string SerializeObject(const T& obj, JsonFormatting formatting = JsonFormatting::None);
    template <class T>
    static std::string SerializeObject(const T* obj, JsonFormatting formatting = JsonFormatting::None);
    // Compact text leaving out the members of the listed names at every depth.
    template <class T>
    static std::string SerializeObjectIgnoredWith(const T& obj,
                                                  std::span<const std::string> ignoredFieldList);

    // ---- Reading ----
    // None for an empty text (no log); none with an error log when the text does not read.
    template <class T>
    static std::optional<T> DeserializeObject(std::string_view text);
    // The byte form: UTF-8 bytes; the failure reaches the caller, unlogged.
    template <class T>
    static plat::Result<T> Deserialize(std::span<const std::uint8_t> bytes);
    template <class T>
    static plat::Result<T> Deserialize(std::string_view text);

    // ---- Merging into existing JSON ----
    // Writes the record's members over the object: members the record does not know stay;
    // new ones are appended. False, with an error log, when the target is not an object.
    template <JsonRecord T>
    static bool ConvertObjectToJTokenWithOldJToken(const T& obj, Json& oldJToken);
    // As above, skipping the listed members of the top-level record only.
    template <JsonRecord T>
    static bool ConvertObjectToJTokenWithOldJTokenIgnoredWith(const T& obj, Json& oldJToken,
                                                              std::span<const std::string> ignoredFieldList);
    // A new object, one member per entry; entries merge into the old object's member of the
    // same key (oldJObject may be null); keys no longer in the map are gone.
    template <class M>
    static Json ConvertDictionaryToJsonObject(const M& dic, const Json* oldJObject);
    // A new array, one element per item.
    template <class C>
    static Json GetArrayJsonObject(const C& collection);

    // ---- Plain helpers ----
    static std::string Dump(const Json& json, JsonFormatting formatting);  // never throws
    static std::string TypeName(const std::type_info& type);               // "m3::GameConfig"

private:
    template <class T>
    static plat::Result<T> read(std::string_view text);
    static plat::Result<Json> parse(std::string_view text);
    static void logReadFailure(std::string_view reason, std::string_view text, const std::type_info& type);
    static void logNotAnObject(const std::type_info& type);
};

// ---- Implementation ----

template <class T>
std::string JsonHelper::SerializeObject(const T& obj, JsonFormatting formatting) {
    if constexpr (JsonNullable<T>) {
        if (!obj) return {};
    }
    return Dump(JsonConvert::Write(obj), formatting);
}

template <class T>
std::string JsonHelper::SerializeObject(const T* obj, JsonFormatting formatting) {
    if (obj == nullptr) return {};
    return SerializeObject(*obj, formatting);
}

template <class T>
std::string JsonHelper::SerializeObjectIgnoredWith(const T& obj,
                                                   std::span<const std::string> ignoredFieldList) {
    if constexpr (JsonNullable<T>) {
        if (!obj) return {};
    }
    return Dump(JsonConvert::Write(obj, ignoredFieldList), JsonFormatting::None);
}

template <class T>
std::optional<T> JsonHelper::DeserializeObject(std::string_view text) {
    if (text.empty()) return std::nullopt;
    plat::Result<T> result = read<T>(text);
    if (!result) {
        logReadFailure(result.error(), text, typeid(T));
        return std::nullopt;
    }
    return std::move(result).value();
}

template <class T>
plat::Result<T> JsonHelper::Deserialize(std::span<const std::uint8_t> bytes) {
    return Deserialize<T>(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

template <class T>
plat::Result<T> JsonHelper::Deserialize(std::string_view text) {
    plat::Result<T> result = read<T>(text);
    if (!result) return plat::makeError(TypeName(typeid(T)) + ": " + result.error());
    return result;
}

template <class T>
plat::Result<T> JsonHelper::read(std::string_view text) {
    plat::Result<Json> json = parse(text);
    if (!json) return plat::makeError(json.error());
    T value{};
    try {
        JsonConvert::Read(json.value(), value);
    } catch (const JsonReadError& e) {
        return plat::makeError(e.what());
    }
    return value;
}

template <JsonRecord T>
bool JsonHelper::ConvertObjectToJTokenWithOldJToken(const T& obj, Json& oldJToken) {
    return ConvertObjectToJTokenWithOldJTokenIgnoredWith(obj, oldJToken, {});
}

template <JsonRecord T>
bool JsonHelper::ConvertObjectToJTokenWithOldJTokenIgnoredWith(
    const T& obj, Json& oldJToken, std::span<const std::string> ignoredFieldList) {
    if (!oldJToken.is_object()) {
        logNotAnObject(typeid(T));
        return false;
    }
    JsonConvert::MergeRecord(obj, oldJToken, ignoredFieldList);
    return true;
}

template <class M>
Json JsonHelper::ConvertDictionaryToJsonObject(const M& dic, const Json* oldJObject) {
    return JsonConvert::MergedMap(dic, oldJObject);
}

template <class C>
Json JsonHelper::GetArrayJsonObject(const C& collection) {
    return JsonConvert::Write(collection);
}

}  // namespace m3
