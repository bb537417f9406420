/*
 * Passes asset requests on to one loader, picked in Init, and keeps pools of ready-made page
 * templates. Init comes first: before it, list loads answer with a null map. A single load is a
 * list load of one name, and the coroutine versions wrap the callback ones and wait frame by
 * frame. For the pools, DeclarePoolAssets records, LoadPrefabPool creates them and loads their
 * templates, CheckPrefabPoolAdd fills them in small steps, and LoadGameObject takes copies out.
 */
#include "resources/ResourceManager.h"

#include "resources/AssetBundleLoader.h"
#include "resources/ResourceAudioClips.h"
#include "resources/ResourcesLoader.h"

#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"

#include "platform/Platform.h"
#include "platform/res/Asset.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace m3 {

ResourceManager::ResourceManager() = default;
ResourceManager::~ResourceManager() = default;

// Dropping the current system makes the next Assets() call build one with these options. Call it
// before Init, which hands the loader a plain pointer to the system; the same holds for
// SetAssetSystem.
void ResourceManager::SetAssetSystemOptions(plat::AssetSystemOptions options) {
    assetOptions_ = std::move(options);
    assets_.reset();
}

void ResourceManager::SetAssetSystem(std::shared_ptr<plat::AssetSystem> assets) {
    assets_ = std::move(assets);
}

// Built on first use, so options or a shared system can be set beforehand.
plat::AssetSystem& ResourceManager::Assets() {
    if (!assets_) assets_ = std::make_shared<plat::AssetSystem>(platform(), assetOptions_);
    return *assets_;
}

// The mode lives in two places. It is written to both, and the getter prefers the game manager's
// value, using loadType_ only while there is no game manager.
void ResourceManager::SetResourceLoadType(EResourceLoadType type) {
    loadType_ = type;
    if (GameManager* game = GameManager::instance()) game->ResourceLoadType = type;
}

EResourceLoadType ResourceManager::ResourceLoadType() const {
    if (const GameManager* game = GameManager::instance()) return game->ResourceLoadType;
    return loadType_;
}

