// The win-streak button: the streak's icon, the event's countdown, and the event's page popping up
// once a run and again whenever the event asks for it.

#include "pages/city/Page_City.h"
#include "pages/city/Sol_City_DotPar.h"
#include "pages/city/panels/CityCountdown.h"
#include "shell/PageHelpers.h"

#include "core/log/LogUtil.h"
#include "core/storage/BattleKeys.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

#include <any>

namespace m3 {

namespace {

// Ties the streak button to the city's action queue. Loading hides the button when the event is
// off; otherwise it attaches the countdown and then either queues the event's page or refreshes
// the icon at once. The queued action checks the event again on its turn, records that the page
// was shown and passes on a callback that brings the icon up to date. While such an action waits
// or runs, a load leaves the icon as it is.
constexpr const char* kStreakPage = "Page_ContinuousVictoryActivity";
constexpr const char* kStreakCountdown = "CONTINUOUS_VICTORY_FLAG";
constexpr const char* kStreakCountdownKey = "CONTINUOUS_VICTORY_FLAG_CITY";
constexpr float kStreakDelay = 0.2f;
constexpr const char* kStreakIcons[] = {"Img_ContinuousVictoryIcon1", "Img_ContinuousVictoryIcon2",
                                        "Img_ContinuousVictoryIcon3"};

}  // namespace

bool Page_City::IsContinuousVictoryIconLocked() const {
    // The icon keeps the streak before the last change while the event's page waits to pop up.
    return ExistAction(ECityActionId::ShowContinuousVictoryWindow) ||
           IsActionExcuting(ECityActionId::ShowContinuousVictoryWindow);
}

void Page_City::InitContinuousVictoryPanel() {
    if (Sol_City_DotPar* badge = Badge("ContinuousVictory")) badge->HideDot();
    BindClick(Buttons[15], *this, &Page_City::OnContinuousVictoryBtnClick);
    UpadteContinuousVictoryIcon(Panels && Panels->HasAutoShownContinuousVictory()
                                    ? BattleKeys::GetLastContinuousVictoryTimes()
                                    : BattleKeys::GetContinuousVictoryTimes());
}

void Page_City::UpadteContinuousVictoryIcon(std::int32_t times) {
    // One icon stands for a range of streaks: 0 and 1 give index 0, 2 gives index 1, and 3 or more
    // give index 2. A streak of 5 therefore shows Img_ContinuousVictoryIcon3 and switches the
    // other two off.
    const std::size_t shown = times <= 1 ? 0 : (times == 2 ? 1 : 2);
    for (std::size_t i = 0; i < std::size(kStreakIcons); ++i)
        if (plat::Node* icon = View(kStreakIcons[i])) icon->setActive(i == shown);
}

void Page_City::LoadContinuousVictoryInfo() {
    LogUtil::Log("LoadContinuousVictoryInfo!!!");
    plat::Node* button = Buttons[15].get();
    if (!Panels || !Panels->IsContinuousVictoryEnable()) {
        if (button) button->setActive(false);
        return;
    }
    if (button) button->setActive(true);
    // Attached before the pop-up check, so the countdown runs whether the page is queued or only
    // the icon is refreshed.
    ListenEventCountdown(kStreakCountdown, kStreakCountdownKey,
                         [this](std::int64_t left) { OnContinuousVictoryActivityTimeChanged(left); }, {});
    // Either reason is enough: the page has not been shown in this run, or the stored flag asks
    // for it again. The flag is cleared as the action is queued, so one request does not queue the
    // page again at the next load.
    if (!Panels->HasAutoShownContinuousVictory() || BattleKeys::GetOpenContinuousVictoryWindowFlag()) {
        BattleKeys::SetOpenContinuousVictoryWindowFlag(false);
        AddCityAction(CityActionData(
            ECityActionId::ShowContinuousVictoryWindow, ECityActionType::OpenWindow,
            [this](CityActionData& action) {
                // The event may end while the action waits its turn. The action must still be
                // completed here, because no window opens to finish it.
                if (!Panels || !Panels->IsContinuousVictoryEnable()) {
                    CompleteCityAction(action);
                    return;
                }
                Panels->SetAutoShownContinuousVictory();
                OpenWindowForAction(action, kStreakPage, {std::any(false)}, [this] {
                    UpadteContinuousVictoryIcon(BattleKeys::GetContinuousVictoryTimes());
                });
            },
            false, kStreakPage, true, false, kStreakDelay));
        return;
    }
    if (!IsContinuousVictoryIconLocked())
        UpadteContinuousVictoryIcon(BattleKeys::GetContinuousVictoryTimes());
}

void Page_City::OnContinuousVictoryActivityTimeChanged(std::int64_t left) {
    plat::Node* time = View("Txt_ContinuousVictoryLeftTime");
    if (plat::Text* text = time ? time->getComponent<plat::Text>() : nullptr)
        DisplayExtensions::SetSimpleStr(*text, CityCountdownText(left));
    // Zero and negative values both count as the end. The button is hidden here, on the tick
    // itself, without a new load.
    if (left > 0) return;
    if (plat::Node* button = Buttons[15].get()) button->setActive(false);
    LogUtil::Log("连胜活动计时结束--city");
}

void Page_City::OnContinuousVictoryBtnClick() {
    if (Services.OpenPage) Services.OpenPage(kStreakPage, {std::any(false)});
}

}  // namespace m3
