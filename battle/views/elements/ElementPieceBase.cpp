/*
 * Holds what the element views share: binding to an engine item, counting hits, playing
 * animations, sending target messages and reporting to an observer. A view is bound by OnInitData,
 * takes hits through Clear and is released by OnResetData. Binding and reset both advance a
 * serial, which Bound compares before running a delayed callback. The playback methods also run
 * their callbacks when an animation cannot play, so steps chained on them go on.
 */
#include "battle/views/elements/ElementPieceBase.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattleViewObserver.h"
#include "battle/views/BattleAnimatorEntityBase.h"
#include "battle/views/NormalPieceBase.h"
#include "battle/views/PieceSkeleton.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/director/GameDirector.h"

#include <algorithm>
#include <any>
#include <utility>
#include <vector>

namespace m3 {

// The block type is tested first because the static_cast itself checks nothing; a block of another
// type gives null, as does no block.
const ItemBase* ElementPieceBase::_itemBase() const {
    const BlockBase* block = Block();
    return block != nullptr && block->BlockType == BlockTypeEnum::Block_Item
               ? static_cast<const ItemBase*>(block)
               : nullptr;
}

void ElementPieceBase::OnInitData(BlockBase* block) {
    // Advanced before the kind's hook, so callbacks the hook makes carry the new serial. If a
    // callback was made under 5, a reset gives 6 and the next binding 7, and the callback is
    // dropped at either.
    ++binding_;
    const ItemBase* item = _itemBase();
    // Id and kind are copied so that ReportElement can name the element without touching the
    // engine item.
    itemId_ = block != nullptr ? block->ObjUUID() : 0;
    itemKind_ = item != nullptr ? static_cast<std::int32_t>(item->ItemType) : 0;
    if (item != nullptr && LogUtil::CanShowLog())
        node().setName(std::to_string(item->Column) + "_" + std::to_string(item->Row) + "_" +
                       std::to_string(itemKind_));
    // The item is null when the block is not an item, so each kind's hook has to allow for that.
    HandleOnInitData(item);
}

void ElementPieceBase::SetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    ReportElement("order", "order=" + std::to_string(sortingOrder) + (multiplication ? " x20" : ""));
    BattlePieceBase::SetSortingOrder(sortingOrder, multiplication);
}

void ElementPieceBase::OnResetData() {
    ++binding_;  // whatever was pending for the last item is dropped
    itemId_ = 0;
    itemKind_ = 0;
    HandleOnResetData();
}

std::string ElementPieceBase::GetElementSpriteName(const ItemBase* item) const {
    return BattleHelper::GetPiecesSpriteName(item);
}

void ElementPieceBase::Clear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                             Callback onComplete) {
    // The count drops before the hook sees it: a recorded 3 reaches OnClear as 2, and a recorded 0
    // stays 0.
    if (GetRecordCurrentLevel() > 0) SetRecordCurrentLevel(GetRecordCurrentLevel() - 1);
    OnClear(msg, isMission, missionType, GetRecordCurrentLevel(), std::move(onComplete));
}

void ElementPieceBase::ShowItemLevel() {
    // A negative engine level is recorded as 0; without an item the old record stays.
    if (const ItemBase* item = _itemBase()) SetRecordCurrentLevel(std::max(0, item->ItemLevel()));
}

void ElementPieceBase::PlaySpineOnce(plat::SkeletonAnimation* skeleton, std::string_view name,
                                     Completion onComplete) {
    if (!PieceSkeleton::CanRun(skeleton, name))
        LogUtil::LogWarning(node().name() + ": no animation " + std::string(name) + ", counted as ended");
    PieceSkeleton::Once(skeleton, name, false, std::move(onComplete));
}

void ElementPieceBase::PlaySpineOnceWithEvent(plat::SkeletonAnimation* skeleton, std::string_view name,
                                              std::string_view eventName, Callback eventAction,
                                              Callback onComplete) {
    // Nothing will play, so PlaySpineOnce is called for its warning, with no completion. The two
    // callbacks then run here, event action first, in the order a real play would give.
    if (skeleton == nullptr || !PieceSkeleton::CanRun(skeleton, name)) {
        PlaySpineOnce(skeleton, name, {});
        if (eventAction) eventAction();
        if (onComplete) onComplete();
        return;
    }
    if (BattleViewObserver* observer = BattleManager::Services().observer)
        observer->OnAnimation("spine", name);
    // Decides where the event action goes: to the event when the animation has it, otherwise to
    // the completion. It is handed to one of the two, so it does not run twice.
    const bool fires = PieceSkeleton::CanFire(skeleton, name, eventName);
    if (!fires)
        LogUtil::LogWarning(node().name() + ": " + std::string(name) + " has no event " +
                            std::string(eventName) + ", run at its end");
    PieceSkeleton::Replayed(skeleton);  // the play below clears what waited on this skeleton
    AnimationHelper::PlaySpine(
        skeleton, name, false,
        [fires, eventAction, onComplete] {
            if (!fires && eventAction) eventAction();
            if (onComplete) onComplete();
        },
        false, false, fires ? eventName : std::string_view{}, fires ? eventAction : Callback{});
}

