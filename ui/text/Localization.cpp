/*
 * Applies the key set on a component to the text, label or image of the same node when the
 * component awakes. An empty key or an absent target leaves the node as the template made it.
 */
#include "ui/text/Localization.h"

#include "core/app/GameManager.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3 {

void Localization::awake() {
    if (plat::Text* text = node().getComponent<plat::Text>(); text && !LocalizationKey.empty())
        DisplayExtensions::SetStr(*text, LocalizationKey);
}

void LocalizationSdfText::awake() {
    if (plat::TextLabel* text = node().getComponent<plat::TextLabel>(); text && !LocalizationKey.empty())
        DisplayExtensions::SetStr(*text, LocalizationKey);
}

void LocalizationSprite::awake() {
    plat::Image* image = node().getComponent<plat::Image>();
    GameManager* game = GameManager::instance();
    // Sprites go through the game's handler, so without a game or handler the image keeps its
    // sprite.
    if (LocalizationKey.empty() || !image || !game || !game->Localize()) return;
    game->Localize()->SetImgByLanguage(image, LocalizationKey, SetNativeSize);
}

}  // namespace m3
