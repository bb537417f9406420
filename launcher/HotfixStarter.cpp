#include "launcher/HotfixStarter.h"

#include "launcher/DLCUtils.h"
#include "launcher/FileHelper.h"
#include "launcher/HotfixStaterUI.h"
#include "launcher/LauncherHelpers.h"
#include "launcher/ListSignature.h"
#include "launcher/ResourceUpdateManager.h"

#include "core/files/PathUtil.h"
#include "core/log/LogUtil.h"

#include "platform/app/CodeModule.h"
#include "platform/base/Services.h"
#include "platform/res/Asset.h"
#include "platform/res/AssetSystem.h"
#include "platform/res/BuiltinStore.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace m3::launcher {

HotfixStarter* HotfixStarter::inst = nullptr;
plat::CodeModule* HotfixStarter::hotfixDll = nullptr;

namespace {

std::optional<std::string> builtinText(plat::AssetSystem* assets, std::string_view name) {
    if (assets == nullptr) return std::nullopt;
    auto asset = assets->builtin().load(name, plat::AssetKind::TextAsset);
    if (!asset) return std::nullopt;
    const auto* text = dynamic_cast<const plat::TextAsset*>(asset.value().get());
    if (text == nullptr) return std::nullopt;
    return text->text();
}

std::optional<std::int32_t> int32Of(std::string_view text) {
    std::int32_t value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

void HotfixStarter::awake() {
    inst = this;
    if (node().parent() == nullptr) platform().scenes().dontDestroyOnLoad(node());
}

void HotfixStarter::onDestroy() {
    if (inst == this) inst = nullptr;
}

void HotfixStarter::start() {
    // An install a kill cut short is finished before anything reads the lists.
    if (auto resumed = ResourceUpdateManager::ResumeInstall(); !resumed)
        LogUtil::LogError("HotfixStarter--ResumeInstall error," + resumed.error());
    LoadABConfig();
    auto& manager = node().addComponent<ResourceUpdateManager>();
    if (options_.publicKeyXml) {
        manager.SetPublicKey(*options_.publicKeyXml);
    } else if (auto key = builtinText(options_.assets, "PublicKey")) {
        manager.SetPublicKey(*key);
        // The content packs' lists are checked with the same shipped key.
        ListSignature::SetShippedPublicKey(*key);
    }
    manager.RequestRouter();
    DoAssetbundleDeleteCheck();
    const GameConfig* config = GameConfig::TryCurrent();
    if (config != nullptr && config->ServerType == EServerType::debug) CopyStreamingDll2PersistentPath();
    StartUpdate();
}

void HotfixStarter::LoadABConfig() {
    LogUtil::Log("HotfixStarter--LoadABConfig!!!");
    _resourceABConfig = ABConfig{};
    if (auto text = builtinText(options_.assets, "ABconfig")) {
        if (auto list = ABConfig::Parse(*text)) {
            _resourceABConfig = std::move(list).value();
        } else {
            LogUtil::LogError("HotfixStarter--LoadABConfig error," + list.error());
        }
    }
    _hotfixABConfig.reset();
    auto saved = FileHelper::ReadStringFromFile(PathTool::ABConfigPath_Persistent());
    if (saved && saved.value()) {
        if (auto list = ABConfig::Parse(*saved.value())) {
            _hotfixABConfig = std::move(list).value();
            LogUtil::Log("HotfixStarter--LoadABConfig,hotfix ABConfig exist!");
        } else {
            LogUtil::LogError("HotfixStarter--LoadABConfig error," + list.error());
        }
    }
}

void HotfixStarter::DoAssetbundleDeleteCheck() {
    LogUtil::Log("HotfixStarter--DoAssetbundleDeleteCheck!!!");
    const GameConfig* config = GameConfig::TryCurrent();
    const std::string configured = config != nullptr ? config->VersionCode : std::string();
    const std::string path = PathTool::HotfixInfoFile();
    auto text = FileHelper::ReadStringFromFile(path);
    if (!text) {
        // A failed read is not a missing record: nothing is deleted on it.
        LogUtil::LogError("HotfixStarter--DoAssetbundleDeleteCheck error," + text.error());
        return;
    }
    std::optional<HotfixInfoFile> record = text.value() ? HotfixInfoFile::Parse(*text.value()) : std::nullopt;
    if (record) {
        LogUtil::Log("HotfixStarter--DoAssetbundleDeleteCheck,GameConfig.Current.VersionCode:" + configured +
                     ",HotfixInfoFile:" + *text.value());
        const auto mine = int32Of(configured);
        const auto theirs = int32Of(record->VersionCode);
        if (!mine || !theirs || *theirs >= *mine) return;
        LogUtil::Log("HotfixStarter--DoAssetbundleDeleteCheck,Delete,GameConfig.Current.VersionCode:" +
                     configured + ",hotfixInfo.VersionCode:" + record->VersionCode);
    } else {
        // Missing, empty or unreadable all count as missing.
        LogUtil::Log("HotfixStarter--DoAssetbundleDeleteCheck,HotfixInfoFile is empty,create!");
    }
    DeleteCachedFiles();
    const HotfixInfoFile fresh{configured, false};
    if (auto written = FileHelper::WriteStringToFile(path, fresh.ToJson()); !written)
        LogUtil::LogError("HotfixStarter--DoAssetbundleDeleteCheck error," + written.error());
}

void HotfixStarter::DeleteCachedFiles() {
    LogUtil::Log("HotfixStarter--DeleteCachedFiles!!!");
    for (const std::string& folder :
         {PathTool::DownloadAssetBundlePath_Save(), PathTool::DownloadAssetBundlePath_Download()}) {
        if (auto deleted = FileHelper::DeleteDirctory(folder, true); !deleted)
            LogUtil::LogError(deleted.error());
    }
    if (auto deleted = FileHelper::DeleteFile(PathTool::ABConfigPath_Persistent()); !deleted)
        LogUtil::LogError(deleted.error());
    _hotfixABConfig.reset();
}

void HotfixStarter::CopyStreamingDll2PersistentPath() {
    LogUtil::Log("HotfixStarter--CopyStreamingDll2PersistentPath!!!");
    const std::string target = PathTool::DownloadAssetBundlePath_Save();
    if (auto made = FileHelper::DoDirectoryCreateCheck(target); !made) {
        LogUtil::LogError(made.error());
        return;
    }
    for (const SingleBundleInfo& info : _resourceABConfig.BundleInfoList) {
        if (!info.bundleName.ends_with(".bytes")) continue;
        auto to = PathUtil::ResolveInside(target, info.bundleName);
        auto from = PathUtil::ResolveInside(PathTool::AssetBundlePath(), info.bundleName);
        if (!to || !from || FileHelper::ExistFile(to.value())) continue;
        LogUtil::Log("HotfixStarter--Copy dll,dllPath:" + from.value());
        auto bytes = FileHelper::ReadBytesFromFile(from.value());
        if (!bytes || !bytes.value()) {
            LogUtil::LogError("HotfixStarter--Copy dll error,result:Failed,error:" +
                              (bytes ? std::string("missing") : bytes.error()));
            continue;
        }
        LogUtil::Log("HotfixStarter--Copy dll,toPath:" + to.value());
        if (auto written = FileHelper::WriteBytesToFile(to.value(), *bytes.value()); !written)
            LogUtil::LogError(written.error());
    }
    LogUtil::Log("HotfixStarter--CopyStreamingDll2PersistentPath complete!");
}

void HotfixStarter::StartUpdate() {
    LogUtil::Log("HotfixStarter--StartUpdate!");
    ABConfig local;
    if (_hotfixABConfig) {
        LogUtil::Log("HotfixStarter--StartUpdate,Merge hot fixABConfig");
        local = MergeLists(_resourceABConfig, *_hotfixABConfig);
    } else {
        LogUtil::Log("HotfixStarter--StartUpdate,No hot fixABConfig");
        local = _resourceABConfig;
    }
    auto* manager = node().getComponent<ResourceUpdateManager>();
    manager->RequestABUpdateCheck(
        std::move(local),
        [this](bool ok) {
            if (options_.onUpdated) options_.onUpdated(ok);
            if (options_.modules == nullptr) return;
            InitHotfixDll();
            StartGame();
        },
        false, [this](std::uint64_t downloaded, std::uint64_t total) { HandleProgress(downloaded, total); },
        [this](const std::string& name) { HandleProcess(name); });
}

void HotfixStarter::HandleProgress(std::uint64_t downloaded, std::uint64_t total) {
    if (HotfixStaterUI::inst != nullptr) HotfixStaterUI::inst->UpdateProgress(downloaded, total);
}

void HotfixStarter::HandleProcess(const std::string& name) {
    if (HotfixStaterUI::inst != nullptr) HotfixStaterUI::inst->UpdateProcess(name);
}

namespace {

// The list whose digests a code file must match: the saved hot-fix list when its file exists.
std::optional<ABConfig> listInForce(const ABConfig& builtin) {
    auto saved = FileHelper::ReadStringFromFile(PathTool::ABConfigPath_Persistent());
    if (!saved) return std::nullopt;  // unreadable: nothing can be checked, so nothing loads
    // An empty list counts as none, as the loaders take it.
    if (!saved.value() || saved.value()->empty()) return builtin;
    auto list = ABConfig::Parse(*saved.value());
    if (!list) return std::nullopt;
    return std::move(list).value();
}

// The file's bytes when its name is in the list and its size and digest match that entry.
std::optional<std::vector<std::uint8_t>> verifiedCodeFile(const std::optional<ABConfig>& list,
                                                          const std::string& name, const std::string& path) {
    if (!list) return std::nullopt;
    const auto entry = std::find_if(list->BundleInfoList.begin(), list->BundleInfoList.end(),
                                    [&](const SingleBundleInfo& info) { return info.bundleName == name; });
    if (entry == list->BundleInfoList.end()) return std::nullopt;
    std::error_code ec;
    // The size is checked first, so a stray huge file is never read whole.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size != entry->size || !DLCUtils::VerifyFileMD5Hash(entry->md5, path)) return std::nullopt;
    auto bytes = FileHelper::ReadBytesFromFile(path);
    if (!bytes || !bytes.value()) return std::nullopt;
    return std::move(*bytes.value());
}

}  // namespace

void HotfixStarter::UseBuiltinModule() {
    hotfixDll = options_.modules != nullptr ? options_.modules->findModule(plat::CodeModuleRuntime::kGameCode)
                                            : nullptr;
    if (hotfixDll == nullptr) LogUtil::LogError("HotfixStarter--InitHotfixDll,no built-in module GameCode");
}

void HotfixStarter::InitHotfixDll() {
    const GameConfig* config = GameConfig::TryCurrent();
    if (config == nullptr || config->ServerType != EServerType::debug || options_.modules == nullptr) {
        UseBuiltinModule();
        LogUtil::Log("HotfixStarter--InitHotfixDll,Use local dll!");
        return;
    }
    const std::string folder = PathTool::DownloadAssetBundlePath_Save();
    const std::optional<ABConfig> list = listInForce(_resourceABConfig);
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.ends_with(".bytes") && name.find("NoEncry") == std::string::npos)
            files.push_back(it->path());
    }
    // One listing order on every file system.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        LogUtil::Log("HotfixStarter--InitHotfixDll,file =====" + file.string());
        if (name.find(plat::CodeModuleRuntime::kGameCode) != std::string::npos) continue;
        auto bytes = verifiedCodeFile(list, name, file.string());
        if (!bytes) {
            LogUtil::LogError("HotfixStarter--InitHotfixDll,Error to load meta " + name + ",not verified");
            continue;
        }
        const plat::MetadataResult result = options_.modules->loadMetadata(*bytes);
        if (result != plat::MetadataResult::Ok)
            LogUtil::LogError(std::string("HotfixStarter--InitHotfixDll,Error to load meta ") +
                              plat::nameOf(result));
    }
    LogUtil::Log("HotfixStarter--InitHotfixDll,load hotfixdll!");
    const std::string modulePath = (std::filesystem::path(folder) / kGameCodeFile).string();
    auto bytes = verifiedCodeFile(list, std::string(kGameCodeFile), modulePath);
    if (!bytes) {
        LogUtil::LogError("HotfixStarter--InitHotfixDll,module file missing or not verified,use local dll");
        UseBuiltinModule();
        return;
    }
    if (auto plain = Util::Encry(*bytes, 0); !plain) {
        LogUtil::LogError("HotfixStarter--InitHotfixDll," + plain.error() + ",use local dll");
        UseBuiltinModule();
        return;
    }
    auto loaded = options_.modules->loadModule(*bytes);
    if (!loaded || loaded.value() == nullptr) {
        LogUtil::LogError("HotfixStarter--InitHotfixDll," +
                          (loaded ? std::string("no module") : loaded.error()) + ",use local dll");
        UseBuiltinModule();
        return;
    }
    hotfixDll = loaded.value();
    LogUtil::Log("HotfixStarter--InitHotfixDll,hotfixdll load complete");
}