plat::Task ResourceManager::Init() {
    if (LogUtil::CanShowLog()) LogUtil::Log("ResourceManager--Init");
    // Off a development host the mode is forced, so the Resources branch below can be reached only
    // on one.
    if (!developmentHost_) SetResourceLoadType(EResourceLoadType::AssetBundle);
    // A second Init keeps the loader it has and just runs that loader's own Init again.
    if (!_resourceLoader) {
        switch (ResourceLoadType()) {
            case EResourceLoadType::AssetBundle: {
                auto& loader = node().addComponent<AssetBundleLoader>();
                loader.SetAssetSystem(&Assets());
                loader.SetDevelopmentHost(developmentHost_);
                _resourceLoader = &loader;
                break;
            }
            case EResourceLoadType::Resources: {
                auto& loader = node().addComponent<ResourcesLoader>();
                loader.SetStore(&Assets().builtin());
                _resourceLoader = &loader;
                break;
            }
            default:
                // Leaves _resourceLoader null and installs no resolvers, so later list loads
                // report that there is no loader.
                LogUtil::LogError("ResourceManager--Init error,ResourceLoadType out of range");
                co_return;
        }
    }
    plat::Task init = _resourceLoader->Init();
    // The resolvers and the clip source below are installed only once the loader has finished its
    // Init, since they look names up in it.
    co_await std::move(init);
    // Templates and pages find their sprites in the bundles from now on (the UI's sprite folder
    // stays the fallback for names no bundle holds).
    platform().ui().setSpriteResolver([self = plat::Ref<ResourceManager>(*this)](std::string_view name)
                                          -> plat::Result<std::shared_ptr<const plat::Sprite>> {
        // The resolver belongs to the UI system and may be called after this manager is gone, so
        // it holds a Ref and tests it on each call.
        ResourceManager* manager = self.get();
        BaseResourceLoader* loader = manager ? manager->_resourceLoader : nullptr;
        // An unknown name is answered with a null sprite and no error, which leaves the UI to its
        // own folder. An error is kept for names that are held but give no sprite.
        if (!loader || !loader->GetCachedAssetInfo(std::string(name)))
            return std::shared_ptr<const plat::Sprite>();
        const std::shared_ptr<plat::SpriteAsset> asset =
            manager->LoadAsset<plat::SpriteAsset>(std::string(name));
        if (asset) return asset->sprite();
        // Held but not drawable: what is wrong with which file, so the template's fallback shows.
        const CachedAssetInfo* record = loader->GetCachedAssetInfo(std::string(name));
        return plat::makeError(record && !record->LoadError.empty()
                                   ? record->LoadError
                                   : "'" + std::string(name) + "' is held but is not a sprite");
    });
    // And the controllers, skeletons and clips they name.
    platform().ui().templates().setDataResolver([self = plat::Ref<ResourceManager>(*this)](
                                                    std::string_view name, plat::TemplateDataKind)
                                                    -> std::optional<plat::Result<std::string>> {
        ResourceManager* manager = self.get();
        BaseResourceLoader* loader = manager ? manager->_resourceLoader : nullptr;
        // Again two different answers: nullopt says the name is not held here, while an error
        // result says it is held but could not be read.
        if (!loader || !loader->GetCachedAssetInfo(std::string(name))) return std::nullopt;
        // A name asked for again while it is still being read (a template that names itself,
        // or its own copy, as its skeleton) is refused instead of recursing without end.
        static thread_local std::vector<std::string> reading;
        // The list acts as a stack of the reads in progress on this thread. If A needs B and B
        // needs A, it holds A, B when A is asked for again, and that inner request gets the error.
        if (std::find(reading.begin(), reading.end(), name) != reading.end())
            return plat::Result<std::string>(plat::makeError("'" + std::string(name) + "' refers to itself"));
        reading.emplace_back(name);
        const std::shared_ptr<plat::TextAsset> asset = manager->LoadAsset<plat::TextAsset>(std::string(name));
        // Nested reads have removed their own names by now, so the last entry is this one. A
        // return placed between the push and this line would leave the name refused for good on
        // this thread.
        reading.pop_back();
        if (!asset)
            return plat::Result<std::string>(plat::makeError("'" + std::string(name) + "' did not load"));
        return plat::Result<std::string>(asset->bytes());
    });
    // The audio handler made at start-up loads its clips through here from now on.
    if (GameManager* game = GameManager::instance(); game && game->Audio())
        game->Audio()->SetClipSource(std::make_shared<ResourceAudioClips>(*this));
}

// ---- Loads ----

void ResourceManager::LoadAssetAsync(const std::string& name, AssetCallback callback,
                                     const std::string& group, bool permanent,
                                     const plat::Object* reference) {
    // This list lives only for the duration of the call, so whatever receives its address must not
    // keep the pointer.
    const std::vector<std::string> names{name};
    LoadAssetListAsync(
        &names,
        [name, callback = std::move(callback)](const AssetMap* map) {
            if (!callback) return;
            // A null map means the list load gave nothing at all, and a name absent from the map
            // means this asset did not load. Both reach the caller as a null asset.
            const auto it = map ? map->find(name) : AssetMap::const_iterator();
            callback(map && it != map->end() ? it->second : nullptr);
        },
        {}, group, permanent, reference);
}

void ResourceManager::LoadAssetListAsync(const std::vector<std::string>* names, AssetListCallback callback,
                                         ProgressCallback progress, const std::string& group, bool permanent,
                                         const plat::Object* reference) {
    // The callback runs before this function returns here, so callers must be ready for an
    // immediate answer.
    if (!_resourceLoader) {
        LogUtil::LogError("ResourceManager: no loader (Init has not run)");
        if (callback) callback(nullptr);
        return;
    }
    _resourceLoader->LoadAssetAsync(names, std::move(callback), std::move(progress), group, permanent,
                                    reference);
}

