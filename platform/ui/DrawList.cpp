#include "platform/ui/DrawList.h"

#include "platform/base/Services.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SortingGroup.h"
#include "platform/scene/SpriteMask.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawListStorage.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

namespace m3::plat {

namespace {

constexpr std::uint32_t kNoSlot = UINT32_MAX;

struct Unit {
    int order = 0;
    float z = 0.0f;
    float fudge = 0.0f;
    InstanceId id = 0;
    int parent = -1;  // the sorting group's unit it sorts inside; -1: the top level

    friend bool operator==(const Unit& a, const Unit& b) = default;
};

// A unit's place in the sort, compared as one: order, then the farther (larger z), the larger
// fudge, the older, then walk order.
struct UnitKey {
    int order;
    float z;
    float fudge;
    InstanceId id;
    std::uint32_t index;

    static UnitKey of(const Unit& u, std::uint32_t index) { return {u.order, u.z, u.fudge, u.id, index}; }
    friend bool operator<(const UnitKey& a, const UnitKey& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        if (a.fudge != b.fudge) return a.fudge > b.fudge;
        if (a.id != b.id) return a.id < b.id;
        return a.index < b.index;
    }
};

struct Walk {
    Canvas* canvas = nullptr;  // the nearest enabled canvas on the node or above
    std::optional<Rect> clip;
    GroupState group;
    int unit = -1;
    int sortingGroupUnit = -1;
    const SortingGroup* sortingGroup = nullptr;
};

struct PlacedMask {
    const SpriteMask* mask;
    Rect screen;
};

// A node the walk reached, by pre-order slot.
struct NodeRecord {
    const Node* node = nullptr;
    std::uint32_t end = 0;  // the slot after its subtree
    std::uint32_t parent = kNoSlot;
    // Entries, units and sprite masks the walk made before it.
    std::uint32_t firstEntry = 0;
    std::uint32_t firstUnit = 0;
    std::uint32_t firstMask = 0;
    Walk entering;  // the walk's state as it reached the node
};

struct WalkFrame {
    const Node* node;
    Walk walk;
    std::uint32_t parent;
};

struct SortLevel {
    std::size_t slot;
    std::size_t next;
};

// What a refresh needs of the last build: the walk, slot by slot, and where each entry went;
// and the build's own working lists, kept so a build in play reuses their storage.
struct ListMemory {
    CameraView view;
    std::vector<Unit> units;        // walk order
    std::vector<PlacedMask> masks;  // walk order
    std::vector<NodeRecord> nodes;  // pre-order
    // Walked nodes by address, the first slot of a node the walk met twice: an open-addressed
    // table kept between builds (a sort of every node per build cost more than the walk's rest).
    std::vector<std::pair<const Node*, std::uint32_t>> slots;
    std::vector<std::uint32_t> listIndex;  // entry in walk order: its index in the list
    std::vector<WalkFrame> stack;
    std::vector<std::uint32_t> tops;
    bool built = false;
    // A build's entries in walk order and the unit of each; then, grouped by key in flat lists
    // (no list per unit, so a build in play takes no storage once a busy frame's was reached),
    // the entries of each unit and the members of each sort level; the sorted walk.
    std::vector<DrawEntry> walked;
    std::vector<std::uint32_t> walkedUnit;
    std::vector<std::uint32_t> entryStart;
    std::vector<std::uint32_t> entryOrder;
    std::vector<std::uint32_t> memberStart;
    std::vector<std::uint32_t> memberOrder;
    std::vector<SortLevel> levels;
    std::vector<UnitKey> keys;
    bool metTwice = false;  // a node walked twice: its second place has no slot, so no splice finds it

    // A splice's walk of one subtree and its working lists (kept for their room).
    struct SpliceRun {
        std::uint32_t unit;
        std::uint32_t at;        // list index of the unit's first old entry in the subtree
        std::uint32_t oldCount;  // the subtree's entries of the unit, before and after
        std::uint32_t newCount;
        std::uint32_t newAt = 0;  // where they start once every run of the splice is in place
    };
    std::vector<NodeRecord> spliceNodes;
    std::vector<DrawEntry> spliceEntries;  // walk order
    std::vector<std::uint32_t> spliceUnits;
    std::vector<Unit> spliceUnitList;          // the units the subtree's walk made, from its first unit on
    std::vector<std::uint32_t> refreshedWalk;  // a re-sorting splice's refreshed entries, in walk order
    std::vector<SpliceRun> runs;
    std::vector<DrawEntry> runEntries;
    std::vector<std::uint32_t> newIndex;
    std::vector<std::uint32_t> spliceTops;

    // The slot of a walked node; none when the build did not reach it.
    static std::size_t hashOf(const Node* n) {
        auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(n));
        h ^= h >> 29;
        h *= 0xbf58476d1ce4e5b9ull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
    // Emptied for a build of up to `count` nodes, at most half full.
    void clearSlots(std::size_t count) {
        std::size_t size = 16;
        while (size < 2 * count) size *= 2;
        if (slots.size() < size) {
            slots.assign(size, {nullptr, 0});
        } else {
            std::fill(slots.begin(), slots.end(), std::pair<const Node*, std::uint32_t>{nullptr, 0});
        }
    }
    void addSlot(const Node* n, std::uint32_t slot) {
        if (2 * (nodes.size() + 1) > slots.size()) {
            // Grown to twice the room, the slots so far put back.
            std::vector<std::pair<const Node*, std::uint32_t>> old;
            old.swap(slots);
            slots.assign(2 * old.size(), {nullptr, 0});
            for (const auto& [node, s] : old)
                if (node) place(node, s);
        }
        place(n, slot);
    }
    void place(const Node* n, std::uint32_t slot) {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = hashOf(n) & mask;; i = (i + 1) & mask) {
            if (slots[i].first == n) {  // the first meeting wins
                metTwice = true;
                return;
            }
            if (!slots[i].first) {
                slots[i] = {n, slot};
                return;
            }
        }
    }

    // The slot of a walked node; none when the build did not reach it.
    std::optional<std::uint32_t> slotOf(const Node* n) const {
        if (slots.empty()) return std::nullopt;
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = hashOf(n) & mask;; i = (i + 1) & mask) {
            if (slots[i].first == n) return slots[i].second;
            if (!slots[i].first) return std::nullopt;
        }
    }

