/*
 * Runs the screen around a match: target counters, score bar, moves, booster buttons, and the
 * opening and ending sequences. OnLoadedUIObj subscribes the handlers and pairs booster slots with
 * ids; InitData copies the battle data, and ReadyToStartGame builds the panels and hands their
 * nodes to BattleManager. StartGame goes through DoGuideCheck either to a guide or, after a
 * delayed banner, to PlayBegins; a restart repeats ReadyToStartGame and StartGame. From then on
 * messages drive the page: score and moves are read back from the engine, while target counts are
 * kept here by adding deltas.
 */
#include "pages/level/Page_Battle.h"

#include "battle/BattleEngineQueries.h"
#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattlePropUseControl.h"
#include "battle/views/BattleCounterItems.h"
#include "pages/level/BannerOpener.h"
#include "pages/level/LevelFlowServices.h"
#include "pages/level/LevelStoreFront.h"
#include "pages/level/LevelWidgets.h"
#include "pages/rewards/SolWidget.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "resources/ResourceManager.h"
#include "ui/effects/EffectLoader.h"
#include "ui/effects/ParticleEntity.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/AudioHandler.h"
#include "core/app/DispatcherName.h"
#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/app/MessageHandler.h"
#include "core/app/VibratorHandler.h"
#include "core/log/LogUtil.h"
#include "core/storage/BattleKeys.h"
#include "core/util/AnimationHelper.h"
#include "core/util/BoosterKinds.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <any>
#include <array>
#include <charconv>

