/*
 * Drives components through awake, onEnable, start, the update hooks, onDisable and onDestroy, and
 * owns the active, kept and template scenes. Structural edits go through detach and adopt, then
 * refresh recomputes activity and calls the hooks that follow from it; start waits in a queue for
 * runStart. Destruction marks and queues, and flushDestroyed later runs the hooks and frees the
 * objects. Since a hook may destroy, create or move objects, refreshes and flushes hold Ref
 * handles, and the hook lists null a slot instead of closing the gap. Edits also bump revision
 * counters and queue the changed nodes for readers to take.
 */
#include "platform/scene/SceneManager.h"

#include "platform/app/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/loop/TaskScheduler.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <deque>
#include <exception>
#include <utility>

namespace m3::plat {

namespace {

constexpr std::size_t kPlacementRoom = 1024;

// The room a vector reaches when n items are added one by one (doubling from one).
std::size_t grownRoom(std::size_t n) {
    // The next power of two: 5 items give 8, and 8 items stay at 8. Zero is kept apart because
    // bit_ceil(0) is 1.
    return n == 0 ? 0 : std::bit_ceil(n);
}

// Destroy hooks may destroy more objects; past this many rounds in one flush the rest waits.
constexpr int kMaxFlushRounds = 64;

// Pre-order without recursion (trees may be deep): f(node) on the node, then on each child's
// subtree in sibling order.
template <class N, class F>
void eachInPreOrder(N& top, F&& f, std::vector<N*>& pending) {
    // Whatever the caller's vector held is dropped, but its room is reused.
    pending.clear();
    pending.push_back(&top);
    while (!pending.empty()) {
        N& n = *pending.back();
        pending.pop_back();
        // The children are read only after f returns, so f must leave the node alive, and it sees
        // each parent before any of its children.
        f(n);
        for (std::size_t i = n.childCount(); i-- > 0;) pending.push_back(&n.child(i));
    }
}
template <class N, class F>
void eachInPreOrder(N& top, F&& f) {
    std::vector<N*> pending;
    eachInPreOrder(top, f, pending);
}

// refresh()'s working lists, kept: pooled views are parented and shown every frame in play.
// One component list per nesting depth (a hook may activate another tree); a deque, so a deeper
// refresh adding one leaves the outer ones in place. The scene is main-thread only.
struct RefreshLists {
    std::deque<std::vector<Ref<Component>>> components;
    std::size_t depth = 0;
    std::vector<Node*> walk;
};
RefreshLists& refreshLists() {
    static thread_local RefreshLists lists;
    return lists;
}

void collectComponents(const Node& node, std::vector<Ref<Component>>& out) {
    eachInPreOrder(node, [&](const Node& n) {
        for (std::size_t i = 0; i < n.componentCount(); ++i) out.emplace_back(n.component(i));
    });
}

}  // namespace

SceneManager::SceneManager(Services& platform)
    : platform_(platform),
      active_(new Scene(*this, "Untitled", true)),
      kept_(new Scene(*this, "DontDestroyOnLoad", true)),
      templates_(new Scene(*this, "Templates", false)) {
    // Nodes moved in one frame: a board's pieces and their effects fit without growing in play.
    placementChanges_.reserve(kPlacementRoom);
}

SceneManager::~SceneManager() {
    // Does nothing if shutdown() has already run.
    shutdown();
}

// ---- Scenes ----

Node& SceneManager::createTemplate(std::string name) {
    // The template scene is not loaded, so the refresh inside createRoot finds the node inactive
    // and calls no hook.
    return templates_->createRoot(std::move(name));
}

void SceneManager::addScene(std::string name, std::function<void(Scene&)> build) {
    // A second builder under the same name replaces the first.
    sceneBuilders_[std::move(name)] = std::move(build);
}

Result<> SceneManager::load(std::string_view name) {
    if (sceneBuilders_.find(name) == sceneBuilders_.end()) {
        return makeError("load scene: no scene named '" + std::string(name) + "'");
    }
    // Only noted here; the swap happens in runPendingLoad(). A second load before then overwrites
    // the first, so the last name wins.
    pendingLoad_ = std::string(name);
    return {};
}

bool SceneManager::dontDestroyOnLoad(Node& root) {
    if (root.scene_ == kept_.get()) return true;
    if (root.parent_ || root.scene_ != active_.get() || root.isDestroying()) {
        platform_.log().warning("dontDestroyOnLoad: '" + root.path() +
                                "' is not a root of the active scene; it stays where it is");
        return false;
    }
    // No refresh is needed: both scenes are loaded, so the move changes no node's activity.
    adoptRoot(*kept_, detach(root));
    return true;
}

void SceneManager::runPendingLoad() {
    if (pendingLoad_.empty()) return;
    // Emptied before any hook or builder runs, so a load requested by one of them is kept for the
    // next call and not wiped at the end of this one.
    const std::string name = std::exchange(pendingLoad_, {});
    // Destroy hooks can add new roots to the scene being left, so marking and flushing repeat
    // until it is empty or the rounds run out.
    for (int round = 0; round < kMaxFlushRounds && !active_->roots_.empty(); ++round) {
        // Marking only flags and queues the nodes; the roots are removed by the flush, after this
        // loop over them has ended.
        for (const auto& root : active_->roots_) markDestroyed(*root);
        flushDestroyed();
    }
    if (!active_->roots_.empty()) {
        platform_.log().warning(
            "load scene: objects made while the old scene was destroyed are freed without hooks");
    }
    // The new scene takes its place before the old one is freed, so active_ never points at a
    // scene that is being torn down.
    std::unique_ptr<Scene> old = std::exchange(active_, std::unique_ptr<Scene>(new Scene(*this, name, true)));
    old.reset();
    touchStructure();  // what was left is gone without a detach
    // load() accepted the name only because it has a builder, so the result is used without a
    // test.
    const auto builder = sceneBuilders_.find(name);
    // If the builder throws, the new scene stays active with whatever was built up to that point.
    try {
        builder->second(*active_);
    } catch (const std::exception& e) {
        platform_.log().error("load scene '" + name + "': building it failed: " + e.what());
    } catch (...) {
        platform_.log().error("load scene '" + name + "': building it failed");
    }
}

// ---- Copies ----

Node& SceneManager::instantiate(const Node& original, Node* parent, bool worldPositionStays) {
    RefRemap remap;
    std::vector<Component*> copied;
    // A copy in the making is in no scene: its changes are queued as one, at its parent below.
    ++copying_;
    std::unique_ptr<Node> copy;
    try {
        copy = copyTree(original, remap, copied);
    } catch (...) {
        // Left raised, the counter would keep every later structural change out of the queue.
        --copying_;
        throw;
    }
    --copying_;
    // Waits until the whole tree is copied: the first component may refer to the last child, whose
    // copy enters the map only at the end.
    for (Component* c : copied) guarded(*c, "remapReferences", [&] { c->remapReferences(remap); });
    // Moving the unique_ptr moves ownership, not the node, so this reference stays valid below.
    Node& result = *copy;
    if (parent) {
        adopt(*parent, std::move(copy));
    } else {
        adoptRoot(*active_, std::move(copy));
    }
    // Applied after the copy has its parent. Without it the copy keeps the original's local values
    // and so lands at that offset from the new parent.
    if (worldPositionStays) {
        result.transform_.setPosition(original.transform_.position());
        result.transform_.setRotation(original.transform_.rotation());
        result.transform_.setLossyScale(original.transform_.lossyScale());
    }
    // A copy placed under a dying parent is marked too, before the refresh, so that its components
    // are neither awoken nor enabled.
    if (parent && parent->isDestroying()) markDestroyed(result);
    // First point at which the copy's hooks can run: the tree is complete, its references are
    // remapped and it has its place.
    refresh(result);
    return result;
}

std::unique_ptr<Node> SceneManager::copyTree(const Node& original, RefRemap& remap,
                                             std::vector<Component*>& copied) {
    // The copy is built detached (inactive), so no hook runs until the whole tree exists.
    std::unique_ptr<Node> node = makeNode(original.name_);
    // A copy is made while the board plays when a pool runs out: its lists are sized at once, to
    // the room they would have reached one by one (what is parented under a copy later fits there).
    node->components_.reserve(grownRoom(original.components_.size()));
    node->children_.reserve(grownRoom(original.children_.size()));
    node->activeSelf_ = original.activeSelf_;
    node->tag_ = original.tag_;
    node->transform_.copyLocalFrom(original.transform_);
    // Entered before the components and children, so the map holds the node by the time anything
    // below it is copied.
    remap.add(original, *node);
    for (const auto& component : original.components_) {
        // What is already marked for destruction is not copied, though it is still in the
        // original's lists until the next flush.
        if (component->isDestroying()) continue;
        std::unique_ptr<Component> copy = component->clone();
        if (!copy) {
            platform_.log().warning("instantiate '" + original.path() + "': " + component->typeName() +
                                    " cannot be copied; the copy goes without it");
            continue;
        }
        Component& added = *copy;
        // The node is still inactive, so the refresh inside attachComponent calls neither awake
        // nor onEnable.
        attachComponent(*node, std::move(copy));
        remap.add(*component, added);
        copied.push_back(&added);
    }
    for (const auto& child : original.children_) {
        if (child->isDestroying()) continue;
        adopt(*node, copyTree(*child, remap, copied));
    }
    return node;
}

// ---- Structure ----

std::unique_ptr<Node> SceneManager::makeNode(std::string name) {
    std::unique_ptr<Node> node(new Node(std::move(name)));
    node->registerIn(platform_, platform_.handles());
    return node;
}

void SceneManager::adopt(Node& parent, std::unique_ptr<Node> child) {
    child->parent_ = &parent;
    // Only roots carry a scene pointer; nodes below have null. Moving a root to another scene
    // therefore needs no walk over its subtree.
    child->scene_ = nullptr;
    child->transform_.markLayoutDirty();
    child->transform_.markWorldDirty();
    touchStructureAt(parent);
    parent.children_.push_back(std::move(child));
}

void SceneManager::reserveChildren(Node& parent, std::size_t count) {
    parent.children_.reserve(count);
}

void SceneManager::adoptRoot(Scene& scene, std::unique_ptr<Node> root) {
    root->parent_ = nullptr;
    root->scene_ = &scene;
    root->transform_.markLayoutDirty();
    root->transform_.markWorldDirty();
    // A root has no parent to queue, so the change is recorded as untracked.
    touchStructure();
    scene.roots_.push_back(std::move(root));
}

std::unique_ptr<Node> SceneManager::detach(Node& node, bool freeing) {
    // The node must have a parent or a scene. A node still being built has neither and cannot be
    // detached.
    auto& siblings = node.parent_ ? node.parent_->children_ : node.scene_->roots_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() != &node) continue;
        // Ownership passes to the caller: setParent hands it to a new owner, while flushDestroyed
        // drops it and so frees the whole subtree.
        std::unique_ptr<Node> owned = std::move(*it);
        // Erasing keeps the order of the remaining siblings, which the pre-order walks and
        // walksBefore() rely on.
        siblings.erase(it);
        Node* parent = node.parent_;
        node.parent_ = nullptr;
        node.scene_ = nullptr;
        node.transform_.markLayoutDirty();
        node.transform_.markWorldDirty();
        // A freed node must not stay queued, nor any node below it.
        if (parent && !freeing) {
            touchStructureAt(*parent);
        } else {
            touchStructure();
        }
        return owned;
    }
    assert(false && "a node is always in its parent's children or its scene's roots");
    return nullptr;
}

