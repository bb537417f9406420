/*
 * Registers the component classes a battle scene uses with a plat::TypeRegistry, by name, and says
 * which of their fields template data may fill. registerBattleTypes adds the shared base classes,
 * then hands the same registry to helpers that each cover a group of views. The field templates
 * write two kinds of entry into the TypeInfo that add returns: references, which point a member at
 * a component on a named node, and properties, which turn a JSON value into a member. Entries are
 * setters kept for later, so registering touches no view. Bases are added before the types that
 * name them, and that order runs across the helpers.
 */
#include "battle/BattleTypes.h"

#include "battle/TouchManager.h"
#include "battle/effects/FishAnimation.h"
#include "battle/effects/PiecesCollectMove.h"
#include "battle/views/BasicNormalPiece.h"
#include "battle/views/BattleAnimatorEntityBase.h"
#include "battle/views/BattleCounterItems.h"
#include "battle/views/BattleEntityBase.h"
#include "battle/views/BattlePieceBase.h"
#include "battle/views/BattlePiecesFlyItemBase.h"
#include "battle/views/BattleSpriteEntityBase.h"
#include "battle/views/ChessBoardTileSprite.h"
#include "battle/views/FishFlySprites.h"
#include "battle/views/FlySprites.h"
#include "battle/views/NeutralPieceView.h"
#include "battle/views/NormalPieceBase.h"
#include "battle/views/PieceEffectBase.h"
#include "battle/views/PieceEffect_Chameleon.h"
#include "battle/views/PieceEffect_Dice.h"
#include "battle/views/PieceEffect_Gift.h"
#include "battle/views/PieceMaskSprite.h"
#include "battle/views/PieceNormalColour.h"
#include "battle/views/PieceNormalLevels.h"
#include "battle/views/PieceNormalPlain.h"
#include "battle/views/PieceNormal_Balloon.h"
#include "battle/views/PieceNormal_Shell.h"
#include "battle/views/PieceSprite.h"
#include "battle/views/PlaneSprite.h"
#include "battle/views/elements/ElementViewTypes.h"

#include "ui/effects/MatchBGMask.h"
#include "ui/effects/ParticleEntity.h"
#include "ui/effects/ParticleShadowCamera.h"
#include "ui/effects/ShakeCameraRect.h"

