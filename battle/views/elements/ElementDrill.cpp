/*
 * Places a drill at the edge of its cell, counts the pieces that reach it and sends it off the
 * board. HandleOnInitData turns the item's direction into an offset, a rotation and a flight step,
 * which fly uses later. OnPiecesCollect lowers the count and, below 1, calls depart; the end of
 * "move_prepare" leads to fly, which starts the tween and tells the engine of the strike. From
 * then on departing_ keeps clicks and late pieces from disturbing the departure.
 */
#include "battle/views/elements/ElementDrill.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/views/elements/ElementDrillControl.h"
#include "battle/views/elements/ElementEnginePort.h"

#include "ui/effects/ParticleEntity.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Node.h"

#include "engine/core/CoordinateInt.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/items/ItemDrill.h"

#include <algorithm>

namespace m3 {
namespace {

float halfTileWidth() {
    const EngineContext* context = EngineContext::tryCurrent();
    return (context != nullptr ? context->config().Cof_TileWidth : 0.71f) / 2.0f;
}

}  // namespace

// A match message changes nothing on the view; the drill leaves by its own count.
void ElementDrillControl::Clear(const MsgItemMatch& /*msg*/) {
    LogUtil::Log("ElementDrillControl--Clear");
}

void ElementDrill::remapReferences(const plat::RefRemap& remap) {
    ElementSignleSpineBase::remapReferences(remap);
    _numCanvas = remap(_numCanvas);
    _countText = remap(_countText);
}

// The offset is half a tile toward the direction. With w = 0.355, a drill facing up sits at y
// +0.355 from its cell and flies 18.125 further up. Without a known direction everything is zero
// and placed is false.
ElementDrill::Placement ElementDrill::PlacementFor(CoordinateInt direction, float w) {
    if (BattleHelper::IsTop(direction))
        return {{0.0f, w, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, kFlyDistance, 0.0f}, true};
    if (BattleHelper::IsDown(direction))
        return {{0.0f, -w, 0.0f}, {0.0f, 180.0f, 180.0f}, {0.0f, -kFlyDistance, 0.0f}, true};
    if (BattleHelper::IsLeft(direction))
        return {{-w, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f}, {-kFlyDistance, 0.0f, 0.0f}, true};
    if (BattleHelper::IsRight(direction))
        return {{w, 0.0f, 0.0f}, {180.0f, 0.0f, -90.0f}, {kFlyDistance, 0.0f, 0.0f}, true};
    return {{}, {}, {}, false};
}

// Types 2 to 6 give "B" to "F"; type 1 and any value outside the range give "A".
std::string ElementDrill::SkinFor(std::int32_t collectType) {
    static constexpr const char* kSkins[] = {"B", "C", "D", "E", "F"};
    return collectType >= 2 && collectType <= 6 ? kSkins[collectType - 2] : "A";
}

void ElementDrill::HandleOnInitData(const ItemBase* item) {
    const auto* drill = dynamic_cast<const ItemDrill*>(item);
    if (drill == nullptr) return;
    drillId_ = drill->ObjUUID();
    _leftCount = drill->CollectCount;
    departing_ = false;
    const Placement placement = PlacementFor(drill->Direction, halfTileWidth());
    flight_ = placement.flight;
    placed_ = placement.placed;
    const plat::Vec3 cell = BattleHelper::GetPos(drill->Column, drill->Row, 0.0f);
    // A drill without a direction goes to the origin, not to its cell.
    const plat::Vec3 at = placement.placed ? cell + placement.offset : plat::Vec3{};
    SetPosition(at.x, at.y, at.z);
    if (plat::SkeletonAnimation* spine = _spine.get()) {
        spine->node().transform().setLocalRotation(plat::Quat::fromEuler(placement.euler));
        AnimationHelper::SetSkeletonAnimationSkin(spine,
                                                  SkinFor(static_cast<std::int32_t>(drill->CollectType)));
    }
    breath();
    refreshCount();
}

void ElementDrill::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    SetRendererSortingOrder(_spineRenderer.get(), sortingOrder, true);
    // One step above the layer times 20, so at layer -336 the count gets -6719. Fly raises the
    // layer through SetSortingOrder, and the count has to move with it.
    if (plat::Canvas* canvas = _numCanvas.get()) canvas->setSortingOrder(sortingOrder * 20 + 1);
}

