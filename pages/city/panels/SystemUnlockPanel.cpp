// The page that celebrates a newly unlocked system, then the page the unlock leads to.

#include "pages/city/Page_City.h"

#include "data/ConfigUtil.h"

#include "core/log/LogUtil.h"
#include "core/storage/CityMarkKeys.h"

#include <any>

namespace m3 {

void Page_City::LoadSystemUnlockInfo() {
    const std::optional<std::string> tag = CityMarkKeys::GetSystemUnlockTag();
    if (!tag || tag->empty()) return;
    LogUtil::Log("SystemUnlockTag = " + LogUtil::ShortText(*tag, 60));
    // A tag without its row stays stored: a later table may know it.
    const ConfigSystemUnlock* row = ConfigUtil::ConfigSystemUnlockData().Find(*tag);
    if (!row) return;
    if (row->IsShowPage == 1) {
        DoSystemUnlockAction(*tag);
        return;
    }
    CityMarkKeys::DeleteSystemUnlockTag();
}

void Page_City::DoSystemUnlockAction(const std::string& sysId) {
    AddCityAction(CityActionData(
        ECityActionId::OpenSystemUnlockWindow, ECityActionType::OpenWindow,
        [this, sysId](CityActionData& action) {
            // A page that could not open leaves the tag: the next city start shows it.
            OpenWindowForAction(action, "Page_SystemUnlock", {std::any(sysId)}, [this, sysId] {
                CityMarkKeys::DeleteSystemUnlockTag();
                const ConfigSystemUnlock* row = ConfigUtil::ConfigSystemUnlockData().Find(sysId);
                if (!row || row->OpenWindow.empty()) {
                    LogUtil::LogWarning(LogUtil::ShortText(sysId, 60) + "系统解锁后无任何处理!!!");
                    return;
                }
                if (Services.OpenPage) Services.OpenPage(row->OpenWindow, {});
            });
        }));
}

}  // namespace m3