#include "platform/anim/AnimJson.h"
#include "platform/anim/Animator.h"
#include "platform/anim/BoneFollower.h"
#include "platform/anim/SelfAnimationCurve.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TemplateProps.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace m3 {
namespace {

// A template reference "field": {"ref": PATH} to a component C on the node PATH names.
template <class T, class C>
void reference(plat::TypeInfo& info, const char* field, plat::Ref<C> T::*member) {
    // The setter captures the member pointer by value, so it stays valid after this call returns.
    // The map is keyed by field name: registering the same name again on one TypeInfo replaces the
    // earlier setter instead of adding a second.
    info.properties().references[field] =
        plat::tp::refTo<T, C>([member](T& view, C* target) -> plat::Result<> {
            view.*member = plat::Ref<C>(*target);
            return {};
        });
}

// T is spelled out at each call, here and in the templates below, because &T::_animator on an
// inherited member has the type of a pointer into the base that declares it. Left to deduction, T
// would become that base; given explicitly, the pointer converts to the derived class and the
// setter works on the type being registered.
template <class T>
void animatorFields(plat::TypeInfo& info) {
    reference<T, plat::Animator>(info, "_animator", &T::_animator);
}

// Builds on animatorFields, so a type registered through this gets both _animator and _sprite and
// needs no separate animatorFields call.
template <class T>
void spriteFields(plat::TypeInfo& info) {
    animatorFields<T>(info);
    reference<T, plat::SpriteRenderer>(info, "_sprite", &T::_sprite);
}

// Kept apart from spriteFields because the piece views have a shade without going through
// _animator and _sprite: BattlePieceBase takes this set alone.
template <class T>
void shadeFields(plat::TypeInfo& info) {
    reference<T, plat::SpriteRenderer>(info, "_shadeSprite", &T::_shadeSprite);
    reference<T, plat::Animator>(info, "_shadeAnimator", &T::_shadeAnimator);
}

// The four references shared by the board pieces: the two shade fields, the common animator and
// the bone follower. The basic and effect sets both start from it, while the balloon and the shell
// use it directly and add their own picture fields.
template <class T>
void normalPieceFields(plat::TypeInfo& info) {
    shadeFields<T>(info);
    reference<T, plat::Animator>(info, "_commonAnimator", &T::_commonAnimator);
    reference<T, plat::BoneFollower>(info, "_pieceBoneFollower", &T::_pieceBoneFollower);
}

// Eight references in all: the four of normalPieceFields and four for the piece's picture, glow
// and outline. T must have every one of these members, or the instantiation does not compile.
template <class T>
void basicPieceFields(plat::TypeInfo& info) {
    normalPieceFields<T>(info);
    reference<T, plat::SpriteRenderer>(info, "_pieceSprite", &T::_pieceSprite);
    reference<T, plat::SpriteRenderer>(info, "_pieceOuterGlowSprite", &T::_pieceOuterGlowSprite);
    reference<T, plat::SpriteRenderer>(info, "_pieceOutlineSprite", &T::_pieceOutlineSprite);
    reference<T, plat::Animator>(info, "_pieceOutlineAnimator", &T::_pieceOutlineAnimator);
}

// The effect pieces' counterpart of basicPieceFields, also eight references. The two sets are not
// interchangeable: here the outline and glow are keyed _outline and _outerGlow, and the piece
// itself has an animator, where the basic set animates the outline.
template <class T>
void effectPieceFields(plat::TypeInfo& info) {
    normalPieceFields<T>(info);
    reference<T, plat::SpriteRenderer>(info, "_outline", &T::_outline);
    reference<T, plat::SpriteRenderer>(info, "_outerGlow", &T::_outerGlow);
    reference<T, plat::SpriteRenderer>(info, "_pieceSprite", &T::_pieceSprite);
    reference<T, plat::Animator>(info, "_pieceAnimator", &T::_pieceAnimator);
}

// Yields the same four fields as spriteFields followed by shadeFields, which is how
// BattlePiecesFlyItemBase is filled in registerBattleTypes. A change to the shade fields has to be
// made in both places to keep the base and its fly sprites alike.
template <class T>
void flyItemFields(plat::TypeInfo& info) {
    spriteFields<T>(info);
    reference<T, plat::SpriteRenderer>(info, "_shadeSprite", &T::_shadeSprite);
    reference<T, plat::Animator>(info, "_shadeAnimator", &T::_shadeAnimator);
}

// A curve field in the curves' data form ({"keys": [...]}).
template <class T>
void curveField(plat::TypeInfo& info, const char* field, plat::AnimationCurve T::*member) {
    // The cast in the setter is unchecked: it relies on the component being a T, which holds as
    // long as info is the TypeInfo registered for T or for a class derived from it.
    info.properties().properties[field] = [member](plat::Component& c, const nlohmann::json& j,
                                                   plat::TemplateContext&) -> plat::Result<> {
        // fromJson takes text, so the parsed value is written out again first. On a bad curve its
        // error is passed on and the member keeps the value it had.
        plat::Result<plat::AnimationCurve> curve = plat::AnimationCurve::fromJson(j.dump());
        if (!curve) return plat::makeError(curve.error());
        static_cast<T&>(c).*member = std::move(curve.value());
        return {};
    };
}

// Sets a float member from a JSON number, whole or fractional: 2 and 2.0 give the same value.
// Anything else gives an error and leaves the member at its earlier value.
template <class T>
void floatField(plat::TypeInfo& info, const char* field, float T::*member) {
    info.properties().properties[field] = [member](plat::Component& c, const nlohmann::json& j,
                                                   plat::TemplateContext&) -> plat::Result<> {
        // is_number is tested first, so get<double> is not reached for a string or null. The
        // comparison is negated so that NaN, which fails every comparison, is refused as well. The
        // limit itself passes: 1000000 and -1000000 are accepted, 1000001 is not, and the message
        // is the same for a wrong type and a number out of range.
        if (!j.is_number() || !(std::fabs(j.get<double>()) <= 1e6))
            return plat::makeError("a number is expected");
        static_cast<T&>(c).*member = j.get<float>();
        return {};
    };
}

// Nine properties: three curves, and a base length, base duration and duration offset for each of
// two segments. The strings are the keys looked up in the data, so renaming a member in C++ must
// leave its string as it is, letter for letter, or existing data no longer reaches the field.
template <class T>
void moverFields(plat::TypeInfo& info) {
    curveField<T>(info, "MoveCurve_Segement_1", &T::MoveCurve_Segement_1);
    curveField<T>(info, "MoveCurve_Segement_2", &T::MoveCurve_Segement_2);
    curveField<T>(info, "MoveCurve_Scale", &T::MoveCurve_Scale);
    floatField<T>(info, "Segement_1_BaseLength", &T::Segement_1_BaseLength);
    floatField<T>(info, "Segement_1_BaseDuration", &T::Segement_1_BaseDuration);
    floatField<T>(info, "Segement_1_DurationOffset", &T::Segement_1_DurationOffset);
    floatField<T>(info, "Segement_2_BaseLength", &T::Segement_2_BaseLength);
    floatField<T>(info, "Segement_2_BaseDuration", &T::Segement_2_BaseDuration);
    floatField<T>(info, "Segement_2_DurationOffset", &T::Segement_2_DurationOffset);
}

// The piece movers and the named curves of the battle scene, and the fish sprite's mover.
void registerFlightTypes(plat::TypeRegistry& types) {
    moverFields<PiecesCollectMove>(types.add<PiecesCollectMove>("PiecesCollectMove"));
    // The field set is registered again on the derived mover's own TypeInfo, with setters typed
    // for PiecesCollectMove_Curtain. The base is added just before it.
    moverFields<PiecesCollectMove_Curtain>(
        types.add<PiecesCollectMove_Curtain, PiecesCollectMove>("PiecesCollectMove_Curtain"));
    floatField<FishAnimation>(types.add<FishAnimation>("FishAnimation"), "_startAngle",
                              &FishAnimation::_startAngle);
    plat::TypeInfo& curves = types.add<plat::SelfAnimationCurve>("SelfAnimationCurve");
    curves.properties().properties["data"] = [](plat::Component& c, const nlohmann::json& j,
                                                plat::TemplateContext&) -> plat::Result<> {
        // Here the component parses the curve data itself, so load's result, success or error, is
        // returned unchanged as the setter's.
        return static_cast<plat::SelfAnimationCurve&>(c).load(j.dump());
    };
}

// Adds the piece classes from the general to the particular, and puts the fields on the concrete
// types; the bases in between are registered by name and base only. Each TypeInfo reference is
// filled before the next add, so nothing depends on it staying in place across later additions.
// registerKindViews builds on NormalPieceBase and BasicNormalPiece from here and so has to run
// after it.
void registerPieceViews(plat::TypeRegistry& types) {
    types.add<NormalPieceBase, BattlePieceBase>("NormalPieceBase");
    types.add<BasicNormalPiece, NormalPieceBase>("BasicNormalPiece");
    types.add<PieceNormalColourBase, BasicNormalPiece>("PieceNormalColourBase");
    basicPieceFields<PieceNormal_A>(types.add<PieceNormal_A, PieceNormalColourBase>("PieceNormal_A"));
    basicPieceFields<PieceNormal_B>(types.add<PieceNormal_B, PieceNormalColourBase>("PieceNormal_B"));
    basicPieceFields<PieceNormal_C>(types.add<PieceNormal_C, PieceNormalColourBase>("PieceNormal_C"));
    basicPieceFields<PieceNormal_D>(types.add<PieceNormal_D, PieceNormalColourBase>("PieceNormal_D"));
    basicPieceFields<PieceNormal_E>(types.add<PieceNormal_E, PieceNormalColourBase>("PieceNormal_E"));
    basicPieceFields<PieceNormal_F>(types.add<PieceNormal_F, PieceNormalColourBase>("PieceNormal_F"));
    types.add<SpecialPieceBase, NormalPieceBase>("SpecialPieceBase");
    types.add<PieceEffectBase, SpecialPieceBase>("PieceEffectBase");
    plat::TypeInfo& bomb = types.add<PieceEffect_Bomb, PieceEffectBase>("PieceEffect_Bomb");
    effectPieceFields<PieceEffect_Bomb>(bomb);
    // The bomb is the one effect piece here with a second picture and animator, giving it ten
    // references: the eight of effectPieceFields and these two.
    reference<PieceEffect_Bomb, plat::SpriteRenderer>(bomb, "_pieceFireworksSprite",
                                                      &PieceEffect_Bomb::_pieceFireworksSprite);
    reference<PieceEffect_Bomb, plat::Animator>(bomb, "_pieceFireworksAnimator",
                                                &PieceEffect_Bomb::_pieceFireworksAnimator);
    effectPieceFields<PieceEffect_Color>(types.add<PieceEffect_Color, PieceEffectBase>("PieceEffect_Color"));
    effectPieceFields<PieceEffect_Fish>(types.add<PieceEffect_Fish, PieceEffectBase>("PieceEffect_Fish"));
    // The two line effects share this base, yet _sequeceAnimator is registered on each of them
    // separately, beside the full effect set. A field added for one direction therefore does not
    // appear on the other by itself.
    types.add<PieceEffectLineBase, PieceEffectBase>("PieceEffectLineBase");
    plat::TypeInfo& vertical = types.add<PieceEffect_Vertical, PieceEffectLineBase>("PieceEffect_Vertical");
    effectPieceFields<PieceEffect_Vertical>(vertical);
    reference<PieceEffect_Vertical, plat::Animator>(vertical, "_sequeceAnimator",
                                                    &PieceEffect_Vertical::_sequeceAnimator);
    plat::TypeInfo& horizontal =
        types.add<PieceEffect_Horizontal, PieceEffectLineBase>("PieceEffect_Horizontal");
    effectPieceFields<PieceEffect_Horizontal>(horizontal);
    reference<PieceEffect_Horizontal, plat::Animator>(horizontal, "_sequeceAnimator",
                                                      &PieceEffect_Horizontal::_sequeceAnimator);
    flyItemFields<PieceFlySprite>(types.add<PieceFlySprite, BattlePiecesFlyItemBase>("PieceFlySprite"));
    flyItemFields<CoinFlySprite>(types.add<CoinFlySprite, BattlePiecesFlyItemBase>("CoinFlySprite"));
    flyItemFields<MailFlySprite>(types.add<MailFlySprite, BattlePiecesFlyItemBase>("MailFlySprite"));
    // Has the four fly-item fields plus two wing sprites and an animator of its own, so _animator
    // and _animatorDogFood are separate entries and data can set both.
    plat::TypeInfo& dogFood = types.add<DogFoodFlySprite, BattlePiecesFlyItemBase>("DogFoodFlySprite");
    flyItemFields<DogFoodFlySprite>(dogFood);
    reference<DogFoodFlySprite, plat::SpriteRenderer>(dogFood, "_wing_1", &DogFoodFlySprite::_wing_1);
    reference<DogFoodFlySprite, plat::SpriteRenderer>(dogFood, "_wing_2", &DogFoodFlySprite::_wing_2);
    reference<DogFoodFlySprite, plat::Animator>(dogFood, "_animatorDogFood",
                                                &DogFoodFlySprite::_animatorDogFood);
    // Derives from BattleSpriteEntityBase, not from the fly-item base, and registers a shade
    // sprite without a shade animator. That is why it does not use flyItemFields, which would need
    // a _shadeAnimator member.
    plat::TypeInfo& fish = types.add<FishFlySprite, BattleSpriteEntityBase>("FishFlySprite");
    spriteFields<FishFlySprite>(fish);
    reference<FishFlySprite, plat::SpriteRenderer>(fish, "_shadeSprite", &FishFlySprite::_shadeSprite);
    spriteFields<CollectionCreatorFlySprite>(
        types.add<CollectionCreatorFlySprite, BattleSpriteEntityBase>("CollectionCreatorFlySprite"));
    spriteFields<MoveLineTips>(types.add<MoveLineTips, BattleSpriteEntityBase>("MoveLineTips"));
}

// The activity counters on the board and the win-streak plane.
void registerCounterViews(plat::TypeRegistry& types) {
    plat::TypeInfo& collect = types.add<BattleCollectItem, BattleEntityBase>("BattleCollectItem");
    reference<BattleCollectItem, plat::SpriteRenderer>(collect, "_collectIcon",
                                                       &BattleCollectItem::_collectIcon);
    reference<BattleCollectItem, plat::Canvas>(collect, "_numCanvas", &BattleCollectItem::_numCanvas);
    reference<BattleCollectItem, plat::Text>(collect, "_collectNum", &BattleCollectItem::_collectNum);
    reference<BattleCollectItem, plat::Animator>(collect, "_animator", &BattleCollectItem::_animator);
    // Added without a base, unlike the two counters around it. The number's key also differs
    // between the three: _collectNum, _txt_Num and _num, so template data for one cannot be reused
    // for another unchanged.
    plat::TypeInfo& pkItem = types.add<BattleAnHourPKItem>("BattleAnHourPKItem");
    reference<BattleAnHourPKItem, plat::SpriteRenderer>(pkItem, "_icon", &BattleAnHourPKItem::_icon);
    reference<BattleAnHourPKItem, plat::Canvas>(pkItem, "_numCanvas", &BattleAnHourPKItem::_numCanvas);
    reference<BattleAnHourPKItem, plat::Text>(pkItem, "_txt_Num", &BattleAnHourPKItem::_txt_Num);
    reference<BattleAnHourPKItem, plat::Animator>(pkItem, "_animator", &BattleAnHourPKItem::_animator);
    plat::TypeInfo& pk = types.add<BattleAnHourPK, BattleEntityBase>("BattleAnHourPK");
    reference<BattleAnHourPK, plat::SpriteRenderer>(pk, "_icon", &BattleAnHourPK::_icon);
    reference<BattleAnHourPK, plat::Canvas>(pk, "_numCanvas", &BattleAnHourPK::_numCanvas);
    reference<BattleAnHourPK, plat::Text>(pk, "_num", &BattleAnHourPK::_num);
    reference<BattleAnHourPK, plat::Animator>(pk, "_ani", &BattleAnHourPK::_ani);
    // Registered by name alone, so no template field is filled through an entry made here.
    types.add<PlaneSprite>("PlaneSprite");
}

// The pieces that are not plain colours or effect pieces.
void registerKindViews(plat::TypeRegistry& types) {
    basicPieceFields<PieceNormal_Coin>(types.add<PieceNormal_Coin, BasicNormalPiece>("PieceNormal_Coin"));
    types.add<PieceNormalCollectBase, BasicNormalPiece>("PieceNormalCollectBase");
    basicPieceFields<PieceNormal_CollectA>(
        types.add<PieceNormal_CollectA, PieceNormalCollectBase>("PieceNormal_CollectA"));
    basicPieceFields<PieceNormal_CollectB>(
        types.add<PieceNormal_CollectB, PieceNormalCollectBase>("PieceNormal_CollectB"));
    types.add<PieceNormalLevelsBase, BasicNormalPiece>("PieceNormalLevelsBase");
    basicPieceFields<PieceNormal_Liquorice>(
        types.add<PieceNormal_Liquorice, PieceNormalLevelsBase>("PieceNormal_Liquorice"));
    basicPieceFields<PieceNormal_Walnut>(
        types.add<PieceNormal_Walnut, PieceNormalLevelsBase>("PieceNormal_Walnut"));
    basicPieceFields<PieceNormal_JadeRock>(
        types.add<PieceNormal_JadeRock, PieceNormalLevelsBase>("PieceNormal_JadeRock"));
    // The balloon and the shell derive from NormalPieceBase directly, skipping BasicNormalPiece,
    // so they take the four-field set and list the rest by hand.
    plat::TypeInfo& balloon = types.add<PieceNormal_Balloon, NormalPieceBase>("PieceNormal_Balloon");
    normalPieceFields<PieceNormal_Balloon>(balloon);
    reference<PieceNormal_Balloon, plat::SpriteRenderer>(balloon, "_pieceSprite",
                                                         &PieceNormal_Balloon::_pieceSprite);
    reference<PieceNormal_Balloon, ParticleEntity>(balloon, "_outlineEffect",
                                                   &PieceNormal_Balloon::_outlineEffect);
    // Drawn by a skeleton and a mesh renderer, so there is no _pieceSprite entry as on the
    // balloon.
    plat::TypeInfo& shell = types.add<PieceNormal_Shell, NormalPieceBase>("PieceNormal_Shell");
    normalPieceFields<PieceNormal_Shell>(shell);
    reference<PieceNormal_Shell, plat::SkeletonAnimation>(shell, "_skeletonAnimation",
                                                          &PieceNormal_Shell::_skeletonAnimation);
    reference<PieceNormal_Shell, plat::MeshRenderer>(shell, "_renderer", &PieceNormal_Shell::_renderer);
    // Despite the PieceEffect_ prefix, this type and the gift and dice below derive from
    // BasicNormalPiece and use the basic field set. effectPieceFields belongs to the types under
    // PieceEffectBase.
    basicPieceFields<PieceEffect_Chameleon>(
        types.add<PieceEffect_Chameleon, BasicNormalPiece>("PieceEffect_Chameleon"));
    basicPieceFields<PieceEffect_Gift>(types.add<PieceEffect_Gift, BasicNormalPiece>("PieceEffect_Gift"));
    plat::TypeInfo& dice = types.add<PieceEffect_Dice, BasicNormalPiece>("PieceEffect_Dice");
    basicPieceFields<PieceEffect_Dice>(dice);
    // One skeleton, glow and outline per colour: _dice_A, _outGlow_A, _outline_A ... _F.
    static constexpr const char* kDice[6] = {"_dice_A", "_dice_B", "_dice_C",
                                             "_dice_D", "_dice_E", "_dice_F"};
    // The three name tables run in the same order, A to F, because one index picks from all of
    // them: entry 2 is _dice_C, _outGlow_C and _outline_C.
    static constexpr const char* kGlow[6] = {"_outGlow_A", "_outGlow_B", "_outGlow_C",
                                             "_outGlow_D", "_outGlow_E", "_outGlow_F"};
    static constexpr const char* kOutline[6] = {"_outline_A", "_outline_B", "_outline_C",
                                                "_outline_D", "_outline_E", "_outline_F"};
    // Adds 18 references, three for each of six letters, to the eight basic ones. For i = 5 the
    // key _dice_F fills _dice[5], _outGlow_F fills _outGlow[5] and _outline_F fills _outline[5].
    // The member arrays must hold at least six elements.
    for (std::size_t i = 0; i < 6; ++i) {
        // Written out instead of calling reference, since a pointer to member cannot name one
        // element of an array. The index is captured by value: the setter runs after the loop has
        // ended, when a captured reference to i would dangle.
        dice.properties().references[kDice[i]] = plat::tp::refTo<PieceEffect_Dice, plat::SkeletonAnimation>(
            [i](PieceEffect_Dice& view, plat::SkeletonAnimation* target) -> plat::Result<> {
                view._dice[i] = plat::Ref<plat::SkeletonAnimation>(*target);
                return {};
            });
        dice.properties().references[kGlow[i]] = plat::tp::refTo<PieceEffect_Dice, plat::SpriteRenderer>(
            [i](PieceEffect_Dice& view, plat::SpriteRenderer* target) -> plat::Result<> {
                view._outGlow[i] = plat::Ref<plat::SpriteRenderer>(*target);
                return {};
            });
        dice.properties().references[kOutline[i]] = plat::tp::refTo<PieceEffect_Dice, plat::SpriteRenderer>(
            [i](PieceEffect_Dice& view, plat::SpriteRenderer* target) -> plat::Result<> {
                view._outline[i] = plat::Ref<plat::SpriteRenderer>(*target);
                return {};
            });
    }
}

}  // namespace

