/*
 * Draws the battle pass page and plays back the keys gained since the last visit. InitData starts
 * the countdown, builds the track list and hands over to LoadUI, which picks the first-visit tour,
 * the unlock animation or the progress run. The run walks _steps twice, KeyStep filling the bar
 * and LevelStep then playing the completed level rows, and ends in FinishProgress. Delays go
 * through After, which drops its callback once the page is gone. _firstJoinActivityGuideStep ties
 * claims, clicks and the rules window into one guide.
 */
#include "pages/events/battle_pass/Page_BattlePassActivity.h"

#include "pages/events/RankingStandings.h"
#include "pages/events/battle_pass/BattlePassClaims.h"
#include "pages/events/battle_pass/BattlePassPageHooks.h"
#include "pages/events/battle_pass/BattlePassParts.h"
#include "pages/rewards/AwardPageSupport.h"

#include "data/ConfigUtil.h"
#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"
#include "device/CustomTimer.h"
#include "device/CustomUtilityTimeHelper.h"
#include "net/api/HttpWrapper.h"
#include "resources/ResourceManager.h"
#include "ui/effects/ParticleEntity.h"
#include "ui/framework/MyScrollRect.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_AwardPreview.h"
#include "ui/overlays/Permanent_FloatAwards.h"
#include "ui/overlays/UiPlacement.h"

#include "core/app/GameManager.h"
#include "core/app/LocalizeHandler.h"
#include "core/app/MessageDispatcher.h"
#include "core/config/GameConfig.h"
#include "core/log/LogUtil.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/AnimationHelper.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/anim/Ease.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace m3::events {

namespace battle_pass_page {

// One day in seconds, the limit at which OnTick changes the countdown's format.
constexpr std::int64_t kDaySeconds = 86'400;
using battlepass::ShowPart;

// An empty button reference or a node without a RectTransform is skipped, so a prefab lacking the
// button still loads.
void anchorAt(const plat::Ref<plat::Button>& button, plat::Vec2 at) {
    plat::RectTransform* rect = button.get() ? button->node().getComponent<plat::RectTransform>() : nullptr;
    if (rect) rect->setAnchoredPosition(at);
}

// Loads a light spine under a view node and starts its "breath" animation. A missing manager, an
// empty parent or a failed load ends in the same warning, and the page goes on without the light.
void loadLight(const char* name, const plat::Ref<plat::Node>& under) {
    ResourceManager* resources = ResourceManager::instance();
    plat::Node* made =
        resources && under.get() ? resources->LoadGameObject(name, under.get(), {0, 0, 0}) : nullptr;
    if (!made) {
        LogUtil::LogWarning(std::string("Page_BattlePassActivity: no ") + name);
        return;
    }
    made->transform().setLocalScale({1, 1, 1});
    AnimationHelper::PlayGraphicSpine(made, "breath", true);
}

// Falls back to the key itself when there is no game manager or localizer, so the caller gets a
// string in either case.
std::string localized(const char* key) {
    GameManager* game = GameManager::instance();
    LocalizeHandler* words = game ? game->Localize() : nullptr;
    return words ? words->GetLocalizeValue(key, {}) : std::string(key);
}

}  // namespace battle_pass_page

using namespace battle_pass_page;

// Pairs of asset name and count. The lock and frame light have the same count as the row template,
// and the safe box needs one because the track ends in a single safe-box entry.
std::vector<UIPrefabPoolEntity> Page_BattlePassActivity::PoolAssets() {
    return {{kPageName, 1},
            {"Sol_Clock_Yellow", 20},
            {Sol_BattlePassItem::kTemplate, 7},
            {"Sol_Award_BattlePass", 20},
            {Sol_BattlePassItem::kLock, 7},
            {Sol_BattlePassItem::kFrameLight, 7},
            {Sol_BattlePassItem::kSafeBox, 1},
            {"spine_ui_passcheck_safebox_light", 1},
            {"spine_ui_passcheck_safebox_shedeng", 1}};
}