bool SceneManager::setParent(Node& node, Node* parent, bool worldPositionStays) {
    // A null parent is allowed and makes the node a root. Going under its own descendant would cut
    // the subtree loose as a ring that no scene owns.
    if (parent == &node || (parent && parent->isChildOf(node))) {
        platform_.log().error("setParent: '" + node.path() + "' cannot go under itself or its own child '" +
                              parent->path() + "'");
        return false;
    }
    // Read before the detach, while the old parent still counts towards the world values.
    const Vec3 position = node.transform_.position();
    const Quat rotation = node.transform_.rotation();
    const Vec3 scale = node.transform_.lossyScale();
    // Also read before the detach, which clears both the parent and the scene pointer; a node
    // moved out to the top becomes a root of the scene it was in.
    Scene& scene = node.scene();
    std::unique_ptr<Node> owned = detach(node);
    if (parent) {
        adopt(*parent, std::move(owned));
    } else {
        adoptRoot(scene, std::move(owned));
    }
    if (worldPositionStays) {
        node.transform_.setPosition(position);
        node.transform_.setRotation(rotation);
        node.transform_.setLossyScale(scale);
    }
    // Suppose a parent was destroyed and its child is then moved elsewhere: the parent's entry no
    // longer reaches the child. If an earlier entry does free it, the flush finds this handle
    // empty and passes on.
    if (node.isDestroying()) {
        // It may have left the subtree it was destroyed with; its own entry still frees it.
        destroyQueue_.push_back({Ref<Object>(node), true});
    } else if (parent && parent->isDestroying()) {
        // Marked before the refresh, so a live node that moves under a dying one gets no awake or
        // onEnable there.
        markDestroyed(node);
    }
    refresh(node);
    return true;
}

