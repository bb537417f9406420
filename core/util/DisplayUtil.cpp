/*
 * Static scene and UI helpers: tearing down nodes, setting draw order on canvases and renderers,
 * driving particles and fades, and writing single fields of transforms, colours, images and texts.
 * The helpers keep no state of their own; they act on the nodes and components passed in, and
 * those taking a pointer treat null as nothing to do. Convenience overloads funnel into one
 * worker, so a rule changed in the worker reaches its callers. Localized images and texts go
 * through the GameManager instance and its localizer, so those calls depend on what exists at that
 * moment.
 */
#include "core/util/DisplayUtil.h"

#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"

#include "platform/Platform.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace m3 {

// Each node is detached before it is destroyed, so its former parent stops counting it at once.
// Null entries and nodes already being destroyed are skipped. The list itself is not altered: its
// pointers remain in it, and the caller must not use them afterwards.
void DisplayUtil::DestroyGameObject(const std::vector<plat::Node*>* objList) {
    if (!objList) return;
    for (plat::Node* obj : *objList) {
        if (!obj || obj->isDestroying()) continue;
        obj->setParent(nullptr, false);
        obj->setActive(false);
        obj->destroy();
    }
}

void DisplayUtil::DestroyGameObject(plat::Node* obj) {
    if (!obj) return;
    const std::vector<plat::Node*> one{obj};
    DestroyGameObject(&one);
}

// An existing canvas is returned exactly as it is: the raycaster request and the sorting override
// apply only to a canvas created here. Callers that need those settings on an older canvas must
// write them themselves, as SetCanvasSortingOrder does for the override.
plat::Canvas* DisplayUtil::AddCanvas(plat::Node* obj, bool addGraphicRaycaster) {
    if (!obj) return nullptr;
    if (plat::Canvas* existing = obj->getComponent<plat::Canvas>()) return existing;
    plat::Canvas& canvas = obj->addComponent<plat::Canvas>();
    if (addGraphicRaycaster && !obj->getComponent<plat::GraphicRaycaster>()) {
        obj->addComponent<plat::GraphicRaycaster>();
    }
    canvas.setEnabled(true);
    canvas.setOverrideSorting(true);
    return &canvas;
}

void DisplayUtil::SetCanvasSortingOrder(plat::Node* obj, int sortingOrder) {
    SetCanvasSortingOrder(AddCanvas(obj, true), sortingOrder);
}

void DisplayUtil::SetCanvasSortingOrder(plat::Canvas* canvas, int sortingOrder) {
    if (!canvas) return;
    plat::Node& node = canvas->node();
    // The sorting values are written while the node's own active flag is on, and the flag is put
    // back afterwards. Only this node is switched, so an inactive parent still leaves it inactive
    // in the hierarchy.
    const bool wasInactive = !node.activeSelf();
    if (wasInactive) node.setActive(true);
    canvas->setEnabled(true);
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(sortingOrder);
    if (wasInactive) node.setActive(false);
}

void DisplayUtil::DestroyCanvas(plat::Node* obj) {
    if (!obj) return;
    // The raycaster works on the canvas, so it goes first. Both are removed immediately, which
    // lets a following AddCanvas build a new canvas instead of finding the old one.
    if (plat::GraphicRaycaster* r = obj->getComponent<plat::GraphicRaycaster>()) r->destroyImmediate();
    if (plat::Canvas* c = obj->getComponent<plat::Canvas>()) c->destroyImmediate();
}

void DisplayUtil::RefreshImmediately(plat::Node* obj) {
    if (obj) plat::LayoutRebuilder::rebuildNow(*obj);
}

void DisplayUtil::SetRendererSortingOrder(plat::Renderer* renderer, int sortingOrder) {
    if (renderer) renderer->setSortingOrder(sortingOrder);
}

