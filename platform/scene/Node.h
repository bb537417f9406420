#pragma once

// Node: a scene object. A node has a name, an own active flag, a parent, ordered children, a
// placement and components. It is active in the hierarchy when it and all its ancestors are active
// and it is in a loaded scene. A parent owns its children; a scene owns its roots.
//
// Nodes are made by Scene::createRoot, Node::createChild, SceneManager::createTemplate and
// SceneManager::instantiate. destroy() makes the subtree dead at once (every Ref to it reads dead,
// out of the update lists, its tasks stopped, lookups skip it) but changes neither its parent nor
// its active flag; the end-of-frame flush runs its onDisable/onDestroy hooks, detaches and frees it.

#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3::plat {

class Scene;

class Node final : public Object {
public:
    ~Node() override;
    Node(const Node&) = delete;

    // ---- Identity and activation ----
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }  // "MainCamera" marks the main camera
    void setTag(std::string tag);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);  // runs the subtree's onDisable or awake/onEnable hooks inside the call
    Scene& scene() const;         // the scene its root belongs to
    std::string path() const;     // "Root/Panel/Button", for logs

    // ---- Hierarchy ----
    Node* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    Node& child(std::size_t index) const {  // asserts index < childCount()
        assert(index < children_.size() && "child index out of range");
        return *children_[index];
    }
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);  // clamped to the last place; later siblings draw on top
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    bool isChildOf(const Node& ancestor) const;  // ancestor anywhere above, not itself
    Node& createChild(std::string name);         // appended as the last child, active

    // Moves under parent (null: a root of this node's scene), as the last child. Keeping the
    // world placement recomputes the local values; otherwise the local values stay. Refuses
    // (logs, returns false) to move a node under itself or its own descendant.
    bool setParent(Node* parent, bool worldPositionStays);

    // "a/b/c": each segment names a child byte for byte (case and blanks count), first match in
    // sibling order, inactive children included; "" is this node. find() is quiet; findOrLog()
    // logs an error naming this node and the missing segment.
    Node* find(std::string_view path) const;
    Node* findOrLog(std::string_view path) const;

    // ---- Placement ----
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // ---- Components ----
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        addComponent(std::move(component));
        return added;
    }
    Component& addComponent(std::unique_ptr<Component> component);  // awake/onEnable inside when active

    template <class T>
    T* getComponent() const {  // first in component order, subclasses match, destroying ones skipped
        for (const auto& c : components_) {
            if (c->isDestroying()) continue;
            if (T* t = castTo<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (c->isDestroying()) continue;
            if (T* t = castTo<T>(c.get())) found.push_back(t);
        }
        return found;
    }
    // The first T on this node or below (pre-order) / on this node or above; inactive nodes only
    // when asked. Destroying components are skipped.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& c : children_) {
            if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        collectInChildren(found, includeInactive);
        return found;
    }
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const {
        for (const Node* n = this; n; n = n->parent_) {
            if (!includeInactive && !n->activeInHierarchy_) continue;
            if (T* t = n->getComponent<T>()) return t;
        }
        return nullptr;
    }
    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t index) const {  // in the header: the frame's walks read every one
        assert(index < components_.size() && "component index out of range");
        return *components_[index];
    }

    // ---- Destruction ----
    void destroy();  // this node and its subtree: dead now, freed at the end of the frame

private:
    friend class Scene;

    template <class T>
    void collectInChildren(std::vector<T*>& found, bool includeInactive) const {
        std::vector<const Node*> pending{this};  // pre-order without recursion: trees may be deep
        while (!pending.empty()) {
            const Node& n = *pending.back();
            pending.pop_back();
            if (!includeInactive && !n.activeInHierarchy_) continue;
            for (T* t : n.getComponents<T>()) found.push_back(t);
            for (std::size_t i = n.children_.size(); i-- > 0;) pending.push_back(n.children_[i].get());
        }
    }
    friend class SceneManager;

    Node(std::string name);

    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
    mutable std::uint64_t placementNoted_ = 0;  // the scene's placement round it was queued in
};

}  // namespace m3::plat
