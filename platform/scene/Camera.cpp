#include "platform/scene/Camera.h"

#include "platform/app/Application.h"
#include "platform/base/Services.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <vector>

namespace m3::plat {

namespace {
// Depth-first without recursion (trees may be deep), in child order. The stack holds one step per
// level, not the siblings still to come, so a wide tree needs no more room than a narrow one.
struct Step {
    const Node* node;
    std::size_t next;  // the child to enter next
};
bool searchable(const Node& node) {
    return node.activeInHierarchy() && !node.isDestroying();
}
Camera* cameraOn(const Node& node) {
    if (node.tag() != "MainCamera") return nullptr;
    Camera* c = node.getComponent<Camera>();
    return c && c->enabled() ? c : nullptr;
}
Camera* findIn(const Node& top, std::vector<Step>& path) {
    if (!searchable(top)) return nullptr;
    if (Camera* c = cameraOn(top)) return c;
    path.clear();
    path.push_back({&top, 0});
    while (!path.empty()) {
        Step& step = path.back();
        if (step.next == step.node->childCount()) {
            path.pop_back();
            continue;
        }
        const Node& child = step.node->child(step.next++);
        if (!searchable(child)) continue;
        if (Camera* c = cameraOn(child)) return c;
        path.push_back({&child, 0});
    }
    return nullptr;
}
Camera* findIn(const Scene& scene, std::vector<Step>& path) {
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        if (Camera* c = findIn(scene.root(i), path)) return c;
    }
    return nullptr;
}
}  // namespace

Camera* Camera::main(Services& platform) {
    SceneManager& scenes = platform.scenes();
    SceneManager::CameraCache& cache = scenes.mainCameraCache();
    if (cache.structureRevision != scenes.structureRevision()) {  // only a tree, flag or tag change moves it
        // The search's path is kept: in play the tree changes every frame.
        static thread_local std::vector<Step> path = [] {
            std::vector<Step> room;
            room.reserve(64);
            return room;
        }();
        cache.camera = findIn(scenes.activeScene(), path);
        if (!cache.camera) cache.camera = findIn(scenes.keptScene(), path);
        cache.structureRevision = scenes.structureRevision();
    }
    return cache.camera;
}

CameraView Camera::mainView(Services& platform) {
    CameraView view;
    view.screenWidth = static_cast<float>(platform.app().screenWidth());
    view.screenHeight = static_cast<float>(platform.app().screenHeight());
    if (const Camera* c = main(platform)) {
        const Vec3 p = c->node().transform().position();
        view.center = {p.x, p.y};
        view.orthographicSize = c->orthographicSize();
    }
    return view;
}

}  // namespace m3::plat
