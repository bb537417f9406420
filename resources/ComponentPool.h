#pragma once

// ComponentPool: clones of one template object, each handed out as a component of one kind.
// Free clones are inactive under the pool's parent and reused last in, first out; a spawn that
// finds none free makes one more and raises the capacity. A clone is free or spawned, never both.

#include "platform/base/Ref.h"
#include "platform/base/Result.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace m3 {

// A component class as a value: its name and how to find it on an object.
struct ComponentKind {
    std::string name;
    std::function<plat::Component*(plat::Node&)> find;

    template <class T>
    static ComponentKind of(std::string name) {
        return {std::move(name), [](plat::Node& node) -> plat::Component* { return node.getComponent<T>(); }};
    }
    bool empty() const { return !find; }
};

struct ComponentPoolEntity {
    std::string PoolName;
    plat::Ref<plat::Node> PrefabTransform;
    std::int32_t PreloadCount = 0;
    ComponentKind ComponentType;
    bool IsStatic = false;
    std::string ToString() const;
};

class ComponentPool {
public:
    ComponentPool(ComponentPoolEntity entry, plat::Node& parent);

    std::int32_t Capacity() const { return capacity_; }
    const ComponentPoolEntity& Entry() const { return entry_; }

    plat::Result<plat::Component*> DoCreateItem();
    plat::Result<> CreateItem(std::int32_t count);  // stops at the first clone that cannot be made
    plat::Result<plat::Component*> Spawn();
    std::int32_t GetCanSpawnCount() const { return static_cast<std::int32_t>(free_.size()); }
    bool IsSpawned(const plat::Component& component) const;
    const std::vector<plat::Ref<plat::Component>>& GetSpawnedPool() const { return spawned_; }
    bool Despawn(plat::Component& component);
    void OnDespawn(plat::Component& component);
    void DespawnAll(bool force);
    void DespawnAll() { DespawnAll(false); }
    void DestroyItem(std::int32_t count);
    void DoDestroyItem(plat::Component* component);
    std::int32_t GetAllItemCount() const { return static_cast<std::int32_t>(free_.size() + spawned_.size()); }

private:
    ComponentPoolEntity entry_;
    plat::Ref<plat::Node> parent_;
    std::int32_t capacity_;
    std::vector<plat::Ref<plat::Component>> free_;     // a stack: the back is the most recently freed
    std::vector<plat::Ref<plat::Component>> spawned_;  // hand-out order
};

}  // namespace m3
