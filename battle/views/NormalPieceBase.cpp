/*
 * Keeps the view of a board piece in step with its engine piece. OnInitData binds the piece,
 * HandleDropStateChanged turns falls and landings into common animations, and OnResetData clears
 * what the piece left behind, so that the view can stand for another one. The common animator is
 * off until an animation asks for it, and _lastDropState carries the last turn over to the
 * landing. Particles that go back to a pool are held together with their spawn number, both for
 * the colour link and for the merge effect of SpecialPieceBase, which also adds the outline, the
 * glow and the test for idle animations.
 */
#include "battle/views/NormalPieceBase.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattleObjectType.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattleViewObserver.h"
#include "battle/views/BattleAnimatorEntityBase.h"

#include "ui/effects/ParticleEntity.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Node.h"

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/director/GameDirector.h"

#include <array>
#include <utility>

namespace m3 {
namespace {

using D = EPieceMoveDirection;

// One row of the tables below, which are searched from the top; the first row with the same
// direction wins.
struct DirectionRow {
    CoordinateInt direction;
    D type;
};

// Landings test straight directions before diagonal ones; the order is part of the rule.
constexpr std::array<DirectionRow, 8> kLandings{{
    {MatchDefine::CoorDirection_Bottom, D::DropDown},
    {MatchDefine::CoorDirection_Top, D::DropTop},
    {MatchDefine::CoorDirection_Left, D::DropLeft},
    {MatchDefine::CoorDirection_Right, D::DropRight},
    {MatchDefine::CoorDirection_BottomLeft, D::DropLeftDown},
    {MatchDefine::CoorDirection_TopLeft, D::DropLeftTop},
    {MatchDefine::CoorDirection_BottomRight, D::DropRightDown},
    {MatchDefine::CoorDirection_TopRight, D::DropRightTop},
}};
// Only diagonal moves have a turn. A straight fall finds no row here and so plays nothing until it
// lands.
constexpr std::array<DirectionRow, 4> kTurns{{
    {MatchDefine::CoorDirection_BottomLeft, D::TurnLeftDown},
    {MatchDefine::CoorDirection_BottomRight, D::TurnRightDown},
    {MatchDefine::CoorDirection_TopLeft, D::TurnLeftTop},
    {MatchDefine::CoorDirection_TopRight, D::TurnRightTop},
}};

// Compares two directions, column step and row step; the kind of a piece plays no part.
bool samePieceKind(CoordinateInt a, CoordinateInt b) {
    return a.column == b.column && a.row == b.row;
}

void resetTransform(plat::Node& node) {
    plat::Transform& t = node.transform();
    t.setLocalPosition({0.0f, 0.0f, 0.0f});
    t.setLocalRotation(plat::Quat::identity());
    t.setLocalScale({1.0f, 1.0f, 1.0f});
}

}  // namespace

void NormalPieceBase::remapReferences(const plat::RefRemap& remap) {
    BattlePieceBase::remapReferences(remap);
    _commonAnimator = remap(_commonAnimator);
    _pieceBoneFollower = remap(_pieceBoneFollower);
}

// Things attached to the piece hang on the animator's node so that they move with the common
// animations; a view without an animator uses its own node.
plat::Node& NormalPieceBase::commonNode() {
    plat::Animator* animator = _commonAnimator.get();
    return animator != nullptr ? animator->node() : node();
}

bool NormalPieceBase::UseNewPieces() {
    return BattleHelper::UseNewPieces();
}

// Overwrites whatever was held without returning it, so callers release first. A use of 0 means
// nothing is held, and that is also the result when there are no pools to ask for a number.
void NormalPieceBase::HeldParticle::hold(const BattleViewContext& context, ParticleEntity* particle) {
    BattlePoolManager* pools = context.pools;
    effect = particle != nullptr ? plat::Ref<ParticleEntity>(*particle) : plat::Ref<ParticleEntity>();
    use = particle != nullptr && pools != nullptr ? pools->SpawnOrder(*particle) : 0;
}

// The pointer alone proves nothing, since the pool may have taken the particle back and given it
// to someone else. If it was held at spawn number 7 and the pool now reports 9, it belongs to
// another use and null is returned.
ParticleEntity* NormalPieceBase::HeldParticle::get(const BattleViewContext& context) const {
    ParticleEntity* particle = effect.get();
    BattlePoolManager* pools = context.pools;
    if (particle == nullptr || pools == nullptr || use == 0 || pools->SpawnOrder(*particle) != use)
        return nullptr;
    return particle;
}

// Only a particle still in the same use goes back to the pool. The fields are cleared in either
// case, so a second release finds nothing to do.
void NormalPieceBase::HeldParticle::release(const BattleViewContext& context) {
    if (ParticleEntity* particle = get(context)) context.pools->DespawnComponent(particle, false);
    effect = {};
    use = 0;
}

void NormalPieceBase::OnCreate() {
    // The animator stays off until a common animation asks for it.
    if (plat::Animator* animator = _commonAnimator.get()) {
        animator->node().setActive(true);
        animator->setEnabled(false);
    }
    if (plat::BoneFollower* follower = _pieceBoneFollower.get()) follower->node().setActive(true);
}

void NormalPieceBase::OnInitData(BlockBase* block) {
    // The block type is tested before the static cast, which checks nothing itself. A block of
    // another type, or none, leaves the view bound to no piece.
    Pieces* pieces = block != nullptr && block->BlockType == BlockTypeEnum::Block_Pieces
                         ? static_cast<Pieces*>(block)
                         : nullptr;
    _pieces = BlockRef<Pieces>(pieces);
    // Names the node column_row_type_effect for debugging, such as 3_5_2_0, and builds the string
    // only while logging is on.
    if (pieces != nullptr && LogUtil::CanShowLog()) {
        node().setName(std::to_string(pieces->Column.get()) + "_" + std::to_string(pieces->Row.get()) + "_" +
                       std::to_string(static_cast<int>(pieces->PiecesType.get())) + "_" +
                       std::to_string(static_cast<int>(pieces->EffectType())));
    }
    // The hook also runs when there is no piece, so overrides must accept null.
    HandleOnInitData(pieces);
}

void NormalPieceBase::HandleDropStateChanged(EDropState /*state*/) {
    // The engine's own state decides: the reported one only gated the call.
    Pieces* pieces = _pieces.get();
    if (pieces == nullptr) return;
    // A landing plays from LastMoveDirection, a running fall from MoveDirection. Any other drop
    // state plays nothing but still reaches the check of the selected piece below.
    if (pieces->DropState.get() == DropState::DropState_None) {
        PlayCommonAnimation(pieces->LastMoveDirection, true);
        PlayAudio("sfx_drop");
        SetDefaultSortingOrder();
    } else if (pieces->DropState.get() == DropState::DropState_Dropping) {
        // A fall starts at full size, whatever scale an earlier effect left on the node.
        node().transform().setLocalScale({1.0f, 1.0f, 1.0f});
        PlayCommonAnimation(pieces->MoveDirection, false);
    }
    // A selected piece that starts to move or lands loses its selection tag. An id of 0 stands for
    // no selection and must not be compared with a piece.
    BattleManager* battle = ViewContext().battle;
    if (battle != nullptr && battle->SelectedPiecesId != 0 && pieces->ObjUUID() == battle->SelectedPiecesId)
        battle->HideSelectedTag();
}

void NormalPieceBase::PlayShakeAnimation() {
    PlayCommonAnimation("pieces_shake", {});
}

// onComplete may run before this returns: when the animation cannot run to its end, it is started
// if there is an animator and the callback is called at once. Callers must therefore have their
// state ready before the call. The observer is told of every request, even one that cannot be
// played.
void NormalPieceBase::PlayCommonAnimation(std::string_view animationName, Callback onComplete) {
    plat::Animator* animator = _commonAnimator.get();
    if (BattleViewObserver* observer = BattleManager::Services().observer)
        observer->OnAnimation("anim", animationName);
    if (!BattleAnimatorEntityBase::CanRunToItsEnd(animator, animationName)) {
        if (animator != nullptr) {
            animator->setEnabled(true);
            AnimationHelper::PlayAnimation(animator, animationName);
        }
        if (onComplete) onComplete();  // nothing would end the wait later
        return;
    }
    animator->setEnabled(true);
    AnimationHelper::PlayAnimation(animator, animationName, std::move(onComplete), true, true);
}

// Plays an animation only when the type changes, so repeated notices of the same turn do not
// restart it. Example: a fall to the bottom left plays TurnLeftDown once and remembers it; a
// landing straight down then gives DropDown, which is named Ani_Pieces_Drop_LeftDown because of
// that memory.
void NormalPieceBase::PlayCommonAnimation(CoordinateInt direction, bool isDropEnd) {
    const EPieceMoveDirection type = GetCommonAnimationType(direction, isDropEnd);
    if (type != EPieceMoveDirection::None && type != _lastDropState)
        PlayCommonAnimation(GetCommonAnimationName(type), {});
    // Must follow the play call, because GetCommonAnimationName reads the old value. A landing
    // clears it, so the next fall may play the same turn again.
    _lastDropState = isDropEnd ? EPieceMoveDirection::None : type;
}

// The same direction means different things by phase: CoorDirection_BottomLeft gives TurnLeftDown
// during the fall and DropLeftDown at the landing. A direction missing from the table in use gives
// None, which the caller takes as nothing to play.
EPieceMoveDirection NormalPieceBase::GetCommonAnimationType(CoordinateInt direction, bool isDropEnd) {
    if (isDropEnd) {
        for (const DirectionRow& row : kLandings)
            if (samePieceKind(direction, row.direction)) return row.type;
        return EPieceMoveDirection::None;
    }
    for (const DirectionRow& row : kTurns)
        if (samePieceKind(direction, row.direction)) return row.type;
    return EPieceMoveDirection::None;
}

// Depends on _lastDropState as well as on type, so the name for DropDown is right only while the
// turn before it is still remembered. PlayCommonAnimation filters out None, so the error below is
// not reached by that way for None.
std::string_view NormalPieceBase::GetCommonAnimationName(EPieceMoveDirection type) const {
    switch (type) {
        case D::TurnLeftDown: return "Ani_Pieces_Turn_LeftDown";
        case D::DropLeftDown: return "Ani_Pieces_Drop_LeftDown";
        case D::TurnLeftTop: return "Ani_Pieces_Turn_LeftUp";
        case D::DropLeftTop: return "Ani_Pieces_Drop_LeftUp";
        case D::TurnRightDown: return "Ani_Pieces_Turn_RightDown";
        case D::DropRightDown: return "Ani_Pieces_Drop_RightDown";
        case D::TurnRightTop: return "Ani_Pieces_Turn_RightUp";
        case D::DropRightTop: return "Ani_Pieces_Drop_RightUp";
        case D::DropDown:
            // A slide that ends straight down lands the way it turned.
            if (_lastDropState == D::TurnLeftDown) return "Ani_Pieces_Drop_LeftDown";
            if (_lastDropState == D::TurnRightDown) return "Ani_Pieces_Drop_RightDown";
            return "Ani_Pieces_Drop_Down";
        case D::DropTop: return "Ani_Pieces_Drop_Up";
        case D::DropLeft: return "Ani_Pieces_Drop_Left";
        case D::DropRight: return "Ani_Pieces_Drop_Right";
        case D::None: break;
    }
    LogUtil::LogError("GetCommonAnimationName error,error type : " + std::to_string(static_cast<int>(type)));
    return {};
}

void NormalPieceBase::StopCommonAnimation() {
    ResetCommonAnimator();
}

void NormalPieceBase::ResetCommonAnimator() {
    plat::Animator* animator = _commonAnimator.get();
    if (animator == nullptr) return;
    // Switched off first, so that the animator does not write its pose over the transform that is
    // reset next.
    animator->setEnabled(false);
    resetTransform(animator->node());
}

// A missing piece gives an empty name, which callers must be ready for.
std::string NormalPieceBase::GetPieceSpriteName(const Pieces* pieces) {
    if (pieces == nullptr) return "";
    return BattleHelper::GetPiecesSpriteName(pieces->PiecesType.get(), pieces->EffectType(),
                                             ItemTypeEnum::ItemType_None, pieces->ItemLevel());
}

void NormalPieceBase::SetBoneFollower(plat::SkeletonAnimation* skeleton, std::string_view boneName) {
    plat::BoneFollower* follower = _pieceBoneFollower.get();
    if (follower == nullptr) return;
    AnimationHelper::SetBoneFollower(&follower->node(), skeleton, boneName, true, false, false, false, false);
}

void NormalPieceBase::ResetBoneFollower() {
    plat::BoneFollower* follower = _pieceBoneFollower.get();
    if (follower == nullptr) return;
    // The follower lets go of skeleton and bone before its transform is reset; while still
    // following, it could move the node away again.
    follower->skeletonAnimation = {};
    follower->boneName.clear();
    resetTransform(follower->node());
}

// The box becomes a child of the common node, so it shakes, turns and lands with the piece. With a
// lower skeleton the follower is tied to its control_pieces bone as well; without one the follower
// stays as it is.
void NormalPieceBase::AttachIceBox(BattlePieceBase* iceBox, plat::SkeletonAnimation* lowerSkeleton) {
    if (iceBox == nullptr) return;
    _iceBox = plat::Ref<BattlePieceBase>(*iceBox);
    iceBox->node().setParent(&commonNode(), false);
    iceBox->node().transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    if (lowerSkeleton != nullptr) SetBoneFollower(lowerSkeleton, "control_pieces");
}

void NormalPieceBase::DetachIceBox() {
    ResetBoneFollower();
    ResetIceBoxInfo();
}

void NormalPieceBase::LinkByColor() {
    ResetColorLinkData();  // a second link must not strand the first particle
    // Set after ResetColorLinkData, which clears this flag. In the other order DelinkByColor would
    // take the piece as not linked and return early, leaving the outline and the particle in
    // place.
    _isLinkByColor = true;
    PlayShakeAnimation();
    ShowOutline(true);
    ParticleEntity* effect =
        PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Color_Point_Start), {}, true, 0.0f, true);
    // Without a particle the link still stands, with its shake and outline; only the effect is
    // missing.
    if (effect == nullptr) return;
    effect->node().setParent(&commonNode(), false);
    effect->node().transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    _colorLinkEffect.hold(ViewContext(), effect);
}