// The arguments are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the first wait. The Ref also lets the reference object disappear
// without leaving a bad pointer.
plat::Task ResourceManager::ILoadAssetListAsync(std::vector<std::string> names, AssetListCallback callback,
                                                ProgressCallback progress, std::string group, bool permanent,
                                                plat::Ref<plat::Object> reference) {
    // Shared with the callback, so the flag still exists if the load ends after this coroutine has
    // been destroyed.
    auto done = std::make_shared<bool>(false);
    LoadAssetListAsync(
        &names,
        [done, callback = std::move(callback)](const AssetMap* map) {
            // The caller's callback runs before the flag is set, so code awaiting this task
            // continues after the callback has finished.
            if (callback) callback(map);
            *done = true;
        },
        std::move(progress), group, permanent, reference.get());
    while (!*done) co_await plat::nextFrame();
}

// Waits like the list version. If the callback already ran during the call, the loop ends at once
// and no frame is lost.
plat::Task ResourceManager::ILoadAssetAsync(std::string name, AssetCallback callback, std::string group,
                                            plat::Ref<plat::Object> reference, bool permanent) {
    auto done = std::make_shared<bool>(false);
    LoadAssetAsync(
        name,
        [done, callback = std::move(callback)](plat::AssetPtr asset) {
            if (callback) callback(std::move(asset));
            *done = true;
        },
        group, permanent, reference.get());
    while (!*done) co_await plat::nextFrame();
}

plat::Task ResourceManager::ILoadAssetbundleListAsync(std::vector<std::string> names,
                                                      std::function<void()> callback,
                                                      ProgressCallback progress, std::string group,
                                                      bool permanent, plat::Ref<plat::Object> reference) {
    if (names.empty()) {
        LogUtil::LogError("ILoadAssetbundleListAsync error,abNameList is empty!");
        co_return;
    }
    // Bundles exist only for the bundle loader, so in the Resources mode this logs a warning and
    // ends.
    auto* loader = dynamic_cast<AssetBundleLoader*>(_resourceLoader);
    if (!loader) {
        LogUtil::LogWarning("ILoadAssetbundleListAsync error,_resourceLoader is not AssetBundleLoader!");
        co_return;
    }
    // Shared by every copy of finishOne held by the started loads. Progress receives the number
    // finished so far, not a fraction: for three names it sees 1, 2 and 3, in order of completion
    // and not of the list.
    auto count = std::make_shared<int>(0);
    auto finishOne = [count, progress] {
        ++*count;
        if (progress) progress(*count);
    };
    for (const std::string& name : names) {
        CachedABInfo* record = loader->GetCachedABInfo(name);
        if (!record) {
            LogUtil::LogError("ILoadAssetbundleListAsync error,abName:" + name + " is not exist!");
            finishOne();  // counted as done, or the list would never finish
            continue;
        }
        (void)startTask(loader->ILoadABAsync(record, group, permanent, reference, finishOne));
    }
    while (*count < static_cast<int>(names.size())) co_await plat::nextFrame();
    if (callback) callback();
}

