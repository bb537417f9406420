/*
 * Handles one spread message from two sides: the chocolate control creates the new chocolate and
 * lets it grow over the covered piece, while the machine control animates the machine if that was
 * the source. The covered piece stays on the board until the growing animation calls back, and is
 * then released. Clears and taps on a chocolate act on its own view, and a new machine is also
 * announced to the rest of the game by message.
 */
#include "battle/views/elements/ElementChocolate.h"

#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/views/elements/ElementChocolateControl.h"
#include "battle/views/elements/ElementChocolateMachine.h"
#include "battle/views/elements/ElementChocolateMachineControl.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/core/EngineMessages.h"

#include <any>
#include <vector>

namespace m3 {

// ---- Chocolate ----

void ElementChocolateControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_ChocolateSpread) return;
    const auto* spread = dynamic_cast<const MsgChocolateSpread*>(&msg);
    if (spread == nullptr) return;
    if (spread->sourceItem == nullptr) {
        LogUtil::LogError(
            "ElementChocolateControl--Msg_ChocolateSpread error,msg.sourceItem can not be null!");
        return;
    }
    // A spread without a new chocolate ends here quietly, unlike a missing source, which is logged
    // as an error.
    if (spread->newChocolate == nullptr || spread->newChocolate->ItemType != ItemTypeEnum::ItemType_Chocolate)
        return;
    Cover(spread->newChocolate, spread->beCoveredPieces);
}

void ElementChocolateControl::Cover(ItemBase* chocolate, const Pieces* covered) {
    auto* view = dynamic_cast<ElementChocolate*>(Create(chocolate));
    if (view == nullptr) return;
    // An id of 0 stands for no covered piece; the chocolate then grows without releasing anything.
    view->Spread(covered != nullptr ? covered->ObjUUID() : 0, IsMission(), MissionType());
}

void ElementChocolate::Spread(std::uint64_t coveredPieceId, bool isMission, MissionTypeEnum missionType) {
    PlayAudio("sfx_chocolate_grow");
    BattleManager* battle = ViewContext().battle;
    BattlePoolManager* pools = ViewContext().pools;
    BattlePieceBase* covered =
        battle != nullptr && coveredPieceId != 0 ? battle->GetElementObject(coveredPieceId) : nullptr;
    // Held with the use it is now, so it is released once, and never after another piece took it.
    plat::Ref<BattlePieceBase> held =
        covered != nullptr ? plat::Ref<BattlePieceBase>(*covered) : plat::Ref<BattlePieceBase>{};
    // Remembers which use of the pooled piece is being covered; 0 means there is nothing to
    // release.
    const std::uint64_t use = covered != nullptr && pools != nullptr ? pools->SpawnOrder(*covered) : 0;
    // Taps are ignored until the callback, so a click animation cannot start in the middle of the
    // spread.
    _isBlockClick = true;
    // The release waits for the callback so the piece does not vanish before the chocolate has
    // grown over it. If the piece was taken with spawn order 41 and has since been handed out
    // again as 42, the numbers differ and the new use is left alone. Both values are captured by
    // copy, since the locals are gone by then.
    PlaySpine("spread", false, Bound<ElementChocolate>(this, [held, use](ElementChocolate& view) {
                  view.LoadBreathState();
                  view._isBlockClick = false;
                  BattlePieceBase* piece = held.get();
                  BattlePoolManager* owner = view.ViewContext().pools;
                  if (piece != nullptr && owner != nullptr && use != 0 && owner->SpawnOrder(*piece) == use)
                      piece->Despawn(false);
              }));
    // Raises the target instead of counting towards it, and only when the spread check agrees.
    if (isMission && SpreadRaisesTarget(ViewContext(), false)) SendMissionAdd(missionType);
}

void ElementChocolate::OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                               std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    PlayAudio("sfx_chocolate_clear");
    // Every hit counts for the target, as the engine counts it.
    if (isMission) SendMissionNoFly(missionType);
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Chocolate_Black), {}, true, 0.0f, true);
    // A thicker chocolate stays, drawn at the level it is left with, until its last layer goes.
    if (msg.matchItem != nullptr && msg.matchItem->ItemLevel() > 0) {
        LoadBreathState();
        return;
    }
    // Also reached when the message carries no item, so the view does not stay behind.
    Despawn(true);
}

void ElementChocolate::OnClick() {
    if (_isBlockClick) return;
    // The click plays once, so the callback has to restart the idle loop.
    PlaySpine("click", false,
              Bound<ElementChocolate>(this, [](ElementChocolate& view) { view.LoadBreathState(); }));
}

// ---- Machine ----

BattlePieceBase* ElementChocolateMachineControl::DoCreate(ItemBase* item) {
    BattlePieceBase* view = ElementKindControl::DoCreate(item);
    if (item != nullptr) {
        // Listeners get the column first and the row second, by position, so the order must not
        // change. The message goes out even if no view was created.
        MessageDispatcher::SendMessage(
            nullptr, DispatcherName::CREATE_CHOCOLATE_MACHINE,
            std::vector<std::any>{std::any(item->Column.get()), std::any(item->Row.get())});
    }
    return view;
}

void ElementChocolateMachineControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_ChocolateSpread) return;
    const auto* spread = dynamic_cast<const MsgChocolateSpread*>(&msg);
    if (spread == nullptr) return;
    if (spread->sourceItem == nullptr) {
        LogUtil::LogError(
            "ElementChocolateMachineControl--Msg_ChocolateSpread error,msg.sourceItem can not be null!");
        return;
    }
    // Chocolate can spread from other sources as well; those are left to the chocolate control,
    // which accepts any source that is not null.
    if (spread->sourceItem->ItemType != ItemTypeEnum::ItemType_ChocMachine) return;
    // The sound comes before the view lookup, so it plays even when the machine has no view of the
    // expected type.
    PlayAudio("sfx_chocolateMachine_press");
    if (auto* view =
            dynamic_cast<ElementChocolateMachine*>(ViewOf(spread->sourceItem, "Msg_ChocolateSpread")))
        view->ChocolateSpread();
}

// Covers the sprites and the animator; a new ref field needs its own line here.
void ElementChocolateMachine::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    for (auto& s : _sprites) s = remap(s);
    _animator = remap(_animator);
}

void ElementChocolateMachine::OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    std::vector<plat::Renderer*> sprites;
    for (const auto& s : _sprites) sprites.push_back(s.get());
    // Hands over the flag unchanged, so any scaling of the order is left to the setter and must
    // not be done here as well.
    SetRendererSortingOrder(sprites, sortingOrder, multiplication);
}

}  // namespace m3
