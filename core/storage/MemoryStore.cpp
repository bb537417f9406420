/*
 * Reads and writes single settings through plat::Prefs, and packs lists, maps, 64-bit numbers and
 * cycle marks into the text and int values it offers. Access goes through prefs(), which gives
 * null when no platform services are current or the call is off the main thread; reads then fall
 * back to a default and writes are dropped. The protected store is reached behind the same check.
 * The only state held here is the rank write counters, which live in process memory: a caller
 * takes a number from NextWriteNumber and later hands it to StoreIfLatest with the text.
 */
#include "core/storage/MemoryStore.h"

#include "core/app/AppPlatform.h"
#include "core/config/GameConfig.h"
#include "core/log/LogUtil.h"
#include "core/storage/ActivityCycleRecords.h"
#include "core/storage/ProtectedStore.h"

#include "platform/Platform.h"

#include <charconv>
#include <map>
#include <set>
#include <system_error>

namespace m3 {

namespace {

// SetValue writes these exact words and GetValue<bool> compares with kTrue, so changing the
// spelling would make flags already stored as true read false.
constexpr std::string_view kTrue = "True";
constexpr std::string_view kFalse = "False";

// to_chars ignores the locale and writes the shortest text that parses back to the same value, so
// 0.1f becomes "0.1". The 64 characters are ample for the integer and floating types used here,
// and the text is not null-terminated, hence the end pointer.
template <class N>
std::string numberText(N value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The whole text as a number, or none.
template <class N>
std::optional<N> parseStoredNumber(std::string_view text) {
    N value{};
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // Requiring the end of the text rejects "12x", and a value too large for N fails through the
    // error code rather than being cut.
    if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// Splits at every separator; "a||b" gives an empty entry between the bars.
std::vector<std::string_view> split(std::string_view text, char separator) {
    // The parts are views into the caller's text, which must outlive them. An empty text still
    // gives one empty part, which is why callers test for empty text first.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Counters for one rank key: the last number handed out and the highest number whose text was
// stored or ruled out.
struct RankWrites {
    std::uint64_t issued = 0;
    std::uint64_t stored = 0;
};

// Created on first use and kept until the process ends. The transparent comparison lets a
// string_view key be looked up without building a string.
std::map<std::string, RankWrites, std::less<>>& rankWrites() {
    static std::map<std::string, RankWrites, std::less<>> writes;
    return writes;
}

// Returns true when the entry must be left out: a "|" inside a list entry would come back as two
// entries. The log names the key but not the entry.
bool refuseSeparator(std::string_view entry, std::string_view separators, std::string_view key) {
    if (entry.find_first_of(separators) == std::string_view::npos) return false;
    LogUtil::LogError("Stored list entry of " + std::string(key) +
                      " holds a separator and cannot be stored; left out");
    return true;
}

}  // namespace

// ---- Generic access ----

plat::Prefs* MemoryStore::prefs() {
    // Fetched again on each call and owned by the platform services, so callers check for null and
    // do not keep the pointer. Missing services are passed over silently, while a wrong thread is
    // logged.
    plat::Services* platform = AppPlatform::Current();
    if (!platform) return nullptr;
    if (!platform->isMainThread()) {
        LogUtil::LogError("Stored settings are used on the main thread only; call ignored");
        return nullptr;
    }
    return &platform->prefs();
}

template <>
std::string MemoryStore::GetValue<std::string>(std::string_view key) {
    plat::Prefs* store = prefs();
    return store ? store->getString(key) : std::string();
}

template <>
std::int32_t MemoryStore::GetValue<std::int32_t>(std::string_view key) {
    plat::Prefs* store = prefs();
    return store ? store->getInt(key) : 0;
}

template <>
float MemoryStore::GetValue<float>(std::string_view key) {
    plat::Prefs* store = prefs();
    return store ? store->getFloat(key) : 0.0f;
}

template <>
bool MemoryStore::GetValue<bool>(std::string_view key) {
    plat::Prefs* store = prefs();
    // Any stored text other than "True" reads false.
    return store && store->hasKey(key) && store->getString(key) == kTrue;
}

void MemoryStore::SetValue(std::string_view key, std::string_view value) {
    if (plat::Prefs* store = prefs()) store->setString(key, value);
}

// Without this overload a std::string argument would be ambiguous, since it converts equally well
// to a string_view and to an optional string.
void MemoryStore::SetValue(std::string_view key, const std::string& value) {
    SetValue(key, std::string_view(value));
}

// Without this overload a string literal would pick the bool one, because pointer to bool is a
// built-in conversion, and "True" would be stored in place of the text. A null pointer is logged
// and leaves the stored value unchanged.
void MemoryStore::SetValue(std::string_view key, const char* value) {
    if (!value) {
        LogUtil::LogError("Set memory value error,invalid value type : std::string");
        return;
    }
    SetValue(key, std::string_view(value));
}

// An empty optional does not delete the key: it is logged, and the old value stays.
void MemoryStore::SetValue(std::string_view key, const std::optional<std::string>& value) {
    if (!value) {
        LogUtil::LogError("Set memory value error,invalid value type : std::string");
        return;
    }
    SetValue(key, std::string_view(*value));
}

void MemoryStore::SetValue(std::string_view key, std::int32_t value) {
    if (plat::Prefs* store = prefs()) store->setInt(key, value);
}

void MemoryStore::SetValue(std::string_view key, float value) {
    if (plat::Prefs* store = prefs()) store->setFloat(key, value);
}

void MemoryStore::SetValue(std::string_view key, bool value) {
    SetValue(key, value ? kTrue : kFalse);
}

bool MemoryStore::HasKey(std::string_view key) {
    plat::Prefs* store = prefs();
    return store && store->hasKey(key);
}

void MemoryStore::DeleteKey(std::string_view key) {
    plat::Prefs* store = prefs();
    if (store && store->hasKey(key)) store->deleteKey(key);
}

// Wipes the settings and then the protected entries; without a usable settings store neither is
// touched. A failure in the protected store is logged and the rest still runs.
void MemoryStore::DeleteAll() {
    plat::Prefs* store = prefs();
    if (!store) return;
    LogUtil::LogDirect("DeleteAll: every stored setting is deleted");
    store->deleteAll();
    if (plat::Credentials* credentials = ProtectedStore::Current()) {
        const plat::Result<> deleted = credentials->secureDeleteAll();
        if (!deleted) LogUtil::LogError("credentials: " + deleted.error());
    }
    // A rank result still on its way belongs to the state just wiped.
    for (auto& [key, writes] : rankWrites()) writes.stored = writes.issued;
}

// ---- Text lists ----

std::vector<std::string> MemoryStore::GetStringListCache(std::string_view key) {
    // Held in a local because the parts from split point into it.
    const std::string text = GetValue<std::string>(key);
    std::vector<std::string> list;
    if (text.empty()) return list;
    for (std::string_view part : split(text, '|')) list.emplace_back(part);
    return list;
}

// Appends to the stored list and writes it back whole. With "a|b" stored and duplicates not
// allowed, adding {b, c, c} gives "a|b|c|c": b is dropped, while the repeated c passes because the
// set is built before the loop.
void MemoryStore::AddStringListCache(std::string_view key, const std::vector<std::string>& targets,
                                     bool allowDuplicated) {
    if (targets.empty()) return;
    std::vector<std::string> list = GetStringListCache(key);
    const std::set<std::string, std::less<>> stored(list.begin(), list.end());
    for (const std::string& target : targets) {
        if (refuseSeparator(target, "|", key)) continue;
        if (!allowDuplicated && stored.contains(target)) continue;  // only the stored list counts
        list.push_back(target);
    }
    SetValue(key, GenCachedStr(list));
}

// Removes every occurrence of each target: taking a from "a|b|a" leaves "b". When nothing is left,
// the key stays with an empty text, which reads back as an empty list.
void MemoryStore::RemoveStringListCache(std::string_view key, const std::vector<std::string>& targets) {
    if (key.empty() || targets.empty()) return;
    const std::string text = GetValue<std::string>(key);
    if (text.empty()) return;
    const std::set<std::string, std::less<>> removed(targets.begin(), targets.end());
    std::vector<std::string> kept;
    for (std::string_view part : split(text, '|')) {
        if (!removed.contains(part)) kept.emplace_back(part);
    }
    SetValue(key, GenCachedStr(kept));
}

// Writes a complete list, replacing the old one and dropping entries that hold the separator. The
// overload below only joins and does no such check, so its callers must pass entries without "|".
void MemoryStore::GenCachedStr(std::string_view key, const std::vector<std::string>& list) {
    std::vector<std::string> kept;
    kept.reserve(list.size());
    for (const std::string& entry : list) {
        if (!refuseSeparator(entry, "|", key)) kept.push_back(entry);
    }
    SetValue(key, GenCachedStr(kept));
}

std::string MemoryStore::GenCachedStr(const std::vector<std::string>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += '|';
        text += list[i];
    }
    return text;
}

std::string MemoryStore::MaskId(std::string_view id) {
    // Counted in characters, so a multi-byte character is never cut.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < id.size(); ++i) {
        // In UTF-8 the follow-up bytes of a character have the top bits 10, so only first bytes
        // are recorded. For the bytes C3 A9, C3 counts as a start and A9 does not.
        if ((static_cast<unsigned char>(id[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    // An id of up to four characters is hidden entirely, since its last four would be the whole
    // id. With "12345678" the fourth start from the end is 4, which gives "***5678".
    if (starts.size() <= 4) return "****";
    return "***" + std::string(id.substr(starts[starts.size() - 4]));
}

// ---- Typed helpers ----

bool MemoryStore::GetBool(std::string_view key, bool missing) {
    // HasKey is also false when the settings cannot be reached, so the caller's default covers
    // that case too. GetInt, GetFloat and GetTextOr work the same way.
    return HasKey(key) ? GetValue<bool>(key) : missing;
}

void MemoryStore::SetBool(std::string_view key, bool value) {
    SetValue(key, value);
}

std::int32_t MemoryStore::GetInt(std::string_view key, std::int32_t missing) {
    return HasKey(key) ? GetValue<std::int32_t>(key) : missing;
}

void MemoryStore::SetInt(std::string_view key, std::int32_t value) {
    SetValue(key, value);
}

float MemoryStore::GetFloat(std::string_view key, float missing) {
    return HasKey(key) ? GetValue<float>(key) : missing;
}

void MemoryStore::SetFloat(std::string_view key, float value) {
    SetValue(key, value);
}

std::optional<std::string> MemoryStore::GetText(std::string_view key) {
    if (!HasKey(key)) return std::nullopt;
    return GetValue<std::string>(key);
}

std::string MemoryStore::GetTextOr(std::string_view key, std::string_view missing) {
    return HasKey(key) ? GetValue<std::string>(key) : std::string(missing);
}

void MemoryStore::SetText(std::string_view key, std::string_view value) {
    SetValue(key, value);
}

std::int64_t MemoryStore::GetLong(std::string_view key) {
    // Kept as text because the settings calls used here offer only a 32-bit int and a float. Text
    // that is not entirely a number reads as 0, so a caller cannot tell it from a stored 0.
    return parseStoredNumber<std::int64_t>(GetValue<std::string>(key)).value_or(0);
}

void MemoryStore::SetLong(std::string_view key, std::int64_t value) {
    SetValue(key, numberText(value));
}

double MemoryStore::GetDouble(std::string_view key) {
    return parseStoredNumber<double>(GetValue<std::string>(key)).value_or(0.0);
}

void MemoryStore::SetDouble(std::string_view key, double value) {
    SetValue(key, numberText(value));
}

// ---- Number maps ----

MemoryStore::IntMap MemoryStore::GetIntMap(std::string_view key) {
    IntMap map;
    const std::string text = GetValue<std::string>(key);
    if (text.empty()) return map;
    std::map<std::int32_t, std::size_t> index;  // a repeated key updates its first place
    for (std::string_view part : split(text, '&')) {
        const std::size_t at = part.find('=');
        if (at == std::string_view::npos) continue;
        const auto k = parseStoredNumber<std::int32_t>(part.substr(0, at));
        const auto v = parseStoredNumber<std::int32_t>(part.substr(at + 1));
        if (!k || !v) continue;
        // The current size is the place a new key is about to take; for a known key, the iterator
        // gives its earlier place.
        const auto [it, added] = index.try_emplace(*k, map.size());
        if (added) {
            map.emplace_back(*k, *v);
        } else {
            map[it->second].second = *v;
        }
    }
    return map;
}

// Needs no separator check, because written integers contain only digits and a minus sign.
// Repeated keys are written as they come and merged on reading.
void MemoryStore::SetIntMap(std::string_view key, const IntMap& map) {
    std::string text;
    for (const auto& [k, v] : map) {
        if (!text.empty()) text += '&';
        text += numberText(k) + "=" + numberText(v);
    }
    SetValue(key, text);
}

MemoryStore::FloatMap MemoryStore::GetFloatMap(std::string_view key) {
    FloatMap map;
    const std::string text = GetValue<std::string>(key);
    if (text.empty()) return map;
    std::map<std::string, std::size_t, std::less<>> index;
    for (std::string_view part : split(text, '&')) {
        // Cuts at the first "=", which is why SetFloatMap refuses names that contain one.
        const std::size_t at = part.find('=');
        if (at == std::string_view::npos) continue;
        const auto v = parseStoredNumber<float>(part.substr(at + 1));
        if (!v) continue;
        const std::string k(part.substr(0, at));
        const auto [it, added] = index.try_emplace(k, map.size());
        if (added) {
            map.emplace_back(k, *v);
        } else {
            map[it->second].second = *v;
        }
    }
    return map;
}

void MemoryStore::SetFloatMap(std::string_view key, const FloatMap& map) {
    std::string text;
    bool first = true;
    for (const auto& [k, v] : map) {
        if (refuseSeparator(k, "&=", key)) continue;
        if (!first) text += '&';
        // Set only once a pair is really written, so a refused first name leaves no "&" at the
        // start.
        first = false;
        text += k + "=" + numberText(v);
    }
    SetValue(key, text);
}

// ---- Cycle marks ----

bool MemoryStore::GetCycleMark(std::string_view key, EActivityType type, bool noRecord) {
    const std::optional<UserActivityCycle> record = ActivityCycleRecords::Find(type);
    if (!record) return noRecord;
    // A mark is on only when the stored number equals the record's cycle: 7 stored in cycle 7
    // reads true, and the same 7 reads false once the record says 8.
    return HasKey(key) && GetValue<std::int32_t>(key) == record->cycling;
}

void MemoryStore::SetCycleMark(std::string_view key, EActivityType type, bool flag) {
    const std::optional<UserActivityCycle> record = ActivityCycleRecords::Find(type);
    if (!record) return;
    // Clearing writes -1, a number meant to match no running cycle, and leaves the key in place.
    SetValue(key, flag ? record->cycling : std::int32_t{-1});
}

// ---- Protected store ----

std::optional<std::string> MemoryStore::SecureGet(std::string_view key) {
    if (!prefs()) return std::nullopt;  // the same thread and game rules as the settings
    plat::Credentials* credentials = ProtectedStore::Current();
    return credentials ? credentials->secureGet(key) : std::nullopt;
}

// Failures reach only the log; the caller gets no sign that the value was not written.
void MemoryStore::SecureSet(std::string_view key, std::string_view value) {
    if (!prefs()) return;
    plat::Credentials* credentials = ProtectedStore::Current();
    if (!credentials) return;
    const plat::Result<> written = credentials->secureSet(key, value);
    if (!written) LogUtil::LogError("credentials: " + written.error());
}

void MemoryStore::SecureDelete(std::string_view key) {
    if (!prefs()) return;
    plat::Credentials* credentials = ProtectedStore::Current();
    if (!credentials) return;
    const plat::Result<> deleted = credentials->secureDelete(key);
    if (!deleted) LogUtil::LogError("credentials: " + deleted.error());
}

bool MemoryStore::IsDebugServer() {
    const GameConfig* config = GameConfig::TryCurrent();
    // Reads false as long as no game config is current.
    return config && config->IsDebugServer();
}

// ---- Rank caches ----

std::uint64_t MemoryStore::NextWriteNumber(std::string_view key) {
    // Take the number before the work whose result will be stored, so that numbers follow the
    // order of the requests. Counting is separate for each key and starts at 1.
    auto it = rankWrites().find(key);
    if (it == rankWrites().end()) it = rankWrites().emplace(std::string(key), RankWrites{}).first;
    return ++it->second.issued;
}

void MemoryStore::StoreIfLatest(std::string_view key, std::uint64_t number, const std::string& text) {
    const auto it = rankWrites().find(key);
    // Results may arrive out of order: if number 2 is stored first, number 1 is dropped when it
    // comes. DeleteAll raises stored to issued, so numbers handed out before the wipe are dropped
    // as well, and the next one issued is accepted.
    if (it == rankWrites().end() || number <= it->second.stored) return;  // a later one is stored
    it->second.stored = number;
    SetValue(key, text);
}

}  // namespace m3
