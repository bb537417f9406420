#include "platform/scene/Camera.h"

#include "platform/app/Application.h"
#include "platform/base/Services.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <vector>

namespace m3::plat {

namespace {
// Depth-first without recursion: trees may be deep.
Camera* findIn(const Node& top, std::vector<const Node*>& pending) {
    pending.clear();
    pending.push_back(&top);
    while (!pending.empty()) {
        const Node& node = *pending.back();
        pending.pop_back();
        if (!node.activeInHierarchy() || node.isDestroying()) continue;
        if (node.tag() == "MainCamera") {
            if (Camera* c = node.getComponent<Camera>(); c && c->enabled()) return c;
        }
        for (std::size_t i = node.childCount(); i-- > 0;) pending.push_back(&node.child(i));
    }
    return nullptr;
}
Camera* findIn(const Scene& scene, std::vector<const Node*>& pending) {
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        if (Camera* c = findIn(scene.root(i), pending)) return c;
    }
    return nullptr;
}
}  // namespace

Camera* Camera::main(Services& platform) {
    SceneManager& scenes = platform.scenes();
    SceneManager::CameraCache& cache = scenes.mainCameraCache();
    if (cache.structureRevision != scenes.structureRevision()) {  // only a tree, flag or tag change moves it
        // The search's stack is kept: in play the tree changes every frame.
        static thread_local std::vector<const Node*> pending;
        cache.camera = findIn(scenes.activeScene(), pending);
        if (!cache.camera) cache.camera = findIn(scenes.keptScene(), pending);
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
