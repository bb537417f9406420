/*
 * Runs the view side of white chocolate: growing, spreading over a neighbour, being hit and being
 * clicked. The control filters board messages down to white chocolate and passes them to the right
 * view. Grow, Spread and OnClick play a one-shot clip that ends in LoadBreathState, the looping
 * idle for the current level. While a spread plays, _isBlockClick keeps clicks out.
 */
#include "battle/views/elements/ElementWhiteChoc.h"

#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/views/elements/ElementWhiteChocControl.h"

#include "core/log/LogUtil.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/core/EngineMessages.h"

namespace m3 {

void ElementWhiteChocControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType == MsgDispatchType::Msg_ChocolateGrow) {
        const auto* grow = dynamic_cast<const MsgChocolateGrow*>(&msg);
        if (grow == nullptr || grow->itemChocolate == nullptr ||
            grow->itemChocolate->ItemType != ItemTypeEnum::ItemType_WhiteChoc)
            return;  // the other chocolates are not ours
        if (auto* view = dynamic_cast<ElementWhiteChoc*>(ViewOf(grow->itemChocolate, "Msg_ChocolateGrow")))
            view->Grow();
        return;
    }
    if (msgType != MsgDispatchType::Msg_ChocolateSpread) return;
    const auto* spread = dynamic_cast<const MsgChocolateSpread*>(&msg);
    if (spread == nullptr) return;
    // The source is only checked for presence; the new view is built from newChocolate alone.
    if (spread->sourceItem == nullptr) {
        LogUtil::LogError(
            "ElementWhiteChocControl--Msg_ChocolateSpread error,msg.sourceItem can not be null!");
        return;
    }
    if (spread->newChocolate == nullptr || spread->newChocolate->ItemType != ItemTypeEnum::ItemType_WhiteChoc)
        return;
    auto* view = dynamic_cast<ElementWhiteChoc*>(Create(spread->newChocolate));
    if (view != nullptr) {
        // The covered piece's view, held with the use it is now: released once, and never after
        // another piece took it from the pool.
        BattleManager* battle = ViewContext().battle;
        BattlePoolManager* pools = ViewContext().pools;
        BattlePieceBase* covered = battle != nullptr && spread->beCoveredPieces != nullptr
                                       ? battle->GetElementObject(spread->beCoveredPieces->ObjUUID())
                                       : nullptr;
        plat::Ref<BattlePieceBase> held =
            covered != nullptr ? plat::Ref<BattlePieceBase>(*covered) : plat::Ref<BattlePieceBase>{};
        // A use of 0 stands for no covered view or no pools, and Spread's callback then despawns
        // nothing.
        const std::uint64_t use = covered != nullptr && pools != nullptr ? pools->SpawnOrder(*covered) : 0;
        view->Spread(std::move(held), use);
    }
    // Runs even when no view could be created, so the mission count does not depend on the
    // picture.
    if (IsMission() && ElementPieceBase::SpreadRaisesTarget(ViewContext(), false))
        ElementPieceBase::SendMissionAdd(MissionType());
    PlayAudio("sfx_chocolate_grow");
}

void ElementWhiteChocControl::Clear(const MsgItemMatch& msg) {
    if (msg.matchItem == nullptr || msg.matchItem->ItemType != ItemTypeEnum::ItemType_WhiteChoc) return;
    ElementKindControl::Clear(msg);
}

// The recorded level stands in when the item is gone. At level 2, "breath_" becomes "breath_2".
std::string ElementWhiteChoc::withLevel(const char* prefix) const {
    const ItemBase* item = _itemBase();
    return std::string(prefix) +
           std::to_string(item != nullptr ? item->ItemLevel() : GetRecordCurrentLevel());
}

void ElementWhiteChoc::LoadBreathState() {
    ShowItemLevel();
    PlaySpine(withLevel("breath_"), true);
}

void ElementWhiteChoc::Grow() {
    ShowItemLevel();
    PlayAudio("sfx_chocolate_grow");
    PlaySpine("grow", false,
              Bound<ElementWhiteChoc>(this, [](ElementWhiteChoc& view) { view.LoadBreathState(); }));
}

void ElementWhiteChoc::Spread(plat::Ref<BattlePieceBase> covered, std::uint64_t coveredUse) {
    _isBlockClick = true;
    // The covered piece stays visible until the clip ends. If it was noted with use 41 and has
    // since been spawned again as 42, the numbers differ and it is left alone.
    PlaySpine("spread", false, Bound<ElementWhiteChoc>(this, [covered, coveredUse](ElementWhiteChoc& view) {
                  view._isBlockClick = false;
                  view.LoadBreathState();
                  BattlePieceBase* piece = covered.get();
                  BattlePoolManager* owner = view.ViewContext().pools;
                  if (piece != nullptr && owner != nullptr && coveredUse != 0 &&
                      owner->SpawnOrder(*piece) == coveredUse)
                      piece->Despawn(true);
              }));
}

void ElementWhiteChoc::OnClear(const MsgItemMatch& /*msg*/, bool isMission, MissionTypeEnum missionType,
                               std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    const ItemBase* item = _itemBase();
    // The level is what remains after the hit: at 1 the view plays the second effect and breathes
    // on as "breath_1"; at 0 it plays the first effect and despawns, and a mission is told without
    // a flight.
    const std::int32_t level = item != nullptr ? item->ItemLevel() : GetRecordCurrentLevel();
    if (level < 1) {
        PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Chocolate_White_1), {}, true, 0.0f, true);
        Despawn(true);
        if (isMission) SendMissionNoFly(missionType);
    } else {
        PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Chocolate_White_2), {}, true, 0.0f, true);
        LoadBreathState();
    }
    PlayAudio("sfx_chocolate_clear");
}

void ElementWhiteChoc::OnClick() {
    // A click clip must not cut in on the spread, whose end clears this flag and releases the
    // covered piece.
    if (_isBlockClick) return;
    PlaySpine(withLevel("click_"), false,
              Bound<ElementWhiteChoc>(this, [](ElementWhiteChoc& view) { view.LoadBreathState(); }));
}

}  // namespace m3