    std::uint32_t entryCount() const { return static_cast<std::uint32_t>(listIndex.size()); }
    // The counts the walk had made on reaching slot s (the totals past the last one).
    std::uint32_t entriesBefore(std::uint32_t s) const {
        return s < nodes.size() ? nodes[s].firstEntry : entryCount();
    }
    std::uint32_t unitsBefore(std::uint32_t s) const {
        return s < nodes.size() ? nodes[s].firstUnit : static_cast<std::uint32_t>(units.size());
    }
    std::uint32_t masksBefore(std::uint32_t s) const {
        return s < nodes.size() ? nodes[s].firstMask : static_cast<std::uint32_t>(masks.size());
    }
};

// assign() past the capacity takes exactly the new count, so a list a few entries longer each frame
// would ask the heap each frame; this grows the storage as push_back does.
template <class T>
void assignKept(std::vector<T>& list, std::size_t count, const T& value) {
    if (count > list.capacity()) list.reserve(std::max(count, 2 * list.capacity()));
    list.assign(count, value);
}

// The indices 0..count-1 grouped by key(i) (each below `keys`), in index order within a key:
// the group of key k is order[start[k] .. start[k + 1]).
template <class Key>
void groupBy(std::size_t count, std::size_t keys, Key key, std::vector<std::uint32_t>& start,
             std::vector<std::uint32_t>& order) {
    assignKept(start, keys + 1, std::uint32_t{0});
    for (std::size_t i = 0; i < count; ++i) ++start[key(i) + 1];
    for (std::size_t k = 0; k < keys; ++k) start[k + 1] += start[k];
    order.resize(count);
    for (std::size_t i = 0; i < count; ++i) order[start[key(i)]++] = static_cast<std::uint32_t>(i);
    // Each start was moved to the next group's: put them back.
    for (std::size_t k = keys; k > 0; --k) start[k] = start[k - 1];
    start[0] = 0;
}

bool sameView(const CameraView& a, const CameraView& b) {
    return a.center == b.center && a.orthographicSize == b.orthographicSize &&
           a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight;
}

Rect projected(const CameraView& view, const std::array<Vec3, 4>& corners) {
    Vec2 lo = view.worldToScreen(corners[0]);
    Vec2 hi = lo;
    for (const Vec3& c : corners) {
        const Vec2 s = view.worldToScreen(c);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return Rect::fromMinMax(lo, hi);
}

// A little wider than the box, so rounding never leaves out a point the exact test takes.
Rect padded(const Rect& r) {
    const float m = 1e-3f + 1e-5f * std::max({std::abs(r.xMin()), std::abs(r.xMax()), std::abs(r.yMin()),
                                              std::abs(r.yMax())});
    return Rect::fromMinMax({r.xMin() - m, r.yMin() - m}, {r.xMax() + m, r.yMax() + m});
}

Rect bounding(const Rect& a, const Rect& b) {
    return Rect::fromMinMax({std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin())},
                            {std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax())});
}

// Each component of the node that is a T, in component order, destroying ones skipped (no
// allocation: the walk visits every node of every frame that changed).
template <class T, class F>
void eachOf(const Node& n, F&& f) {
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
        Component& c = n.component(i);
        if (c.isDestroying()) continue;
        if (T* t = castTo<T>(&c)) f(*t);
    }
}

template <class T>
T* firstOf(const Node& n) {
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
        Component& c = n.component(i);
        if (c.isDestroying()) continue;
        if (T* t = castTo<T>(&c)) return t;
    }
    return nullptr;
}

// One walk over the scenes (a build) or over some subtrees of the last build (a refresh). Both
// run the same steps in the same order; a refresh checks that each node, unit, mask and entry it
// meets is the one the build met there and rewrites the entry, and stops at the first that is not.
class Builder {
public:
    // A build: the memory is filled afresh.
    Builder(ListMemory& memory, const CameraView& view) : memory_(memory), view_(view) {
        memory_.view = view;
        memory_.units.clear();
        memory_.masks.clear();
        memory_.nodes.clear();
        memory_.clearSlots(memory_.nodes.capacity());
        memory_.listIndex.clear();
        memory_.walked.clear();
        memory_.walkedUnit.clear();
        memory_.built = false;
        memory_.metTwice = false;
    }
    // A refresh of the listed entries in `list`.
    Builder(ListMemory& memory, const CameraView& view, std::vector<DrawEntry>& list,
            std::vector<std::uint32_t>& refreshed)
        : memory_(memory), view_(view), list_(&list), refreshed_(&refreshed) {}
    // A splice: the subtree's walk goes to the memory's splice lists; the units and sprite masks
    // it meets must be the ones the build met there.
    struct ForSplice {};
    Builder(ListMemory& memory, const CameraView& view, ForSplice)
        : memory_(memory), view_(view), splicing_(true) {}

    void walkScene(const Scene& scene) {
        for (std::size_t i = 0; i < scene.rootCount(); ++i) walkTree(scene.root(i), {}, kNoSlot);
    }

    void finish(std::vector<DrawEntry>& out) {
        std::vector<NodeRecord>& nodes = memory_.nodes;
        for (std::size_t s = 0; s < nodes.size(); ++s) nodes[s].end = static_cast<std::uint32_t>(s + 1);
        for (std::size_t s = nodes.size(); s-- > 0;) {
            if (nodes[s].parent != kNoSlot)
                nodes[nodes[s].parent].end = std::max(nodes[nodes[s].parent].end, nodes[s].end);
        }
        std::vector<DrawEntry>& walked = memory_.walked;
        for (DrawEntry& e : walked) {
            if (e.renderer) applySpriteMasks(e);
        }
        sortWalk(memory_, out);
    }

