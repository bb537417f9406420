#pragma once

// MemoryStore: typed access to the running game's stored settings, the part of MemoryHelper
// that every key catalogue builds on. It is the only code that touches the platform's settings
// and protected credential store.
//
// Stored forms: text, 32-bit integer and float as the platform keeps them; booleans as the text
// "True" or "False" (only "True" exactly reads true); 64-bit integers and doubles as decimal
// text ("." separator, shortest exact form); text lists joined by "|"; number maps as key "="
// value pairs joined by "&"; per-cycle event marks as the event's cycle number or -1.
// A key read as another kind than it holds answers that kind's default, and HasKey stays true.
// List entries and map keys holding a separator cannot be read back, so they are refused.
//
// Main thread only: called from another thread, or while no game runs, a getter answers its
// default and a setter writes nothing (an error is logged off the main thread).

#include "core/storage/ActivityType.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace m3 {

namespace plat {
class Prefs;
}

class MemoryStore {
public:
    MemoryStore() = delete;

    // ---- Generic access ----
    // T is std::string, int32_t, float or bool; a missing key reads "", 0, 0.0 or false.
    template <class T>
    static T GetValue(std::string_view key);
    static void SetValue(std::string_view key, std::string_view value);
    static void SetValue(std::string_view key, const std::string& value);
    static void SetValue(std::string_view key, const char* value);  // null: logged, nothing written
    static void SetValue(std::string_view key, const std::optional<std::string>& value);  // none: likewise
    static void SetValue(std::string_view key, std::int32_t value);
    static void SetValue(std::string_view key, float value);
    static void SetValue(std::string_view key, bool value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Every stored setting and every protected entry; rank writes still pending are dropped.
    static void DeleteAll();

    // ---- Text lists ----
    static std::vector<std::string> GetStringListCache(std::string_view key);  // empty when missing
    static void AddStringListCache(std::string_view key, const std::vector<std::string>& targets,
                                   bool allowDuplicated);
    static void RemoveStringListCache(std::string_view key, const std::vector<std::string>& targets);
    static void GenCachedStr(std::string_view key, const std::vector<std::string>& list);
    static std::string GenCachedStr(const std::vector<std::string>& list);

    // ---- For log lines ----
    static std::string MaskId(std::string_view id);  // "***" and the last four characters

    // Number maps, in insertion order.
    using IntMap = std::vector<std::pair<std::int32_t, std::int32_t>>;
    using FloatMap = std::vector<std::pair<std::string, float>>;

protected:
    static plat::Prefs* prefs();  // the running game's settings on the main thread, else null

    static bool GetBool(std::string_view key, bool missing);
    static void SetBool(std::string_view key, bool value);
    static std::int32_t GetInt(std::string_view key, std::int32_t missing);
    static void SetInt(std::string_view key, std::int32_t value);
    static float GetFloat(std::string_view key, float missing);
    static void SetFloat(std::string_view key, float value);
    static std::optional<std::string> GetText(std::string_view key);  // none when missing
    static std::string GetTextOr(std::string_view key, std::string_view missing);
    static void SetText(std::string_view key, std::string_view value);
    static std::int64_t GetLong(std::string_view key);  // 0 when missing, empty or not a number
    static void SetLong(std::string_view key, std::int64_t value);
    static double GetDouble(std::string_view key);  // likewise
    static void SetDouble(std::string_view key, double value);

    static IntMap GetIntMap(std::string_view key);
    static void SetIntMap(std::string_view key, const IntMap& map);
    static FloatMap GetFloatMap(std::string_view key);
    static void SetFloatMap(std::string_view key, const FloatMap& map);

    // Cycle marks: read true only while the stored number equals the event's current cycle;
    // noRecord is the answer while the event has no record. Writing without a record does nothing.
    static bool GetCycleMark(std::string_view key, EActivityType type, bool noRecord);
    static void SetCycleMark(std::string_view key, EActivityType type, bool flag);

    // The protected store; a failure to write is logged without the value.
    static std::optional<std::string> SecureGet(std::string_view key);
    static void SecureSet(std::string_view key, std::string_view value);
    static void SecureDelete(std::string_view key);

    // Whether the game configuration's server type is debug (false before it is read).
    static bool IsDebugServer();

    // Rank caches written from a worker's result: each write takes a number, and a result is
    // stored only when no later-numbered one has been stored before it.
    static std::uint64_t NextWriteNumber(std::string_view key);
    static void StoreIfLatest(std::string_view key, std::uint64_t number, const std::string& text);
};

}  // namespace m3

namespace m3 {

// ---- Implementation ----

template <class T>
T MemoryStore::GetValue(std::string_view) {
    static_assert(!sizeof(T*), "GetValue reads std::string, int32_t, float or bool");
}
template <>
std::string MemoryStore::GetValue<std::string>(std::string_view key);
template <>
std::int32_t MemoryStore::GetValue<std::int32_t>(std::string_view key);
template <>
float MemoryStore::GetValue<float>(std::string_view key);
template <>
bool MemoryStore::GetValue<bool>(std::string_view key);

}  // namespace m3