Page_BattlePassActivity::Page_BattlePassActivity() {
    IsCallSystemBack = true;
    IsPlayFullScreenAudio = true;
    CacheAssets = {"Sol_Clock_Yellow",
                   Sol_BattlePassItem::kTemplate,
                   "Sol_Award_BattlePass",
                   Sol_BattlePassItem::kLock,
                   Sol_BattlePassItem::kFrameLight,
                   Sol_BattlePassItem::kSafeBox,
                   "spine_ui_passcheck_safebox_light",
                   "spine_ui_passcheck_safebox_shedeng",
                   "fx_PuppyPass_Start",
                   "fx_PuppyPass_Start01",
                   "fx_PuppyPass_Trial",
                   "fx_PuppyPass_End",
                   Sol_BattlePassItem::kSafeBoxLight};
    // The prefixes nest, so bar expands to
    // "SafePanel/Tran_Ani/ProgressSlider/Btn_Slider/Tran_SliderAni/". Moving or renaming a prefab
    // node means changing the prefix here, which then carries over to the views declared below it.
    const std::string ani = "SafePanel/Tran_Ani/";
    const std::string top = ani + "Tran_Top/";
    const std::string slider = ani + "ProgressSlider/Btn_Slider/";
    const std::string bar = slider + "Tran_SliderAni/";
    DeclareView("Tran_Ani", "SafePanel/Tran_Ani", Tran_Ani);
    DeclareView("Scrr_PassItems", ani + "Mask/Scrr_PassItems", Scrr_PassItems);
    DeclareView("Tran_Top", ani + "Tran_Top", Tran_Top);
    DeclareView("Tran_SpineSearchlight", top + "Mask/TopBg/bg/Tran_SpineSearchlight", Tran_SpineSearchlight);
    DeclareView("Tran_SpineBoxLight", top + "Mask/TopBg/box_3/Tran_SpineBoxLight", Tran_SpineBoxLight);
    DeclareView("Btn_Info", top + "Btn_Info", Btn_Info);
    DeclareView("Btn_Close", top + "Btn_Close", Btn_Close);
    DeclareView("Btn_Activate", top + "Btn_Activate", Btn_Activate);
    DeclareView("Btn_Activated", top + "Btn_Activated", Btn_Activated);
    DeclareView("Btn_Slider", ani + "ProgressSlider/Btn_Slider", Btn_Slider);
    DeclareView("Tran_SliderAni", slider + "Tran_SliderAni", Tran_SliderAni);
    DeclareView("Sld_Progress", bar + "Image_Bg_Gray/Sld_Progress", Sld_Progress);
    DeclareView("Tran_SliderFx", bar + "Tran_SliderFx", Tran_SliderFx);
    DeclareView("Tran_Award", bar + "Tran_Award", Tran_Award);
    DeclareView("Img_AwardGold", bar + "Tran_Award/Img_AwardGold", Img_AwardGold);
    DeclareView("Txt_AwardGold", bar + "Tran_Award/Img_AwardGold/Txt_AwardGold", Txt_AwardGold);
    DeclareView("Img_AwardLevel", bar + "Tran_Award/Img_AwardLevel", Img_AwardLevel);
    DeclareView("Txt_AwardLevel", bar + "Tran_Award/Img_AwardLevel/Txt_AwardLevel", Txt_AwardLevel);
    DeclareView("Txt_Progress", bar + "Txt_Progress", Txt_Progress);
    // Uses the slider prefix, not bar: this image sits beside Tran_SliderAni, outside the node
    // that plays the clip when a step fills.
    DeclareView("Img_Target", slider + "Img_Target", Img_Target);
    DeclareView("Tran_Clock", ani + "LeftTime/Tran_Clock", Tran_Clock);
    DeclareView("Txt_LeftTime", ani + "LeftTime/Txt_LeftTime", Txt_LeftTime);
    DeclareView("Tran_FloatAward", ani + "Tran_FloatAward", Tran_FloatAward);
    DeclareView("Tran_FlyEndPos", ani + "Tran_FloatAward/Tran_FlyEndPos", Tran_FlyEndPos);
}

// Runs the wiring that needs the loaded nodes: buttons, the list, the width fit, the clock and the
// lights. A button that is absent is skipped, and Btn_Activated gets no handler here.
void Page_BattlePassActivity::OnLoadedUIObj() {
    auto bind = [this](const plat::Ref<plat::Button>& button, void (Page_BattlePassActivity::*handler)()) {
        if (plat::Button* b = button.get()) b->onClick().add(plat::Delegate<>::bind(*this, handler));
    };
    bind(Btn_Close, &Page_BattlePassActivity::OnCloseBtnClick);
    bind(Btn_Slider, &Page_BattlePassActivity::OnSliderBtnClick);
    bind(Btn_Activate, &Page_BattlePassActivity::OnActivateBtnClick);
    bind(Btn_Info, &Page_BattlePassActivity::OnInfoBtnClick);
    if (plat::Node* scroll = Scrr_PassItems.get()) {
        LoopList_BattlePass& list = LoopList_BattlePass::AddTo(*scroll);
        // Set before LoadList fills the list, because CreateItem copies SortingOrder into a row
        // when it makes it; a later change would not reach rows already made. The click handler is
        // different: the row's lambda looks it up on the list at each click.
        list.SortingOrder = SortingOrder;
        list.ShowContentRect = plat::Ref<plat::Node>(*scroll);
        list.ItemClickCallBack = [this](Sol_BattlePassItem& item, ESolBattlePassItemClickType type) {
            OnItemBtnClick(item, type);
        };
        _loopList = plat::Ref<LoopList_BattlePass>(list);
    }
    FitToWidth();
    _clockSol = BindPageClock(Tran_Clock.get(), 1.0f);
    loadLight("spine_ui_passcheck_safebox_light", Tran_SpineBoxLight);
    loadLight("spine_ui_passcheck_safebox_shedeng", Tran_SpineSearchlight);
    // WeChat mini games get their own places for Close and Info; elsewhere the prefab's positions
    // stay.
    const GameConfig* config = GameConfig::TryCurrent();
    if (config && config->ChannelType == EChannelType::WeChatMiniGame) {
        anchorAt(Btn_Close, {-100, -170});
        anchorAt(Btn_Info, {77, -160});
    }
}

