/*
 * Ties a piece's view to its engine block and keeps its shadow, layer and drop state in step.
 * InitData binds the block and calls the subclass hooks between its own steps; ResetData undoes
 * this for the pool. In between, drop state changes move the piece to other layers and back. The
 * shadow is optional, and the code that touches it copes without one.
 */
#include "battle/views/BattlePieceBase.h"

#include "battle/BattleHelper.h"

#include "core/util/AnimationHelper.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"

#include <cmath>

namespace m3 {
namespace {

constexpr std::int32_t kMaskPiecesLayer = -390;
constexpr std::int32_t kPiecesSlantMoveLayer = -304;
constexpr float kShadeOffset = 0.04f;

// The angle about z in degrees, 0..360.
float zDegrees(const plat::Quat& q) {
    // A turn by a about z has z = sin(a/2) and w = cos(a/2), so the angle is twice the arctangent.
    // A turn of -90 degrees gives -90 here and leaves the loops as 270.
    const float radians = 2.0f * std::atan2(q.z, q.w);
    float degrees = radians * 180.0f / 3.14159265358979f;
    while (degrees < 0.0f) degrees += 360.0f;
    while (degrees >= 360.0f) degrees -= 360.0f;
    return degrees;
}

}  // namespace

EDropState ViewDropState(const BlockBase& block) {
    // Any engine state but dropping counts as no drop for the view.
    if (block.DropState.get() != DropState::DropState_Dropping) return EDropState::DropState_None;
    return block.isMoveStraight() ? EDropState::DropState_IsMoveStraight : EDropState::DropState_IsMoveSlant;
}

void BattlePieceBase::remapReferences(const plat::RefRemap& remap) {
    _shadeSprite = remap(_shadeSprite);
    _shadeAnimator = remap(_shadeAnimator);
}

// A null block gives id 0 and level 0 but is still passed to InitPos and both hooks, so overrides
// have to expect it. Block, id and level are set before the first hook runs, and the sorting order
// is read only after OnInitData.
void BattlePieceBase::InitData(BlockBase* block) {
    _block = BlockRef<BlockBase>(block);
    blockId_ = block != nullptr ? block->ObjUUID() : 0;
    _recordCurrentLevel = block != nullptr ? block->ItemLevel() : 0;
    BeforeInitData(block);
    FormatShadePosition();
    InitPos(block);
    OnInitData(block);
    SetDefaultSortingOrder();
    ++_index;  // unsigned: wraps
}

void BattlePieceBase::InitPos(BlockBase* block) {
    // Uses the counter before InitData raises it, so the next piece to read the raised value gets
    // another input for its depth.
    const plat::Vec3 at = BattleHelper::GetPos(block, InitDepth(_index));
    node().transform().setLocalPosition(at);
    node().transform().setLocalScale({1.0f, 1.0f, 1.0f});
}

void BattlePieceBase::FormatShadePosition() {
    plat::SpriteRenderer* shade = _shadeSprite.get();
    if (shade == nullptr) return;
    plat::Transform& t = shade->node().transform();
    t.setLocalRotation(plat::Quat::identity());
    t.setLocalScale({1.0f, 1.0f, 1.0f});
    const plat::Vec3 p = node().transform().position();
    const float angle = zDegrees(node().transform().localRotation());
    // A piece at (1, 2) has its shadow at (1, 1.96) when upright and at (0.96, 2) when turned by
    // 90 degrees; at other angles there is no offset. The test against 360 catches tiny negative
    // turns, which zDegrees wraps to just below 360.
    if (std::fabs(angle) <= 0.001f || std::fabs(angle - 360.0f) <= 0.001f) {
        t.setPosition({p.x, p.y - kShadeOffset, p.z});
    } else if (std::fabs(angle - 90.0f) <= 0.001f) {
        t.setPosition({p.x - kShadeOffset, p.y, p.z});
    } else {
        t.setPosition(p);
    }
}

void BattlePieceBase::SetDefaultSortingOrder() {
    // An order of 0 means the piece has no default layer, and its renderers keep the orders they
    // have.
    if (_sortingOrder() != 0) SetSortingOrder(_sortingOrder(), true);
}

void BattlePieceBase::SetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    // The shadow is always placed in the multiplied band, whatever the caller asked.
    SetShadeSortingOrder(sortingOrder, true);
    OnSetSortingOrder(sortingOrder, multiplication);
}

