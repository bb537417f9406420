#include "launcher/HotfixStarter.h"

#include "launcher/FileHelper.h"
#include "launcher/LauncherHelpers.h"
#include "launcher/ResourceUpdateManager.h"

#include "core/files/PathUtil.h"
#include "core/log/LogUtil.h"

#include "platform/base/Services.h"
#include "platform/res/Asset.h"
#include "platform/res/AssetSystem.h"
#include "platform/res/BuiltinStore.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <charconv>

namespace m3::launcher {

HotfixStarter* HotfixStarter::inst = nullptr;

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
    manager->RequestABUpdateCheck(std::move(local),
                                  [this](bool ok) {
                                      if (options_.onUpdated) options_.onUpdated(ok);
                                  },
                                  false, {}, {});
}

}  // namespace m3::launcher