// A copy comes from the name's pool if there is one, otherwise from a fresh load and
// instantiation. The pool decides alone: when it has nothing to give, the template is not loaded
// instead and the call fails with the error below.
plat::Node* ResourceManager::LoadGameObject(const std::string& name, plat::Node* parent,
                                            plat::Vec3 localPosition, const std::string& group,
                                            bool permanent) {
    if (name.empty()) {
        LogUtil::LogError("LoadGameObject error,assetName is empty!");
        return nullptr;
    }
    plat::Node* copy = nullptr;
    if (UIPrefabPoolEntity* pool = FindPrefabPool(name)) {
        copy = pool->GetGameObject(*this, parent);
        if (copy) {
            // Tells CheckPrefabPoolAdd to hold off refilling for a few frames, so new copies are
            // not built right when a page opens.
            _getGameObjectThisFrame = true;
            if (auto* rect = copy->getComponent<plat::RectTransform>()) {
                // Zero offsets put the rectangle's edges on its anchors, dropping whatever offsets
                // it had before it came under this parent.
                rect->setOffsetMin({0.0f, 0.0f});
                rect->setOffsetMax({0.0f, 0.0f});
            }
        }
    } else if (auto tmpl = LoadAsset<plat::TemplateAsset>(name, parent, group, permanent);
               tmpl && tmpl->root()) {
        copy = &platform().scenes().instantiate(*tmpl->root(), parent);
    }
    if (!copy) {
        LogUtil::LogError("LoadGameObject error," + name + " is not exist!");
        return nullptr;
    }
    // Set after the offsets are cleared, so the caller's position is the one that stays.
    copy->transform().setLocalPosition(localPosition);
    // Activated last, so whatever reacts to it finds the copy already placed.
    copy->setActive(true);
    return copy;
}

// ---- Release and names ----

void ResourceManager::ReleaseAssetWithGroupName(const std::string& group, bool) {
    if (_resourceLoader) _resourceLoader->ReleaseAssetWithGroupName(group);
}

void ResourceManager::ReleaseAllAssets() {
    if (_resourceLoader) _resourceLoader->ReleaseAllAssets();
}

void ResourceManager::SetAssetLoadPath(const std::string& name, const std::string& path) {
    if (_resourceLoader) _resourceLoader->SetAssetLoadPath(name, path);
}

std::vector<std::string> ResourceManager::GetAssetNameList(const NameCondition& condition) {
    return _resourceLoader ? _resourceLoader->GetCachedAssetNameListWithCondition(condition)
                           : std::vector<std::string>{};
}

void ResourceManager::GetAssetNameList(NameCondition condition, NameListCallback callback) {
    if (_resourceLoader)
        _resourceLoader->GetCachedAssetNameListWithCondition(std::move(condition), std::move(callback));
}

void ResourceManager::LoadAllAsset() {
    if (LogUtil::CanShowLog()) LogUtil::Log("LoadAllAsset!!!");
}

// ---- Page-template pools ----

void ResourceManager::DeclarePoolAssets(const std::string& pageClass,
                                        std::vector<UIPrefabPoolEntity> entries) {
    // Only records the wish. A declaration takes effect at the next LoadPrefabPool, and a page
    // class may appear more than once.
    poolDeclarations_.emplace_back(pageClass, std::move(entries));
}

// The map owns the pool; the pointer holds until RemovePrefabPool takes that name out.
UIPrefabPoolEntity* ResourceManager::FindPrefabPool(const std::string& name) {
    const auto it = _prefabPoolDic.find(name);
    return it == _prefabPoolDic.end() ? nullptr : it->second.get();
}

