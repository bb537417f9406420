/*
 * Drives an ice crusher's pillar and the two-part bar of ice beside it. Init sets direction,
 * position and size in that order; later work messages give only a new ice count. SetSize stores
 * the target and sizeStep runs the change: it starts a tween that redraws the bar, and the tween's
 * end calls sizeStep again, which rests or finishes. The target count, the current count and the
 * working flag together decide the next step, and a reset clears them for the next use.
 */
#include "battle/views/elements/ElementIceCrusher.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/views/elements/ElementIceCrusherControl.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/BoneFollower.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Node.h"

#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemIceCrusher.h"

#include <string>

namespace m3 {
namespace {

struct Tiles {
    float width;
    float height;
    float crushSeconds;
};

Tiles tiles() {
    const EngineContext* context = EngineContext::tryCurrent();
    if (context == nullptr) return {0.71f, 0.71f, 0.5f};
    return {context->config().Cof_TileWidth, context->config().Cof_TileHeight,
            context->config().Cof_MatchTime_ItemIceCrusher};
}

}  // namespace

void ElementIceCrusherControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_IceCrusherWork) return;
    const auto* work = dynamic_cast<const MsgIceCrusherWork*>(&msg);
    if (work == nullptr || work->itemIceCrusher == nullptr) return;
    if (auto* view = dynamic_cast<ElementIceCrusher*>(ViewOf(work->itemIceCrusher, "Msg_IceCrusherWork")))
        view->SetSize(work->itemIceCrusher->RemainIceCount, false);
}

void ElementIceCrusher::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    for (auto& s : _spineList) s = remap(s);
    for (auto& r : _spineRenderList) r = remap(r);
    _iceSprite_1 = remap(_iceSprite_1);
    _iceSprite_2 = remap(_iceSprite_2);
    // The current pillar is one of the list's entries, so it is remapped too; otherwise it would
    // still refer to the source object's pillar.
    _curSpine = remap(_curSpine);
}

// A length of 1.42 gives a body of 1.0 at x -0.54 and an end piece of 0.5 at -1.17. With centred
// pictures the two overlap slightly and the far edge lies at -1.42. At 0.5 or less the body
// vanishes and the end piece alone shrinks: a length of 0.3 gives 0.36 at -0.18.
ElementIceCrusher::Bar ElementIceCrusher::BarFor(float length, float thickness) {
    if (length > 0.5f) {
        const float body = length - 0.42f;
        return {body, -(body / 2.0f + 0.04f), 0.5f, -(length - 0.25f), thickness};
    }
    return {0.0f, 0.0f, length + 0.06f, -(length + 0.06f) / 2.0f, thickness};
}

// Three cells facing down with tiles 0.71 high give 2.13. A crusher with no direction has length
// 0, whatever its count.
float ElementIceCrusher::LengthFor(DirectionTypeEnum direction, std::int32_t cells, float tileWidth,
                                   float tileHeight) {
    switch (direction) {
        case DirectionTypeEnum::Direction_Top:
        case DirectionTypeEnum::Direction_Down: return static_cast<float>(cells) * tileHeight;
        case DirectionTypeEnum::Direction_Left:
        case DirectionTypeEnum::Direction_Right: return static_cast<float>(cells) * tileWidth;
        default: return 0.0f;
    }
}

// The thickness is the tile's size across the bar, so it takes the width where LengthFor takes the
// height.
float ElementIceCrusher::ThicknessFor(DirectionTypeEnum direction, float tileWidth, float tileHeight) {
    return direction == DirectionTypeEnum::Direction_Top || direction == DirectionTypeEnum::Direction_Down
               ? tileWidth
               : tileHeight;
}

// The indexes follow the order of _spineList, so reordering that list means changing them here as
// well.
ElementIceCrusher::Facing ElementIceCrusher::FacingFor(DirectionTypeEnum direction) {
    switch (direction) {
        case DirectionTypeEnum::Direction_Top: return {2, 270.0f, true};
        case DirectionTypeEnum::Direction_Right: return {1, 180.0f, true};
        case DirectionTypeEnum::Direction_Down: return {3, 90.0f, false};
        case DirectionTypeEnum::Direction_Left: return {0, 0.0f, false};
        default: return {-1, 0.0f, false};
    }
}