// A screen narrower than the design's 1080 (a tall phone) shrinks the whole page to its width: the
// page is laid out at 1080 across and as tall as the screen allows at that scale.
void Page_BattlePassActivity::FitToWidth() {
    const GameManager* game = GameManager::instance();
    const float width = game ? game->GetRootCanvasWidth() : 0.0f;
    plat::Node* ani = Tran_Ani.get();
    plat::Node* panel = ani ? ani->parent() : nullptr;
    plat::RectTransform* rect = ani ? ani->getComponent<plat::RectTransform>() : nullptr;
    plat::RectTransform* outer = panel ? panel->getComponent<plat::RectTransform>() : nullptr;
    // A missing game manager gives width 0 and also returns here, which keeps s above zero for the
    // division below. At 1080 or wider the prefab layout is left untouched.
    if (width <= 0.0f || width >= kDesignWidth || !rect || !outer) return;
    const float s = width / kDesignWidth;
    outer->syncPlacement();
    // Both anchors on the same top-centre point make the size delta the page's own size, and the
    // matching pivot keeps the top edge in place when the scale shrinks the page.
    rect->setAnchorMin({0.5f, 1.0f});
    rect->setAnchorMax({0.5f, 1.0f});
    rect->setPivot({0.5f, 1.0f});
    rect->setAnchoredPosition({0.0f, 0.0f});
    // The height is divided by s so that scaling brings it back to the parent's height. With a
    // canvas 810 wide, s is 0.75; a parent 1800 high gives a page of 1080 by 2400, drawn as 810 by
    // 1800.
    rect->setSizeDelta({kDesignWidth, outer->rect().height / s});
    ani->transform().setLocalScale({s, s, 1.0f});
}

void Page_BattlePassActivity::InitData(const ui::WindowArgs&) {
    UserDataManager* user = UserDataManager::instance();
    // Read before JoinBattlePassActivity below, so the page keeps the state from before this
    // visit. LoadUI and FirstVisit branch on this copy, and reading it after the join could make a
    // newcomer look like a returning player.
    _isJoinedActivity = user && user->GetUserData().IsJoinedBattlePassActivity;
    MemoryHelper::SetIsShowedBattlePassGuide(true);
    if (user) user->JoinBattlePassActivity();
    LoadLeftTimeInfo();
    // Must come before LoadUI, which scrolls the list and works on its active rows.
    LoadList();
    LoadUI();
    After(0.0, [](Page_BattlePassActivity& page) { awardpage::PlayClip(page.Tran_Ani.get(), kInAni); });
    MemoryHelper::SetCityRedDot("BattlePass", false);
    MessageDispatcher::SendMessage(kUpdateMessage);
}

void Page_BattlePassActivity::LoadLeftTimeInfo() {
    CustomTimer* timers = BattlePassPageHooks::GameCountdowns();
    if (!timers) {
        LogUtil::LogWarning("Page_BattlePassActivity: no countdowns");
        return;
    }
    // The listener is stored under the countdown key and the page name, the same pair OnRelease
    // uses to remove it. The delegate without an argument is the close handler, so the countdown
    // can leave the page the same way the button does.
    timers->AddListenerToExistTimer(kCountdown, kPageName,
                                    plat::Delegate<int64_t>::bind(*this, &Page_BattlePassActivity::OnTick),
                                    plat::Delegate<>::bind(*this, &Page_BattlePassActivity::OnCloseBtnClick));
    // Draws the remaining time at once, so the text is not blank until the next tick.
    if (timers->ExistTimer(kCountdown)) OnTick(timers->GetLeftTime(kCountdown));
}

// Takes the seconds left. The clock is updated before the text check, so it keeps running even on
// a page without the text view.
void Page_BattlePassActivity::OnTick(std::int64_t left) {
    if (Sol_Clock_Yellow* clock = _clockSol.get()) clock->SetState(left);
    plat::Text* text = Txt_LeftTime.get();
    if (!text) return;
    CustomUtility::TimeHelper helper;
    // The unit words of the player's language, not the helper's own.
    helper.InitLocalization(localized("key_day"), localized("key_hour"), localized("key_minute"),
                            localized("key_second"));
    // Exactly 86400 seconds still counts as under a day and shows hours, minutes and seconds;
    // 86401 is the first value that takes the day and hour form.
    std::string shown =
        left < battle_pass_page::kDaySeconds + 1
            ? helper.ConvertTimeToString(left, CustomUtility::TimeFormat::HH_MM_SS, false, true, true, ":")
            : helper.ConvertTimeToString(left, CustomUtility::TimeFormat::DD_HH, true, false, false, " ");
    // A hidden part leaves its separator behind.
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    DisplayExtensions::SetSimpleStr(*text, shown);
}

void Page_BattlePassActivity::LoadList() {
    const HttpWrapper* http = HttpWrapper::instance();
    // Without the HTTP wrapper the track is empty, and the list is still initialised, with no
    // records.
    _loopListData =
        http ? battlepass::TrackEntries(http->BattlePassAward_Client) : std::vector<SolBattlePassItemData>{};
    LoopList_BattlePass* list = _loopList.get();
    if (!list) return;
    std::vector<LoopList_BattlePass::Record> records;
    records.reserve(_loopListData.size());
    for (const SolBattlePassItemData& entry : _loopListData) {
        auto record = std::make_shared<LoopItemBaseData<SolBattlePassItemData>>();
        // The size comes from the entry's type because header, level and safe-box rows need not be
        // equally tall, and the list takes its layout from the records.
        record->ItemSize = battlepass::EntrySize(entry.Type);
        record->Data = entry;
        records.push_back(std::move(record));
    }
    list->InitLoopList(&records, {0.0f, 360.0f}, 0.0f, {0.0f, 0.0f});
}

