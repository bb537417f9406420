// The daily limited pack: its button with the pack's countdown and the icon of the next level to buy.

#include "pages/city/Page_City.h"
#include "shell/PageHelpers.h"

#include "resources/SpriteLoader.h"

#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3 {

namespace {

// Keeps the daily pack's button in step with the pack's state. Each of the three messages leads to
// the same full reload, which shows or hides the button, attaches the countdown and picks the
// icon. The countdown goes through ListenPackCountdown, which the novice pack uses too.
constexpr std::string_view kDailyPackMessages[] = {"DAILY_LIMIT_PACK_PURCHASE_COMPLETE",
                                                   "DAILY_LIMIT_PACK_CLOSE", "DAILY_LIMIT_PACK_UPDATE"};
constexpr const char* kDailyPackCountdown = "DAILY_LIMIT_PACK_FLAG";

}  // namespace

void Page_City::InitDailyLimitPackPanel() {
    BindClick(Buttons[9], *this, &Page_City::OnDailyLimitPackBtnClick);
    // Either channel test may be unset, and an unset one counts as a no. The button is hidden when
    // neither test says yes.
    const bool channel = (Services.IsChinaChannel && Services.IsChinaChannel()) ||
                         (Services.IsMiniGameChannel && Services.IsMiniGameChannel());
    if (!channel)
        if (plat::Node* button = Buttons[9].get()) button->setActive(false);
    for (std::string_view name : kDailyPackMessages)
        ListenPanel(name, [this](const IMessage&) { LoadDailyLimitPackInfo(); });
}

// Only the messages are dropped here. The countdown's flag was noted by ListenPackCountdown and is
// removed by DropPackCountdowns, which ReleaseNoobLimitPack calls for both packs.
void Page_City::ReleaseDailyLimitPack() {
    for (std::string_view name : kDailyPackMessages) UnlistenPanel(name);
}

void Page_City::LoadDailyLimitPackInfo() {
    const bool open = Panels && Panels->IsDailyLimitPackEnable();
    LogUtil::LogFormat("LoadDailyLimitPackInfo,isOpen = {0}", open);
    if (plat::Node* button = Buttons[9].get()) button->setActive(open);
    if (!open) return;
    plat::Node* time = View("Txt_DailyLimitPackTime");
    ListenPackCountdown(kDailyPackCountdown, time ? time->getComponent<plat::Text>() : nullptr);
    LoadDailyLimitPackIcon();
}

// The icon of the first level not bought; an item no level holds, or a level without its picture,
// keeps the icon it has.
void Page_City::LoadDailyLimitPackIcon() {
    const std::vector<std::string> items =
        Panels ? Panels->DailyLimitPackItems() : std::vector<std::string>{};
    if (items.empty()) {
        LogUtil::LogError("加载每日限时礼包失败,没有限时礼包商店物品!");
        return;
    }
    // Panels needs no second check: without it the list above is empty and the method has already
    // returned.
    const std::int32_t level = Panels->DailyLimitPackLevelOf(items.front());
    if (level <= 0) {
        LogUtil::LogError("Page_City: no daily pack level holds " + LogUtil::ShortText(items.front(), 60));
        return;
    }
    // The level follows a fixed zero, so level 3 asks for lobby_icon_jrxs03.
    const std::string sprite = "lobby_icon_jrxs0" + std::to_string(level);
    plat::Node* icon = View("Img_DailyLimitPackIcon");
    plat::Image* image = icon ? icon->getComponent<plat::Image>() : nullptr;
    SpriteLoader* sprites = SpriteLoader::instance();
    if (!image || !sprites) return;
    // Looked up before the image is touched, so a missing picture leaves the present icon in place
    // instead of starting a load for it.
    if (!sprites->GetSprite(sprite, &node())) {
        LogUtil::LogError("Page_City: no sprite " + sprite + ", the daily pack keeps its icon");
        return;
    }
    sprites->LoadSprite(image, sprite);
}

void Page_City::OnDailyLimitPackBtnClick() {
    if (Services.OpenPage) Services.OpenPage("Page_DailyLimitPack", {});
}

}  // namespace m3