void ResourceManager::LoadPrefabPool() {
    if (LogUtil::CanShowLog()) LogUtil::Log("ResourceManager--LoadPrefabPool");
    plat::Node* parent = nullptr;
    // Without a root canvas the pools are set up with a null parent.
    if (GameManager* game = GameManager::instance(); game && game->RootCanvas())
        parent = &game->RootCanvas()->node();
    for (const auto& [page, entries] : poolDeclarations_) {
        for (const UIPrefabPoolEntity& entry : entries) {
            if (UIPrefabPoolEntity* known = FindPrefabPool(entry.PrefabName)) {
                // Pages that declare the same template share one pool, sized for the largest
                // request: 2, then 5, then 3 ends at 5. The scene type stays that of the first
                // declaration.
                if (entry.Capacity > known->Capacity) known->ChangeCapacity(entry.Capacity);
                continue;
            }
            auto pool =
                std::make_unique<UIPrefabPoolEntity>(entry.PrefabName, entry.Capacity, entry.SceneType);
            pool->InitPool(parent);
            // Declaration order decides which pool is filled first. This list and _prefabPoolDic
            // must hold the same names, so change them together.
            poolOrder_.push_back(entry.PrefabName);
            _prefabPoolDic.emplace(entry.PrefabName, std::move(pool));
        }
    }
    if (_prefabPoolDic.empty()) {
        if (LogUtil::CanShowLog())
            LogUtil::Log("ResourceManager--LoadPrefabPool complete,_prefabPoolDic is empty");
        return;
    }
    std::vector<std::string> names = poolOrder_;
    LoadAssetListAsync(
        &names,
        [this](const AssetMap* map) {
            if (map) {
                for (const auto& [name, asset] : *map) {
                    // Looked up by name again, because a pool may have been removed while its
                    // template was loading.
                    if (UIPrefabPoolEntity* pool = FindPrefabPool(name)) pool->SetOriginGameObject(asset);
                }
            }
            if (LogUtil::CanShowLog()) LogUtil::Log("ResourceManager--LoadPrefabPool complete!");
            // Set when the load has ended, even if some templates or the whole map are missing.
            // Until then CheckPrefabPoolAdd does nothing, as the pools have no template to copy.
            _canAddGameObjectToPrefabPool = true;
        },
        {}, {}, true, nullptr);
}

// Counts calls as frames, so it has to be called once a frame for the wait and the limit to mean
// what their names say.
void ResourceManager::CheckPrefabPoolAdd() {
    if (!_canAddGameObjectToPrefabPool || _prefabPoolDic.empty()) return;
    if (_getGameObjectThisFrame) {
        // If the wait were 2, calls one and two would count, call three would clear the flag, and
        // call four would fill again. Another copy taken meanwhile does not restart the count.
        if (_waitFrame < INSTANTIATE_WAIT_FRAME) {
            ++_waitFrame;
        } else {
            _waitFrame = 0;
            _getGameObjectThisFrame = false;
        }
        return;
    }
    _instantiateCountThisFrame = 0;
    for (const std::string& name : poolOrder_) {
        UIPrefabPoolEntity* pool = FindPrefabPool(name);
        if (!pool || !pool->NeedAddGameObject()) continue;
        // One budget for all pools, spent in declaration order. If the limit were 3 and two pools
        // lacked 2 and 4 copies, they would get 2 and 1 now, and the second would get the rest on
        // later calls.
        const std::int32_t n = std::min(pool->GetNeedAddGameObjectCount(),
                                        INSTANTIATE_MAX_PER_FRAME - _instantiateCountThisFrame);
        pool->AddGameObject(n);
        _instantiateCountThisFrame += n;
        if (_instantiateCountThisFrame >= INSTANTIATE_MAX_PER_FRAME) break;
    }
}

void ResourceManager::RemovePrefabPool(const std::vector<std::string>* names) {
    // A null or empty list is an error and does not mean all pools.
    if (!names || names->empty()) {
        LogUtil::LogError("RemovePrefabPool error,removeList is empty!");
        return;
    }
    for (const std::string& name : *names) {
        const auto it = _prefabPoolDic.find(name);
        if (it == _prefabPoolDic.end()) {
            LogUtil::LogError("RemovePrefabPool error," + name + " is not exist in prefabPoolDic");
            continue;
        }
        // Moved out of the map first, so the pool lives until the end of this turn and Release
        // runs when neither the map nor the order list knows the name. A name listed twice is
        // logged as missing the second time.
        std::unique_ptr<UIPrefabPoolEntity> pool = std::move(it->second);
        _prefabPoolDic.erase(it);
        std::erase(poolOrder_, name);
        pool->Release();
        if (LogUtil::CanShowLog()) LogUtil::Log("RemovePrefabPool success,item = " + name);
    }
}

}  // namespace m3