// Chooses what the visit plays. Without a wrapper or a record only the buy button state is set. A
// first visit goes to the tour. Otherwise the page opens on the last seen count, then plays a
// waiting unlock, then any new keys.
void Page_BattlePassActivity::LoadUI() {
    UserDataManager* user = UserDataManager::instance();
    HttpWrapper* http = HttpWrapper::instance();
    const UserActivityInfo_BattlePass* info = user ? user->GetBattlePassActivityData() : nullptr;
    if (!http || !info) {
        LogUtil::LogWarning("Page_BattlePassActivity: no battle pass record");
        ShowOwnedButton();
        return;
    }
    if (!(MemoryHelper::IsShowedBattlePassGuide() && _isJoinedActivity)) {
        FirstVisit();
        ShowOwnedButton();
        return;
    }
    // With this flag set the new keys are taken as seen without the step-by-step run.
    if (http->IsCloseBattlePassPageAddScoreAni) MarkKeysSeen();
    // Fetched again because MarkKeysSeen may have updated the record, and the bar, the scroll
    // target and the pending test below must use the count from after that.
    info = user->GetBattlePassActivityData();
    // Starts from the last seen count, not the current one, so the progress run has the old state
    // to move away from.
    LoadProgress(info->LastCount);
    if (LoopList_BattlePass* list = _loopList.get())
        list->ToTargetPos(battlepass::CurrentEntry(http->BattlePassAward_Client,
                                                   http->GetLevelDataByCount(info->LastCount)),
                          false, 0.0f, {});
    // With LastCount 12 and CurCount 20, eight keys are still to be played. The lambda below
    // captures this value, so the decision is made now and not when the unlock animation ends.
    const bool pending = info->LastCount < info->CurCount;
    if (http->IsNeedShowBattlePassUnlockAni) {
        Block(true);
        // Cleared as the animation starts, so a later LoadUI does not play the same unlock again.
        http->IsNeedShowBattlePassUnlockAni = false;
        if (LoopList_BattlePass* list = _loopList.get())
            for (Sol_BattlePassItem* row : list->GetActiveItemList()) row->ShowUnlockAni();
        // The key run waits for this second to pass, so the unlock and the bar do not animate
        // together. Input is released first; StartProgress blocks it again itself.
        After(1.0, [pending](Page_BattlePassActivity& page) {
            battle_pass_page::ShowPart(page.Btn_Activate, false);
            battle_pass_page::ShowPart(page.Btn_Activated, true);
            page.Block(false);
            if (pending) page.StartProgress();
        });
    } else if (pending) {
        StartProgress();
    }
    ShowOwnedButton();
}

void Page_BattlePassActivity::ShowOwnedButton() {
    const HttpWrapper* http = HttpWrapper::instance();
    // A bought pass whose unlock animation is still waiting counts as not owned here. One of the
    // two buttons is shown and the other hidden, and a missing wrapper leaves Activate showing.
    const bool owned = http && http->IsBattlePassActivate() && !http->IsNeedShowBattlePassUnlockAni;
    battle_pass_page::ShowPart(Btn_Activated, owned);
    battle_pass_page::ShowPart(Btn_Activate, !owned);
}

// Keys earned since the last visit become seen: the bar and the rows show the new count.
void Page_BattlePassActivity::MarkKeysSeen() {
    UserDataManager* user = UserDataManager::instance();
    if (!user) return;
    // Must run before the reads below, so that the bar is drawn from the count after the claim.
    user->BattlePassActivityCountClaimed();
    // Makes OnRelease send the update message when the page goes away.
    _isNeedSendMsg = true;
    if (const UserActivityInfo_BattlePass* info = user->GetBattlePassActivityData()) {
        LoadProgress(info->LastCount);
        if (LoopList_BattlePass* list = _loopList.get())
            for (Sol_BattlePassItem* row : list->GetActiveItemList()) row->LoadUI(*info, -1);
    }
}

// Starts the run after a 0.1 second pause. From there the callbacks chain: KeyStep through the
// steps, LevelStep through the same steps, then FinishProgress, which lifts the input block taken
// here.
void Page_BattlePassActivity::StartProgress() {
    _progressRunning = true;
    After(0.1, [](Page_BattlePassActivity& page) {
        const HttpWrapper* http = HttpWrapper::instance();
        const UserDataManager* user = UserDataManager::instance();
        const UserActivityInfo_BattlePass* info = user ? user->GetBattlePassActivityData() : nullptr;
        if (!http || !info) {
            page._progressRunning = false;
            return;
        }
        page._steps = http->GetBattlePassAwardDataAniItems(info->LastCount, info->CurCount);
        // The running count starts at the last seen value, and each landed key step adds its own
        // gain, so the bar can be redrawn for every stage in between.
        page._keyCurCount = info->LastCount;
        page.Block(true);
        page.KeyStep(0);
    });
}

void Page_BattlePassActivity::ShowBarText(std::int32_t shown, std::int32_t total) {
    if (plat::Text* progress = Txt_Progress.get())
        DisplayExtensions::SetSimpleStr(*progress, std::to_string(shown) + "/" + std::to_string(total));
}

