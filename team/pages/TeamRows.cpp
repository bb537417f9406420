/*
 * Loads a row template by name through the resource manager and readies the node for its page:
 * position and scale reset on request, then shown or hidden. TeamRowOf::Initialization calls it
 * and puts the row component on the node it gets back.
 */
#include "team/pages/TeamRows.h"

#include "resources/ResourceManager.h"

#include "core/log/LogUtil.h"

#include "platform/ui/RectTransform.h"

namespace m3::team {

plat::Node* MakeFromTemplate(const std::string& assetName, plat::Node* parent, bool setDefaultTransformInfo,
                             bool active, bool isReferenceByParent, const std::string& groupName,
                             bool isPermanent) {
    ResourceManager* resources = ResourceManager::instance();
    plat::Node* made = resources
                           ? resources->LoadGameObject(assetName, isReferenceByParent ? parent : nullptr, {},
                                                       groupName, isPermanent)
                           : nullptr;
    if (!made) {
        LogUtil::LogError("Initialization: 没有模板 " + assetName);
        return nullptr;
    }
    // TeamLoopListOf::CreateItem passes false here, so the rows it makes keep the position and
    // scale of their template.
    if (setDefaultTransformInfo) {
        if (plat::RectTransform* rect = made->getComponent<plat::RectTransform>()) {
            rect->setAnchoredPosition({0.0f, 0.0f});
        } else {
            made->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        }
        made->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    }
    made->setActive(active);
    return made;
}

}  // namespace m3::team
