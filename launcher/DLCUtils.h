#pragma once

// DLCUtils: content-pack folders, file checks, version rules and addresses. Pack and asset names
// are joined to their folders only through the checked join and to addresses only URL-encoded.

#include "launcher/DLCPackInfo.h"

#include "platform/base/Result.h"

#include <string>
#include <string_view>

namespace m3::launcher {

class DLCUtils {
public:
    static std::string GetDlcRootDirPath();
    // The pack's folder under the root, created when missing; refused for a name that is not plain.
    static plat::Result<std::string> GetDLCPackDirPath(std::string_view dlcName);
    // The asset's file in its pack's folder; refused for names that are not plain.
    static plat::Result<std::string> GetDLCAssetPath(std::string_view alias, std::string_view asset);
    static plat::Result<> DeleteDlcRootDir();
    static plat::Result<> DeleteDLCPackAsset(const std::string& assetFilePath);

    // The file exists, has the asset's size and, when asked, its MD5.
    static bool CheckDLCAssetAvailable(const DLCAsset& asset, const std::string& localAssetPath,
                                       bool checkMD5);
    // The file's MD5 equals md5 without regard to case; false when it cannot be read.
    static bool VerifyFileMD5Hash(std::string_view md5, const std::string& filePath);
    // Bounds "" or "*" are open. Refused (logged) only when both are given and min is above max.
    static bool CheckIsAvailableForAppVersion(std::string_view minApplicationVersion,
                                              std::string_view maxApplicationVerison,
                                              std::string_view applicationVersion);
    // 1, 0 or -1, part by part; a missing or unreadable part is 0.
    static int CompareVersionStr(std::string_view str1, std::string_view str2);

    // base_url/platform/package/depotinfo_<versionName>.json
    static std::string DepotInfoUrl(std::string_view baseUrl, std::string_view platform,
                                    std::string_view package, std::string_view versionName);
    // base_url/platform/package/alias/version/asset
    static std::string AssetUrl(std::string_view baseUrl, std::string_view platform, std::string_view package,
                                const DLCPackInfo& pack, const DLCAsset& asset);
};

}  // namespace m3::launcher
