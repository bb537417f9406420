#include "platform/ui/UiSystem.h"

#include "platform/base/Services.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace m3::plat {

UiSystem::UiSystem(Services& platform)
    : platform_(platform),
      events_(platform),
      templates_(platform),
      measurer_(std::make_unique<TextMeasurer>()) {}

UiSystem::~UiSystem() = default;

void UiSystem::setMeasurer(std::unique_ptr<TextMeasurer> measurer) {
    measurer_ = measurer ? std::move(measurer) : std::make_unique<TextMeasurer>();
    ++measurerGeneration_;
}

std::shared_ptr<const Sprite> UiSystem::sprite(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name.find("..") != std::string_view::npos) {
        return nullptr;
    }
    if (spriteResolver_) {
        if (std::shared_ptr<const Sprite> resolved = spriteResolver_(name)) return resolved;
    }
    if (spriteFolder_.empty()) return nullptr;
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    auto loaded = Sprite::fromPng(spriteFolder_ / (std::string(name) + ".png"));
    if (loaded) sprites_.emplace(std::string(name), loaded);
    return loaded;
}

std::shared_ptr<const Material> UiSystem::sharedMaterial(std::string_view name, std::string_view shader,
                                                         bool grey) {
    if (auto it = materials_.find(name); it != materials_.end()) return it->second;
    auto made = std::make_shared<Material>();
    made->name = std::string(name);
    made->shader = std::string(shader);
    made->grey = grey;
    materials_.emplace(std::string(name), made);
    return made;
}

namespace {
// Active nodes of the scene in pre-order; f(node) returns whether to go below it.
template <class F>
void eachNode(const Scene& scene, F&& f) {
    std::vector<Node*> stack;
    for (std::size_t i = scene.rootCount(); i-- > 0;) stack.push_back(&scene.root(i));
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->activeInHierarchy() || n->isDestroying()) continue;
        f(*n);
        for (std::size_t i = n->childCount(); i-- > 0;) stack.push_back(&n->child(i));
    }
}
}  // namespace

void UiSystem::runCanvas() {
    SceneManager& scenes = platform_.scenes();
    for (const Scene* scene : {&scenes.activeScene(), &scenes.keptScene()}) {
        eachNode(*scene, [](Node& n) {
            for (std::size_t i = 0; i < n.componentCount(); ++i) {
                Component& c = n.component(i);
                if (c.isDestroying() || !c.enabled()) continue;
                if (auto* s = castTo<CanvasScaler>(&c)) s->apply();
            }
        });
        eachNode(*scene, [](Node& n) {
            // Layout roots: a layout controller whose parent is not one.
            if (!LayoutRebuilder::isLayoutController(n)) return;
            if (n.parent() && LayoutRebuilder::isLayoutController(*n.parent())) return;
            LayoutRebuilder::rebuildNow(n);
        });
    }
    const std::shared_ptr<const std::vector<DrawEntry>> list = drawList();
    for (const DrawEntry& e : *list) {
        Graphic* g = e.graphic;
        if (!g) continue;
        // A clean graphic keeps its mesh when nothing it is built from changed; mesh effects
        // have settings that do not mark it, so a graphic with one is built every frame.
        if (!g->isDirty() && g->keepsCleanMesh() && !g->node().getComponent<MeshEffect>()) {
            const RectTransform* rt = g->rectTransform();
            if (rt && rt->rect() == g->meshRect()) continue;
        }
        g->rebuildMesh();
    }
}

bool UiSystem::materialsChanged() const {
    for (const MaterialRead& read : materialReads_) {
        const Material* m = read.renderer->sharedMaterial().get();
        if (m != read.material) return true;
        if (!m) continue;
        if (m->shader != read.shader) return true;
        if (isClipShader(m->shader) && m->vector("_Area") != read.area) return true;
    }
    return false;
}

std::shared_ptr<const std::vector<DrawEntry>> UiSystem::drawList() {
    SceneManager& scenes = platform_.scenes();
    scenes.layoutEpoch();  // a new screen size counts as a change
    if (drawList_ && drawListRevision_ == scenes.revision() && !materialsChanged()) return drawList_;
    auto built = std::make_shared<const std::vector<DrawEntry>>(buildDrawList(platform_));
    ++drawListBuilds_;
    materialReads_.clear();
    for (const DrawEntry& e : *built) {
        if (!e.renderer) continue;
        MaterialRead read;
        read.renderer = e.renderer;
        if (const Material* m = e.renderer->sharedMaterial().get()) {
            read.material = m;
            read.shader = m->shader;
            if (isClipShader(m->shader)) read.area = m->vector("_Area");
        }
        materialReads_.push_back(std::move(read));
    }
    drawList_ = built;
    drawListRevision_ = scenes.revision();  // after the build: its own placements are no change
    return drawList_;
}

}  // namespace m3::plat
