/*
 * Grows new jam with a splash and a pooled spreading spine, and puts the lasting cover on the cell
 * when that clip ends. The creation message leads to one Grow call per jam, and the end of the
 * growth looks everything up afresh before creating the view. If no growth spine can be had, the
 * cover is created at once. Wiping jam off removes its view and reports to the mission.
 */
#include "battle/views/elements/ElementJam.h"

#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/views/PieceSkeleton.h"
#include "battle/views/elements/ElementJamControl.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"

#include "engine/blocks/ItemBase.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemJam.h"

namespace m3 {

void ElementJamControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_CreateJam) return;
    const auto* create = dynamic_cast<const MsgCreateJam*>(&msg);
    if (create == nullptr) return;
    for (ItemJam* jam : create->newCreateJamList) Grow(jam);
}

void ElementJamControl::Grow(ItemBase* jam) {
    if (jam == nullptr) return;
    const MatchVec2 cell = ViewContext().director().pointForColumnRow(jam->Column, jam->Row);
    const plat::Vec3 at{cell.X(), cell.Y(), 0.0f};
    BattleManager* battle = ViewContext().battle;
    if (battle != nullptr)
        battle->PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Jam_Splash), at,
                             ElementJam::kSplashLayer, {}, true, 0.0f, true);
    BattlePoolManager* pools = ViewContext().pools;
    plat::SkeletonAnimation* grow =
        pools != nullptr && pools->HasPool(toBattleObjectType(EBattleSpineType::Spine_Jam))
            ? pools->SpawnComponent<plat::SkeletonAnimation>(toBattleObjectType(EBattleSpineType::Spine_Jam),
                                                             true)
            : nullptr;
    // The cover comes when its growth ends, for the board the growth began on and while the
    // engine still holds the jam.
    const ItemRef item(jam);
    // The value of growths_ is remembered here and compared when the growth ends; if it has
    // changed, no cover is created.
    const std::uint64_t board = growths_;
    const ItemTypeEnum kind = ItemType();
    plat::Ref<plat::SkeletonAnimation> held =
        grow != nullptr ? plat::Ref<plat::SkeletonAnimation>(*grow) : plat::Ref<plat::SkeletonAnimation>{};
    // A pooled skeleton may be handed out again before the callback runs. The spawn order marks
    // this use, so the callback gives the skeleton back only if it is still the one spawned here.
    // Zero stands for no skeleton.
    const std::uint64_t use = grow != nullptr ? pools->SpawnOrder(*grow) : 0;
    // The callback captures the shared context and not this control, then finds the control again
    // by its item type. It can thus run after the control that started the growth has gone.
    auto done = [item, board, kind, held, use, context = SharedViewContext()] {
        BattlePoolManager* owner = context->pools;
        plat::SkeletonAnimation* skeleton = held.get();
        if (skeleton != nullptr && owner != nullptr && use != 0 && owner->SpawnOrder(*skeleton) == use)
            owner->DespawnComponent(skeleton, false);
        BattleManager* manager = context->battle;
        auto* control =
            manager != nullptr ? dynamic_cast<ElementJamControl*>(manager->GetElementControl(kind)) : nullptr;
        if (control == nullptr || control->growths_ != board || item.get() == nullptr) return;
        control->Create(item.get());
    };
    // Each added capture makes the callback larger, and the build stops once it outgrows the
    // inline storage.
    static_assert(sizeof(done) <= PieceSkeleton::Callback::kCapacity,
                  "the growth's end would go to the heap");
    if (grow != nullptr) {
        grow->node().transform().setPosition(at);
        if (plat::Renderer* renderer = grow->node().getComponent<plat::Renderer>())
            BattleEntityBase::SetRendererSortingOrder(renderer, ElementJam::kGrowLayer, true);
        PieceSkeleton::Once(grow, "spread", false, std::move(done));
    } else {
        // With no clip to wait for, the same checks run immediately and the cover appears within
        // this call.
        done();
    }
    // The mission hears of the jam when the growth starts, not when the cover appears.
    if (IsMission()) ElementPieceBase::SendMissionNoFly(MissionType());
    PlayAudio("sfx_jam_grow");
}

// The mission is told even when the jam has no view yet, so jam wiped off in mid-growth still
// counts.
void ElementJamControl::WipeOff(const ItemBase* jam) {
    if (jam == nullptr) return;
    BattleManager* battle = ViewContext().battle;
    if (BattlePieceBase* view = battle != nullptr ? battle->GetElementObject(jam->ObjUUID()) : nullptr)
        view->Despawn(true);
    // A cover still growing never comes: its growth finds the engine's jam gone.
    if (IsMission()) ElementPieceBase::SendMissionAdd(MissionType());
}

}  // namespace m3