void Page_BattlePassActivity::KeyStep(std::size_t i) {
    // Past the last step the bar is done, and the second pass over the same steps begins with the
    // level rows. An empty step list falls straight through both passes to FinishProgress.
    if (i >= _steps.size()) {
        LevelStep(0);
        return;
    }
    // A copy, because the callbacks below run after this call has returned and capture the step by
    // value.
    const BattlePassAwardClaimDataAniItem step = _steps[i];
    plat::Slider* bar = Sld_Progress.get();
    // A total of zero is never full, and the same test guards the division below.
    const bool full = step.TotalCount > 0 && step.EndCount >= step.TotalCount;
    const float start = bar ? bar->value() : 0.0f;
    // Ending at 4 of 10 keys gives 0.4; ending at 10 of 10 gives 1.0.
    const float end =
        full ? 1.0f : (step.TotalCount > 0 ? static_cast<float>(step.EndCount) / step.TotalCount : 0.0f);
    // The bar moves at about one full length per second. A full step starting at 0.3 takes 0.7
    // seconds, a partial step ending at 0.4 takes 0.4, and 0.1 is the floor for very short moves.
    const double seconds = std::max(0.1, full ? 1.0 - start : static_cast<double>(end));
    // Writes the exact end text, since the tween's text is rounded, then redraws the bar for the
    // new running count. At a count of 12, a step from 2 to 10 brings it to 20. A full step also
    // gets its effects, clip and sound.
    auto landed = [step, full](Page_BattlePassActivity& page) {
        page.ShowBarText(step.EndCount, step.TotalCount);
        page._keyCurCount += step.EndCount - step.StartCount;
        page.LoadProgress(page._keyCurCount);
        if (!full) return;
        // Both effects are drawn one sorting step above the page and removed after two seconds.
        // The reference covers the case where the node is already gone by then.
        for (auto [effect, under] : {std::pair{"fx_PuppyPass_Start", page.Tran_Award.get()},
                                     std::pair{"fx_PuppyPass_Start01", page.Tran_SliderFx.get()}})
            if (ParticleEntity* made =
                    awardpage::LoadEffectUnder(effect, under, page.SortingOrder + 1, true, {0, 0, 0}))
                plat::Tweens::of(page.platform())
                    .delayedCall(made->node(), 2.0, [held = plat::Ref<plat::Node>(made->node())] {
                        if (plat::Node* n = held.get()) n->destroy();
                    });
        awardpage::PlayClip(page.Tran_SliderAni.get(), "Tran_SliderAni_Ani_in");
        awardpage::PlaySound("sfx_doublebuff");
    };
    if (bar) {
        // The tween callback holds references instead of raw pointers, because the page or the
        // slider may be destroyed while the bar is moving.
        plat::Ref<Page_BattlePassActivity> self(*this);
        const std::int32_t total = step.TotalCount;
        plat::Ref<plat::Slider> held(*bar);
        plat::Tweens::of(platform())
            .slide(*bar, end, seconds)
            .setEase(plat::Ease::Linear)
            .onUpdate([self, held, total] {
                Page_BattlePassActivity* page = self.get();
                const plat::Slider* s = held.get();
                // The text follows the moving bar in whole keys: with a total of 10, a bar at 0.37
                // reads 4/10.
                if (page && s)
                    page->ShowBarText(static_cast<std::int32_t>(std::nearbyint(total * s->value())), total);
            });
    }
    // This award type marks a fill of the safe box instead of a level.
    const bool box = step.AwardData.award_type == "BattlePassGoldProgress";
    After(seconds, [landed](Page_BattlePassActivity& page) { landed(page); });
    // A filled box: its row takes the new gold while the trail would fly.
    const double wait = full ? seconds + (box ? 1.8 : 0.0) : seconds + 0.05;
    // Moves on once the bar has landed: at once for a full level, 0.05 seconds later for a partial
    // step, 1.8 seconds later for a full box. The next step reads its start from the slider, so
    // the landing must have redrawn the bar before it.
    After(wait, [i, box, full](Page_BattlePassActivity& page) {
        if (box && full)
            if (LoopList_BattlePass* list = page._loopList.get())
                if (const UserActivityInfo_BattlePass* info =
                        UserDataManager::instance()->GetBattlePassActivityData())
                    for (Sol_BattlePassItem* row : list->GetActiveItemList())
                        if (row->IsFinalAward()) row->LoadUI(*info, info->CurCount);
        page.KeyStep(i + 1);
    });
}

