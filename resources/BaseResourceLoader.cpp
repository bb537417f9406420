/*
 * Turns load requests into updates of cached records and calls on a back end, and later frees the
 * records nobody uses. Asynchronous requests wait in a queue that update drains each frame while
 * the in-flight count is below its limit. Releases pass through a pending list that a task empties
 * over several frames, so a new request can still take its record off that list. Record changes
 * made here happen under recordLock_, while the queue, the pending list and the counters are used
 * without it.
 */
#include "resources/BaseResourceLoader.h"

#include "core/log/LogUtil.h"

#include "platform/Platform.h"

#include <algorithm>
#include <utility>

namespace m3 {

namespace {

// The in-flight limit alone does not bound the drain loop: a request for an unknown name ends
// without raising the count, and its callback may queue another.
constexpr int kMaxStartsPerFrame = 1000;

// Shared by the callbacks of one list request. Each callback holds a shared_ptr to it, so it
// outlives the LoadAssetAsync call that made it.
struct ListState {
    AssetMap map;
    // Counts answers, not map entries: the names a, a, b end with done at 3 and two entries in the
    // map, so completion has to be tested on this counter.
    std::size_t done = 0;
    std::size_t total = 0;
    AssetListCallback callback;
    ProgressCallback progress;
};

}  // namespace

void BaseResourceLoader::awake() {
    platform().calls().invokeRepeating(*this, "DoAssetReleaseCheck", 10.0, 180.0,
                                       [this] { DoAssetReleaseCheck(); });
}

void BaseResourceLoader::update() {
    // The clock moves first, so that requests started in this frame are stamped with the current
    // loader second.
    Timing();
    DoAsyncLoadAssetCheck();
}

plat::Task BaseResourceLoader::Init() {
    if (LogUtil::CanShowLog()) LogUtil::Log("BaseResourceLoader init!!");
    // Kept in a named local before the await for the same reason as the load in ILoadAssetAsync.
    plat::Task init = OnInit();
    co_await std::move(init);
}

plat::Task BaseResourceLoader::OnInit() {
    co_return;
}

void BaseResourceLoader::SetAssetLoadPath(const std::string&, const std::string&) {}

void BaseResourceLoader::SetLoadState(CachedAssetInfo& record, ECachedAssetLoadState state) {
    std::lock_guard lock(*recordLock_);
    record.LoadState = state;
}

// Adds at most one second per frame and drops the remainder. Frames of 0.4 s reach 1.2 on the
// third, which counts as one second and restarts from 0, so _time never runs ahead of the summed
// frame time.
void BaseResourceLoader::Timing() {
    _timer += platform().time().deltaTime();
    if (_timer >= 1.0) {
        ++_time;
        _timer = 0.0;
    }
}

// ---- Taking a request into a record ----

void BaseResourceLoader::ChangeAssetInfo(CachedAssetInfo* record, const std::string& group, bool permanent,
                                         const plat::Object* reference, int) {
    if (!record) {
        LogUtil::LogError("修改资源信息失败,info为null!");
        return;
    }
    applyRequest(*record, group, permanent, reference);
}

// Not virtual, so an override of ChangeAssetInfo can apply the same steps to every record it
// touches. It takes recordLock_, a non-recursive mutex, so the caller must not hold it already.
void BaseResourceLoader::applyRequest(CachedAssetInfo& record, const std::string& group, bool permanent,
                                      const plat::Object* reference) {
    {
        std::lock_guard lock(*recordLock_);
        record.ResetAccessTime(_time);
        record.IsPermanent = record.IsPermanent || permanent;
        record.AddGroupName(group);
        record.AddReferenceObj(reference);
    }
    // A release runs over several frames, so a record can be asked for after it was listed but
    // before its turn. Without this step the pending release would drop the asset just requested.
    if (RemoveFromReleaseList(&record) && LogUtil::CanShowLog()) {
        LogUtil::Log("从待移除资源列表,移除掉资源:" + record.Name);
    }
}

// ReleaseAssets lists a record once at most, so erasing the first match is enough.
bool BaseResourceLoader::RemoveFromReleaseList(CachedAssetInfo* record) {
    const auto it = std::find(_willReleaseAssets.begin(), _willReleaseAssets.end(), record);
    if (it == _willReleaseAssets.end()) return false;
    _willReleaseAssets.erase(it);
    return true;
}

void BaseResourceLoader::removeFromReleaseList(CachedAssetInfo* record) {
    (void)RemoveFromReleaseList(record);
}

void BaseResourceLoader::RemoveGroup(CachedAssetInfo& record, const std::string& group) {
    std::lock_guard lock(*recordLock_);
    // Leaving a group counts as an access: a record whose group is removed at second 500 becomes
    // eligible for the idle release at 621 at the earliest.
    record.ResetAccessTime(_time);
    record.RemoveGroup(group);
}

// ---- Synchronous loads ----

plat::AssetPtr BaseResourceLoader::LoadAssetObject(const std::string& name, const std::string& group,
                                                   bool permanent, const plat::Object* reference,
                                                   const char*) {
    CachedAssetInfo* record = GetCachedAssetInfo(name);
    if (!record) {
        if (LogUtil::CanShowLog()) LogUtil::LogError("同步加载资源失败,资源信息不存在,assetName = " + name);
        return nullptr;
    }
    ChangeAssetInfo(record, group, permanent, reference, 0);
    plat::AssetPtr asset = DoLoadAsset(*record, group, permanent, reference);
    if (!asset) {
        LogUtil::LogError("同步加载资源失败!" + name + "," + group + "," + (permanent ? "True" : "False"));
    }
    return asset;
}

void BaseResourceLoader::LogWrongType(const std::string& name, const plat::Asset& asset, const char* type) {
    LogUtil::LogError("加载资源失败,资源不是目标类型,assetName = " + name +
                      ",type = " + std::string(plat::assetKindName(asset.kind())) + ",目标类型T = " + type);
}

// ---- Asynchronous loads ----

void BaseResourceLoader::LoadSingleAssetAsync(const std::string& name, AssetCallback callback,
                                              const std::string& group, bool permanent,
                                              const plat::Object* reference) {
    AssetReqInfo request;
    request.IsPermanent = permanent;
    request.AssetName = name;
    request.CallBack = std::move(callback);
    request.GroupName = group;
    // The request may wait for frames, so it keeps a Ref instead of the raw pointer. With an
    // unregistered object the load still goes ahead, just without a reference.
    if (reference && reference->isRegistered())
        request.ReferenceObj = plat::Ref<plat::Object>(const_cast<plat::Object&>(*reference));
    _assetRequestQueue.push_back(std::move(request));
}

void BaseResourceLoader::DoAsyncLoadAssetCheck() {
    if (_assetRequestQueue.empty()) return;
    if (IsAssetLoadingCountMax()) {
        if (LogUtil::CanShowLog()) {
            LogUtil::Log("DoAsyncLoadAssetCheck,达到加载数量上限,_assetLoadingCount = " +
                         std::to_string(_assetLoadingCount));
        }
        return;
    }
    int starts = 0;
    // Each load adds its record's own cost, so the count can pass the limit: at 149, a cost of 3
    // gives 152, and starts pause until the count is below 150 again.
    while (!_assetRequestQueue.empty() && !IsAssetLoadingCountMax()) {
        // Tested before the pop, so the request that meets the cap stays at the front of the queue
        // for the next frame.
        if (++starts > kMaxStartsPerFrame) {
            LogUtil::Log("DoAsyncLoadAssetCheck,死循环，需要立即解决错误!");
            return;
        }
        // Taken off the queue before the task starts, so a callback that queues more work finds
        // the queue consistent.
        AssetReqInfo request = std::move(_assetRequestQueue.front());
        _assetRequestQueue.pop_front();
        (void)startTask(ILoadAssetAsync(request.AssetName, std::move(request.CallBack), request.GroupName,
                                        request.IsPermanent, request.ReferenceObj));
    }
}

// Parameters are taken by value because the coroutine can outlive the caller's request; references
// would dangle after the first suspension.
plat::Task BaseResourceLoader::ILoadAssetAsync(std::string name, AssetCallback callback, std::string group,
                                               bool permanent, plat::Ref<plat::Object> reference) {
    CachedAssetInfo* record = GetCachedAssetInfo(name);
    if (!record) {
        LogUtil::LogError("异步加载资源失败,assetName = " + name);
        // No count has been taken yet, so none is given back. The null answer still lets a list
        // request reach its total.
        if (callback) callback(nullptr);
        co_return;
    }
    // Copied so that exactly the amount added is subtracted later, even if the record's cost
    // changes during the load.
    const std::int32_t cost = record->CostAssetLoadingCount;
    ChangeAssetLoadingCount(cost);
    ChangeAssetInfo(record, group, permanent, reference.get(), 0);
    // On the heap because a back end may keep its copy of deliver after its task ends. An answer
    // that late is stored but no longer passed on.
    auto delivered = std::make_shared<std::pair<bool, plat::AssetPtr>>(false, nullptr);
    AssetCallback deliver = [delivered](plat::AssetPtr asset) {
        if (delivered->first) return;  // a back end that calls twice: the first answer counts
        *delivered = {true, std::move(asset)};
    };
    // Built first, then awaited: temporaries inside a co_await expression are not safe with g++ 12.
    plat::Task load = ILoadAssetAsync(record, deliver, group, permanent, reference);
    co_await std::move(load);
    // Given back before the callback runs, so code called from there already sees the freed
    // capacity.
    ChangeAssetLoadingCount(-cost);
    // Reports only a load that ended without an answer; a null that was delivered goes to the
    // callback without this message.
    if (!delivered->first) LogUtil::LogError("异步加载资源失败,assetName = " + name);
    if (callback) callback(delivered->second);
}

void BaseResourceLoader::LoadAssetAsync(const std::vector<std::string>* names, AssetListCallback callback,
                                        ProgressCallback progress, const std::string& group, bool permanent,
                                        const plat::Object* reference) {
    if (!names || names->empty()) {
        if (callback) callback(nullptr);
        return;
    }
    auto state = std::make_shared<ListState>();
    state->total = names->size();
    state->callback = std::move(callback);
    state->progress = std::move(progress);
    for (const std::string& name : *names) {
        LoadSingleAssetAsync(
            name,
            [state, name](plat::AssetPtr asset) {
                // A failed load is stored as a null entry, so the final map has a key for each
                // requested name.
                state->map[name] = std::move(asset);
                ++state->done;
                if (state->progress) state->progress(static_cast<int>(state->done));
                // The map belongs to the shared state, so a receiver that needs it after the call
                // must copy it.
                if (state->done == state->total && state->callback) state->callback(&state->map);
            },
            group, permanent, reference);
    }
}

// ---- Release ----

void BaseResourceLoader::ReleaseAssetWithGroupName(const std::string& group) {
    GetCachedAssetInfoListWithCondition([group](CachedAssetInfo& r) { return r.HasCachedTheGroup(group); },
                                        [this, group](const std::vector<CachedAssetInfo*>* records) {
                                            if (!records) return;
                                            // RemoveGroup takes recordLock_, so a back end must
                                            // not hold that lock while it calls this. Nothing is
                                            // freed here; the records just become candidates for
                                            // the idle check.
                                            for (CachedAssetInfo* r : *records) RemoveGroup(*r, group);
                                        });
}

void BaseResourceLoader::DoAssetReleaseCheck() {
    // A copy, because the condition may run on a worker thread while update advances _time.
    const std::int32_t now = _time;
    GetCachedAssetInfoListWithCondition(
        [now](CachedAssetInfo& r) { return r.IsUnused(now); },
        [this](const std::vector<CachedAssetInfo*>* records) { ReleaseAssets(records); });
}

void BaseResourceLoader::ReleaseAllAssets() {
    LogUtil::Log("ReleaseAllAssets!!!");
    GetCachedAssetInfoListWithCondition(
        [](CachedAssetInfo&) { return true; },
        [this](const std::vector<CachedAssetInfo*>* records) { ReleaseAssets(records); });
}

void BaseResourceLoader::ReleaseAssets(const std::vector<CachedAssetInfo*>* records) {
    if (!records || records->empty()) return;
    for (CachedAssetInfo* r : *records) {
        // A record listed twice would survive the single erase in RemoveFromReleaseList and be
        // released although a request had rescued it.
        if (std::find(_willReleaseAssets.begin(), _willReleaseAssets.end(), r) == _willReleaseAssets.end()) {
            _willReleaseAssets.push_back(r);
        }
    }
    (void)startTask(releaseTask());
}

plat::Task BaseResourceLoader::releaseTask() {
    int released = 0;
    while (!_willReleaseAssets.empty()) {
        // The front is read anew on each pass because requests may change the list during a frame
        // wait. The loop ends only because ReleaseAssetImmediately takes the record off the list,
        // which an override must also do.
        ReleaseAssetImmediately(_willReleaseAssets.front());
        // Twelve records go as 5, 5 and 2, with a wait after the fifth and the tenth.
        if (++released % MAX_RELEASE_COUNT_PER_FRAME == 0) co_await plat::nextFrame();
    }
}

void BaseResourceLoader::ReleaseAssetImmediately(CachedAssetInfo* record) {
    {
        std::lock_guard lock(*recordLock_);
        record->Release();
    }
    removeFromReleaseList(record);
}

}  // namespace m3
