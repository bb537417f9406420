#pragma once

// SceneManager: the scenes and the life cycle of every scene object and component.
//
// It holds three scenes: the active one, the kept one (roots marked don't-destroy-on-load, which
// survive a scene change) and the template store (never loaded: its nodes are copy sources that
// run no hooks). Components sit in one creation-ordered list that the update phases walk.
//
// Hook order of one change (setActive, setEnabled, setParent, addComponent, instantiate), over
// the affected subtree in pre-order (parent first, siblings in order):
//   1. onDisable of every component that stopped being enabled and active;
//   2. awake of every component newly on an active object;
//   3. onEnable of every component newly enabled and active (queued for start).
// Each hook is re-checked against the current state just before it runs, so a hook may change
// the tree. The per-frame walks (fixedUpdate, update, lateUpdate) visit, in creation order, only
// the components enabled on active objects whose hook is not the empty one; a component enabled
// during a walk is visited in it when its turn is still to come. Destroying is deferred to flushDestroyed():
// onDisable then onDestroy over the subtree, pre-order, then the nodes leave their parent and are freed.

#include "platform/base/Ref.h"
#include "platform/base/Result.h"
#include "platform/scene/Node.h"
#include "platform/scene/Physics.h"
#include "platform/scene/Scene.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

class Camera;
class Services;

class SceneManager {
public:
    explicit SceneManager(Services& platform);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // ---- Scenes ----
    Scene& activeScene() { return *active_; }
    Scene& keptScene() { return *kept_; }
    Node& createTemplate(std::string name);  // a root in the template store

    // A scene is built by a function that creates its roots; load() finds it by name.
    void addScene(std::string name, std::function<void(Scene&)> build);
    // Switches scenes at the end of the current frame (between frames: of the next one): every
    // root of the active scene is destroyed, then the named scene is built. Unknown names fail.
    Result<> load(std::string_view name);
    bool isLoadPending() const { return !pendingLoad_.empty(); }
    // Moves a root of the active scene into the kept scene; anything else is refused with a log.
    bool dontDestroyOnLoad(Node& root);

    // The colliders of every scene and the queries over them.
    Physics& physics() { return physics_; }

    // ---- Copies ----
    // Deep-copies original (names, active flags, placements, copyable components) as the last
    // child of parent, or as a root of the active scene. Refs inside the copied tree are
    // remapped to the copies. Keeping the world placement copies the original's world values;
    // otherwise its local values. awake/onEnable run after the whole copy is built.
    Node& instantiate(const Node& original, Node* parent, bool worldPositionStays = false);
    // Room for `count` children under parent, so a parent that takes many copies in turn does
    // not grow its child list while they come.
    void reserveChildren(Node& parent, std::size_t count);

    // ---- Frame loop only ----
    void runStart();  // start of components enabled since the last start phase
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void flushDestroyed();  // frees everything destroyed so far
    void runPendingLoad();  // the scene switch asked for by load()
    void shutdown();        // destroys every scene object with its hooks (platform teardown)

    std::size_t componentCount() const;  // registered, not yet freed (templates included)

    // ---- Change counters (what caches of the frame key on) ----
    // structureRevision moves when the tree, an active or enabled flag, a component set, a
    // sibling order or a tag changes; revision moves with it and with every setting that changes
    // what the draw list holds or its order (touch: sorting orders, masks, materials). A change of
    // placement only (a transform's local value, a rect, a canvas group, a mask's padding) moves
    // neither: the node is queued instead, once until the queue is taken. layoutEpoch moves when
    // the screen size changes.
    std::uint64_t structureRevision() const { return structureRevision_; }
    std::uint64_t revision() const { return revision_; }
    void touch() {
        ++revision_;
        untrackedRevision_ = revision_;
    }
    void touchStructure();  // also drops both queues: their reader builds afresh
    // A structure change that reaches only the subtree of `top` (alive): a flag, a component set or
    // the children of top. It is queued, so a reader can walk that subtree again instead of all;
    // the placement queue stays. Past a bound the queue gives up, as touchStructure.
    void touchStructureAt(const Node& top);
    // A setting that moves only the node's own sort units (a renderer's or sorting group's order)
    // changed: the node is queued as a structure change is, but the tree, flags and tags are as
    // they were (structureRevision stays). Past the bound it is an untracked touch.
    void touchOrderAt(const Node& node);
    // Whether every change since `revision` is in the two queues (no touch, no untracked
    // structure change, no new screen size since).
    bool changesQueuedSince(std::uint64_t revision) const { return untrackedRevision_ <= revision; }
    // Swaps the structure queue (tops in the order noted, repeats possible) into `into`.
    void takeStructureChanges(std::vector<const Node*>& into);
    static constexpr std::size_t kStructureQueueBound = 64;
    void notePlacement(const Node& node);
    // Swaps the queue (nodes in the order first noted) into `into`, leaving the queue empty.
    // The nodes are alive: freeing one is a structure change, which drops the queue.
    void takePlacementChanges(std::vector<const Node*>& into);
    bool hasPlacementChanges() const { return !placementChanges_.empty(); }
    std::uint64_t layoutEpoch();