    // The walk's entries (memory.walked, walkedUnit and units) in sort order into out, and each
    // entry's place in it.
    static void sortWalk(ListMemory& memory, std::vector<DrawEntry>& out) {
        const std::vector<Unit>& units = memory.units;
        const std::vector<DrawEntry>& walked = memory.walked;
        const std::vector<std::uint32_t>& walkedUnit = memory.walkedUnit;
        groupBy(
            walked.size(), units.size(), [&](std::size_t i) { return walkedUnit[i]; }, memory.entryStart,
            memory.entryOrder);
        // Children of each group unit (and of the top level, slot 0), then a sorted walk, a
        // group's members in its place.
        groupBy(
            units.size(), units.size() + 1,
            [&](std::size_t i) { return static_cast<std::uint32_t>(units[i].parent + 1); },
            memory.memberStart, memory.memberOrder);
        std::vector<std::uint32_t>& members = memory.memberOrder;
        const std::vector<std::uint32_t>& memberStart = memory.memberStart;
        // The order of a stable sort, ties kept in walk order, without its heap buffer: the keys
        // sorted side by side, not through the units, and a level already in order left alone
        // (most are: a board's renderers are made in the order they draw).
        std::vector<UnitKey>& keys = memory.keys;
        auto sorted = [&](std::size_t slot) {
            const std::size_t from = memberStart[slot];
            const std::size_t to = memberStart[slot + 1];
            if (to - from < 2) return;
            keys.clear();
            for (std::size_t k = from; k < to; ++k)
                keys.push_back(UnitKey::of(units[members[k]], members[k]));
            if (std::is_sorted(keys.begin(), keys.end())) return;
            std::sort(keys.begin(), keys.end());
            for (std::size_t k = from; k < to; ++k) members[k] = keys[k - from].index;
        };
        out.clear();
        assignKept(memory.listIndex, walked.size(), std::uint32_t{0});
        std::vector<SortLevel>& levels = memory.levels;
        levels.clear();
        levels.push_back({0, memberStart[0]});
        sorted(0);
        while (!levels.empty()) {
            SortLevel& top = levels.back();
            if (top.next == memberStart[top.slot + 1]) {
                levels.pop_back();
                continue;
            }
            const std::size_t i = members[top.next++];
            for (std::uint32_t k = memory.entryStart[i]; k < memory.entryStart[i + 1]; ++k) {
                const std::uint32_t sequence = memory.entryOrder[k];
                memory.listIndex[sequence] = static_cast<std::uint32_t>(out.size());
                out.push_back(walked[sequence]);
            }
            sorted(i + 1);
            levels.push_back({i + 1, memberStart[i + 1]});
        }
        memory.built = true;
    }

    enum class Walked { Failed, SameUnits, NewUnits };
    // Walks the live subtree of slot s into the splice lists, from the state the build reached it
    // in: failed when a sprite mask of it is not the build's; new units when its units (and so the
    // sort) are not the build's.
    Walked walkForSplice(std::uint32_t s) {
        memory_.spliceNodes.clear();
        memory_.spliceEntries.clear();
        memory_.spliceUnits.clear();
        memory_.spliceUnitList.clear();
        failed_ = false;
        newUnits_ = false;
        walkAgain(s);
        if (failed_ || maskCursor_ != maskEnd_) return Walked::Failed;
        if (unitCursor_ != unitEnd_) newUnits_ = true;
        std::vector<NodeRecord>& made = memory_.spliceNodes;
        for (std::size_t i = 0; i < made.size(); ++i) made[i].end = static_cast<std::uint32_t>(s + i + 1);
        for (std::size_t i = made.size(); i-- > 0;) {
            const std::uint32_t p = made[i].parent;
            if (p != kNoSlot && p >= s) made[p - s].end = std::max(made[p - s].end, made[i].end);
        }
        return newUnits_ ? Walked::NewUnits : Walked::SameUnits;
    }

    // Walks the subtree of slot s again as the build did, from the state it reached it in.
    bool refreshSubtree(std::uint32_t s) {
        walkAgain(s);
        return !failed_ && slot_ == slotEnd_ && entryCount_ == entryEnd_ && unitCursor_ == unitEnd_ &&
               maskCursor_ == maskEnd_;
    }

private:
    bool refreshing() const { return list_ != nullptr; }

    // The live subtree of slot s from the state the build reached it in, the cursors at the
    // build's counts there and their ends at the subtree's.
    void walkAgain(std::uint32_t s) {
        const NodeRecord& r = memory_.nodes[s];
        slot_ = s;
        slotEnd_ = r.end;
        entryCount_ = r.firstEntry;
        entryEnd_ = memory_.entriesBefore(r.end);
        unitCursor_ = r.firstUnit;
        unitBase_ = r.firstUnit;
        unitEnd_ = memory_.unitsBefore(r.end);
        maskCursor_ = r.firstMask;
        maskEnd_ = memory_.masksBefore(r.end);
        const Walk entering = r.entering;
        walkTree(*r.node, entering, r.parent);
    }
    bool building() const { return !list_ && !splicing_; }

    // Pre-order without recursion: trees may be deep.
    void walkTree(const Node& top, const Walk& entering, std::uint32_t parent) {
        std::vector<WalkFrame>& stack = memory_.stack;
        stack.clear();
        stack.push_back({&top, entering, parent});
        while (!stack.empty() && !failed_) {
            WalkFrame f = std::move(stack.back());
            stack.pop_back();
            const Node& n = *f.node;
            if (!n.activeInHierarchy() || n.isDestroying()) continue;
            const std::uint32_t slot = enter(n, f.walk, f.parent);
            if (failed_) break;
            Walk w = f.walk;
            visit(n, w);
            for (std::size_t i = n.childCount(); i-- > 0;) stack.push_back({&n.child(i), w, slot});
        }
        stack.clear();
    }

    std::uint32_t enter(const Node& n, const Walk& w, std::uint32_t parent) {
        std::vector<NodeRecord>& nodes = memory_.nodes;
        if (splicing_) {
            const auto slot = static_cast<std::uint32_t>(slot_ + memory_.spliceNodes.size());
            NodeRecord& r = memory_.spliceNodes.emplace_back();
            r.node = &n;
            r.parent = parent;
            r.firstEntry = entryCount_;
            r.firstUnit = unitCursor_;
            r.firstMask = maskCursor_;
            r.entering = w;
            return slot;
        }
        if (building()) {
            const auto slot = static_cast<std::uint32_t>(nodes.size());
            NodeRecord& r = nodes.emplace_back();
            r.node = &n;
            r.parent = parent;
            r.firstEntry = entryCount_;
            r.firstUnit = static_cast<std::uint32_t>(memory_.units.size());
            r.firstMask = static_cast<std::uint32_t>(memory_.masks.size());
            r.entering = w;
            memory_.addSlot(&n, slot);
            return slot;
        }
        const std::uint32_t slot = slot_++;
        if (slot >= slotEnd_ || nodes[slot].node != &n || nodes[slot].parent != parent ||
            nodes[slot].firstEntry != entryCount_ || nodes[slot].firstUnit != unitCursor_ ||
            nodes[slot].firstMask != maskCursor_) {
            failed_ = true;
            return slot;
        }
        nodes[slot].entering = w;
        return slot;
    }

