/*
 * Carries out a node's tree operations: path lookup, sibling order, activation and teardown. Work
 * that spans nodes goes to the scene manager reached through platform(), which is also told when a
 * tag or the sibling order changes. Roots have their siblings in the scene's roots_, other nodes
 * in the parent's children_, so the ordering code picks the list first.
 */
#include "platform/scene/Node.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <cassert>

namespace m3::plat {

namespace {

// Walks path from start; on a miss, missing receives the segment that matched no child.
const Node* walkPath(const Node& start, std::string_view path, std::string_view* missing) {
    if (path.empty()) return &start;
    const Node* current = &start;
    std::size_t pos = 0;
    while (true) {
        const std::size_t slash = path.find('/', pos);
        // Without a further slash the segment runs to the end. A trailing or doubled slash yields
        // an empty segment, which matches only a child with an empty name.
        const std::string_view segment =
            path.substr(pos, slash == std::string_view::npos ? slash : slash - pos);
        const Node* next = nullptr;
        for (std::size_t i = 0; i < current->childCount(); ++i) {
            const Node& c = current->child(i);
            // The first live match is final, with no backtracking: if two children are named "a"
            // and only the second holds "b", "a/b" is a miss.
            if (!c.isDestroying() && c.name() == segment) {
                next = &c;
                break;
            }
        }
        if (!next) {
            if (missing) *missing = segment;
            return nullptr;
        }
        current = next;
        if (slash == std::string_view::npos) return current;
        pos = slash + 1;
    }
}

}  // namespace

Node::Node(std::string name) : name_(std::move(name)), transform_(*this) {}

Node::~Node() {
    // Children first, in sibling order, each after its own subtree, as nested destructors would
    // free them, but without recursion: trees may be deep. A child whose children are gone frees
    // only its components.
    struct Level {
        // One entry per node on the current path down; next is the index of the child to visit
        // next.
        Node* node;
        std::size_t next;
    };
    std::vector<Level> pending{{this, 0}};
    while (!pending.empty()) {
        Level& top = pending.back();
        if (top.next < top.node->children_.size()) {
            std::unique_ptr<Node>& child = top.node->children_[top.next++];
            if (child && !child->children_.empty()) {
                // push_back may move the entries of pending, so top must not be used after it.
                pending.push_back({child.get(), 0});
            } else {
                child.reset();
            }
            continue;
        }
        pending.pop_back();
        // The parent's next has already moved on, so next - 1 is the child whose subtree was just
        // emptied. Its own destructor finds only null children and goes no deeper.
        if (!pending.empty()) pending.back().node->children_[pending.back().next - 1].reset();
    }
    children_.clear();
    components_.clear();
}

void Node::setActive(bool active) {
    // Setting the same value again runs no hooks.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    platform().scenes().refresh(*this);
}

void Node::setTag(std::string tag) {
    if (tag_ == tag) return;
    tag_ = std::move(tag);
    platform().scenes().touchStructure();  // the main camera may be another one now
}

Scene& Node::scene() const {
    // Only roots carry scene_, so the search climbs to the top first.
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    assert(root->scene_ && "a node outside every scene (only while instantiate builds a copy)");
    return *root->scene_;
}

std::string Node::path() const {
    std::string result = name_;
    for (const Node* p = parent_; p; p = p->parent_) result = p->name_ + "/" + result;
    return result;
}

std::size_t Node::siblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene().roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    // Zero also stands for "not in the list", so a caller that needs certainty must check the
    // slot, as setSiblingIndex does.
    return 0;
}

void Node::setSiblingIndex(std::size_t index) {
    auto& siblings = parent_ ? parent_->children_ : scene().roots_;
    const std::size_t from = siblingIndex();
    if (siblings.empty() || siblings[from].get() != this) return;
    const std::size_t to = std::min(index, siblings.size() - 1);
    if (from == to) return;
    // Ownership is taken out before the erase, which would otherwise free this node.
    std::unique_ptr<Node> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    // The index is the final place: moving A to 2 in A, B, C, D leaves B, C, D after the erase and
    // ends as B, C, A, D.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
    // The draw order below the parent changed.
    if (parent_) {
        platform().scenes().touchStructureAt(*parent_);
    } else {
        platform().scenes().touchStructure();
    }
}

void Node::setAsLastSibling() {
    const auto& siblings = parent_ ? parent_->children_ : scene().roots_;
    // On an empty list the subtraction wraps round, but setSiblingIndex returns before using the
    // index.
    setSiblingIndex(siblings.size() - 1);
}

bool Node::isChildOf(const Node& ancestor) const {
    for (const Node* p = parent_; p; p = p->parent_) {
        if (p == &ancestor) return true;
    }
    return false;
}

Node& Node::createChild(std::string name) {
    SceneManager& scenes = platform().scenes();
    std::unique_ptr<Node> made = scenes.makeNode(std::move(name));
    // Taken before the move, since made is null afterwards.
    Node& created = *made;
    scenes.adopt(*this, std::move(made));
    // A child made under a dying node is marked as dying too, before refresh handles it.
    if (isDestroying()) scenes.markDestroyed(created);
    scenes.refresh(created);
    return created;
}

bool Node::setParent(Node* parent, bool worldPositionStays) {
    return platform().scenes().setParent(*this, parent, worldPositionStays);
}

Node* Node::find(std::string_view path) const {
    return const_cast<Node*>(walkPath(*this, path, nullptr));
}

Node* Node::findOrLog(std::string_view path) const {
    // A view into path's characters, so it is copied into the message before the call ends.
    std::string_view missing;
    const Node* found = walkPath(*this, path, &missing);
    if (!found) {
        platform().log().error("find: no node '" + std::string(path) + "' under '" + this->path() +
                               "' (no child named '" + std::string(missing) + "')");
    }
    return const_cast<Node*>(found);
}

Component& Node::addComponent(std::unique_ptr<Component> component) {
    assert(component && !component->isRegistered() && "a component is added once, to one node");
    Component& added = *component;
    platform().scenes().attachComponent(*this, std::move(component));
    return added;
}

void Node::destroy() {
    platform().scenes().markDestroyed(*this);
}

}  // namespace m3::plat