namespace m3 {

namespace {

using Engine = BattleEngineQueries;
bool IsWaitSwap() {
    return Engine::IsWaitSwap();
}
BattlePropUseControl* propControl() {
    return BattlePropUseControl::getInstance();
}
// Zero stands both for none owned and for no user manager, so callers need no null check of their
// own.
std::int32_t countOf(const std::string& id) {
    UserDataManager* user = UserDataManager::instance();
    return user ? user->GetItemCount(id) : 0;
}
void vibrate(bool heavy) {
    GameManager* game = GameManager::instance();
    VibratorHandler* vibrator = game ? game->Vibrator() : nullptr;
    if (!vibrator) return;
    heavy ? vibrator->SingleHeavyVibrate() : vibrator->SingleLightVibrate();
}
// The pointer form of any_cast gives null on a type mismatch instead of throwing, so a payload of
// another type reads as absent. The match is exact: an int64 payload is not found when asking for
// an int32.
template <class T>
const T* dataOf(const IMessage& m) {
    return std::any_cast<T>(&m.Data);
}
// An element of a list payload, or none. The list comes in the array form (the flights send
// that) or as one payload holding the list.
template <class T>
const T* itemOf(const IMessage& m, std::size_t i) {
    // A non-empty Datas wins over Data. An index past the end gives null, so a handler can ask for
    // an optional second element without knowing the list's length.
    const auto* list = m.Datas.empty() ? dataOf<std::vector<std::any>>(m) : &m.Datas;
    if (!list || i >= list->size()) return nullptr;
    return std::any_cast<T>(&(*list)[i]);
}
// A whole number of the global table; none when the row is missing or no number.
std::optional<std::int32_t> globalInt(std::string_view key) {
    const std::string text = ConfigUtil::GlobalValue(key);
    std::int32_t value = 0;
    // The whole text must be the number. For "12a" the parse yields 12 but stops before the
    // letter, so the end test turns it into none; a leading space fails as well, because
    // from_chars does not skip it.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}
plat::Node* nodeOf(const plat::Ref<plat::Text>& t) {
    return t.alive() ? &t->node() : nullptr;
}
plat::Node* nodeOf(const plat::Ref<plat::Image>& t) {
    return t.alive() ? &t->node() : nullptr;
}

}  // namespace

// Each group's path grows from a shared prefix, so moving a group in the template means changing
// one string here. Img_Mask and Tran_Shade_Board lie outside Tran_HideUI, so hiding that node in
// DebugHooks does not hide them.
Page_Battle::Page_Battle() {
    CacheRepeat = true;
    CacheAssets = {"Sol_Target_BattleMain", "Sol_Prop_BattleMain", "Sol_GoldStage",
                   "Sol_BattleInGiftAds_Ball", "Sol_Continue"};
    DeclareView("Tran_HideUI", "Tran_HideUI", Tran_HideUI);
    const std::string safe = "Tran_HideUI/SafePanel/";
    const std::string top = safe + "Tran_Top/";
    DeclareView("Img_ColorBg", safe + "Img_ColorBg", Img_ColorBg);
    DeclareView("Tran_Top", safe + "Tran_Top", Tran_Top);
    DeclareView("Img_TopBg", top + "Frame/Img_TopBg", Img_TopBg);
    DeclareView("Tran_Target", top + "Target/Tran_Target", Tran_Target);
    DeclareView("Img_TopTargetBg", top + "Target/Tran_Target/Img_TopTargetBg", Img_TopTargetBg);
    // Two template nodes are both called Image_GuideBg, one under the targets and one under the
    // moves; the suffix keeps their view names apart.
    DeclareView("Image_GuideBg_Target", top + "Target/Tran_Target/Image_GuideBg", Image_GuideBg_Target);
    DeclareView("Tran_TargetList_Top", top + "Target/Tran_Target/Tran_TargetList_Top", Tran_TargetList_Top);
    DeclareView("Tran_Step", top + "Tran_Step", Tran_Step);
    DeclareView("Img_TopStepBg", top + "Tran_Step/Img_TopStepBg", Img_TopStepBg);
    DeclareView("Image_GuideBg_Step", top + "Tran_Step/Image_GuideBg", Image_GuideBg_Step);
    DeclareView("Txt_Step", top + "Tran_Step/Txt_Step", Txt_Step);
    DeclareView("Img_StepFlag", top + "Tran_Step/Txt_Step/Img_StepFlag", Img_StepFlag);
    DeclareView("Txt_Step_Light", top + "Tran_Step/Txt_Step/Txt_Step_Light", Txt_Step_Light);
    const std::string score = top + "TopScore/";
    DeclareView("TopScore", top + "TopScore", TopScore);
    DeclareView("Txt_ScorePre", score + "Score/Txt_ScorePre", Txt_ScorePre);
    DeclareView("Txt_Score", score + "Score/Txt_Score", Txt_Score);
    DeclareView("Img_ScoreProgressBg", score + "Img_ScoreProgressBg", Img_ScoreProgressBg);
    DeclareView("Img_ScoreMask", score + "Img_ScoreProgressBg/Img_ScoreMask", Img_ScoreMask);
    DeclareView("Img_ScoreProgress", score + "Img_ScoreProgressBg/Img_ScoreMask/Img_ScoreProgress",
                Img_ScoreProgress);
    DeclareView("Img_Star0", score + "Img_ScoreProgressBg/Img_Star0", Img_Star0);
    DeclareView("Img_Star1", score + "Img_ScoreProgressBg/Img_Star1", Img_Star1);
    DeclareView("Img_Star2", score + "Img_ScoreProgressBg/Img_Star2", Img_Star2);
    DeclareView("Tran_StarEffect", score + "Tran_StarEffect", Tran_StarEffect);
    DeclareView("Tran_StarEffect0", score + "Tran_StarEffect/Tran_StarEffect0", Tran_StarEffect0);
    DeclareView("Tran_StarEffect1", score + "Tran_StarEffect/Tran_StarEffect1", Tran_StarEffect1);
    DeclareView("Tran_StarEffect2", score + "Tran_StarEffect/Tran_StarEffect2", Tran_StarEffect2);
    DeclareView("Tran_Role", top + "Tran_Role", Tran_Role);
    DeclareView("Img_HeadBg", top + "Tran_Role/Img_HeadBg", Img_HeadBg);
    DeclareView("Tran_RoleAnim", top + "Tran_Role/Mask/Mask/Tran_RoleAnim", Tran_RoleAnim);
    DeclareView("Img_HeadBg2", top + "Tran_Role/Img_HeadBg2", Img_HeadBg2);
    DeclareView("Txt_LevelId", top + "Tran_Role/Img_HeadBg2/Txt_LevelId", Txt_LevelId);
    const std::string medal = top + "MedalActivityFloat/Tran_MedalActivityFloat";
    DeclareView("Tran_MedalActivityFloat", medal, Tran_MedalActivityFloat);
    DeclareView("Txt_MedalActivityTips", medal + "/Txt_MedalActivityTips", Txt_MedalActivityTips);
    DeclareView("Img_MedalActivityCanned", medal + "/Img_MedalActivityCanned", Img_MedalActivityCanned);
    const std::string gold = top + "GoldStageActivityFloat/Tran_GoldStageActivityFloat";
    DeclareView("Tran_GoldStageActivityFloat", gold, Tran_GoldStageActivityFloat);
    DeclareView("Txt_GoldStageActivityTitle", gold + "/Txt_GoldStageActivityTitle",
                Txt_GoldStageActivityTitle);
    DeclareView("Txt_GoldStageActivityTips", gold + "/Txt_GoldStageActivityTips", Txt_GoldStageActivityTips);
    DeclareView("Tran_GoldStageActivityStage", gold + "/Tran_GoldStageActivityStage",
                Tran_GoldStageActivityStage);
    const std::string bottom = safe + "Bottom/";
    DeclareView("Bottom", safe + "Bottom", Bottom);
    DeclareView("Img_Bottom", bottom + "Img_Bottom", Img_Bottom);
    DeclareView("Tran_PropDes", bottom + "Tran_PropDes", Tran_PropDes);
    DeclareView("Txt_PropName", bottom + "Tran_PropDes/Txt_PropName", Txt_PropName);
    DeclareView("Txt_PropDes", bottom + "Tran_PropDes/Txt_PropDes", Txt_PropDes);
    DeclareView("Tran_Props", bottom + "Tran_Props", Tran_Props);
    DeclareView("Tran_Prop_0", bottom + "Tran_Props/Tran_Prop_0", Tran_Prop_0);
    DeclareView("Tran_Prop_1", bottom + "Tran_Props/Tran_Prop_1", Tran_Prop_1);
    DeclareView("Tran_Prop_2", bottom + "Tran_Props/Tran_Prop_2", Tran_Prop_2);
    DeclareView("Tran_Prop_3", bottom + "Tran_Props/Tran_Prop_3", Tran_Prop_3);
    DeclareView("Btn_Pause", bottom + "Btn_Pause", Btn_Pause);
    const std::string gift = safe + "Tran_BattleInGiftAds";
    DeclareView("Tran_BattleInGiftAds", gift, Tran_BattleInGiftAds);
    DeclareView("Tran_BattleInGiftBall", gift + "/Tran_BattleInGiftBall", Tran_BattleInGiftBall);
    DeclareView("Tran_Anim_BattleInGiftBox", gift + "/Tran_Anim_BattleInGiftBox", Tran_Anim_BattleInGiftBox);
    DeclareView("Btn_BattleInGiftBox", gift + "/Btn_BattleInGiftBox", Btn_BattleInGiftBox);
    DeclareView("Tran_SkipStep", safe + "Tran_SkipStep", Tran_SkipStep);
    DeclareView("Btn_SkipStep", safe + "Tran_SkipStep/Btn_SkipStep", Btn_SkipStep);
    DeclareView("Tran_SkipEffect", safe + "Tran_SkipStep/Tran_SkipEffect", Tran_SkipEffect);
    DeclareView("Tran_ContinousVictory", safe + "Tran_ContinousVictory", Tran_ContinousVictory);
    DeclareView("Tran_Shade_UI", safe + "Tran_Shade_UI", Tran_Shade_UI);
    DeclareView("Img_Mask", "Img_Mask", Img_Mask);
    DeclareView("Tran_Shade_Board", "Tran_Shade_Board", Tran_Shade_Board);
}

// ---- Set-up ----

void Page_Battle::Listen(std::string_view event, void (Page_Battle::*handler)(const IMessage&)) {
    // The same handler object is registered and remembered, because OnRelease has to hand it back
    // to remove it. A listener added without going through here would stay registered after the
    // release.
    MessageHandler bound(this, handler);
    MessageDispatcher::AddListener(event, bound);
    // The move has to follow AddListener, which still needs the handler's contents.
    _listened.emplace_back(std::string(event), std::move(bound));
}

void Page_Battle::OnAutoLoadedUIObj() {
    if (plat::Button* pause = Btn_Pause.alive() ? Btn_Pause->getComponent<plat::Button>() : nullptr)
        pause->onClick().add(plat::Delegate<>::bind(*this, &Page_Battle::OnPauseClick));
    if (plat::Button* skip = Btn_SkipStep.alive() ? Btn_SkipStep->getComponent<plat::Button>() : nullptr)
        skip->onClick().add(plat::Delegate<>::bind(*this, &Page_Battle::OnSkipClick));
}

// Wiring that must be in place before InitData: LoadPropInfo walks the slot pairs made here, and
// without them the level would show no booster buttons.
void Page_Battle::OnLoadedUIObj() {
    levelview::OwnCanvas(Tran_SkipStep.get(), true, SortingOrder + 1);
    // Far below the page's own layers, yet above the colour backdrop that DebugHooks puts at
    // -9980.
    levelview::OwnCanvas(Tran_Shade_Board.get(), true, -9960);
    // An armed booster and its description go to SortingOrder + 11, one above this shade, so they
    // stay bright while the rest of the page is dimmed.
    levelview::OwnCanvas(Tran_Shade_UI.get(), true, SortingOrder + 10);
    // Pause stays dead through the opening. PlayBegins unlocks it on the banner path and
    // OnGuideComplete on the guide path.
    if (plat::Button* pause = Btn_Pause.alive() ? Btn_Pause->getComponent<plat::Button>() : nullptr)
        pause->setInteractable(false);
    for (plat::Node* n : {Tran_SkipStep.get(), Img_Mask.get(), Tran_Shade_Board.get(), Tran_Shade_UI.get()})
        levelview::Show(n, false);
    Listen(DispatcherName::RESTART_GAME, &Page_Battle::OnRestart);
    Listen(DispatcherName::BATTLE_STATE_CHANGE, &Page_Battle::OnStateChange);
    Listen(DispatcherName::BATTLE_GAME_OVER, &Page_Battle::OnGameOver);
    Listen(DispatcherName::CHECK_BATTLE_UI, &Page_Battle::OnCheckBattleUI);
    // Targets.
    Listen(DispatcherName::BATTLE_MISSION_UPDATE, &Page_Battle::OnMissionUpdate);
    Listen(DispatcherName::BATTLE_SINGLE_MISSION_UPDATE, &Page_Battle::OnSingleMissionUpdate);
    Listen(DispatcherName::BATTLE_SINGLE_MISSION_UPDATE_NO_FLY, &Page_Battle::OnSingleMissionNoFly);
    Listen(DispatcherName::BATTLE_SINGLE_MISSION_ADD, &Page_Battle::OnSingleMissionAdd);
    Listen(DispatcherName::BATTLE_REBORN, &Page_Battle::OnReborn);
    Listen(DispatcherName::MISSION_COMPLETE, &Page_Battle::OnMissionComplete);
    Listen(DispatcherName::MISSION_FAILD, &Page_Battle::OnMissionFailed);
    // Character: its skeleton sits in the template under Tran_RoleAnim.
    // Guide.
    Listen(DispatcherName::MATCH_GUIDE_COMPLETE, &Page_Battle::OnGuideComplete);
    // Boosters.
    levelview::Show(Tran_PropDes.get(), false);
    Listen(DispatcherName::BUY_GOLD_COMPLETE, &Page_Battle::OnBuyGold);
    Listen(DispatcherName::BUY_PROP_COMPLETE, &Page_Battle::OnBuyProp);
    Listen(DispatcherName::RESET_PROP_STATE, &Page_Battle::OnResetPropState);
    Listen(DispatcherName::INFINITE_PROP_TIME_START, &Page_Battle::OnInfiniteStart);
    Listen(DispatcherName::INFINITE_PROP_TIME_END, &Page_Battle::OnInfiniteEnd);
    Listen(DispatcherName::ITEM_COUNT_CHANGED, &Page_Battle::OnItemCountChanged);
    {
        // The pairs keep the addresses of the Ref members, not the nodes, so a slot's node is
        // looked up at the moment LoadPropInfo needs it.
        plat::Ref<plat::Node>* slots[kLevelBarSlots] = {&Tran_Prop_0, &Tran_Prop_1, &Tran_Prop_2,
                                                        &Tran_Prop_3};
        _propNodeNamePairs.clear();
        // A slot without a booster kind gets no pair, so an index into the pairs is not always the
        // slot number. If slot 1 had no kind, pair 1 would point at Tran_Prop_2.
        for (std::int32_t i = 0; i < kLevelBarSlots; ++i)
            if (const BoosterKind* kind = BoosterOnSlot(true, i))
                _propNodeNamePairs.emplace_back(slots[i], std::string(kind->id));
    }
    // Score and moves.
    Listen(DispatcherName::BATTLE_SCORE_UPDATE, &Page_Battle::OnScoreUpdate);
    Listen(DispatcherName::BATTLE_STEP_UPDATE, &Page_Battle::OnStepUpdate);
    Listen(DispatcherName::BATTLE_STEP_ADD, &Page_Battle::OnStepAdd);
    Listen(DispatcherName::BATTLE_STEP_USEUP, &Page_Battle::OnStepUseUp);
    _giftBox.SetUp();
    // One-hour race.
    Listen(DispatcherName::BATTLE_USEBALLOONPROP, &Page_Battle::OnUseBalloonProp);
}

// Undoes the registrations of OnLoadedUIObj. The target and booster lists hold plain pointers to
// widgets on child nodes, so they are emptied here and not left pointing at widgets that may go
// away; the next ReadyToStartGame collects them again.
void Page_Battle::OnRelease() {
    for (const auto& [event, handler] : _listened) MessageDispatcher::RemoveListener(event, handler);
    _listened.clear();
    _giftBox.Release();
    // Stops a banner still in flight, so the sequence does not go on moving its rect after the
    // release.
    _goldStageActivityFloatSeq.kill();
    _currentClickProp = nullptr;
    _levelProps.clear();
    _remainTargets.clear();
}

void Page_Battle::InitData(const ui::WindowArgs& args) {
    (void)args;  // the battle controller's data holds the same level
    BattleManager* battle = BattleManager::getInstance();
    if (!battle) {
        LogUtil::LogError("Page_Battle: no battle controller");
        return;
    }
    // Works on a copy: boosters that RemoveFlyProp and ApplyPreLevelProps take out of
    // PreLevelProps stay in the controller's own data.
    _battleData = battle->BattleData;
    LogUtil::Log("_battleData.LevelId = " + std::to_string(_battleData.LevelId));
    if (const ConfigLevel* row = ConfigUtil::ConfigLevelData().Find(_battleData.LevelId)) {
        _levelConfig = *row;
    } else {
        // If the page served another level before, its row must not survive, or ReadyToStartGame
        // would give the engine that level's star scores.
        _levelConfig.reset();
        LogUtil::LogError("表里没有目标关卡Id : " + std::to_string(_battleData.LevelId));
    }
    // Without the row every panel is still built from the running level; only the star scores
    // stay the engine's own.
    PlayRole("deyi_1", true, 0);
    ReadyToStartGame();
    ApplyLevelSkin();
    DebugHooks();
}

// ---- Flow ----

void Page_Battle::ReadyToStartGame() {
    // The flags belong to one round. _hasShownPropNotice allows a single hint per round, and
    // clearing it here lets a restarted round hint again.
    _hasShownPropNotice = false;
    _isPlayingPropNotice = false;
    // Has to come before ShowScore, which places the star marks from the scores the engine holds.
    if (_levelConfig)
        Engine::ResetStarScore(_levelConfig->Score_star1, _levelConfig->Score_star2,
                               _levelConfig->Score_star3);
    LoadTargets();
    ShowLevelId();
    ShowScore(true);
    ShowStep();
    LoadPropInfo();
    levelview::Show(Tran_GoldStageActivityFloat.get(), false);
    levelview::OwnCanvas(Tran_GoldStageActivityFloat.get(), true, SortingOrder + 2);
    _goldStageShown = false;
    _giftBox.Reset();
    if (BattleManager* battle = BattleManager::getInstance()) {
        // Gathered only after LoadTargets and LoadPropInfo, whose lists it reads; any earlier it
        // would carry the widgets of the round before, or none. A counter without an icon is left
        // out of MissionDic.
        BattleUIData data;
        for (Sol_Target_BattleMain* t : _remainTargets)
            if (plat::Node* icon = t->Icon()) data.MissionDic[t->MissionType] = plat::Ref<plat::Node>(*icon);
        data.SortingOrder = SortingOrder;
        if (plat::Node* step = nodeOf(Txt_Step)) data.StepObj = plat::Ref<plat::Node>(*step);
        for (Sol_Prop_BattleMain* p : _levelProps) data.LevelProps.emplace_back(p->node());
        battle->LoadBattleUIData(std::move(data));
    }
    // Zero means no change to the moves, so the booster control is not called at all.
    if (_battleData.OffsetStep != 0) {
        if (BattlePropUseControl* props = propControl()) props->AddStep(_battleData.OffsetStep, false);
    }
}

// Starts the round and decides when the guide check runs: at once, or, if the fly booster was
// chosen and a booster control exists, only when that booster has finished.
void Page_Battle::StartGame() {
    BattleManager* battle = BattleManager::getInstance();
    if (!battle) return;
    // Endless mode leaves the stored challenge level alone. OnStepUseUp makes the same distinction
    // when it deletes the record, so the two tests must stay in step.
    if (_battleData.LevelType != ELevelType::EndlessMode) {
        if (UserDataManager* user = UserDataManager::instance()) {
            user->SetNewChallengeLevel(_battleData.LevelId);
            user->SetLastChallengeLevelId(_battleData.LevelId);
        }
    }
    // Locked again here because a restart arrives with the button still unlocked from the round
    // before.
    if (plat::Button* pause = Btn_Pause.alive() ? Btn_Pause->getComponent<plat::Button>() : nullptr)
        pause->setInteractable(false);
    battle->StartGame();
    auto& pre = _battleData.PreLevelProps;
    // The fly booster is used ahead of the others. With a list of the fly booster and one more,
    // the first goes now and is removed, and the second waits for ApplyPreLevelProps, which runs
    // once the board waits for a swap.
    if (std::find(pre.begin(), pre.end(), FLY_PROP_ID) != pre.end() && propControl()) {
        const plat::Ref<Page_Battle> self(*this);
        propControl()->UsePropBeforeLevel({FLY_PROP_ID}, [self] {
            if (Page_Battle* page = self.get()) {
                page->RemoveFlyProp();
                page->DoGuideCheck();
            }
        });
    } else {
        DoGuideCheck();
    }
    PlayRole("deyi_1", true, 0);
}

// The erase-remove pair drops every copy of the id and does nothing when there is none, so
// StartGame's callback and DoGuideCheck can both call it in the same start.
void Page_Battle::RemoveFlyProp() {
    auto& pre = _battleData.PreLevelProps;
    pre.erase(std::remove(pre.begin(), pre.end(), FLY_PROP_ID), pre.end());
}

// Chooses between two openings. A guide takes over at once; otherwise a delayed banner leads to
// PlayBegins. Boosters chosen before the level are not used here on either path, they wait for
// DoPreBattlePropUseCheck.
void Page_Battle::DoGuideCheck() {
    LevelFlowServices& flow = LevelFlowServices::Current();
    const std::int32_t level = _battleData.LevelId;
    bool guideNow = false;
    if (flow.IsTriggerGuideByLevelId(level, GUIDE_TAG)) {
        const std::optional<std::int32_t> first = flow.FirstGuideConfigId(level, GUIDE_TAG);
        // Guides inside the range, both ends included, do not start here. With bounds of 10 and
        // 20, say, ids 10 and 20 would take the banner path while 9 and 21 start the guide now. A
        // missing first id also takes the banner path.
        guideNow = first && (*first < LEVEL_START_GUIDE_FIRST || *first > LEVEL_START_GUIDE_LAST);
    }
    if (guideNow) {
        // This path does not go through PlayBegins, so the board is set running here, and the
        // pause button has to wait for OnGuideComplete.
        if (BattleManager* battle = BattleManager::getInstance()) battle->RunGame();
        flow.StartGuide(level, GUIDE_TAG);
    } else {
        // The page can close during the delay or while the banner shows, so both callbacks look it
        // up again through the Ref.
        const plat::Ref<Page_Battle> self(*this);
        plat::Tweens::of(platform()).delayedCall(*this, BANNER_DELAY, [self] {
            Page_Battle* page = self.get();
            if (!page) return;
            BannerOpener::Open(*page, "Page_BattleLevelStart", [self] {
                if (Page_Battle* p = self.get()) p->PlayBegins();
            });
        });
    }
    // Also covers a start without a booster control: StartGame then skipped the fly booster's use
    // and left it in the list.
    RemoveFlyProp();
}

// Hands the start to the controller and waits for its callback before pause is unlocked, boosters
// are used and the gold stage banner is considered. Doing these directly would let them run before
// the level has started.
void Page_Battle::PlayBegins() {
    BattleManager* battle = BattleManager::getInstance();
    if (!battle) return;
    const plat::Ref<Page_Battle> self(*this);
    battle->StartGameAfterLevelStart([self] {
        Page_Battle* page = self.get();
        if (!page) return;
        if (plat::Button* pause =
                page->Btn_Pause.alive() ? page->Btn_Pause->getComponent<plat::Button>() : nullptr)
            pause->setInteractable(true);
        page->DoPreBattlePropUseCheck();
        page->CheckGoldStage();
    });
}

// Reached from PlayBegins, from state changes and from the end of a guide, so it has to stand
// repeats. It does nothing unless the board waits for a swap, and the booster list is emptied on
// first use, so a later call finds nothing left to apply.
void Page_Battle::DoPreBattlePropUseCheck() {
    if (!IsWaitSwap()) return;
    BattlePropUseControl* props = propControl();
    if (!props) return;
    LevelFlowServices& flow = LevelFlowServices::Current();
    UserDataManager* user = UserDataManager::instance();
    // True only on the newest unlocked level. With levels up to 12 unlocked, 12 passes because 13
    // is still locked, while a replay of 8 fails because 9 is open.
    const bool highest = user && user->CheckIsLevelUnlock(_battleData.LevelId) &&
                         !user->CheckIsLevelUnlock(_battleData.LevelId + 1);
    if (!props->HasUsedContinuousVictoryProp && flow.ExistContinuousVictoryAwardProp() &&
        (highest || _battleData.LevelType == ELevelType::EndlessMode)) {
        const plat::Ref<Page_Battle> self(*this);
        // The streak award goes first and its callback applies the boosters chosen before the
        // level, so the two sets are not used at the same moment.
        props->UseContinuousAwardProp([self] {
            if (Page_Battle* page = self.get()) page->ApplyPreLevelProps();
        });
        plat::Tweens::of(platform()).delayedCall(*this, BANNER_DELAY, [self] {
            Page_Battle* page = self.get();
            if (!page || !page->Tran_ContinousVictory.alive() ||
                page->Tran_ContinousVictory->childCount() == 0)
                return;
            plat::Node& anim = page->Tran_ContinousVictory->child(0);
            anim.setActive(true);
            // The streak length picks the animation, so three wins play "in_3"; the skin follows
            // the piece set in use.
            levelview::PlayUiSpine(&anim, "in_" + std::to_string(BattleKeys::GetContinuousVictoryTimes()),
                                   false, BattleHelper::UseNewPieces() ? "pieces_2" : "pieces_1");
        });
        // Falling through would apply the chosen boosters now, ahead of the award's callback.
        return;
    }
    ApplyPreLevelProps();
}

void Page_Battle::ApplyPreLevelProps() {
    if (_battleData.PreLevelProps.empty()) return;
    // The list is taken out before the boosters are used: using them can change the battle state,
    // and OnStateChange would come back here and apply them a second time. The explicit clear is
    // needed because a moved-from vector is not guaranteed to be empty.
    std::vector<std::string> list = std::move(_battleData.PreLevelProps);
    _battleData.PreLevelProps.clear();
    if (BattlePropUseControl* props = propControl()) props->UsePropBeforeLevel(list);
}

// Opens a page and reports its closing through onClosed, which may be empty. Without a window
// handler the page counts as closed at once, so a flow that waits for the callback goes on instead
// of hanging.
void Page_Battle::OpenPage(const std::string& name, ui::WindowArgs args, std::function<void()> onClosed) {
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (!windows) {
        LogUtil::LogError("Page_Battle: no window handler for " + name + "; counted as closed");
        if (onClosed) onClosed();
        return;
    }
    ui::WindowCallback closed;
    if (onClosed) closed = ui::WindowCallback::bind(*this, "closed." + name, std::move(onClosed));
    windows->ShowWindow(name, std::move(args), {}, std::move(closed));
}

void Page_Battle::OnPauseClick() {
    LevelFlowServices& flow = LevelFlowServices::Current();
    // The guide check comes before the click is recorded and the game is paused, so a refused tap
    // leaves no trace but the log line.
    if (flow.IsBattleGuiding()) {
        LogUtil::Log("正在引导，不能点击暂停按钮!");
        return;
    }
    flow.RecordFuctionBtnClick(103);
    if (BattleManager* battle = BattleManager::getInstance()) battle->PauseGame();
    OpenPage("Page_BattlePause", {}, {});
}

void Page_Battle::OnSkipClick() {
    if (BattleManager* battle = BattleManager::getInstance()) battle->SetIsSkipBalance();
    if (plat::Button* skip = Btn_SkipStep.alive() ? Btn_SkipStep->getComponent<plat::Button>() : nullptr)
        skip->setInteractable(false);
}

// Without an EnterBattleData payload the round restarts from the page's current copy, in which the
// boosters used so far are already gone from PreLevelProps.
void Page_Battle::OnRestart(const IMessage& m) {
    if (const auto* data = dataOf<EnterBattleData>(m)) _battleData = *data;
    // The engine restarts before the panels are rebuilt, since ShowScore and ShowStep read its
    // score and moves and would otherwise show those of the finished round.
    if (BattleManager* battle = BattleManager::getInstance()) battle->RestartGame();
    ReadyToStartGame();
    StartGame();
}

void Page_Battle::OnStateChange(const IMessage& m) {
    // The new state is read from the message itself. Booster buttons take taps only while the
    // board waits for a swap, and each state change sets all of them again.
    const bool wait = Engine::IsWaitSwapChange(m.Data);
    for (Sol_Prop_BattleMain* p : _levelProps) p->EnableClick(wait);
    // While a guide page is up the boosters are held back; OnGuideComplete makes the same call
    // when the guide is over.
    if (!LevelFlowServices::Current().IsGuidePageActive()) DoPreBattlePropUseCheck();
}

void Page_Battle::OnGameOver(const IMessage&) {
    ClearPropNotice();
}

void Page_Battle::OnCheckBattleUI(const IMessage&) {
    DebugHooks();
}

// Ends the guide path begun in DoGuideCheck: the boosters held back so far get their turn, and the
// pause button is unlocked, which PlayBegins does on the other path.
void Page_Battle::OnGuideComplete(const IMessage&) {
    DoPreBattlePropUseCheck();
    if (plat::Button* pause = Btn_Pause.alive() ? Btn_Pause->getComponent<plat::Button>() : nullptr)
        pause->setInteractable(true);
}

// Board touch follows the page's focus, so no swap is made beneath a page opened on top. OnRefocus
// switches it on again.
void Page_Battle::OnLoseFocus() {
    if (BattleManager* battle = BattleManager::getInstance()) battle->EnableTouch(false);
}

void Page_Battle::OnRefocus(const ui::WindowArgs*) {
    if (BattleManager* battle = BattleManager::getInstance()) battle->EnableTouch(true);
}

// Finds a booster button by its normal id even while it shows the infinite one: asking for "X"
// also matches a button holding "InfiniteX". Types other than "Prop" and unknown ids give null.
plat::Node* Page_Battle::DoGetGameObject(std::string_view type, std::string_view objName) {
    if (type != "Prop") return nullptr;
    for (Sol_Prop_BattleMain* p : _levelProps)
        if (p->PropId == objName || p->PropId == "Infinite" + std::string(objName)) return &p->node();
    return nullptr;
}

// An offered revival ends the handling here, with no life taken. Otherwise the loss is final: the
// life is charged if the flag is still set, and the level detail page opens for another try.
void Page_Battle::OnStepUseUp(const IMessage&) {
    if (Engine::HaveRebornCondition()) {
        OpenPage("Page_BattleResurgence", {std::any(_battleData)}, {});
        return;
    }
    UserDataManager* user = UserDataManager::instance();
    if (BattleKeys::GetBattleEnergyFlag()) {
        // Deleting the flag makes the charge happen once per flag; a second message finds none and
        // takes no further life.
        BattleKeys::DeleteBattleEnergyFlag();
        if (user) {
            user->ChangeEnergy(-1, LIFE_RECORD_TYPE, true);
            if (_battleData.LevelType != ELevelType::EndlessMode)
                user->DeleteNewChallengeLevel(_battleData.LevelId);
            // Recorded after the change, so the count passed on already lacks the lost life.
            LevelFlowServices::Current().RecordEnergyChanged(LIFE_RECORD_TYPE, user->GetEnergyCount(), -1);
        }
    }
    // The retry opens in endless mode exactly for an endless-mode level, as the other retry openers do.
    LevelFlowServices::Current().ShowLevelDetail(_battleData.LevelId, true, {},
                                                 _battleData.LevelType == ELevelType::EndlessMode, "");
}

void Page_Battle::OnMissionComplete(const IMessage&) {
    BattleManager* battle = BattleManager::getInstance();
    // The board is locked until the banner's callback releases it; the skip button appears only
    // then.
    if (battle) battle->EnableTouchAndClick(false);
    const plat::Ref<Page_Battle> self(*this);
    BannerOpener::Open(*this, "Page_BattleMissionComplete", [self] {
        // Comes before the page check on purpose: if the page has gone meanwhile, the board must
        // still get its touch back.
        if (BattleManager* b = BattleManager::getInstance()) b->EnableTouchAndClick(true);
        Page_Battle* page = self.get();
        if (!page) return;
        levelview::Show(page->Img_Mask.get(), false);
        levelview::Show(page->Tran_SkipStep.get(), true);
        if (ResourceManager* resources = ResourceManager::instance();
            resources && page->Tran_SkipEffect.alive())
            LoadEffect(*resources, "fx_ui_continue", page->Tran_SkipEffect.get(), page->SortingOrder + 1);
    });
    LevelFlowServices& flow = LevelFlowServices::Current();
    if (battle) flow.AddCollectionItemCount(battle->GetCollectItemCount(true), battle->CollectItemType);
    flow.CheckAnHourPKActivityWinBattle();
    ClearPropNotice();
    PlayRole("huanhu", true, 0.3f);
}

void Page_Battle::OnMissionFailed(const IMessage&) {
    PlayRole("nanguo", true, 0.3f);
}

void Page_Battle::OnReborn(const IMessage&) {
    PlayRole("deyi_1", true, 0);
}

// ---- Targets ----

void Page_Battle::LoadTargets() {
    // Fills the template's counters first and loads more only when they run out. With two children
    // and three missions, the first two are reused and the third is loaded; with four children,
    // the last two stay hidden by the loop below. If the level data is missing, the list stays
    // empty and later updates only log an error.
    if (!Tran_TargetList_Top.alive()) return;
    plat::Node& list = *Tran_TargetList_Top;
    for (std::size_t c = 0; c < list.childCount(); ++c) list.child(c).setActive(false);
    _remainTargets.clear();
    const LevelRuntimeData* level = BattleHelper::GetLevelRuntimeData(_battleData.LevelId);
    if (!level) return;
    std::size_t i = 0;
    for (const auto& [kind, count] : level->MissionDatas) {
        Sol_Target_BattleMain* counter = nullptr;
        if (i < list.childCount()) {
            plat::Node* child = &list.child(i);
            // A child used in an earlier round already carries the component, so one is added only
            // when it is missing.
            counter = child->getComponent<Sol_Target_BattleMain>();
            if (!counter) counter = &child->addComponent<Sol_Target_BattleMain>();
            counter->InitializeUI();
            child->setActive(true);
        } else {
            counter = SolWidget::Initialization<Sol_Target_BattleMain>("Sol_Target_BattleMain", &list, false,
                                                                       true, true, "", false);
        }
        ++i;
        if (!counter) continue;
        counter->InitData(kind, count, _battleData.LevelType, _battleData.LevelId);
        _remainTargets.push_back(counter);
    }
}

// Moves one counter by a signed delta: with 5 left, a collected pair arrives as -2 and leaves 3,
// while OnSingleMissionAdd passes 1. Counts are kept in the counter itself and not read back from
// the engine, so a dropped or doubled message shows up in the number.
void Page_Battle::UpdateTarget(MissionTypeEnum kind, std::int32_t delta, bool fly) {
    auto it = std::find_if(_remainTargets.begin(), _remainTargets.end(),
                           [kind](const Sol_Target_BattleMain* t) { return t->MissionType == kind; });
    if (it == _remainTargets.end()) {
        LogUtil::LogError(std::to_string(static_cast<int>(kind)) + "不在UI上的任务列表!!!");
        return;
    }
    Sol_Target_BattleMain* counter = *it;
    counter->ChangeCount(counter->Remain + delta);
    // Without a flight only the count changes, except for coins, which get the sound and hit
    // animation either way.
    if (!fly && kind != MissionTypeEnum::Mission_Coin) return;
    levelview::PlaySound("sfx_MissionTrigger");
    counter->DoTargetHitAni();
    // The short delay can outlast the counter, so the callback holds a Ref to it and not the plain
    // pointer.
    const plat::Ref<Sol_Target_BattleMain> held(*counter);
    plat::Tweens::of(platform()).delayedCall(*this, 0.05, [held] {
        if (Sol_Target_BattleMain* c = held.get()) c->ShowLightIcon(false);
    });
}

void Page_Battle::OnSingleMissionUpdate(const IMessage& m) {
    // The payload is the kind followed by the count. If either is missing or of another type, the
    // whole update is dropped and no default is assumed.
    const auto* kind = itemOf<MissionTypeEnum>(m, 0);
    const auto* count = itemOf<std::int32_t>(m, 1);
    if (kind && count) UpdateTarget(*kind, -*count, true);
}

void Page_Battle::OnSingleMissionNoFly(const IMessage& m) {
    if (const auto* kind = dataOf<MissionTypeEnum>(m)) UpdateTarget(*kind, -1, false);
}

void Page_Battle::OnSingleMissionAdd(const IMessage& m) {
    if (const auto* kind = dataOf<MissionTypeEnum>(m)) UpdateTarget(*kind, 1, false);
}

// A change in the targets can bring the rest within the hint's limit, so the hint is tried again
// here.
void Page_Battle::OnMissionUpdate(const IMessage&) {
    CheckPropNotice();
}

// ---- Boosters ----

std::string Page_Battle::InfiniteToNormal(const std::string& infiniteId) {
    // Gives a result only when the id is the infinite twin of a booster on the level bar. A normal
    // or unknown id gives an empty string, which callers must read as no counterpart and not use
    // as an id.
    const BoosterKind* kind = FindBoosterKind(infiniteId);
    return kind != nullptr && kind->onLevelBar() && kind->twin == infiniteId ? std::string(kind->id)
                                                                             : std::string();
}

namespace {
std::string normalToInfinite(const std::string& id) {
    const BoosterKind* kind = FindNormalBoosterKind(id);
    return kind != nullptr ? std::string(kind->twin) : std::string();
}
}  // namespace

// Fills a button for an id, with the owned count read anew. Switching between a normal booster and
// its infinite twin goes through here as well. LevelType is set before InitData so that it is in
// place when that runs, and the gift uses are shown on top afterwards.
void Page_Battle::ReloadProp(Sol_Prop_BattleMain& button, const std::string& id) {
    button.LevelType = _battleData.LevelType;
    button.InitData(id, _battleData.LevelId, countOf(id));
    _giftBox.ShowInLevelUses(button);
}

// Creates the button components on the first round and reuses them on later ones. All known
// buttons are hidden first and only those handled in the loop come back.
void Page_Battle::LoadPropInfo() {
    LogUtil::Log("Page_Battle--LoadPropInfo!!!");
    for (Sol_Prop_BattleMain* p : _levelProps) p->node().setActive(false);
    UserDataManager* user = UserDataManager::instance();
    for (std::size_t i = 0; i < _propNodeNamePairs.size(); ++i) {
        const auto& [slot, id] = _propNodeNamePairs[i];
        const std::string infinite = normalToInfinite(id);
        // While the infinite twin is active for this level the button takes the twin's id;
        // otherwise it takes the normal one.
        const bool active = user && user->IsInfinitePorpActive(infinite, _battleData.LevelId);
        Sol_Prop_BattleMain* button = i < _levelProps.size() ? _levelProps[i] : nullptr;
        if (!button) {
            plat::Node* node = slot->alive() && (*slot)->childCount() > 0 ? &(*slot)->child(0) : nullptr;
            if (!node) {
                LogUtil::LogError("Page_Battle: the booster slot " + std::to_string(i) + " has no button");
                continue;
            }
            button = node->getComponent<Sol_Prop_BattleMain>();
            if (!button) button = &node->addComponent<Sol_Prop_BattleMain>();
            button->InitializeUI();
            button->HandleClick = [this](Sol_Prop_BattleMain& b) { OnPropClick(b); };
            _levelProps.push_back(button);
        }
        button->node().setActive(true);
        ReloadProp(*button, active ? infinite : id);
    }
    // A restart can arrive while a button still shows the hint, so every button is cleared.
    ClearPropNotice();
}

// Switches the board shade, the page shade and the background mask together. OnPropClick turns
// them on and ReleaseClickProp off, so a path that arms a booster has to end in ReleaseClickProp
// or the screen stays dark.
void Page_Battle::SetDim(bool on) {
    levelview::Show(Tran_Shade_Board.get(), on);
    levelview::Show(Tran_Shade_UI.get(), on);
    if (BattleManager* battle = BattleManager::getInstance()) {
        if (on)
            battle->SetBgMaskColor(0.2f, 0.2f, 0.2f, 1.0f);
        else
            battle->SetBgMaskColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

// One tap means one of three things: cancel the booster in use, use this one, or open the store
// when there is nothing to use. The checks on board state and guide come first, so outside the
// swap wait not even a cancel gets through.
void Page_Battle::OnPropClick(Sol_Prop_BattleMain& button) {
    LogUtil::Log("道具点击事件,PropId = " + button.PropId);
    LevelFlowServices& flow = LevelFlowServices::Current();
    if (!IsWaitSwap()) return;
    if (flow.IsBattleGuiding() && flow.IsCurrentGuideWithoutAwardProp()) return;
    BattlePropUseControl* props = propControl();
    if (!props) return;
    // Any booster button cancels, not just the armed one. The tap ends here, so changing from one
    // booster to another takes two taps.
    if (props->IsUsingProp()) {
        vibrate(false);
        props->ResetPropUseState();
        ReleaseClickProp(0, false);
        return;
    }
    if (!button.IsPropUnlock) {
        LogUtil::Log("关卡道具未解锁");
        return;
    }
    // In-level gifts arm the booster too, owned or not.
    if (button.Count > 0 || button.Config.IsInfiniteProp == 1 || _giftBox.InLevelUses(button) > 0) {
        flow.RecordSundry(136);
        // Set before ClickUseProp, so a reset message sent during that call would find the button;
        // ReleaseClickProp does nothing without one.
        _currentClickProp = &button;
        if (!props->ClickUseProp(button.PropId, true)) return;
        vibrate(true);
        const bool propGuide = flow.CurrentGuideType() == GUIDE_TYPE_BATTLE_PROP;
        // Shuffle gets no dimming, description or raised button. Two tests are needed: the first
        // catches its infinite id, the second its normal id, for which InfiniteToNormal gives an
        // empty string.
        if (InfiniteToNormal(button.PropId) != SHUFFLE_PROP_ID && button.PropId != SHUFFLE_PROP_ID) {
            SetDim(true);
            // During the booster guide only the dimming is applied; description and raised button
            // are left out.
            if (propGuide) return;
            levelview::Show(Tran_PropDes.get(), true);
            if (Txt_PropDes.alive()) DisplayExtensions::SetStr(*Txt_PropDes, button.Config.Desc);
            if (Txt_PropName.alive()) DisplayExtensions::SetStr(*Txt_PropName, button.Config.Name);
            // One above the page shade at SortingOrder + 10, so the chosen booster stands out from
            // the dimmed bar.
            button.SelectProp(true, SortingOrder + 11);
            levelview::OwnCanvas(Tran_PropDes.get(), true, SortingOrder + 11);
        } else if (propGuide) {
            flow.HideAllGuides();
        }
        return;
    }
    LogUtil::Log("道具数量不足");
    vibrate(false);
    // Reached only for an unlocked booster with no count, no infinite time and no gift uses. A
    // purchase comes back through OnBuyProp, which taps the button again.
    LevelStoreFront::Current().OpenPropStore(button.PropId, _battleData.LevelType);
}

// Ends the armed state after a use or a cancel. Without an armed button it leaves early, and then
// neither hides nor continues a guide.
void Page_Battle::ReleaseClickProp(float delay, bool used) {
    LogUtil::Log("ReleaseClickProp!!!");
    if (!_currentClickProp) return;
    SetDim(false);
    Sol_Prop_BattleMain* armed = _currentClickProp;
    // After a real use, not a cancel, a button with the infinite id goes back to the normal
    // booster and its own count.
    if (armed->Config.IsInfiniteProp == 1 && used) {
        // Both ids are copied before the loop, because reloading the armed button gives it another
        // id and a comparison with the live field would change midway.
        const std::string infinite = armed->PropId;
        const std::string normal = InfiniteToNormal(infinite);
        for (Sol_Prop_BattleMain* p : _levelProps)
            if (p->PropId == infinite && !normal.empty()) ReloadProp(*p, normal);
    }
    levelview::OwnCanvas(Tran_PropDes.get(), false);
    levelview::Show(Tran_PropDes.get(), false);
    armed->SelectProp(false, -1);
    _currentClickProp = nullptr;
    // A use that set the board moving locks the whole bar; OnStateChange unlocks it at the next
    // swap wait. After a cancel the buttons stay as they are.
    if (used && !IsWaitSwap())
        for (Sol_Prop_BattleMain* p : _levelProps) p->EnableClick(false);
    LevelFlowServices& flow = LevelFlowServices::Current();
    if (flow.CurrentGuideType() == GUIDE_TYPE_BATTLE_PROP) flow.HideAllGuides();
    // The guide is hidden now and continued after the delay. The type is tested again inside
    // because another guide may be current by then.
    plat::Tweens::of(platform()).delayedCall(*this, delay, [] {
        LevelFlowServices& f = LevelFlowServices::Current();
        if (f.CurrentGuideType() == GUIDE_TYPE_BATTLE_PROP) f.ContinueGuide();
    });
}

// The payload is a delay and a used flag. A missing delay counts as 0 and a missing flag as false,
// so an empty message acts as a cancel.
void Page_Battle::OnResetPropState(const IMessage& m) {
    const float* delay = itemOf<float>(m, 0);
    const bool* used = itemOf<bool>(m, 1);
    ReleaseClickProp(delay ? *delay : 0.0f, used && *used);
}

void Page_Battle::OnBuyGold(const IMessage&) {
    for (Sol_Prop_BattleMain* p : _levelProps) ReloadProp(*p, p->PropId);
}

void Page_Battle::OnBuyProp(const IMessage& m) {
    std::string id;
    // The payload may be a whole store row or just the booster id. Anything else leaves the id
    // empty and ends the handling below.
    if (const auto* row = dataOf<ConfigPropStore>(m))
        id = row->PropID;
    else if (const auto* text = dataOf<std::string>(m))
        id = *text;
    // A bought shuffle is not tapped on the player's behalf; the other boosters are, by the loop
    // below.
    if (id.empty() || id == SHUFFLE_PROP_ID) return;
    for (Sol_Prop_BattleMain* p : _levelProps) {
        if (p->PropId != id) continue;
        ReloadProp(*p, id);  // the bought count first, so the tap arms it
        OnPropClick(*p);
        return;
    }
}

void Page_Battle::OnItemCountChanged(const IMessage& m) {
    if (const auto* id = dataOf<std::string>(m)) {
        // A button showing the infinite twin does not match its normal id and is left alone.
        // OnInfiniteEnd reads the count afresh when it switches back.
        for (Sol_Prop_BattleMain* p : _levelProps)
            if (p->PropId == *id) ReloadProp(*p, *id);
    }
    CheckPropNotice();
}

// Swaps the normal button for its infinite twin as soon as the time starts. An id without a place
// on the level bar gives an empty normal id and changes nothing.
void Page_Battle::OnInfiniteStart(const IMessage& m) {
    const auto* infinite = dataOf<std::string>(m);
    if (!infinite) return;
    const std::string normal = InfiniteToNormal(*infinite);
    LogUtil::Log("OnReceivePropInfiniteStart,infinitePropId = " + *infinite + ",normalPropId = " + normal);
    for (Sol_Prop_BattleMain* p : _levelProps) {
        if (normal.empty() || p->PropId != normal) continue;
        ReloadProp(*p, *infinite);
        // If this very button is armed, the control is told the new id too, so button and control
        // do not go on with different boosters.
        if (BattlePropUseControl* props = propControl();
            props && props->IsUsingProp() && _currentClickProp == p)
            props->ChangeUsingPropID(*infinite);
    }
}

void Page_Battle::OnInfiniteEnd(const IMessage& m) {
    const auto* infinite = dataOf<std::string>(m);
    if (!infinite) return;
    const std::string normal = InfiniteToNormal(*infinite);
    if (normal.empty()) return;
    for (Sol_Prop_BattleMain* p : _levelProps)
        if (p->PropId == *infinite) ReloadProp(*p, normal);
    BattlePropUseControl* props = propControl();
    // The loop above has already put the normal id on the button, so an armed booster is
    // recognised here by the normal id and no longer by the infinite one.
    if (!props || !props->IsUsingProp() || !_currentClickProp || _currentClickProp->PropId != normal) return;
    // With the free time over, the armed booster has to come from stock. At a count of 0 it is
    // cancelled; at 2 it stays armed under the normal id.
    if (countOf(normal) <= 0) {
        props->ResetPropUseState();
        ReleaseClickProp(0, false);
    } else {
        props->ChangeUsingPropID(normal);
    }
}

// Shows the booster hint near the end of a round, at most once per round. Moves, targets and item
// counts all call it, so it tests the cheap flags first and can be called at any time.
void Page_Battle::CheckPropNotice() {
    BattleManager* battle = BattleManager::getInstance();
    if (!battle || battle->IsMissionComplete || _isPlayingPropNotice || _hasShownPropNotice) return;
    // Only within the last moves, and not once the round has had a gold revival.
    if (Engine::RemainStep() > MAX_HINT_MOVES || battle->GoldRebornCount != 0) return;
    // The unlock is tested against the level before this one: on level 10 it asks about 9.
    if (countOf(HINT_PROP_ID) < 1 || !UserDataManager::IsPropUnlock(HINT_PROP_ID, _battleData.LevelId - 1))
        return;
    std::int64_t remaining = 0;
    // Negative rests count as zero, so an overshot target cannot hide what others still need:
    // rests of 3 and -1 add up to 3, not 2. The 64-bit sum keeps large targets from overflowing.
    for (const Sol_Target_BattleMain* t : _remainTargets) remaining += std::max<std::int32_t>(t->Remain, 0);
    if (remaining < 1 || remaining > MAX_HINT_TARGETS) return;
    for (Sol_Prop_BattleMain* p : _levelProps) {
        if (p->PropId != HINT_PROP_ID) continue;
        // Set only when a matching button is found. If the bar shows the infinite twin instead,
        // the flags stay clear and a later call can still give the hint.
        _hasShownPropNotice = true;
        _isPlayingPropNotice = true;
        p->ShowClickNotice(true, SortingOrder + 3);
        return;
    }
}

void Page_Battle::ClearPropNotice() {
    // Only the playing flag is cleared. _hasShownPropNotice stays set, so the hint does not come
    // back in the same round.
    _isPlayingPropNotice = false;
    for (Sol_Prop_BattleMain* p : _levelProps) p->ShowClickNotice(false, -1);
}

// ---- Head-up display ----

void Page_Battle::ShowLevelId() {
    if (!Txt_LevelId.alive()) return;
    std::int32_t shown = _battleData.LevelId;
    if (_battleData.LevelType == ELevelType::EndlessMode) {
        UserDataManager* user = UserDataManager::instance();
        // Endless mode shows its own count, one above the stored value: a stored 0, or no user
        // manager, reads as 1.
        shown = (user ? user->GetEndlessModeLv() : 0) + 1;
    }
    DisplayExtensions::SetStr(*Txt_LevelId, "level_id_2", {std::to_string(shown)});
}

// Refreshes number, stars and bar from the engine. With placeStars it also measures the bar and
// positions the marks. Later updates reuse the _progressWidth stored then, so a round has to begin
// with a call that passes true.
void Page_Battle::ShowScore(bool placeStars) {
    const std::int32_t score = Engine::CurrentScore();
    levelview::SetPlain(Txt_Score.get(), std::to_string(score));
    const std::int32_t one = Engine::OneStarScore();
    const std::int32_t two = Engine::TwoStarScore();
    const std::int32_t three = Engine::ThreeStarScore();
    if (placeStars && Img_ScoreProgressBg.alive()) {
        auto* bg = Img_ScoreProgressBg->node().getComponent<plat::RectTransform>();
        // Takes 20 off the background's width, so 520 gives a bar of 500. A missing or narrower
        // background gives 0 and not a negative width.
        _progressWidth = std::max(0.0f, (bg ? bg->rect().width : 0.0f) - 20.0f);
        if (auto* bar = Img_ScoreProgress.alive()
                            ? Img_ScoreProgress->node().getComponent<plat::RectTransform>()
                            : nullptr)
            bar->setSizeDelta({_progressWidth, bar->sizeDelta().y});
        // A zero three-star score puts every star at the bar's start instead of dividing by it.
        const auto at = [&](std::int32_t s) {
            // The mark lies as far along the bar as its score does towards three stars: on a bar
            // of 500 with three stars at 1000, a score of 400 lands at 200.
            return three > 0 ? _progressWidth * float(s) / float(three) : 0.0f;
        };
        plat::Image* const stars[] = {Img_Star0.get(), Img_Star1.get(), Img_Star2.get()};
        float width = 0.0f;
        for (plat::Image* star : stars)
            if (auto* r = star ? star->node().getComponent<plat::RectTransform>() : nullptr)
                width = std::max(width, r->sizeDelta().x);
        // The third mark is set 16 short of the bar's end, so at 484 on a bar of 500. The widest
        // star's size goes in too, and the returned places are the ones used.
        const std::array<float, 3> places =
            levelview::SpreadMarkers({at(one), at(two), _progressWidth - 16.0f}, width);
        for (int i = 0; i < 3; ++i)
            if (auto* r = stars[i] ? stars[i]->node().getComponent<plat::RectTransform>() : nullptr)
                r->setAnchoredPosition({places[static_cast<std::size_t>(i)], 0});
    }
    // Tested from the top down, and reaching a score exactly is enough: with marks at 100, 200 and
    // 300, a score of 200 gives two stars.
    _starsReached = score >= three ? 3 : score >= two ? 2 : score >= one ? 1 : 0;
    const ELevelLook look =
        LookOf(BattleManager::getInstance() ? BattleManager::getInstance()->BattleData.LevelType
                                            : _battleData.LevelType);
    const std::string lit =
        ByLook(look, "battle_star_1", "hardlevels_battle_star_1", "superhard_battle_star_1");
    const std::string unlit =
        ByLook(look, "battle_star_2", "hardlevels_battle_star_2", "superhard_battle_star_2");
    plat::Image* starImages[] = {Img_Star0.get(), Img_Star1.get(), Img_Star2.get()};
    plat::Node* effectSlots[] = {Tran_StarEffect0.get(), Tran_StarEffect1.get(), Tran_StarEffect2.get()};
    ResourceManager* resources = ResourceManager::instance();
    for (int i = 0; i < 3; ++i) {
        LevelLook::SetSprite(starImages[i], i < _starsReached ? lit : unlit);
        levelview::Show(effectSlots[i], i < _starsReached);
        // The effect is made on the first refresh, whether or not the star is reached, and is only
        // switched on and off afterwards.
        if (!_stars[i].alive() && !_starsMade[i] && starImages[i] && resources) {
            _starsMade[i] = true;  // once, even when the effect cannot be had
            if (ParticleEntity* star = LoadEffect(*resources, "fx_levelstar", &starImages[i]->node(),
                                                  SortingOrder + 1, true, {}, "Page_Battle")) {
                star->node().transform().setLocalScale({105, 105, 105});
                _stars[i] = plat::Ref<plat::Node>(star->node());
            }
        }
        // Runs on each refresh, so a restart with a lower score also turns stars off: with two
        // reached, indexes 0 and 1 are on and 2 is off.
        if (_stars[i].alive()) _stars[i]->setActive(i < _starsReached);
    }
    LevelLook::Paint(Txt_Score.get(), ByLook(look, "#1c3b97", "#621c97", "#730033"),
                     ByLook(look, "#409ee7", "#ac5df5", "#cd457c"));
    LevelLook::Paint(Txt_ScorePre.get(), ByLook(look, "#1c3b97", "#621c97", "#730033"),
                     ByLook(look, "#409ee7", "#ac5df5", "#cd457c"));
    if (auto* mask =
            Img_ScoreMask.alive() ? Img_ScoreMask->node().getComponent<plat::RectTransform>() : nullptr) {
        // A three-star score of 0 leaves the bar empty instead of dividing by zero.
        const float fill = three > 0 ? std::min(float(score) / float(three), 1.0f) : 0.0f;
        // The mask's width shows the progress while the bar beneath keeps its size: 450 of 900 on
        // a bar of 500 opens 250. Scores past three stars are capped at the full width.
        mask->setSizeDelta({fill * _progressWidth, mask->sizeDelta().y});
    }
}

// Shows the remaining moves and decides on the low-moves warning. The light copy of the number
// lies over the normal one, so it must be given the same text whenever it is visible.
void Page_Battle::ShowStep() {
    const std::int32_t remain = Engine::RemainStep();
    levelview::SetPlain(Txt_Step.get(), std::to_string(remain));
    BattleManager* battle = BattleManager::getInstance();
    // The warning covers 1 up to MAX_WARNING_MOVES. Zero moves no longer warn, nor does a
    // completed mission or a round with a gold revival.
    _stepWarning = battle && !battle->IsMissionComplete && remain >= 1 && remain <= MAX_WARNING_MOVES &&
                   battle->GoldRebornCount == 0;
    levelview::Show(nodeOf(Txt_Step_Light), _stepWarning);
    if (_stepWarning) levelview::SetPlain(Txt_Step_Light.get(), std::to_string(remain));
    if (plat::Animator* animator =
            Txt_Step.alive() ? Txt_Step->node().getComponent<plat::Animator>() : nullptr) {
        animator->setEnabled(_stepWarning);
        if (_stepWarning) animator->play("Page_Battle_Txt_Step_Anim");
    }
    // Fewer moves can also bring the booster hint into range.
    CheckPropNotice();
}

void Page_Battle::OnScoreUpdate(const IMessage&) {
    ShowScore(false);
}

void Page_Battle::OnStepUpdate(const IMessage&) {
    ShowStep();
}

void Page_Battle::OnStepAdd(const IMessage&) {
    // Plays only the effect and sound, at the moves text or at the origin if that is gone; the
    // number itself is refreshed by OnStepUpdate.
    if (ResourceManager* resources = ResourceManager::instance()) {
        plat::Vec3 at = Txt_Step.alive() ? Txt_Step->node().transform().position() : plat::Vec3{};
        LoadEffect(*resources, "fx_stepsplus", nullptr, SortingOrder + 1, true, at);
    }
    levelview::PlaySound("sfx_stepAdd");
}

void Page_Battle::OnUseBalloonProp(const IMessage& m) {
    const auto* count = itemOf<std::int32_t>(m, 0);
    // The payload is a count and, optionally, a board position. Without a count, or when the race
    // takes no score now, nothing is added and nothing shown.
    if (!count || !LevelFlowServices::Current().AnHourPKIsCanUpdateScore()) return;
    BattleManager* battle = BattleManager::getInstance();
    if (!battle) return;
    // Counted before the display is fetched, so the points stand even if no counter can be shown.
    battle->AddAnHourPKItemCount(*count);
    const auto* at = itemOf<plat::Vec3>(m, 1);
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    auto* pop = pools ? pools->SpawnComponent<BattleAnHourPK>(
                            toBattleObjectType(EBattleComponentType::BattleAnHourPK), true)
                      : nullptr;
    if (!pop) {
        LogUtil::LogError("Page_Battle: no hour-race counter to show");
        return;
    }
    if (plat::Node* root = battle->ElementRootObject.get()) pop->node().setParent(root, false);
    pop->InitData({at ? *at : plat::Vec3{}, *count});
}

void Page_Battle::ApplyLevelSkin() {
    const ELevelLook look = LookOf(_battleData.LevelType);
    // The Template look keeps the sprites and colours already on the nodes, so nothing is
    // replaced.
    if (look == ELevelLook::Template) return;
    const auto pick = [look](const char* n, const char* d, const char* s) {
        return std::string(ByLook(look, n, d, s));
    };
    LevelLook::SetSprite(Img_TopBg.get(),
                         pick("battle_top_bg", "hardlevels_battle_top_bg", "superhard_battle_top_bg"));
    const std::string frame6 =
        pick("battle_frame_6", "hardlevels_battle_frame_6", "superhard_battle_frame_6");
    LevelLook::SetSprite(Img_TopTargetBg.get(), frame6);
    LevelLook::SetSprite(Img_TopStepBg.get(), frame6);
    LevelLook::SetSprite(Img_StepFlag.get(), pick("battle_button_moves", "battle_button_hardlevel_moves",
                                                  "battle_button_shardlevel_moves"));
    LevelLook::SetSprite(Img_ScoreProgressBg.get(), pick("battle_jindutiao1", "hardlevels_battle_jindutiao1",
                                                         "superhard_battle_jindutiao1"));
    LevelLook::SetSprite(Img_HeadBg.get(),
                         pick("battle_frame_10", "hardlevels_battle_frame_10", "superhard_battle_frame_10"));
    LevelLook::SetSprite(Img_HeadBg2.get(),
                         pick("battle_frame_9", "hardlevels_battle_frame_9", "superhard_battle_frame_9"));
    LevelLook::SetSprite(Img_Bottom.get(),
                         pick("battle_down_bg", "hardlevels_battle_down_bg", "superhard_battle_down_bg"));
    if (Btn_Pause.alive())
        LevelLook::SetSprite(
            Btn_Pause->getComponent<plat::Image>(),
            pick("battle_button_zt", "hardlevels_battle_button_zt", "superhard_battle_button_zt"));
    const std::string guide =
        pick("imag_guide_kuang3", "imag_guide_kuang3_hard", "imag_guide_kuang3_superhard");
    LevelLook::SetSprite(Image_GuideBg_Target.get(), guide);
    LevelLook::SetSprite(Image_GuideBg_Step.get(), guide);
    const char* step = ByLook(look, "#3c4ec3", "#7e20da", "#a70848");
    LevelLook::Paint(Txt_Step.get(), step, "");
    LevelLook::Paint(Txt_Step_Light.get(), step, "");
    LevelLook::Paint(Txt_LevelId.get(), ByLook(look, "#f5ebcf", "#ffe3e3", "#ffe3e3"),
                     ByLook(look, "#00a6fe", "#903de5", "#e30c6e"));
}

// Plays a role animation at once for a delay of 0 or less, otherwise through a tween. Name and
// loop are captured by value, because the delayed call runs after the arguments are gone.
void Page_Battle::PlayRole(const std::string& name, bool loop, float delay) {
    _roleAnimName = name;
    const plat::Ref<Page_Battle> self(*this);
    auto play = [self, name, loop] {
        Page_Battle* page = self.get();
        if (!page || !page->Tran_RoleAnim.alive()) return;
        if (page->Tran_RoleAnim->childCount() > 0)
            levelview::PlayUiSpine(&page->Tran_RoleAnim->child(0), name, loop);
    };
    if (delay <= 0)
        play();
    else
        plat::Tweens::of(platform()).delayedCall(*this, delay, play);
}

// Shows the gold stage banner on a level in the configured range that has no stars and no recorded
// loss.
void Page_Battle::CheckGoldStage() {
    UserDataManager* user = UserDataManager::instance();
    if (!user || !Tran_GoldStageActivityFloat.alive()) return;
    const std::optional<std::int32_t> start = globalInt("GoldStage1Start");
    // A missing end reads as -1, which means no upper limit. With a start of 50 and no end, level
    // 80 qualifies; with an end of 60, level 61 does not. Without a start no level qualifies.
    const std::int32_t end = globalInt("GoldStage1End").value_or(-1);
    const std::int32_t level = _battleData.LevelId;
    const LevelData* data = user->GetLevelData(level);
    const bool noStars = !data || data->StarCount == 0;
    if (!start || *start > level || (end != -1 && level > end) || user->GetLevelLossCount(level) != 0 ||
        !noStars)
        return;
    _goldStageShown = true;
    plat::Node& banner = *Tran_GoldStageActivityFloat;
    banner.setActive(true);
    if (Tran_GoldStageActivityStage.alive() && Tran_GoldStageActivityStage->childCount() > 0)
        Tran_GoldStageActivityStage->child(0).setActive(true);
    auto* rect = banner.getComponent<plat::RectTransform>();
    if (!rect) return;
    rect->setAnchoredPosition({rect->anchoredPosition().x, 1000});
    // Stops a run still under way from an earlier start, since two sequences would pull the same
    // axis in different directions.
    _goldStageActivityFloatSeq.kill();
    plat::Tweens& tweens = plat::Tweens::of(platform());
    _goldStageActivityFloatSeq = tweens.sequence();
    // Slides down from 1000 to 0 in 0.5 seconds, rests for 1.2 and goes back up in 0.5, about 2.2
    // seconds in all.
    _goldStageActivityFloatSeq.append(tweens.anchorMoveAxis(*rect, 1, 0, 0.5).setEase(plat::Ease::OutBack))
        .appendInterval(1.2)
        .append(tweens.anchorMoveAxis(*rect, 1, 1000, 0.5).setEase(plat::Ease::OutBack));
}

// Applies the debug choices on opening and again on CHECK_BATTLE_UI. An unset option leaves its
// part of the screen untouched, which differs from a set option that says off.
void Page_Battle::DebugHooks() {
    LevelFlowServices& flow = LevelFlowServices::Current();
    if (const std::optional<bool> hide = flow.DebugHideBattleUI()) {
        levelview::Show(Tran_HideUI.get(), !*hide);
        if (auto* rect = Tran_Top.alive() ? Tran_Top->getComponent<plat::RectTransform>() : nullptr)
            rect->setAnchoredPosition({rect->anchoredPosition().x, *hide ? 500.0f : 0.0f});
        if (BattleManager* battle = BattleManager::getInstance()) battle->CheckHideTile();
    }
    if (const std::optional<std::int32_t> choice = flow.DebugBoardColorChoice()) {
        static const plat::Color colors[] = {
            {1, 1, 1, 1}, {0, 0, 0, 1}, {33 / 255.f, 13 / 255.f, 1, 1}, {1, 41 / 255.f, 227 / 255.f, 1}};
        // Choices count from 1 while the colour table counts from 0, so choice 4 takes index 3.
        // Values outside 1 to 4 hide the backdrop and must not reach the table.
        const bool on = *choice >= 1 && *choice <= 4;
        levelview::Show(nodeOf(Img_ColorBg), on);
        if (on && Img_ColorBg.alive()) {
            Img_ColorBg->setColor(colors[*choice - 1]);
            // Below the board shade at -9960, so dimming for a booster still covers the backdrop.
            levelview::OwnCanvas(&Img_ColorBg->node(), true, -9980);
        }
    }
}

}  // namespace m3
