#pragma once

// Component: behaviour attached to a scene object. Subclass it and override the life-cycle hooks;
// the platform calls them in this order:
//
//   awake      once, when the component first is on an object active in the hierarchy (inside the
//              add when the object is already active)
//   onEnable   each time it becomes enabled and active in the hierarchy (right after awake)
//   start      once, in the start phase of the next frame, before its first update
//   fixedUpdate / update / lateUpdate   each frame while enabled and active, after start
//   onDisable  each time it stops being enabled and active, and before onDestroy
//   onDestroy  once, at the end of the frame it was destroyed in (only if it had awoken)
//
// An exception escaping a hook is caught at that hook, logged, and the frame goes on.
// Components that should survive instantiate() derive from Cloneable<Self> (below).

#include "platform/base/Object.h"
#include "platform/loop/Task.h"
#include "platform/scene/RefRemap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace m3::plat {

class Node;

// The kinds the frame's walks look for on every node (placement, canvases, drawing, hits). A kind
// class answers its bit from kinds() and names itself as KindClass, so looking one up is a bit
// test, not a dynamic_cast (castTo below); its subclasses answer the same bit.
namespace ComponentKind {
constexpr uint32_t RectTransform = 1u << 0;
constexpr uint32_t Canvas = 1u << 1;
constexpr uint32_t CanvasGroup = 1u << 2;
constexpr uint32_t Graphic = 1u << 3;
constexpr uint32_t Mask = 1u << 4;
constexpr uint32_t RectMask2D = 1u << 5;
constexpr uint32_t SpriteMask = 1u << 6;
constexpr uint32_t SortingGroup = 1u << 7;
constexpr uint32_t Renderer = 1u << 8;
constexpr uint32_t GraphicRaycaster = 1u << 9;
constexpr uint32_t CanvasScaler = 1u << 10;
constexpr uint32_t MeshEffect = 1u << 11;
constexpr uint32_t LayoutGroup = 1u << 12;
constexpr uint32_t ContentSizeFitter = 1u << 13;
constexpr uint32_t Camera = 1u << 14;
constexpr uint32_t ParticleRenderer = 1u << 15;
}  // namespace ComponentKind

class Component : public Object {
public:
    ~Component() override;

    virtual uint32_t kinds() const { return 0; }  // the ComponentKind bits it is

    Node& node() const;  // the object it is on; asserts it was added to one
    bool hasNode() const { return node_ != nullptr; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);    // hooks run only while the object is active in the hierarchy
    bool isActiveAndEnabled() const;  // enabled, on an active object, not destroying
    void destroy();                   // dead now (Refs read dead); removed and freed at the frame's end
    void destroyImmediate();          // onDisable/onDestroy now, removed and freed inside the call

    // Frame-stepped tasks owned by this component; they stop when it is destroyed or its object
    // is deactivated. Starting one while inactive logs and gives a stopped task.
    TaskHandle startTask(Task task, std::string name = {});
    void stopTasks(std::string_view name);  // every running task of this component with that name
    void stopAllTasks();

protected:
    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}  // settings only

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // A setting that changes what is drawn or hit, or in which order, changed (SceneManager::touch).
    void noteChange() const;
    // A setting that only moves the component's own place in the sort (a sorting order) changed
    // (SceneManager::touchOrderAt): the draw list walks its node again instead of the scene.
    void noteOrderChange() const;
    // A setting that only moves, resizes, clips or fades what its node and those below draw
    // changed (SceneManager::notePlacement): the listed entries are brought up to date in place.
    void notePlacementChange() const;

    // A copy for instantiate(), or null when this component cannot be copied (it is then left
    // out of the copy, with a warning). Cloneable<Self> implements it with the copy constructor.
    virtual std::unique_ptr<Component> clone() const { return nullptr; }
    // Called on a copy once the whole tree is copied: point references at the copies.
    virtual void remapReferences(const RefRemap& remap) { (void)remap; }

private:
    friend class SceneManager;
    friend class TaskScheduler;

    // The per-frame hooks. They are private here so an override cannot call these empty ones:
    // reaching one tells the frame loop the component has no such work, and it stops calling it.
    virtual void fixedUpdate();
    virtual void update();
    virtual void lateUpdate();
    void noFrameWork(int hook);

    static constexpr std::uint32_t kNoSlot = UINT32_MAX;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // onEnable ran without an onDisable after it
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyCalled_ = false;
    int ownedTasks_ = 0;
    std::size_t listIndex_ = 0;   // place in the creation-ordered list of every component
    std::uint64_t sequence_ = 0;  // creation order, the order the per-frame walks keep
    std::uint8_t noWork_ = 0;     // bit per hook found empty (fixedUpdate 1, update 2, lateUpdate 4)
    std::uint32_t hookSlot_[3] = {kNoSlot, kNoSlot, kNoSlot};  // place in each hook's walk list
    bool hookJoinedInWalk_[3] = {false, false, false};         // the place is in the walk's late joiners
    std::uint32_t liveSlot_ = kNoSlot;                         // place among the live looked-up kinds
};

// The component as a T, or null: a bit test for a kind class, else a dynamic_cast.
template <class T>
T* castTo(Component* c) {
    if constexpr (requires { typename T::KindClass; }) {
        if constexpr (std::is_same_v<typename T::KindClass, T>) {
            return (c->kinds() & T::kKind) != 0 ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    } else {
        return dynamic_cast<T*>(c);
    }
}

// Gives Derived a clone() through its copy constructor: class Spin : public Cloneable<Spin> {...};
template <class Derived, class Base = Component>
class Cloneable : public Base {
protected:
    using Base::Base;

    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace m3::plat
