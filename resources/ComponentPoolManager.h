#pragma once

// ComponentPoolManager: the named component pools. Pools are pre-warmed over frames, at most
// CREATE_OBJECT_MAX_COUNT_PER_FRAME clones a frame across pools, and destroyed over frames, at
// most DESTROY_OBJECT_MAX_COUNT_PER_FRAME a frame; a static pool keeps its spawned clones when
// all pools are emptied without force. Free clones live under "ComponentPoolRoot".
//
// Every pre-warm and destruction reports its end through its completion, with an error text
// when it could not run or a clone could not be made (empty when all went well).

#include "resources/ComponentPool.h"

#include "core/app/SingletonBehaviour.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace m3 {

using PoolCompletion = std::function<void(const std::string& error)>;

class ComponentPoolManager : public SingletonBehaviour<ComponentPoolManager> {
public:
    static constexpr std::int32_t CREATE_OBJECT_MAX_COUNT_PER_FRAME = 100;
    static constexpr std::int32_t DESTROY_OBJECT_MAX_COUNT_PER_FRAME = 30;

    void AddComponentPool(const std::string& poolName, plat::Node* prefab, std::int32_t preloadCount,
                          ComponentKind componentType, bool isStatic);
    void LoadComponentPools(PoolCompletion completion = {});
    plat::Component* SpawnComponent(const std::string& poolName);
    template <class T>
    T* SpawnComponent(const std::string& poolName) {
        plat::Component* c = SpawnComponent(poolName);
        if (!c) return nullptr;
        T* typed = dynamic_cast<T*>(c);
        if (!typed) logWrongType(poolName, typeid(T).name());
        return typed;
    }
    void DespawnComponent(plat::Component* component);
    void DespawnAllPool(bool force);
    void DestroyAllPool(PoolCompletion completion = {});
    void DestroyPools(const std::vector<std::string>* poolNames, PoolCompletion completion = {});
    std::vector<plat::Component*> GetAllSpawnedComponents() const;

    ComponentPool* FindPool(const std::string& name) const;
    std::size_t PoolCount() const { return pools_.size(); }
    plat::Node* ComponentPoolRoot() const { return root_.get(); }

protected:
    void awake() override;

private:
    using Registry = std::vector<std::pair<std::string, std::shared_ptr<ComponentPool>>>;
    plat::Task loadTask(Registry pools, PoolCompletion completion);
    plat::Task destroyTask(std::vector<std::string> names, PoolCompletion completion);
    void logWrongType(const std::string& poolName, const char* type);

    Registry pools_;  // insertion order
    plat::Ref<plat::Node> root_;
};

}  // namespace m3