std::string ElementDrill::CountText() const {
    return std::to_string(std::max(0, _leftCount));
}

void ElementDrill::refreshCount() {
    if (plat::Text* text = _countText.get()) text->setText(CountText());
}

plat::Vec3 ElementDrill::GetPiecesFlyTargetPos() {
    const plat::Canvas* canvas = _numCanvas.get();
    return canvas != nullptr ? canvas->node().transform().position() : node().transform().position();
}

// Pieces landing after the departure still lower the count, which may go below zero, and still
// play their effect; CountText then shows 0.
void ElementDrill::OnPiecesCollect() {
    --_leftCount;
    refreshCount();
    ReportElement("clear", "left=" + std::to_string(_leftCount));
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Curtain_Score), GetPiecesFlyTargetPos(),
                 kCollectLayer, {}, true, 0.0f, true);
    PlayAudio("sfx_drill_collect");
    if (departing_) return;  // it leaves once; a late piece only counts
    if (_leftCount < 1) {
        depart();
    } else {
        PlaySpine("click", false, Bound<ElementDrill>(this, [](ElementDrill& view) {
                      // The drill may have begun to depart before "click" ends; "breath" would
                      // then replace the departure's animation.
                      if (!view.departing_) view.breath();
                  }));
    }
}

void ElementDrill::depart() {
    // Set before "move_prepare" starts, so a piece or click during the preparation cannot start
    // another animation.
    departing_ = true;
    PlayAudio("sfx_drill_move");
    PlaySpine("move_prepare", false, Bound<ElementDrill>(this, [](ElementDrill& view) { view.fly(); }));
}

void ElementDrill::fly() {
    SetSortingOrder(kFlyLayer, true);
    if (ParticleEntity* trail = PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Drill_Fly_Trail),
                                             kFlyTrailLayer, {}, true, 0.0f, true)) {
        if (plat::SkeletonAnimation* spine = _spine.get()) {
            // Hung under the skeleton with no offset or turn of its own, the trail moves and faces
            // with the drill.
            trail->node().setParent(&spine->node(), false);
            trail->node().transform().setLocalPosition({0.0f, 0.0f, 0.0f});
            trail->node().transform().setLocalRotation(plat::Quat::fromEuler({0.0f, 0.0f, 0.0f}));
        }
    }
    PlaySpine("move", true);
    // The end point is the current position plus the stored step: a drill facing right at x = 2
    // flies to 20.125 in one second. An unplaced drill moves to the origin.
    const plat::Vec3 end = placed_ ? node().transform().position() + flight_ : plat::Vec3{};
    ReportElement("move", "");
    _drillFlyTween = plat::Tweens::of(platform()).localMove(node(), end, kFlySeconds);
    // The handle is kept so that a reset can stop a flight in progress; it is emptied before the
    // despawn, as the tween has already ended.
    _drillFlyTween.setEase(plat::Ease::Linear).onComplete(Bound<ElementDrill>(this, [](ElementDrill& view) {
        view._drillFlyTween = {};
        view.Despawn(true);
    }));
    // The engine hears of the strike as the flight begins, not when the drill has gone.
    ElementEnginePort::Current().drillStartStrike(drillId_);
}

void ElementDrill::OnClick() {
    if (departing_) return;
    PlaySpine("click", false, Bound<ElementDrill>(this, [](ElementDrill& view) {
                  if (!view.departing_) view.breath();
              }));
}

void ElementDrill::HandleOnResetData() {
    // Killed unrun: a pooled drill never despawns a second time.
    if (_drillFlyTween.isActive()) _drillFlyTween.kill(false);
    _drillFlyTween = {};
    departing_ = false;
    _leftCount = 0;
    drillId_ = 0;
}

}  // namespace m3
