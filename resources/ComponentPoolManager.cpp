/*
 * Keeps the pools in a list searched by name, and fills or empties them over several frames while
 * spawns and despawns go straight to a pool. AddComponentPool needs the root made in awake, and
 * LoadComponentPools then starts the coroutine that makes the clones. Both coroutines work on
 * their own copy of the registry, which shares ownership of the pools, so pools_ may change while
 * they wait for a frame. Failures are logged here and come back as null or through the completion.
 */
#include "resources/ComponentPoolManager.h"

#include "core/log/LogUtil.h"
#include "core/log/StopwatchHelper.h"

#include "platform/Platform.h"

#include <algorithm>

namespace m3 {

// The root is exempted from scene unloading, so free clones outlast a scene change. It is held
// through a Ref and not owned, which is why AddComponentPool checks it again before use.
void ComponentPoolManager::awake() {
    SingletonBehaviour<ComponentPoolManager>::awake();
    plat::Node& root = platform().scenes().activeScene().createRoot("ComponentPoolRoot");
    platform().scenes().dontDestroyOnLoad(root);
    root_ = plat::Ref<plat::Node>(root);
}

// A linear scan, giving a pointer the caller does not own. Do not keep it across a DestroyPools
// call, which drops the pool from the registry.
ComponentPool* ComponentPoolManager::FindPool(const std::string& name) const {
    for (const auto& [n, pool] : pools_) {
        if (n == name) return pool.get();
    }
    return nullptr;
}

// The first registration of a name wins and a second is refused with an error. The lookups and the
// erasing by name rely on names being unique.
void ComponentPoolManager::AddComponentPool(const std::string& poolName, plat::Node* prefab,
                                            std::int32_t preloadCount, ComponentKind componentType,
                                            bool isStatic) {
    if (LogUtil::CanShowLog()) {
        LogUtil::Log("AddComponentPool,poolName = " + poolName + ",preloadCount = " +
                     std::to_string(preloadCount) + ",isStatic = " + (isStatic ? "True" : "False"));
    }
    if (FindPool(poolName)) {
        LogUtil::LogError("AddComponentPools error," + poolName + " is already exist in prefabPools");
        return;
    }
    plat::Node* root = root_.get();
    if (!root) {
        LogUtil::LogError("AddComponentPools error,ComponentPoolRoot is gone");
        return;
    }
    // A null prefab is not refused here: it is stored as an empty reference.
    ComponentPoolEntity entry{poolName, prefab ? plat::Ref<plat::Node>(*prefab) : plat::Ref<plat::Node>(),
                              preloadCount, std::move(componentType), isStatic};
    pools_.emplace_back(poolName, std::make_shared<ComponentPool>(std::move(entry), *root));
}

// The task receives a copy of the registry as it is now, so a pool added later needs another call
// to be pre-warmed.
void ComponentPoolManager::LoadComponentPools(PoolCompletion completion) {
    if (LogUtil::CanShowLog()) LogUtil::Log("LoadComponentPools!!!");
    if (pools_.empty()) {
        const std::string error = "LoadComponentPools error,_objectPools is empty!";
        LogUtil::LogError(error);
        if (completion) completion(error);  // nothing to do still ends the wait
        return;
    }
    if (LogUtil::CanShowLog())
        LogUtil::Log("LoadComponentPools,_objectPools.Count = " + std::to_string(pools_.size()));
    (void)startTask(loadTask(pools_, std::move(completion)));
}

// The budget in created runs on from pool to pool. With empty pools of capacity 70 and 50, the
// first frame makes 70 and then min(50, 30) = 30; after the wait the remaining 20 follow, and
// frames ends at 1.
plat::Task ComponentPoolManager::loadTask(Registry pools, PoolCompletion completion) {
    StopwatchHelper::StartStopwatch("StartLoadComponentPools");
    int frames = 0;
    std::int32_t created = 0;
    for (auto& [name, pool] : pools) {
        // The shortfall is read again on each turn, since the pool can be used while the task
        // waits for the next frame.
        while (pool->Capacity() - pool->GetCanSpawnCount() >= 1) {
            // At least 1, because created goes back to 0 as soon as it reaches the limit; without
            // that reset n could be 0 and the loop would spin.
            const std::int32_t n = std::min(pool->Capacity() - pool->GetCanSpawnCount(),
                                            CREATE_OBJECT_MAX_COUNT_PER_FRAME - created);
            // One failure ends the whole run: later pools are not filled, and clones made so far
            // stay in their pools.
            if (plat::Result<> made = pool->CreateItem(n); !made) {
                LogUtil::LogError(made.error());
                StopwatchHelper::StopStopwatch("StartLoadComponentPools");
                if (completion) completion(made.error());
                co_return;
            }
            created += n;
            if (created >= CREATE_OBJECT_MAX_COUNT_PER_FRAME) {
                co_await plat::nextFrame();
                ++frames;
                created = 0;
            }
        }
    }
    if (LogUtil::CanShowLog()) LogUtil::Log("StartLoadComponentPools,frameCount = " + std::to_string(frames));
    StopwatchHelper::StopStopwatch("StartLoadComponentPools");
    if (completion) completion({});
}

// The typed overload in the header calls this one and casts the result, so lookup and spawn errors
// are logged here and that overload adds just the wrong-type message.
plat::Component* ComponentPoolManager::SpawnComponent(const std::string& poolName) {
    if (poolName.empty()) {
        LogUtil::LogError("SpawnComponent error,poolName is empty!");
        return nullptr;
    }
    ComponentPool* pool = FindPool(poolName);
    if (!pool) {
        LogUtil::LogError("SpawnComponent error," + poolName + " is not exist in prefabPools");
        return nullptr;
    }
    plat::Result<plat::Component*> spawned = pool->Spawn();
    if (!spawned) {
        LogUtil::LogError(spawned.error());
        return nullptr;
    }
    return spawned.value();
}

// Lets the header's template report a failed cast without including the log header. The type text
// is what typeid gives, so its spelling depends on the compiler.
void ComponentPoolManager::logWrongType(const std::string& poolName, const char* type) {
    LogUtil::LogError("SpawnComponent error," + poolName + " is not Type " + type);
}

// The caller does not name a pool: each is asked in turn until one accepts the component. Null
// falls through to the same error as a component that no pool knows.
void ComponentPoolManager::DespawnComponent(plat::Component* component) {
    if (component) {
        for (const auto& [name, pool] : pools_) {
            if (pool->Despawn(*component)) return;
        }
    }
    LogUtil::LogError("DespawnComponent error," + (component ? component->typeName() : std::string("null")) +
                      " is not exist in all prefabPools swpawned list!");
}

// Runs over all pools in one call, with no per-frame limit, unlike loading and destroying.
void ComponentPoolManager::DespawnAllPool(bool force) {
    if (LogUtil::CanShowLog()) LogUtil::Log("DespawnAllPool!!!");
    StopwatchHelper::StartStopwatch("DespawnAllPool");
    for (const auto& [name, pool] : pools_) pool->DespawnAll(force);
    StopwatchHelper::StopStopwatch("DespawnAllPool");
}

void ComponentPoolManager::DestroyAllPool(PoolCompletion completion) {
    if (LogUtil::CanShowLog()) LogUtil::Log("DestroyAllPool!!!");
    // With no pools registered this list stays empty, and DestroyPools then logs and completes
    // with its error.
    std::vector<std::string> names;
    for (const auto& [name, pool] : pools_) names.push_back(name);
    DestroyPools(&names, std::move(completion));
}

// The task gets its own copy of the names, so the caller's list has to live only until this
// returns, as the local one in DestroyAllPool does.
void ComponentPoolManager::DestroyPools(const std::vector<std::string>* poolNames,
                                        PoolCompletion completion) {
    if (!poolNames || poolNames->empty()) {
        const std::string error = "DestroyPools error,poolNames is empty!";
        LogUtil::LogError(error);
        if (completion) completion(error);
        return;
    }
    (void)startTask(destroyTask(*poolNames, std::move(completion)));
}

plat::Task ComponentPoolManager::destroyTask(std::vector<std::string> names, PoolCompletion completion) {
    if (LogUtil::CanShowLog()) LogUtil::Log("StartDestroyPools!!!");
    StopwatchHelper::StartStopwatch("StartDestroyPools");
    // This copy keeps the pools alive once they are erased from pools_ below.
    Registry copy = pools_;
    for (const std::string& name : names) {
        // All names go before the first clone is destroyed, so no spawn can reach a half-emptied
        // pool during the waits, and a name can be registered anew meanwhile.
        std::erase_if(pools_, [&](const auto& p) { return p.first == name; });
    }
    int frames = 0;
    std::int32_t destroyed = 0;
    for (const std::string& name : names) {
        const auto it =
            std::find_if(copy.begin(), copy.end(), [&](const auto& p) { return p.first == name; });
        if (it == copy.end()) {
            LogUtil::LogError("StartDestroyPools error," + name + " is not exist in objectPools");
            continue;
        }
        std::shared_ptr<ComponentPool> pool = it->second;
        // Taking the entry out means a name listed twice is logged as missing the second time. The
        // local pointer keeps the pool alive through the waits.
        copy.erase(it);
        while (pool->GetAllItemCount() >= 1) {
            // The budget carries over here too: a pool of 45 loses 30, then 15 on the next frame,
            // which leaves 15 for the next pool in that same frame.
            const std::int32_t n =
                std::min(pool->GetAllItemCount(), DESTROY_OBJECT_MAX_COUNT_PER_FRAME - destroyed);
            pool->DestroyItem(n);
            destroyed += n;
            if (destroyed >= DESTROY_OBJECT_MAX_COUNT_PER_FRAME) {
                co_await plat::nextFrame();
                ++frames;
                destroyed = 0;
            }
        }
    }
    if (LogUtil::CanShowLog()) LogUtil::Log("StartDestroyPools,frameCount = " + std::to_string(frames));
    StopwatchHelper::StopStopwatch("StartDestroyPools");
    if (completion) completion({});
}

std::vector<plat::Component*> ComponentPoolManager::GetAllSpawnedComponents() const {
    std::vector<plat::Component*> all;
    // A starting size to avoid regrowth, not a limit.
    all.reserve(2000);
    for (const auto& [name, pool] : pools_) {
        for (const auto& c : pool->GetSpawnedPool()) {
            // A reference whose component is already gone gives null and is skipped, so the result
            // can be shorter than the spawned lists.
            if (plat::Component* live = c.get()) all.push_back(live);
        }
    }
    return all;
}

}  // namespace m3
