/*
 * Shows the endless-mode standings once the room record arrives. Opening the page clears the red
 * dot, raises the loading cover, uploads the own score and attaches to the shared countdown; the
 * first room message then leads to Refresh, which builds the rows and lifts the cover.
 * IsRefreshData remembers that this message came, and _endlessModeActivityData that standings were
 * really built. OnLoadedUIObj has to run before InitData, since it registers the room listener and
 * binds the clock that the countdown draws on.
 */
#include "pages/events/Page_EndlessModeActivityRank.h"

#include "pages/events/EventPageHooks.h"
#include "pages/events/Page_EndlessModeActivityOpen.h"
#include "pages/events/Page_MedalActivityRank.h"
#include "pages/rewards/AwardPageSupport.h"

#include "device/CustomTimer.h"
#include "net/api/HttpWrapper.h"
#include "ui/overlays/Permanent_AwardPreview.h"

#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/config/GameConfig.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace m3::events {

// Sets the window's behaviour flags, names the assets to cache and ties each view field to its
// path in the template. The paths must match the template's node names; later code checks the
// views for null before using them.
Page_EndlessModeActivityRank::Page_EndlessModeActivityRank() {
    IsCallSystemBack = true;
    IsPlayFullScreenAudio = true;
    IsShowShade = true;
    ShadeAlpha = 1.0f;
    CacheAssets = {"Sol_Clock_Yellow",
                   "Sol_EndlessModeActivityRank",
                   "Sol_Award_EndlessMode",
                   "Sol_TeamInfoTips",
                   kCrownEffect,
                   kCoinEffect};
    const std::string top = "SafePanel/Tran_Top/";
    DeclareView("SafePanel", "SafePanel", SafePanel);
    DeclareView("Mask", "SafePanel/Mask", Mask);
    DeclareView("Tran_Scroll", "SafePanel/Mask/Tran_Scroll", Tran_Scroll);
    DeclareView("Tran_SelfRanker", "SafePanel/Tran_SelfRanker", Tran_SelfRanker);
    DeclareView("Tran_Top", "SafePanel/Tran_Top", Tran_Top);
    DeclareView("Tran_FxCrown", top + "bg/Tran_FxCrown", Tran_FxCrown);
    DeclareView("Tran_FxGold1", top + "bg/Tran_FxGold1", Tran_FxGold1);
    DeclareView("Tran_FxGold2", top + "bg/Tran_FxGold2", Tran_FxGold2);
    DeclareView("Btn_Close", top + "Btn_Close", Btn_Close);
    DeclareView("Tran_LeftTime", top + "Tran_LeftTime", Tran_LeftTime);
    DeclareView("Tran_Clock", top + "Tran_LeftTime/Tran_Clock", Tran_Clock);
    DeclareView("Txt_LeftTime", top + "Tran_LeftTime/Txt_LeftTime", Txt_LeftTime);
    DeclareView("Tran_Loading", top + "Tran_Loading", Tran_Loading);
    DeclareView("Tran_Mask", "SafePanel/Tran_Mask", Tran_Mask);
    DeclareView("Tran_TeamInfoTips", "SafePanel/Tran_TeamInfoTips", Tran_TeamInfoTips);
}

void Page_EndlessModeActivityRank::OnLoadedUIObj() {
    // A member with a team id opens the team bubble, named team or not.
    _standings.SetUp(*this, Tran_Scroll.get(), Tran_SelfRanker.get(), Tran_TeamInfoTips.get(),
                     [this](Sol_EndlessModeActivityRank& row) { _standings.OnRowClick(row, false); });
    // The click is bound through UIBase but runs this page's OnCloseBtnClick, which also closes
    // the award preview.
    if (plat::Button* close = Btn_Close.get())
        close->onClick().add(
            plat::Delegate<>::bind(static_cast<ui::UIBase&>(*this), &ui::UIBase::OnCloseBtnClick));
    MessageDispatcher::AddListener(Page_EndlessModeActivityOpen::kRoomMessage,
                                   MessageHandler(this, &Page_EndlessModeActivityRank::OnRoomMessage));
    _clock = BindPageClock(Tran_Clock.get(), 1.0f);
    // Turns on the spinner itself; SetLoading later switches only its parent node.
    if (plat::Node* loading = Tran_Loading.get(); loading && loading->childCount() > 0)
        loading->child(0).setActive(true);
    // The time label sits two layers above the page and the effects one, so with a page order of
    // 10 the label is at 12 and the sparkles at 11, behind it.
    DisplayUtil::SetCanvasSortingOrder(Tran_LeftTime.get(), SortingOrder + 2);
    awardpage::LoadEffectUnder(kCrownEffect, Tran_FxCrown.get(), SortingOrder + 1, true, {0, 0, 0});
    awardpage::LoadEffectUnder(kCoinEffect, Tran_FxGold1.get(), SortingOrder + 1, true, {0, 0, 0});
    awardpage::LoadEffectUnder(kCoinEffect, Tran_FxGold2.get(), SortingOrder + 1, true, {0, 0, 0});
    // The width fit needs the root canvas, so without a GameManager the template's layout stays as
    // it is.
    if (const GameManager* game = GameManager::instance())
        FitStandingsToWidth(SafePanel.get(), Tran_Top.get(), Mask.get(), Tran_SelfRanker.get(),
                            game->GetRootCanvasWidth());
    const GameConfig* config = GameConfig::TryCurrent();
    // On WeChat mini games the close button moves to a fixed position; other channels keep the
    // template's one.
    if (config && config->ChannelType == EChannelType::WeChatMiniGame && Btn_Close.get())
        if (plat::RectTransform* rect = Btn_Close->node().getComponent<plat::RectTransform>())
            rect->setAnchoredPosition({438, -205});
}