    int addUnit(const Unit& u) {
        std::vector<Unit>& units = memory_.units;
        if (building()) {
            units.push_back(u);
            return static_cast<int>(units.size()) - 1;
        }
        if (splicing_) {
            // Kept for a sort of their own when they are not the build's.
            const std::uint32_t i = unitCursor_++;
            memory_.spliceUnitList.push_back(u);
            if (i >= unitEnd_ || !(units[i] == u)) newUnits_ = true;
            return static_cast<int>(i);
        }
        // A unit moved in z may sort elsewhere: only a build places it.
        const std::uint32_t i = unitCursor_++;
        if (i >= unitEnd_ || !(units[i] == u)) {
            failed_ = true;
            return 0;
        }
        return static_cast<int>(i);
    }

    void addEntry(int unit, DrawEntry e) {
        if (splicing_) {
            if (e.renderer) applySpriteMasks(e);
            memory_.spliceEntries.push_back(e);
            memory_.spliceUnits.push_back(static_cast<std::uint32_t>(unit));
            ++entryCount_;
            return;
        }
        if (building()) {
            memory_.walked.push_back(e);
            memory_.walkedUnit.push_back(static_cast<std::uint32_t>(unit));
            ++entryCount_;
            return;
        }
        const std::uint32_t sequence = entryCount_++;
        if (failed_ || sequence >= entryEnd_) {
            failed_ = true;
            return;
        }
        const std::uint32_t index = memory_.listIndex[sequence];
        DrawEntry& listed = (*list_)[index];
        if (listed.graphic != e.graphic || listed.renderer != e.renderer) {
            failed_ = true;
            return;
        }
        if (e.renderer) applySpriteMasks(e);
        listed = e;
        // Grown at once to the most a refresh adds (every entry), not a little more on each frame
        // that moves more than the last.
        if (refreshed_->size() == refreshed_->capacity())
            refreshed_->reserve(std::max(2 * refreshed_->capacity(), refreshed_->size() + list_->size()));
        refreshed_->push_back(index);
    }

    void addMask(const SpriteMask& m, const Rect& screen) {
        if (building()) {
            memory_.masks.push_back({&m, screen});
            return;
        }
        // A moved sprite mask reaches renderers anywhere in the list: only a build applies it.
        const std::uint32_t i = maskCursor_++;
        if (i >= maskEnd_ || memory_.masks[i].mask != &m || !(memory_.masks[i].screen == screen))
            failed_ = true;
    }

    int unitOrder(int unit) const {
        if (failed_) return 0;
        const auto i = static_cast<std::uint32_t>(unit);
        if (splicing_ && i >= unitBase_) return memory_.spliceUnitList[i - unitBase_].order;
        return memory_.units[i].order;
    }