// Gives one and the same order to the renderers found, flattening any order among them; the list
// overload below keeps their relative order instead. includeInactive matters only together with
// includeChild.
void DisplayUtil::SetRendererSortingOrder(plat::Node* obj, int sortingOrder, bool includeChild,
                                          bool includeInactive) {
    if (!obj) return;
    const std::vector<plat::Renderer*> found =
        includeChild ? obj->getComponentsInChildren<plat::Renderer>(includeInactive)
                     : obj->getComponents<plat::Renderer>();
    if (found.empty()) {
        LogUtil::LogWarning("SetRendererSortingOrder: " + obj->name() + " has no 2D renderer");
        return;
    }
    for (plat::Renderer* r : found) r->setSortingOrder(sortingOrder);
}

namespace {
// Null for a null renderer as well as for one of another kind, so callers can test the result
// directly.
const plat::ParticleSystemRenderer* particle(const plat::Renderer* r) {
    return dynamic_cast<const plat::ParticleSystemRenderer*>(r);
}
}  // namespace

// Sorts the caller's list in place by current order, then renumbers it from sortingOrder. Without
// sortingOrderAdd, equal orders stay equal and gaps close: orders 5, 2, 2, 9 with base 100 become
// 2, 2, 5, 9 and get 100, 100, 101, 102. With it, each takes its list index: 100, 101, 102, 103.
void DisplayUtil::SetRendererSortingOrder(std::vector<plat::Renderer*>* renders, int sortingOrder,
                                          bool sortingOrderAdd) {
    if (!renders || renders->empty()) {
        LogUtil::LogWarning("SetRendererSortingOrder failed，renders is empty!");
        return;
    }
    std::vector<plat::Renderer*>& list = *renders;
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            plat::Renderer* a = list[i];
            plat::Renderer* b = list[j];
            if (!a || !b) continue;
            const bool greater = a->sortingOrder() > b->sortingOrder();
            // Between two particle renderers of equal order the larger fudge comes first, so with
            // sortingOrderAdd it receives the lower number. Other ties are not compared further.
            const bool fudgeSwap = a->sortingOrder() == b->sortingOrder() && particle(a) && particle(b) &&
                                   particle(a)->sortingFudge() < particle(b)->sortingFudge();
            if (greater || fudgeSwap) std::swap(list[i], list[j]);
        }
    }
    int previous = list.front() ? list.front()->sortingOrder() : 0;
    int n = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        plat::Renderer* r = list[k];
        // Null slots keep their place in the list; with sortingOrderAdd they still use up an
        // index, leaving a gap in the numbers.
        if (!r) continue;
        // The old order must be read before it is overwritten, because the next renderer is
        // compared with the old value, not the new one.
        const int order = r->sortingOrder();
        if (sortingOrderAdd) {
            n = static_cast<int>(k);
        } else if (order != previous) {
            ++n;
        }
        previous = order;
        r->setSortingOrder(sortingOrder + n);
    }
}

void DisplayUtil::SetParticleLocalScale(plat::Node* obj, plat::Vec3 scale, bool includeChild) {
    if (!obj) return;
    if (!includeChild) {
        obj->transform().setLocalScale(scale);
        return;
    }
    // The same local scale goes on each node of the subtree, with or without particles, so it
    // multiplies with depth: a scale of 2 makes a direct child 4 times its size relative to the
    // root's parent.
    std::vector<plat::Node*> stack{obj};
    while (!stack.empty()) {
        plat::Node* n = stack.back();
        stack.pop_back();
        n->transform().setLocalScale(scale);
        for (std::size_t i = 0; i < n->childCount(); ++i) stack.push_back(&n->child(i));
    }
}

