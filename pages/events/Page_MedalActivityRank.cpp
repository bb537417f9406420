/*
 * Runs the medal room page: it requests the room, waits behind a loading overlay, then draws the
 * standings and the play time left. InitData sends the request, the first room message reaches
 * OnRoomMessage, and Refresh builds the rows from the record held by HttpWrapper. IsRefreshData
 * lets one reply through and later allows OnReshow to redraw. The message listener and the
 * countdown listener both point at this page, so OnRelease has to remove both.
 */
#include "pages/events/Page_MedalActivityRank.h"

#include "pages/events/EventPageHooks.h"
#include "pages/events/RankingStandings.h"

#include "device/CustomTimer.h"
#include "device/CustomUtilityTimeHelper.h"
#include "net/api/HttpWrapper.h"
#include "ui/framework/WindowHandler.h"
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

namespace {

// Seconds in 24 hours, the upper limit, itself included, for the hours, minutes and seconds form
// in ShowLeftTime.
constexpr std::int64_t kOneDay = 86'400;

}  // namespace

Page_MedalActivityRank::Page_MedalActivityRank() {
    IsCallSystemBack = true;
    IsPlayFullScreenAudio = true;
    IsShowShade = true;
    ShadeAlpha = 1.0f;
    CacheAssets = {"Sol_Clock_Yellow", "Sol_MedalActivityRank", "Sol_TeamInfoTips", "Sol_Prop_Head"};
    DeclareView("SafePanel", "SafePanel", SafePanel);
    DeclareView("Mask", "SafePanel/Mask", Mask);
    DeclareView("Tran_Scroll", "SafePanel/Mask/Tran_Scroll", Tran_Scroll);
    DeclareView("Tran_SelfRanker", "SafePanel/Tran_SelfRanker", Tran_SelfRanker);
    DeclareView("Tran_Top", "SafePanel/Tran_Top", Tran_Top);
    DeclareView("Btn_Close", "SafePanel/Tran_Top/Btn_Close", Btn_Close);
    DeclareView("Tran_Clock", "SafePanel/Tran_Top/LeftTime/Tran_Clock", Tran_Clock);
    DeclareView("Txt_LeftTime", "SafePanel/Tran_Top/LeftTime/Txt_LeftTime", Txt_LeftTime);
    DeclareView("Tran_Loading", "SafePanel/Tran_Top/Tran_Loading", Tran_Loading);
    DeclareView("Btn_Question", "SafePanel/Tran_Top/Btn_Question", Btn_Question);
    DeclareView("Tran_Mask", "SafePanel/Tran_Mask", Tran_Mask);
    DeclareView("Tran_TeamInfoTips", "SafePanel/Tran_TeamInfoTips", Tran_TeamInfoTips);
}

void Page_MedalActivityRank::OnLoadedUIObj() {
    _standings.SetUp(*this, Tran_Scroll.get(), Tran_SelfRanker.get(), Tran_TeamInfoTips.get(),
                     [this](Sol_MedalActivityRank& row) { _standings.OnRowClick(row, true); });
    if (plat::Button* close = Btn_Close.get())
        close->onClick().add(
            plat::Delegate<>::bind(static_cast<ui::UIBase&>(*this), &ui::UIBase::OnCloseBtnClick));
    if (plat::Button* question = Btn_Question.get())
        question->onClick().add(plat::Delegate<>::bind(*this, &Page_MedalActivityRank::OnQuestionClick));
    MessageDispatcher::AddListener(kRoomMessage,
                                   MessageHandler(this, &Page_MedalActivityRank::OnRoomMessage));
    _clock = BindPageClock(Tran_Clock.get(), 1.15f);
    if (plat::Node* loading = Tran_Loading.get()) {
        // The child stays on for good and its parent is switched off, so SetLoading needs to
        // toggle just the parent.
        if (loading->childCount() > 0) loading->child(0).setActive(true);
        loading->setActive(false);
    }
    if (const GameManager* game = GameManager::instance())
        FitStandingsToWidth(SafePanel.get(), Tran_Top.get(), Mask.get(), Tran_SelfRanker.get(),
                            game->GetRootCanvasWidth());
    const GameConfig* config = GameConfig::TryCurrent();
    // These offsets come after FitStandingsToWidth, so on this channel they are the last positions
    // set here. The list is also made 50 units shorter with its width kept: a size delta height of
    // 900 becomes 850.
    if (config && config->ChannelType == EChannelType::WeChatMiniGame) {
        AnchorAt(Tran_Top.get(), {0, -50});
        AnchorAt(Tran_Scroll.get(), {0, -80});
        if (plat::RectTransform* rect =
                Tran_Scroll.get() ? Tran_Scroll->getComponent<plat::RectTransform>() : nullptr)
            rect->setSizeDelta({rect->sizeDelta().x, rect->sizeDelta().y - 50});
        AnchorAt(Btn_Close.get() ? &Btn_Close->node() : nullptr, {439, -156});
    }
}

