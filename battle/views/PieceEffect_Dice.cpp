/*
 * Shows a levelled, coloured piece through one of six skeletons and plays its steps down to the
 * final burst. Initialisation sorts the template parts into maps by colour, and SetType shows the
 * matching skeleton. A clear goes to Change while levels remain and to Collect once none do;
 * Collect ends in Burst, which despawns the view. _curLevel records the level last shown, so a
 * repeated call for it does nothing. Animation callbacks can arrive late, so they check that the
 * view still exists and still shows the same block.
 */
#include "battle/views/PieceEffect_Dice.h"

#include "battle/BattleObjectType.h"
#include "battle/EBattleOrderInLayer.h"
#include "battle/views/PieceSkeleton.h"

#include "core/util/AnimationHelper.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Node.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/RecordMission.h"
#include "engine/director/GameDirector.h"

#include <string>

namespace m3 {
namespace {

// Slot i of the _dice, _outGlow and _outline arrays belongs to kColours[i], so this order must
// match the order of the template's parts.
constexpr PiecesType kColours[6] = {PiecesType::PiecesType_A, PiecesType::PiecesType_B,
                                    PiecesType::PiecesType_C, PiecesType::PiecesType_D,
                                    PiecesType::PiecesType_E, PiecesType::PiecesType_F};

// A skeleton that is not yet valid is initialised first, as there may be no pose to carry the
// alpha; if there is still none, nothing happens.
void setAlpha(plat::SkeletonAnimation& skeleton, float alpha) {
    if (!skeleton.valid()) skeleton.initialize();
    if (plat::Skeleton* posed = skeleton.skeleton()) posed->alpha = alpha;
}

// Null stands both for a colour without an entry and for a reference that no longer resolves, so
// callers need one check.
template <class T>
T* find(const std::map<PiecesType, plat::Ref<T>>& parts, PiecesType colour) {
    const auto found = parts.find(colour);
    return found != parts.end() ? found->second.get() : nullptr;
}

// A level whose targets count dice: a collected dice flies to its counter instead of bursting.
bool diceLevelCountsDice(const BattleViewContext& context) {
    GameDirector& director = context.director();
    // The loaded test comes first, so the pool is asked only while a level is loaded; -1 is taken
    // as no dice target.
    return director.isLevelLoaded() &&
           director.getMatchDataPool().getFixedMissionTarget(MissionTypeEnum::Mission_Dice) != -1;
}

}  // namespace

// The three colour maps are not remapped: HandleOnInitData clears and refills them from these
// arrays, so a copy has to be initialised before its maps are used.
void PieceEffect_Dice::remapReferences(const plat::RefRemap& remap) {
    BasicNormalPiece::remapReferences(remap);
    for (auto& part : _dice) part = remap(part);
    for (auto& part : _outGlow) part = remap(part);
    for (auto& part : _outline) part = remap(part);
}

PiecesType PieceEffect_Dice::colour() const {
    const Pieces* pieces = GetPieces();
    return pieces != nullptr ? pieces->PiecesType.get() : PiecesType::PiecesType_None;
}

plat::SkeletonAnimation* PieceEffect_Dice::Dice(PiecesType colour) const {
    return find(_dices, colour);
}

void PieceEffect_Dice::hideAll() {
    for (const auto& [_, dice] : _dices)
        if (plat::SkeletonAnimation* skeleton = dice.get()) skeleton->node().setActive(false);
}

void PieceEffect_Dice::HandleOnInitData(Pieces* pieces) {
    BasicNormalPiece::HandleOnInitData(pieces);
    _dices.clear();
    _outGlows.clear();
    _outlines.clear();
    for (std::size_t i = 0; i < 6; ++i) {
        // Missing template parts stay out of the maps, so their colour does nothing.
        if (plat::SkeletonAnimation* dice = _dice[i].get()) {
            _dices[kColours[i]] = _dice[i];
            setAlpha(*dice, 1.0f);  // a cross-fade cut short by the pool leaves no faded skeleton
        }
        if (_outGlow[i].get() != nullptr) _outGlows[kColours[i]] = _outGlow[i];
        if (_outline[i].get() != nullptr) _outlines[kColours[i]] = _outline[i];
    }
    SetType(colour(), GetRealLevel());
    // No null check is needed here or for the outlines: the loop above let only resolving
    // references into the maps.
    for (const auto& [_, glow] : _outGlows) glow.get()->node().setActive(false);
    for (const auto& [_, outline] : _outlines) outline.get()->node().setActive(false);
}

// A colour without a skeleton leaves both the level and the visible dice as they were. Otherwise
// level 3, for example, loops "breath_3".
void PieceEffect_Dice::SetType(PiecesType colour, std::int32_t level) {
    plat::SkeletonAnimation* dice = Dice(colour);
    if (dice == nullptr) return;
    _curLevel = level;
    hideAll();
    dice->node().setActive(true);
    PieceSkeleton::Loop(dice, "breath_" + std::to_string(level));
}

// Goes through the arrays rather than the maps, so hidden colours get their order too and need no
// update when they appear. Glows and outlines sit one above the dice: -479 for the dice gives them
// -478.
void PieceEffect_Dice::OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    for (const auto& part : _dice) {
        if (plat::SkeletonAnimation* dice = part.get())
            SetRendererSortingOrder(dice->node().getComponent<plat::MeshRenderer>(), sortingOrder,
                                    multiplication);
    }
    for (const auto& glow : _outGlow) SetRendererSortingOrder(glow.get(), sortingOrder + 1, true);
    for (const auto& outline : _outline) SetRendererSortingOrder(outline.get(), sortingOrder + 1, true);
}