namespace {

// Own systems whatever the object's state, then those of the descendants active in the hierarchy;
// each is played or stopped alone so none is reached twice.
std::vector<plat::ParticleSystem*> particleSystemsOf(plat::Node& obj) {
    std::vector<plat::ParticleSystem*> found = obj.getComponents<plat::ParticleSystem>();
    for (std::size_t i = 0; i < obj.childCount(); ++i) {
        for (plat::ParticleSystem* p : obj.child(i).getComponentsInChildren<plat::ParticleSystem>(false))
            found.push_back(p);
    }
    return found;
}

// Needs a CanvasGroup on the node itself, otherwise nothing happens. The alpha jumps to the start
// value first, so a group at 0.5 that is faded in restarts from 0. The node's active state is not
// touched, so it is still active after fading out.
void fade(plat::Node* go, float from, float to, float time) {
    if (!go) return;
    plat::CanvasGroup* group = go->getComponent<plat::CanvasGroup>();
    if (!group) return;
    group->setAlpha(from);
    (void)plat::Tweens::of(go->platform()).fade(*group, to, time);
}

}  // namespace

void DisplayUtil::PlayParticleSystem(plat::Node* particle) {
    if (!particle) return;
    for (plat::ParticleSystem* p : particleSystemsOf(*particle)) p->play(false);
}

void DisplayUtil::StopParticleSystem(plat::Node* particle) {
    if (!particle) return;
    for (plat::ParticleSystem* p : particleSystemsOf(*particle)) p->stop(false);
}

void DisplayUtil::FadeIn(plat::Node* go, float time) {
    fade(go, 0.0f, 1.0f, time);
}

void DisplayUtil::FadeOut(plat::Node* go, float time) {
    fade(go, 1.0f, 0.0f, time);
}

void DisplayUtil::SetTextOutLineColor(plat::Text& text, plat::Color color) {
    // By index: a text restyled on every rebuild makes no list of its effects.
    const plat::Node& node = text.node();
    for (std::size_t i = 0; i < node.componentCount(); ++i) {
        plat::Component& c = node.component(i);
        if (c.isDestroying()) continue;
        // The cast also accepts classes derived from Shadow. Disabled effects keep their old
        // colour, so enable them with EnableOutLine before colouring.
        auto* s = dynamic_cast<plat::Shadow*>(&c);
        if (s && s->enabled()) s->setEffectColor(color);
    }
}

void DisplayUtil::SetTextOutLineColor(plat::Text& text, std::string_view htmlStr) {
    // An empty string, or an unreadable one after a warning, still applies this
    // default-constructed colour; the previous colour is not kept.
    plat::Color color{};
    if (!htmlStr.empty()) {
        if (std::optional<plat::Color> c = plat::colorFromHtml(htmlStr)) {
            color = *c;
        } else {
            LogUtil::LogWarning("SetTextOutLineColor: '" + std::string(htmlStr) + "' is no colour");
        }
    }
    SetTextOutLineColor(text, color);
}

void DisplayUtil::EnableOutLine(plat::Text& text, bool isTrue) {
    for (plat::Shadow* s : text.node().getComponents<plat::Shadow>()) s->setEnabled(isTrue);
}

