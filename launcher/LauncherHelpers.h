#pragma once

// The launcher's small helpers over the core services: app identity and update addresses
// (CommonHelper), the build switches, the code-module unscrambler and size texts (Util), calendar
// days (TimeHelper) and the launcher's paths (PathTool). Main thread only.

#include "device/TimeHelper.h"

#include "core/config/GameConfig.h"
#include "core/files/PathTool.h"

#include "platform/base/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace m3::launcher {

enum class EHotfixABType : std::int32_t {
    baseAB = 0,
    hotfixAB_debug = 1,
    hotfixAB_release = 2,
    hotfixAB_release_updateJson = 3,
};
const char* ToString(EHotfixABType type);

class CommonHelper {
public:
    static constexpr std::string_view DLC_ASSETBUNDLE_NAME_PREFIX = "dlc_";

    static std::string GetAppVersion();  // the configured VersionName
    static std::string GetChannel();
    static std::string GetPackageName();
    static std::string GetProtoPlatform() { return "android"; }
    // "android_<package>_<app version>/<type name>"
    static std::string GetHotfixABPath(EHotfixABType type);
    // Four parts joined by "_" when resVersion is not 0, else the first three.
    static std::string CombineVersionFoldName(std::string_view packageName, std::string_view platform,
                                              std::string_view appVersion, std::int32_t resVersion);
};

// One path segment of an address: unreserved characters kept, every other byte as %XX.
std::string UrlEncode(std::string_view segment);

class Util {
public:
    static constexpr bool IsAndroid = true;
    static constexpr bool IsIos = false;
    static constexpr bool IsWebGL = false;
    static constexpr bool IsEditor = false;
    static constexpr bool IsWX_MINIGAME = false;
    static constexpr std::size_t kEncryKeyLength = 32;

    // The unscrambling key: 32 printable ASCII characters. The build's key (the M3_LAUNCHER_ENCRY_KEY
    // setting) is in force from the start when it has that form; no key is built in otherwise.
    static plat::Result<> SetEncryKey(std::string_view key);
    static bool HasEncryKey();
    // XORs every byte from startIndex on with the key character at its index modulo the key length,
    // in place; applying it twice restores the bytes. Refused (nothing changed) without a key.
    static plat::Result<> Encry(std::span<std::uint8_t> buffer, std::size_t startIndex);

    // Up to 1 MiB: KiB with one decimal + "K"; above: MiB with one decimal + "M".
    static std::string ToDownLoadSize(std::uint64_t size);
};

class TimeHelper {
public:
    // Same calendar day: year, month and day.
    static bool CheckIsTheSameDay(LocalDateTime first, LocalDateTime second);
    static bool CheckIsTheSameDay(const plat::ClockSource& clock, std::int64_t first, std::int64_t second);
    // second is the calendar day after first (across months and years).
    static bool IsAddOne(LocalDateTime first, LocalDateTime second);
};

// The core's paths, with the launcher's names beside them.
class PathTool : public m3::PathTool {
public:
    static constexpr std::string_view BundleSaveDirName = "AssetBundles";
    static constexpr std::string_view ABExtension = ".ab";
    static constexpr std::string_view ABConfigNameWithoutExtension = "ABconfig";
    static constexpr std::string_view GameConfigNameWithoutExtension = "gameconfig";
    static constexpr std::string_view Asset2abmapName = "asset2abmap";
    static constexpr std::string_view ResourcesMap = "resorcesmap";
    static constexpr std::string_view DownloadedDirName = "AssetBundles_Downloaded";
    static std::string DlcInstallPath() { return DlcInstallFilePath(); }
};

}  // namespace m3::launcher