    // Top-down: each node is placed from its parent's current rect, a screen canvas on the
    // camera's plane first, so no query climbs the tree.
    void visit(const Node& n, Walk& w) {
        // One look at the kinds on the node, so each search below runs only where it can find.
        uint32_t kinds = 0;
        for (std::size_t i = 0; i < n.componentCount(); ++i) {
            const Component& c = n.component(i);
            if (!c.isDestroying()) kinds |= c.kinds();
        }
        if (kinds == 0) return;
        auto has = [kinds](uint32_t kind) { return (kinds & kind) != 0; };
        const RectTransform* rt = has(ComponentKind::RectTransform) ? firstOf<RectTransform>(n) : nullptr;
        Canvas* canvas = nullptr;
        if (has(ComponentKind::Canvas)) {
            eachOf<Canvas>(n, [&](Canvas& c) {
                if (!canvas && c.enabled()) canvas = &c;
            });
        }
        if (rt) {
            rt->placeSelf();
            if (canvas && !w.canvas && canvas->mode() == CanvasMode::Screen) canvas->syncRootPlacement(view_);
        }
        // A unit of its own when root, World or overriding (the canvas's sortRoot is itself).
        if (canvas && (!w.canvas || canvas->mode() == CanvasMode::World || canvas->overrideSorting())) {
            Unit u;
            u.order = canvas->sortingOrder();
            u.z = n.transform().position().z;
            u.id = canvas->instanceId();
            w.unit = addUnit(u);
        }
        if (canvas) w.canvas = canvas;
        if (has(ComponentKind::CanvasGroup))
            eachOf<CanvasGroup>(n, [&](const CanvasGroup& g) {
                if (!g.enabled()) return;
                if (g.ignoreParentGroups()) w.group = {};
                w.group.alpha *= g.alpha();
                w.group.blocksRaycasts = w.group.blocksRaycasts && g.blocksRaycasts();
                w.group.interactable = w.group.interactable && g.interactable();
            });
        if (w.unit >= 0 && has(ComponentKind::Graphic)) {
            const Mask* hiding = has(ComponentKind::Mask) ? firstOf<Mask>(n) : nullptr;
            if (!(hiding && hiding->enabled() && !hiding->showMaskGraphic())) {
                eachOf<Graphic>(n, [&](Graphic& g) {
                    if (!g.enabled()) return;
                    DrawEntry e;
                    e.graphic = &g;
                    e.canvas = w.canvas;
                    e.clip = w.clip;
                    e.alpha = w.group.alpha;
                    e.blocksRaycasts = w.group.blocksRaycasts;
                    e.interactable = w.group.interactable;
                    e.sortingOrder = unitOrder(w.unit);
                    if (rt) {
                        e.rect = rt;
                        e.bounds = padded(screenRect(*rt));
                    }
                    addEntry(w.unit, e);
                });
            }
        }
        if (has(ComponentKind::SpriteMask))
            eachOf<SpriteMask>(n, [&](const SpriteMask& m) {
                if (m.enabled()) addMask(m, maskRect(n, m));
            });
        bool grouped = false;
        if (has(ComponentKind::SortingGroup))
            eachOf<SortingGroup>(n, [&](const SortingGroup& g) {
                if (grouped || !g.enabled()) return;
                Unit u;
                u.order = g.sortingOrder();
                u.z = n.transform().position().z;
                u.id = g.instanceId();
                u.parent = w.sortingGroupUnit;
                w.sortingGroupUnit = addUnit(u);
                w.sortingGroup = &g;
                grouped = true;  // one group per object
            });
        if (has(ComponentKind::Renderer))
            eachOf<Renderer>(n, [&](Renderer& r) {
                if (!r.enabled()) return;
                Unit u;
                u.order = r.sortingOrder();
                u.z = n.transform().position().z;
                if (const auto* p = castTo<ParticleSystemRenderer>(&r)) u.fudge = p->sortingFudge();
                u.id = r.instanceId();
                u.parent = w.sortingGroupUnit;
                DrawEntry e;
                e.renderer = &r;
                e.sortingOrder = u.order;
                e.sortingGroup = w.sortingGroup;
                if (const std::shared_ptr<Material>& m = r.sharedMaterial(); m && isClipShader(m->shader)) {
                    if (std::optional<Vec4> area = m->vector("_Area")) {
                        const Vec2 lo = view_.worldToScreen({area->x, area->y, 0.0f});
                        const Vec2 hi = view_.worldToScreen({area->z, area->w, 0.0f});
                        e.clip = Rect::fromMinMax({std::min(lo.x, hi.x), std::min(lo.y, hi.y)},
                                                  {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
                    }
                }
                addEntry(addUnit(u), e);
            });
        if (rt && has(ComponentKind::RectMask2D | ComponentKind::Mask)) {
            eachOf<RectMask2D>(n, [&](const RectMask2D& m) {
                if (!m.enabled()) return;
                Rect r = screenRect(*rt);
                const float k = scaleToScreen(n);
                const MaskPadding p = m.padding();
                r = Rect::fromMinMax({r.xMin() + p.left * k, r.yMin() + p.bottom * k},
                                     {std::max(r.xMin() + p.left * k, r.xMax() - p.right * k),
                                      std::max(r.yMin() + p.bottom * k, r.yMax() - p.top * k)});
                w.clip = w.clip ? w.clip->intersect(r) : r;
            });
            eachOf<Mask>(n, [&](const Mask& m) {
                if (!m.enabled()) return;
                const Rect r = screenRect(*rt);
                w.clip = w.clip ? w.clip->intersect(r) : r;
            });
        }
    }

    // The node's mask rectangle on screen: its size through the node's placement.
    Rect maskRect(const Node& n, const SpriteMask& m) const {
        const Vec2 h = m.size() * 0.5f;
        const Transform& t = n.transform();
        Vec2 lo{1e30f, 1e30f};
        Vec2 hi{-1e30f, -1e30f};
        for (const Vec3 c :
             {Vec3{-h.x, -h.y, 0}, Vec3{-h.x, h.y, 0}, Vec3{h.x, h.y, 0}, Vec3{h.x, -h.y, 0}}) {
            const Vec2 s = view_.worldToScreen(t.transformPoint(c));
            lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
            hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
        }
        return Rect::fromMinMax(lo, hi);
    }

    void applySpriteMasks(DrawEntry& e) const {
        const SpriteMaskInteraction mode = e.renderer->maskInteraction();
        if (mode == SpriteMaskInteraction::None) return;
        std::optional<Rect> area;
        for (const PlacedMask& m : memory_.masks) {
            if (!m.mask->affects(e.renderer->sortingOrder())) continue;
            area = area ? bounding(*area, m.screen) : m.screen;
        }
        if (mode == SpriteMaskInteraction::VisibleInsideMask) {
            const Rect inside = area.value_or(Rect{});  // no mask: nothing shows
            e.clip = e.clip ? e.clip->intersect(inside) : inside;
        } else {
            e.outsideMask = area;
        }
    }

    // The screen rectangle covering a placed rect (its corners projected by the frame's view).
    Rect screenRect(const RectTransform& rt) const {
        const Rect r = rt.rect();
        const Transform& t = rt.node().transform();
        const std::array<Vec3, 4> corners{
            t.transformPoint({r.xMin(), r.yMin(), 0.0f}), t.transformPoint({r.xMin(), r.yMax(), 0.0f}),
            t.transformPoint({r.xMax(), r.yMax(), 0.0f}), t.transformPoint({r.xMax(), r.yMin(), 0.0f})};
        return projected(view_, corners);
    }

    // Screen pixels per canvas unit of the node (from its world scale).
    float scaleToScreen(const Node& n) const { return n.transform().lossyScale().x * view_.pixelsPerUnit(); }

    ListMemory& memory_;
    CameraView view_;
    std::vector<DrawEntry>* list_ = nullptr;
    std::vector<std::uint32_t>* refreshed_ = nullptr;
    bool splicing_ = false;
    bool newUnits_ = false;         // a splice walk met units other than the build's
    std::uint32_t unitBase_ = 0;    // the first unit of the subtree walked again
    std::uint32_t entryCount_ = 0;  // entries made (a refresh: the next one's sequence)
    bool failed_ = false;
    // A refresh's cursors and the ends of its subtree.
    std::uint32_t slot_ = 0;
    std::uint32_t slotEnd_ = 0;
    std::uint32_t entryEnd_ = 0;
    std::uint32_t unitCursor_ = 0;
    std::uint32_t unitEnd_ = 0;
    std::uint32_t maskCursor_ = 0;
    std::uint32_t maskEnd_ = 0;
};

}  // namespace

struct KeptDrawList::Memory : ListMemory {};

KeptDrawList::KeptDrawList(Services& platform) : platform_(platform), memory_(std::make_unique<Memory>()) {}

KeptDrawList::~KeptDrawList() = default;

namespace {
std::vector<DrawEntry>& spareList() {
    static thread_local std::vector<DrawEntry> spare;
    return spare;
}
}  // namespace

void recycleDrawList(std::vector<DrawEntry>&& old) {
    std::vector<DrawEntry>& spare = spareList();
    if (old.capacity() > spare.capacity()) spare.swap(old);
    old = std::vector<DrawEntry>();
}

std::vector<DrawEntry> KeptDrawList::build() {
    std::vector<DrawEntry> out;
    out.swap(spareList());
    Builder b(*memory_, Camera::mainView(platform_));
    b.walkScene(platform_.scenes().activeScene());
    b.walkScene(platform_.scenes().keptScene());
    b.finish(out);
    return out;
}

bool KeptDrawList::refresh(const std::vector<const Node*>& moved, std::vector<DrawEntry>& list,
                           std::vector<std::uint32_t>& refreshed) {
    ListMemory& m = *memory_;
    if (!m.built || m.listIndex.size() != list.size()) return false;
    const CameraView view = Camera::mainView(platform_);
    std::vector<std::uint32_t>& tops = m.tops;
    tops.clear();
    // Grown at once to the most it can hold (every walked tree) when it first runs out of room.
    auto top = [&tops, &m](std::uint32_t s) {
        if (tops.size() == tops.capacity()) tops.reserve(std::max(2 * tops.capacity(), m.nodes.size()));
        tops.push_back(s);
    };
    if (!sameView(view, m.view)) {
        // Every screen box follows the camera: each walked tree again, the order kept.
        m.view = view;
        for (std::uint32_t s = 0; s < m.nodes.size(); s = m.nodes[s].end) top(s);
    } else {
        for (const Node* n : moved) {
            // Not found: not walked (inactive, a template), so nothing listed lies below it.
            if (const std::optional<std::uint32_t> slot = m.slotOf(n)) top(*slot);
        }
        std::sort(tops.begin(), tops.end());
    }
    Builder b(m, view, list, refreshed);
    std::uint32_t covered = 0;  // slots below this one were walked with a subtree already
    for (const std::uint32_t s : tops) {
        if (s < covered) continue;
        covered = m.nodes[s].end;
        if (!b.refreshSubtree(s)) {
            m.built = false;
            return false;
        }
    }
    return true;
}

namespace {

constexpr std::size_t kMostRunsASplice = 8;

// Puts the walk of slot s that walkForSplice left in the splice lists in place of the old one:
// the list, the entries' list places and units, the node records (the slot table is the caller's).
bool spliceSubtree(ListMemory& m, std::uint32_t s, std::vector<DrawEntry>& list,
                   std::vector<std::uint32_t>& refreshed, std::vector<DrawEntry>& removed,
                   std::vector<DrawEntry>& added) {
    const std::uint32_t e = m.nodes[s].end;
    const std::uint32_t q0 = m.nodes[s].firstEntry;
    const std::uint32_t q1 = m.entriesBefore(e);
    const auto made = static_cast<std::uint32_t>(m.spliceEntries.size());
    // Inside one unit entries go in walk order, so the subtree's entries of a unit stand together
    // in the list: one run per unit, replaced whole.
    std::vector<ListMemory::SpliceRun>& runs = m.runs;
    runs.clear();
    auto runOf = [&runs](std::uint32_t unit) -> ListMemory::SpliceRun* {
        for (ListMemory::SpliceRun& r : runs)
            if (r.unit == unit) return &r;
        if (runs.size() == kMostRunsASplice) return nullptr;
        return &runs.emplace_back(ListMemory::SpliceRun{unit, 0, 0, 0});
    };
    for (std::uint32_t q = q0; q < q1; ++q) {
        ListMemory::SpliceRun* r = runOf(m.walkedUnit[q]);
        if (!r) return false;
        if (r->oldCount == 0) {
            r->at = m.listIndex[q];
        } else if (m.listIndex[q] != r->at + r->oldCount) {
            return false;
        }
        ++r->oldCount;
    }
    for (std::uint32_t k = 0; k < made; ++k) {
        ListMemory::SpliceRun* r = runOf(m.spliceUnits[k]);
        if (!r) return false;
        ++r->newCount;
    }
    const auto total = static_cast<std::uint32_t>(m.walkedUnit.size());
    for (ListMemory::SpliceRun& r : runs) {
        if (r.oldCount > 0) continue;
        // A unit the subtree listed nothing of: its entries go before the unit's next one in walk
        // order, or after its last one before the subtree.
        bool found = false;
        for (std::uint32_t q = q1; q < total && !found; ++q) {
            if (m.walkedUnit[q] == r.unit) {
                r.at = m.listIndex[q];
                found = true;
            }
        }
        for (std::uint32_t q = q0; q-- > 0 && !found;) {
            if (m.walkedUnit[q] == r.unit) {
                r.at = m.listIndex[q] + 1;
                found = true;
            }
        }
        if (!found) return false;  // a unit with nothing listed: its place is the sort's
    }
    std::sort(runs.begin(), runs.end(),
              [](const ListMemory::SpliceRun& a, const ListMemory::SpliceRun& b) { return a.at < b.at; });
    std::int64_t shift = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i > 0 && runs[i].at < runs[i - 1].at + std::max<std::uint32_t>(runs[i - 1].oldCount, 1))
            return false;
        runs[i].newAt = static_cast<std::uint32_t>(runs[i].at + shift);
        shift += static_cast<std::int64_t>(runs[i].newCount) - runs[i].oldCount;
    }
    // An old entry outside the runs moves by what the runs before it gave or took.
    auto moved = [&runs](std::uint32_t index) {
        std::int64_t to = index;
        for (const ListMemory::SpliceRun& r : runs) {
            if (index < r.at) break;
            to += static_cast<std::int64_t>(r.newCount) - r.oldCount;
        }
        return static_cast<std::uint32_t>(to);
    };
    auto inRun = [&runs](std::uint32_t index) {
        for (const ListMemory::SpliceRun& r : runs)
            if (index >= r.at && index < r.at + r.oldCount) return true;
        return false;
    };

