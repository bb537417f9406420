/*
 * Finds assets of the built-in store by name and keeps the outcome of a load in that name's
 * record. OnInit has to finish first, because it fills both the name-to-path lookup and the
 * records that later calls work on. A load goes from name to record, from the record's name to a
 * path, and from there to the store. Synchronous and asynchronous loads share the records, but
 * only the asynchronous route here writes LoadState. The selection functions walk names or records
 * in the order of the map text.
 */
#include "resources/ResourcesLoader.h"

#include "core/log/LogUtil.h"

#include "platform/res/BuiltinStore.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace m3 {

plat::Task ResourcesLoader::OnInit() {
    // Clearing destroys the records, so pointers handed out by GetCachedAssetInfo do not survive a
    // second OnInit, and no load may still be waiting on one.
    _assetName2pathDic.clear();
    pathByName_.clear();
    _cachedAssetDic.clear();
    recordOrder_.clear();
    if (!store_) {
        LogUtil::LogError("ResourcesLoader: no built-in store");
        co_return;
    }
    plat::Result<plat::AssetPtr> map = store_->load("resorcesmap");
    // A failed load and an asset of another kind both end as a null text; the log line tells them
    // apart.
    const auto* text = map ? dynamic_cast<const plat::TextAsset*>(map.value().get()) : nullptr;
    if (!text) {
        LogUtil::LogError("ResourcesLoader: resorcesmap: " +
                          (map ? std::string("not a text asset") : map.error()));
        co_return;
    }
    // Order kept as the text lists it; a damaged map leaves the loader empty.
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text->text(), nullptr, false);
    // The parse was asked not to throw, so malformed text arrives as a discarded value. A valid
    // array is turned away here too.
    if (doc.is_discarded() || !doc.is_object()) {
        LogUtil::LogError("ResourcesLoader: resorcesmap is not a JSON object of texts");
        co_return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it->is_string()) {
            LogUtil::LogError("ResourcesLoader: resorcesmap: '" + it.key() + "' is not a text");
            continue;
        }
        // An entry {"icon": "ui/icon"} yields an ordered pair, a path under "icon" and an idle
        // record named "icon".
        _assetName2pathDic.emplace_back(it.key(), it->get<std::string>());
        pathByName_[it.key()] = it->get<std::string>();
        if (_cachedAssetDic.count(it.key())) {
            LogUtil::LogError("资源对应表不应该有重复的资源名字,assetName = " + it.key());
            continue;
        }
        // The record lives on the heap under a unique_ptr, so the raw pointer in recordOrder_
        // stays valid while the map grows.
        auto record = std::make_unique<CachedAssetInfo>();
        record->Name = it.key();
        recordOrder_.push_back(record.get());
        _cachedAssetDic.emplace(it.key(), std::move(record));
    }
}

std::optional<std::string> ResourcesLoader::GetAssetLoadPath(const std::string& name) const {
    const auto it = pathByName_.find(name);
    if (it == pathByName_.end()) {
        LogUtil::LogWarning("获取路径失败，资源“" + name + "”在映射表resorcesmap不存在");
        return std::nullopt;
    }
    return it->second;
}

CachedAssetInfo* ResourcesLoader::GetCachedAssetInfo(const std::string& name) {
    if (name.empty()) return nullptr;
    const auto it = _cachedAssetDic.find(name);
    if (it == _cachedAssetDic.end()) {
        LogUtil::LogError("获取资源失败，“" + name + "”不存在");
        return nullptr;
    }
    return it->second.get();
}