void HotfixStarter::StartGame() {
    LogUtil::Log("HotfixStarter--StartGame!");
    if (HotfixStaterUI::inst != nullptr) HotfixStaterUI::inst->UpdateProcess("StartGame");
    const GameConfig* config = GameConfig::TryCurrent();
    if (config != nullptr && config->ChannelType == EChannelType::WeChatMiniGame) {
        ChangeScene_MINIGAME();
    } else {
        ChangeScene();
    }
}

bool HotfixStarter::SetFirstSceneBundle() {
    plat::CodeType* type = hotfixDll != nullptr ? hotfixDll->findType("SceneHandler") : nullptr;
    if (type == nullptr) {
        LogUtil::LogError("HotfixStarter--ChangeScene,no SceneHandler in the module in use");
        return false;
    }
    if (auto set = type->setStaticField("FirstSceneBundle", startSceneBundle_); !set) {
        LogUtil::LogError("HotfixStarter--ChangeScene," + set.error());
        return false;
    }
    return true;
}

void HotfixStarter::ChangeScene() {
    LogUtil::Log("HotfixStarter--ChangeScene!!!");
    std::string path;
    const std::string downloaded =
        (std::filesystem::path(PathTool::DownloadAssetBundlePath_Save()) / kStartSceneBundle).string();
    if (FileHelper::ExistFile(downloaded)) {
        path = downloaded;
    } else {
        path = (std::filesystem::path(PathTool::AssetBundlePath()) / kStartSceneBundle).string();
    }
    if (options_.assets == nullptr) {
        LogUtil::LogError("HotfixStarter--ChangeScene error,no asset system");
        return;
    }
    auto bundle = options_.assets->openBundle(path);
    if (!bundle && path == downloaded) {
        // A downloaded start scene that does not open must not stop every later start: the
        // downloaded set goes aside whole and the shipped bundles serve until the next update.
        LogUtil::LogError("HotfixStarter--ChangeScene error,the downloaded sceneAb does not open," +
                          bundle.error() + ",the downloaded bundles are set aside");
        SetDownloadsAside();
        path = (std::filesystem::path(PathTool::AssetBundlePath()) / kStartSceneBundle).string();
        bundle = options_.assets->openBundle(path);
    }
    if (!bundle) {
        // Nothing else leads to the start scene: the loading screen stays.
        LogUtil::LogError("HotfixStarter--ChangeScene error,load sceneAb failed," + bundle.error());
        return;
    }
    startSceneBundle_ = bundle.value();
    LogUtil::Log("HotfixStarter--ChangeScene,load sceneAb!");
    if (SetFirstSceneBundle()) LogUtil::Log("HotfixStarter--ChangeScene,SceneHandler SetValue!");
    sceneStep_ = SceneStep::LoadNextFrame;
    stepFrame_ = platform().time().frameCount();
}

