#include "pages/level/LevelWidgets.h"

#include "resources/ResourceManager.h"
#include "resources/SpriteLoader.h"
#include "ui/effects/TextColorHelper.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <set>

namespace m3 {

ELevelLook LookOf(ELevelType type) {
    switch (type) {
        case ELevelType::Normal: return ELevelLook::Normal;
        case ELevelType::Difficult: return ELevelLook::Difficult;
        case ELevelType::SuperHard:
        case ELevelType::EndlessMode: return ELevelLook::SuperHard;
        default: return ELevelLook::Template;
    }
}

namespace levelview {

void Show(plat::Node* node, bool on) {
    if (node) node->setActive(on);
}

void PlaySound(const char* name) {
    GameManager* game = GameManager::instance();
    if (game && game->Audio()) game->Audio()->PlayAudio(name, 0.0f, false, 1.0f, 0.0f, 0.1f);
}

void SetSprite(plat::Image* image, const std::string& sprite) {
    if (!image || sprite.empty()) return;
    SpriteLoader* loader = SpriteLoader::instance();
    if (loader && loader->GetSprite(sprite)) {
        loader->LoadSprite(image, sprite);
        return;
    }
    static std::set<std::string> logged;
    if (logged.insert(sprite).second)
        LogUtil::LogWarning("level page: no sprite " + sprite + ", the template's stays");
}

void SetPlain(plat::Text* text, const std::string& value) {
    if (text) DisplayExtensions::SetSimpleStr(*text, value);
}

void SetColors(plat::Text* text, const char* color, const char* outline) {
    if (!text || !color || !*color) return;
    text->setColor(TextColorHelper::GetColorByHtml(color));
    if (outline && *outline) DisplayUtil::SetTextOutLineColor(*text, std::string_view(outline));
}

void PlayUiSpine(plat::Node* node, const std::string& animation, bool loop, const std::string& skin) {
    plat::SkeletonGraphic* skeleton = node ? node->getComponent<plat::SkeletonGraphic>() : nullptr;
    if (!skeleton) {
        LogUtil::LogWarning("level page: no skeleton to play " + animation);
        return;
    }
    if (!skin.empty()) AnimationHelper::SetSkeletonGraphicSkin(skeleton, skin);
    AnimationHelper::PlayGraphicSpine(skeleton, animation, loop);
}

void OwnCanvas(plat::Node* node, bool on, int order) {
    if (!node) return;
    plat::Canvas* canvas = node->getComponent<plat::Canvas>();
    if (!on) {
        if (canvas) canvas->setOverrideSorting(false);
        return;
    }
    if (!canvas) canvas = &node->addComponent<plat::Canvas>();
    // A canvas takes no pointer hits without its own raycaster: an armed booster must stay
    // tappable to be cancelled.
    if (!node->getComponent<plat::GraphicRaycaster>()) node->addComponent<plat::GraphicRaycaster>();
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(order);
}

plat::Node* LoadTemplate(const std::string& assetName, plat::Node* parent, const std::string& groupName,
                         bool isPermanent) {
    ResourceManager* resources = ResourceManager::instance();
    plat::Node* made =
        resources ? resources->LoadGameObject(assetName, parent, {}, groupName, isPermanent) : nullptr;
    if (!made) LogUtil::LogError("level page: the template " + assetName + " cannot be loaded");
    return made;
}

}  // namespace levelview
}  // namespace m3
