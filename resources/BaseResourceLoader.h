#pragma once

// BaseResourceLoader: what both loader back ends share: the request queue with at most
// MAX_ASSET_LOAD_COUNT loads in flight, the loader's second counter, and the release policy. A
// request updates its record first (last access, sticky permanence, group, reference object,
// rescue from the release list), whatever the outcome of the load. Records with no group, no
// live reference and no permanence are released by the idle check (10 s after the loader starts,
// then every 180 s) once idle for at least 121 s, at most 5 per frame.
//
// Every asynchronous request delivers exactly once, with the asset or with nothing, and gives its
// in-flight count back; a back end that ends a load without delivering is caught and logged.

#include "resources/CachedAssetInfo.h"

#include "platform/loop/Task.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace m3 {

using AssetCallback = std::function<void(plat::AssetPtr)>;
using AssetMap = std::map<std::string, plat::AssetPtr>;
// Null means no map (an empty request list), as the callers tell it apart from an empty map.
using AssetListCallback = std::function<void(const AssetMap*)>;
using ProgressCallback = std::function<void(int)>;
using RecordCondition = std::function<bool(CachedAssetInfo&)>;
// Null means nothing matched (the bundle loader's selections); the built-in loader gives a list.
using RecordListCallback = std::function<void(const std::vector<CachedAssetInfo*>*)>;
using NameCondition = std::function<bool(const std::string&)>;
using NameListCallback = std::function<void(const std::vector<std::string>*)>;

class BaseResourceLoader : public plat::Component {
public:
    static constexpr std::int32_t MAX_ASSET_LOAD_COUNT = 150;
    static constexpr std::int32_t MAX_RELEASE_COUNT_PER_FRAME = 5;

    plat::Task Init();

    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& name, const std::string& group, bool permanent,
                                 const plat::Object* reference) {
        plat::AssetPtr asset = LoadAssetObject(name, group, permanent, reference, typeid(T).name());
        if (!asset) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) LogWrongType(name, *asset, typeid(T).name());
        return typed;
    }
    void LoadAssetAsync(const std::vector<std::string>* names, AssetListCallback callback,
                        ProgressCallback progress, const std::string& group, bool permanent,
                        const plat::Object* reference);
    void LoadSingleAssetAsync(const std::string& name, AssetCallback callback, const std::string& group,
                              bool permanent = false, const plat::Object* reference = nullptr);
    plat::Task ILoadAssetAsync(std::string name, AssetCallback callback, std::string group, bool permanent,
                               plat::Ref<plat::Object> reference);
    void ReleaseAssetWithGroupName(const std::string& group);
    void ReleaseAllAssets();
    void DoAssetReleaseCheck();
    void ReleaseAssets(const std::vector<CachedAssetInfo*>* records);
    bool RemoveFromReleaseList(CachedAssetInfo* record);
    void Timing();
    bool IsAssetLoadingCountMax() const { return _assetLoadingCount >= MAX_ASSET_LOAD_COUNT; }
    void ChangeAssetLoadingCount(std::int32_t change) { _assetLoadingCount += change; }
    void RemoveGroup(CachedAssetInfo& record, const std::string& group);

    // ---- Back ends ----
    virtual plat::Task OnInit();
    virtual void SetAssetLoadPath(const std::string& name, const std::string& path);
    virtual plat::AssetPtr DoLoadAsset(CachedAssetInfo& record, const std::string& group, bool permanent,
                                       const plat::Object* reference) = 0;
    virtual plat::Task ILoadAssetAsync(CachedAssetInfo* record, AssetCallback callback, std::string group,
                                       bool permanent, plat::Ref<plat::Object> reference) = 0;
    virtual void ChangeAssetInfo(CachedAssetInfo* record, const std::string& group, bool permanent,
                                 const plat::Object* reference, int depth);
    virtual CachedAssetInfo* GetCachedAssetInfo(const std::string& name) = 0;
    virtual void GetCachedAssetInfoListWithCondition(RecordCondition condition,
                                                     RecordListCallback callback) = 0;
    virtual void GetCachedAssetNameListWithCondition(NameCondition condition, NameListCallback callback) = 0;
    virtual std::vector<std::string> GetCachedAssetNameListWithCondition(const NameCondition& condition) = 0;
    virtual void ReleaseAssetImmediately(CachedAssetInfo* record);

    // ---- Inspection ----
    std::int32_t CurrentSecond() const { return _time; }
    std::int32_t LoadingCount() const { return _assetLoadingCount; }
    std::size_t QueuedCount() const { return _assetRequestQueue.size(); }
    const std::vector<CachedAssetInfo*>& WillReleaseAssets() const { return _willReleaseAssets; }
    std::mutex& RecordLock() { return *recordLock_; }
    // For worker items that may outlive a frame: the lock stays valid while they hold it.
    std::shared_ptr<std::mutex> SharedRecordLock() const { return recordLock_; }
    void SetLoadState(CachedAssetInfo& record, ECachedAssetLoadState state);  // under the lock

protected:
    void awake() override;
    void update() override;

    // The shared part of ChangeAssetInfo for one record.
    void applyRequest(CachedAssetInfo& record, const std::string& group, bool permanent,
                      const plat::Object* reference);
    void removeFromReleaseList(CachedAssetInfo* record);

private:
    plat::AssetPtr LoadAssetObject(const std::string& name, const std::string& group, bool permanent,
                                   const plat::Object* reference, const char* type);
    void LogWrongType(const std::string& name, const plat::Asset& asset, const char* type);
    void DoAsyncLoadAssetCheck();
    plat::Task releaseTask();

    std::deque<AssetReqInfo> _assetRequestQueue;
    std::vector<CachedAssetInfo*> _willReleaseAssets;
    std::int32_t _assetLoadingCount = 0;
    std::int32_t _time = 0;
    double _timer = 0.0;
    std::shared_ptr<std::mutex> recordLock_ = std::make_shared<std::mutex>();
};

}  // namespace m3