void BattlePieceBase::SetShadeSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    plat::SpriteRenderer* shade = _shadeSprite.get();
    if (shade == nullptr) return;
    // The 1 comes off after formatting, so the shadow lies a single order lower and not a whole
    // layer.
    shade->setSortingOrder(BattleHelper::GetFormatSortingOrder(sortingOrder, multiplication) - 1);
}

void BattlePieceBase::OnDropStateChanged(EDropState state) {
    // Repeats are dropped, so one landing sounds once. A piece that cannot drop does not even
    // record the state.
    if (!_canDrop() || state == _currentEDropState) return;
    _currentEDropState = state;
    SetSortingOrderOnDropStateChanged(state);
    HandleDropStateChanged(state);
}

void BattlePieceBase::SetSortingOrderOnDropStateChanged(EDropState state) {
    switch (state) {
        // Reached only from a drop state, because a reset piece already stands at none; the sound
        // therefore marks a landing and not a spawn.
        case EDropState::DropState_None:
            SetSortingOrder(_sortingOrder(), true);
            PlayAudio("sfx_drop");
            break;
        case EDropState::DropState_IsMoveStraight: SetSortingOrder(kMaskPiecesLayer, true); break;
        case EDropState::DropState_IsMoveSlant: SetSortingOrder(kPiecesSlantMoveLayer, true); break;
    }
}

void BattlePieceBase::LoadShadeSprite(const std::string& spriteName) {
    BattleEntityBase::LoadSprite(_shadeSprite.get(), spriteName);
}

void BattlePieceBase::ShowShade(bool visible) {
    if (plat::SpriteRenderer* shade = _shadeSprite.get()) shade->node().setActive(visible);
}

void BattlePieceBase::PlayShadeAnimation(std::string_view animationName) {
    plat::Animator* animator = _shadeAnimator.get();
    // Without an animator the shadow's visibility is left unchanged too.
    if (animator == nullptr) return;
    ShowShade(true);
    AnimationHelper::PlayAnimation(animator, animationName);
}

void BattlePieceBase::Clear() {
    // Stops at 0: a piece of level 2 goes to 1, then 0, and stays there.
    if (_recordCurrentLevel > 0) --_recordCurrentLevel;
}

void BattlePieceBase::Despawn(bool /*isElement*/) {
    // The argument is ignored, as a piece always returns as an element. This calls the static
    // overload, which uses the global pools and not the context's.
    BattleEntityBase::Despawn(this, true);
}

void BattlePieceBase::ResetData() {
    // Dropped first so that a pooled view no longer refers to a block of the board.
    _block.reset();
    blockId_ = 0;
    if (plat::Animator* animator = _shadeAnimator.get()) animator->setEnabled(false);
    if (plat::SpriteRenderer* shade = _shadeSprite.get()) {
        plat::Color color = shade->color();
        color.a = 1.0f;
        shade->setColor(color);
        plat::Transform& t = shade->node().transform();
        // The shadow's offset is lost here; FormatShadePosition puts it back at the next InitData.
        t.setLocalPosition({0.0f, 0.0f, 0.0f});
        t.setLocalRotation(plat::Quat::identity());
        t.setLocalScale({1.0f, 1.0f, 1.0f});
    }
    ShowShade(true);
    _currentEDropState = EDropState::DropState_None;
    _recordCurrentLevel = 0;
    // Runs last, so a subclass can override the defaults set above, but it finds the block already
    // gone.
    OnResetData();
}

}  // namespace m3
