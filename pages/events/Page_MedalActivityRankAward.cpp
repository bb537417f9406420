/*
 * Shows the settled medal room with the player's place and award box, and leads out through Claim,
 * Continue or Close. InitData requests the room; the first reply sets up the buttons, builds the
 * rows and then lifts the loading state. Claim grants the award first and afterwards returns to
 * the city, with the box page opened from the return's callback. Claim and Continue share the
 * _leaving flag, so whichever is tapped first blocks the other.
 */
#include "pages/events/Page_MedalActivityRankAward.h"

#include "pages/events/FinalAwardClaims.h"
#include "pages/events/MedalAwardBoxOpenData.h"
#include "pages/events/Page_MedalActivityRank.h"
#include "pages/events/RankingStandings.h"
#include "team/pages/TeamRows.h"

#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_AwardPreview.h"

#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

namespace m3::events {

// The numbers in the two names do not always agree: type 04 gives box_4 and 03 gives box_3, but 02
// gives box_1. Everything else, an empty type included, falls back to box_2, so a new award type
// needs its own line here to look different.
const char* Page_MedalActivityRankAward::SkinOf(std::string_view awardType) {
    if (awardType == "commonGifttype1_04") return "box_4";
    if (awardType == "commonGifttype1_03") return "box_3";
    if (awardType == "commonGifttype1_02") return "box_1";
    return "box_2";
}

Page_MedalActivityRankAward::Page_MedalActivityRankAward() {
    IsPlayFullScreenAudio = true;
    CacheAssets = {"Sol_Clock_Yellow",        "Sol_MedalActivityRank",
                   "Sol_TeamInfoTips",        "Sol_Spine_Ribbon",
                   "Sol_Prop_Head",           "spine_ui_common_giftbox",
                   "spine_ui_commonboxtype1", "spine_ui_common_giftbox_2"};
    const std::string top = "SafePanel/Tran_Top/";
    DeclareView("SafePanel", "SafePanel", SafePanel);
    DeclareView("Mask", "SafePanel/Mask", Mask);
    DeclareView("Tran_Scroll", "SafePanel/Mask/Tran_Scroll", Tran_Scroll);
    DeclareView("Tran_Top", "SafePanel/Tran_Top", Tran_Top);
    DeclareView("Tran_CannotClaim", top + "Tran_CannotClaim", Tran_CannotClaim);
    DeclareView("Btn_Close", top + "Tran_CannotClaim/Btn_Close", Btn_Close);
    DeclareView("Tran_CanClaim", top + "Tran_CanClaim", Tran_CanClaim);
    DeclareView("Txt_Rank", top + "Tran_CanClaim/Rank/Txt_Rank", Txt_Rank);
    DeclareView("Img_NoReward", top + "Tran_CanClaim/Reward/Img_NoReward", Img_NoReward);
    DeclareView("Tran_Box", top + "Tran_CanClaim/Reward/Tran_Box", Tran_Box);
    DeclareView("Tran_Clock", top + "LeftTime/Tran_Clock", Tran_Clock);
    DeclareView("Txt_LeftTime", top + "LeftTime/Txt_LeftTime", Txt_LeftTime);
    DeclareView("Tran_Loading", top + "Tran_Loading", Tran_Loading);
    DeclareView("Tran_Bottom", "SafePanel/Tran_Bottom", Tran_Bottom);
    DeclareView("Btn_Claim", "SafePanel/Tran_Bottom/Btns/Btn_Claim", Btn_Claim);
    DeclareView("Btn_Continue", "SafePanel/Tran_Bottom/Btns/Btn_Continue", Btn_Continue);
    DeclareView("Tran_TeamInfoTips", "SafePanel/Tran_TeamInfoTips", Tran_TeamInfoTips);
}

void Page_MedalActivityRankAward::OnLoadedUIObj() {
    // The null stands where the running room's page passes its own-row node; this page has no such
    // view.
    _standings.SetUp(*this, Tran_Scroll.get(), nullptr, Tran_TeamInfoTips.get(),
                     [this](Sol_MedalActivityRank& row) { _standings.OnRowClick(row, false); });
    if (plat::Button* close = Btn_Close.get())
        close->onClick().add(
            plat::Delegate<>::bind(static_cast<ui::UIBase&>(*this), &ui::UIBase::OnCloseBtnClick));
    if (plat::Button* claim = Btn_Claim.get())
        claim->onClick().add(plat::Delegate<>::bind(*this, &Page_MedalActivityRankAward::OnClaimBtnClick));
    if (plat::Button* next = Btn_Continue.get())
        next->onClick().add(plat::Delegate<>::bind(*this, &Page_MedalActivityRankAward::OnContinueBtnClick));
    _clock = BindPageClock(Tran_Clock.get(), 1.15f);
    // The box is made once here with its default skin and kept in _boxSpine; LoadButtons gives it
    // the award's skin later. If it can't be made, _boxSpine stays empty, and SetBoxSkin and the
    // claim both check for that.
    if (plat::Node* box = team::MakeFromTemplate(kBoxSpine, Tran_Box.get(), true, true, true, "", false)) {
        _boxSpine = plat::Ref<plat::Node>(*box);
        box->transform().setLocalScale({0.55f, 0.55f, 1.0f});
        SetBoxSkin("");
    }
    if (plat::Node* loading = Tran_Loading.get(); loading && loading->childCount() > 0)
        loading->child(0).setActive(true);
    MessageDispatcher::AddListener(Page_MedalActivityRank::kRoomMessage,
                                   MessageHandler(this, &Page_MedalActivityRankAward::OnRoomMessage));
    if (const GameManager* game = GameManager::instance())
        FitStandingsToWidth(SafePanel.get(), Tran_Top.get(), Mask.get(), nullptr, game->GetRootCanvasWidth());
}

// The order matters: initialize(true) rebuilds the skeleton and its animation state, so a skin or
// animation set before it would be lost. An empty skin name keeps the default skin, and the
// looping idle is started again each time.
void Page_MedalActivityRankAward::SetBoxSkin(const std::string& skin) {
    plat::Node* box = _boxSpine.get();
    plat::SkeletonGraphic* graphic = box ? box->getComponent<plat::SkeletonGraphic>() : nullptr;
    if (!graphic) return;
    graphic->initialize(true);
    if (!skin.empty() && graphic->skeleton()) graphic->skeleton()->setSkin(skin);
    if (graphic->state()) graphic->state()->setAnimation(0, "close_breath", true);
}

void Page_MedalActivityRankAward::InitData(const ui::WindowArgs&) {
    MemoryHelper::SetMedalRedDot(false);
    MessageDispatcher::SendMessage(Page_MedalActivityRank::kRedMessage);
    // This page attaches no countdown, so the clock is put in its reset state once and is not
    // driven by ticks.
    if (Sol_Clock_Yellow* clock = _clock.get()) clock->ResetState();
    SetLoading(true);
    if (HttpWrapper* http = HttpWrapper::instance()) http->ReqMedalRoomState();
}

// Switches two opposite groups: Tran_CannotClaim and the loading node while waiting, Tran_CanClaim
// and the bottom buttons afterwards. Btn_Close sits under Tran_CannotClaim, so it is available
// just while loading; after that the player leaves by Claim or Continue.
void Page_MedalActivityRankAward::SetLoading(bool on) {
    _loading = on;
    awardpage::Show(Tran_CannotClaim.get(), on);
    awardpage::Show(Tran_Loading.get(), on);
    awardpage::Show(Tran_CanClaim.get(), !on);
    awardpage::Show(Tran_Bottom.get(), !on);
}

void Page_MedalActivityRankAward::OnRoomMessage(const IMessage&) {
    // A further room message would rebuild the rows and choose the buttons anew, possibly in the
    // middle of a claim, so everything after the first is ignored.
    if (IsRefreshData) return;
    IsRefreshData = true;
    const HttpWrapper* http = HttpWrapper::instance();
    const std::shared_ptr<Activity_Medal> record = http ? http->MedalActivityInfo : nullptr;
    if (!record || !record->new_medal_room_data) return;  // stays loading; Close is the way out
    // LoadButtons uses the record and its room data without checking them, so it must stay below
    // the test above. Buttons and rows are ready before SetLoading(false) reveals them.
    LoadButtons();
    _standings.Build(record->new_medal_room_data->member_list, {0.0f, PLAYER_HEIGHT}, {0.0f, 80.0f}, false);
    _standings.PlayEntryAnimation();
    SetLoading(false);
}

// Requires a live HttpWrapper with a medal record and room data, which OnRoomMessage has checked.
// The award item is kept in a member, while the room is only borrowed by reference for this call.
void Page_MedalActivityRankAward::LoadButtons() {
    const HttpWrapper* http = HttpWrapper::instance();
    const UserDataManager* user = UserDataManager::instance();
    const Proto_MedalActivityResp& room = *http->MedalActivityInfo->new_medal_room_data;
    _awardConfigItem = http->GetMedalActivityRankAwardData(room.rank);
    // Claim only while this cycle's award is still unclaimed: a replayed settled reply offers none.
    const bool claimable = user && FinalAwardClaims::MedalClaimable(*http, *user).has_value();
    awardpage::Show(Btn_Claim.get() ? &Btn_Claim->node() : nullptr, claimable);
    awardpage::Show(Btn_Continue.get() ? &Btn_Continue->node() : nullptr, !claimable);
    // The box needs both an open claim and a named award type. Claimable with an empty type
    // therefore shows Claim together with Img_NoReward, and a place whose award is no longer
    // claimable shows Img_NoReward with Continue.
    const bool box = claimable && !_awardConfigItem.award_type.empty();
    awardpage::Show(Img_NoReward.get(), !box);
    awardpage::Show(Tran_Box.get(), box);
    if (box) {
        _skin = SkinOf(_awardConfigItem.award_type);
        SetBoxSkin(_skin);
    }
    // Place 3 reads "#3"; 0 or below, meaning no place, reads "-".
    if (plat::Text* rank = Txt_Rank.get())
        DisplayExtensions::SetSimpleStr(*rank, room.rank > 0 ? "#" + std::to_string(room.rank) : "-");
}

void Page_MedalActivityRankAward::OnClaimBtnClick() {
    if (_leaving) return;
    HttpWrapper* http = HttpWrapper::instance();
    UserDataManager* user = UserDataManager::instance();
    if (!http || !user) return;
    // Set after the null checks, so a tap without the managers changes nothing, and before the
    // claim, so a second tap can't reach ClaimMedal.
    _leaving = true;
    if (plat::Button* claim = Btn_Claim.get()) claim->setInteractable(false);
    const std::optional<ClaimedAward> claim = FinalAwardClaims::ClaimMedal(*http, *user);
    // No award came back, so there is nothing for the box page to show and the player just returns
    // to the city.
    if (!claim) {
        ReturnBack(kCityPage, {}, true, false, nullptr);
        return;
    }
    // Shared ownership lets the data outlive this page: the callback below holds its own copy of
    // the pointer until the box page is opened.
    auto data = std::make_shared<MedalAwardBoxOpenData>();
    data->RibbonType = Sol_Spine_Ribbon::ERibbonType::Hong;
    data->Awards = CommonHelper::ConvertAwards<Award>(claim->Award.award, TableItemCatalog());
    data->SkinName = _skin;
    data->FromePage = kPageName;
    if (plat::Node* box = _boxSpine.get()) {
        // The position is taken from the box on this page while the page still exists; the box
        // page receives it as its start point.
        data->BoxFlyStartPos = box->transform().position();
        box->setActive(false);
    }
    // The award is already granted and saved: the box page only shows it. The return releases this
    // page, so the handler carries the opening.
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (!windows) return;
    ReturnBack(kCityPage,
               plat::Delegate<>::bind(*windows, "Page_MedalActivityRankAward.OpenBox",
                                      [windows, data] {
                                          // The pointer is converted to the base type on purpose:
                                          // std::any matches the exact stored type, so a reader
                                          // asking for the base pointer would not find one stored
                                          // as MedalAwardBoxOpenData.
                                          windows->ShowWindow(kBoxPage,
                                                              {std::shared_ptr<AwardBoxOpenDataBase>(data)});
                                      }),
               true, false, nullptr);
}

void Page_MedalActivityRankAward::OnContinueBtnClick() {
    if (_leaving) return;
    _leaving = true;
    HttpWrapper* http = HttpWrapper::instance();
    UserDataManager* user = UserDataManager::instance();
    // Must come before ReturnBack, which may release the page. Without both managers the step is
    // skipped and the page still closes.
    if (http && user) FinalAwardClaims::FinishMedal(*http, *user);
    ReturnBack(1, {}, true, false, nullptr);
}

// Calls neither ClaimMedal nor FinishMedal, so leaving this way does not grant or finish the
// award.
void Page_MedalActivityRankAward::OnCloseBtnClick() {
    if (!hasNode()) return;
    if (ui::Permanent_AwardPreview* preview = ui::Permanent_AwardPreview::instance()) preview->Close();
    ReturnBack(kCityPage, {}, true, false, nullptr);
}

void Page_MedalActivityRankAward::OnRelease() {
    MessageDispatcher::RemoveListener(Page_MedalActivityRank::kRoomMessage,
                                      MessageHandler(this, &Page_MedalActivityRankAward::OnRoomMessage));
    _standings.ReleaseInput();
}

}  // namespace m3::events