void SceneManager::attachComponent(Node& node, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.registerIn(platform_, platform_.handles());
    c.node_ = &node;
    // Remembering the position lets forget() clear the slot without a search.
    c.listIndex_ = components_.size();
    // Sequence numbers grow with creation and decide the order in which the update hooks are
    // called.
    c.sequence_ = nextSequence_++;
    components_.push_back(&c);
    node.components_.push_back(std::move(component));
    componentsChanged(node);
    if (node.isDestroying()) {
        // A component added to a dying node is marked at once and gets no awake or onEnable.
        markDestroyed(c);
        return;
    }
    refresh(c);
}

void SceneManager::forget(Component& component) {
    unlistHooks(component);
    if (component.listIndex_ < components_.size() && components_[component.listIndex_] == &component) {
        // Nulled, not erased, so the indexes held by the other components stay right.
        // flushDestroyed() closes the gaps later.
        components_[component.listIndex_] = nullptr;
        ++freedSinceCompact_;
    }
}

std::size_t SceneManager::componentCount() const {
    std::size_t n = 0;
    // Slots of freed components stay null until the list is compacted, so its size alone would
    // count too many.
    for (const Component* c : components_) n += c ? 1 : 0;
    return n;
}

// ---- Life cycle ----

template <class F>
void SceneManager::guarded(Component& component, const char* hook, F&& call) {
    // An exception ends only this one hook call: it is logged and swallowed, and the walk or
    // refresh goes on with the next component.
    try {
        call();
    } catch (const std::exception& e) {
        platform_.log().error(component.typeName() + "." + hook + " on '" +
                              (component.node_ ? component.node_->path() : std::string("?")) +
                              "' failed: " + e.what());
    } catch (...) {
        platform_.log().error(component.typeName() + "." + hook + " failed");
    }
}

