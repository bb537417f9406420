// The daily sign-in notice: a pending sign-in opens the sign-in page by itself once that page is
// unlocked, 0.7 s after the queue reaches it.

#include "pages/city/Page_City.h"

#include "data/UserDataManager.h"

#include "core/log/LogUtil.h"
#include "core/storage/SignInKeys.h"

namespace m3 {

namespace {

constexpr std::string_view kSignInAward = "DAILY_SIGN_AWARD";
constexpr float kSignInDelay = 0.7f;

}  // namespace

void Page_City::InitSingInPanel() {
    ListenPanel(kSignInAward, [this](const IMessage&) { LoadSignInInfo(); });
}

void Page_City::ReleaseSingInPanel() {
    UnlistenPanel(kSignInAward);
}

void Page_City::LoadSignInInfo() {
    const std::optional<std::string> pending = SignInKeys::GetDailySignInfo();
    const UserDataManager* user = UserDataManager::instance();
    if (!pending || pending->empty() || !user || !user->IsSystemUnlock("Page_SignIn")) return;
    LogUtil::Log("触发每日签到!!!");
    // A second one while the first waits is refused by the queue.
    AddCityAction(CityActionData(
        ECityActionId::ShowSignIn, ECityActionType::OpenWindow,
        [this](CityActionData& action) { OpenWindowForAction(action, "Page_SignIn"); }, false, {}, false,
        false, kSignInDelay));
}

}  // namespace m3