    // The main camera as last found, kept until the structure changes (Camera::main).
    struct CameraCache {
        Camera* camera = nullptr;
        std::uint64_t structureRevision = 0;  // 0: never looked up
    };
    CameraCache& mainCameraCache() { return mainCamera_; }

    // ---- Live components of the looked-up kinds ----
    // The canvas scalers, layout controllers and cameras enabled on an active object, in no
    // order: the frame's lookups read these instead of walking the tree after each change.
    static constexpr std::uint32_t kLiveKinds = ComponentKind::CanvasScaler | ComponentKind::LayoutGroup |
                                                ComponentKind::ContentSizeFitter | ComponentKind::Camera;
    const std::vector<Component*>& liveComponents() const { return live_; }
    // Whether a comes first in the order a walk meets them: the active scene before the kept one,
    // then pre-order; on one node, the older component first.
    bool walksBefore(const Node& a, const Node& b) const;
    bool walksBefore(const Component& a, const Component& b) const;

private:
    friend class Node;
    friend class Component;
    friend class Scene;

    enum class Hook : uint8_t { FixedUpdate, Update, LateUpdate };
    struct DestroyEntry {
        Ref<Object> target;
        bool isNode = false;
    };

    std::unique_ptr<Node> makeNode(std::string name);
    void adopt(Node& parent, std::unique_ptr<Node> child);
    void adoptRoot(Scene& scene, std::unique_ptr<Node> root);
    std::unique_ptr<Node> detach(Node& node, bool freeing = false);
    void attachComponent(Node& node, std::unique_ptr<Component> component);
    void forget(Component& component);
    // A component came, went, or switched on or off; freeing: it is about to be freed.
    void componentsChanged(Node& node, bool freeing = false);
    void listHooks(Component& component);  // enabled and active: joins the per-frame walks
    void unlistHooks(Component& component);
    void unlistHook(Component& component, int hook);
    void unlistLive(Component& component);

    bool setParent(Node& node, Node* parent, bool worldPositionStays);
    void refresh(Node& root);            // re-derives active flags and runs the hooks they call for
    void refresh(Component& component);  // the same for one component (enabled toggled)
    void markDestroyed(Node& node);
    void markDestroyed(Component& component);
    void destroyImmediate(Component& component);
    void runDestroyHooks(const std::vector<Ref<Component>>& components);
    std::unique_ptr<Node> copyTree(const Node& original, RefRemap& remap, std::vector<Component*>& copied);
    void runHook(Hook hook);
    void visit(Component& c, Hook hook);

    // The components one per-frame hook visits: by creation sequence, null where one left.
    // Components that join while the hook is walked wait in `joined` until the walk ends.
    struct HookList {
        std::vector<Component*> list;
        std::vector<Component*> joined;
        bool unsorted = false;
        bool joinedUnsorted = false;
        std::size_t holes = 0;
        int walking = 0;
    };
    void tidy(HookList& h, int hook);  // joiners in, holes out, creation order, places renumbered
    template <class F>
    void guarded(Component& component, const char* hook, F&& call);

    Services& platform_;
    std::vector<Component*> components_;  // creation order; null where one was freed
    std::vector<Component*> live_;        // of kLiveKinds, listed with the per-frame hooks
    std::size_t freedSinceCompact_ = 0;
    std::uint64_t nextSequence_ = 1;
    HookList hooks_[3];
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startBatch_;
    std::vector<DestroyEntry> destroyQueue_;
    std::vector<DestroyEntry> destroyBatch_;
    std::map<std::string, std::function<void(Scene&)>, std::less<>> sceneBuilders_;
    std::string pendingLoad_;
    int walking_ = 0;  // update walks in progress: the list is not compacted under them
    bool flushing_ = false;
    bool shutDown_ = false;
    std::uint64_t structureRevision_ = 1;
    std::uint64_t revision_ = 1;
    std::uint64_t untrackedRevision_ = 1;
    std::vector<const Node*> structureChanges_;
    int copying_ = 0;  // instantiate building a detached copy
    std::vector<const Node*> placementChanges_;
    std::uint64_t placementRound_ = 1;  // a node noted in this round is queued already
    std::uint64_t layoutEpoch_ = 1;
    CameraCache mainCamera_;
    Physics physics_;
    int epochWidth_ = 0;
    int epochHeight_ = 0;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::unique_ptr<Scene> templates_;
};

}  // namespace m3::plat