void SceneManager::componentsChanged(Node& node, bool freeing) {
    node.transform_.markLayoutDirty();  // a canvas or rect added, removed or switched reshapes below
    if (freeing) {
        touchStructure();  // the walk's records may point at it
    } else {
        touchStructureAt(node);
    }
}

void SceneManager::touchStructure() {
    // The untracked case, where no single node can be named for the change. The queues hold raw
    // pointers that may now dangle, so both are emptied, and untrackedRevision_ records the
    // revision at which that happened.
    ++structureRevision_;
    ++revision_;
    untrackedRevision_ = revision_;
    structureChanges_.clear();
    if (!placementChanges_.empty()) {
        placementChanges_.clear();
        // A new round makes the marks on the dropped nodes stale, so notePlacement() can take them
        // again. With an empty list there is no mark of this round to undo.
        ++placementRound_;
    }
}

void SceneManager::touchStructureAt(const Node& top) {
    // A full queue is given up for one untracked change, which bounds its length.
    if (structureChanges_.size() >= kStructureQueueBound) {
        touchStructure();
        return;
    }
    ++structureRevision_;
    ++revision_;
    // The revisions still count, but a node of an unfinished copy is not queued; the copy's place
    // in its parent is queued once it is adopted.
    if (copying_ > 0) return;
    // Only the last entry is compared, which is cheap and catches runs: A, A, B, A is stored as A,
    // B, A.
    if (structureChanges_.empty() || structureChanges_.back() != &top) structureChanges_.push_back(&top);
}

void SceneManager::touchOrderAt(const Node& node) {
    // A copy in the making is queued with its root; anything else then is not placed.
    if (structureChanges_.size() >= kStructureQueueBound || copying_ > 0) {
        touch();
        return;
    }
    // structureRevision_ stays as it is, since no node was added, removed or moved; the node still
    // goes through the same queue.
    ++revision_;
    if (structureChanges_.empty() || structureChanges_.back() != &node) structureChanges_.push_back(&node);
}

void SceneManager::takeStructureChanges(std::vector<const Node*>& into) {
    // Copied, not swapped, so each list keeps its own room and a frame takes nothing from the heap.
    into.assign(structureChanges_.begin(), structureChanges_.end());
    structureChanges_.clear();
}

void SceneManager::notePlacement(const Node& node) {
    // A mark equal to the current round means the node is already listed, so many moves between
    // two takes add one entry.
    if (node.placementNoted_ == placementRound_) return;
    node.placementNoted_ = placementRound_;
    placementChanges_.push_back(&node);
}

void SceneManager::takePlacementChanges(std::vector<const Node*>& into) {
    into.clear();
    into.swap(placementChanges_);
    // The two lists trade places every frame: each keeps the larger room, so a peak grows one.
    if (placementChanges_.capacity() < into.capacity()) placementChanges_.reserve(into.capacity());
    // Makes all marks stale in one step, without visiting the nodes just handed out.
    ++placementRound_;
}

std::uint64_t SceneManager::layoutEpoch() {
    const Application& app = platform_.app();
    // The screen size is compared when the epoch is asked for. A new size may affect any layout,
    // so the change is recorded as untracked.
    if (app.screenWidth() != epochWidth_ || app.screenHeight() != epochHeight_) {
        epochWidth_ = app.screenWidth();
        epochHeight_ = app.screenHeight();
        ++layoutEpoch_;
        ++revision_;
        untrackedRevision_ = revision_;
    }
    return layoutEpoch_;
}