void ElementPieceBase::PlaySpineLoop(plat::SkeletonAnimation* skeleton, std::string_view name) {
    PieceSkeleton::Loop(skeleton, name);
}

void ElementPieceBase::PlayState(plat::Animator* animator, std::string_view name, Callback onComplete) {
    if (BattleViewObserver* observer = BattleManager::Services().observer)
        observer->OnAnimation("anim", name);
    if (!onComplete) {
        if (animator != nullptr) {
            animator->setEnabled(true);
            AnimationHelper::PlayAnimation(animator, name);
        }
        return;
    }
    // The state may still be started for its looks, but its end cannot be relied on, so the waiter
    // is called at once.
    if (!BattleAnimatorEntityBase::CanRunToItsEnd(animator, name)) {
        LogUtil::LogWarning(node().name() + ": no state " + std::string(name) + ", counted as ended");
        if (animator != nullptr) {
            animator->setEnabled(true);
            AnimationHelper::PlayAnimation(animator, name);
        }
        onComplete();
        return;
    }
    animator->setEnabled(true);
    AnimationHelper::PlayAnimation(animator, name, std::move(onComplete), true, true);
}

// fn is called unchecked, so it must not be empty. It runs only if the view still has the binding
// it had here.
void ElementPieceBase::DelayCall(double seconds, Callback fn, bool unscaled) {
    plat::Tweens::of(platform())
        .delayedCall(node(), seconds, Bound<ElementPieceBase>(this, [fn](ElementPieceBase&) { fn(); }),
                     unscaled ? plat::TimeBase::Unscaled : plat::TimeBase::Scaled);
}

void ElementPieceBase::SendMissionNoFly(MissionTypeEnum missionType) {
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_SINGLE_MISSION_UPDATE_NO_FLY,
                                   std::any(missionType));
}

// The payload is a vector holding the type, then the count as std::int32_t. A receiver's any_cast
// needs these exact types, so changing one means changing both ends.
void ElementPieceBase::SendMissionUpdate(MissionTypeEnum missionType, std::int32_t count) {
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_SINGLE_MISSION_UPDATE,
                                   std::vector<std::any>{std::any(missionType), std::any(count)});
}

bool ElementPieceBase::SpreadRaisesTarget(const BattleViewContext& context, bool marshmallow) {
    const GameDirector& director = context.director();
    // Before a level is loaded the answer is false and the pool is not read.
    if (!director.isLevelLoaded()) return false;
    const MatchDataPool& pool = director.getMatchDataPool();
    return marshmallow ? pool.NeedRemoveAllMarshmallow : pool.NeedRemoveAllChocolate;
}

void ElementPieceBase::SendMissionAdd(MissionTypeEnum missionType) {
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_SINGLE_MISSION_ADD, std::any(missionType));
}

// With fields "level=0 whole=1", kind 12 and id 345 the line reads "item=12 id=345 level=0
// whole=1". Without an observer no text is built.
void ElementPieceBase::ReportElement(std::string_view kind, const std::string& fields) const {
    BattleViewObserver* observer = BattleManager::Services().observer;
    if (observer == nullptr) return;
    std::string line = "item=" + std::to_string(itemKind_) + " id=" + std::to_string(itemId_);
    if (!fields.empty()) line += " " + fields;
    observer->OnElement(kind, line);
}

void ElementPieceBase::LoadElementSprite(plat::SpriteRenderer* renderer, const std::string& spriteName) {
    // An empty name leaves the current sprite in place and reports nothing.
    if (spriteName.empty()) return;
    ReportElement("sprite", "name=" + spriteName);
    BattleEntityBase::LoadSprite(renderer, spriteName);
}

// Goes from the item's cell to the piece the engine has there, then to that piece's view by id. A
// cell with no piece, or a piece with no special view, is left alone.
void ElementPieceBase::WakeSpecialPieceOnCell(const BattleViewContext& context, const ItemBase* item) {
    GameDirector& director = context.director();
    BattleManager* battle = context.battle;
    if (item == nullptr || battle == nullptr || !director.isLevelLoaded()) return;
    Pieces* pieces = director.piecesAtColumnRow(item->Column, item->Row);
    if (pieces == nullptr) return;
    if (auto* special = battle->GetElementObject<SpecialPieceBase>(pieces->ObjUUID()))
        special->PlayIdleAnimation();
}

}  // namespace m3
