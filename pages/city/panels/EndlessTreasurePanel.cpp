// The endless treasure button: the event's countdown or its finished label, the free step's badge,
// and the event's page popping up once a cycle.

#include "pages/city/Page_City.h"
#include "pages/city/panels/CityCountdown.h"
#include "pages/city/panels/PanelBadge.h"
#include "shell/PageHelpers.h"

#include "core/storage/LiveEventKeys.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

namespace m3 {

namespace {

// Runs the treasure button from the event's state, and also holds ShowEventTime, the timer and
// label switch that the endless-ads widget shares. A data message hides the button, redraws it for
// any state but None, and during the countdown queues the page as well. Reading the state again in
// each step keeps the button, the label and the badge right even when a step is called on its own.
// The stored opened flag is what limits the pop-up to once.
constexpr std::string_view kTreasureData = "UPDATE_ENDLESSTREASURE_ACTIVITY_DATA";
constexpr std::string_view kTreasureRedDot = "UPDATE_ENDLESSTREASURE_REDDOT";
constexpr const char* kTreasurePage = "Page_EndlessTreasure";
constexpr const char* kTreasureName = "EndlessTreasure";
constexpr const char* kTreasureCountdown = "ENDLESSTREASURE_END_COUNTDOWN";
constexpr float kTreasureDelay = 0.2f;

}  // namespace

// The endless treasure and endless-ads timers stand under one key, as the events' pages expect.
const char* const Page_City::kEndlessCountdownKey = "city_endlesstreasureactivity";

// Shows either the timer or the finished label. Countdown attaches a listener and CompleteOver
// writes finishedKey; any other state changes nothing, so callers deal with TimeOver before they
// call. Null nodes are allowed and skipped.
void Page_City::ShowEventTime(plat::Node* timer, plat::Node* finish, ECityEventState state,
                              const char* countdown, const char* finishedKey, void (Page_City::*reload)()) {
    plat::Text* timerText = timer ? timer->getComponent<plat::Text>() : nullptr;
    plat::Text* finishText = finish ? finish->getComponent<plat::Text>() : nullptr;
    if (state == ECityEventState::Countdown) {
        if (finish) finish->setActive(false);
        if (timer) timer->setActive(true);
        // Both events pass the same key, so it is the countdown's name that keeps their listeners
        // apart.
        ListenEventCountdown(
            countdown, kEndlessCountdownKey,
            [timer, finish, timerText, finishText](std::int64_t left) {
                // The swap happens on the first tick below 1: with 1 left the timer still shows
                // the time, with 0 the finished label takes its place. That label is the fixed
                // key_finished here, while finishedKey serves only an event that was already
                // complete when loaded.
                if (left < 1) {
                    if (timer) timer->setActive(false);
                    if (finish) finish->setActive(true);
                    if (finishText) DisplayExtensions::SetStr(*finishText, "key_finished");
                } else if (timerText) {
                    DisplayExtensions::SetSimpleStr(*timerText, CityCountdownText(left));
                }
            },
            [this, reload] { (this->*reload)(); });
    } else if (state == ECityEventState::CompleteOver) {
        if (timer) timer->setActive(false);
        if (finish) finish->setActive(true);
        if (finishText) DisplayExtensions::SetStr(*finishText, finishedKey);
    }
}

void Page_City::InitEndlessTreasureActivityPanel() {
    BindClick(Buttons[7], *this, &Page_City::OnEndlessTreasureActivityBtnClick);
    ListenPanel(kTreasureData, [this](const IMessage&) { LoadEndlessTreasureActivityInfo(); });
    ListenPanel(kTreasureRedDot, [this](const IMessage&) { InitEndlessTreasureActivityUI(); });
}

void Page_City::ReleaseEndlessTreasureActivityMsg() {
    UnlistenPanel(kTreasureData);
    UnlistenPanel(kTreasureRedDot);
}

void Page_City::LoadEndlessTreasureActivityInfo() {
    const ECityEventState state = Panels ? Panels->EndlessTreasureState() : ECityEventState::None;
    // The state None matches neither branch below, so this line is what keeps the button hidden
    // for it.
    if (plat::Node* button = Buttons[7].get()) button->setActive(false);
    if (state == ECityEventState::TimeOver || state == ECityEventState::CompleteOver) {
        InitEndlessTreasureActivityUI();
    } else if (state == ECityEventState::Countdown) {
        InitEndlessTreasureActivityUI();
        // Each load during the countdown queues an action, and whether the page was already opened
        // is asked only on its turn. If two are waiting, the first sets the flag and the second
        // completes without opening anything.
        AddCityAction(CityActionData(
            ECityActionId::ShowEndlessTreasureWindow, ECityActionType::OpenWindow,
            [this](CityActionData& action) {
                const bool running = Panels && Panels->EndlessTreasureState() == ECityEventState::Countdown;
                if (!running || LiveEventKeys::GetEndlessTreasureIsOpenedPage()) {
                    CompleteCityAction(action);
                    return;
                }
                // Set before the window opens, so a load that happens while the page is up does
                // not lead to a second pop-up.
                LiveEventKeys::SetEndlessTreasureIsOpenedPage(true);
                OpenWindowForAction(action, kTreasurePage);
            },
            false, {}, false, false, kTreasureDelay));
    }
}

void Page_City::InitEndlessTreasureActivityUI() {
    if (plat::Node* button = Buttons[7].get()) button->setActive(true);
    LoadEndlessTreasureActivityTime();
    LoadEndlessTreasureRedDotInfo();
}

void Page_City::LoadEndlessTreasureActivityTime() {
    const ECityEventState state = Panels ? Panels->EndlessTreasureState() : ECityEventState::None;
    if (state == ECityEventState::TimeOver) {
        if (plat::Node* button = Buttons[7].get()) button->setActive(false);
        return;
    }
    // Treasure passes its own text key for the completed state, unlike the ads widget, which
    // passes key_finished.
    ShowEventTime(View("Txt_EndlessTreasureTimer"), View("Txt_EndlessTreasureFinish"), state,
                  kTreasureCountdown, "shop_purchase_01", &Page_City::LoadEndlessTreasureActivityInfo);
}

void Page_City::LoadEndlessTreasureRedDotInfo() {
    const bool running = Panels && Panels->EndlessTreasureState() == ECityEventState::Countdown;
    // The badge needs a running countdown and one of two reasons, the stored flag or a free step.
    // The running test comes first because it also proves that Panels exists.
    ShowTipOrHide(Badge(kTreasureName), running && (LiveEventKeys::GetCityRedDot(kTreasureName) ||
                                                    Panels->IsEndlessTreasureStepFree()));
}

void Page_City::OnEndlessTreasureActivityBtnClick() {
    if (Services.OpenPage) Services.OpenPage(kTreasurePage, {});
}

}  // namespace m3