void Page_MedalActivityRank::InitData(const ui::WindowArgs&) {
    // The flag is stored before the message goes out, so a listener that reads it back finds the
    // dot already off.
    MemoryHelper::SetMedalRedDot(false);
    MessageDispatcher::SendMessage(kRedMessage);
    SetLoading(true);
    HttpWrapper* http = HttpWrapper::instance();
    if (!http) {
        LogUtil::LogError("Page_MedalActivityRank: no server layer; the page stays loading");
        return;
    }
    // Once the award is claimed there is nothing left to count, so the finished text is set
    // without a countdown listener. The room is still requested, because the standings remain
    // viewable, and the way to the intro page is hidden.
    if (http->GetMedalActivityTimeState() == EMedalActivityTimeState::Claimed) {
        ShowTimeEnd();
        http->ReqMedalRoomState();
        if (plat::Button* question = Btn_Question.get()) question->node().setActive(false);
        return;
    }
    AttachCountdown();
    // A player with a room just asks for its state; one without a record or a room uploads medal
    // data instead. Either way the page keeps loading until kRoomMessage arrives.
    if (http->MedalActivityInfo && http->MedalActivityInfo->IsHasRoom())
        http->ReqMedalRoomState();
    else
        http->UpLoadMedalData(true);
}

void Page_MedalActivityRank::OnRoomMessage(const IMessage&) {
    // Only the first reply after opening redraws; a re-show redraws again.
    if (IsRefreshData) return;
    IsRefreshData = true;
    Refresh();
}

void Page_MedalActivityRank::OnReshow(const ui::WindowArgs*) {
    // Before the first reply there is nothing to redraw, and OnRoomMessage will do the first draw
    // itself.
    if (IsRefreshData) Refresh();
}

// Starts by putting the overlay back, so both early returns below leave the page loading. The time
// display is updated before the room check and is therefore right even when no room is found.
void Page_MedalActivityRank::Refresh() {
    SetLoading(true);
    HttpWrapper* http = HttpWrapper::instance();
    if (!http) return;
    if (http->GetMedalActivityTimeState() == EMedalActivityTimeState::Claimed)
        ShowTimeEnd();
    else
        AttachCountdown();
    // The local shared_ptr keeps this record alive through Build, even if HttpWrapper's own
    // pointer is replaced meanwhile.
    const std::shared_ptr<Activity_Medal> record = http->MedalActivityInfo;
    if (!record || !record->IsHasRoom()) return;  // stays loading; the close button works
    SetLoading(false);
    // Set only once a room was found, so a non-null value also tells OnCloseBtnClick that the
    // standings were shown.
    _medalActivityData = record;
    _standings.Build(record->new_medal_room_data->member_list, {1080.0f, PLAYER_HEIGHT}, {0, 0}, true);
    _standings.PlayEntryAnimation();
}

void Page_MedalActivityRank::SetLoading(bool on) {
    _loading = on;
    if (plat::Node* loading = Tran_Loading.get()) loading->setActive(on);
    if (plat::Node* mask = Tran_Mask.get()) mask->setActive(on);
}