// The flag makes this run once for each link, so a repeated call plays no second final particle.
// That particle is not held here, while the start particle goes back to its pool through
// ResetColorLinkData.
void NormalPieceBase::DelinkByColor() {
    if (!_isLinkByColor) return;
    _isLinkByColor = false;
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Color_Point_Final), {}, true, 0.0f, true);
    StopCommonAnimation();
    ResetColorLinkData();
    ShowOutline(false);
}

void NormalPieceBase::ResetColorLinkData() {
    _colorLinkEffect.release(ViewContext());
    _isLinkByColor = false;
}

// The two levels are read after the base class has cleared, and OnClear receives them as plain
// values.
void NormalPieceBase::Clear(const PieceClearData& data) {
    BattlePieceBase::Clear();
    OnClear(data, GetRealLevel(), GetRecordCurrentLevel());
}

// A piece that is already in some match state counts as level 0, as does a view without a piece;
// only an unmatched piece reports its item level.
std::int32_t NormalPieceBase::GetRealLevel() const {
    const Pieces* pieces = _pieces.get();
    if (pieces == nullptr || pieces->MatchState.get() != MatchState::MatchState_None) return 0;
    return pieces->ItemLevel();
}

// Each thing the view may have picked up is undone here, so a new kind of state needs its own
// line. _lastDropState is among them: left over, it could suppress the next piece's first turn or
// pick the wrong landing. The subclass hook runs last, when the piece is already unbound.
void NormalPieceBase::OnResetData() {
    ResetCommonAnimator();
    ResetBoneFollower();
    _lastDropState = EPieceMoveDirection::None;
    _pieces.reset();
    ShowOuterGlow(false);
    ShowOutline(false);
    ResetColorLinkData();
    ResetIceBoxInfo();
    HandleOnResetData();
}

