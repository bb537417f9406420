/*
 * Plays a scripted guide over the battle or another page, one ConfigGuide row at a time.
 * StartGuide queues the rows and DoGuide takes the next one, which LoadDataByConfig checks and
 * then turns into dialog, highlight, hand, locks and effects. A button, a shade click or a
 * completed match leads to ContinueGuide, which plays the exit clip and then goes to the next row
 * or to CompleteGuide. _currentConfig and _currentType describe the step on show, and
 * ResetGuideData must undo a step before another is loaded.
 */
#include "pages/level/Page_Guide.h"

#include "battle/BattleEngineQueries.h"
#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/MsgSwapTipsInfoControl.h"
#include "pages/level/GuideFormats.h"
#include "pages/level/GuideManager.h"
#include "pages/level/LevelFlowServices.h"
#include "pages/level/LevelWidgets.h"
#include "pages/level/Page_Battle.h"
#include "pages/rewards/SolWidget.h"
#include "pages/rewards/Sol_Continue.h"

#include "data/UserDataManager.h"
#include "resources/ResourceManager.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/DispatcherName.h"
#include "core/app/GameManager.h"
#include "core/app/LocalizeHandler.h"
#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/Animator.h"
#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <memory>

namespace m3 {

namespace {

constexpr const char* kGuideSafe = "Tran_Main/SafePanel/";
constexpr const char* kContent = "Tran_Main/SafePanel/Tran_Dialog/Tran_DialogContent/";

std::string Id(const ConfigGuide& row) {
    return std::to_string(row.Id);
}

using levelview::Show;

// Gives the scene node behind a view reference, or null when the reference is empty. A plat::Node
// is its own node, while a component has to be asked for it, hence the compile-time branch.
template <class T>
plat::Node* NodeOf(const plat::Ref<T>& ref) {
    T* c = ref.get();
    if constexpr (std::is_same_v<T, plat::Node>) {
        return c;
    } else {
        return c ? &c->node() : nullptr;
    }
}

// Loads a skeleton under the holder and leaves it active at the holder's origin. A missing
// resource manager, holder or asset gives an empty reference, so users of _hand and _girl must
// test for null.
plat::Ref<plat::SkeletonGraphic> LoadGuideSkeleton(const char* asset, plat::Node* holder) {
    ResourceManager* resources = ResourceManager::instance();
    plat::Node* made = resources && holder ? resources->LoadGameObject(asset, holder) : nullptr;
    plat::SkeletonGraphic* skeleton = made ? made->getComponent<plat::SkeletonGraphic>() : nullptr;
    if (!skeleton) {
        LogUtil::LogError(std::string("Page_Guide: 没有骨骼动画 ") + asset);
        return {};
    }
    if (plat::RectTransform* rect = made->getComponent<plat::RectTransform>())
        rect->setAnchoredPosition({0, 0});
    made->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    // The hand and the girl lie over things the player has to press, so they must not catch the
    // touches themselves.
    skeleton->setRaycastTarget(false);
    skeleton->initialize();
    AnimationHelper::SetDefaultMix(skeleton, 0.0f);
    made->setActive(true);
    return plat::Ref<plat::SkeletonGraphic>(*skeleton);
}

}  // namespace

Page_Guide::Page_Guide() {
    CacheAssets = {"Sol_Continue", HAND_ASSET, GIRL_ASSET, CLICK_EFFECT, PROP_EFFECT, SKILL_EFFECT};
    CacheRepeat = true;
    DeclareView("Tran_Main", "Tran_Main", Tran_Main);
    DeclareView("Img_Node", "Tran_Main/Img_Node", Img_Node);
    DeclareView("Tran_Stencils", "Tran_Main/Tran_Stencils", Tran_Stencils);
    DeclareView("Img_Mask", "Tran_Main/Img_Mask", Img_Mask);
    DeclareView("Img_Click", "Tran_Main/Img_Click", Img_Click);
    const std::string safe = kGuideSafe;
    const std::string content = kContent;
    DeclareView("Tran_Dialog", safe + "Tran_Dialog", Tran_Dialog);
    DeclareView("Tran_DialogContent", safe + "Tran_Dialog/Tran_DialogContent", Tran_DialogContent);
    DeclareView("Tran_Girl_Match", content + "Tran_Girl_Match", Tran_Girl_Match);
    DeclareView("Img_Bg", content + "Tran_Girl_Match/Img_Bg", Img_Bg);
    DeclareView("Tran_GirlSpine", content + "Tran_Girl_Match/Mask/Mask/Tran_GirlSpine", Tran_GirlSpine);
    DeclareView("Img_Frame", content + "Img_Frame", Img_Frame);
    DeclareView("Txt_Des", content + "Img_Frame/Txt_Des", Txt_Des);
    DeclareView("Btn_OK", content + "Btn_OK", Btn_OK);
    DeclareView("Tran_Pos_Up", safe + "Tran_Pos_Up", Tran_Pos_Up);
    DeclareView("Tran_Pos_Middle", safe + "Tran_Pos_Middle", Tran_Pos_Middle);
    DeclareView("Tran_Pos_Down", safe + "Tran_Pos_Down", Tran_Pos_Down);
    DeclareView("Btn_Skip", safe + "Btn_Skip", Btn_Skip);
    DeclareView("Tran_Hand", safe + "Tran_Hand", Tran_Hand);
    DeclareView("Tran_ContinueEffect", safe + "Tran_ContinueEffect", Tran_ContinueEffect);
}

// Keeps the bound handler next to its event name, because OnRelease has to pass the same pair to
// RemoveListener.
void Page_Guide::Listen(std::string_view event, void (Page_Guide::*handler)(const IMessage&)) {
    MessageHandler bound(this, handler);
    MessageDispatcher::AddListener(event, bound);
    _listened.emplace_back(std::string(event), std::move(bound));
}

void Page_Guide::OnLoadedUIObj() {
    if (plat::Button* ok = Btn_OK.get())
        ok->onClick().add(plat::Delegate<>::bind(*this, &Page_Guide::OnOkBtnClick));
    if (plat::Button* skip = Btn_Skip.get())
        skip->onClick().add(plat::Delegate<>::bind(*this, &Page_Guide::OnSkipBtnClick));
    if (plat::Button* shade = Img_Click.get())
        shade->onClick().add(plat::Delegate<>::bind(*this, &Page_Guide::OnShadeClick));
    // The UI can be loaded more than once; a second registration would run each message handler
    // twice. OnRelease clears the flag, so listeners are added again at the next load.
    if (!_listening) {
        _listening = true;
        Listen(DispatcherName::TRY_SWAP_PIECE_SUCCESS, &Page_Guide::OnReceiveSwapPieceSuccessMsg);
        Listen(DispatcherName::SINGLE_MATCH_COMPLETE, &Page_Guide::OnReceiveSingleMatchCompleteMsg);
        Listen(DispatcherName::RESTART_GAME, &Page_Guide::OnRestartGame);
    }
    if (!_hand.alive()) _hand = LoadGuideSkeleton(HAND_ASSET, Tran_Hand.get());
    if (!_girl.alive()) {
        _girl = LoadGuideSkeleton(GIRL_ASSET, Tran_GirlSpine.get());
        if (plat::SkeletonGraphic* girl = _girl.get())
            AnimationHelper::PlayGraphicSpine(girl, GIRL_IDLE, true);
    }
    HideHand();
}

void Page_Guide::OnRelease() {
    // The battle closes what is above the in-level screen as its level is won, before the win is
    // announced: the guide ends as completed then, as it does when it hears of the end itself.
    if (const BattleManager* battle = BattleManager::getInstance();
        battle && battle->IsMissionComplete && IsBattleStepOnShow()) {
        LogUtil::Log("关卡胜利,引导完成!config.Id = " + Id(*_currentConfig));
        FinishGuide();
    }
    // This comes after the win check above, which still needs _currentConfig; ResetGuideData below
    // clears it.
    for (const auto& [event, handler] : _listened) MessageDispatcher::RemoveListener(event, handler);
    _listened.clear();
    _listening = false;
    _promptDelay.kill();
    _dialogSizing.kill();
    ResetGuideData();
    _guideConfig.clear();
    Show(NodeOf(Tran_Dialog), false);
    HideMask();
    Show(NodeOf(Tran_Stencils), false);
    HideHand();
    Show(NodeOf(Btn_Skip), false);
    _isPlayingAnimation = false;
    // Gives back the input block if a dialog clip was still running, since that clip's callback
    // may not get to do it any more. Without a held block this does nothing.
    Block(false);
}

plat::SkeletonGraphic* Page_Guide::Hand() const {
    return _hand.get();
}

// ---- Sequencing ----

bool Page_Guide::StartGuide(std::int32_t levelId, const std::string& triggerTag) {
    LogUtil::Log("StartGuide!!!levelId = " + std::to_string(levelId) + ",triggerTag = " + triggerTag);
    // One guide at a time: a running step makes the call fail and leaves that guide untouched.
    if (_currentConfig) {
        LogUtil::LogError("开始引导失败！有引导正在进行!CurrentGuideConfig.Id = " + Id(*_currentConfig));
        return false;
    }
    const std::vector<const ConfigGuide*> steps = GuideManager::GetConfigs(levelId, triggerTag);
    if (steps.empty()) {
        LogUtil::LogError("关卡不存在引导!levelId = " + std::to_string(levelId) +
                          ",triggerTag = " + triggerTag);
        return false;
    }
    _levelId = levelId;
    // DoGuide raises the number before it is recorded, so the first row is reported as step 2, the
    // second as step 3. Rows that get skipped count too.
    _stepId = 1;
    _guideConfig.clear();
    // The rows are copied, so the queue does not depend on the configuration table while the guide
    // runs.
    for (const ConfigGuide* row : steps) _guideConfig.push_back(*row);
    DoGuide();
    // True means that rows were found and the first was tried. If none of them could be shown, the
    // guide may already have completed inside DoGuide.
    return true;
}

// Moves to the next queued row, clearing what the previous step left on the page and the board. An
// empty queue is an error here; callers decide beforehand whether the guide is over.
void Page_Guide::DoGuide() {
    ResetGuideData();
    LogUtil::Log("DoGuide!!!");
    if (_guideConfig.empty()) {
        LogUtil::LogError("引导失败!正在进行的引导数据列表数量为0!");
        return;
    }
    ++_stepId;
    // The row leaves the queue before it is loaded, because loading a bad row calls SkipBadStep,
    // which can enter DoGuide again and must then find the following row in front.
    const ConfigGuide row = std::move(_guideConfig.front());
    _guideConfig.pop_front();
    // Loading comes before recording on purpose: LoadReward and CanGoOn ask whether the row was
    // shown before, and recording it first would withhold the reward on its first showing.
    LoadDataByConfig(row);
    // A step left at once (a bad row) has moved on already and is not recorded as shown.
    if (_currentConfig && _currentConfig->Id == row.Id && _currentType != EGuideType::None) RecordGuide(row);
}

bool Page_Guide::IsRealTimeGuided(std::int32_t guideId) const {
    UserDataManager* user = UserDataManager::instance();
    if (!user) return false;
    const std::vector<std::int32_t>& shown = user->GetUserData().Guide.RealTimeGuides;
    return std::find(shown.begin(), shown.end(), guideId) != shown.end();
}

// Saves and reports a row the first time it is shown. A replayed guide finds its ids in
// RealTimeGuides, so it adds no duplicates and sends no second report.
void Page_Guide::RecordGuide(const ConfigGuide& row) {
    UserDataManager* user = UserDataManager::instance();
    if (!user || IsRealTimeGuided(row.Id)) return;
    user->GetUserData().Guide.RealTimeGuides.push_back(row.Id);
    user->SetUserDataDirtyBase();
    LevelFlowServices::Current().RecordNewbieGuide(_levelId, _stepId);
}

// Leaves the current step. Hand, mask and raised object go at once, while the change of step waits
// for the dialog's exit clip. _currentConfig stays set until then, since DoGuideOutAni reads the
// clip name from it.
void Page_Guide::ContinueGuide() {
    LogUtil::Log("ContinueGuide!!!");
    if (!_currentConfig) {
        LogUtil::LogError("继续引导失败!没有正在进行的引导!");
        return;
    }
    HideHand();
    HideMask();
    OnContinueTrigger();
    const plat::Ref<Page_Guide> self(*this);
    DoGuideOutAni([self] {
        Page_Guide* page = self.get();
        // The page may be gone, or the guide finished by the end of the level, while the clip
        // played; then there is nothing left to continue.
        if (!page || !page->_currentConfig) return;
        if (page->_guideConfig.empty())
            page->CompleteGuide();
        else
            page->DoGuide();
    });
}

void Page_Guide::CompleteGuide() {
    LogUtil::Log(std::string("完成引导!!!") + GuideTypeName(_currentType));
    if (_currentType == EGuideType::None || !_currentConfig) {
        LogUtil::LogError("完成引导失败!无正在进行的引导!");
        return;
    }
    // Finishing clears _currentConfig before the page closes, so OnRelease sees no battle step on
    // show and does not complete the guide a second time.
    FinishGuide();
    ReturnBack(1, {}, true, true, nullptr);
}

// Marks the guide as done and drops its remaining rows, without closing the page; CompleteGuide
// and EndWithLevel do the closing. With no current step it does nothing, so a repeated call sends
// no second message.
void Page_Guide::FinishGuide() {
    if (!_currentConfig) return;
    const ConfigGuide shown = *_currentConfig;
    if (UserDataManager* user = UserDataManager::instance()) {
        std::vector<std::int32_t>& done = user->GetUserData().Guide.Guides;
        // All rows of the level and tag are marked, not just those shown: skipping at the first of
        // four rows still marks all four. Ids already in the list are not added again.
        for (const ConfigGuide* row : GuideManager::GetConfigs(shown.TriggerLevelId, shown.TriggerTag))
            if (std::find(done.begin(), done.end(), row->Id) == done.end()) done.push_back(row->Id);
        // The rows of this run too (a row edited since the start still counts as played).
        if (std::find(done.begin(), done.end(), shown.Id) == done.end()) done.push_back(shown.Id);
        user->SetUserDataDirtyBase();
    }
    _guideConfig.clear();
    ResetGuideData();
    // Sent after the reset, so a listener that starts another guide is not refused because of the
    // old step.
    MessageDispatcher::SendMessage(DispatcherName::MATCH_GUIDE_COMPLETE);
}

bool Page_Guide::IsBattleStepOnShow() const {
    return _currentConfig && _currentConfig->TriggerTag == GuideManager::TAG_BATTLE;
}

// Ends a battle guide together with its level. Guides with another trigger tag are left alone.
void Page_Guide::EndWithLevel() {
    if (!IsBattleStepOnShow()) return;
    // The guided move (or booster) may itself have ended the level: the engine then never waits for
    // a swap again, so the step would wait over the end pages for good.
    LogUtil::Log("关卡结束,引导完成!config.Id = " + Id(*_currentConfig));
    // Timers, the animation flag and the input block are cleared by hand, as the page closes
    // without waiting for a running clip.
    _promptDelay.kill();
    _dialogSizing.kill();
    _isPlayingAnimation = false;
    Block(false);
    FinishGuide();
    // Closed at once through the window handler, and only from the top: an exit animation would
    // let the end page open first, and closing one page back would then close that page.
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    const bool onTop = windows && !windows->Windows().empty() &&
                       windows->Windows().back()->TargetUIBase.get() == static_cast<ui::UIBase*>(this);
    if (onTop) {
        windows->ReturnBack(1, {}, true, true, nullptr);
        return;
    }
    LogUtil::LogError("关卡结束,引导界面不在最上层,只隐藏引导!");
    // FinishGuide switched Tran_Main back on through ResetGuideData, so hiding has to come after
    // it.
    ShowAll(false);
}

// Leaves a step that cannot be shown or continued. With rows left it goes straight to the next
// one, without an exit clip; on the last row it completes the guide.
void Page_Guide::SkipBadStep() {
    if (!_guideConfig.empty()) {
        DoGuide();
        return;
    }
    // The guide's last step cannot show: the guide ends as a completed one.
    const ConfigGuide shown = _currentConfig ? *_currentConfig : ConfigGuide{};
    // CompleteGuide refuses to run with type None. A last row with an unknown GuideType has not
    // set a type yet, so BattleStep is filled in to let the guide end and the page close.
    _currentType = ParseGuideType(shown.GuideType).value_or(EGuideType::BattleStep);
    if (!_currentConfig) _currentConfig = shown;
    CompleteGuide();
}

// ---- Step display ----

void Page_Guide::LoadDataByConfig(const ConfigGuide& row) {
    LogUtil::Log("LoadDataByConfig!!!");
    // Set before the checks below, because SkipBadStep and CompleteGuide work on the current step.
    _currentConfig = row;
    Show(NodeOf(Img_Mask), true);
    const std::optional<EGuideType> kind = ParseGuideType(row.GuideType);
    if (!kind) {
        LogUtil::LogError("加载引导数据失败,GuideType与已有引导类型不匹配,config.Id = " + Id(row) +
                          ",GuideType = " + LogUtil::ShortText(row.GuideType, 64));
        SkipBadStep();
        return;
    }
    // Must be set before CanGoOn, which reads the type to recognise booster steps.
    _currentType = *kind;
    if (!CellsOnBoard(row)) {
        // No move the locks accept would exist: the guide ends as a skip would.
        LogUtil::LogError("引导格子不在棋盘上,结束引导!config.Id = " + Id(row));
        CompleteGuide();
        return;
    }
    if (!CanGoOn(row)) {
        // The step would keep the touch lock and the dimming for good: it is left, as a bad one.
        SkipBadStep();
        return;
    }
    // From here on the step takes effect. The checks above come first so that a rejected row gives
    // no reward, locks no pieces and raises no object.
    LoadDialog(row);
    if (plat::SkeletonGraphic* girl = _girl.get();
        girl && !row.Character1.empty() && !row.Character1Action.empty()) {
        // The girl plays the row's action once and then falls back to her idle loop. The held
        // reference covers the case that she is gone by the time the action ends.
        const plat::Ref<plat::SkeletonGraphic> held(*girl);
        AnimationHelper::PlayGraphicSpine(girl, row.Character1Action, false, [held] {
            if (plat::SkeletonGraphic* g = held.get()) AnimationHelper::PlayGraphicSpine(g, GIRL_IDLE, true);
        });
    }
    LoadReward(row);
    Show(NodeOf(Btn_OK), row.ShowOkBtn == 1);
    Show(NodeOf(Btn_Skip), row.ShowSkip == 1);
    LoadContinuePrompt(row);
    LoadBoardHighlight(row);
    LoadHand(row);
    LoadTouchAndLocks(row);
    LoadSelectedGameObject(row);
    if (row.TriggerTag == GuideManager::TAG_BATTLE) LoadBattleExtras(row);
}

// Tells whether the player could get past this step. It fails for a named object that is not
// found, for a row without a way on, and for a booster step whose booster cannot be used.
bool Page_Guide::CanGoOn(const ConfigGuide& row) const {
    if (!row.SelectedGameObject.empty() && !FindSelectedObject(row)) {
        LogUtil::LogError("LoadSelectedGameObject error!SelectedGameObject do not find!Id:" + Id(row) +
                          ",SelectedGameObject:" + LogUtil::ShortText(row.SelectedGameObject, 64) +
                          ",跳过引导步骤!");
        return false;
    }
    if (!GuideManager::HasWayOn(row)) {
        LogUtil::LogError("引导步骤无法继续,跳过引导步骤!config.Id = " + Id(row));
        return false;
    }
    // The OK button sits inside the dialog, so it helps only when the dialog is shown: ShowOkBtn 1
    // with an empty DialogPos is no way on. A clickable shade or the skip button needs no dialog.
    const bool ownWayOn =
        (row.ShowOkBtn == 1 && !row.DialogPos.empty()) || row.CanClickShade == 1 || row.ShowSkip == 1;
    if (ownWayOn || _currentType != EGuideType::BattleProp || row.TriggerTag != GuideManager::TAG_BATTLE)
        return true;
    // Only arming the booster from the bar goes on: the bar must hold it, open, with one to use.
    const ui::WindowHandler* windows = ui::WindowHandler::Current();
    // The guide is the top window, so the battle page is looked for one below it. Any other page
    // there gives null, and the booster counts as not on the bar.
    const auto* bar = windows && windows->Windows().size() >= 2
                          ? dynamic_cast<const Page_Battle*>(
                                windows->Windows()[windows->Windows().size() - 2]->TargetUIBase.get())
                          : nullptr;
    const Sol_Prop_BattleMain* button = nullptr;
    // The endless variant of a booster counts as well: PropID "X" matches buttons "X" and
    // "InfiniteX". If both are on the bar, the later one is used.
    for (const Sol_Prop_BattleMain* p : bar ? bar->LevelProps() : std::vector<Sol_Prop_BattleMain*>{})
        if (p->PropId == row.PropID || p->PropId == "Infinite" + row.PropID) button = p;
    const UserDataManager* user = UserDataManager::instance();
    // The row's own reward counts as stock when it has not been given yet. With a count of 0 and
    // AwardProp set, the step passes on its first showing because LoadReward is about to hand the
    // reward out.
    const bool held = button && (button->Count > 0 || button->Config.IsInfiniteProp == 1 ||
                                 (user && user->GetItemCount(row.PropID) > 0) ||
                                 (!row.AwardProp.empty() && !IsRealTimeGuided(row.Id)));
    if (button && button->IsPropUnlock && held) return true;
    LogUtil::LogError("引导道具不可用,跳过引导步骤!config.Id = " + Id(row) +
                      ",PropID = " + LogUtil::ShortText(row.PropID, 64) +
                      (button ? (button->IsPropUnlock ? ",数量不足" : ",未解锁") : ",不在道具栏"));
    return false;
}

// Checks the cells named by a battle row against the board. Empty lists are skipped, and rows of
// other tags, or a page without a battle, pass unchecked.
bool Page_Guide::CellsOnBoard(const ConfigGuide& row) const {
    const BattleManager* battle = BattleManager::getInstance();
    if (!battle || row.TriggerTag != GuideManager::TAG_BATTLE) return true;
    for (const std::string* list : {&row.SelectPos, &row.SwapPos, &row.DoubleClickPos, &row.PropUsePos}) {
        if (list->empty()) continue;
        for (const CellPos& cell : ConvertPos(*list)) {
            if (!battle->IsInBoard(cell.x, cell.y)) {
                LogUtil::LogError("引导格子不在棋盘上,config.Id = " + Id(row) +
                                  ",cell = " + std::to_string(cell.x) + "_" + std::to_string(cell.y));
                return false;
            }
        }
    }
    return true;
}

// Shows the text box of the step. An empty DialogPos means a step without dialog, and the method
// then leaves before touching text, prompt position or animation.
void Page_Guide::LoadDialog(const ConfigGuide& row) {
    plat::Node* dialog = NodeOf(Tran_Dialog);
    if (row.DialogPos.empty()) {
        Show(dialog, false);
        return;
    }
    const plat::Vec3 at = ConvertV3(row.DialogPos);
    if (dialog) {
        Show(dialog, true);
        SolWidget::SetLocalPosition(*dialog, at);
    }
    // The tap prompt keeps a fixed distance below the dialog and is centred horizontally, whatever
    // x the dialog has.
    if (plat::Node* prompt = NodeOf(Tran_ContinueEffect))
        SolWidget::SetLocalPosition(*prompt, {0.0f, at.y - CONTINUE_BELOW_DIALOG, 0.0f});
    if (!row.DialogIn.empty() && Tran_DialogContent.alive()) {
        // Clicks on OK, skip and shade are refused while the clip plays. The callback lifts both
        // the flag and the input block.
        _isPlayingAnimation = true;
        Block(true);
        const plat::Ref<Page_Guide> self(*this);
        AnimationHelper::PlayAnimation(Tran_DialogContent.get(), row.DialogIn, [self] {
            if (Page_Guide* page = self.get()) {
                page->Block(false);
                page->_isPlayingAnimation = false;
            }
        });
        // A clip the animator lacks never ends: the buttons are not held for it.
        if (AnimationHelper::GetAnimationLengthByName(Tran_DialogContent.get(), row.DialogIn) <= 0.0f) {
            LogUtil::LogError("引导对话框动画不存在,DialogIn = " + LogUtil::ShortText(row.DialogIn, 64));
            Block(false);
            _isPlayingAnimation = false;
        }
    }
    std::string words = row.GuidDes;
    if (GameManager* game = GameManager::instance(); game && game->Localize()) {
        // GuidDes is used as a localisation key, and its raw text is shown when there is no
        // translation.
        const std::string localized = game->Localize()->GetLocalizeValue(row.GuidDes, {});
        if (!localized.empty()) words = localized;
    }
    if (plat::Text* text = Txt_Des.get()) {
        text->setText(words);
        // The height is measured after setText, because it depends on the new words. Short texts
        // still get DIALOG_MIN_HEIGHT, and longer ones make the box grow by their own height plus
        // the margin.
        const float height = std::max(text->preferredHeight() + DIALOG_TEXT_MARGIN, DIALOG_MIN_HEIGHT);
        if (plat::Animator* content = Tran_DialogContent.get())
            if (plat::RectTransform* rect = content->node().getComponent<plat::RectTransform>())
                rect->setSizeDelta({DIALOG_WIDTH, height});
    }
}

// Gives the row's reward once per player: a row already in RealTimeGuides, as after a restart of
// the level, gives nothing.
void Page_Guide::LoadReward(const ConfigGuide& row) {
    if (row.AwardProp.empty() || IsRealTimeGuided(row.Id)) return;
    if (UserDataManager* user = UserDataManager::instance())
        user->ChangePropCount(std::string_view(row.AwardProp), REWARD_SOURCE, true);
}

void Page_Guide::LoadContinuePrompt(const ConfigGuide& row) {
    plat::Node* holder = NodeOf(Tran_ContinueEffect);
    // The prompt component is set up on first use and kept for later steps. Its click goes to
    // OnShadeClick, so tapping the prompt acts like tapping the shade.
    if (!_continueSol.alive() && holder && holder->childCount() > 0) {
        Show(holder, true);
        plat::Node& first = holder->child(0);
        Sol_Continue* prompt = first.getComponent<Sol_Continue>();
        if (!prompt) prompt = &first.addComponent<Sol_Continue>();
        prompt->InitializeUI();
        first.setActive(true);
        prompt->InitData(SortingOrder, true);
        prompt->SetHandleClick([self = plat::Ref<Page_Guide>(*this)] {
            if (Page_Guide* page = self.get()) page->OnShadeClick();
        });
        _continueSol = plat::Ref<Sol_Continue>(*prompt);
    }
    Sol_Continue* prompt = _continueSol.get();
    // A delayed appearance left from the previous step must not bring up the prompt in this one.
    _promptDelay.kill();
    if (row.CanClickShade == 1) {
        _isShowContinue = true;
        if (prompt) {
            prompt->node().setActive(true);
            prompt->SetSortingOrder(SortingOrder);
            // The prompt starts at scale zero and grows after PROMPT_DELAY; the shade itself
            // accepts clicks before that.
            prompt->ScaleZero();
            const plat::Ref<Sol_Continue> held(*prompt);
            _promptDelay = plat::Tweens::of(platform()).delayedCall(*this, PROMPT_DELAY, [held] {
                if (Sol_Continue* p = held.get()) p->ScaleShow();
            });
        }
    } else {
        _isShowContinue = false;
        if (prompt) prompt->node().setActive(false);
    }
}

// SelectPos is highlighted for each type of step, while PropUsePos and SwapPos are highlighted for
// booster steps only. In other steps SwapPos drives the hand and the locks, not the highlight.
void Page_Guide::LoadBoardHighlight(const ConfigGuide& row) {
    if (!row.SelectPos.empty()) SetClipInfo(ConvertPos(row.SelectPos), true);
    if (_currentType == EGuideType::BattleProp) {
        if (!row.PropUsePos.empty()) SetClipInfo(ConvertPos(row.PropUsePos), true);
        if (!row.SwapPos.empty()) SetClipInfo(ConvertPos(row.SwapPos), true);
    }
}

void Page_Guide::SetClipInfo(const std::vector<CellPos>& cells, bool drawHintLine) {
    // Steps with highlighted cells use the battle's clip node in place of the page's own mask, so
    // Img_Mask, shown at the start of loading, is hidden here.
    HideMask();
    BattleManager* battle = BattleManager::getInstance();
    if (!battle) return;
    battle->SetClipInfo(cells, SortingOrder + SORTING_ORDER_ADD_CLIP);
    if (drawHintLine)
        if (MsgSwapTipsInfoControl* hint = MsgSwapTipsInfoControl::getInstance()) hint->DrawHintLine(cells);
}

// The first filled field decides: SwapPos, then DoubleClickPos, then the step type. A list of the
// wrong length is logged and leaves the hand hidden, without trying the next field.
void Page_Guide::LoadHand(const ConfigGuide& row) {
    if (!row.SwapPos.empty()) {
        const std::vector<CellPos> cells = ConvertPos(row.SwapPos);
        if (cells.size() != 2) {
            LogUtil::LogError("加载手指交换信息失败，棋子交换数量应该为2!");
            return;
        }
        const plat::Vec3 p1 = BattleHelper::GetPos(cells[0].x, cells[0].y, 0.0f);
        const plat::Vec3 p2 = BattleHelper::GetPos(cells[1].x, cells[1].y, 0.0f);
        std::string action;
        // The direction comes from world positions, with x compared before y. From (1, 3) to (2,
        // 3) gives "right"; from (1, 3) to (1, 2) gives "down".
        if (p1.x < p2.x)
            action = "right";
        else if (p1.x > p2.x)
            action = "left";
        else if (p1.y > p2.y)
            action = "down";
        else if (p1.y < p2.y)
            action = "up";
        if (action.empty()) {
            // One cell twice: no move to show, and a hand standing still would point at nothing.
            LogUtil::LogError("错误的配置!config.SwapPos = " + LogUtil::ShortText(row.SwapPos, 64) +
                              ",pos1 = (" + std::to_string(p1.x) + "," + std::to_string(p1.y) + "),pos2 = (" +
                              std::to_string(p2.x) + "," + std::to_string(p2.y) + ")");
            return;
        }
        PlayHandAnimation(p1, action);
        return;
    }
    if (!row.DoubleClickPos.empty()) {
        const std::vector<CellPos> cells = ConvertPos(row.DoubleClickPos);
        if (cells.size() != 1) {
            LogUtil::LogError("加载手指点击信息失败，点击数量应该为1!");
            return;
        }
        PlayHandAnimation(BattleHelper::GetPos(cells[0].x, cells[0].y, 0.0f), "breath");
        return;
    }
    // These steps get no pointing hand; a message has the boosters of the level detail page
    // selected instead.
    if (_currentType == EGuideType::LevelDetailProp) {
        MessageDispatcher::SendMessage(DispatcherName::SELECT_LEVELDETAIL_ALL_PROP);
        return;
    }
    if (_currentType == EGuideType::BattleProp) {
        // The target cell on the board takes precedence over the booster's button, and with
        // several cells the hand points at the first.
        if (!row.PropUsePos.empty()) {
            const std::vector<CellPos> cells = ConvertPos(row.PropUsePos);
            if (!cells.empty())
                PlayHandAnimation(BattleHelper::GetPos(cells[0].x, cells[0].y, 0.0f), "breath");
        } else if (!row.SelectedGameObject.empty()) {
            if (plat::Node* target = FindSelectedObject(row))
                PlayHandAnimation(target->transform().position(), "breath");
            else
                LogUtil::LogError("LoadHandInfo error!SelectedGameObject do not find!Id:" + Id(row) +
                                  ",SelectedGameObject:" + LogUtil::ShortText(row.SelectedGameObject, 64));
        }
    }
}

void Page_Guide::PlayHandAnimation(plat::Vec3 worldPosition, const std::string& action) {
    plat::SkeletonGraphic* hand = _hand.get();
    _handAnimation = action;
    if (!hand) return;
    plat::Node& node = hand->node();
    node.setActive(true);
    node.transform().setPosition(worldPosition);
    if (!action.empty()) AnimationHelper::PlayGraphicSpine(hand, action, true);
    DisplayUtil::SetCanvasSortingOrder(&node, SortingOrder + SORTING_ORDER_ADD_HAND);
}

void Page_Guide::HideHand() {
    _handAnimation.clear();
    if (plat::SkeletonGraphic* hand = _hand.get()) hand->node().setActive(false);
}

// Limits the board to the move the step asks for. A step that names no cells turns touch off
// entirely; ResetGuideData turns it on again and clears the locks.
void Page_Guide::LoadTouchAndLocks(const ConfigGuide& row) {
    BattleManager* battle = BattleManager::getInstance();
    if (!battle) return;
    battle->EnableTouch(!row.SwapPos.empty() || !row.PropUsePos.empty() || !row.DoubleClickPos.empty());
    using Cells = std::vector<CellPos>;
    // One set of cells is locked per step. A booster step with both PropUsePos and SwapPos locks
    // the PropUsePos cells, and SwapPos is then not used for locking.
    if (_currentType == EGuideType::BattleProp && !row.PropUsePos.empty())
        battle->LockSwapOrSingleClickPieces(std::make_shared<const Cells>(ConvertPos(row.PropUsePos)));
    else if (!row.SwapPos.empty())
        battle->LockSwapOrSingleClickPieces(std::make_shared<const Cells>(ConvertPos(row.SwapPos)));
    else if (!row.DoubleClickPos.empty())
        battle->LockDoubleClickPieces(std::make_shared<const Cells>(ConvertPos(row.DoubleClickPos)));
}

// Looks the object up by name in the window directly below the top one, which is the page the
// guide covers. Fewer than two windows, or an unknown name, gives null.
plat::Node* Page_Guide::FindSelectedObject(const ConfigGuide& row) const {
    const ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (!windows || windows->Windows().size() < 2) return nullptr;
    const auto& stack = windows->Windows();
    ui::UIBase* below = stack[stack.size() - 2]->TargetUIBase.get();
    return below ? below->GetGameObject(std::string_view(row.SelectedGameObject)) : nullptr;
}

void Page_Guide::LoadSelectedGameObject(const ConfigGuide& row) {
    if (row.SelectedGameObject.empty()) return;
    plat::Node* target = FindSelectedObject(row);
    if (!target) {
        LogUtil::LogError("LoadSelectedGameObject error!SelectedGameObject do not find!Id:" + Id(row) +
                          ",SelectedGameObject:" + LogUtil::ShortText(row.SelectedGameObject, 64));
        return;
    }
    // Its own canvas with a higher order lifts the object above the dimming. _raised remembers it
    // so that OnContinueTrigger can put it back.
    levelview::OwnCanvas(target, true, SortingOrder + SORTING_ORDER_ADD_RAISED);
    _raised = plat::Ref<plat::Node>(*target);
    Show(target->find(GUIDE_BG), true);
}

// Returns null when the asset cannot be loaded. The caller must keep the node in one of the effect
// members, since ResetGuideData destroys just those.
plat::Node* Page_Guide::LoadEffect(const char* name, plat::Node* parent, plat::Vec3 local,
                                   std::int32_t order) {
    ResourceManager* resources = ResourceManager::instance();
    plat::Node* made = resources ? resources->LoadGameObject(name, parent, local) : nullptr;
    if (!made) {
        LogUtil::LogError(std::string("Page_Guide: 没有特效 ") + name);
        return nullptr;
    }
    made->transform().setLocalPosition(local);
    DisplayUtil::SetCanvasSortingOrder(made, order);
    return made;
}

// Adds what battle steps need beyond the common display. Types without a case need nothing more,
// and a failed lookup leaves the step running without its effect.
void Page_Guide::LoadBattleExtras(const ConfigGuide& row) {
    LogUtil::Log("DoGuide_Battle!!!");
    switch (_currentType) {
        case EGuideType::BasicMatch: _isPiecesMatching = false; break;
        case EGuideType::BattleSkill: {
            plat::Node* target = row.SelectedGameObject.empty() ? nullptr : FindSelectedObject(row);
            if (!target) {
                LogUtil::LogError("LoadGuide_Skill error!SelectedGameObject do not find!Id:" + Id(row) +
                                  ",SelectedGameObject:" + LogUtil::ShortText(row.SelectedGameObject, 64));
                break;
            }
            if (plat::Node* fx = LoadEffect(SKILL_EFFECT, target, {-1.1f, 9.0f, 0.0f},
                                            SortingOrder + SORTING_ORDER_ADD_EFFECT))
                _dogCircleEffect = plat::Ref<plat::Node>(*fx);
            break;
        }
        case EGuideType::BattleProp: {
            LogUtil::Log("LoadGuide_Prop_Battle!!!");
            if (row.PropID.empty()) {
                LogUtil::LogError("加载战斗内道具引导错误!引导" + Id(row) + "PropID为空!");
                break;
            }
            // SelectedObjectEffectName works as a switch: any text in it brings up PROP_EFFECT on
            // the object, and an empty one leaves the effect out.
            if (!row.SelectedGameObject.empty() && !row.SelectedObjectEffectName.empty()) {
                plat::Node* target = FindSelectedObject(row);
                if (!target) {
                    LogUtil::LogError(
                        "LoadGuide_Prop_Battle error!SelectedGameObject do not find!Id:" + Id(row) +
                        ",SelectedGameObject:" + LogUtil::ShortText(row.SelectedGameObject, 64));
                    break;
                }
                if (plat::Node* fx = LoadEffect(PROP_EFFECT, target, {0.0f, 0.0f, 0.0f},
                                                SortingOrder + SORTING_ORDER_ADD_EFFECT))
                    _propEffect = plat::Ref<plat::Node>(*fx);
            }
            if (!row.PropUsePos.empty() && row.PropID != NO_CELL_EFFECT_PROP) {
                const std::vector<CellPos> cells = ConvertPos(row.PropUsePos);
                if (!cells.empty())
                    if (plat::Node* fx = LoadEffect(CLICK_EFFECT, &node(), {0.0f, 0.0f, 0.0f},
                                                    SortingOrder + SORTING_ORDER_ADD_CELL_EFFECT)) {
                        // The effect hangs under this page, not under the board, so it is placed
                        // by the world position of the first cell.
                        fx->transform().setPosition(BattleHelper::GetPos(cells[0].x, cells[0].y, 0.0f));
                        _clickEffect = plat::Ref<plat::Node>(*fx);
                    }
            }
            break;
        }
        default: break;
    }
}

// Undoes a step on the page and on the board, and is usable when no step is running. The queue,
// _levelId and _stepId are left alone, because DoGuide calls this between steps of one guide.
void Page_Guide::ResetGuideData() {
    LogUtil::Log("ResetGuideData!!!!!!");
    // HideAll may have switched Tran_Main off after a swap; the next step would stay invisible
    // without this.
    ShowAll(true);
    if (MsgSwapTipsInfoControl* hint = MsgSwapTipsInfoControl::getInstance()) hint->ClearTipsLine();
    _isPiecesMatching = false;
    HideHand();
    if (BattleManager* battle = BattleManager::getInstance()) {
        battle->EnableTouch(true);
        battle->ClearAllLockedPieces();
        battle->ShowClipNode(false);
    }
    OnContinueTrigger();
    DestroyEffect(_dogCircleEffect);
    DestroyEffect(_propEffect);
    DestroyEffect(_clickEffect);
    _currentType = EGuideType::None;
    _currentConfig.reset();
}

// Takes the reference itself so that the member is emptied along with the node. An effect that is
// already gone is accepted.
void Page_Guide::DestroyEffect(plat::Ref<plat::Node>& effect) {
    if (plat::Node* fx = effect.get()) fx->destroy();
    effect = {};
}

void Page_Guide::ShowAll(bool on) {
    Show(NodeOf(Tran_Main), on);
}

// There are two kinds of dimming, the page's own mask and the battle's clip node, and a step may
// have used either.
void Page_Guide::HideMask() {
    Show(NodeOf(Img_Mask), false);
    if (BattleManager* battle = BattleManager::getInstance()) battle->ShowClipNode(false);
}

// Clears the view while the guided swap resolves. The step remains current, so a completed match
// can still continue it.
void Page_Guide::HideAll() {
    HideHand();
    HideMask();
    if (MsgSwapTipsInfoControl* hint = MsgSwapTipsInfoControl::getInstance()) hint->ClearTipsLine();
    const plat::Ref<Page_Guide> self(*this);
    DoGuideOutAni([self] {
        if (Page_Guide* page = self.get()) page->ShowAll(false);
    });
}

// Puts the raised object back into its own page's drawing order. ContinueGuide and ResetGuideData
// both call this for the same step; _raised is emptied first, so the second call finds nothing to
// do.
void Page_Guide::OnContinueTrigger() {
    plat::Node* raised = _raised.get();
    _raised = {};
    if (!raised) return;
    levelview::OwnCanvas(raised, false);
    DisplayUtil::DestroyCanvas(raised);
    Show(raised->find(GUIDE_BG), false);
}

// Plays the row's exit clip and then runs onComplete. Without a playable clip onComplete runs
// before this method returns, so callers must be ready for the step to change during the call.
void Page_Guide::DoGuideOutAni(std::function<void()> onComplete) {
    plat::Animator* content = Tran_DialogContent.get();
    const bool play = _currentConfig && !_currentConfig->DialogOut.empty() && content &&
                      content->node().activeInHierarchy() &&
                      AnimationHelper::GetAnimationLengthByName(content, _currentConfig->DialogOut) > 0.0f;
    if (!play) {
        // A missing clip is logged only while the dialog is visible. After HideAll has switched
        // the page off, an inactive dialog is the normal case.
        if (_currentConfig && !_currentConfig->DialogOut.empty() && content &&
            content->node().activeInHierarchy())
            LogUtil::LogError("引导对话框动画不存在,DialogOut = " +
                              LogUtil::ShortText(_currentConfig->DialogOut, 64));
        if (onComplete) onComplete();
        return;
    }
    Block(true);
    _isPlayingAnimation = true;
    const plat::Ref<Page_Guide> self(*this);
    AnimationHelper::PlayAnimation(
        content, _currentConfig->DialogOut,
        [self, done = std::move(onComplete)] {
            Page_Guide* page = self.get();
            if (!page) return;
            // The block is lifted before done runs, because done may load the next step, whose
            // entry clip takes the block again. In the other order that new block would be
            // released at once.
            page->Block(false);
            page->_isPlayingAnimation = false;
            if (plat::Animator* a = page->Tran_DialogContent.get()) a->setEnabled(false);
            if (done) done();
        },
        true, false);
}

// _blockHeld pairs the calls: repeated requests for the same state are dropped, so the window
// handler gets one release for each block this page took.
void Page_Guide::Block(bool on) {
    if (on == _blockHeld) return;
    _blockHeld = on;
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->BlockInteract(on);
}

// ---- Handlers ----

void Page_Guide::OnOkBtnClick() {
    if (_isPlayingAnimation) {
        LogUtil::Log("正在动画，无法点击!");
        return;
    }
    ContinueGuide();
}

void Page_Guide::OnSkipBtnClick() {
    if (_isPlayingAnimation) {
        LogUtil::Log("正在动画，无法点击!");
        return;
    }
    // The guide's own level: a start-screen guide runs before any battle exists.
    LevelFlowServices::Current().RecordFuctionBtnClickWithLevel(RECORD_SKIP_BUTTON, _levelId);
    // Skipping takes the same path as playing to the end, so the rows not seen are marked as done
    // too.
    CompleteGuide();
}

void Page_Guide::OnShadeClick() {
    if (_isPlayingAnimation) {
        LogUtil::Log("正在动画，无法点击!");
        return;
    }
    // Read before ContinueGuide, which can load the next step at once and overwrite the flag with
    // that step's value.
    const bool wasShowing = _isShowContinue;
    if (_currentConfig && _currentConfig->CanClickShade == 1) ContinueGuide();
    if (wasShowing)
        if (Sol_Continue* prompt = _continueSol.get()) prompt->ScaleHide();
}

// The guided swap was accepted: the step is hidden, and from now on either the match message or
// update() moves the guide on.
void Page_Guide::OnReceiveSwapPieceSuccessMsg(const IMessage&) {
    if (_currentType != EGuideType::BasicMatch) return;
    LogUtil::Log("OnReceiveSingleMatchStartMsg!!!");
    HideAll();
    _isPiecesMatching = true;
    _matchingSeen = false;
    _refusedFrames = 0;
}

void Page_Guide::update() {
    if (!_isPiecesMatching || _currentType != EGuideType::BasicMatch || !BattleManager::getInstance()) return;
    // A swap that makes no match goes back without the board ever resolving: no
    // "SINGLE_MATCH_COMPLETE" follows, and the hidden step would wait for good.
    if (!BattleEngineQueries::IsWaitSwap()) {
        _matchingSeen = true;
        return;
    }
    if (_matchingSeen || BattleEngineQueries::IsSwapHandling()) {
        _refusedFrames = 0;
        return;
    }
    // Two idle frames in a row are required before the swap counts as refused. The first raises
    // the counter to 1 and waits; the second makes it 2 and skips the step. A frame in which the
    // swap is still handled sets it back to 0.
    if (++_refusedFrames < 2) return;
    LogUtil::LogError("引导交换被棋盘退回,跳过引导步骤!config.Id = " +
                      (_currentConfig ? Id(*_currentConfig) : std::string("?")));
    _isPiecesMatching = false;
    SkipBadStep();
}

void Page_Guide::OnReceiveSingleMatchCompleteMsg(const IMessage&) {
    if (_currentType != EGuideType::BasicMatch) return;
    LogUtil::Log("OnReceiveSingleMatchCompleteMsg!!!");
    // Without an accepted swap before it, a completed match does not belong to this step and must
    // not advance the guide.
    if (!_isPiecesMatching) return;
    _isPiecesMatching = false;
    ContinueGuide();
}

void Page_Guide::OnRestartGame(const IMessage&) {
    if (!_currentConfig) return;
    // The level starts over: so does its guide, from the first step (nothing is completed).
    const std::int32_t level = _levelId;
    // Copied before ResetGuideData, which clears the row it comes from.
    const std::string tag = _currentConfig->TriggerTag;
    _promptDelay.kill();
    _isPlayingAnimation = false;
    Block(false);
    // StartGuide refuses to run while a step is current, so the old one has to be cleared first.
    // RealTimeGuides is kept, so rows shown before the restart give no second reward.
    ResetGuideData();
    _guideConfig.clear();
    StartGuide(level, tag);
}

}  // namespace m3
