#include "shell/ShellStartUpResources.h"

#include "resources/ResourceManager.h"

#include "core/log/LogUtil.h"

#include <algorithm>
#include <memory>

namespace m3 {

namespace {

// Calls loaded once for each load finished since the last report. The loader tells how many have
// finished, not which: the names are handed in list order.
void countUpTo(const std::vector<std::string>& names, const IStartUpResources::Loaded& loaded, int& counted,
               int done) {
    const int last = std::min(done, static_cast<int>(names.size()));
    while (counted < last) {
        const std::string& name = names[static_cast<std::size_t>(counted++)];
        if (loaded) loaded(name);
    }
}

}  // namespace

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

// The loads of a list start together, so a list takes about as many frames as its slowest load,
// not one or more frames per name; each is counted as it completes.
plat::Task ShellStartUpResources::LoadPermanentBundles(std::vector<std::string> names, Loaded loaded) {
    ResourceManager* resources = ResourceManager::instance();
    if (!resources || names.empty()) co_return;
    auto counted = std::make_shared<int>(0);
    ProgressCallback progress = [names, loaded, counted](int done) {
        countUpTo(names, loaded, *counted, done);
    };
    plat::Task load =
        resources->ILoadAssetbundleListAsync(names, {}, std::move(progress), std::string(), true);
    co_await std::move(load);
}

plat::Task ShellStartUpResources::LoadPermanentAssets(std::vector<std::string> names, Loaded loaded) {
    ResourceManager* resources = ResourceManager::instance();
    if (!resources || names.empty()) co_return;
    auto counted = std::make_shared<int>(0);
    ProgressCallback progress = [names, loaded, counted](int done) {
        countUpTo(names, loaded, *counted, done);
    };
    plat::Task load = resources->ILoadAssetListAsync(names, {}, std::move(progress), std::string(), true);
    co_await std::move(load);
}

plat::Task ShellStartUpResources::LoadWindowTemplates(std::vector<std::string> names,
                                                      std::shared_ptr<Templates> into) {
    ResourceManager* resources = ResourceManager::instance();
    if (!resources || !into || names.empty()) co_return;
    for (const std::string& name : names) (*into)[name] = nullptr;  // until its load says otherwise
    AssetListCallback done = [into](const AssetMap* map) {
        if (!map) return;
        for (const auto& [name, asset] : *map) {
            if (into->contains(name)) (*into)[name] = std::dynamic_pointer_cast<plat::TemplateAsset>(asset);
        }
    };
    plat::Task load = resources->ILoadAssetListAsync(names, std::move(done), {}, std::string(), true);
    co_await std::move(load);
}

}  // namespace m3