// Every glow is set on each call, so one left on by an earlier colour goes off as the current one
// comes on. The inherited glow reference then follows the colour, or becomes empty when that
// colour has no glow.
void PieceEffect_Dice::ShowOuterGlow(bool isTrue) {
    const PiecesType own = colour();
    for (const auto& [kind, glow] : _outGlows) glow.get()->node().setActive(isTrue && kind == own);
    if (isTrue)
        _pieceOuterGlowSprite =
            find(_outGlows, own) != nullptr ? _outGlows.at(own) : plat::Ref<plat::SpriteRenderer>();
}

void PieceEffect_Dice::ShowOutline(bool isTrue) {
    const PiecesType own = colour();
    for (const auto& [kind, outline] : _outlines) outline.get()->node().setActive(isTrue && kind == own);
    if (!isTrue) return;
    if (plat::Animator* animator = _pieceOutlineAnimator.get()) {
        animator->setEnabled(true);
        AnimationHelper::PlayAnimation(animator, "Piecesalpha_Ani");
    }
    _pieceOutlineSprite =
        find(_outlines, own) != nullptr ? _outlines.at(own) : plat::Ref<plat::SpriteRenderer>();
}

void PieceEffect_Dice::OnClear(const PieceClearData& data, std::int32_t realLevel,
                               std::int32_t /*recordCurrentLevel*/) {
    if (realLevel < 1) {
        Collect(data.IsFromMatchChain);
        return;
    }
    const Pieces* pieces = GetPieces();
    if (pieces == nullptr) return;
    // PiecesType is read as the colour before the hit and DiceChangeType as the one after it.
    Change(pieces->PiecesType.get(), pieces->DiceChangeType, realLevel);
}