// Works in separate passes over the whole tree: stop tasks, onDisable, awake, onEnable. Every
// awake of the tree thus comes before the first onEnable made here. Each pass resolves its handles
// and tests the state again, because a hook of an earlier one may have freed, marked, moved or
// switched off any component in the list.
void SceneManager::refresh(Node& root) {
    touchStructureAt(root);
    // A node with neither parent nor scene, such as a copy in the making, counts as inactive.
    const bool parentActive =
        root.parent_ ? root.parent_->activeInHierarchy_ : (root.scene_ && root.scene_->loaded_);
    RefreshLists& lists = refreshLists();
    if (lists.components.size() <= lists.depth) lists.components.emplace_back();
    std::vector<Ref<Component>>& components = lists.components[lists.depth];
    components.clear();
    // Clears the list and lowers the depth when refresh ends. The depth is raised before the first
    // hook, so a refresh called from a hook takes the next list and not this one.
    struct Depth {
        std::size_t& depth;
        std::vector<Ref<Component>>& list;
        ~Depth() {
            list.clear();
            --depth;
        }
    } depth{++lists.depth, components};
    // The walk calls no hooks and is over before the first one runs, so a single shared walk list
    // is enough for all depths.
    eachInPreOrder(
        root,
        [&](Node& node) {
            // Parents are visited first, so the parent's flag is already the new one. With the
            // root switched off, a child whose activeSelf_ is true still comes out inactive.
            const bool above = &node == &root ? parentActive : node.parent_->activeInHierarchy_;
            node.activeInHierarchy_ = above && node.activeSelf_;
            for (const auto& c : node.components_) components.emplace_back(*c);
        },
        lists.walk);

    for (const Ref<Component>& ref : components) {
        Component* c = ref.unfreed();
        // Tasks depend on the node alone: a component that is merely disabled on an active node
        // keeps its tasks.
        if (c && c->ownedTasks_ > 0 && !c->node_->activeInHierarchy_) platform_.tasks().stopAll(*c);
    }
    for (const Ref<Component>& ref : components) {
        Component* c = ref.unfreed();
        // enableCalled_ pairs the two hooks: onDisable goes only to components that were given
        // onEnable. Dying components are not left out here.
        if (c && c->enableCalled_ && !(c->enabled_ && c->node_->activeInHierarchy_)) {
            // Cleared before the call, so a refresh started from within onDisable does not call it
            // again.
            c->enableCalled_ = false;
            unlistHooks(*c);
            guarded(*c, "onDisable", [c] { c->onDisable(); });
        }
    }
    for (const Ref<Component>& ref : components) {
        Component* c = ref.unfreed();
        // Awake asks for an active node but not for enabled_: a disabled component is awoken and
        // gets its onEnable when it is switched on.
        if (c && !c->isDestroying() && !c->awoken_ && c->node_->activeInHierarchy_) {
            c->awoken_ = true;
            guarded(*c, "awake", [c] { c->awake(); });
        }
    }
    for (const Ref<Component>& ref : components) {
        Component* c = ref.unfreed();
        if (c && !c->isDestroying() && c->awoken_ && !c->enableCalled_ && c->enabled_ &&
            c->node_->activeInHierarchy_) {
            c->enableCalled_ = true;
            // Listed before onEnable, so a component that disables itself in that hook is properly
            // taken off again.
            listHooks(*c);
            // Start runs once in a component's life, and startQueued_ keeps it from being queued
            // twice when it is switched off and on before runStart().
            if (!c->started_ && !c->startQueued_) {
                c->startQueued_ = true;
                startQueue_.push_back(ref);
            }
            guarded(*c, "onEnable", [c] { c->onEnable(); });
        }
    }
}

void SceneManager::refresh(Component& component) {
    Component* c = &component;
    if (c->node_) componentsChanged(*c->node_);
    // Taken before any hook runs, since awake may free the component and leave the raw pointer
    // dangling.
    const Ref<Component> ref(component);
    if (c->enableCalled_ && !(c->enabled_ && c->node_->activeInHierarchy_)) {
        c->enableCalled_ = false;
        unlistHooks(*c);
        guarded(*c, "onDisable", [c] { c->onDisable(); });
        // Nothing is read after onDisable, which may have freed the component.
        return;
    }
    if (c->isDestroying()) return;
    if (!c->awoken_ && c->node_->activeInHierarchy_) {
        c->awoken_ = true;
        guarded(*c, "awake", [c] { c->awake(); });
    }
    // The handle is tested first; only if the component still exists may its flags be read.
    if (!ref.alive() || c->isDestroying()) return;
    // All conditions are read afresh: awake may have disabled the component, or a nested refresh
    // may already have enabled it.
    if (c->awoken_ && !c->enableCalled_ && c->enabled_ && c->node_->activeInHierarchy_) {
        c->enableCalled_ = true;
        listHooks(*c);
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.push_back(ref);
        }
        guarded(*c, "onEnable", [c] { c->onEnable(); });
    }
}

void SceneManager::runStart() {
    startBatch_.clear();
    // Swapped out, so components enabled by a start hook go into the other list and wait for the
    // next run.
    std::swap(startBatch_, startQueue_);
    for (const Ref<Component>& ref : startBatch_) {
        Component* c = ref.unfreed();
        if (!c) continue;
        // Cleared before the activity test, or a component found inactive could never be queued
        // again.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again when next enabled
        c->started_ = true;
        guarded(*c, "start", [c] { c->start(); });
    }
    startBatch_.clear();
}

void SceneManager::listHooks(Component& c) {
    if (c.liveSlot_ == Component::kNoSlot && (c.kinds() & kLiveKinds) != 0) {
        c.liveSlot_ = static_cast<std::uint32_t>(live_.size());
        live_.push_back(&c);
    }
    for (int k = 0; k < 3; ++k) {
        // A set bit k in noWork_ keeps the component out of list k, so a value of 0b101 leaves it
        // only in list 1. A component that already has a slot is not added twice.
        if ((c.noWork_ & (1u << k)) != 0 || c.hookSlot_[k] != Component::kNoSlot) continue;
        HookList& h = hooks_[k];
        // Joining a list under a walk would move what the walk reads; joiners wait beside it.
        std::vector<Component*>& into = h.walking > 0 ? h.joined : h.list;
        bool& unsorted = h.walking > 0 ? h.joinedUnsorted : h.unsorted;
        // New components arrive in creation order, but an older one switched on again breaks it:
        // after 4 and 9, adding 6 finds 9 > 6 and flags the list for sorting.
        if (!into.empty() && into.back() && into.back()->sequence_ > c.sequence_) unsorted = true;
        if (!into.empty() && !into.back()) unsorted = true;  // holes hide the order: sort to be sure
        // The slot and the flag for which list it belongs to let unlistHook() find the entry
        // without a search.
        c.hookSlot_[k] = static_cast<std::uint32_t>(into.size());
        c.hookJoinedInWalk_[k] = h.walking > 0;
        // Out of room: grown at once to every component twice (the listed ones and the holes of
        // those that left since the last walk), so pooled copies enabled in play do not grow it
        // again and again; the walk reads the joiners by index, so moving them is safe.
        if (into.size() == into.capacity())
            into.reserve(std::max(2 * into.capacity(), 2 * components_.capacity()));
        into.push_back(&c);
    }
}