void ElementIceCrusher::HandleOnInitData(const ItemBase* item) {
    const auto* crusher = dynamic_cast<const ItemIceCrusher*>(item);
    if (crusher == nullptr) return;
    // The direction must be set before the size, because both the length and the thickness of the
    // bar are worked out from it.
    SetDirection(crusher->DirectionType);
    SetPos(crusher->Column, crusher->Row);
    SetSize(crusher->RemainIceCount, true);
}

void ElementIceCrusher::SetPos(std::int32_t column, std::int32_t row) {
    const plat::Vec3 at = BattleHelper::GetPos(column, row, 0.0f);
    SetPosition(at.x, at.y, 0.0f);
    node().setName("IceCrusher_" + std::to_string(column) + "_" + std::to_string(row));
}

void ElementIceCrusher::SetDirection(DirectionTypeEnum direction) {
    const Facing facing = FacingFor(direction);
    plat::Node* parent = _iceSprite_1.get() != nullptr ? _iceSprite_1.get()->node().parent() : nullptr;
    if (facing.pillar >= 0) {
        _direction = direction;
        _curSpine = _spineList[static_cast<std::size_t>(facing.pillar)];
        flipSign_ = facing.flip ? -1.0f : 1.0f;
        if (parent != nullptr)
            parent->transform().setLocalRotation(plat::Quat::fromEuler({0.0f, 0.0f, facing.rotationZ}));
        for (plat::SpriteRenderer* ice : {_iceSprite_1.get(), _iceSprite_2.get()}) {
            if (ice == nullptr) continue;
            plat::Vec3 scale = ice->node().transform().localScale();
            // The sign is put on the absolute scale, so setting the same direction twice does not
            // flip the ice back.
            scale.y = flipSign_ * (scale.y < 0.0f ? -scale.y : scale.y);
            ice->node().transform().setLocalScale(scale);
        }
    }
    // Only the chosen pillar stays active. If none has been chosen yet, all of them are switched
    // off.
    for (const auto& pillar : _spineList)
        if (plat::SkeletonAnimation* s = pillar.get()) s->node().setActive(s == _curSpine.get());
    PlaySpineOnce(_curSpine.get(), "breath", {});
    if (parent != nullptr && _curSpine.get() != nullptr) {
        if (auto* follower = parent->getComponent<plat::BoneFollower>()) {
            // The bar's parent follows a bone of the active pillar, so the follower must be
            // pointed at the new spine whenever the pillar changes.
            follower->skeletonAnimation = _curSpine;
            follower->boneName = "control_zhuzi";
            follower->setEnabled(true);
        }
    }
}

float ElementIceCrusher::lengthOf(std::int32_t cells) const {
    const Tiles t = tiles();
    return LengthFor(_direction, cells, t.width, t.height);
}

void ElementIceCrusher::drawBar(float length) {
    const Tiles t = tiles();
    const Bar bar = BarFor(length, ThicknessFor(_direction, t.width, t.height));
    if (plat::SpriteRenderer* body = _iceSprite_1.get()) {
        body->setSize({bar.bodyLength, bar.thickness});
        plat::Vec3 at = body->node().transform().localPosition();
        body->node().transform().setLocalPosition({bar.bodyX, at.y, at.z});
    }
    if (plat::SpriteRenderer* end = _iceSprite_2.get()) {
        end->setSize({bar.endLength, bar.thickness});
        plat::Vec3 at = end->node().transform().localPosition();
        end->node().transform().setLocalPosition({bar.endX, at.y, at.z});
    }
}

void ElementIceCrusher::SetSize(std::int32_t size, bool force) {
    LogUtil::Log("===>>> MsgDispatchType.Msg_IceCrusherWork name=" + node().name() +
                 " RemainIceCount=" + std::to_string(size));
    // A negative count is treated as no ice, so it leads to the finish like zero does.
    _destSize = size < 0 ? 0 : size;
    ShowItemLevel();  // the bar shrinks to the ice the engine has left
    if (force) {
        _currentSize = _destSize;
        _cureentLenght = lengthOf(_currentSize);
        drawBar(_cureentLenght);
        _mathing = false;
    }
    sizeStep();
}

