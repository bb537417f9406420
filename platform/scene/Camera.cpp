#include "platform/scene/Camera.h"

#include "platform/app/Application.h"
#include "platform/base/Services.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace m3::plat {

Camera* Camera::main(Services& platform) {
    SceneManager& scenes = platform.scenes();
    SceneManager::CameraCache& cache = scenes.mainCameraCache();
    if (cache.structureRevision != scenes.structureRevision()) {  // only a tree, flag or tag change moves it
        // The first a walk of the active scene, then the kept one, would meet: among the live
        // cameras, not through the tree.
        Camera* found = nullptr;
        for (Component* c : scenes.liveComponents()) {
            auto* camera = castTo<Camera>(c);
            if (!camera) continue;
            const Node& n = camera->node();
            // A node's first camera stands for it, on or off.
            if (n.tag() != "MainCamera" || n.getComponent<Camera>() != camera) continue;
            const Scene& scene = n.scene();
            if (&scene != &scenes.activeScene() && &scene != &scenes.keptScene()) continue;
            if (!found || scenes.walksBefore(n, found->node())) found = camera;
        }
        cache.camera = found;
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
