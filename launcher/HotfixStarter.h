#pragma once

// HotfixStarter: the launcher's start-up sequence on the first scene, up to the resource update:
// an install a kill interrupted is finished, the bundle lists are loaded, the router is asked,
// cached downloads are cleared after an app update, the shipped code files are copied on debug
// servers, and the update runs over the merged list. Downloaded code never runs: the game's own
// module is the one in use, so the sequence ends by handing the update's outcome on.

#include "launcher/BundleList.h"

#include "platform/scene/Component.h"

#include <functional>
#include <optional>
#include <string>

namespace m3::plat {
class AssetSystem;
}

namespace m3::launcher {

class HotfixStarter : public plat::Component {
public:
    static constexpr std::string_view kStartSceneBundle = "startscene.ab";
    static constexpr std::string_view kStartScene = "startScene";

    struct Options {
        plat::AssetSystem* assets = nullptr;      // the built-in store: "ABconfig", "PublicKey"
        std::optional<std::string> publicKeyXml;  // replaces the built-in "PublicKey"
        std::function<void(bool)> onUpdated;      // the update's outcome, after its completion
    };

    static HotfixStarter* inst;

    // Before the first frame of the component (the sequence runs at its start).
    void Configure(Options options) { options_ = std::move(options); }

    void LoadABConfig();
    void DoAssetbundleDeleteCheck();
    void DeleteCachedFiles();
    void CopyStreamingDll2PersistentPath();
    void StartUpdate();

    const ABConfig& ResourceABConfig() const { return _resourceABConfig; }
    const std::optional<ABConfig>& HotfixABConfig() const { return _hotfixABConfig; }

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    Options options_;
    ABConfig _resourceABConfig;
    std::optional<ABConfig> _hotfixABConfig;
};

}  // namespace m3::launcher