    for (std::uint32_t q = q0; q < q1; ++q) removed.push_back(list[m.listIndex[q]]);
    for (const DrawEntry& entry : m.spliceEntries) added.push_back(entry);

    // The list, last run first, so the places of the runs before stay put.
    for (std::size_t i = runs.size(); i-- > 0;) {
        const ListMemory::SpliceRun& r = runs[i];
        m.runEntries.clear();
        for (std::uint32_t k = 0; k < made; ++k)
            if (m.spliceUnits[k] == r.unit) m.runEntries.push_back(m.spliceEntries[k]);
        const auto at = list.begin() + r.at;
        const std::uint32_t common = std::min(r.oldCount, r.newCount);
        std::copy(m.runEntries.begin(), m.runEntries.begin() + common, at);
        if (r.newCount > r.oldCount) {
            list.insert(at + common, m.runEntries.begin() + common, m.runEntries.end());
        } else if (r.oldCount > r.newCount) {
            list.erase(at + common, at + r.oldCount);
        }
    }

    // The entries' places: those before the subtree, its own, those after.
    std::vector<std::uint32_t>& index = m.newIndex;
    index.clear();
    for (std::uint32_t q = 0; q < q0; ++q) index.push_back(moved(m.listIndex[q]));
    std::size_t kept = 0;
    for (const std::uint32_t i : refreshed) {
        if (!inRun(i)) refreshed[kept++] = moved(i);
    }
    refreshed.resize(kept);
    // The subtree's own, each run's in walk order from where the run now starts.
    for (std::uint32_t k = 0; k < made; ++k) {
        for (ListMemory::SpliceRun& r : runs) {
            if (r.unit != m.spliceUnits[k]) continue;
            index.push_back(r.newAt++);
            break;
        }
    }
    for (std::uint32_t q = q1; q < total; ++q) index.push_back(moved(m.listIndex[q]));
    m.listIndex.swap(index);

