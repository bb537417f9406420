#pragma once

// Bundle: an open resource bundle, a zip archive holding assets under their in-bundle paths and a
// "bundle.json": {"name": "ui.ab", "scenes": ["cityScene"], "deps": ["common.ab"],
// "assets": [{"path": "ui/Page_Sample.tmpl.json", "name": "Page_Sample", "kind": "Template"}]}.
// A damaged archive or bundle.json, an asset missing from the archive, a name that is not what
// its path gives, or a path or bundle name that is not plain, fails the open with a clear error.
//
// An asset is loaded once and then handed out again while the bundle holds it. unload(false)
// drops the bundle's hold and closes the archive; unload(true) also destroys every asset loaded
// from it. Holders of an asset keep it either way (a destroyed template has no tree any more).

#include "platform/base/Result.h"
#include "platform/res/Asset.h"
#include "platform/res/AsyncOperation.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

class AssetSystem;
class ZipArchive;

struct BundleAssetEntry {
    std::string path;  // inside the archive
    std::string name;  // assetNameOf(path)
    AssetKind kind = AssetKind::TextAsset;
};

struct BundleDescription {
    std::string name;
    std::vector<std::string> scenes;  // scene names; each has a SceneAsset entry of that name
    std::vector<std::string> deps;
    std::vector<BundleAssetEntry> assets;
};

// bundle.json's text, checked; archive, when given, must hold every asset path.
Result<BundleDescription> parseBundleJson(std::string_view text, const std::string& origin,
                                          const ZipArchive* archive = nullptr);
std::string bundleJsonText(const BundleDescription& description);

class AssetRequest;

class Bundle : public std::enable_shared_from_this<Bundle> {
public:
    static constexpr std::size_t kMaxBundleJsonBytes = 4u * 1024u * 1024u;

    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    const std::string& name() const { return description_.name; }
    const std::string& origin() const { return origin_; }
    const BundleDescription& description() const { return description_; }
    bool isSceneBundle() const { return !description_.scenes.empty(); }
    bool isOpen() const { return archive_ != nullptr; }
    const BundleAssetEntry* findAsset(std::string_view path) const;
    const BundleAssetEntry* findAssetByName(std::string_view name) const;

    // The asset at path; a scene bundle's scenes load through SceneLoader, not here.
    Result<AssetPtr> loadAsset(std::string_view path);
    std::shared_ptr<AssetRequest> loadAssetAsync(std::string_view path);
    void unload(bool unloadAllLoadedObjects);
    void destroy(const AssetPtr& asset);  // destroys it and drops the bundle's hold on it
    std::size_t loadedCount() const { return loaded_.size(); }

private:
    friend class AssetSystem;

    Bundle(AssetSystem& system, std::unique_ptr<ZipArchive> archive, BundleDescription description,
           std::string origin);

    AssetSystem& system_;
    std::unique_ptr<ZipArchive> archive_;
    BundleDescription description_;
    std::string origin_;
    std::map<std::string, AssetPtr, std::less<>> loaded_;     // by path
    std::map<std::string, std::size_t, std::less<>> byPath_;  // index into description_.assets
    std::map<std::string, std::size_t, std::less<>> byName_;
};

using BundlePtr = std::shared_ptr<Bundle>;

// A pending bundle open: after isDone(), bundle() holds the bundle or error() says why not.
class BundleRequest final : public AsyncOperation {
public:
    BundleRequest(AssetSystem& system, std::filesystem::path file);
    const BundlePtr& bundle() const { return bundle_; }
    const std::string& error() const { return error_; }

protected:
    void run() override;

private:
    AssetSystem& system_;
    std::filesystem::path file_;
    BundlePtr bundle_;
    std::string error_;
};

// A pending asset load: after isDone(), asset() holds it or error() says why not (the bundle
// was closed meanwhile, the asset is damaged).
class AssetRequest final : public AsyncOperation {
public:
    AssetRequest(const Time& time, int frames, std::weak_ptr<Bundle> bundle, std::string path);
    const AssetPtr& asset() const { return asset_; }
    const std::string& error() const { return error_; }

protected:
    void run() override;

private:
    std::weak_ptr<Bundle> bundle_;
    std::string path_;
    AssetPtr asset_;
    std::string error_;
};

}  // namespace m3::plat