// Group, permanence and reference are unnamed because this loader makes no use of them while
// loading.
plat::AssetPtr ResourcesLoader::DoLoadAsset(CachedAssetInfo& record, const std::string&, bool,
                                            const plat::Object*) {
    // Loaded may go with a null object, since an asynchronous load that found nothing ends that
    // way; null is then returned without asking the store.
    if (record.LoadState == ECachedAssetLoadState::Loaded) return record.AssetObject;
    // A synchronous load keeps its object in the record (until a release drops it) but leaves the
    // state alone, out of the idle check's reach: the next load by name takes that object instead of
    // resolving and reading the file again (views load their sprites each time they are reused).
    if (record.LoadState == ECachedAssetLoadState::None && record.AssetObject) return record.AssetObject;
    const std::optional<std::string> path = GetAssetLoadPath(record.Name);
    if (!path || !store_) return nullptr;
    plat::Result<plat::AssetPtr> asset = store_->load(*path);
    // A failure leaves the object null, so the next synchronous call misses the shortcut above and
    // asks the store again.
    record.AssetObject = asset ? asset.value() : nullptr;
    record.LoadError = asset ? std::string() : asset.error();
    return record.AssetObject;
}

plat::Task ResourcesLoader::ILoadAssetAsync(CachedAssetInfo* record, AssetCallback callback, std::string,
                                            bool, plat::Ref<plat::Object>) {
    plat::Task load = StartLoadAssetAsync(record, std::move(callback));
    co_await std::move(load);
}

// The callback runs once on whichever path the task ends. The record is read again after each
// wait, so it must outlive the task.
plat::Task ResourcesLoader::StartLoadAssetAsync(CachedAssetInfo* record, AssetCallback callback) {
    const std::optional<std::string> path = GetAssetLoadPath(record->Name);
    if (!path || !store_) {
        LogUtil::LogError("加载资源失败，" + record->Name + "没有对应的加载路径");
        callback(nullptr);
        co_return;
    }
    if (record->LoadState == ECachedAssetLoadState::LoadFailed) {
        LogUtil::LogError("加载资源失败，资源" + record->Name + "加载失败");
        callback(nullptr);
        co_return;
    }
    while (record->LoadState == ECachedAssetLoadState::Loading) co_await plat::nextFrame();
    // A second request for a record being loaded waits in the loop above, then finds it Loaded and
    // sends no request of its own. If the state has gone back to None meanwhile, it starts a fresh
    // load.
    if (record->LoadState != ECachedAssetLoadState::Loaded) {
        SetLoadState(*record, ECachedAssetLoadState::Loading);
        std::shared_ptr<plat::BuiltinRequest> request = store_->loadAsync(*path);
        while (!request->isDone()) co_await plat::nextFrame();
        // The state may have become Loaded during the wait; the object already stored is then
        // kept.
        if (record->LoadState != ECachedAssetLoadState::Loaded) {
            // The store's request always finishes; a missing resource is a finished load of nothing.
            std::lock_guard lock(RecordLock());
            // Object and state change under one lock, so a selection that reads records under
            // RecordLock does not see one without the other.
            record->AssetObject = request->asset();
            record->LoadState = ECachedAssetLoadState::Loaded;
            if (!record->AssetObject)
                LogUtil::LogError("异步加载资源失败，" + *path + "不存在资源" + record->Name);
        }
    }
    if (record->LoadState == ECachedAssetLoadState::Loaded) {
        callback(record->AssetObject);
    } else {
        LogUtil::LogError("异步加载资源失败，" + *path + "不存在资源" + record->Name);
        callback(nullptr);
    }
}

// An empty condition selects nothing, and the callback still gets an empty list. The lock is held
// per record and not during the callback; the list itself lives until the callback returns.
void ResourcesLoader::GetCachedAssetInfoListWithCondition(RecordCondition condition,
                                                          RecordListCallback callback) {
    std::vector<CachedAssetInfo*> found;
    for (CachedAssetInfo* r : recordOrder_) {
        std::lock_guard lock(RecordLock());
        if (condition && condition(*r)) found.push_back(r);
    }
    if (callback) callback(&found);
}

void ResourcesLoader::GetCachedAssetNameListWithCondition(NameCondition condition,
                                                          NameListCallback callback) {
    const std::vector<std::string> names = GetCachedAssetNameListWithCondition(condition);
    if (callback) callback(&names);
}

std::vector<std::string> ResourcesLoader::GetCachedAssetNameListWithCondition(
    const NameCondition& condition) {
    std::vector<std::string> names;
    for (const auto& [name, path] : _assetName2pathDic) {
        if (condition && condition(name)) names.push_back(name);
    }
    return names;
}

}  // namespace m3