    m.walkedUnit.erase(m.walkedUnit.begin() + q0, m.walkedUnit.begin() + q1);
    m.walkedUnit.insert(m.walkedUnit.begin() + q0, m.spliceUnits.begin(), m.spliceUnits.end());

    // The records: ancestors end later or sooner, those after move along; units and masks are as
    // they were.
    const auto slotsMade = static_cast<std::int64_t>(m.spliceNodes.size());
    const std::int64_t slotShift = slotsMade - (e - s);
    const std::int64_t entryShift = static_cast<std::int64_t>(made) - (q1 - q0);
    for (std::uint32_t i = 0; i < s; ++i)
        if (m.nodes[i].end > s) m.nodes[i].end = static_cast<std::uint32_t>(m.nodes[i].end + slotShift);
    for (std::size_t i = e; i < m.nodes.size(); ++i) {
        NodeRecord& r = m.nodes[i];
        r.end = static_cast<std::uint32_t>(r.end + slotShift);
        if (r.parent != kNoSlot && r.parent >= e) r.parent = static_cast<std::uint32_t>(r.parent + slotShift);
        r.firstEntry = static_cast<std::uint32_t>(r.firstEntry + entryShift);
    }
    m.nodes.erase(m.nodes.begin() + s, m.nodes.begin() + e);
    m.nodes.insert(m.nodes.begin() + s, m.spliceNodes.begin(), m.spliceNodes.end());
    return true;
}

// list[at, at + count) becomes `with`; what follows moves only when the counts differ.
template <class T>
void replaceRange(std::vector<T>& list, std::size_t at, std::size_t count, const std::vector<T>& with) {
    const std::size_t common = std::min(count, with.size());
    std::copy(with.begin(), with.begin() + static_cast<std::ptrdiff_t>(common),
              list.begin() + static_cast<std::ptrdiff_t>(at));
    const auto rest = list.begin() + static_cast<std::ptrdiff_t>(at + common);
    if (with.size() > count) {
        list.insert(rest, with.begin() + static_cast<std::ptrdiff_t>(common), with.end());
    } else if (count > with.size()) {
        list.erase(rest, rest + static_cast<std::ptrdiff_t>(count - with.size()));
    }
}

// The list back in walk order (memory.walked), and the refreshed entries by their walk places.
void walkOrderOf(ListMemory& m, const std::vector<DrawEntry>& list,
                 const std::vector<std::uint32_t>& refreshed) {
    const std::uint32_t count = m.entryCount();
    m.walked.resize(count);
    for (std::uint32_t q = 0; q < count; ++q) m.walked[q] = list[m.listIndex[q]];
    // The walk place of each list place, through newIndex (free until the sort).
    std::vector<std::uint32_t>& placeOf = m.newIndex;
    placeOf.resize(count);
    for (std::uint32_t q = 0; q < count; ++q) placeOf[m.listIndex[q]] = q;
    m.refreshedWalk.clear();
    for (const std::uint32_t i : refreshed) m.refreshedWalk.push_back(placeOf[i]);
}

// Puts the walk of slot s that walkForSplice left in the splice lists in place of the old one in
// the walk: entries, their units, the units and the node records; those after move along.
void replaceInWalk(ListMemory& m, std::uint32_t s, std::vector<DrawEntry>& removed,
                   std::vector<DrawEntry>& added) {
    const std::uint32_t e = m.nodes[s].end;
    const std::uint32_t q0 = m.nodes[s].firstEntry;
    const std::uint32_t q1 = m.entriesBefore(e);
    const std::uint32_t u0 = m.nodes[s].firstUnit;
    const std::uint32_t u1 = m.unitsBefore(e);
    const auto made = static_cast<std::uint32_t>(m.spliceEntries.size());
    const auto unitsMade = static_cast<std::uint32_t>(m.spliceUnitList.size());
    const std::int64_t entryShift = static_cast<std::int64_t>(made) - (q1 - q0);
    const std::int64_t unitShift = static_cast<std::int64_t>(unitsMade) - (u1 - u0);
    const std::int64_t slotShift = static_cast<std::int64_t>(m.spliceNodes.size()) - (e - s);
    auto unitAfter = [&](std::uint32_t u) { return u >= u1 ? static_cast<std::uint32_t>(u + unitShift) : u; };
    auto unitAfterInt = [&](int u) {
        return u >= static_cast<int>(u1) ? static_cast<int>(u + unitShift) : u;
    };

    for (std::uint32_t q = q0; q < q1; ++q) removed.push_back(m.walked[q]);
    for (const DrawEntry& entry : m.spliceEntries) added.push_back(entry);

    // The refreshed entries of the old subtree are listed anew; those after move along.
    std::size_t kept = 0;
    for (const std::uint32_t q : m.refreshedWalk) {
        if (q < q0) {
            m.refreshedWalk[kept++] = q;
        } else if (q >= q1) {
            m.refreshedWalk[kept++] = static_cast<std::uint32_t>(q + entryShift);
        }
    }
    m.refreshedWalk.resize(kept);

    // Entries after the subtree name units made before it or after it. Nothing after moves when
    // the subtree keeps its counts (a renderer's order changed), so that costs the subtree alone.
    if (unitShift != 0) {
        for (std::uint32_t q = q1; q < m.walkedUnit.size(); ++q) m.walkedUnit[q] = unitAfter(m.walkedUnit[q]);
        for (std::uint32_t u = u1; u < m.units.size(); ++u)
            m.units[u].parent = unitAfterInt(m.units[u].parent);
    }
    replaceRange(m.walked, q0, q1 - q0, m.spliceEntries);
    replaceRange(m.walkedUnit, q0, q1 - q0, m.spliceUnits);
    replaceRange(m.units, u0, u1 - u0, m.spliceUnitList);

    if (slotShift != 0) {
        for (std::uint32_t i = 0; i < s; ++i)
            if (m.nodes[i].end > s) m.nodes[i].end = static_cast<std::uint32_t>(m.nodes[i].end + slotShift);
    }
    if (slotShift != 0 || entryShift != 0 || unitShift != 0) {
        for (std::size_t i = e; i < m.nodes.size(); ++i) {
            NodeRecord& r = m.nodes[i];
            r.end = static_cast<std::uint32_t>(r.end + slotShift);
            if (r.parent != kNoSlot && r.parent >= e)
                r.parent = static_cast<std::uint32_t>(r.parent + slotShift);
            r.firstEntry = static_cast<std::uint32_t>(r.firstEntry + entryShift);
            r.firstUnit = static_cast<std::uint32_t>(r.firstUnit + unitShift);
            r.entering.unit = unitAfterInt(r.entering.unit);
            r.entering.sortingGroupUnit = unitAfterInt(r.entering.sortingGroupUnit);
        }
    }
    replaceRange(m.nodes, s, e - s, m.spliceNodes);
}

}  // namespace