void SceneManager::unlistHooks(Component& c) {
    for (int k = 0; k < 3; ++k) unlistHook(c, k);
    unlistLive(c);
}

void SceneManager::unlistLive(Component& c) {
    const std::uint32_t slot = c.liveSlot_;
    if (slot == Component::kNoSlot) return;
    c.liveSlot_ = Component::kNoSlot;
    // Cleared only if the slot really holds this component, so another one's entry is not removed
    // by mistake.
    if (slot >= live_.size() || live_[slot] != &c) return;
    // The last one takes its place: the list has no order to keep.
    Component* last = live_.back();
    live_.pop_back();
    if (last == &c) return;
    // Removing slot 1 of five moves the component from slot 4 into slot 1, and its own record must
    // follow or its later removal would miss it.
    live_[slot] = last;
    last->liveSlot_ = slot;
}

// Tells whether a comes before b in a pre-order walk of the scenes. It lifts the deeper node to
// the other's depth, then climbs with both until they are siblings, and lets the sibling order
// decide.
bool SceneManager::walksBefore(const Node& a, const Node& b) const {
    if (&a == &b) return false;
    const auto depthOf = [](const Node* n) {
        std::size_t d = 0;
        for (; n->parent_; n = n->parent_) ++d;
        return d;
    };
    const Node* x = &a;
    const Node* y = &b;
    std::size_t dx = depthOf(x);
    std::size_t dy = depthOf(y);
    // With depths 5 and 3, x climbs two parents and y stays; only one of the two loops does
    // anything.
    for (; dx > dy; --dx) x = x->parent_;
    for (; dy > dx; --dy) y = y->parent_;
    // Meeting here means one was an ancestor of the other. If x is still a, it was a that did not
    // climb, so a is the holder.
    if (x == y) return x == &a;  // one holds the other: the holder comes first
    // In separate trees both climbs end at roots, whose parents are equally null, so the loop
    // stops there too.
    while (x->parent_ != y->parent_) {
        x = x->parent_;
        y = y->parent_;
    }
    const std::vector<std::unique_ptr<Node>>* siblings = nullptr;
    if (x->parent_) {
        siblings = &x->parent_->children_;
    } else if (x->scene_ != y->scene_) {
        const auto rank = [this](const Scene* s) {
            // The active scene comes first, then the kept one, then anything else.
            return s == active_.get() ? 0 : s == kept_.get() ? 1 : 2;
        };
        return rank(x->scene_) < rank(y->scene_);
    } else if (x->scene_) {
        siblings = &x->scene_->roots_;
    }
    // Two roots without a scene have no order, so neither comes before the other.
    if (!siblings) return false;
    for (const std::unique_ptr<Node>& n : *siblings) {
        if (n.get() == x) return true;
        if (n.get() == y) return false;
    }
    return false;
}

bool SceneManager::walksBefore(const Component& a, const Component& b) const {
    // A component without a node comes before nothing; on the same node creation order decides.
    if (a.node_ != b.node_) return a.node_ && b.node_ && walksBefore(*a.node_, *b.node_);
    return a.sequence_ < b.sequence_;
}

void SceneManager::unlistHook(Component& c, int k) {
    const std::uint32_t slot = c.hookSlot_[k];
    if (slot == Component::kNoSlot) return;
    HookList& h = hooks_[k];
    std::vector<Component*>& from = c.hookJoinedInWalk_[k] ? h.joined : h.list;
    if (slot < from.size() && from[slot] == &c) {
        // Left as a hole, because a walk in progress reads by index and closing the gap would make
        // it skip the next component.
        from[slot] = nullptr;
        // Holes among the joiners are not counted: tidy() empties that list completely whenever it
        // holds anything.
        if (!c.hookJoinedInWalk_[k]) ++h.holes;
    }
    c.hookSlot_[k] = Component::kNoSlot;
    c.hookJoinedInWalk_[k] = false;
}

