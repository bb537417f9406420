/*
 * Binds callbacks that outlive a page, places nodes and builds looping figures. The helpers keep
 * no state of their own and check for missing managers, nodes or components before using them.
 */
#include "shell/PageHelpers.h"

#include "resources/ResourceManager.h"
#include "ui/framework/WindowHandler.h"

#include "platform/anim/AnimationState.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"

namespace m3 {

ui::WindowCallback AfterClose(std::string key, std::function<void()> fn) {
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (!windows || !fn) return {};
    // Bound to the window handler instead of the page, so the callback's life follows the
    // handler's.
    return ui::WindowCallback::bind(*windows, std::move(key), [fn = std::move(fn)] { fn(); });
}

void SetLocalPosition(plat::Node& node, plat::Vec3 position) {
    if (plat::RectTransform* rect = node.getComponent<plat::RectTransform>()) {
        // The anchored position has two axes, so z is dropped here; a plain node below keeps all
        // three.
        rect->setAnchoredPosition({position.x, position.y});
    } else {
        node.transform().setLocalPosition(position);
    }
}

bool CreateSpine(const plat::Ref<plat::Node>& parent, const std::string& name, std::string_view animation) {
    ResourceManager* resources = ResourceManager::instance();
    plat::Node* made = resources && parent.alive() ? resources->LoadGameObject(name, parent.get()) : nullptr;
    plat::SkeletonGraphic* skeleton = made ? made->getComponent<plat::SkeletonGraphic>() : nullptr;
    // Initialised before state() is read: the check below counts a null animation state as a
    // missing skeleton.
    if (skeleton) skeleton->initialize();
    if (!skeleton || !skeleton->state()) {
        LogUtil::LogError("CreateSpine: " + name + " is missing or has no skeleton");
        return false;
    }
    skeleton->state()->setAnimation(0, animation, true);
    return true;
}

}  // namespace m3