bool KeptDrawList::splice(const std::vector<const Node*>& changed, std::vector<DrawEntry>& list,
                          std::vector<std::uint32_t>& refreshed, std::vector<DrawEntry>& removed,
                          std::vector<DrawEntry>& added) {
    ListMemory& m = *memory_;
    removed.clear();
    added.clear();
    if (!m.built || m.metTwice || m.listIndex.size() != list.size()) return false;
    const CameraView view = Camera::mainView(platform_);
    if (!sameView(view, m.view)) return false;
    const Scene* active = &platform_.scenes().activeScene();
    const Scene* kept = &platform_.scenes().keptScene();
    std::vector<std::uint32_t>& tops = m.spliceTops;
    tops.clear();
    for (const Node* n : changed) {
        // The nearest node the build walked at or above the change: its subtree holds all the
        // change can list. None: the change is outside the walked scenes, or a root of theirs.
        const Node* at = n;
        std::optional<std::uint32_t> slot;
        const Node* root = n;
        for (; at && !(slot = m.slotOf(at)); at = at->parent()) root = at;
        if (slot) {
            tops.push_back(*slot);
        } else if (&root->scene() == active || &root->scene() == kept) {
            return false;
        }
    }
    std::sort(tops.begin(), tops.end());
    // Those inside another's subtree go with it.
    std::size_t count = 0;
    std::uint32_t covered = 0;
    for (const std::uint32_t s : tops) {
        if (count > 0 && s < covered) continue;
        tops[count++] = s;
        covered = m.nodes[s].end;
    }
    tops.resize(count);
    // The last first, so the slots of the ones before stay put. A subtree whose units changed
    // (a renderer's order, one come or gone) or whose entries cannot be put in place goes into
    // the walk instead, and the list is sorted again from it: the sort without the scene's walk.
    Builder b(m, view, Builder::ForSplice{});
    bool sortAgain = false;
    for (std::size_t i = tops.size(); i-- > 0;) {
        const Builder::Walked walked = b.walkForSplice(tops[i]);
        if (walked == Builder::Walked::Failed) {
            m.built = false;
            return false;
        }
        if (!sortAgain && walked == Builder::Walked::SameUnits &&
            spliceSubtree(m, tops[i], list, refreshed, removed, added))
            continue;
        if (!sortAgain) {
            sortAgain = true;
            walkOrderOf(m, list, refreshed);
        }
        replaceInWalk(m, tops[i], removed, added);
    }
    if (sortAgain) {
        Builder::sortWalk(m, list);
        refreshed.clear();
        for (const std::uint32_t q : m.refreshedWalk) refreshed.push_back(m.listIndex[q]);
    }
    if (!tops.empty()) {
        m.clearSlots(m.nodes.size());
        for (std::size_t s = 0; s < m.nodes.size(); ++s)
            m.place(m.nodes[s].node, static_cast<std::uint32_t>(s));
    }
    return true;
}

bool isClipShader(std::string_view shader) {
    return shader.find("/Clip/") != std::string_view::npos;
}

std::vector<DrawEntry> buildDrawList(Services& platform) {
    return KeptDrawList(platform).build();
}

Rect screenRectOf(Services& platform, const Node& node) {
    const RectTransform* rt = node.getComponent<RectTransform>();
    if (!rt) return {};
    const CameraView view = Camera::mainView(platform);
    return projected(view, rt->worldCorners());
}

bool graphicContains(Services& platform, const Graphic& graphic, Vec2 screenPoint) {
    const RectTransform* rt = graphic.rectTransform();
    if (!rt) return false;
    rt->syncPlacement();
    return placedGraphicContains(Camera::mainView(platform), graphic, screenPoint);
}

bool placedGraphicContains(const CameraView& view, const Graphic& graphic, Vec2 screenPoint) {
    const RectTransform* rt = graphic.rectTransform();
    if (!rt) return false;
    const Vec3 world = view.screenToWorld(screenPoint);
    const Vec3 local = graphic.node().transform().inverseTransformPoint(world);
    return rt->rect().contains({local.x, local.y});
}

bool placedEntryContains(const CameraView& view, const DrawEntry& entry, Vec2 screenPoint) {
    if (!entry.rect || !entry.bounds.contains(screenPoint)) return false;
    const Vec3 world = view.screenToWorld(screenPoint);
    const Vec3 local = entry.rect->node().transform().inverseTransformPoint(world);
    return entry.rect->rect().contains({local.x, local.y});
}

}  // namespace m3::plat