// Fills the registry in dependency order: entity, animator entity and sprite entity first, then
// the fly-item and piece bases, then the helpers that derive from them. A new type belongs after
// its base, whether that base is added here or inside a helper called earlier.
void registerBattleTypes(plat::TypeRegistry& types) {
    types.add<BattleEntityBase>("BattleEntityBase");
    animatorFields<BattleAnimatorEntityBase>(
        types.add<BattleAnimatorEntityBase, BattleEntityBase>("BattleAnimatorEntityBase"));
    spriteFields<BattleSpriteEntityBase>(
        types.add<BattleSpriteEntityBase, BattleAnimatorEntityBase>("BattleSpriteEntityBase"));
    plat::TypeInfo& flyItem =
        types.add<BattlePiecesFlyItemBase, BattleSpriteEntityBase>("BattlePiecesFlyItemBase");
    // Two calls instead of flyItemFields, with the same result: _animator, _sprite, _shadeSprite
    // and _shadeAnimator.
    spriteFields<BattlePiecesFlyItemBase>(flyItem);
    shadeFields<BattlePiecesFlyItemBase>(flyItem);
    spriteFields<ChessBoardTileSprite>(
        types.add<ChessBoardTileSprite, BattleSpriteEntityBase>("ChessBoardTileSprite"));
    spriteFields<PieceMaskSprite>(types.add<PieceMaskSprite, BattleSpriteEntityBase>("PieceMaskSprite"));
    shadeFields<BattlePieceBase>(types.add<BattlePieceBase, BattleEntityBase>("BattlePieceBase"));
    plat::TypeInfo& pieceSprite = types.add<PieceSprite, BattlePieceBase>("PieceSprite");
    shadeFields<PieceSprite>(pieceSprite);
    // _sprite is registered singly here and on the neutral view because spriteFields would also
    // require an _animator member. These two derive from BattlePieceBase, outside the animator and
    // sprite entity chain.
    reference<PieceSprite, plat::SpriteRenderer>(pieceSprite, "_sprite", &PieceSprite::_sprite);
    plat::TypeInfo& neutral = types.add<NeutralPieceView, BattlePieceBase>("NeutralPieceView");
    reference<NeutralPieceView, plat::SpriteRenderer>(neutral, "_sprite", &NeutralPieceView::_sprite);
    registerPieceViews(types);
    // Must stay after registerPieceViews, which adds the NormalPieceBase and BasicNormalPiece that
    // these types name as bases.
    registerKindViews(types);
    registerCounterViews(types);
    registerElementViews(types);
    types.add<TouchManager>("TouchManager");
    // The battle scene's effect components, made by name from the scene.
    types.add<MatchBGMask>("MatchBGMask");
    types.add<ParticleShadowCamera>("ParticleShadowCamera");
    types.add<ShakeCameraRect>("ShakeCameraRect");
    // Can stand last: its types derive from nothing added above, and the one base it needs,
    // PiecesCollectMove, it adds itself.
    registerFlightTypes(types);
}

}  // namespace m3
