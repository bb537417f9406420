/*
 * Looks up and creates the root objects of a scene. Creation goes through the manager, which makes
 * the node, appends it to the roots and then refreshes it; lookup searches each root's tree in
 * turn and stops at the first match.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"

#include <cassert>
#include <utility>
#include <vector>

namespace m3::plat {

namespace {
// Depth-first without recursion: trees may be deep.
Node* findActive(Node& top, std::string_view name) {
    std::vector<Node*> pending{&top};
    while (!pending.empty()) {
        Node& node = *pending.back();
        pending.pop_back();
        // The children are not pushed, so a skipped node takes its whole subtree out of the
        // search.
        if (!node.activeInHierarchy() || node.isDestroying()) continue;
        if (node.name() == name) return &node;
        for (std::size_t i = node.childCount(); i-- > 0;) pending.push_back(&node.child(i));
    }
    return nullptr;
}
}  // namespace

Scene::Scene(SceneManager& manager, std::string name, bool loaded)
    : manager_(manager), name_(std::move(name)), loaded_(loaded) {}

Scene::~Scene() = default;

Node& Scene::root(std::size_t index) const {
    assert(index < roots_.size() && "root index out of range");
    return *roots_[index];
}

Node& Scene::createRoot(std::string name) {
    std::unique_ptr<Node> made = manager_.makeNode(std::move(name));
    Node& created = *made;
    manager_.adoptRoot(*this, std::move(made));
    // Must follow the adoption: the refresh reads the root's scene to decide whether it is active.
    manager_.refresh(created);
    return created;
}

Node* Scene::findByName(std::string_view name) const {
    for (const auto& root : roots_) {
        if (Node* found = findActive(*root, name)) return found;
    }
    return nullptr;
}

}  // namespace m3::plat