// Second pass: scrolls to each level completed in this run and plays its row.
void Page_BattlePassActivity::LevelStep(std::size_t i) {
    if (i >= _steps.size()) {
        FinishProgress();
        return;
    }
    const BattlePassAwardClaimDataAniItem step = _steps[i];
    const UserDataManager* user = UserDataManager::instance();
    const UserActivityInfo_BattlePass* info = user ? user->GetBattlePassActivityData() : nullptr;
    const HttpWrapper* http = HttpWrapper::instance();
    LoopList_BattlePass* list = _loopList.get();
    const bool full = step.TotalCount > 0 && step.EndCount >= step.TotalCount;
    // Partial steps and box fills have no level row to play, so they refresh the safe-box row if
    // it is active and go to the next step without waiting. A missing list or record also ends up
    // here, which lets the run still reach FinishProgress.
    if (!info || !http || !list || !full || step.AwardData.award_type == "BattlePassGoldProgress") {
        if (info && list)
            for (Sol_BattlePassItem* row : list->GetActiveItemList())
                if (row->IsFinalAward()) row->LoadUI(*info, info->CurCount);
        LevelStep(i + 1);
        return;
    }
    const std::int32_t level = step.AwardData.level;
    // Levels count from 0, so with a start level of 30 the last one is level 29. That one waits
    // 1.25 seconds before its scroll.
    const bool lastLevel = level + 1 == http->BattlePassAward_Client.final_award.FinalAwardStartLevel;
    const double lead = lastLevel ? 1.25 : 0.0;
    // Level L is entry L + 1 on the track, so the target L + 2 is the entry after it: for level 3
    // the list goes to entry 5. If the row is not active, just its animation is skipped; the next
    // step is scheduled separately below.
    After(lead, [level](Page_BattlePassActivity& page) {
        if (LoopList_BattlePass* shown = page._loopList.get()) shown->ToTargetPos(level + 2, true, 0.75f, {});
        Sol_BattlePassItem* row = page.RowOfLevel(level);
        if (!row) return;
        plat::Ref<Sol_BattlePassItem> held(*row);
        // Once the row's own bar has run, the row is redrawn for the current count and its claim
        // appears. The row is held by reference and the record fetched anew, since either may be
        // gone by then.
        row->DoProgressAni(
            [held] {
                Sol_BattlePassItem* again = held.get();
                const UserDataManager* player = UserDataManager::instance();
                const UserActivityInfo_BattlePass* record =
                    player ? player->GetBattlePassActivityData() : nullptr;
                if (!again || !record) return;
                again->LoadUI(*record, record->CurCount);
                again->DoClaimShowAni(true);
            },
            0.75f);
    });
    // A level takes 3.3 seconds, or 4.55 for the last one with its lead.
    After(lead + 1.25 + 1.25 + 0.8, [i](Page_BattlePassActivity& page) { page.LevelStep(i + 1); });
}

// Ends the run: claims the count, saves at once, redraws the bar from the record and gives input
// back. On the animated path the claim waits until here because the steps are built from the gap
// between LastCount and CurCount.
void Page_BattlePassActivity::FinishProgress() {
    UserDataManager* user = UserDataManager::instance();
    if (user) {
        user->BattlePassActivityCountClaimed();
        user->SaveNow();
        if (const UserActivityInfo_BattlePass* info = user->GetBattlePassActivityData())
            LoadProgress(info->LastCount);
    }
    _isNeedSendMsg = true;
    _progressRunning = false;
    Block(false);
}

// Shows the whole track once, from its end back to level 0, then starts the guide for a newcomer.
// Input stays blocked for about 2.6 seconds: 0.5 at the end of the list, then 2.1 for the
// two-second scroll.
void Page_BattlePassActivity::FirstVisit() {
    const UserActivityInfo_BattlePass* info =
        UserDataManager::instance() ? UserDataManager::instance()->GetBattlePassActivityData() : nullptr;
    LoadProgress(info ? info->LastCount : 0);
    Block(true);
    if (LoopList_BattlePass* list = _loopList.get()) list->ToLast();
    After(0.5, [](Page_BattlePassActivity& page) {
        if (LoopList_BattlePass* list = page._loopList.get()) list->ToTargetPos(1, true, 2.0f, {});
        page.After(2.1, [](Page_BattlePassActivity& again) {
            // Looked up after the scroll, because RowOfLevel finds active rows only. The block is
            // lifted whether or not the row is found; otherwise the page would stay unresponsive.
            Sol_BattlePassItem* row = again.RowOfLevel(0);
            if (!row) {
                LogUtil::LogWarning("Page_BattlePassActivity: no row of level 0 for the guide");
                again.Block(false);
                return;
            }
            again.Block(false);
            if (!again._isJoinedActivity) {
                again._firstJoinActivityGuideStep = 1;
                // Keeps the highlighted row in place while the tip points at it. Claim turns
                // scrolling on again when the free award of this step is taken.
                again.SetScrollable(false);
                again.ShowGuide(row->Tran_Free.get(), 1);
                return;
            }
            // A joined player whose guide cycle was another: level 0 completes on its own.
            UserDataManager* user = UserDataManager::instance();
            if (UserActivityInfo_BattlePass* record = user ? user->GetBattlePassActivityData() : nullptr) {
                record->IsShowedBattlePassGuide = true;
                user->SaveNow();
                MessageDispatcher::SendMessage(kUpdateMessage);
                if (LoopList_BattlePass* list = again._loopList.get())
                    for (Sol_BattlePassItem* shown : list->GetActiveItemList()) shown->LoadUI(*record, -1);
            }
            row->DoClaimShowAni(true);
        });
    });
}

// Searches the rows now on show, so a level scrolled out of the active range gives null. Rows are
// recycled, so a caller that needs one later must hold it by reference and expect its data to
// change.
Sol_BattlePassItem* Page_BattlePassActivity::RowOfLevel(std::int32_t level) const {
    LoopList_BattlePass* list = _loopList.get();
    if (!list) return nullptr;
    for (Sol_BattlePassItem* row : list->GetActiveItemList())
        if (row->IsCurLvAwardItem(level)) return row;
    return nullptr;
}

