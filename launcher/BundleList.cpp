/*
 * Reads, writes and compares the lists that describe resource bundles. Parse turns JSON text into
 * an ABConfig or an error and ToJson writes it back; HotfixInfoFile has the same pair for its
 * small record. MergeLists lays a hotfix list over the built-in one, and GetChangedBundleInfo
 * picks the server entries that differ from the local ones. Parsing checks names and MD5 texts
 * before an entry is stored, while the merging and comparing functions take their lists as given.
 */
#include "launcher/BundleList.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>
#include <unordered_map>

namespace m3::launcher {

namespace {

using nlohmann::json;

// The whole text must be one number in range: "12" and "-5" pass, while "12a", "+5", an empty text
// and "2147483648" give no value.
std::optional<std::int32_t> int32FromText(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, value);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != end) return std::nullopt;
    return value;
}

}  // namespace

// Admits a single file name of ASCII letters, digits, dot, underscore and hyphen. "ui_1.ab"
// passes; "a/b", "..", and a name with a space do not, so a parsed name cannot point into another
// folder.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Upper-case digits are refused, so list MD5s have one spelling and can be compared as plain text.
bool IsMd5Text(std::string_view text) {
    if (text.size() != 32) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string ABConfig::ToJson() const {
    // nlohmann's object keeps keys sorted; the list's key order is fixed, so it is written in parts.
    std::string text = "{\"ResVersion\":" + std::to_string(ResVersion) + ",\"BundleInfoList\":[";
    for (std::size_t i = 0; i < BundleInfoList.size(); ++i) {
        const SingleBundleInfo& info = BundleInfoList[i];
        if (i > 0) text += ',';
        // The text fields go through json's dump for their quotes and escapes; the numbers need
        // neither.
        text += "{\"bundleName\":" + json(info.bundleName).dump() + ",\"md5\":" + json(info.md5).dump() +
                ",\"size\":" + std::to_string(info.size) + "}";
    }
    text += "]";
    // Zero is left out of the text: ResVersion 7 with no entries gives
    // {"ResVersion":7,"BundleInfoList":[]}.
    if (MinVersionCode != 0) text += ",\"MinVersionCode\":" + std::to_string(MinVersionCode);
    text += "}";
    return text;
}

// All or nothing: the first malformed field or entry refuses the whole list, with the entry's
// index in the error. Unknown keys are ignored.
plat::Result<ABConfig> ABConfig::Parse(std::string_view text) {
    if (text.empty()) return plat::makeError("bundle list: empty");
    if (text.size() > kMaxListBytes)
        return plat::makeError("bundle list: over " + std::to_string(kMaxListBytes) + " bytes");
    // With exceptions turned off, malformed text yields a discarded value, which the next line
    // turns into an error.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return plat::makeError("bundle list: not a JSON object");
    ABConfig list;
    if (const auto version = doc.find("ResVersion"); version != doc.end() && !version->is_null()) {
        // The version may be a JSON integer or a text holding one, so 12 and "12" read alike. A
        // fraction such as 12.0 is refused, and a missing or null key keeps the default.
        if (version->is_number_integer()) {
            const auto value = version->get<std::int64_t>();
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max())
                return plat::makeError("bundle list: ResVersion is not a 32-bit integer");
            list.ResVersion = static_cast<std::int32_t>(value);
        } else if (version->is_string()) {
            const auto value = int32FromText(version->get_ref<const std::string&>());
            if (!value) return plat::makeError("bundle list: ResVersion is not a 32-bit integer");
            list.ResVersion = *value;
        } else {
            return plat::makeError("bundle list: ResVersion is not a 32-bit integer");
        }
    }
    if (const auto least = doc.find("MinVersionCode"); least != doc.end() && !least->is_null()) {
        // Stricter than ResVersion: a text is not accepted, and the range is 0 to 2147483647.
        if (!least->is_number_integer() || least->get<std::int64_t>() < 0 ||
            least->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
            return plat::makeError("bundle list: MinVersionCode is not a 32-bit integer");
        list.MinVersionCode = static_cast<std::int32_t>(least->get<std::int64_t>());
    }
    const auto entries = doc.find("BundleInfoList");
    // A list without entries is valid, so a missing or null array is no error.
    if (entries == doc.end() || entries->is_null()) return list;
    if (!entries->is_array()) return plat::makeError("bundle list: BundleInfoList is not an array");
    if (entries->size() > kMaxEntries)
        return plat::makeError("bundle list: over " + std::to_string(kMaxEntries) + " entries");
    list.BundleInfoList.reserve(entries->size());
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const json& entry = (*entries)[i];
        const std::string where = "bundle list: entry " + std::to_string(i);
        if (!entry.is_object()) return plat::makeError(where + " is not an object");
        const auto name = entry.find("bundleName");
        const auto md5 = entry.find("md5");
        const auto size = entry.find("size");
        if (name == entry.end() || !name->is_string() || !IsPlainName(name->get_ref<const std::string&>()))
            return plat::makeError(where + ": bundleName is not one plain file name");
        if (md5 == entry.end() || !md5->is_string() || !IsMd5Text(md5->get_ref<const std::string&>()))
            return plat::makeError(where + ": md5 is not 32 lower-case hex digits");
        // The parser stores a non-negative integer literal as unsigned, so 0 and 5 pass while -1
        // and 5.0 are refused.
        if (size == entry.end() || !size->is_number_unsigned())
            return plat::makeError(where + ": size is not an unsigned integer");
        list.BundleInfoList.push_back(
            SingleBundleInfo{name->get<std::string>(), md5->get<std::string>(), size->get<std::uint64_t>()});
    }
    return list;
}

