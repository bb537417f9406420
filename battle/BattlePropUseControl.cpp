/*
 * Takes a booster from the pick on the prop bar to its strike on the board and its deduction from
 * the player's stock. ClickUseProp keeps the picked id in _usingPropID, and TryUsePropAtColumnRow
 * turns the next touch into the matching booster, while a shuffle starts at once. Hammer and cross
 * are paid for up front and hit the board later, on timers; force swap and shuffle are paid for
 * when their completion handler runs. Paying means OnPropUseSuccess first and ResetPropUseState
 * second, because the reset clears the id that the first call needs. OnReceiveMsg takes the
 * engine's answers and shares out newly placed effect pieces between advert gifts, win-streak
 * props and other placements.
 */
#include "battle/BattlePropUseControl.h"

#include "battle/BattleGuide.h"
#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattleObjectType.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattleRecords.h"
#include "battle/BattleViewObserver.h"
#include "battle/MsgSwapTipsInfoControl.h"
#include "battle/effects/MatchEffectSteps.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "resources/ResourceManager.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/BoosterKinds.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"

#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"

#include <algorithm>
#include <any>
#include <optional>
#include <string>
#include <vector>

namespace m3 {
namespace {

// What a booster picked on the bar does; none for an id that is no bar booster.
std::optional<BoosterOp> barOperation(std::string_view id) {
    // An id of a pre-level booster gives none here just as an unknown id does, so a touch with
    // such an id held falls through TryUsePropAtColumnRow and stays an ordinary move.
    const BoosterKind* kind = FindBoosterKind(id);
    if (kind == nullptr || kind->use == BoosterUse::BeforeLevel) return std::nullopt;
    return kind->op;
}

// What the battle's watcher sees of the boosters (trace kind "prop").
void reportProp(std::string_view what, const std::string& fields) {
    if (BattleViewObserver* observer = BattleManager::Services().observer) observer->OnProp(what, fields);
}

std::string propCellText(std::int32_t column, std::int32_t row) {
    return std::to_string(column) + "," + std::to_string(row);
}

}  // namespace

// Hangs the step on the board's root node as a delayed call. With no battle or no root the step
// runs before this returns, so callers must have finished whatever the step undoes before they
// call it.
void BattlePropUseControl::after(double seconds, std::function<void()> fn) {
    BattleManager* battle = BattleManager::getInstance();
    plat::Node* owner = battle != nullptr ? battle->ElementRootObject.get() : nullptr;
    if (owner == nullptr) {
        // No board to time on: the step runs now rather than never.
        LogUtil::LogWarning("BattlePropUseControl: no board root to time a step on; it runs now");
        fn();
        return;
    }
    // The step holds alive_ weakly: DoRelease resets it, and a call that still fires afterwards
    // finds it expired and skips fn.
    const std::weak_ptr<const void> alive = alive_;
    plat::Tweens::of(owner->platform())
        .delayedCall(
            *owner, seconds,
            [alive, fn = std::move(fn)] {
                if (!alive.expired()) fn();
            },
            plat::TimeBase::Unscaled);
}

// ---- Picking ----

bool BattlePropUseControl::ClickUseProp(const std::string& propId, bool showMask) {
    LogUtil::Log("ClickUseProp,propId = " + propId);
    GameDirector& director = GameDirector::getInstance();
    // A pick counts only in a loaded level that is waiting for a swap; in any other state nothing
    // is stored and the bar gets false.
    if (!director.isLevelLoaded() || director.MatchState() != GameState::GameState_WaitSwap) {
        if (LogUtil::CanShowLog())
            LogUtil::Log("GameDirector.getInstance().MatchState = " +
                         std::to_string(static_cast<int>(director.MatchState())));
        return false;
    }
    // A prop already held is not replaced by a second pick; it has to be used or reset first.
    if (director.isCurrentSwapHandling() || IsUsingProp()) return false;
    if (MsgSwapTipsInfoControl* tips = MsgSwapTipsInfoControl::getInstance()) tips->ClearAllSwapTips();
    // Stored before the shuffle branch, because OnShuffleComplete does nothing when no prop is
    // held.
    _usingPropID = propId;
    reportProp("pick", "id=" + propId);
    // A shuffle needs no cell, so it skips the guide and selection steps below. The result is true
    // even when no shuffle was found and the prop was put down again: it says that the pick was
    // taken, not that the booster was spent.
    if (barOperation(propId) == BoosterOp::Shuffle) {
        UseShuffleProp();
        return true;
    }
    if (BattleGuide* guide = BattleGuide::Get();
        showMask && guide != nullptr && guide->CurrentGuideType() == BattleGuide::kGuideBattleProp)
        guide->ContinueGuide();
    if (BattleManager* battle = BattleManager::getInstance()) battle->HideSelectedTag();
    return true;
}

bool BattlePropUseControl::TryUsePropAtColumnRow(std::int32_t column, std::int32_t row, std::int32_t toColumn,
                                                 std::int32_t toRow) {
    if (!IsUsingProp()) return false;
    if (LogUtil::CanShowLog())
        LogUtil::Log("TryUsePropAtColumnRow,(" + propCellText(column, row) + ")=>(" +
                     propCellText(toColumn, toRow) + ")");
    GameDirector& director = GameDirector::getInstance();
    // Looked up again from the held id at each touch, since ChangeUsingPropID can swap the id
    // without going through ClickUseProp.
    const std::optional<BoosterOp> op = barOperation(_usingPropID);
    if (op == BoosterOp::ForceSwap) {
        if (toColumn == -1 || toRow == -1) return false;  // a plain touch selects as usual
        UseForceSwapProp(column, row, toColumn, toRow);
        return true;
    }
    if (op == BoosterOp::Hammer) {
        if (director.checkUseHammerEnable(column, row)) UseHammerProp(column, row);
        return true;  // a refused cell swallows the touch and keeps the prop
    }
    if (op == BoosterOp::Cross) {
        if (director.checkUseCrossMatchEnable(column, row)) UseCrossMatchProp(column, row);
        return true;
    }
    return false;
}

// ---- The four boosters of the bar ----

void BattlePropUseControl::UseForceSwapProp(std::int32_t fromColumn, std::int32_t fromRow,
                                            std::int32_t toColumn, std::int32_t toRow) {
    // Nothing is counted or deducted at this point; that waits for OnForceSwapComplete, which
    // knows whether the swap succeeded.
    reportProp("force_swap",
               "from=" + propCellText(fromColumn, fromRow) + " to=" + propCellText(toColumn, toRow));
    // A refusal (not WaitSwap) brings no completion: the prop stays picked and touch stays on.
    GameDirector::getInstance().useForceSwapItem(fromColumn, fromRow, toColumn, toRow);
    match_effects::VibrateHeavy();
}

void BattlePropUseControl::OnForceSwapComplete(bool isSwapSuccess) {
    if (!IsUsingProp()) return;  // a forced swap no picked prop asked for
    if (isSwapSuccess) OnPropUseSuccess(_usingPropID, true);
    // A failed swap still puts the prop down and gives touch back after the same delay; it only
    // skips the count and the deduction, and the listeners get false.
    ResetPropUseState(EngineContext::current().config().Cof_ForceSwapTime, isSwapSuccess);
}

// The use is settled before the hammer is even drawn; the board itself changes kHammerStrikeTime
// later. Without a battle it returns before settling, so the prop stays held and unspent.
void BattlePropUseControl::UseHammerProp(std::int32_t column, std::int32_t row) {
    BattleManager* battle = BattleManager::getInstance();
    if (battle == nullptr) return;
    // Has to come before ResetPropUseState, which schedules touch to come back on. If that step
    // ran at once for want of a board root, switching touch off afterwards would leave the board
    // locked.
    battle->EnableTouchAndClick(false);
    OnPropUseSuccess(_usingPropID, true);
    // Touch returns 0.9 seconds plus the configured wait after the pick is settled: a wait of 0.5
    // gives 1.4. The strike lands at 0.7, so with any wait of zero or more touch is still off when
    // the board changes.
    ResetPropUseState(EngineContext::current().config().Cof_UsePropSingleMatchWaitTime + 0.9f, true);
    reportProp("hammer", "cell=" + propCellText(column, row));
    const plat::Vec3 at = BattleHelper::GetPos(column, row, 0.0f);
    plat::SkeletonAnimation* hammer =
        match_effects::PlaySpineAt(toBattleObjectType(EBattleSpineType::Spine_Hammer), at,
                                   battle->CurrentBattleUIData.SortingOrder + 1, "breath", false, false);
    battle->PlayParticle(at, toBattleObjectType(EBattleParticleType::Effect_Hammer), {}, true, 0.0f, true);
    match_effects::PlaySound("sfx_hammer");
    // The cell is captured by value and the level is checked again, because the level may have
    // been unloaded in the 0.7 seconds between.
    after(kHammerStrikeTime, [column, row] {
        GameDirector& director = GameDirector::getInstance();
        if (director.isLevelLoaded()) director.useHammerItem(column, row);
        reportProp("strike", "kind=hammer shake=1");
        match_effects::ShakeCamera(1);
        match_effects::VibrateThreeTimes();
    });
    // Without a spine the strike above is already scheduled; only the return to the pool is
    // skipped.
    if (hammer == nullptr) return;
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    // The spawn number tells this use of the pooled hammer from a later one. If the hammer was
    // spawned as 7 and has gone back and out again as 9 by the time the step runs, the numbers
    // differ and the newer use is left alone.
    const std::uint64_t use = pools != nullptr ? pools->SpawnOrder(*hammer) : 0;
    const plat::Ref<plat::SkeletonAnimation> held(*hammer);
    after(kHammerGoneTime, [held, use] {
        plat::SkeletonAnimation* live = held.get();
        BattlePoolManager* owner = BattlePoolManager::getInstance();
        if (live != nullptr && owner != nullptr && owner->SpawnOrder(*live) == use)
            owner->DespawnComponent(live, false);
    });
}

// Settles in the same order as UseHammerProp: touch off, use counted, prop put down, and only then
// the effects and the timed strike.
void BattlePropUseControl::UseCrossMatchProp(std::int32_t column, std::int32_t row) {
    BattleManager* battle = BattleManager::getInstance();
    if (battle == nullptr) return;
    battle->EnableTouchAndClick(false);
    OnPropUseSuccess(_usingPropID, true);
    // The strike comes at 1.46 seconds, so even a configured wait of zero brings touch back 0.04
    // seconds after it.
    ResetPropUseState(EngineContext::current().config().Cof_UsePropCrossMatchWaitTime + 1.5f, true);
    reportProp("cross", "cell=" + propCellText(column, row));
    const plat::Vec3 at = BattleHelper::GetPos(column, row, 0.0f);
    // The cross is its own object, not pooled: made here and destroyed when it is done.
    plat::Node* cross = nullptr;
    if (ResourceManager* resources = ResourceManager::instance())
        cross = resources->LoadGameObject("spine_chess_shizixiao", nullptr, {}, "Page_Battle");
    plat::Ref<plat::Node> held;
    if (cross != nullptr) {
        held = plat::Ref<plat::Node>(*cross);
        cross->transform().setLocalScale({0.58f, 0.58f, 0.58f});
        cross->transform().setPosition(at);
        if (auto* skeleton = cross->getComponentInChildren<plat::SkeletonAnimation>())
            AnimationHelper::PlaySpine(skeleton, "breath", false);
        // The particles are halted here and started by the 0.016 second step below, about one
        // frame later at 60 frames a second.
        for (plat::ParticleSystem* system : cross->getComponentsInChildren<plat::ParticleSystem>())
            system->stop(true);
    } else {
        LogUtil::LogError("UseCrossMatchProp: spine_chess_shizixiao cannot be had; the strike still lands");
    }
    match_effects::PlaySound("sfx_cross");
    // With no cross loaded, held stays empty, so this step and the removal step find nothing and
    // do nothing, while the strike step does not depend on it.
    after(0.016, [held] {
        if (plat::Node* live = held.get())
            for (plat::ParticleSystem* system : live->getComponentsInChildren<plat::ParticleSystem>())
                system->play(true);
    });
    after(kCrossStrikeTime, [column, row] {
        reportProp("strike", "kind=cross shake=2");
        match_effects::ShakeCamera(2);
        GameDirector& director = GameDirector::getInstance();
        if (director.isLevelLoaded()) director.useCrossMatchItem(column, row);
        match_effects::VibrateFor(0.5f);
    });
    after(kCrossGoneTime, [held] {
        if (plat::Node* live = held.get()) live->destroy();
    });
}

void BattlePropUseControl::UseShuffleProp() {
    BattleManager* battle = BattleManager::getInstance();
    if (battle != nullptr) battle->EnableTouchAndClick(false);
    reportProp("shuffle", {});
    // Cleared right before the request, so that a true value afterwards can only come from this
    // request: OnReceiveMsg sets it when Msg_Shuffle arrives while useShuffleItem is still
    // running.
    shuffleAnswered_ = false;
    GameDirector::getInstance().useShuffleItem();
    if (shuffleAnswered_) return;
    // No arrangement was found: nothing shuffles and nothing would ever call back, so touch comes
    // back and the prop is put down unspent.
    LogUtil::LogWarning("UseShuffleProp: the engine found no shuffle; the prop is not used");
    if (BattleManager* live = BattleManager::getInstance()) live->EnableTouchAndClick(true);
    // The plain reset sends no RESET_PROP_STATE, and OnPropUseSuccess is never reached, so neither
    // the count nor the stock changes.
    ResetPropUseState();
}

// Where a shuffle is paid for. A shuffle that runs with no prop held passes through without being
// charged.
void BattlePropUseControl::OnShuffleComplete() {
    if (!IsUsingProp()) return;
    OnPropUseSuccess(_usingPropID, true);
    ResetPropUseState(0.0f, true);
}

// ---- Bookkeeping ----

void BattlePropUseControl::ResetPropUseState() {
    // Clearing the id is what makes IsUsingProp false. This overload leaves touch alone; callers
    // that switched it off must bring it back themselves.
    _usingPropID.clear();
    if (BattleManager* battle = BattleManager::getInstance()) battle->ShowClipNode(false);
}

// Only touch waits for delayTime. The prop is put down and the listeners are told at once, so
// IsUsingProp is already false while the animation plays.
void BattlePropUseControl::ResetPropUseState(float delayTime, bool usePropSuccess) {
    LogUtil::Log("ResetPropUseState!!! delayTime = " + std::to_string(delayTime) +
                 ",usePropSuccess = " + (usePropSuccess ? "True" : "False"));
    after(delayTime, [] {
        if (BattleManager* battle = BattleManager::getInstance()) battle->EnableTouchAndClick(true);
    });
    ResetPropUseState();
    // The payload is a vector of two values: a float delay, then a bool for success. A listener
    // has to cast them in that order and to those exact types.
    MessageDispatcher::SendMessage(
        nullptr, DispatcherName::RESET_PROP_STATE,
        std::any(std::vector<std::any>{std::any(delayTime), std::any(usePropSuccess)}));
}

void BattlePropUseControl::OnPropUseSuccess(const std::string& propId, bool consume) {
    if (propId.empty()) return;
    LogUtil::Log("OnPropUseSuccess,propId = " + propId);
    // Counts each use with an id, whoever pays for it: an advert grant, an endless prop, the
    // player's stock, or nobody when consume is false.
    ++PropUseCount;
    reportProp("used", "id=" + propId + " count=" + std::to_string(PropUseCount));
    // Asked before consume is looked at, so a grant for this id is spent even by a caller that
    // passes false.
    if (BattleInProp_PropUseSuccess(propId)) return;  // an advert grant was spent instead
    if (!consume) return;
    if (ConfigUtil::ConfigItemData().Find(propId) == nullptr) {
        // Nothing to deduct against: the use counts, the stock stays.
        LogUtil::LogError("OnPropUseSuccess: " + propId + " is not in the item table; nothing deducted");
        return;
    }
    UserDataManager* user = UserDataManager::instance();
    const BattleManager* battle = BattleManager::getInstance();
    const std::int32_t levelId = battle != nullptr ? battle->CurrentLevelId : 0;
    // An endless prop, or one whose endless period is active, ends here: the use is counted but
    // neither deducted nor recorded.
    if (UserDataManager::IsInfiniteProp(propId) || user == nullptr ||
        user->IsInfinitePorpActive(propId, levelId))
        return;
    user->ChangePropCount(propId, -1.0f, kReasonInLevelProp, true);
    // Read after the deduction, so the report and the record carry what is left: with 3 in stock
    // before the use, 2 is reported and the record gets 2 left and 1 used.
    const std::int32_t remain = user->GetItemCount(propId);
    reportProp("deduct", "id=" + propId + " left=" + std::to_string(remain));
    if (BattleRecords* records = BattleManager::Services().records)
        records->RecordPropUse(levelId, propId, remain, 1);
}

void BattlePropUseControl::AddStep(std::int32_t steps, bool showEffect) {
    GameDirector& director = GameDirector::getInstance();
    BattleManager* battle = BattleManager::getInstance();
    // The first moves after a continue of none resume play; later ones only add.
    const bool resumed = battle != nullptr && battle->TakeContinueSteps(steps);
    // When the battle has taken the steps for its continue they are not added again here. Both
    // messages below go out either way, so the step display follows in both cases.
    if (!resumed && director.isLevelLoaded()) director.increaseStep(steps);
    MessageDispatcher::SendMessage(DispatcherName::BATTLE_STEP_UPDATE);
    if (showEffect) MessageDispatcher::SendMessage(DispatcherName::BATTLE_STEP_ADD);
}

void BattlePropUseControl::OnGameRestart() {
    PropUseCount = 0;
    HasUsedContinuousVictoryProp = false;
    // The two lists are cleared together because DoPrelevelPropContinueUseCheck compares their
    // sizes; clearing just the second would make it ask for old effects again.
    _recordEffectList.clear();
    _alreadyUsedEffectList.clear();
}

void BattlePropUseControl::OnReceiveMsg(MsgDispatchType msgType, const MsgBase& msgData) {
    // Only sets the flag that UseShuffleProp reads when its request returns; the payment follows
    // later in OnShuffleComplete.
    if (msgType == MsgDispatchType::Msg_Shuffle) {
        shuffleAnswered_ = true;
        return;
    }
    if (msgType != MsgDispatchType::Msg_RandomChangeToEffectPieces) return;
    const auto* changed = dynamic_cast<const MsgRandomChangeToEffectPieces*>(&msgData);
    if (changed == nullptr || changed->effectPiecesList == nullptr) return;
    std::vector<Pieces*> pieces;
    for (Pieces* piece : *changed->effectPiecesList)
        if (piece != nullptr) pieces.push_back(piece);
    // The advert gifts take the pieces of their kinds; the rest go on as any other placement,
    // so none of them stays drawn as a plain piece.
    std::vector<Pieces*> rest;
    if (!_battleInAdsChessBoardPropList.empty()) {
        std::vector<Pieces*> owed;
        // Counted down on a copy. The real list is lowered by
        // BattleInProp_RandomChangeEffectPieces, so taking from it here as well would use up each
        // gift twice. With one bomb owed and two bombs and a color piece arriving, the first bomb
        // is the gift and the other two pieces go to rest.
        EffectList left = _battleInAdsChessBoardPropList;
        for (Pieces* piece : pieces) {
            auto found = std::find_if(left.begin(), left.end(),
                                      [piece](const auto& e) { return e.first == piece->EffectType(); });
            if (found != left.end() && found->second > 0) {
                owed.push_back(piece);
                if (--found->second == 0) left.erase(found);
            } else {
                rest.push_back(piece);
            }
        }
        if (!owed.empty()) BattleInProp_RandomChangeEffectPieces(owed);
        if (rest.empty()) return;
    } else {
        rest = pieces;
    }
    // The streak flag picks the handler, and that handler clears it, so the next message is
    // treated as an ordinary placement.
    if (_isUsingContinuousProp) {
        RandomChangeContinuousToEffect(rest);
        return;
    }
    RandomChangeToEffect(rest);
}

}  // namespace m3
