/*
 * Builds path strings from two root folders kept in one process-wide state behind a mutex. Init
 * fills that state, Reset empties it, and each path getter reads it through roots(), so Init has
 * to run before the first getter. Nothing here touches the disk: a returned path may name a file
 * or folder that does not exist yet.
 */
#include "core/files/PathTool.h"

#include "core/log/GString.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

namespace m3 {

namespace {

struct Roots {
    std::string persistent;
    std::string streaming;
};

struct PathState {
    std::mutex mutex;
    std::optional<Roots> roots;
};

// A function-local static is built on the first call, even when several threads arrive together,
// so the state does not depend on the order in which other globals are constructed.
PathState& pathState() {
    static PathState s;
    return s;
}

// Returns a copy made under the lock, so a later Init or Reset cannot change strings a caller
// still holds.
Roots roots() {
    std::lock_guard<std::mutex> lock(pathState().mutex);
    if (!pathState().roots) {
        // A path made without the folders would point at the file-system root.
        std::fputs("PathTool used before PathTool::Init set the persistent and shipped folders\n", stderr);
        std::abort();
    }
    return *pathState().roots;
}

// The getters add their own slash: "/data/" becomes "/data", giving "/data/UserData". A lone "/"
// is kept instead of becoming empty.
std::string trimmed(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

plat::Result<> PathTool::Init(std::string persistentDataPath, std::string streamingAssetsPath) {
    if (persistentDataPath.empty() || streamingAssetsPath.empty()) {
        return plat::makeError("PathTool::Init: the persistent and the shipped folder must both be given");
    }
    std::lock_guard<std::mutex> lock(pathState().mutex);
    // A second Init replaces both folders together; paths already handed out keep the old ones.
    pathState().roots =
        Roots{trimmed(std::move(persistentDataPath)), trimmed(std::move(streamingAssetsPath))};
    return {};
}

bool PathTool::IsInitialized() {
    std::lock_guard<std::mutex> lock(pathState().mutex);
    return pathState().roots.has_value();
}

void PathTool::Reset() {
    std::lock_guard<std::mutex> lock(pathState().mutex);
    pathState().roots.reset();
}

std::string PathTool::GamePersistentDataPath() {
    return roots().persistent;
}

std::string PathTool::UserDataPath() {
    return GamePersistentDataPath() + "/UserData";
}

std::string PathTool::ABConfigPath_Persistent() {
    return GString::Concat(GamePersistentDataPath(), "/", ABConfigName);
}

std::string PathTool::DownloadAssetBundlePath_Download() {
    return GamePersistentDataPath() + "/AssetBundles_Downloaded";
}

std::string PathTool::ABConfigPath_Temp() {
    return GString::Concat(DownloadAssetBundlePath_Download(), "/", ABConfigName);
}

std::string PathTool::DownloadAssetBundlePath_Save() {
    return GString::Concat(GamePersistentDataPath(), "/", AssetBundlesName);
}

std::string PathTool::AssetBundlePath() {
    return GString::Concat(roots().streaming, "/", AssetBundlesName);
}

std::string PathTool::HotfixInfoFile() {
    return GamePersistentDataPath() + "/HotfixInfoFile.json";
}

std::string PathTool::DlcRootDirPath() {
    return GamePersistentDataPath() + "/ResDLC";
}

std::string PathTool::DlcInstallFilePath() {
    return DlcRootDirPath() + "/install";
}

std::string PathTool::ApkDownloadSavePath() {
    return GamePersistentDataPath() + "/updatev/NewVersion.apk";
}

}  // namespace m3
