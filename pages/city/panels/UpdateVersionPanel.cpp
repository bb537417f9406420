// The request to move to the store's newer package: once a run, never while the endless event
// may be joined or is joined.

#include "pages/city/Page_City.h"

#include "net/api/HttpWrapper.h"

#include "core/log/LogUtil.h"

namespace m3 {

namespace {

constexpr std::string_view kShopMaxLevel = "UPDATE_SHOP_MAX_LEVEL";
constexpr const char* kUpdatePage = "Page_UpdateVersion";
constexpr float kUpdateDelay = 0.2f;

}  // namespace

// The bar positions' message ("UPDATE_CITY_HOME_BTNPOS") is the hub's already.
void Page_City::InitUpdateVersionPanel() {
    ListenPanel(kShopMaxLevel, [this](const IMessage&) { LoadUpdateVersionInfo(); });
}

void Page_City::ReleaseUpdateVersionPanel() {
    UnlistenPanel(kShopMaxLevel);
}

void Page_City::LoadUpdateVersionInfo() {
    const bool china = Services.IsChinaChannel && Services.IsChinaChannel();
    if (!Panels || (china && Panels->IsAndroid())) return;
    const HttpWrapper* http = HttpWrapper::instance();
    if (!http || http->IsShowedUpdateVersionPage) return;
    if (Panels->IsEndlessModeOpen() || !Panels->IsCanUpdateNewPackage()) return;
    AddCityAction(CityActionData(
        ECityActionId::ShowUpdateVersion, ECityActionType::OpenWindow,
        [this](CityActionData& action) {
            HttpWrapper* wrapper = HttpWrapper::instance();
            if (!wrapper || !Panels || Panels->IsEndlessModeOpen() || !Panels->IsCanUpdateNewPackage()) {
                LogUtil::Log("Page_City: the update request no longer holds");
                CompleteCityAction(action);
                return;
            }
            wrapper->IsShowedUpdateVersionPage = true;
            OpenWindowForAction(action, kUpdatePage);
        },
        false, kUpdatePage, true, false, kUpdateDelay));
}

}  // namespace m3
