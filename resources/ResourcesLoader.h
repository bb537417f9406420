#pragma once

// ResourcesLoader: the loader back end over the built-in store, for the development host. It
// finds every asset by name through the built-in name-to-path map "resorcesmap" ({name: path})
// and keeps one plain record per name, so groups, permanence and references attach to the asset.
// A synchronous load leaves the record's state as it was; only asynchronous loads mark it
// Loaded, and a failed one stays failed for later asynchronous requests.

#include "resources/BaseResourceLoader.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3 {
namespace plat {
class BuiltinStore;
}

class ResourcesLoader : public BaseResourceLoader {
public:
    using BaseResourceLoader::ILoadAssetAsync;

    void SetStore(plat::BuiltinStore* store) { store_ = store; }  // the resource manager sets it

    std::optional<std::string> GetAssetLoadPath(const std::string& name) const;
    plat::Task StartLoadAssetAsync(CachedAssetInfo* record, AssetCallback callback);

    plat::Task OnInit() override;
    plat::AssetPtr DoLoadAsset(CachedAssetInfo& record, const std::string& group, bool permanent,
                               const plat::Object* reference) override;
    plat::Task ILoadAssetAsync(CachedAssetInfo* record, AssetCallback callback, std::string group,
                               bool permanent, plat::Ref<plat::Object> reference) override;
    CachedAssetInfo* GetCachedAssetInfo(const std::string& name) override;
    void GetCachedAssetInfoListWithCondition(RecordCondition condition, RecordListCallback callback) override;
    void GetCachedAssetNameListWithCondition(NameCondition condition, NameListCallback callback) override;
    std::vector<std::string> GetCachedAssetNameListWithCondition(const NameCondition& condition) override;

private:
    plat::BuiltinStore* store_ = nullptr;
    std::vector<std::pair<std::string, std::string>> _assetName2pathDic;  // map order
    std::map<std::string, std::string> pathByName_;
    std::map<std::string, std::unique_ptr<CachedAssetInfo>> _cachedAssetDic;
    std::vector<CachedAssetInfo*> recordOrder_;
};

}  // namespace m3
