// The welcome gift: its button with the gift's countdown and its badge.

#include "pages/city/Page_City.h"
#include "pages/city/panels/PanelBadge.h"
#include "shell/PageHelpers.h"

#include "core/log/LogUtil.h"
#include "core/storage/LiveEventKeys.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

namespace m3 {

namespace {

constexpr std::string_view kWelcomeGiftClose = "WELCOME_GIFT_CLOSE";
constexpr const char* kWelcomeGiftName = "WelcomeGift";
constexpr const char* kWelcomeGiftCountdown = "WELCOME_GIFT_FLAG";

}  // namespace

void Page_City::InitWelcomeGift() {
    BindClick(Buttons[10], *this, &Page_City::OnWelcomeGiftBtnClick);
    ListenPanel(kWelcomeGiftClose, [this](const IMessage&) { LoadWelcomeGiftInfo(); });
}

void Page_City::ReleaseWelcomeGift() {
    UnlistenPanel(kWelcomeGiftClose);
}

void Page_City::LoadWelcomeGiftInfo() {
    const bool open = Panels && Panels->IsWelcomeGiftEnable();
    LogUtil::LogFormat("LoadWelcomeGiftInfo,isOpen = {0}", open);
    if (plat::Node* button = Buttons[10].get()) button->setActive(open);
    if (!open) return;
    plat::Node* time = View("Txt_WelcomeGiftLeftTime");
    ListenPackCountdown(kWelcomeGiftCountdown, time ? time->getComponent<plat::Text>() : nullptr);
    LoadWelcomeGiftRedDotInfo();
}

void Page_City::LoadWelcomeGiftRedDotInfo() {
    const bool wanted = LiveEventKeys::GetCityRedDot(kWelcomeGiftName);
    if (plat::Node* holder = View("Tran_WelcomeGift_DotPar")) holder->setActive(wanted);
    ShowTipOrHide(Badge(kWelcomeGiftName), wanted);
}

// The gift's page clears the badge's flag when it opens; the city reads it again on hearing so.
void Page_City::OnWelcomeGiftBtnClick() {
    if (Services.OpenPage) Services.OpenPage("Page_WelcomeGift", {});
}

}  // namespace m3
