#pragma once

#include "core/app/Loom.h"
#include "core/json/JsonConvert.h"
#include "core/json/JsonMember.h"

#include "platform/base/Result.h"
#include "platform/loop/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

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

    // ---- On a worker ----
    // The work runs on a Loom worker; the callback runs on the main thread, one frame or more
    // after the call, exactly once, failures included. Without a running game there is no
    // worker: the work runs at once and the callback with it (the text parse logs first).
    // The object or text is copied for the worker.
    template <class T>
    static void SerializeObjectWithCallback(const T& obj, std::function<void(std::string)> callback,
                                            JsonFormatting formatting = JsonFormatting::None);
    // The callback gets the object, or none when the text does not read (logged).
    template <class T>
    static void DeserializeObjectWithCallback(std::string text,
                                              std::function<void(std::optional<T>)> callback);
    // The callback gets the object or the failure.
    template <class T>
    static void DeserializeObjectWithCallback(std::vector<std::uint8_t> bytes,
                                              std::function<void(plat::Result<T>)> callback);
    // Frame-stepped forms: start on the first step, end on the first step after the callback ran.
    template <class T>
    static plat::Task DeserializeObjectAsync(std::string text,
                                             std::function<void(std::optional<T>)> callback);
    template <class T>
    static plat::Task DeserializeObjectAsync(std::vector<std::uint8_t> bytes,
                                             std::function<void(plat::Result<T>)> callback);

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

    // An empty value of the JSON shape of T: an array for sequences (not maps, not fixed-size
    // arrays), an object for everything else.
    template <class T>
    static Json GetJToken();
    // The JSON value of a simple value (numbers, bool, characters, text, date-times); none for
    // anything else, records, collections and the game's enumerations included. An empty
    // pointer or optional logs "GetSimpleTypeJsonValue error,obj is null!" and gives none.
    template <class T>
    static std::optional<Json> GetSimpleTypeJsonValue(const T& value);

    // ---- Plain helpers ----
    static std::string Dump(const Json& json, JsonFormatting formatting);  // never throws
    // Whether arrays and objects nest deeper than limit in the text (a scan, before any parse:
    // parsed JSON is copied and freed recursively, so deep outside text could overflow the stack).
    static bool NestsDeeperThan(std::string_view text, int limit);
    static std::string TypeName(const std::type_info& type);  // "m3::GameConfig"
    // The text parsed as Json, as Deserialize<Json> parses it, but given up when stop() turns
    // true (it is asked every few thousand values): long work on a worker that quitting waits for.
    static plat::Result<Json> ParseUnlessStopped(std::string_view text, const std::function<bool()>& stop);
    static constexpr const char* kStoppedError = "the read was stopped";

private:
    template <class T>
    static plat::Result<T> read(std::string_view text);
    // Work on a worker, then done on the main thread at least a frame later; at once without a game.
    static void onWorker(std::function<void()> work, std::function<void()> done);
    static bool logNotRunning();  // true (after the log line) when no game runs
    static void logNullSimpleValue();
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

template <class T>
void JsonHelper::SerializeObjectWithCallback(const T& obj, std::function<void(std::string)> callback,
                                             JsonFormatting formatting) {
    if constexpr (JsonNullable<T>) {
        if (!obj) {
            if (callback) callback(std::string());
            return;
        }
    }
    auto text = std::make_shared<std::string>();
    onWorker([copy = obj, text, formatting] { *text = SerializeObject(copy, formatting); },
             [text, callback = std::move(callback)] {
                 if (callback) callback(std::move(*text));
             });
}

template <class T>
void JsonHelper::DeserializeObjectWithCallback(std::string text,
                                               std::function<void(std::optional<T>)> callback) {
    if (logNotRunning() || text.empty()) {
        if (callback) callback(std::nullopt);
        return;
    }
    auto result = std::make_shared<std::optional<T>>();
    onWorker([text = std::move(text), result] { *result = DeserializeObject<T>(text); },
             [result, callback = std::move(callback)] {
                 if (callback) callback(std::move(*result));
             });
}

template <class T>
void JsonHelper::DeserializeObjectWithCallback(std::vector<std::uint8_t> bytes,
                                               std::function<void(plat::Result<T>)> callback) {
    auto result = std::make_shared<std::optional<plat::Result<T>>>();
    onWorker([bytes = std::move(bytes),
              result] { result->emplace(Deserialize<T>(std::span<const std::uint8_t>(bytes))); },
             [result, callback = std::move(callback)] {
                 if (!callback) return;
                 // A worker that failed outright (out of memory) left no result.
                 callback(result->has_value() ? std::move(**result)
                                              : plat::Result<T>(plat::makeError("the parse did not finish")));
             });
}

template <class T>
plat::Task JsonHelper::DeserializeObjectAsync(std::string text,
                                              std::function<void(std::optional<T>)> callback) {
    auto done = std::make_shared<bool>(false);
    DeserializeObjectWithCallback<T>(std::move(text),
                                     [done, callback = std::move(callback)](std::optional<T> value) {
                                         if (callback) callback(std::move(value));
                                         *done = true;
                                     });
    while (!*done) co_await plat::nextFrame();
}

template <class T>
plat::Task JsonHelper::DeserializeObjectAsync(std::vector<std::uint8_t> bytes,
                                              std::function<void(plat::Result<T>)> callback) {
    auto done = std::make_shared<bool>(false);
    DeserializeObjectWithCallback<T>(std::move(bytes),
                                     [done, callback = std::move(callback)](plat::Result<T> value) {
                                         if (callback) callback(std::move(value));
                                         *done = true;
                                     });
    while (!*done) co_await plat::nextFrame();
}

template <class T>
Json JsonHelper::GetJToken() {
    if constexpr (JsonSequence<T> && !requires { std::tuple_size<T>::value; }) {
        return Json::array();
    } else {
        return Json::object();
    }
}

template <class T>
std::optional<Json> JsonHelper::GetSimpleTypeJsonValue(const T& value) {
    if constexpr (JsonNullable<T> || std::is_pointer_v<T>) {
        if (!value) {
            logNullSimpleValue();
            return std::nullopt;
        }
        return GetSimpleTypeJsonValue(*value);
    } else if constexpr (std::same_as<T, char>) {
        return Json(std::string(1, value));
    } else if constexpr (std::is_arithmetic_v<T> || std::is_convertible_v<const T&, std::string_view> ||
                         JsonDateTime<T>) {
        return JsonConvert::Write(value);
    } else {
        return std::nullopt;
    }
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
