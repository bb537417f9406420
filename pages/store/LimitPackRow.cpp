/*
 * Formats a pack's remaining seconds, as a clock for up to a day and with localized unit words
 * beyond that.
 */
#include "pages/store/LimitPackRow.h"

#include "device/CustomUtilityTimeHelper.h"

#include "core/app/GameManager.h"
#include "core/app/LocalizeHandler.h"

namespace m3 {

std::string LimitPackTimeText(std::int64_t secondsLeft) {
    constexpr std::int64_t kDay = 86400;
    CustomUtility::TimeHelper helper;
    // Exactly 86400 seconds still takes the clock form; 86401 is the first value shown in days and
    // hours.
    if (secondsLeft <= kDay)
        return helper.ConvertTimeToString(secondsLeft, CustomUtility::TimeFormat::HH_MM_SS, false, true, true,
                                          ":");
    GameManager* game = GameManager::instance();
    LocalizeHandler* words = game ? game->Localize() : nullptr;
    // Without a game or a localizer, InitLocalization is skipped and the text is still made.
    if (words)
        helper.InitLocalization(
            words->GetLocalizeValue("key_day", {}), words->GetLocalizeValue("key_hour", {}),
            words->GetLocalizeValue("key_minute", {}), words->GetLocalizeValue("key_second", {}));
    return helper.ConvertTimeToString(secondsLeft, CustomUtility::TimeFormat::DD_HH, true, false, true, " ");
}

}  // namespace m3
