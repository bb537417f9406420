#include "shell/ShellStartUpResources.h"

#include "resources/ResourceManager.h"

#include "core/log/LogUtil.h"

#include <memory>

namespace m3 {

plat::Task ShellStartUpResources::Init() {
    ResourceManager* resources = ResourceManager::instance();
    if (!resources) {
        failure_ = "there is no resource manager";
        co_return;
    }
    plat::Task init = resources->Init();
    co_await std::move(init);
    if (!ResourceManager::instance() || !ResourceManager::instance()->Loader())
        failure_ = "the resource manager has no loader";
}

plat::Task ShellStartUpResources::LoadPermanentBundles(std::vector<std::string> names, Loaded loaded) {
    ResourceManager* resources = ResourceManager::instance();
    if (!resources) co_return;
    // Each bundle on its own, so every one is counted as it completes.
    for (const std::string& name : names) {
        plat::Task load = resources->ILoadAssetbundleListAsync({name}, {}, {}, std::string(), true);
        co_await std::move(load);
        if (loaded) loaded(name);
    }
}

plat::Task ShellStartUpResources::LoadPermanentAssets(std::vector<std::string> names, Loaded loaded) {
    ResourceManager* resources = ResourceManager::instance();
    if (!resources) co_return;
    for (const std::string& name : names) {
        plat::Task load = resources->ILoadAssetAsync(name, {}, std::string(), {}, true);
        co_await std::move(load);
        if (loaded) loaded(name);
    }
}

plat::Task ShellStartUpResources::LoadWindowTemplates(std::vector<std::string> names,
                                                      std::shared_ptr<Templates> into) {
    ResourceManager* resources = ResourceManager::instance();
    if (!resources || !into) co_return;
    for (const std::string& name : names) {
        auto done = std::make_shared<bool>(false);
        plat::Task load = resources->ILoadAssetAsync(
            name,
            [into, name, done](plat::AssetPtr asset) {
                (*into)[name] = std::dynamic_pointer_cast<plat::TemplateAsset>(asset);
                *done = true;
            },
            std::string(), {}, true);
        co_await std::move(load);
        if (!*done) (*into)[name] = nullptr;
    }
}

}  // namespace m3
