#pragma once

// AssetSystem: opens resource bundles and turns their bytes into assets (templates into the
// template store, scenes, sprites, texts), and holds the built-in store and the scene loader.
// Asynchronous steps (bundle opens, asset loads, built-in loads) finish asyncFrames() frames after
// they begin. Main thread only. Build one per Platform and keep it while assets are in use.

#include "platform/base/Result.h"
#include "platform/res/Asset.h"
#include "platform/res/BuiltinStore.h"
#include "platform/res/Bundle.h"
#include "platform/res/SceneLoader.h"

#include <filesystem>
#include <memory>
#include <string>

namespace m3::plat {

class Services;

struct AssetSystemOptions {
    std::filesystem::path builtinRoot;     // the built-in store: holds builtin.index.json; empty: none
    std::filesystem::path templateFolder;  // where template instances ("instance": "Sol_X") are found
    int asyncFrames = 1;
};

class AssetSystem {
public:
    AssetSystem(Services& platform, AssetSystemOptions options = {});
    ~AssetSystem();
    AssetSystem(const AssetSystem&) = delete;
    AssetSystem& operator=(const AssetSystem&) = delete;

    Services& platform() { return platform_; }
    int asyncFrames() const { return options_.asyncFrames; }
    void setAsyncFrames(int frames) { options_.asyncFrames = frames < 1 ? 1 : frames; }
    const std::filesystem::path& templateFolder() const { return options_.templateFolder; }

    BuiltinStore& builtin() { return *builtin_; }
    SceneLoader& scenes() { return *scenes_; }

    // A scene bundle's scenes become loadable by name through scenes() while it is open.
    Result<BundlePtr> openBundle(const std::filesystem::path& file);
    Result<BundlePtr> openBundleBytes(std::string bytes, std::string origin);
    std::shared_ptr<BundleRequest> openBundleAsync(const std::filesystem::path& file);

    // Bytes of one asset into the asset; origin names it in errors.
    Result<AssetPtr> decode(const std::string& name, AssetKind kind, std::string bytes,
                            const std::string& origin, const std::string* border = nullptr);

private:
    Result<BundlePtr> finishOpen(Result<std::unique_ptr<ZipArchive>> archive, const std::string& origin);

    Services& platform_;
    AssetSystemOptions options_;
    std::unique_ptr<BuiltinStore> builtin_;
    std::unique_ptr<SceneLoader> scenes_;
};

}  // namespace m3::plat