void SpecialPieceBase::remapReferences(const plat::RefRemap& remap) {
    NormalPieceBase::remapReferences(remap);
    _outline = remap(_outline);
    _outerGlow = remap(_outerGlow);
}

// Answers true only for a bound piece on a loaded level, on a cell inside the board that none of
// the listed elements occupies at the level asked for.
bool SpecialPieceBase::CanPlayIdleAnimation() const {
    const Pieces* pieces = GetPieces();
    if (pieces == nullptr || !_canPlayIdleAnimation()) return false;
    GameDirector& director = ViewContext().director();
    if (!director.isLevelLoaded()) return false;
    const auto& globals = director.getMatchDataPool().boardGlobals();
    const std::int32_t column = pieces->Column.get();
    // Range test before the board is asked about the cell; column and row count from 0, so on a
    // board 9 columns wide column 8 passes and 9 does not.
    const std::int32_t row = pieces->Row.get();
    if (column < 0 || column >= globals.TotalNumColumns || row < 0 || row >= globals.TotalNumRows)
        return false;
    for (MyElement kind : _affectIdleElements) {
        // An ice box is asked for from level 2 and the other elements from level 1, so an ice box
        // at level 1 does not count as a hindrance.
        const std::int32_t minLevel = kind == MyElement::Ele_IceBox ? 2 : 1;
        if (director.isExistFixedElement(kind, column, row, minLevel)) return false;
    }
    return true;
}

