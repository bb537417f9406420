#pragma once

// UIPrefabPoolEntity: a queue of idle, inactive copies of one widget template that pages declare
// ahead of use. The resource manager hands out a queued copy instead of instantiating the
// template, and refills the queues a few copies per frame. A handed-out copy belongs to the caller.

#include "core/app/ESceneType.h"

#include "platform/base/Ref.h"
#include "platform/res/Asset.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace m3 {
namespace plat {
class Node;
}

class ResourceManager;

class UIPrefabPoolEntity {
public:
    static constexpr std::string_view GROUP_NAME = "PrefabPoolEntity";

    UIPrefabPoolEntity(std::string prefabName, std::int32_t capacity, ESceneType sceneType = ESceneType::All)
        : PrefabName(std::move(prefabName)), Capacity(capacity), SceneType(sceneType) {}

    std::string PrefabName;
    std::int32_t Capacity = 0;
    ESceneType SceneType = ESceneType::All;  // no operation filters on it
    plat::Ref<plat::Node> DefaultParent;
    std::shared_ptr<plat::TemplateAsset> PrefabObj;

    void InitPool(plat::Node* parent);
    void ChangeCapacity(std::int32_t count) { Capacity = count; }
    void SetOriginGameObject(const plat::AssetPtr& asset);
    bool NeedAddGameObject() const { return QueueCount() < Capacity; }
    std::int32_t GetNeedAddGameObjectCount() const { return Capacity - QueueCount(); }
    // A queued copy (reparented under parent keeping its world placement), else a fresh clone of
    // the template loaded now; the pool then keeps one idle copy. Null when nothing loads.
    plat::Node* GetGameObject(ResourceManager& manager, plat::Node* parent);
    void AddGameObject(std::int32_t count);
    void Release();
    std::int32_t QueueCount() const { return static_cast<std::int32_t>(queue_.size()); }
    std::string ToString() const;

private:
    std::deque<plat::Ref<plat::Node>> queue_;
    std::int32_t _index = 0;
};

}  // namespace m3