// Reached from InitData and again from Refresh, with the same countdown and page names each time;
// OnRelease removes the listener by that pair.
void Page_MedalActivityRank::AttachCountdown() {
    CustomTimer* timers = EventPageHooks::GameCountdowns();
    if (!timers) {
        LogUtil::LogWarning("Page_MedalActivityRank: no countdowns");
        return;
    }
    timers->AddListenerToExistTimer(kCountdown, kPageName,
                                    plat::Delegate<int64_t>::bind(*this, &Page_MedalActivityRank::OnTick),
                                    plat::Delegate<>::bind(*this, &Page_MedalActivityRank::ShowTimeEnd));
    // When the countdown does not exist, the text is left as it was rather than drawn from a
    // missing timer.
    if (timers->ExistTimer(kCountdown)) OnTick(timers->GetLeftTime(kCountdown));
}

void Page_MedalActivityRank::OnTick(std::int64_t left) {
    const HttpWrapper* http = HttpWrapper::instance();
    // The time shown ends where settlement begins, so the result can drop to zero or below while
    // the countdown still runs; ShowLeftTime treats that as finished.
    const std::int64_t settlement = http ? http->MedalActivityAccountTime() : 0;
    ShowLeftTime(Txt_LeftTime.get(), _clock.get(), left - settlement);
}

// Picks one of three forms by the seconds given. 0 or a negative value gives the finished text and
// resets the clock; 86400 still gives hours, minutes and seconds; 90000 is 25 hours and gives one
// day and one hour in words. The text and the clock may each be null, and the other is still
// updated. It is static and uses no page state, which lets the intro page share it.
void Page_MedalActivityRank::ShowLeftTime(plat::Text* text, Sol_Clock_Yellow* clock, std::int64_t shown) {
    if (shown < 1) {
        if (text) DisplayExtensions::SetStr(*text, "key_finished");
        if (clock) clock->ResetState();
        return;
    }
    if (clock) clock->SetState(shown);
    if (!text) return;
    CustomUtility::TimeHelper helper;
    if (shown <= kOneDay) {
        DisplayExtensions::SetSimpleStr(
            *text,
            helper.ConvertTimeToString(shown, CustomUtility::TimeFormat::HH_MM_SS, false, true, true, ":"));
        return;
    }
    // Past a day: days and hours in the player's language, no separator left at the end.
    helper.InitLocalization(Localized("key_day"), Localized("key_hour"), Localized("key_minute"),
                            Localized("key_second"));
    std::string words =
        helper.ConvertTimeToString(shown, CustomUtility::TimeFormat::DD_HH, true, false, false, " ");
    while (!words.empty() && words.back() == ' ') words.pop_back();
    DisplayExtensions::SetSimpleStr(*text, words);
}

void Page_MedalActivityRank::ShowTimeEnd() {
    ShowLeftTime(Txt_LeftTime.get(), _clock.get(), 0);
}

void Page_MedalActivityRank::OnQuestionClick() {
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->ShowWindow(kOpenPage);
}

void Page_MedalActivityRank::OnCloseBtnClick() {
    if (!hasNode()) return;
    if (ui::Permanent_AwardPreview* preview = ui::Permanent_AwardPreview::instance()) preview->Close();
    // Read before ReturnBack, because the page's members may not be usable after it. The name edit
    // check below then needs just this local and the static hooks, and it is skipped if the
    // standings never appeared.
    const bool shown = _medalActivityData != nullptr;
    ReturnBack(kCityPage, {}, true, false, nullptr);
    // Asked once the return is under way: this page may be gone before its exit animation ends.
    if (shown && EventPageHooks::Current().CheckShowNameEditPage)
        EventPageHooks::Current().CheckShowNameEditPage();
}

void Page_MedalActivityRank::OnRelease() {
    // The handler is built from the same object and method as in OnLoadedUIObj; keep the two in
    // step, so that no room message is sent to a released page.
    MessageDispatcher::RemoveListener(kRoomMessage,
                                      MessageHandler(this, &Page_MedalActivityRank::OnRoomMessage));
    if (CustomTimer* timers = EventPageHooks::GameCountdowns())
        timers->RemoveTimerListerner(kCountdown, kPageName);
    _standings.ReleaseInput();
}

}  // namespace m3::events
