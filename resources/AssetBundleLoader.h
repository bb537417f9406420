#pragma once

// AssetBundleLoader: the loader back end over resource bundles. It knows every bundle from the
// bundle lists (shipped, and the one the launcher saved after a resource update: a bundle in
// both opens from the downloaded folder only when its MD5 differs), learns from the shipped
// index "asset2abmap" which bundle holds which asset, links dependencies from the manifest, and
// opens bundles on demand with their dependencies. Requests attach groups, permanence and
// references to the asset's bundle and its dependencies, so the release policy frees bundles.
//
// Names from the lists and the index are plain file names only, joined to their folder through
// the checked path helper; a content-pack path must lie inside the content-pack folder. A
// bundle's size and MD5 from the list are checked before it is first opened (a file that fails
// is not opened: the bundle fails). An asynchronous open that yields no bundle fails the bundle,
// as the synchronous open does.

#include "resources/BaseResourceLoader.h"

#include "platform/res/AssetSystem.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace m3 {

class CachedABInfo;

struct SingleBundleInfo {
    std::string bundleName;
    std::string md5;
    std::uint64_t size = 0;
    bool Equals(const SingleBundleInfo& other) const {
        return bundleName == other.bundleName && md5 == other.md5;
    }
    std::string ToString() const;
};

struct LoadBundleInfo {
    std::string ABName;
    std::string LoadPath;
    std::string ToString() const;
};

class CachedABAssetInfo : public CachedAssetInfo {
public:
    CachedABInfo* ABInfo = nullptr;
    std::string AssetPath;
};

class CachedABInfo : public CachedAssetInfo {
public:
    std::map<std::string, std::unique_ptr<CachedABAssetInfo>> AssetDic;
    std::optional<LoadBundleInfo> LoadInfo;
    plat::BundlePtr AB;
    std::shared_ptr<plat::BundleRequest> Request;
    bool IsAsycLoadAborted = false;
    bool IsAnalysis = false;
    std::vector<CachedABInfo*> Parents;
    std::vector<CachedABInfo*> Children;
    std::string Md5;       // from the bundle list; empty: registered without one (content packs)
    bool Checked = false;  // size and MD5 matched for the current path

    void AddChild(CachedABInfo* child);
    bool Release() override;
    std::string ToString() const override;
};

class AssetBundleLoader : public BaseResourceLoader {
public:
    using BaseResourceLoader::ILoadAssetAsync;
    static constexpr std::string_view ASSETBUNDLEMANIFEST_NAME = "AssetBundleManifest";
    static constexpr std::string_view ASSETBUNDLEMANIFEST_AB_NAME = "AssetBundles";
    static constexpr std::int32_t kLoopDepth = 10;
    static constexpr double kDependencyTimeout = 60.0;

    void SetAssetSystem(plat::AssetSystem* assets) { assets_ = assets; }  // the resource manager sets it
    void SetDevelopmentHost(bool host) { developmentHost_ = host; }

    CachedABInfo* GetCachedABInfo(const std::string& name);
    plat::Task ILoadABAsync(CachedABInfo* record, std::string group, bool permanent,
                            plat::Ref<plat::Object> reference, std::function<void()> onComplete = {},
                            bool loadAllAsset = false);
    plat::Task ILoadDependenceABAsync(CachedABInfo* record, std::string group, bool permanent,
                                      plat::Ref<plat::Object> reference,
                                      std::function<void()> onComplete = {});
    void LoadSingleAB(CachedABInfo* record, const std::string& group, bool permanent,
                      const plat::Object* reference);
    CachedABInfo* AddCachedABDic(const std::string& name, const std::string& path, std::uint64_t size,
                                 const std::string& md5 = {});

    void LoadCachedABDic();
    void SetCachedABDic(const std::vector<SingleBundleInfo>& shipped,
                        const std::vector<SingleBundleInfo>* downloaded);
    plat::Task GenerateAsset2ABDic();
    void LoadDependenceTree(const plat::BundleManifest* manifest);
    CachedABInfo* AnalysisAB(const plat::BundleManifest& manifest, const std::string& name);
    void GenBeDependDic(const plat::BundleManifest* manifest);

    // ---- Overrides ----
    plat::Task OnInit() override;
    void SetAssetLoadPath(const std::string& name, const std::string& path) override;
    plat::AssetPtr DoLoadAsset(CachedAssetInfo& record, const std::string& group, bool permanent,
                               const plat::Object* reference) override;
    plat::Task ILoadAssetAsync(CachedAssetInfo* record, AssetCallback callback, std::string group,
                               bool permanent, plat::Ref<plat::Object> reference) override;
    void ChangeAssetInfo(CachedAssetInfo* record, const std::string& group, bool permanent,
                         const plat::Object* reference, int depth) override;
    CachedAssetInfo* GetCachedAssetInfo(const std::string& name) override;
    void GetCachedAssetInfoListWithCondition(RecordCondition condition, RecordListCallback callback) override;
    void GetCachedAssetNameListWithCondition(NameCondition condition, NameListCallback callback) override;
    std::vector<std::string> GetCachedAssetNameListWithCondition(const NameCondition& condition) override;
    void ReleaseAssetImmediately(CachedAssetInfo* record) override;

    // ---- Inspection ----
    std::size_t BundleCount() const { return _cachedABDic.size(); }
    std::size_t IndexedAssetCount() const { return _asset2AssetInfoDic.size(); }
    const std::set<std::string>* BeDependedBy(const std::string& name) const;

private:
    void changeInfo(CachedAssetInfo* record, const std::string& group, bool permanent,
                    const plat::Object* reference, int depth,
                    std::set<std::pair<const CachedABInfo*, int>>& seen);
    void openSync(CachedABInfo& record);  // the bundle's own file, its dependencies already tried
    plat::Result<std::filesystem::path> checkedFile(CachedABInfo& record);
    void addFixedAsset(const std::string& bundle, std::string_view name);

    plat::AssetSystem* assets_ = nullptr;
    bool developmentHost_ = false;
    std::map<std::string, std::shared_ptr<CachedABInfo>> _cachedABDic;
    std::map<std::string, CachedABAssetInfo*> _asset2AssetInfoDic;
    std::map<std::string, std::set<std::string>> _beDependDic;
    std::shared_ptr<plat::ManifestAsset> _manifest;
};

}  // namespace m3
