/*
 * Keeps inactive copies of one template in a queue and hands them out first in, first out.
 * InitPool and SetOriginGameObject supply the parent and the template that AddGameObject clones
 * from. GetGameObject falls back to loading the template through the manager when the queue has no
 * living copy.
 */
#include "resources/UIPrefabPoolEntity.h"

#include "resources/ResourceManager.h"

#include "core/log/LogUtil.h"

#include "platform/Platform.h"
#include "platform/scene/Node.h"

namespace m3 {

void UIPrefabPoolEntity::InitPool(plat::Node* parent) {
    // Held as a Ref, so a destroyed parent reads as null and later copies are made without one.
    DefaultParent = parent ? plat::Ref<plat::Node>(*parent) : plat::Ref<plat::Node>();
    if (Capacity < 1) LogUtil::LogError("InitPool error,InitCount is zero!");
}

void UIPrefabPoolEntity::SetOriginGameObject(const plat::AssetPtr& asset) {
    auto tmpl = std::dynamic_pointer_cast<plat::TemplateAsset>(asset);
    if (!tmpl || !tmpl->root()) {
        LogUtil::LogError("SetOriginGameObject error," + PrefabName + " obj is null!");
        // A bad asset also drops the template held before, so AddGameObject logs an error until a
        // good one is set.
        PrefabObj.reset();
        return;
    }
    PrefabObj = std::move(tmpl);
}

plat::Node* UIPrefabPoolEntity::GetGameObject(ResourceManager& manager, plat::Node* parent) {
    while (!queue_.empty()) {
        plat::Node* copy = queue_.front().get();
        queue_.pop_front();
        if (!copy) continue;  // destroyed with its parent meanwhile
        // Without a parent the copy stays where AddGameObject put it. Nothing here activates it.
        if (parent) copy->setParent(parent, true);
        return copy;
    }
    auto tmpl = manager.LoadAsset<plat::TemplateAsset>(PrefabName, nullptr, std::string(GROUP_NAME), true);
    if (!tmpl || !tmpl->root()) return nullptr;
    plat::Node& copy = manager.platform().scenes().instantiate(*tmpl->root(), parent);
    // With an empty queue and capacity 1, NeedAddGameObject turns true; a declared capacity of 3
    // shrinks to 1 as well.
    Capacity = 1;
    return &copy;
}

void UIPrefabPoolEntity::AddGameObject(std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        // The counter is not reset by Release, so names go on, as in Page_A_1, Page_A_2.
        ++_index;
        plat::Node* root = PrefabObj ? PrefabObj->root() : nullptr;
        plat::Node* parent = DefaultParent.get();
        if (!root) {
            LogUtil::LogError("AddGameObject error," + PrefabName + " PrefabObj is null!");
            continue;
        }
        plat::Node& copy = root->platform().scenes().instantiate(*root, parent);
        copy.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        copy.setName(PrefabName + "_" + std::to_string(_index));
        copy.setActive(false);
        queue_.emplace_back(copy);
    }
}

void UIPrefabPoolEntity::Release() {
    if (LogUtil::CanShowLog()) LogUtil::Log("PrefabPoolEntity--Release,PrefabName = " + PrefabName);
    PrefabObj.reset();
    while (!queue_.empty()) {
        if (plat::Node* copy = queue_.front().get()) {
            // Detaching and hiding come first, so the copy has left its parent whenever the
            // destruction takes effect.
            copy->setParent(nullptr, false);
            copy->setActive(false);
            copy->destroy();
        }
        queue_.pop_front();
    }
}

std::string UIPrefabPoolEntity::ToString() const {
    if (!LogUtil::CanShowLog()) return {};
    return "PrefabName = " + PrefabName + " \nInitCount = " + std::to_string(Capacity) +
           " \n_itemQueue.Count = " + std::to_string(queue_.size()) + " \n";
}

}  // namespace m3
