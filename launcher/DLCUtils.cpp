/*
 * Maps pack and asset names to local files and download addresses, tests files against their asset
 * entry and decides whether a pack fits an app version. A local path is built from the root down:
 * the asset's path asks for the pack's folder, which creates the root and then itself, and the
 * first failure is passed back. Version ranges rest on a comparison that splits at dots and reads
 * the parts as numbers. The functions keep no state between calls; what they change is on disk.
 */
#include "launcher/DLCUtils.h"

#include "launcher/BundleList.h"
#include "launcher/FileHelper.h"
#include "launcher/LauncherHelpers.h"

#include "core/files/PathUtil.h"
#include "core/log/LogUtil.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

namespace m3::launcher {

namespace {

// The parts are views into text, so the caller's text must outlive them. Empty parts are kept:
// "1.2." gives "1", "2" and "", and an empty text gives one empty part.
std::vector<std::string_view> splitDots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(
            text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

std::int32_t partNumber(const std::vector<std::string_view>& parts, std::size_t i) {
    if (i >= parts.size()) return 0;
    std::string_view part = parts[i];
    std::int32_t value = 0;
    // from_chars does not accept a leading plus sign, so it is dropped first: "+5" reads as 5.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    const auto parsed = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part has to be a number that fits 32 bits. "5b" stops before the b and counts as
    // 0, not 5, and so does a part that overflows.
    if (part.empty() || parsed.ec != std::errc() || parsed.ptr != part.data() + part.size()) return 0;
    return value;
}

bool openBound(std::string_view bound) {
    return bound.empty() || bound == "*";
}

std::string plainSegment(std::string_view name) {
    return UrlEncode(name);
}

}  // namespace

std::string DLCUtils::GetDlcRootDirPath() {
    return PathTool::DlcRootDirPath();
}

plat::Result<std::string> DLCUtils::GetDLCPackDirPath(std::string_view dlcName) {
    // The name is checked before anything is created, so a refused name leaves no folder behind.
    if (!IsPlainName(dlcName)) return plat::makeError("refused pack name: not one plain name");
    const std::string root = GetDlcRootDirPath();
    if (auto made = FileHelper::DoDirectoryCreateCheck(root); !made) return plat::makeError(made.error());
    auto path = PathUtil::ResolveInside(root, dlcName);
    if (!path) return path;
    if (auto made = FileHelper::DoDirectoryCreateCheck(path.value()); !made)
        return plat::makeError(made.error());
    return path;
}

plat::Result<std::string> DLCUtils::GetDLCAssetPath(std::string_view alias, std::string_view asset) {
    // Checking the asset before asking for the folder means a bad asset name creates nothing. With
    // a good one, asking for the path creates the pack's folder even if no file is ever written.
    if (!IsPlainName(asset)) return plat::makeError("refused asset name: not one plain name");
    auto folder = GetDLCPackDirPath(alias);
    if (!folder) return folder;
    return PathUtil::ResolveInside(folder.value(), asset);
}

plat::Result<> DLCUtils::DeleteDlcRootDir() {
    return FileHelper::DeleteFolder(GetDlcRootDirPath());
}

plat::Result<> DLCUtils::DeleteDLCPackAsset(const std::string& assetFilePath) {
    return FileHelper::DeleteFile(assetFilePath);
}

bool DLCUtils::CheckDLCAssetAvailable(const DLCAsset& asset, const std::string& localAssetPath,
                                      bool checkMD5) {
    // With the error_code overloads a missing or unreadable file gives false instead of an
    // exception.
    std::error_code error;
    if (!std::filesystem::is_regular_file(localAssetPath, error)) return false;
    const auto size = std::filesystem::file_size(localAssetPath, error);
    if (error) return false;
    // The size is compared before the hash because it needs no read of the content: a file of 999
    // bytes for an asset of 1000 is turned down without being hashed.
    if (static_cast<std::int64_t>(size) != asset.size) {
        LogUtil::LogFormat(
            "[DLC] CheckDLCAssetAvailable failed,size invalid,asset:{0},filesize:{1},asset.size:{2}",
            asset.asset, size, asset.size);
        return false;
    }
    if (checkMD5 && !VerifyFileMD5Hash(asset.md5, localAssetPath)) {
        LogUtil::LogFormat(
            "[DLC] CheckDLCAssetAvailable failed,md5 invalid,asset{0},filesize:{1},asset.size:{2}",
            asset.asset, size, asset.size);
        return false;
    }
    return true;
}

bool DLCUtils::VerifyFileMD5Hash(std::string_view md5, const std::string& filePath) {
    const auto digest = FileHelper::GetMD5HashFromFilePath(filePath);
    if (!digest) return false;
    const std::string& have = digest.value();
    // The lengths must be compared first, because this form of std::equal reads as many characters
    // from md5 as the digest has. The casts to unsigned char are needed since tolower is undefined
    // for negative values.
    return have.size() == md5.size() && std::equal(have.begin(), have.end(), md5.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool DLCUtils::CheckIsAvailableForAppVersion(std::string_view min, std::string_view max,
                                             std::string_view app) {
    // An inverted range could match no version, so it is logged as a data error rather than
    // failing silently.
    if (!openBound(min) && !openBound(max) && CompareVersionStr(min, max) > 0) {
        LogUtil::LogError("CheckIsAvailableForAppVersion error,minApplicationVersion:" + std::string(min) +
                          " is max than maxApplicationVerison:" + std::string(max));
        return false;
    }
    // Both bounds are inclusive. With min "1.2" and max "1.10", app "1.9" fits, because 9 lies
    // between 2 and 10 as numbers; compared as text it would not.
    return (openBound(min) || CompareVersionStr(app, min) >= 0) &&
           (openBound(max) || CompareVersionStr(app, max) <= 0);
}

int DLCUtils::CompareVersionStr(std::string_view str1, std::string_view str2) {
    const auto a = splitDots(str1);
    const auto b = splitDots(str2);
    // Runs to the longer of the two, with missing parts read as 0, so "1.2" equals "1.2.0". The
    // first differing part decides: "1.10" against "1.9" gives 1, and later parts are not looked
    // at.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::int32_t x = partNumber(a, i);
        const std::int32_t y = partNumber(b, i);
        if (x != y) return x > y ? 1 : -1;
    }
    return 0;
}

std::string DLCUtils::DepotInfoUrl(std::string_view baseUrl, std::string_view platform,
                                   std::string_view package, std::string_view versionName) {
    // The base address goes in as given and the slash is added here, so a base that ends in a
    // slash yields two in a row.
    return std::string(baseUrl) + "/" + plainSegment(platform) + "/" + plainSegment(package) + "/depotinfo_" +
           plainSegment(versionName) + ".json";
}

std::string DLCUtils::AssetUrl(std::string_view baseUrl, std::string_view platform, std::string_view package,
                               const DLCPackInfo& pack, const DLCAsset& asset) {
    // The version is part of the address but not of the local path from GetDLCAssetPath, so a new
    // version of an asset has its own address yet maps to the same local file.
    return std::string(baseUrl) + "/" + plainSegment(platform) + "/" + plainSegment(package) + "/" +
           plainSegment(pack.alias) + "/" + plainSegment(pack.version) + "/" + plainSegment(asset.asset);
}

}  // namespace m3::launcher