void HotfixStarter::SetDownloadsAside() {
    namespace fs = std::filesystem;
    const fs::path aside = fs::path(PathTool::GamePersistentDataPath()) / kSetAsideFolder;
    std::error_code ec;
    // One set aside at a time: the one before is older still.
    fs::remove_all(aside, ec);
    fs::rename(PathTool::DownloadAssetBundlePath_Save(), aside, ec);
    if (ec) {
        LogUtil::LogError("HotfixStarter--SetDownloadsAside error," + ec.message());
        (void)FileHelper::DeleteDirctory(PathTool::DownloadAssetBundlePath_Save(), true);
    }
    // The list goes with its bundles, so no later start names files that are not there.
    const fs::path list = PathTool::ABConfigPath_Persistent();
    if (fs::exists(list, ec)) {
        fs::create_directories(aside, ec);
        fs::rename(list, aside / list.filename(), ec);
        if (ec) (void)FileHelper::DeleteFile(list.string());
    }
    _hotfixABConfig.reset();
    LogUtil::Log("HotfixStarter--SetDownloadsAside,the downloaded bundles and their list are in " +
                 aside.string());
}

void HotfixStarter::ChangeScene_MINIGAME() {
    LogUtil::Log("HotfixStarter--ChangeScene_MINIGAME!!!");
    const auto& entries = _resourceABConfig.BundleInfoList;
    const auto entry = std::find_if(entries.begin(), entries.end(), [](const SingleBundleInfo& info) {
        return info.bundleName == kStartSceneBundle;
    });
    std::string path;
    if (entry != entries.end()) {
        if (auto inside = PathUtil::ResolveInside(PathTool::AssetBundlePath(), GetABNameWithHash(*entry)))
            path = inside.value();
    }
    if (path.empty() || options_.assets == nullptr) {
        LogUtil::LogError(
            "HotfixStarter--ChangeScene_MINIGAME error,load start scene failed.errMsg:no entry"
            ".sceneLoadPath:" +
            path);
        LogUtil::Log("HotfixStarter--ChangeScene_MINIGAME Complete!");
        return;
    }
    bundleRequest_ = options_.assets->openBundleAsync(path);
    bundleRequestPath_ = path;
    sceneStep_ = SceneStep::WaitBundle;
}

