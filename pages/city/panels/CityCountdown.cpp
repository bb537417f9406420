#include "pages/city/panels/CityCountdown.h"

#include "pages/store/LimitPackRow.h"

#include "device/CustomUtilityTimeHelper.h"

#include "core/app/GameManager.h"
#include "core/app/LocalizeHandler.h"

namespace m3 {

std::string CityCountdownText(std::int64_t secondsLeft, bool showZeroParts) {
    // Up to a day, and the packs' form past it, are the store's offer countdown.
    if (showZeroParts || secondsLeft <= kCityCountdownDay) return LimitPackTimeText(secondsLeft);
    CustomUtility::TimeHelper helper;
    GameManager* game = GameManager::instance();
    LocalizeHandler* words = game ? game->Localize() : nullptr;
    if (words)
        helper.InitLocalization(
            words->GetLocalizeValue("key_day", {}), words->GetLocalizeValue("key_hour", {}),
            words->GetLocalizeValue("key_minute", {}), words->GetLocalizeValue("key_second", {}));
    // A part left out leaves its separator behind; it would push a centred text aside.
    std::string text =
        helper.ConvertTimeToString(secondsLeft, CustomUtility::TimeFormat::DD_HH, true, false, false, " ");
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace m3
