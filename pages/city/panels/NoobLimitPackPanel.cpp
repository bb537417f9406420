// The novice limited pack: its button with the pack's countdown and badge, and its page popping up
// by itself once per run of the pack.

#include "pages/city/Page_City.h"
#include "pages/city/panels/CityCountdown.h"
#include "pages/city/panels/PanelBadge.h"
#include "shell/PageHelpers.h"

#include "data/UserDataManager.h"
#include "device/CustomTimer.h"

#include "core/log/LogUtil.h"
#include "core/storage/LiveEventKeys.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace m3 {

namespace {

constexpr std::string_view kNoobPackClose = "NOOB_LIMIT_PACK_CLOSE";
constexpr const char* kNoobPackName = "NoobLimitPack";
constexpr const char* kNoobPackPage = "Page_NoobLimitPack";
constexpr const char* kNoobPackCountdown = "NOOB_LIMIT_PACK_FLAG";
constexpr float kNoobPackDelay = 0.2f;

plat::Text* textOf(plat::Node* node) {
    return node ? node->getComponent<plat::Text>() : nullptr;
}

}  // namespace

void Page_City::ListenPackCountdown(const std::string& flag, plat::Text* text) {
    const UserDataManager* user = UserDataManager::instance();
    CustomTimer* countdowns = user ? user->CountdownTimer() : nullptr;
    if (!countdowns || !text) return;
    if (std::find(_packCountdowns.begin(), _packCountdowns.end(), flag) == _packCountdowns.end())
        _packCountdowns.push_back(flag);
    // The text is held weakly: a tick after the page (or its text) has gone writes nothing.
    countdowns->AddListenerToExistTimer(flag, CountdownKey(),
                                        TimerData::TimeChanged::bind(*text, "Page_City.PackCountdown",
                                                                     [text](std::int64_t left) {
                                                                         DisplayExtensions::SetSimpleStr(
                                                                             *text,
                                                                             CityCountdownText(left, true));
                                                                     }),
                                        {});
}

void Page_City::DropPackCountdowns() {
    const UserDataManager* user = UserDataManager::instance();
    CustomTimer* countdowns = user ? user->CountdownTimer() : nullptr;
    if (countdowns)
        for (const std::string& flag : _packCountdowns)
            countdowns->RemoveTimerListerner(flag, CountdownKey());
    _packCountdowns.clear();
}

void Page_City::InitNoobLimitPack() {
    BindClick(Buttons[8], *this, &Page_City::OnNoobLimitPackBtnClick);
    ListenPanel(kNoobPackClose, [this](const IMessage&) { LoadNoobLimitPackInfo(); });
}

void Page_City::ReleaseNoobLimitPack() {
    UnlistenPanel(kNoobPackClose);
    DropPackCountdowns();
}

void Page_City::LoadNoobLimitPackInfo() {
    const bool open = Panels && Panels->IsNoobLimitPackEnable();
    LogUtil::LogFormat("LoadNoobLimitPackInfo,isOpen = {0}", open);
    if (plat::Node* button = Buttons[8].get()) button->setActive(open);
    if (!open) return;
    ListenPackCountdown(kNoobPackCountdown, textOf(View("Txt_NoobLimitPackLeftTime")));
    DoShowNoobLimitPackPageCheck();
    LoadNoobLimitPackRedDotInfo();
}

void Page_City::DoShowNoobLimitPackPageCheck() {
    const std::int32_t cycle = Panels ? Panels->NoobLimitPackCycle() : 0;
    LogUtil::LogFormat(" DoShowNoobLimitPackPageCheck , {0} ", cycle);
    // An edited stored cycle that is no number reads as 0: the page pops up.
    if (LiveEventKeys::GetCityPageShowCycling(kNoobPackName) >= cycle) return;
    LiveEventKeys::SetCityRedDot(kNoobPackName, false);
    AddCityAction(CityActionData(
        ECityActionId::ShowNoobLimitPackPage, ECityActionType::OpenWindow,
        [this, cycle](CityActionData& action) {
            if (!Panels || !Panels->IsNoobLimitPackEnable()) {
                CompleteCityAction(action);
                return;
            }
            LiveEventKeys::SetCityPageShowCycling(kNoobPackName, cycle);
            OpenWindowForAction(action, kNoobPackPage);
        },
        false, kNoobPackPage, true, false, kNoobPackDelay));
}

void Page_City::LoadNoobLimitPackRedDotInfo() {
    const bool wanted = LiveEventKeys::GetCityRedDot(kNoobPackName);
    if (plat::Node* holder = View("Tran_NoobLimitPack_DotPar")) holder->setActive(wanted);
    ShowTipOrHide(Badge("NoobLimitPack"), wanted);
}

// The pack's page clears the badge's flag when it opens; the city reads the badge again when it
// hears the page has opened, whoever opened it.
void Page_City::OnNoobLimitPackBtnClick() {
    if (Services.OpenPage) Services.OpenPage(kNoobPackPage, {});
}

}  // namespace m3