void HotfixStarter::LoadStartScene(const char* logTag) {
    if (auto loaded = options_.assets->scenes().load(kStartScene); !loaded)
        LogUtil::LogError(std::string(logTag) + " error," + loaded.error());
    LogUtil::Log(std::string(logTag) + ",SetCamera!");
    if (HotfixStaterUI::inst != nullptr) HotfixStaterUI::inst->SetCamera();
}

void HotfixStarter::update() {
    switch (sceneStep_) {
        case SceneStep::None: return;
        case SceneStep::LoadNextFrame:
            if (platform().time().frameCount() <= stepFrame_) return;
            sceneStep_ = SceneStep::None;
            LoadStartScene(miniGame_ ? "HotfixStarter--ChangeScene_MINIGAME" : "HotfixStarter--ChangeScene");
            if (!miniGame_) LogUtil::Log("HotfixStarter--ChangeScene Complete!");
            return;
        case SceneStep::WaitBundle: {
            if (!bundleRequest_->isDone()) return;
            auto request = std::move(bundleRequest_);
            sceneStep_ = SceneStep::None;
            if (request->bundle()) {
                startSceneBundle_ = request->bundle();
                LogUtil::Log("HotfixStarter--ChangeScene_MINIGAME Success,load start scene success.");
                UseBuiltinModule();
                if (SetFirstSceneBundle())
                    LogUtil::Log("HotfixStarter--ChangeScene_MINIGAME,SceneHandler SetValue!");
                miniGame_ = true;
                sceneStep_ = SceneStep::LoadNextFrame;
                stepFrame_ = platform().time().frameCount();
            } else {
                LogUtil::LogError(
                    "HotfixStarter--ChangeScene_MINIGAME error,load start scene failed.errMsg:" +
                    request->error() + ".sceneLoadPath:" + bundleRequestPath_);
            }
            LogUtil::Log("HotfixStarter--ChangeScene_MINIGAME Complete!");
            return;
        }
    }
}

}  // namespace m3::launcher
