/*
 * Shows the medal event's intro popup and keeps its time text live from the same countdown the
 * standings page listens to. InitData reads the welcome flag, then either attaches OnTick and
 * ShowTimeEnd to the countdown or shows the finished state at once. Both handlers draw through the
 * static ShowLeftTime of Page_MedalActivityRank, so the two pages word the same moment alike.
 * OnRelease removes the listener under the same countdown and page names.
 */
#include "pages/events/Page_MedalActivityOpen.h"

#include "pages/events/EventPageHooks.h"
#include "pages/events/Page_MedalActivityRank.h"
#include "pages/events/RankingStandings.h"
#include "pages/rewards/AwardPageSupport.h"

#include "device/CustomTimer.h"
#include "net/api/HttpWrapper.h"

#include "core/storage/MemoryHelper.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <any>

namespace m3::events {

Page_MedalActivityOpen::Page_MedalActivityOpen() {
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    IsHandleShadeClick = true;
    CacheAssets = {"Sol_Clock_Yellow", kWelcomeEffect};
    const std::string frame = "SafePanel/Tran_Content/Frame/";
    DeclareView("Tran_Spine", frame + "Mask/Tran_Spine", Tran_Spine);
    DeclareView("Tran_Effect", frame + "Mask/Tran_Effect", Tran_Effect);
    DeclareView("Btn_Close", frame + "Btn_Close", Btn_Close);
    DeclareView("Tran_Clock", frame + "LeftTime/Tran_Clock", Tran_Clock);
    DeclareView("Txt_LeftTime", frame + "LeftTime/Txt_LeftTime", Txt_LeftTime);
    DeclareView("Btn_Goto", frame + "Btn_Goto", Btn_Goto);
    DeclareView("Txt_Price", frame + "Btn_Goto/Txt_Price", Txt_Price);
}

void Page_MedalActivityOpen::OnLoadedUIObj() {
    if (plat::Button* go = Btn_Goto.get())
        go->onClick().add(plat::Delegate<>::bind(*this, &Page_MedalActivityOpen::OnConfirmBtnClick));
    if (plat::Button* close = Btn_Close.get())
        close->onClick().add(
            plat::Delegate<>::bind(static_cast<ui::UIBase&>(*this), &ui::UIBase::OnCloseBtnClick));
    // OnTick and ShowTimeEnd pass _clock on to ShowLeftTime, which skips a null clock, so the text
    // still works without one.
    _clock = BindPageClock(Tran_Clock.get(), 1.15f);
    if (plat::Node* spine = Tran_Spine.get(); spine && spine->childCount() > 0)
        spine->child(0).transform().setLocalScale({0.8f, 0.8f, 1.0f});
}

void Page_MedalActivityOpen::InitData(const ui::WindowArgs& args) {
    // The pointer form of any_cast gives null for a value of another type instead of throwing, so
    // no argument and a non-bool argument both mean "no welcome".
    const bool* flag = args.empty() ? nullptr : std::any_cast<bool>(&args[0]);
    _welcome = flag && *flag;
    CustomTimer* timers = EventPageHooks::GameCountdowns();
    // This tests the raw countdown, before the settlement time is taken off. With 500 s left and a
    // 600 s settlement the listener is still attached, and OnTick then shows the finished text for
    // -100.
    if (!timers || timers->GetLeftTime(Page_MedalActivityRank::kCountdown) < 1) {
        ShowTimeEnd();
    } else {
        timers->AddListenerToExistTimer(Page_MedalActivityRank::kCountdown, kPageName,
                                        plat::Delegate<int64_t>::bind(*this, &Page_MedalActivityOpen::OnTick),
                                        plat::Delegate<>::bind(*this, &Page_MedalActivityOpen::ShowTimeEnd));
        // Draws the current value now, so the text does not wait for the first tick.
        OnTick(timers->GetLeftTime(Page_MedalActivityRank::kCountdown));
    }
    if (plat::Node* spine = Tran_Spine.get(); spine && spine->childCount() > 0)
        awardpage::PlayClip(&spine->child(0), "idle");
    if (!MemoryHelper::IsShowedMedalOpenPage()) MemoryHelper::ShowMedalOpenPage();
    if (_welcome)
        awardpage::LoadEffectUnder(kWelcomeEffect, Tran_Effect.get(), SortingOrder + 1, true, {0, 0, 0});
}

void Page_MedalActivityOpen::OnTick(std::int64_t left) {
    const HttpWrapper* http = HttpWrapper::instance();
    // The countdown also covers the settlement after play ends, so that part is subtracted: 7200 s
    // left with a 3600 s settlement shows 3600 s. Without the server layer the whole countdown is
    // shown.
    const std::int64_t settlement = http ? http->MedalActivityAccountTime() : 0;
    Page_MedalActivityRank::ShowLeftTime(Txt_LeftTime.get(), _clock.get(), left - settlement);
}

void Page_MedalActivityOpen::ShowTimeEnd() {
    Page_MedalActivityRank::ShowLeftTime(Txt_LeftTime.get(), _clock.get(), 0);
}

void Page_MedalActivityOpen::OnConfirmBtnClick() {
    // The level page opens above; this page stays.
    if (EventPageHooks::Current().ShowLevelDetail) EventPageHooks::Current().ShowLevelDetail();
}

void Page_MedalActivityOpen::OnRelease() {
    // Runs also when InitData found no time left and attached nothing.
    if (CustomTimer* timers = EventPageHooks::GameCountdowns())
        timers->RemoveTimerListerner(Page_MedalActivityRank::kCountdown, kPageName);
}

}  // namespace m3::events