void SpecialPieceBase::HandleOnInitData(Pieces* /*pieces*/) {
    if (!CanPlayIdleAnimation()) DoPlayIdleAnimation();
}

void SpecialPieceBase::PlayIdleAnimation() {
    if (!CanPlayIdleAnimation()) DoPlayIdleAnimation();
}

void SpecialPieceBase::PlayShakeAnimation() {
    NormalPieceBase::PlayShakeAnimation();
    StopIdleAnimation();
}

void SpecialPieceBase::PlayPiecesNoticeAnimation() {
    if (_canPlayMatchNoticeAnimation()) OnPlayPiecesNoticeAnimation();
}

void SpecialPieceBase::PlayMergeAnimation() {
    // Gives back the particle of an earlier merge, because hold would overwrite it and the view
    // could no longer return it.
    ResetMergeEffectData();
    // Returned to its pool when it completes; the held spawn number keeps the view from returning
    // it a second time.
    ParticleEntity* effect =
        PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Piece_Merge), {}, true, 0.0f, true);
    if (effect == nullptr) return;
    effect->node().setParent(&node(), false);
    effect->node().transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    _mergetEffect.hold(ViewContext(), effect);
}

void SpecialPieceBase::ResetMergeEffectData() {
    _mergetEffect.release(ViewContext());
}

void SpecialPieceBase::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    // The bottom of the next layer up, above the piece's own renderers, whatever the flag.
    SetRendererSortingOrder(_outerGlow.get(), sortingOrder + 1, true);
    SetRendererSortingOrder(_outline.get(), sortingOrder + 1, true);
}

void SpecialPieceBase::ShowOutline(bool visible) {
    if (plat::SpriteRenderer* outline = _outline.get()) outline->node().setActive(visible);
}

void SpecialPieceBase::ShowOuterGlow(bool visible) {
    if (plat::SpriteRenderer* glow = _outerGlow.get()) glow->node().setActive(visible);
}

void SpecialPieceBase::HandleOnResetData() {
    // Only the merge particle is left to return here; OnResetData has released the colour link's
    // particle before it calls this hook.
    ResetMergeEffectData();
}

}  // namespace m3
