// The advert wheel's widget on a side bar: shown while the wheel can turn, with a badge when an
// advert is ready; the day's last turn shows the finished label once, for 3 s. On the China and
// mini-game channels the wheel's page pops up by itself until it has been opened once.

#include "pages/city/Page_City.h"
#include "pages/city/Sol_City_DotPar.h"
#include "pages/city/panels/PanelBadge.h"
#include "pages/rewards/TeamWidgets.h"

#include "data/UserDataManager.h"

#include "core/log/LogUtil.h"
#include "core/storage/SignInKeys.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

namespace m3 {

namespace {

constexpr std::string_view kWheelInfo = "GET_WHEEL_INFO";
constexpr std::string_view kAdsPlayed = "REWARD_ADS_PLAYEDCOMPLETE";
constexpr const char* kWheelPage = "Page_Wheel";
constexpr float kWheelDelay = 0.2f;
constexpr double kFinishedShownFor = 3.0;

}  // namespace

void Page_City::ListenWheelPanel() {
    ListenPanel(kWheelInfo, [this](const IMessage&) { CheckWheelInfo(); });
    ListenPanel(kAdsPlayed, [this](const IMessage&) { LoadWheelRedDotInfo(); });
}

void Page_City::ReleaseWheelPanel() {
    UnlistenPanel(kWheelInfo);
    UnlistenPanel(kAdsPlayed);
}

void Page_City::LoadWheelInfo() {
    if (!_solWheel) return;
    _solWheel->node().setActive(false);
    if (!Panels || !Panels->IsAdsEnable()) return;
    plat::Text* label = _solWheel->Txt_Wheel.get();
    if (Panels->IsCanShowWheel()) {
        if (label) DisplayExtensions::SetStr(*label, "rotary_lucky");
        DoWheelCheck();
        CheckWheelInfo();
        return;
    }
    UserDataManager* user = UserDataManager::instance();
    if (!user || !Panels->IsWheelDayUsedUp() || user->GetUserData().WheelData.isOpenLast) return;
    if (label) DisplayExtensions::SetStr(*label, "key_finished");
    _solWheel->node().setActive(true);
    if (Sol_City_DotPar* badge = Badge("Wheel")) badge->HideDot();
    user->SetWheelOpenLast();
    // The page's own wait, on real time: it goes with the page.
    After(kFinishedShownFor, [this] {
        if (_solWheel) _solWheel->node().setActive(false);
    });
}

void Page_City::CheckWheelInfo() {
    if (!_solWheel) return;
    _solWheel->node().setActive(true);
    LoadWheelRedDotInfo();
}

void Page_City::LoadWheelRedDotInfo() {
    ShowTipOrHide(Badge("Wheel"), Panels && Panels->IsRewardAdsReady() && Panels->IsCanShowWheel());
}

void Page_City::DoWheelCheck() {
    const bool left = (Services.IsChinaChannel && Services.IsChinaChannel()) ||
                      (Services.IsMiniGameChannel && Services.IsMiniGameChannel());
    if (!left || SignInKeys::GetWheelFirstOpen()) return;
    LogUtil::Log("触发幸运转盘!!!");
    AddCityAction(CityActionData(
        ECityActionId::ShowWheel, ECityActionType::OpenWindow,
        [this](CityActionData& action) {
            if (Panels && Panels->IsCanShowWheel() && Services.OpenPage) Services.OpenPage(kWheelPage, {});
            CompleteCityAction(action);
        },
        false, kWheelPage, true, false, kWheelDelay));
}

}  // namespace m3