// The current count jumps to the target when the tween starts, not when it ends. Going from 1 to 0
// therefore gives a current count of 0 at once, and the working flag holds back the finish until
// the bar has shrunk. Repeating the same count meanwhile changes nothing.
void ElementIceCrusher::sizeStep() {
    if (_currentSize == 0 && !_mathing) {
        finish();
        return;
    }
    if (_currentSize == _destSize) return;
    PlaySpineLoop(_curSpine.get(), "level");
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_IceCrusher_Break), kEffectLayer, {}, true,
                 0.0f, true);
    // A new count during a shrink replaces the running tween. The next one starts from the length
    // drawn at that moment, so the bar does not jump.
    if (_tween.isActive()) _tween.kill(false);
    _mathing = true;
    _currentSize = _destSize;
    ReportElement("size", "size=" + std::to_string(_destSize));
    plat::Ref<ElementIceCrusher> self(*this);
    const std::uint64_t serial = BindingSerial();
    plat::TweenProperty<float> property{
        plat::Ref<plat::Object>(*this),
        [self] { return self.get() != nullptr ? self.get()->_cureentLenght : 0.0f; },
        [self, serial](const float& length) {
            ElementIceCrusher* view = self.get();
            // The tween may outlive this use of the view. A changed binding serial means the view
            // now serves another item, whose bar must not be redrawn.
            if (view == nullptr || view->BindingSerial() != serial) return;
            view->_cureentLenght = length;
            view->drawBar(length);
        }};
    _tween = plat::Tweens::of(platform())
                 .to<float>(std::move(property), lengthOf(_destSize),
                            static_cast<double>(tiles().crushSeconds * kShrinkTimeFactor));
    _tween.onComplete(Bound<ElementIceCrusher>(this, [](ElementIceCrusher& view) {
        view.PlaySpineLoop(view._curSpine.get(), "breath");
        view._tween = {};
        view._mathing = false;
        // This second pass finishes the crusher if the count is 0 and otherwise returns, as the
        // current count equals the target.
        view.sizeStep();
    }));
}

void ElementIceCrusher::finish() {
    if (finished_) return;  // it finishes once, whatever reports follow
    finished_ = true;
    // The engine lets a spent crusher go: its view leaves once "out" has played.
    PlaySpineOnce(_curSpine.get(), "out",
                  Bound<ElementIceCrusher>(this, [](ElementIceCrusher& view) { view.Despawn(true); }));
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_IceCrusher_Out), kEffectLayer, {}, true, 0.0f,
                 true);
    for (plat::SpriteRenderer* ice : {_iceSprite_1.get(), _iceSprite_2.get()})
        if (ice != nullptr) ice->setSize({0.0f, 0.0f});
    ReportElement("out", "");
    // The mission is told only when the level has crushers as a target, and the finished flag
    // keeps it to one report per use.
    if (ViewContext().director().getMissionTarget().contains(MissionTypeEnum::Mission_IceCrusher))
        SendMissionUpdate(MissionTypeEnum::Mission_IceCrusher, 1);
}

// With multiplication, layer -332 puts the bar at -6640 and the pillar at -6639. Without it, the
// pillar takes the given order and the bar the one below.
void ElementIceCrusher::OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    // The bar sits just under its pillar, inside the crusher's own band.
    const std::int32_t pillar = multiplication ? sortingOrder * 20 + 1 : sortingOrder;
    const std::int32_t bar = multiplication ? sortingOrder * 20 : sortingOrder - 1;
    for (const auto& r : _spineRenderList) SetRendererSortingOrder(r.get(), pillar, false);
    for (plat::SpriteRenderer* ice : {_iceSprite_1.get(), _iceSprite_2.get()})
        SetRendererSortingOrder(ice, bar, false);
}

void ElementIceCrusher::HandleOnResetData() {
    if (_tween.isActive()) _tween.kill(false);  // unrun: a pooled crusher finishes nothing
    _tween = {};
    _mathing = false;
    // Unless this is cleared, a reused view would skip its finish and stay on the board.
    finished_ = false;
    _currentSize = 0;
    _destSize = 0;
    _cureentLenght = 0.0f;
    _direction = DirectionTypeEnum::Direction_None;
    _curSpine = {};
}

}  // namespace m3
