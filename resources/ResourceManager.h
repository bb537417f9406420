#pragma once

// ResourceManager: the one service every asset is obtained through, by name. It hides the loader
// back end (the bundle loader on device builds, the built-in loader in the development host)
// and hosts the page-template pools: templates that pages declare are kept as idle copies and
// handed out by LoadGameObject, refilled at most INSTANTIATE_MAX_PER_FRAME a frame and never in
// the INSTANTIATE_WAIT_FRAME + 1 frames after a hand-out.
//
// Made on first use and kept across scenes. Init() (a task) makes the loader and waits for it.

#include "resources/BaseResourceLoader.h"
#include "resources/UIPrefabPoolEntity.h"

#include "core/app/GameManager.h"
#include "core/app/SingletonBehaviourWhenNeed.h"

#include "platform/base/Math.h"
#include "platform/res/AssetSystem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace m3 {

class ResourceManager : public SingletonBehaviourWhenNeed<ResourceManager> {
public:
    static constexpr std::int32_t INSTANTIATE_MAX_PER_FRAME = 4;
    static constexpr std::int32_t INSTANTIATE_WAIT_FRAME = 10;

    ResourceManager();
    ~ResourceManager() override;

    // ---- Set-up (before Init) ----
    void SetAssetSystemOptions(plat::AssetSystemOptions options);  // built-in store, template folder, frames
    // An asset system made elsewhere (the app's own), shared: its built-in index is read once a run.
    void SetAssetSystem(std::shared_ptr<plat::AssetSystem> assets);
    void SetDevelopmentHost(bool host) { developmentHost_ = host; }  // the built-in loader may be chosen
    void SetResourceLoadType(EResourceLoadType type);                // GameManager's, when it exists
    EResourceLoadType ResourceLoadType() const;
    plat::AssetSystem& Assets();

    plat::Task Init();
    BaseResourceLoader* Loader() const { return _resourceLoader; }

    // ---- Loads ----
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& name, const plat::Object* reference = nullptr,
                                 const std::string& group = {}, bool permanent = false) {
        if (!_resourceLoader) return nullptr;
        return _resourceLoader->LoadAsset<T>(name, group, permanent, reference);
    }
    void LoadAssetAsync(const std::string& name, AssetCallback callback, const std::string& group = {},
                        bool permanent = false, const plat::Object* reference = nullptr);
    void LoadAssetListAsync(const std::vector<std::string>* names, AssetListCallback callback,
                            ProgressCallback progress = {}, const std::string& group = {},
                            bool permanent = false, const plat::Object* reference = nullptr);
    plat::Task ILoadAssetListAsync(std::vector<std::string> names, AssetListCallback callback = {},
                                   ProgressCallback progress = {}, std::string group = {},
                                   bool permanent = false, plat::Ref<plat::Object> reference = {});
    plat::Task ILoadAssetAsync(std::string name, AssetCallback callback, std::string group = {},
                               plat::Ref<plat::Object> reference = {}, bool permanent = false);
    // Whole bundles; a name without a bundle is logged and counts as finished, so the task ends.
    plat::Task ILoadAssetbundleListAsync(std::vector<std::string> names, std::function<void()> callback = {},
                                         ProgressCallback progress = {}, std::string group = {},
                                         bool permanent = false, plat::Ref<plat::Object> reference = {});
    plat::Node* LoadGameObject(const std::string& name, plat::Node* parent = nullptr,
                               plat::Vec3 localPosition = {}, const std::string& group = {},
                               bool permanent = false);

    // ---- Release and names ----
    void ReleaseAssetWithGroupName(const std::string& group, bool delay = true);
    void ReleaseAllAssets();
    void SetAssetLoadPath(const std::string& name, const std::string& path);
    std::vector<std::string> GetAssetNameList(const NameCondition& condition);
    void GetAssetNameList(NameCondition condition, NameListCallback callback);
    void LoadAllAsset();
    void ReleaseAllAssetsWithoutPermanent() {}
    void LoadPrefabPoolByScene() {}

    // ---- Page-template pools ----
    // What a page class declares as its PoolAssets; LoadPrefabPool gathers every declaration.
    void DeclarePoolAssets(const std::string& pageClass, std::vector<UIPrefabPoolEntity> entries);
    void LoadPrefabPool();
    void CheckPrefabPoolAdd();
    void RemovePrefabPool(const std::vector<std::string>* names);
    UIPrefabPoolEntity* FindPrefabPool(const std::string& name);
    bool CanAddGameObjectToPrefabPool() const { return _canAddGameObjectToPrefabPool; }

protected:
    void update() override { CheckPrefabPoolAdd(); }

private:
    std::map<std::string, std::unique_ptr<UIPrefabPoolEntity>> _prefabPoolDic;
    std::vector<std::string> poolOrder_;  // registration order
    bool _canAddGameObjectToPrefabPool = false;
    std::int32_t _instantiateCountThisFrame = 0;
    bool _getGameObjectThisFrame = false;
    std::int32_t _waitFrame = 0;
    BaseResourceLoader* _resourceLoader = nullptr;

    std::vector<std::pair<std::string, std::vector<UIPrefabPoolEntity>>> poolDeclarations_;
    plat::AssetSystemOptions assetOptions_;
    std::shared_ptr<plat::AssetSystem> assets_;
    bool developmentHost_ = false;
    EResourceLoadType loadType_ = EResourceLoadType::Resources;
};

}  // namespace m3
