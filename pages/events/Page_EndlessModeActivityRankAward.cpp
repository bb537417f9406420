/*
 * Shows the settled endless-mode room and lets the player take the final award or leave without
 * one. InitData uploads the score and waits; the first room message builds the standings, and
 * LoadButtons then offers either Claim or Continue, as FinalAwardClaims decides. A claim is
 * granted and saved first, then the page returns to the city and hands a prepared AwardOpening to
 * the window layer, which displays it. _leaving is shared by both buttons, so only the first press
 * acts.
 */
#include "pages/events/Page_EndlessModeActivityRankAward.h"

#include "pages/events/FinalAwardClaims.h"
#include "pages/events/Page_EndlessModeActivityOpen.h"
#include "pages/events/Page_EndlessModeActivityRank.h"
#include "pages/rewards/AwardBoxOpenData.h"
#include "pages/rewards/AwardPageSupport.h"
#include "pages/rewards/PackAwardWidgets.h"

#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"
#include "net/api/GeneralAwardData.h"
#include "net/api/HttpWrapper.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"
#include "core/util/PlayerLooks.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <any>

namespace m3::events {

namespace {

// Accepts a null label, so callers can pass a view that wasn't found.
void setText(plat::Text* text, const std::string& value) {
    if (text) DisplayExtensions::SetSimpleStr(*text, value);
}

}  // namespace

// Besides the row and award widgets, the cached assets include the gift-box spines, so they are
// requested before a claim can open the box page.
Page_EndlessModeActivityRankAward::Page_EndlessModeActivityRankAward() {
    IsCallSystemBack = true;
    IsPlayFullScreenAudio = true;
    IsShowShade = true;
    ShadeAlpha = 1.0f;
    CacheAssets = {"Sol_Clock_Yellow",         "Sol_EndlessModeActivityRank", "Sol_Award_EndlessMode",
                   "Sol_TeamInfoTips",         "spine_ui_common_giftbox",     "spine_ui_commonboxtype1",
                   "spine_ui_common_giftbox_2"};
    const std::string top = "SafePanel/Tran_Top/";
    DeclareView("SafePanel", "SafePanel", SafePanel);
    DeclareView("Mask", "SafePanel/Mask", Mask);
    DeclareView("Tran_Scroll", "SafePanel/Mask/Tran_Scroll", Tran_Scroll);
    DeclareView("Tran_Top", "SafePanel/Tran_Top", Tran_Top);
    DeclareView("Tran_Clock", top + "Tran_LeftTime/Tran_Clock", Tran_Clock);
    DeclareView("Txt_Rank", top + "Rank/Txt_Rank", Txt_Rank);
    DeclareView("Img_RewardBg", top + "Reward/Img_RewardBg", Img_RewardBg);
    DeclareView("Tran_Reward", top + "Reward/Tran_Reward", Tran_Reward);
    DeclareView("Txt_RewardCount", top + "Reward/Txt_RewardCount", Txt_RewardCount);
    DeclareView("Tran_Loading", top + "Tran_Loading", Tran_Loading);
    DeclareView("Tran_Bottom", "SafePanel/Tran_Bottom", Tran_Bottom);
    DeclareView("Btn_Claim", "SafePanel/Tran_Bottom/Btns/Btn_Claim", Btn_Claim);
    DeclareView("Btn_Continue", "SafePanel/Tran_Bottom/Btns/Btn_Continue", Btn_Continue);
    DeclareView("Tran_TeamInfoTips", "SafePanel/Tran_TeamInfoTips", Tran_TeamInfoTips);
}

void Page_EndlessModeActivityRankAward::OnLoadedUIObj() {
    // Row clicks here only close an open bubble.
    _standings.SetUp(*this, Tran_Scroll.get(), nullptr, Tran_TeamInfoTips.get(),
                     [this](Sol_EndlessModeActivityRank&) { _standings.CloseTips(); });
    if (plat::Button* claim = Btn_Claim.get())
        claim->onClick().add(
            plat::Delegate<>::bind(*this, &Page_EndlessModeActivityRankAward::OnClaimBtnClick));
    if (plat::Button* next = Btn_Continue.get())
        next->onClick().add(
            plat::Delegate<>::bind(*this, &Page_EndlessModeActivityRankAward::OnContinueBtnClick));
    _clock = BindPageClock(Tran_Clock.get(), 1.0f);
    // The reward widget is the one already placed in the template as the first child. If that
    // child is absent or Bind finds no widget, _awardEndlessMode stays empty and LoadButtons skips
    // it.
    if (plat::Node* reward = Tran_Reward.get(); reward && reward->childCount() > 0)
        if (Sol_Award_EndlessMode* award = Sol_Award_EndlessMode::Bind(reward->child(0))) {
            _awardEndlessMode = plat::Ref<Sol_Award_EndlessMode>(*award);
            award->node().setActive(true);
        }
    if (plat::Node* loading = Tran_Loading.get(); loading && loading->childCount() > 0)
        loading->child(0).setActive(true);
    MessageDispatcher::AddListener(Page_EndlessModeActivityOpen::kRoomMessage,
                                   MessageHandler(this, &Page_EndlessModeActivityRankAward::OnRoomMessage));
    if (const GameManager* game = GameManager::instance())
        FitStandingsToWidth(SafePanel.get(), Tran_Top.get(), Mask.get(), nullptr, game->GetRootCanvasWidth());
}

// Needs the room listener from OnLoadedUIObj in place, as the upload's answer is what ends the
// loading state. No countdown is attached: the clock is only reset.
void Page_EndlessModeActivityRankAward::InitData(const ui::WindowArgs&) {
    MemoryHelper::SetEndlessModeRedDot(false);
    MessageDispatcher::SendMessage(Page_EndlessModeActivityRank::kRedMessage);
    if (Sol_Clock_Yellow* clock = _clock.get()) clock->ResetState();
    SetLoading(true);
    if (HttpWrapper* http = HttpWrapper::instance()) http->UpLoadEndlessModeData(true);
}

// While loading, the buttons and reward are hidden and both labels show a dash. Switching it off
// shows the bottom bar and the whole reward area, so LoadButtons must follow to hide the reward
// again when there is none to claim.
void Page_EndlessModeActivityRankAward::SetLoading(bool on) {
    _loading = on;
    awardpage::Show(Tran_Bottom.get(), !on);
    awardpage::Show(Img_RewardBg.get(), !on);
    awardpage::Show(Tran_Reward.get(), !on);
    awardpage::Show(Tran_Loading.get(), on);
    if (on) {
        setText(Txt_Rank.get(), "-");
        setText(Txt_RewardCount.get(), "-");
    }
}

void Page_EndlessModeActivityRankAward::OnRoomMessage(const IMessage&) {
    if (IsRefreshData) return;
    // Only the first room message is handled, so a later reply can't rebuild the rows or bring
    // back a button after a press.
    IsRefreshData = true;
    const HttpWrapper* http = HttpWrapper::instance();
    const std::shared_ptr<Activity_EndlessMode> record = http ? http->EndlessModeActivityInfo : nullptr;
    if (!record) return;  // stays loading; the system back is the way out
    // Stored before LoadButtons, which dereferences it without a check.
    _endlessModeActivityData = record;
    // A record without a room still ends the loading: no rows are built, the place becomes 0 and
    // Continue is offered.
    if (record->room) _standings.Build(record->room->member_list, {0.0f, PLAYER_HEIGHT}, {0.0f, 0.0f}, false);
    _standings.PlayEntryAnimation();
    SetLoading(false);
    LoadButtons();
}

// Starts by hiding both buttons and the reward, then shows one outcome, so the result doesn't
// depend on what was visible before. It must run after SetLoading(false), which shows the reward
// area.
void Page_EndlessModeActivityRankAward::LoadButtons() {
    const HttpWrapper* http = HttpWrapper::instance();
    const UserDataManager* user = UserDataManager::instance();
    awardpage::Show(Btn_Claim.get() ? &Btn_Claim->node() : nullptr, false);
    awardpage::Show(Btn_Continue.get() ? &Btn_Continue->node() : nullptr, false);
    awardpage::Show(Img_RewardBg.get(), false);
    awardpage::Show(Tran_Reward.get(), false);
    setText(Txt_RewardCount.get(), "-");
    // The place comes from the record this page keeps and is shown whether or not there is an
    // award: third place gives "#3", no room gives "#0".
    const std::int32_t place =
        _endlessModeActivityData->room ? _endlessModeActivityData->room->GetSelfRank() : 0;
    // Claim only while this cycle's award is still unclaimed: a replayed settled reply offers none.
    const std::optional<ClaimedAward> claim =
        http && user ? FinalAwardClaims::EndlessModeClaimable(*http, *user) : std::nullopt;
    // This covers a missing user or server layer, an award already taken and a place that earns
    // nothing alike: the player can only continue.
    if (!claim) {
        awardpage::Show(Btn_Continue.get() ? &Btn_Continue->node() : nullptr, true);
    } else {
        awardpage::Show(Btn_Claim.get() ? &Btn_Claim->node() : nullptr, true);
        awardpage::Show(Img_RewardBg.get(), true);
        awardpage::Show(Tran_Reward.get(), true);
        // If the award text can't be converted, the Claim button stays but the icon isn't filled
        // and the count keeps its dash.
        if (const std::optional<m3::Award> award =
                CommonHelper::ConvertAward<m3::Award>(claim->Award.award, TableItemCatalog())) {
            if (Sol_Award_EndlessMode* widget = _awardEndlessMode.get()) widget->InitData(*award, true, true);
            if (plat::Text* count = Txt_RewardCount.get())
                CommonHelper::SetPropStr(*count, award->Id, award->Count);
        }
    }
    setText(Txt_Rank.get(), "#" + std::to_string(place));
}

// Chooses the page that presents a granted award, by award_type. With an empty type the items fly
// in from the given position on the general page, growing from scale 1 to 2; with any other value
// the box page opens, with the skin looked up for that type. It only builds data and grants
// nothing.
AwardOpening Page_EndlessModeActivityRankAward::OpeningOf(const ClaimedAward& claim, plat::Vec3 from) {
    std::vector<Award> awards = CommonHelper::ConvertAwards<Award>(claim.Award.award, TableItemCatalog());
    if (claim.Award.award_type.empty()) {
        GeneralAwardData data;
        data.Awards = std::move(awards);
        data.ShowType = EGeneralAwardShowType::FlyIn;
        data.IsBlockInteract = true;
        data.FlyInStartScale = 1.0f;
        data.FlyInEndScale = 2.0f;
        data.FlyInStartPos = from;
        data.Kind = EGeneralAwardKind::EndlessMode;
        return {kGeneralPage, data};
    }
    auto data = std::make_shared<EndlessModeFinalAwardBoxOpenData>();
    data->Awards = std::move(awards);
    data->SkinName = PlayerLooks::GetAwardBoxSpineDataByType(claim.Award.award_type).SkinName;
    data->FromePage = kPageName;
    data->BoxFlyStartPos = from;
    // Converted to the base pointer before it is stored, so the argument has the general box type
    // and not this event's own one.
    return {kBoxPage, std::shared_ptr<AwardBoxOpenDataBase>(data)};
}

void Page_EndlessModeActivityRankAward::OnClaimBtnClick() {
    if (_leaving) return;
    HttpWrapper* http = HttpWrapper::instance();
    UserDataManager* user = UserDataManager::instance();
    if (!http || !user) return;
    // Set before the claim, so a second tap or a press on Continue is dropped while the page is
    // leaving.
    _leaving = true;
    if (plat::Button* claim = Btn_Claim.get()) claim->setInteractable(false);
    // The claimable check is made again here, because the state may have changed since LoadButtons
    // showed the button.
    const std::optional<ClaimedAward> claim = FinalAwardClaims::ClaimEndlessMode(*http, *user);
    // Nothing was granted, so the page goes back to the city without opening an award page.
    if (!claim) {
        ReturnBack(kCityPage, {}, true, false, nullptr);
        return;
    }
    // The reward's position is read while the page still exists, so the award can start from where
    // the player saw it; without the node it falls back to a default position.
    const AwardOpening opening =
        OpeningOf(*claim, Tran_Reward.get() ? Tran_Reward->transform().position() : plat::Vec3{});
    // The award is already granted and saved: the award page only shows it. The return releases
    // this page, so the handler carries the opening.
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (!windows) return;
    // The callback captures the window handler and the opening by value and is bound to the
    // handler, not to this page, so it doesn't depend on the page still being alive.
    ReturnBack(
        kCityPage,
        plat::Delegate<>::bind(*windows, "Page_EndlessModeActivityRankAward.OpenAward",
                               [windows, opening] { windows->ShowWindow(opening.Page, {opening.Arg}); }),
        true, false, nullptr);
}

void Page_EndlessModeActivityRankAward::OnContinueBtnClick() {
    if (_leaving) return;
    _leaving = true;
    HttpWrapper* http = HttpWrapper::instance();
    UserDataManager* user = UserDataManager::instance();
    // Passes the cycle of the record on display, so FinishEndlessMode can refuse if a newer one
    // has replaced it. The page returns whether or not anything was marked.
    if (http && user && _endlessModeActivityData)
        FinalAwardClaims::FinishEndlessMode(*http, *user, _endlessModeActivityData->cycling);
    ReturnBack(1, {}, true, false, nullptr);
}

// The room listener is bound to this object and has to go before the page does; the standings then
// give up their input as well.
void Page_EndlessModeActivityRankAward::OnRelease() {
    MessageDispatcher::RemoveListener(
        Page_EndlessModeActivityOpen::kRoomMessage,
        MessageHandler(this, &Page_EndlessModeActivityRankAward::OnRoomMessage));
    _standings.ReleaseInput();
}

}  // namespace m3::events
