#pragma once

#include "engine/core/Result.h"

#include <string>
#include <string_view>

namespace m3 {

// PathTool: where the game keeps its files. P is the persistent folder (everything the game
// writes), S the shipped (streaming) folder. Both come from the platform through Init, once
// at start-up before any worker thread runs; tests pass temporary folders. Using a path
// before Init is a bug and stops the program with a message.
// Paths built from outside names go through PathUtil::ResolveInside(folder, name).
class PathTool {
public:
    // Refuses an empty folder name (paths would then point at the file-system root).
    static Result<> Init(std::string persistentDataPath, std::string streamingAssetsPath);
    static bool IsInitialized();
    static void Reset();  // forgets both folders (tests, application teardown)

    // ---- Folders and files ----
    static std::string GamePersistentDataPath();            // P
    static std::string UserDataPath();                      // P/UserData: the player archive
    static std::string ABConfigPath_Persistent();           // P/ABconfig.json
    static std::string DownloadAssetBundlePath_Download();  // P/AssetBundles_Downloaded
    static std::string ABConfigPath_Temp();                 // the download folder's ABconfig.json
    static std::string DownloadAssetBundlePath_Save();      // P/AssetBundles: bundles in use
    static std::string AssetBundlePath();                   // S/AssetBundles: shipped bundles
    static std::string HotfixInfoFile();                    // P/HotfixInfoFile.json
    static std::string DlcRootDirPath();                    // P/ResDLC: content packs
    static std::string DlcInstallFilePath();                // P/ResDLC/install
    static std::string ApkDownloadSavePath();               // P/updatev/NewVersion.apk

    // Turns a local path into a web-request address: empty on this build (as on Android).
    static std::string_view GetWWWPathPrefix() { return ""; }

    // ---- Names ----
    static constexpr std::string_view ABConfigName = "ABconfig.json";
    static constexpr std::string_view MapLevelPosConfigName = "MapLevelPos";
    static constexpr std::string_view AssetBundlesName = "AssetBundles";
    static constexpr std::string_view AssetBundleExtension = ".ab";
    static constexpr std::string_view AssetToBundleMapName = "asset2abmap";
    static constexpr std::string_view ResourcesMapName = "resorcesmap";
    static constexpr std::string_view TableDataSuffix = "_TableData";  // of a config table's resource
    static constexpr std::string_view GameConfigName = "gameconfig";
    static constexpr std::string_view BattleSoundsConfigName = "BattleSoundsConfig";
};

}  // namespace m3