// Closes the holes, takes in the joiners and restores creation order. It moves entries, so it may
// run only when no walk is reading this list.
void SceneManager::tidy(HookList& h, int k) {
    if (h.joined.empty() && h.holes == 0 && !h.unsorted) return;
    std::size_t kept = 0;
    for (Component* c : h.list) {
        // Compacts in place: a, null, b becomes a, b. The write position never passes the read
        // position.
        if (c) h.list[kept++] = c;
    }
    h.list.resize(kept);
    for (Component* c : h.joined) {
        if (!c) continue;
        // Each joiner is compared with the entry before it, so disorder among the joiners is
        // caught here too and joinedUnsorted need not be looked at.
        if (!h.list.empty() && h.list.back()->sequence_ > c->sequence_) h.unsorted = true;
        h.list.push_back(c);
    }
    h.joined.clear();
    h.joinedUnsorted = false;
    if (h.unsorted) {
        std::sort(h.list.begin(), h.list.end(),
                  [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; });
    }
    // Every entry may have moved, and former joiners now live in the main list, so slots and flags
    // are written anew.
    for (std::size_t i = 0; i < h.list.size(); ++i) {
        h.list[i]->hookSlot_[k] = static_cast<std::uint32_t>(i);
        h.list[i]->hookJoinedInWalk_[k] = false;
    }
    h.holes = 0;
    h.unsorted = false;
}

void SceneManager::visit(Component& component, Hook hook) {
    Component* c = &component;
    // Checked at the moment of the call, since an earlier hook of the same walk may have changed
    // any of these. An enabled component is passed over until runStart() has started it.
    if (!c->started_ || !c->enabled_ || c->isDestroying() || !c->node_->activeInHierarchy_) return;
    switch (hook) {
        case Hook::FixedUpdate: guarded(*c, "fixedUpdate", [c] { c->fixedUpdate(); }); break;
        case Hook::Update: guarded(*c, "update", [c] { c->update(); }); break;
        case Hook::LateUpdate: guarded(*c, "lateUpdate", [c] { c->lateUpdate(); }); break;
    }
}

void SceneManager::runHook(Hook hook) {
    const int k = static_cast<int>(hook);
    HookList& h = hooks_[k];
    // A walk nested in another for the same hook must not tidy, as the outer one holds indexes
    // into both lists.
    if (h.walking == 0) tidy(h, k);
    ++walking_;
    ++h.walking;
    // A merge of the list (in creation order) with the components that join during the walk:
    // a joiner is visited when its turn is still to come (its sequence past the last visited).
    std::uint64_t last = 0;
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        while (i < h.list.size() && !h.list[i]) ++i;
        // Only the part from j on is sorted, because what lies before it has been passed. A nested
        // walk leaves the order alone, since the outer walk's index into the joiners would then
        // point at the wrong one.
        if (h.joinedUnsorted && h.walking == 1) {
            std::sort(h.joined.begin() + static_cast<std::ptrdiff_t>(j), h.joined.end(),
                      [](const Component* a, const Component* b) {
                          if (!a || !b) return b != nullptr;  // holes first: passed over at once
                          return a->sequence_ < b->sequence_;
                      });
            // Sorting moved the joiners, so their recorded slots have to follow or unlistHook()
            // would miss them.
            for (std::size_t m = j; m < h.joined.size(); ++m) {
                if (h.joined[m]) h.joined[m]->hookSlot_[k] = static_cast<std::uint32_t>(m);
            }
            h.joinedUnsorted = false;
        }
        while (j < h.joined.size() && (!h.joined[j] || h.joined[j]->sequence_ <= last)) ++j;
        Component* a = i < h.list.size() ? h.list[i] : nullptr;
        Component* b = j < h.joined.size() ? h.joined[j] : nullptr;
        if (!a && !b) break;
        Component* next = nullptr;
        // Take a list of 2, 5, 9 where the hook of 5 enables 3 and 7. Joiner 3 is not past 5 and
        // waits for the next walk; 7 is visited before 9.
        if (a && (!b || a->sequence_ < b->sequence_)) {
            next = a;
            ++i;
        } else {
            next = b;
            ++j;
        }
        // Read before the visit, since the hook may free the component.
        last = next->sequence_;
        visit(*next, hook);
    }
    --h.walking;
    // Counts the walks of all hooks together, while h.walking counts this hook's only;
    // flushDestroyed() holds back its compaction until this one is zero.
    --walking_;
    if (h.walking == 0) tidy(h, k);
}

void SceneManager::runFixedUpdate() {
    runHook(Hook::FixedUpdate);
}
void SceneManager::runUpdate() {
    runHook(Hook::Update);
}
void SceneManager::runLateUpdate() {
    runHook(Hook::LateUpdate);
}

// ---- Destruction ----

void SceneManager::markDestroyed(Node& node) {
    // Already marked, so it is queued itself or was marked together with a node above it.
    if (node.isDestroying()) return;
    node.transform_.markLayoutDirty();
    touchStructureAt(node);  // freed later, by an untracked change
    eachInPreOrder(node, [&](Node& n) {
        // The whole subtree counts as dying at once and leaves the update lists, while onDisable
        // and onDestroy wait for the flush.
        n.markDestroying();
        for (const auto& c : n.components_) {
            c->markDestroying();
            unlistHooks(*c);
            if (c->ownedTasks_ > 0) platform_.tasks().stopAll(*c);
        }
    });
    // One entry for the top is enough: the flush collects the components of the subtree from it.
    destroyQueue_.push_back({Ref<Object>(node), true});
}