void Page_BattlePassActivity::LoadProgress(std::int32_t curCount) {
    // Both badges are hidden first, so a level badge cannot remain beside a gold one; a full box
    // shows neither.
    battle_pass_page::ShowPart(Img_AwardGold, false);
    battle_pass_page::ShowPart(Img_AwardLevel, false);
    const HttpWrapper* http = HttpWrapper::instance();
    if (!http) return;
    _bar = battlepass::KeyBarOf(http->BattlePassAward_Client, http->GetLevelDataByCount(curCount));
    switch (_bar.Shows) {
        case battlepass::KeyBar::Kind::Gold:
            battle_pass_page::ShowPart(Img_AwardGold, true);
            if (plat::Text* gold = Txt_AwardGold.get())
                DisplayExtensions::SetSimpleStr(*gold, std::to_string(_bar.Number));
            break;
        case battlepass::KeyBar::Kind::Level:
            battle_pass_page::ShowPart(Img_AwardLevel, true);
            if (plat::Text* level = Txt_AwardLevel.get())
                DisplayExtensions::SetSimpleStr(*level, std::to_string(_bar.Number));
            break;
        case battlepass::KeyBar::Kind::Full: break;
    }
    // The full box shows a translated word through its key, while the "a/b" text is set as it
    // stands.
    if (plat::Text* progress = Txt_Progress.get()) {
        if (_bar.Shows == battlepass::KeyBar::Kind::Full)
            DisplayExtensions::SetStr(*progress, "key_finished");
        else
            DisplayExtensions::SetSimpleStr(*progress, _bar.Progress);
    }
    // Sets the value without raising the slider's change event.
    if (plat::Slider* slider = Sld_Progress.get()) slider->setValueWithoutNotify(_bar.Value);
}

// Routes a row's click: claims go to Claim, award taps open a preview, and the pass offer opens
// the buying page.
void Page_BattlePassActivity::OnItemBtnClick(Sol_BattlePassItem& item, ESolBattlePassItemClickType type) {
    using T = ESolBattlePassItemClickType;
    switch (type) {
        case T::FreeClaim: Claim(item, true); break;
        case T::PassClaim: Claim(item, false); break;
        case T::FreeItem:
        case T::PassItem: {
            const bool isFree = type == T::FreeItem;
            const auto& entry = isFree ? item.Data.FreeAward : item.Data.PassAward;
            Sol_Award_BattlePass* award = (isFree ? item.FreeSolAward : item.PassSolAward).get();
            ui::Permanent_AwardPreview* preview = ui::Permanent_AwardPreview::instance();
            if (!entry || !award || !preview) return;
            ui::PermanentAwardData request;
            request.Type = ui::EAwardPreviewType::PassActivity;
            request.Width = 520;
            request.WidthArea = 535;
            // An entry without an award type previews its contents. One with a type gets a
            // sentence instead, and puppypass_003 is used just for the paid place while the pass
            // is not active.
            if (entry->award_type.empty()) {
                request.AwardStr = entry->award;
            } else {
                const HttpWrapper* http = HttpWrapper::instance();
                request.Text =
                    isFree || (http && http->IsBattlePassActivate()) ? "puppypass_004" : "puppypass_003";
            }
            // Low awards open the preview upwards: at a height of -4 it uses the award's upper
            // anchor, at 0 the lower one.
            const bool up = ui::UiPlacement::Position(award->node()).y < -3.0f;
            request.Dir = up ? ui::EAwardPreviewPos::Up : ui::EAwardPreviewPos::Down;
            if (plat::Node* anchor = (up ? award->Tran_Up : award->Tran_Down).get())
                request.WorldPos = ui::UiPlacement::Position(*anchor);
            preview->Show(&request);
            break;
        }
        case T::OpenPage:
            // Opening the buying page from the row completes guide step 3. Scrolling comes back,
            // and -1 matches none of the step checks, so the guide does not resume.
            if (_firstJoinActivityGuideStep == 3) {
                SetScrollable(true);
                CloseGuide();
                _firstJoinActivityGuideStep = -1;
            }
            if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->ShowWindow(kBuyPage);
            break;
    }
}

void Page_BattlePassActivity::Claim(Sol_BattlePassItem& item, bool isFree) {
    HttpWrapper* http = HttpWrapper::instance();
    UserDataManager* user = UserDataManager::instance();
    const auto& entry = isFree ? item.Data.FreeAward : item.Data.PassAward;
    if (!http || !user || !entry) return;
    _isNeedSendMsg = true;
    // Listed, granted and saved before anything flies.
    const std::optional<ActivityBattlePassAwardConfigData> step =
        BattlePassClaims::Claim(*http, *user, entry->level, isFree);
    // No step back means nothing was claimed, so nothing flies and the row stays as it is.
    if (!step) return;
    const TableItemCatalog items;
    std::vector<ui::FloatAwardData> floats;
    plat::Node* from = (isFree ? item.Tran_FreeAward : item.Tran_BattlePassAward).get();
    const plat::Vec3 at = from ? ui::UiPlacement::Position(*from) : plat::Vec3{};
    // An item missing from the config still flies, with an empty icon name.
    for (const m3::Award& award : CommonHelper::ConvertAwards<m3::Award>(step->award, items)) {
        const ConfigItem* row = ConfigUtil::ConfigItemData().Find(award.Id);
        floats.push_back({row ? Util::TransIconName(row->Icon, false) : std::string(), award.Count, at});
    }
    if (ui::Permanent_FloatAwards* flying = ui::Permanent_FloatAwards::instance(); flying && !floats.empty())
        flying->ShowFloatAwards(floats, {1, 0, 0});
    // The row is redrawn from the updated record first, then the check mark is animated onto it.
    if (const UserActivityInfo_BattlePass* info = user->GetBattlePassActivityData())
        item.LoadAwardItem(*info, info->LastCount);
    item.ShowCheckIntoAni(isFree);
    // The rest belongs to guide step 1, which is completed by a free claim. A paid claim, or a
    // free one outside the guide, stops here.
    if (!isFree || _firstJoinActivityGuideStep != 1) return;
    SetScrollable(true);
    CloseGuide();
    if (UserActivityInfo_BattlePass* info = user->GetBattlePassActivityData()) {
        info->IsShowedBattlePassGuide = true;
        user->SaveNow();
    }
    user->JoinBattlePassActivity();
    MessageDispatcher::SendMessage(kUpdateMessage);
    // Set before the tip appears, because OnSliderBtnClick and OnRulesClosed act on the guide only
    // while the step is 2.
    _firstJoinActivityGuideStep = 2;
    ShowGuide(Btn_Slider.get() ? &Btn_Slider->node() : nullptr, 2);
}

