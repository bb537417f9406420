/*
 * Turns a level type into one of three looks and paints sprites and text colours, leaving the
 * widget as it was when a name or colour is empty or cannot be resolved. The set of missing names
 * lives as long as the process, so SetSprite warns once per name until ResetMissingSprites clears
 * it.
 */
#include "pages/rewards/WidgetLook.h"

#include "resources/SpriteLoader.h"

#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/ui/HtmlColor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <set>

namespace m3 {

namespace {

std::set<std::string, std::less<>>& missingSprites() {
    static std::set<std::string, std::less<>> names;
    return names;
}

}  // namespace

ELevelLook LookOf(ELevelType type) {
    switch (type) {
        case ELevelType::Normal: return ELevelLook::Normal;
        case ELevelType::Difficult: return ELevelLook::Difficult;
        case ELevelType::SuperHard:
        case ELevelType::EndlessMode: return ELevelLook::SuperHard;
        // Breaks out to the Template return below, so a bonus level keeps the template's look.
        case ELevelType::Bonus: break;
    }
    return ELevelLook::Template;
}

std::optional<std::int32_t> WidgetLook::Of(ELevelType levelType) {
    const ELevelLook look = LookOf(levelType);
    if (look == ELevelLook::Template) return std::nullopt;
    // Relies on the enum order: Normal is 1, so SuperHard gives 3 - 1 = 2. Template would give -1,
    // hence the return above.
    return static_cast<std::int32_t>(look) - static_cast<std::int32_t>(ELevelLook::Normal);
}

void WidgetLook::SetSprite(plat::Image* image, const std::string& name) {
    if (!image || name.empty()) return;
    SpriteLoader* sprites = SpriteLoader::instance();
    std::shared_ptr<const plat::Sprite> sprite = sprites ? sprites->GetSprite(name, image) : nullptr;
    if (!sprite) {
        // insert reports true only for a name not yet in the set, which is what limits the log.
        if (missingSprites().insert(name).second)
            LogUtil::LogWarning("没有图片 " + name + "，保留模板里的图片");
        return;
    }
    image->setSprite(std::move(sprite));
}

void WidgetLook::Paint(plat::Text* text, const std::string& color, const std::string& effectColor) {
    if (!text) return;
    if (!color.empty()) {
        // A colour string that does not parse leaves the text's colour unchanged.
        if (std::optional<plat::Color> c = plat::colorFromHtml(color)) text->setColor(*c);
    }
    if (!effectColor.empty()) DisplayUtil::SetTextOutLineColor(*text, effectColor);
}

void WidgetLook::ResetMissingSprites() {
    missingSprites().clear();
}

}  // namespace m3
