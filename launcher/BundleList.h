#pragma once

// The bundle list ("ABconfig") and the install record ("HotfixInfoFile.json"): their compact JSON
// and their strict reading. A list from outside is refused whole when it is over kMaxListBytes,
// holds over kMaxEntries entries, or names a bundle that is not one plain file name; an install
// record that is empty or does not read counts as missing.

#include "resources/AssetBundleLoader.h"

#include "platform/base/Result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::launcher {

using m3::SingleBundleInfo;

struct ABConfig {
    static constexpr std::size_t kMaxListBytes = std::size_t{4} << 20;
    static constexpr std::size_t kMaxEntries = 10000;

    std::int32_t ResVersion = 0;
    std::vector<SingleBundleInfo> BundleInfoList;
    // An app whose version code is lower must be updated from the store before it plays; 0: none.
    // Signed with the list, so it is the only forced-update flag the launcher takes.
    std::int32_t MinVersionCode = 0;

    // {"ResVersion":N,"BundleInfoList":[{"bundleName":..,"md5":..,"size":..},..]}, and
    // ,"MinVersionCode":N before the end when it is not 0
    std::string ToJson() const;
    // The error names what is wrong, never the whole text. Takes ResVersion as a number or as
    // decimal text (lists written before it was a number).
    static plat::Result<ABConfig> Parse(std::string_view text);
    // The first entry of that name, or null.
    const SingleBundleInfo* Find(std::string_view bundleName) const;
};

// One plain file name: [A-Za-z0-9._-]+, neither "." nor "..".
bool IsPlainName(std::string_view name);

// Lower-case hex MD5 of 32 characters.
bool IsMd5Text(std::string_view text);

struct HotfixInfoFile {
    std::string VersionCode;  // decimal text
    bool NeedForceUpdate = false;

    std::string ToJson() const;  // {"VersionCode":"100000","NeedForceUpdate":false}
    // None for an empty text, one that does not read, or a version code that is not a 32-bit
    // decimal number: such a record counts as missing.
    static std::optional<HotfixInfoFile> Parse(std::string_view text);
};

// The built-in list with the hot-fix list over it: ResVersion of the hot-fix list; each of its
// entries replaces the first built-in entry of its name in place, or is appended.
ABConfig MergeLists(const ABConfig& builtin, const ABConfig& hotfix);

// Server entries not equal (name and md5) to the first local entry of their name, in server
// order; names starting "dlc_" are never taken.
std::vector<SingleBundleInfo> GetChangedBundleInfo(const std::vector<SingleBundleInfo>& server,
                                                   const std::vector<SingleBundleInfo>& local);

// The name with "_" + md5 before its extension ("startscene_<md5>.ab").
std::string GetABNameWithHash(const SingleBundleInfo& info);

}  // namespace m3::launcher
