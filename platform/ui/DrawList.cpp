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
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace m3::plat {

namespace {

struct Unit {
    int order = 0;
    float z = 0.0f;
    float fudge = 0.0f;
    InstanceId id = 0;
    int parent = -1;  // the sorting group's unit it sorts inside; -1: the top level
    std::vector<DrawEntry> entries;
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

bool unitBefore(const Unit& a, const Unit& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    if (a.fudge != b.fudge) return a.fudge > b.fudge;
    return a.id < b.id;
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

class Builder {
public:
    explicit Builder(Services& platform) : view_(Camera::mainView(platform)) {}

    // Top-down: each node is placed from its parent's current rect, a screen canvas on the
    // camera's plane first, so no query climbs the tree.
    void walk(const Node& n, Walk w) {
        if (!n.activeInHierarchy() || n.isDestroying()) return;
        // One look at the kinds on the node, so each search below runs only where it can find.
        uint32_t kinds = 0;
        for (std::size_t i = 0; i < n.componentCount(); ++i) {
            const Component& c = n.component(i);
            if (!c.isDestroying()) kinds |= c.kinds();
        }
        if (kinds == 0) {
            for (std::size_t i = 0; i < n.childCount(); ++i) walk(n.child(i), w);
            return;
        }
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
            units_.push_back(std::move(u));
            w.unit = static_cast<int>(units_.size()) - 1;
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
                    e.sortingOrder = units_[static_cast<std::size_t>(w.unit)].order;
                    if (rt) {
                        e.rect = rt;
                        e.bounds = padded(screenRect(*rt));
                    }
                    units_[static_cast<std::size_t>(w.unit)].entries.push_back(e);
                });
            }
        }
        if (has(ComponentKind::SpriteMask))
            eachOf<SpriteMask>(n, [&](const SpriteMask& m) {
                if (m.enabled()) masks_.push_back({&m, maskRect(n, m)});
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
                units_.push_back(std::move(u));
                w.sortingGroupUnit = static_cast<int>(units_.size()) - 1;
                w.sortingGroup = &g;
                grouped = true;  // one group per object
            });
        if (has(ComponentKind::Renderer))
            eachOf<Renderer>(n, [&](Renderer& r) {
                if (!r.enabled()) return;
                Unit u;
                u.order = r.sortingOrder();
                u.z = n.transform().position().z;
                if (const auto* p = dynamic_cast<const ParticleSystemRenderer*>(&r))
                    u.fudge = p->sortingFudge();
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
                u.entries.push_back(e);
                units_.push_back(std::move(u));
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
        for (std::size_t i = 0; i < n.childCount(); ++i) walk(n.child(i), w);
    }

    std::vector<DrawEntry> finish() {
        for (Unit& u : units_) {
            for (DrawEntry& e : u.entries) {
                if (e.renderer) applySpriteMasks(e);
            }
        }
        // Children of each group unit (and of the top level, slot 0), then a sorted walk.
        std::vector<std::vector<std::size_t>> members(units_.size() + 1);
        for (std::size_t i = 0; i < units_.size(); ++i)
            members[static_cast<std::size_t>(units_[i].parent + 1)].push_back(i);
        std::vector<DrawEntry> out;
        emit(members, 0, out);
        return out;
    }

private:
    void emit(std::vector<std::vector<std::size_t>>& members, std::size_t slot, std::vector<DrawEntry>& out) {
        std::vector<std::size_t>& list = members[slot];
        std::stable_sort(list.begin(), list.end(),
                         [this](std::size_t a, std::size_t b) { return unitBefore(units_[a], units_[b]); });
        for (std::size_t i : list) {
            const Unit& u = units_[i];
            out.insert(out.end(), u.entries.begin(), u.entries.end());
            emit(members, i + 1, out);  // a group's members, in its place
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
        for (const PlacedMask& m : masks_) {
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

    CameraView view_;
    std::vector<Unit> units_;
    std::vector<PlacedMask> masks_;
};

void walkScene(Builder& b, const Scene& scene) {
    for (std::size_t i = 0; i < scene.rootCount(); ++i) b.walk(scene.root(i), {});
}

}  // namespace

bool isClipShader(std::string_view shader) {
    return shader.find("/Clip/") != std::string_view::npos;
}

std::vector<DrawEntry> buildDrawList(Services& platform) {
    Builder b(platform);
    walkScene(b, platform.scenes().activeScene());
    walkScene(b, platform.scenes().keptScene());
    return b.finish();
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