void PieceEffect_Dice::Change(PiecesType oldColour, PiecesType newColour, std::int32_t level) {
    plat::SkeletonAnimation* oldDice = Dice(oldColour);
    plat::SkeletonAnimation* newDice = Dice(newColour);
    if (oldDice == nullptr || newDice == nullptr || level == _curLevel) return;
    _curLevel = level;
    hideAll();
    PlayAudio("sfx_dice_run");
    // Named from the new level alone: a hit that leaves level 2 plays "in_3_2" on both skeletons.
    const std::string step = "in_" + std::to_string(level + 1) + "_" + std::to_string(level);
    oldDice->node().setActive(true);
    PieceSkeleton::Once(oldDice, step, false, {});
    setAlpha(*oldDice, 1.0f);
    if (newDice == oldDice) return;  // the same colour again: one skeleton steps, nothing fades
    newDice->node().setActive(true);
    const bool fades = PieceSkeleton::CanFire(newDice, step, "start");
    PieceSkeleton::Once(newDice, step, false, {});
    // The new dice runs the same step unseen beneath the old one until the cross-fade, so the two
    // stay in step.
    setAlpha(*newDice, 0.0f);
    plat::Ref<PieceEffect_Dice> self(*this);
    plat::Ref<plat::SkeletonAnimation> from(*oldDice), to(*newDice);
    // The block id is captured along with the references because the view may have been given to
    // another block by the time this runs; the references alone would not show that.
    const auto crossFade = [self, id = BlockId(), from, to](bool now) {
        PieceEffect_Dice* view = self.get();
        plat::SkeletonAnimation* out = from.get();
        plat::SkeletonAnimation* in = to.get();
        if (view == nullptr || !view->alive(id) || out == nullptr || in == nullptr) return;
        if (now) {
            out->node().setActive(false);
            setAlpha(*in, 1.0f);
            return;
        }
        plat::Tweens& tweens = plat::Tweens::of(view->platform());
        tweens.fade(*out, 0.0f, kCrossFadeSeconds).onComplete([self, id, from] {
            PieceEffect_Dice* owner = self.get();
            plat::SkeletonAnimation* faded = from.get();
            if (owner == nullptr || !owner->alive(id) || faded == nullptr) return;
            // Opacity is restored as the skeleton is hidden, since SetType does not set alpha and
            // would otherwise show a transparent dice later.
            setAlpha(*faded, 1.0f);
            faded->node().setActive(false);
        });
        tweens.fade(*in, 1.0f, kCrossFadeSeconds);
    };
    if (!fades) {
        // No "start" would come: switch at once rather than leave the old colour showing.
        crossFade(true);
        return;
    }
    AnimationHelper::SetSkeletonAnimationEvent(
        newDice, "start", [crossFade] { crossFade(false); }, true);
}

// Level 0 doubles as the mark that collecting has begun, so a second call neither restarts "out"
// nor bursts twice.
void PieceEffect_Dice::Collect(bool isFromMatchChain) {
    plat::SkeletonAnimation* dice = Dice(colour());
    if (dice == nullptr || _curLevel == 0) return;
    _curLevel = 0;
    hideAll();
    dice->node().setActive(true);
    // An unfinished colour change may have left this skeleton partly or fully transparent.
    setAlpha(*dice, 1.0f);
    plat::Ref<PieceEffect_Dice> self(*this);
    PieceSkeleton::Once(dice, "out", false, [self, id = BlockId(), isFromMatchChain] {
        PieceEffect_Dice* view = self.get();
        if (view == nullptr || !view->alive(id)) return;
        // Only a dice removed by an ordinary match and not flying plays the disappear animation
        // first; the others burst as soon as "out" ends.
        if (!isFromMatchChain || view->IsPieceFly()) {
            view->Burst();
            return;
        }
        view->PlayDisappearAnimation([self, id] {
            PieceEffect_Dice* owner = self.get();
            if (owner != nullptr && owner->alive(id)) owner->Burst();
        });
    });
}

void PieceEffect_Dice::Burst() {
    const PiecesType own = colour();
    // The offset from colour A picks the particle, so both enums must list the six colours in the
    // same order: an offset of 2 plays Effect_Piece_A + 2. Offsets outside 0 to 5 play none, but
    // the view still despawns.
    const auto index = static_cast<std::int32_t>(own) - static_cast<std::int32_t>(PiecesType::PiecesType_A);
    if (!diceLevelCountsDice(ViewContext()) && index >= 0 && index < 6) {
        PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Piece_A) + index,
                     static_cast<std::int32_t>(EBattleOrderInLayer::Effect_Pieces), {}, true, 0.0f, true);
    }
    Despawn(false);
    SingleLightVibrate();
}

}  // namespace m3
