/*
 * Finds which open bundle holds a scene and hands the scene manager a function that builds its
 * roots. addBundle() fills the name table that the other methods look in. load() fetches the scene
 * asset first, then registers the builder and asks for the switch; loadAsync() does the same and
 * wraps the outcome in a request.
 */
#include "platform/res/SceneLoader.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/res/AssetSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"

#include <utility>

namespace m3::plat {

void SceneLoader::addBundle(const std::shared_ptr<Bundle>& bundle) {
    // A later bundle with the same scene name takes the name over. The table holds weak pointers,
    // so it does not keep a bundle alive.
    for (const std::string& scene : bundle->description().scenes) bundles_[scene] = bundle;
}

bool SceneLoader::canLoad(std::string_view scene) const {
    const auto it = bundles_.find(scene);
    if (it == bundles_.end()) return false;
    const std::shared_ptr<Bundle> bundle = it->second.lock();
    // The bundle may be gone or merely closed while someone still holds it, so both are tested.
    return bundle && bundle->isOpen();
}

Result<std::shared_ptr<const SceneAsset>> SceneLoader::sceneAsset(std::string_view scene) const {
    // Shortened for messages only; the lookups use the full name.
    const std::string name(scene.substr(0, 80));
    const auto it = bundles_.find(scene);
    if (it == bundles_.end()) return makeError("load scene '" + name + "': no open bundle holds it");
    const std::shared_ptr<Bundle> bundle = it->second.lock();
    if (!bundle || !bundle->isOpen())
        return makeError("load scene '" + name + "': its bundle has been closed");
    const BundleAssetEntry* entry = bundle->findAssetByName(scene);
    // The kind test is what justifies the unchecked static cast below.
    if (!entry || entry->kind != AssetKind::SceneAsset)
        return makeError("load scene '" + name + "': no scene asset");
    Result<AssetPtr> asset = bundle->loadAsset(entry->path);
    if (!asset) return makeError("load scene '" + name + "': " + asset.error());
    return std::shared_ptr<const SceneAsset>(std::static_pointer_cast<SceneAsset>(asset.value()));
}

Result<> SceneLoader::load(std::string_view scene) {
    Result<std::shared_ptr<const SceneAsset>> asset = sceneAsset(scene);
    if (!asset) return makeError(asset.error());
    Services& platform = system_.platform();
    const std::filesystem::path folder = system_.templateFolder();
    // The builder shares ownership of the asset, so the roots stay readable even if the bundle
    // goes away before it runs. It returns nothing, so a root that fails to build is reported only
    // in the log.
    platform.scenes().addScene(std::string(scene), [&platform, folder, scene = asset.value()](Scene&) {
        std::vector<Node*> built;
        for (const std::string& root : scene->roots()) {
            Result<Node*> node =
                platform.ui().templates().loadText(root, folder, nullptr, "scene " + scene->name());
            if (!node) {
                // Half a scene is worse than none: take back what was built.
                platform.log().error("load scene '" + scene->name() + "': " + node.error());
                for (Node* n : built) n->destroy();
                return;
            }
            built.push_back(node.value());
        }
    });
    return platform.scenes().load(scene);
}

std::shared_ptr<SceneLoadRequest> SceneLoader::loadAsync(std::string_view scene) {
    Result<> started = load(scene);
    // A load that fails to start still gives a request, never null, so callers have to look at
    // error().
    return std::make_shared<SceneLoadRequest>(system_.platform().time(),
                                              started ? std::string() : started.error());
}

}  // namespace m3::plat