void SceneManager::markDestroyed(Component& component) {
    if (component.isDestroying()) return;
    component.markDestroying();
    unlistHooks(component);
    if (component.node_) componentsChanged(*component.node_);
    if (component.ownedTasks_ > 0) platform_.tasks().stopAll(component);
    // The false tells the flush that the target is a component, which decides the cast made there.
    destroyQueue_.push_back({Ref<Object>(component), false});
}

void SceneManager::destroyImmediate(Component& component) {
    if (!component.node_) return;
    const std::vector<Ref<Component>> one{Ref<Component>(component)};
    // This also queues an entry, which the next flush skips because its handle no longer resolves.
    // If the component was already marked, the call does nothing and its hooks still run below.
    markDestroyed(component);
    runDestroyHooks(one);
    Component* c = one.front().unfreed();
    if (!c) return;  // its own hooks freed it
    auto& owned = c->node_->components_;
    for (auto it = owned.begin(); it != owned.end(); ++it) {
        if (it->get() == c) {
            // Held until the end of the block, because c is still read after its slot is erased.
            std::unique_ptr<Component> freed = std::move(*it);
            owned.erase(it);
            componentsChanged(*c->node_, true);
            break;
        }
    }
}

// Two passes, so every onDisable in the list comes before the first onDestroy, and a hook can
// still reach components that have not been given their onDestroy.
void SceneManager::runDestroyHooks(const std::vector<Ref<Component>>& components) {
    for (const Ref<Component>& ref : components) {
        Component* c = ref.unfreed();
        if (c && c->enableCalled_) {
            c->enableCalled_ = false;
            unlistHooks(*c);
            guarded(*c, "onDisable", [c] { c->onDisable(); });
        }
    }
    for (const Ref<Component>& ref : components) {
        Component* c = ref.unfreed();
        // A component that was never awoken gets no onDestroy. destroyCalled_ prevents a second
        // call when the hooks run again for the same component.
        if (c && c->awoken_ && !c->destroyCalled_) {
            c->destroyCalled_ = true;
            guarded(*c, "onDestroy", [c] { c->onDestroy(); });
        }
    }
}

void SceneManager::flushDestroyed() {
    if (flushing_) return;  // a destroy hook asked for a flush: the running one picks its work up
    flushing_ = true;
    std::vector<Ref<Component>> components;
    for (int round = 0; !destroyQueue_.empty(); ++round) {
        if (round == kMaxFlushRounds) {
            platform_.log().error(
                "destroy: hooks keep destroying more objects; the rest waits for the next flush");
            break;
        }
        destroyBatch_.clear();
        // Objects destroyed by the hooks below go into the other list and form the next round, so
        // this batch does not change while it is read.
        std::swap(destroyBatch_, destroyQueue_);
        for (const DestroyEntry& entry : destroyBatch_) {
            Object* target = entry.target.unfreed();
            if (!target) continue;  // freed with a subtree earlier in this flush
            components.clear();
            if (entry.isNode) {
                // The entry's isNode flag vouches for the cast, as it is set where the object is
                // queued.
                Node& node = static_cast<Node&>(*target);
                collectComponents(node, components);
                runDestroyHooks(components);
                if (entry.target.unfreed()) detach(node, true).reset();  // not freed by its own hooks
            } else {
                Component& component = static_cast<Component&>(*target);
                components.emplace_back(component);
                runDestroyHooks(components);
                // The hooks may have freed the component, so the handle is tested again before its
                // node is touched.
                if (!entry.target.unfreed()) continue;
                auto& owned = component.node_->components_;
                for (auto it = owned.begin(); it != owned.end(); ++it) {
                    if (it->get() == &component) {
                        std::unique_ptr<Component> freed = std::move(*it);
                        owned.erase(it);
                        componentsChanged(*component.node_, true);
                        break;
                    }
                }
            }
        }
        destroyBatch_.clear();
    }
    flushing_ = false;
    // Closes the gaps left by forget() and renumbers the rest: in a, null, c the index of c goes
    // from 2 to 1. It waits while a hook walk is running.
    if (walking_ == 0 && freedSinceCompact_ > 0) {
        std::size_t kept = 0;
        for (Component* c : components_) {
            if (!c) continue;
            c->listIndex_ = kept;
            components_[kept++] = c;
        }
        components_.resize(kept);
        freedSinceCompact_ = 0;
    }
}

void SceneManager::shutdown() {
    if (shutDown_) return;
    // Set first, so a call made by a destroy hook, or later by the destructor, returns at once.
    shutDown_ = true;
    pendingLoad_.clear();
    for (Scene* scene : {active_.get(), kept_.get(), templates_.get()}) {
        for (const auto& root : scene->roots_) markDestroyed(*root);
    }
    flushDestroyed();
    // Anything a destroy hook made on the way out goes without hooks.
    for (Scene* scene : {active_.get(), kept_.get(), templates_.get()}) scene->roots_.clear();
    // Empties the queues of raw node pointers, as the nodes they named are gone.
    touchStructure();
    // May still hold entries if the flush stopped at its limit of rounds.
    destroyQueue_.clear();
    startQueue_.clear();
}

}  // namespace m3::plat