void Page_EndlessModeActivityRank::InitData(const ui::WindowArgs&) {
    // The stored dot is cleared before the message goes out, so listeners that read it on the
    // message find the new value.
    MemoryHelper::SetEndlessModeRedDot(false);
    MessageDispatcher::SendMessage(kRedMessage);
    // The cover goes up before the server layer is looked up, so the early return below leaves the
    // page in its loading state.
    SetLoading(true);
    HttpWrapper* http = HttpWrapper::instance();
    if (!http) {
        LogUtil::LogError("Page_EndlessModeActivityRank: no server layer; the page stays loading");
        return;
    }
    http->UpLoadEndlessModeData(true);
    // After a claim the clock is set straight to its ended look and no countdown listener is
    // added.
    if (http->GetEndlessModeActivityTimeState() == EEndlessModeActivityTimeState::Claimed)
        ShowTimeEnd();
    else
        AttachCountdown();
}

void Page_EndlessModeActivityRank::OnRoomMessage(const IMessage&) {
    if (IsRefreshData) return;
    // Set before Refresh, so a room message arriving while the rows are being built is ignored and
    // can't start a second build.
    IsRefreshData = true;
    Refresh();
}

// Redraws only if the first room message has already come; before that the page is still waiting
// and OnRoomMessage will do the drawing.
void Page_EndlessModeActivityRank::OnReshow(const ui::WindowArgs*) {
    if (IsRefreshData) Refresh();
}

void Page_EndlessModeActivityRank::Refresh() {
    SetLoading(true);
    const HttpWrapper* http = HttpWrapper::instance();
    // The shared pointer is copied, so the record stays alive during the build even if HttpWrapper
    // replaces its own.
    const std::shared_ptr<Activity_EndlessMode> record = http ? http->EndlessModeActivityInfo : nullptr;
    if (!record || !record->room) return;  // stays loading; the close button works
    SetLoading(false);
    // Keeping the record also tells OnCloseBtnClick that standings were shown; it stays null when
    // no room was ever found.
    _endlessModeActivityData = record;
    _standings.Build(record->room->member_list, {1080.0f, PLAYER_HEIGHT}, {0, 0}, true);
    _standings.PlayEntryAnimation();
}

// Spinner and mask are switched together, and _loading mirrors them for IsLoading.
void Page_EndlessModeActivityRank::SetLoading(bool on) {
    _loading = on;
    if (plat::Node* loading = Tran_Loading.get()) loading->setActive(on);
    if (plat::Node* mask = Tran_Mask.get()) mask->setActive(on);
}

// Listens to a countdown that is already running instead of starting one, under the page's name so
// that OnRelease can remove it. Its end switches the clock to the ended look but leaves the page
// open.
void Page_EndlessModeActivityRank::AttachCountdown() {
    CustomTimer* timers = EventPageHooks::GameCountdowns();
    if (!timers) {
        LogUtil::LogWarning("Page_EndlessModeActivityRank: no countdowns");
        return;
    }
    timers->AddListenerToExistTimer(
        HttpWrapper::kEndlessModeCountdown, kPageName,
        plat::Delegate<int64_t>::bind(*this, &Page_EndlessModeActivityRank::OnTick),
        plat::Delegate<>::bind(*this, &Page_EndlessModeActivityRank::ShowTimeEnd));
    // Draws at once instead of waiting for a tick; with no countdown running it passes 0, the same
    // value ShowTimeEnd uses.
    OnTick(timers->ExistTimer(HttpWrapper::kEndlessModeCountdown)
               ? timers->GetLeftTime(HttpWrapper::kEndlessModeCountdown)
               : 0);
}

void Page_EndlessModeActivityRank::OnTick(std::int64_t left) {
    // The race has no settlement time: the timer's own seconds.
    Page_MedalActivityRank::ShowLeftTime(Txt_LeftTime.get(), _clock.get(), left);
}

void Page_EndlessModeActivityRank::ShowTimeEnd() {
    Page_MedalActivityRank::ShowLeftTime(Txt_LeftTime.get(), _clock.get(), 0);
}

void Page_EndlessModeActivityRank::OnCloseBtnClick() {
    if (!hasNode()) return;
    if (ui::Permanent_AwardPreview* preview = ui::Permanent_AwardPreview::instance()) preview->Close();
    // Read before ReturnBack, which may release the page; the code after it uses only this local
    // and the global hooks.
    const bool shown = _endlessModeActivityData != nullptr;
    ReturnBack(kCityPage, {}, true, false, nullptr);
    // The name-edit check runs only for a player who saw the standings, and only if the hook is
    // set.
    if (shown && EventPageHooks::Current().CheckShowNameEditPage)
        EventPageHooks::Current().CheckShowNameEditPage();
}

// Undoes the registrations made in OnLoadedUIObj and AttachCountdown, then lets the standings drop
// their input. Removing the countdown listener is also reached when InitData took the claimed path
// and never added one.
void Page_EndlessModeActivityRank::OnRelease() {
    MessageDispatcher::RemoveListener(Page_EndlessModeActivityOpen::kRoomMessage,
                                      MessageHandler(this, &Page_EndlessModeActivityRank::OnRoomMessage));
    if (CustomTimer* timers = EventPageHooks::GameCountdowns())
        timers->RemoveTimerListerner(HttpWrapper::kEndlessModeCountdown, kPageName);
    _standings.ReleaseInput();
}

}  // namespace m3::events
