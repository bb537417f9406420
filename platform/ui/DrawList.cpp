#include "platform/ui/DrawList.h"

#include "platform/Platform.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace m3::plat {

namespace {

struct Unit {
    int order = 0;
    float z = 0.0f;
    float fudge = 0.0f;
    InstanceId id = 0;
    std::vector<DrawEntry> entries;
};

struct Walk {
    std::optional<Rect> clip;
    GroupState group;
    int unit = -1;
};

class Builder {
public:
    explicit Builder(Platform& platform) : platform_(platform), view_(Camera::mainView(platform)) {}

    void walk(const Node& n, Walk w) {
        if (!n.activeInHierarchy() || n.isDestroying()) return;
        if (const RectTransform* placed = n.getComponent<RectTransform>()) placed->syncPlacement();
        const std::vector<Canvas*> canvases = n.getComponents<Canvas>();
        Canvas* canvas = nullptr;
        for (Canvas* c : canvases) {
            if (c->enabled()) {
                canvas = c;
                break;
            }
        }
        if (canvas && &canvas->sortRoot() == canvas) {
            Unit u;
            u.order = canvas->sortingOrder();
            u.z = n.transform().position().z;
            u.id = canvas->instanceId();
            units_.push_back(std::move(u));
            w.unit = static_cast<int>(units_.size()) - 1;
        }
        for (const CanvasGroup* g : n.getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (g->ignoreParentGroups()) w.group = {};
            w.group.alpha *= g->alpha();
            w.group.blocksRaycasts = w.group.blocksRaycasts && g->blocksRaycasts();
            w.group.interactable = w.group.interactable && g->interactable();
        }
        if (w.unit >= 0) {
            Canvas* owner = canvasOf(n);
            for (Graphic* g : n.getComponents<Graphic>()) {
                if (!g->enabled()) continue;
                if (const Mask* m = n.getComponent<Mask>(); m && m->enabled() && !m->showMaskGraphic())
                    continue;
                DrawEntry e;
                e.graphic = g;
                e.canvas = owner;
                e.clip = w.clip;
                e.alpha = w.group.alpha;
                e.blocksRaycasts = w.group.blocksRaycasts;
                e.interactable = w.group.interactable;
                e.sortingOrder = units_[static_cast<std::size_t>(w.unit)].order;
                units_[static_cast<std::size_t>(w.unit)].entries.push_back(e);
            }
        }
        for (Renderer* r : n.getComponents<Renderer>()) {
            if (!r->enabled()) continue;
            Unit u;
            u.order = r->sortingOrder();
            u.z = n.transform().position().z;
            if (const auto* p = dynamic_cast<const ParticleSystemRenderer*>(r)) u.fudge = p->sortingFudge();
            u.id = r->instanceId();
            DrawEntry e;
            e.renderer = r;
            e.sortingOrder = u.order;
            u.entries.push_back(e);
            units_.push_back(std::move(u));
        }
        const RectTransform* rt = n.getComponent<RectTransform>();
        if (rt) {
            for (const RectMask2D* m : n.getComponents<RectMask2D>()) {
                if (!m->enabled()) continue;
                Rect r = screenRectOf(platform_, n);
                const float k = scaleToScreen(n);
                const MaskPadding p = m->padding();
                r = Rect::fromMinMax({r.xMin() + p.left * k, r.yMin() + p.bottom * k},
                                     {std::max(r.xMin() + p.left * k, r.xMax() - p.right * k),
                                      std::max(r.yMin() + p.bottom * k, r.yMax() - p.top * k)});
                w.clip = w.clip ? w.clip->intersect(r) : r;
            }
            for (const Mask* m : n.getComponents<Mask>()) {
                if (!m->enabled()) continue;
                const Rect r = screenRectOf(platform_, n);
                w.clip = w.clip ? w.clip->intersect(r) : r;
            }
        }
        for (std::size_t i = 0; i < n.childCount(); ++i) walk(n.child(i), w);
    }

    std::vector<DrawEntry> finish() {
        std::stable_sort(units_.begin(), units_.end(), [](const Unit& a, const Unit& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;
            if (a.fudge != b.fudge) return a.fudge > b.fudge;
            return a.id < b.id;
        });
        std::vector<DrawEntry> out;
        for (Unit& u : units_) out.insert(out.end(), u.entries.begin(), u.entries.end());
        return out;
    }

private:
    // Screen pixels per canvas unit of the node (from its world scale).
    float scaleToScreen(const Node& n) const { return n.transform().lossyScale().x * view_.pixelsPerUnit(); }

    Platform& platform_;
    CameraView view_;
    std::vector<Unit> units_;
};

void walkScene(Builder& b, const Scene& scene) {
    for (std::size_t i = 0; i < scene.rootCount(); ++i) b.walk(scene.root(i), {});
}

}  // namespace

std::vector<DrawEntry> buildDrawList(Platform& platform) {
    Builder b(platform);
    walkScene(b, platform.scenes().activeScene());
    walkScene(b, platform.scenes().keptScene());
    return b.finish();
}

Rect screenRectOf(Platform& platform, const Node& node) {
    const RectTransform* rt = node.getComponent<RectTransform>();
    if (!rt) return {};
    const CameraView view = Camera::mainView(platform);
    const auto corners = rt->worldCorners();
    Vec2 lo = view.worldToScreen(corners[0]);
    Vec2 hi = lo;
    for (const Vec3& c : corners) {
        const Vec2 s = view.worldToScreen(c);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return Rect::fromMinMax(lo, hi);
}

bool graphicContains(Platform& platform, const Graphic& graphic, Vec2 screenPoint) {
    const RectTransform* rt = graphic.rectTransform();
    if (!rt) return false;
    rt->syncPlacement();
    const CameraView view = Camera::mainView(platform);
    const Vec3 world = view.screenToWorld(screenPoint);
    const Vec3 local = graphic.node().transform().inverseTransformPoint(world);
    return rt->rect().contains({local.x, local.y});
}

}  // namespace m3::plat