// Gives the first entry of that name, or null. The pointer leads into BundleInfoList and is valid
// only until that list is changed.
const SingleBundleInfo* ABConfig::Find(std::string_view bundleName) const {
    for (const SingleBundleInfo& info : BundleInfoList)
        if (info.bundleName == bundleName) return &info;
    return nullptr;
}

std::string HotfixInfoFile::ToJson() const {
    return "{\"VersionCode\":" + json(VersionCode).dump() +
           ",\"NeedForceUpdate\":" + (NeedForceUpdate ? "true" : "false") + "}";
}

// VersionCode must be a text holding a 32-bit integer and is kept as written: "007" stays "007", a
// bare 7 is refused. NeedForceUpdate may be missing, but a null there refuses the record.
std::optional<HotfixInfoFile> HotfixInfoFile::Parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    HotfixInfoFile record;
    const auto code = doc.find("VersionCode");
    if (code == doc.end() || !code->is_string() || !int32FromText(code->get_ref<const std::string&>()))
        return std::nullopt;
    record.VersionCode = code->get<std::string>();
    if (const auto force = doc.find("NeedForceUpdate"); force != doc.end()) {
        if (!force->is_boolean()) return std::nullopt;
        record.NeedForceUpdate = force->get<bool>();
    }
    return record;
}

// Keeps the built-in order, replaces matching entries in place and appends new names. Built-in a,
// b with hotfix b, c gives a, the hotfix b, then c. If the hotfix repeats a name, its last entry
// wins.
ABConfig MergeLists(const ABConfig& builtin, const ABConfig& hotfix) {
    ABConfig merged;
    merged.ResVersion = hotfix.ResVersion;
    merged.BundleInfoList = builtin.BundleInfoList;
    // First position of each name, so a long list merges in linear time.
    std::unordered_map<std::string, std::size_t> first;
    // The map owns copies of the names, since the push_back below can move the entries and would
    // leave views into them dangling.
    for (std::size_t i = 0; i < merged.BundleInfoList.size(); ++i)
        first.try_emplace(merged.BundleInfoList[i].bundleName, i);
    for (const SingleBundleInfo& info : hotfix.BundleInfoList) {
        const auto found = first.find(info.bundleName);
        if (found != first.end()) {
            merged.BundleInfoList[found->second] = info;
        } else {
            first.emplace(info.bundleName, merged.BundleInfoList.size());
            merged.BundleInfoList.push_back(info);
        }
    }
    return merged;
}

// The result follows the server's order. Entries that exist only locally are not reported, and for
// a repeated local name the first one counts.
std::vector<SingleBundleInfo> GetChangedBundleInfo(const std::vector<SingleBundleInfo>& server,
                                                   const std::vector<SingleBundleInfo>& local) {
    // Views and pointers suffice here because the local list is not changed while the map lives.
    std::unordered_map<std::string_view, const SingleBundleInfo*> first;
    for (const SingleBundleInfo& info : local) first.try_emplace(info.bundleName, &info);
    std::vector<SingleBundleInfo> changed;
    for (const SingleBundleInfo& info : server) {
        // Names with this prefix are left out even when they are new or differ.
        if (info.bundleName.starts_with("dlc_")) continue;
        const auto found = first.find(info.bundleName);
        if (found == first.end() || !found->second->Equals(info)) changed.push_back(info);
    }
    return changed;
}

// The hash goes before the last dot: "ui.main.ab" becomes "ui.main_", the MD5, then ".ab". A name
// without a dot gets it at the end.
std::string GetABNameWithHash(const SingleBundleInfo& info) {
    const std::size_t dot = info.bundleName.rfind('.');
    if (dot == std::string::npos) return info.bundleName + "_" + info.md5;
    return info.bundleName.substr(0, dot) + "_" + info.md5 + info.bundleName.substr(dot);
}

}  // namespace m3::launcher