// The position is a value, so it is copied, changed in one axis and written back whole. The
// SetLocalPosition setters work relative to the parent, the SetPosition ones in world space.
void DisplayExtensions::SetLocalPositionX(plat::Transform& t, float v) {
    plat::Vec3 p = t.localPosition();
    p.x = v;
    t.setLocalPosition(p);
}
void DisplayExtensions::SetLocalPositionY(plat::Transform& t, float v) {
    plat::Vec3 p = t.localPosition();
    p.y = v;
    t.setLocalPosition(p);
}
void DisplayExtensions::SetLocalPositionZ(plat::Transform& t, float v) {
    plat::Vec3 p = t.localPosition();
    p.z = v;
    t.setLocalPosition(p);
}
void DisplayExtensions::SetPositionX(plat::Transform& t, float v) {
    plat::Vec3 p = t.position();
    p.x = v;
    t.setPosition(p);
}
void DisplayExtensions::SetPositionY(plat::Transform& t, float v) {
    plat::Vec3 p = t.position();
    p.y = v;
    t.setPosition(p);
}
void DisplayExtensions::SetPositionZ(plat::Transform& t, float v) {
    plat::Vec3 p = t.position();
    p.z = v;
    t.setPosition(p);
}
void DisplayExtensions::SetAnchoredPositionX(plat::RectTransform& t, float v) {
    t.setAnchoredPosition({v, t.anchoredPosition().y});
}
void DisplayExtensions::SetAnchoredPositionY(plat::RectTransform& t, float v) {
    t.setAnchoredPosition({t.anchoredPosition().x, v});
}
void DisplayExtensions::SetSizeDeltaX(plat::RectTransform& t, float v) {
    t.setSizeDelta({v, t.sizeDelta().y});
}
void DisplayExtensions::SetSizeDeltaY(plat::RectTransform& t, float v) {
    t.setSizeDelta({t.sizeDelta().x, v});
}
void DisplayExtensions::SetAlpha(plat::Graphic& graphic, float alpha) {
    plat::Color c = graphic.color();
    c.a = alpha;
    graphic.setColor(c);
}
void DisplayExtensions::SetAlpha(plat::SpriteRenderer& renderer, float alpha) {
    plat::Color c = renderer.color();
    c.a = alpha;
    renderer.setColor(c);
}
void DisplayExtensions::DestroyAllChild(plat::Node& node) {
    while (node.childCount() > 0) {
        plat::Node& first = node.child(0);
        // Detaching is what shrinks childCount and ends the loop; destroy alone need not remove
        // the child at once.
        first.setParent(nullptr, false);
        first.destroy();
    }
}

// For "title" this gives "title_zh_cn" or "title_en"; languages without a case of their own use
// the plain name. An empty result means there is no image for that language.
std::string DisplayExtensions::LocalizeImageName(ELanguageType language, std::string_view image) {
    switch (language) {
        case ELanguageType::Zh_cn: return std::string(image) + "_zh_cn";
        case ELanguageType::English: return std::string(image) + "_en";
        case ELanguageType::None:
        case ELanguageType::Zh_tw: return {};
        default: return std::string(image);
    }
}

void DisplayExtensions::SetLocalizeImg(plat::Image& img, std::string_view image) {
    GameManager* game = GameManager::instance();
    if (!game) return;
    const std::string name = LocalizeImageName(game->LanguageType(), image);
    if (LocalizeHandler* localize = game->Localize()) {
        localize->LoadSprite(img, name, true);
        return;
    }
    std::shared_ptr<const plat::Sprite> sprite = name.empty() ? nullptr : img.platform().ui().sprite(name);
    // Set even when null, so a failed lookup clears the old picture. The native size is applied
    // only with a sprite, so a failure leaves the image's size alone.
    img.setSprite(sprite);
    if (!sprite) {
        LogUtil::LogError("SetLocalizeImg: no sprite '" + name + "'");
        return;
    }
    img.setNativeSize();
}

void DisplayExtensions::SetStr(plat::TextGraphic& text, std::string_view key, const LocalizeParams& params) {
    GameManager* game = GameManager::instance();
    if (!game || !game->Localize()) return;
    game->Localize()->LoadLanguage(&text, key, {}, params);
}

// Passes the value with an empty key, the reverse of SetStr. Without a game instance or localizer
// the text stays unchanged.
void DisplayExtensions::SetSimpleStr(plat::TextGraphic& text, std::string_view value) {
    GameManager* game = GameManager::instance();
    if (!game || !game->Localize()) return;
    game->Localize()->LoadLanguage(&text, {}, value, {});
}

void DisplayExtensions::SetCurrentFont(plat::TextGraphic* text) {
    if (!text || !GameManager::instance()) return;
    // Copied first, so that the view handed on does not point into the text being rewritten.
    const std::string current = text->text();
    SetSimpleStr(*text, current);
}

}  // namespace m3
