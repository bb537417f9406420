#include "platform/ui/UiSystem.h"

#include "platform/base/Services.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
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
            for (CanvasScaler* s : n.getComponents<CanvasScaler>()) {
                if (s->enabled()) s->apply();
            }
        });
        eachNode(*scene, [](Node& n) {
            // Layout roots: a layout controller whose parent is not one.
            if (!LayoutRebuilder::isLayoutController(n)) return;
            if (n.parent() && LayoutRebuilder::isLayoutController(*n.parent())) return;
            LayoutRebuilder::rebuildNow(n);
        });
    }
    for (const DrawEntry& e : buildDrawList(platform_)) {
        if (e.graphic) e.graphic->rebuildMesh();
    }
}

}  // namespace m3::plat
