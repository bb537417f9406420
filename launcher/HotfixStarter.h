#pragma once

// HotfixStarter: the launcher's start-up sequence on the first scene: an install a kill
// interrupted is finished, the bundle lists are loaded, the router is asked, cached downloads are
// cleared after an app update, the shipped code files are copied on debug servers, the update runs
// over the merged list, the code module is chosen and the start scene opens. Downloaded code never
// runs: on debug servers the code files are still checked against the list in force and handed to
// the code-module runtime, which runs only built-in modules, so the game's own module stays in use.

#include "launcher/BundleList.h"

#include "platform/res/Bundle.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace m3::plat {
class AssetSystem;
class CodeModule;
class CodeModuleRuntime;
}  // namespace m3::plat

namespace m3::launcher {

class HotfixStarter : public plat::Component {
public:
    static constexpr std::string_view kStartSceneBundle = "startscene.ab";
    static constexpr std::string_view kStartScene = "startScene";
    static constexpr std::string_view kGameCodeFile = "GameCode.dll.bytes";
    // Under the persistent folder: the downloaded set whose start scene did not open.
    static constexpr std::string_view kSetAsideFolder = "AssetBundles_SetAside";

    struct Options {
        plat::AssetSystem* assets = nullptr;      // the built-in store: "ABconfig", "PublicKey"
        std::optional<std::string> publicKeyXml;  // replaces the built-in "PublicKey"
        std::function<void(bool)> onUpdated;      // the update's outcome, after its completion
        // The game's code modules; none: the sequence ends with the update (the headless updater).
        plat::CodeModuleRuntime* modules = nullptr;
    };

    static HotfixStarter* inst;
    static plat::CodeModule* hotfixDll;  // the module in use

    // Before the first frame of the component (the sequence runs at its start).
    void Configure(Options options) { options_ = std::move(options); }

    void LoadABConfig();
    void DoAssetbundleDeleteCheck();
    void DeleteCachedFiles();
    void CopyStreamingDll2PersistentPath();
    void StartUpdate();
    void InitHotfixDll();
    void StartGame();
    void ChangeScene();
    void ChangeScene_MINIGAME();
    // The update's byte progress and step notices, passed on to the loading screen while it lives.
    void HandleProgress(std::uint64_t downloaded, std::uint64_t total);
    void HandleProcess(const std::string& name);

    const ABConfig& ResourceABConfig() const { return _resourceABConfig; }
    const std::optional<ABConfig>& HotfixABConfig() const { return _hotfixABConfig; }

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
    void update() override;

private:
    enum class SceneStep : std::uint8_t { None, LoadNextFrame, WaitBundle };
    void UseBuiltinModule();
    void SetDownloadsAside();
    bool SetFirstSceneBundle();
    void LoadStartScene(const char* logTag);

    Options options_;
    SceneStep sceneStep_ = SceneStep::None;
    std::int64_t stepFrame_ = 0;
    bool miniGame_ = false;
    std::shared_ptr<plat::BundleRequest> bundleRequest_;
    std::string bundleRequestPath_;
    plat::BundlePtr startSceneBundle_;  // held while the start scene loads from it
    ABConfig _resourceABConfig;
    std::optional<ABConfig> _hotfixABConfig;
};

}  // namespace m3::launcher