// Shows the tip for a step through the installed hook. It does nothing when the step has no tip,
// as with step 3 once the pass is active, or when no hook is set.
void Page_BattlePassActivity::ShowGuide(plat::Node* go, std::int32_t step) {
    const HttpWrapper* http = HttpWrapper::instance();
    const std::optional<battlepass::GuideTip> tip =
        battlepass::GuideTipOf(step, http && http->IsBattlePassActivate());
    if (!tip) return;
    const BattlePassPageHooks& hooks = BattlePassPageHooks::Current();
    if (!hooks.ShowGuide) return;
    BattlePassGuideRequest request;
    request.Id = kGuideId;
    // Without a node the request goes out with no highlighted target, but with its text and
    // positions.
    if (go) request.SelectGo = plat::Ref<plat::Node>(*go);
    request.Tips = localized(tip->Key);
    request.ArrowDir = tip->ArrowDir;
    request.ArrowPos = tip->ArrowPos;
    request.DialogPos = tip->DialogPos;
    hooks.ShowGuide(request);
}

void Page_BattlePassActivity::CloseGuide() {
    if (const auto& close = BattlePassPageHooks::Current().CloseGuide) close();
}

// Opens the rules with OnRulesClosed as the callback, which is how guide step 2 leads on to step
// 3. The Info button opens the same window without it and so does not move the guide.
void Page_BattlePassActivity::OnSliderBtnClick() {
    if (_firstJoinActivityGuideStep == 2) CloseGuide();
    if (ui::WindowHandler* windows = ui::WindowHandler::Current())
        windows->ShowWindow(kRulesPage, {}, {},
                            plat::Delegate<>::bind(*this, &Page_BattlePassActivity::OnRulesClosed));
}

// Also called when the rules were opened outside the guide; the step check makes that a no-op.
void Page_BattlePassActivity::OnRulesClosed() {
    if (_firstJoinActivityGuideStep != 2) return;
    _firstJoinActivityGuideStep = 3;
    const HttpWrapper* http = HttpWrapper::instance();
    Sol_BattlePassItem* row = RowOfLevel(0);
    // The tip is checked before scrolling is turned off. ShowGuide would silently show nothing for
    // a player who holds the pass, and the list would then stay locked.
    if (!row || !battlepass::GuideTipOf(3, http && http->IsBattlePassActivate())) return;
    SetScrollable(false);
    ShowGuide(row->Tran_BattlePass.get(), 3);
}

void Page_BattlePassActivity::OnActivateBtnClick() {
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->ShowWindow(kBuyPage);
}

void Page_BattlePassActivity::OnInfoBtnClick() {
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->ShowWindow(kRulesPage);
}

void Page_BattlePassActivity::OnCloseBtnClick() {
    // The countdown can call this as well as the button, so the page may no longer have a node.
    if (!hasNode()) return;
    ReturnBack(kCityPage, {}, true, false, nullptr);
}

// Passes on changes only, so blocks do not nest: two calls with true are undone by a single call
// with false.
void Page_BattlePassActivity::Block(bool on) {
    if (_blocking == on) return;
    _blocking = on;
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->BlockInteract(on);
}

void Page_BattlePassActivity::SetScrollable(bool on) {
    if (MyScrollRect* scroll = Scrr_PassItems.get() ? Scrr_PassItems->getComponent<MyScrollRect>() : nullptr)
        scroll->setEnabled(on);
}

// The one way the page delays work. The callback gets the page back through a reference and runs
// only while the page is alive, so callers need not capture it. Without a node nothing is
// scheduled, and a chain of steps simply stops.
void Page_BattlePassActivity::After(double seconds, std::function<void(Page_BattlePassActivity&)> fn) {
    if (!hasNode()) return;
    plat::Ref<Page_BattlePassActivity> self(*this);
    plat::Tweens::of(platform()).delayedCall(node(), seconds, [self, fn = std::move(fn)] {
        if (Page_BattlePassActivity* page = self.get(); page && page->IsAlive()) fn(*page);
    });
}

// Tells listeners about claims or seen keys in a single message on leaving, then closes the guide
// and removes the countdown listener, whose delegates are bound to this page.
void Page_BattlePassActivity::OnRelease() {
    if (_isNeedSendMsg) MessageDispatcher::SendMessage(kUpdateMessage);
    CloseGuide();
    if (CustomTimer* timers = BattlePassPageHooks::GameCountdowns())
        timers->RemoveTimerListerner(kCountdown, kPageName);
    // Leaving in the middle of a run drops the delayed callback that would have lifted the block,
    // so it is lifted here.
    Block(false);
}

}  // namespace m3::events
