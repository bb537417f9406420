/*
 * Recycles clones of one prefab, identified by a component on each. A clone moves between free_,
 * where it is inactive, and spawned_, where it is in use, and should be in only one of them at a
 * time. Spawn takes from the free list and makes one clone when that is empty; Despawn and
 * DespawnAll bring clones back through OnDespawn. Both lists hold weak references, because clones
 * can be destroyed from outside, so an entry must be checked before use.
 */
#include "resources/ComponentPool.h"

#include "core/log/LogUtil.h"

#include "platform/Platform.h"

#include <algorithm>
#include <exception>

namespace m3 {

std::string ComponentPoolEntity::ToString() const {
    if (!LogUtil::CanShowLog()) return {};
    const plat::Node* prefab = PrefabTransform.get();
    return "\npoolName = " + (prefab ? prefab->name() : std::string()) +
           "\nPreloadCount = " + std::to_string(PreloadCount) + "\nComponentType = " + ComponentType.name +
           "\nIsStatic = " + (IsStatic ? "True" : "False") + "\n";
}

// Reserves room but makes no clones; preloading takes a call to CreateItem. capacity_ reads
// entry_, since the parameter has been moved from, so entry_ must be declared before it in the
// class.
ComponentPool::ComponentPool(ComponentPoolEntity entry, plat::Node& parent)
    : entry_(std::move(entry)), parent_(parent), capacity_(entry_.PreloadCount) {
    // A negative count becomes 0; converted to size_t unclamped, it would be a huge number and
    // reserve would throw.
    const auto room = static_cast<std::size_t>(std::max(capacity_, 0));
    free_.reserve(room);
    spawned_.reserve(room);
}

// Returns a component on an inactive clone that is in neither list yet; the caller has to store
// it.
plat::Result<plat::Component*> ComponentPool::DoCreateItem() {
    const plat::Node* prefab = entry_.PrefabTransform.get();
    if (!prefab)
        return plat::makeError("CreateItem failed,PrefabTransform is null.PoolName = " + entry_.PoolName);
    plat::Node* parent = parent_.get();
    plat::Node& clone = prefab->platform().scenes().instantiate(*prefab, parent);
    clone.setActive(false);
    if (entry_.ComponentType.empty()) {
        // The clone already sits under the pool's parent, so each failure from here on destroys it
        // instead of leaving a stray node.
        clone.destroy();
        return plat::makeError("CreateItem failed,ComponentType is null.PoolName = " + entry_.PoolName);
    }
    plat::Component* component = entry_.ComponentType.find(clone);
    if (!component) {
        clone.destroy();
        return plat::makeError("CreateItem failed,Has no component " + entry_.ComponentType.name +
                               ".PoolName = " + entry_.PoolName);
    }
    return component;
}

// Stops at the first failure and keeps what was made: if the third of five fails, two clones stay
// in the free list. A count of zero or less succeeds without doing anything.
plat::Result<> ComponentPool::CreateItem(std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        plat::Result<plat::Component*> made = DoCreateItem();
        if (!made) {
            LogUtil::LogError("CreateItem failed,PoolName = " + entry_.PoolName);
            return plat::makeError(made.error());
        }
        free_.emplace_back(*made.value());
    }
    return {};
}

// Takes from the back of the free list, so the clone returned last is reused first.
plat::Result<plat::Component*> ComponentPool::Spawn() {
    // Clones destroyed from outside are dropped rather than handed out.
    while (!free_.empty() && !free_.back().alive()) free_.pop_back();
    if (free_.empty()) {
        // Both lists sized at once, with room to spare: the copies come back later without
        // growing the free list, and the next few runs out add no more than their copies.
        const std::size_t room = static_cast<std::size_t>(std::max(capacity_, GetAllItemCount())) + 1;
        if (spawned_.capacity() < room || free_.capacity() < room) {
            // If room is 5 and spawned_ has capacity 4, both lists grow to 8; doubling keeps
            // reallocations rare when the pool runs out again and again.
            const std::size_t grown = std::max(room, 2 * spawned_.capacity());
            spawned_.reserve(grown);
            free_.reserve(grown);
        }
        if (plat::Result<> made = CreateItem(1); !made) return plat::makeError(made.error());
        // Raised only after the clone exists, so a failed creation leaves the capacity unchanged.
        ++capacity_;
        if (LogUtil::CanShowLog()) {
            const plat::Node* prefab = entry_.PrefabTransform.get();
            LogUtil::LogWarning("Spawn pool is run out, Create item. Pool name = " +
                                (prefab ? prefab->name() : entry_.PoolName));
        }
    }
    // Copied before the pop, which destroys the list's own element.
    plat::Ref<plat::Component> clone = free_.back();
    free_.pop_back();
    // Listed before activation, so any code the activation runs already finds the clone spawned
    // and can even return it.
    spawned_.push_back(clone);
    clone->node().setActive(true);
    return clone.get();
}

bool ComponentPool::IsSpawned(const plat::Component& component) const {
    return std::any_of(spawned_.begin(), spawned_.end(),
                       [&](const auto& r) { return r.get() == &component; });
}

bool ComponentPool::Despawn(plat::Component& component) {
    const auto it =
        std::find_if(spawned_.begin(), spawned_.end(), [&](const auto& r) { return r.get() == &component; });
    if (it != spawned_.end()) {
        // Erased before OnDespawn adds it to the free list, so the clone is never in both and
        // cannot be handed out twice.
        spawned_.erase(it);
        OnDespawn(component);
        return true;
    }
    // Returning a clone a second time is still reported as true; false means the component is not
    // one of this pool's.
    return std::any_of(free_.begin(), free_.end(), [&](const auto& r) { return r.get() == &component; });
}

// The caller must have taken the component out of spawned_ first. It goes back under the pool's
// parent because its user may have moved it elsewhere.
void ComponentPool::OnDespawn(plat::Component& component) {
    free_.emplace_back(component);
    component.node().setParent(parent_.get(), false);
    component.node().setActive(false);
}

void ComponentPool::DespawnAll(bool force) {
    if (entry_.IsStatic && !force) return;
    // Pops one at a time instead of iterating, so the loop stays valid if a deactivation changes
    // spawned_. Entries whose clone is gone are simply dropped.
    while (!spawned_.empty()) {
        plat::Ref<plat::Component> clone = spawned_.back();
        spawned_.pop_back();
        if (plat::Component* c = clone.get()) OnDespawn(*c);
    }
}

// Uses up free clones before touching those in use: a count of 3 with two free destroys both and
// then the clone spawned last. An entry whose clone is already gone still counts as one, and the
// loop ends early when both lists are empty.
void ComponentPool::DestroyItem(std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        plat::Ref<plat::Component> clone;
        if (!free_.empty()) {
            clone = free_.back();
            free_.pop_back();
        } else if (!spawned_.empty()) {
            clone = spawned_.back();
            spawned_.pop_back();
        } else {
            return;
        }
        DoDestroyItem(clone.get());
    }
}

void ComponentPool::DoDestroyItem(plat::Component* component) {
    // An exception from one destroy is logged here, so DestroyItem can go on with the remaining
    // clones.
    try {
        if (component) component->node().destroy();
    } catch (const std::exception& e) {
        LogUtil::LogError(std::string("PrefabPool_Component--DoDestroyItem error,ex = ") + e.what() + ".\n" +
                          std::to_string(free_.size()) + "--" + std::to_string(spawned_.size()));
    }
}

}  // namespace m3
