/*
 * Registers the element views under their class names and binds template fields to the members
 * that hold nodes and components. The helpers at the top store one setter per field name in a
 * type's reference table; registerElementViews then adds each class with its parent and calls the
 * helpers on the returned TypeInfo. Nothing is resolved during registration: a setter does its
 * work later, when it is given a view and a JSON reference. Field names are plain strings, so the
 * compiler does not check that they match the member beside them or the templates.
 */
#include "battle/views/elements/ElementViewTypes.h"

#include "battle/views/elements/ElementBearBottomIce.h"
#include "battle/views/elements/ElementBearInHoney.h"
#include "battle/views/elements/ElementBlackCandy.h"
#include "battle/views/elements/ElementBowling.h"
#include "battle/views/elements/ElementButter.h"
#include "battle/views/elements/ElementCatNest.h"
#include "battle/views/elements/ElementCeramicTile.h"
#include "battle/views/elements/ElementChocolate.h"
#include "battle/views/elements/ElementChocolateMachine.h"
#include "battle/views/elements/ElementCollectionCreator.h"
#include "battle/views/elements/ElementCollectionHole.h"
#include "battle/views/elements/ElementColorStone.h"
#include "battle/views/elements/ElementCupHolder.h"
#include "battle/views/elements/ElementCupHolderBg.h"
#include "battle/views/elements/ElementCurtain.h"
#include "battle/views/elements/ElementDogFood.h"
#include "battle/views/elements/ElementDrill.h"
#include "battle/views/elements/ElementEgg.h"
#include "battle/views/elements/ElementFence.h"
#include "battle/views/elements/ElementFruitDish.h"
#include "battle/views/elements/ElementHardStone.h"
#include "battle/views/elements/ElementHoney.h"
#include "battle/views/elements/ElementIceBox.h"
#include "battle/views/elements/ElementIceBrick.h"
#include "battle/views/elements/ElementIceCake.h"
#include "battle/views/elements/ElementIceCrusher.h"
#include "battle/views/elements/ElementJam.h"
#include "battle/views/elements/ElementJellyCake.h"
#include "battle/views/elements/ElementLamp.h"
#include "battle/views/elements/ElementLevelSprite.h"
#include "battle/views/elements/ElementMailBox.h"
#include "battle/views/elements/ElementMarshmallow_Lump.h"
#include "battle/views/elements/ElementMarshmallow_Net.h"
#include "battle/views/elements/ElementMushroom.h"
#include "battle/views/elements/ElementPoppingCandy.h"
#include "battle/views/elements/ElementPotion.h"
#include "battle/views/elements/ElementSafeBox.h"
#include "battle/views/elements/ElementSnow.h"
#include "battle/views/elements/ElementTransmit.h"
#include "battle/views/elements/ElementVine.h"
#include "battle/views/elements/ElementWhiteChoc.h"

#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TemplateProps.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <string>

namespace m3 {
namespace {

// {"ref": PATH} to a component C on the node PATH names.
template <class T, class C>
void elementReference(plat::TypeInfo& info, const std::string& field, plat::Ref<C> T::*member) {
    // The setter is stored by field name, so binding the same name twice on one type leaves just
    // the later setter. The member pointer is captured by value because the lambda outlives this
    // call.
    info.properties().references[field] =
        plat::tp::refTo<T, C>([member](T& view, C* target) -> plat::Result<> {
            view.*member = plat::Ref<C>(*target);
            return {};
        });
}

// {"ref": PATH} to the node PATH names.
template <class T>
plat::PropertySetter nodeRef(std::function<void(T&, plat::Node&)> apply) {
    // Nodes need their own setter because refTo looks for a component, while here the node itself
    // is the target. The apply function is copied into the returned lambda, which runs long after
    // this call has ended.
    return
        [apply](plat::Component& c, const nlohmann::json& j, plat::TemplateContext& ctx) -> plat::Result<> {
            plat::Result<plat::Node*> n = plat::resolveRef(j, ctx);
            // A path that does not resolve passes its error on to the caller and leaves the view's
            // member as it was.
            if (!n) return plat::makeError(n.error());
            // The cast is unchecked, so a setter built for T may be stored only in the TypeInfo of
            // T or of a class derived from it.
            apply(static_cast<T&>(c), *n.value());
            return {};
        };
}

// This overload is the more specialised one for a Ref to a Node, so a call that names just the
// view class, such as elementReference<ElementCurtain>, selects it for a node member.
template <class T>
void elementReference(plat::TypeInfo& info, const std::string& field, plat::Ref<plat::Node> T::*member) {
    info.properties().references[field] =
        nodeRef<T>([member](T& view, plat::Node& target) { view.*member = plat::Ref<plat::Node>(target); });
}

// Used for arrays of nodes: an array of three under "_potionPosList" would give the keys
// _potionPosList_0, _potionPosList_1 and _potionPosList_2. N is deduced from the member, so a
// change of the array's size changes the set of keys with it.
template <class T, std::size_t N>
void references(plat::TypeInfo& info, const std::string& field,
                std::array<plat::Ref<plat::Node>, N> T::*member) {
    for (std::size_t i = 0; i < N; ++i) {
        // The index is captured by value, so each setter keeps its own slot after the loop has
        // moved on. It stays below N, which keeps the array access in range.
        info.properties().references[field + "_" + std::to_string(i)] = nodeRef<T>(
            [member, i](T& view, plat::Node& target) { (view.*member)[i] = plat::Ref<plat::Node>(target); });
    }
}

// field_0 .. field_{N-1} into an array of references.
template <class T, class C, std::size_t N>
void references(plat::TypeInfo& info, const std::string& field, std::array<plat::Ref<C>, N> T::*member) {
    // Calls that pass a component type as the second template argument can only mean this
    // overload, since the node version expects a number there. The array must be declared in T
    // itself: with N still to be deduced, a pointer to a base class's member would not match.
    for (std::size_t i = 0; i < N; ++i) {
        // Each slot is a separate field with its own setter, so setting one leaves the other slots
        // untouched.
        info.properties().references[field + "_" + std::to_string(i)] =
            plat::tp::refTo<T, C>([member, i](T& view, C* target) -> plat::Result<> {
                (view.*member)[i] = plat::Ref<C>(*target);
                return {};
            });
    }
}

// Binds the shade pair for classes that have both members. A class lacking either one fails to
// compile here rather than failing when a template loads.
template <class T>
void shade(plat::TypeInfo& info) {
    elementReference<T, plat::SpriteRenderer>(info, "_shadeSprite", &T::_shadeSprite);
    elementReference<T, plat::Animator>(info, "_shadeAnimator", &T::_shadeAnimator);
}

// Adds the spine pair on top of the shade pair, four fields in total. It fits only classes that
// use exactly these member names; views with other names, or without the shade, bind their fields
// one by one below.
template <class T>
void spine(plat::TypeInfo& info) {
    shade<T>(info);
    elementReference<T, plat::SkeletonAnimation>(info, "_spine", &T::_spine);
    elementReference<T, plat::MeshRenderer>(info, "_spineRenderer", &T::_spineRenderer);
}

}  // namespace

// The returned TypeInfo references are each finished with before the next add, so nothing here
// relies on an earlier reference while the registry grows. Keep that pattern when adding a view.
void registerElementViews(plat::TypeRegistry& types) {
    // The three shared bases come first, ahead of the classes that name them as parent. They bind
    // no fields here, which is why each sprite view below binds its own _sprite and each
    // single-spine view calls spine.
    types.add<ElementPieceBase, BattlePieceBase>("ElementPieceBase");
    types.add<ElementSignleSpineBase, ElementPieceBase>("ElementSignleSpineBase");
    types.add<ElementSignleSpriteBase, ElementPieceBase>("ElementSignleSpriteBase");

    plat::TypeInfo& candy = types.add<ElementBlackCandy, ElementPieceBase>("ElementBlackCandy");
    // The spine helper does not fit because this class calls its mesh renderer _renderer, so the
    // shade pair is shared and the other two fields are bound by hand.
    shade<ElementBlackCandy>(candy);
    elementReference<ElementBlackCandy, plat::SkeletonAnimation>(candy, "_spine", &ElementBlackCandy::_spine);
    elementReference<ElementBlackCandy, plat::MeshRenderer>(candy, "_renderer",
                                                            &ElementBlackCandy::_renderer);

    plat::TypeInfo& bear = types.add<ElementBearBottomIce, ElementPieceBase>("ElementBearBottomIce");
    shade<ElementBearBottomIce>(bear);
    // This animator is separate from the _shadeAnimator that shade has just bound; both keys have
    // to keep their own names.
    elementReference<ElementBearBottomIce, plat::Animator>(bear, "_animator",
                                                           &ElementBearBottomIce::_animator);
    // Despite the plural names, _bearSprites and _lightSprites are single references, so their
    // keys carry no index.
    elementReference<ElementBearBottomIce, plat::SpriteRenderer>(bear, "_bearSprites",
                                                                 &ElementBearBottomIce::_bearSprites);
    elementReference<ElementBearBottomIce, plat::SpriteRenderer>(bear, "_lightSprites",
                                                                 &ElementBearBottomIce::_lightSprites);

    plat::TypeInfo& honey = types.add<ElementBearInHoney, ElementSignleSpriteBase>("ElementBearInHoney");
    // The one view here that has ElementSignleSpriteBase as parent and a shade as well, so it
    // needs both the shade pair and its own _sprite.
    shade<ElementBearInHoney>(honey);
    elementReference<ElementBearInHoney, plat::SpriteRenderer>(honey, "_sprite",
                                                               &ElementBearInHoney::_sprite);

    plat::TypeInfo& bowling = types.add<ElementBowling, ElementPieceBase>("ElementBowling");
    // Two skeletons, one behind and one in front, each with its own renderer. Skeleton and
    // renderer are bound as separate fields, so a template has to name both for each layer.
    elementReference<ElementBowling, plat::SkeletonAnimation>(bowling, "_background",
                                                              &ElementBowling::_background);
    elementReference<ElementBowling, plat::MeshRenderer>(bowling, "_backgroundRenderer",
                                                         &ElementBowling::_backgroundRenderer);
    elementReference<ElementBowling, plat::SkeletonAnimation>(bowling, "_frontground",
                                                              &ElementBowling::_frontground);
    elementReference<ElementBowling, plat::MeshRenderer>(bowling, "_frontgroundRenderer",
                                                         &ElementBowling::_frontgroundRenderer);
    // The three arrays are bound independently and their sizes are deduced one by one; nothing at
    // this point makes them equal in length.
    references<ElementBowling, plat::MeshRenderer>(bowling, "_bottleRenderers",
                                                   &ElementBowling::_bottleRenderers);
    references<ElementBowling, plat::SkeletonAnimation>(bowling, "_bowlingList",
                                                        &ElementBowling::_bowlingList);
    // With no component type given, this picks the node version: the slots hold plain nodes, under
    // _bowlingPosList_0 and upwards.
    references<ElementBowling>(bowling, "_bowlingPosList", &ElementBowling::_bowlingPosList);

    // No field is bound for this view here, so the returned TypeInfo is not kept.
    types.add<ElementButter, ElementPieceBase>("ElementButter");

    // When spine covers all the fields to bind, the result of add goes straight into it and needs
    // no local name.
    spine<ElementCatNest>(types.add<ElementCatNest, ElementSignleSpineBase>("ElementCatNest"));

    plat::TypeInfo& tile = types.add<ElementCeramicTile, ElementSignleSpriteBase>("ElementCeramicTile");
    elementReference<ElementCeramicTile, plat::SpriteRenderer>(tile, "_sprite", &ElementCeramicTile::_sprite);

    spine<ElementChocolate>(types.add<ElementChocolate, ElementSignleSpineBase>("ElementChocolate"));

    plat::TypeInfo& machine = types.add<ElementChocolateMachine, ElementPieceBase>("ElementChocolateMachine");
    // Indexed keys and a plain key can share a type: _sprites_0 and upwards stand beside
    // _animator.
    references<ElementChocolateMachine, plat::SpriteRenderer>(machine, "_sprites",
                                                              &ElementChocolateMachine::_sprites);
    elementReference<ElementChocolateMachine, plat::Animator>(machine, "_animator",
                                                              &ElementChocolateMachine::_animator);

    plat::TypeInfo& creator =
        types.add<ElementCollectionCreator, ElementSignleSpineBase>("ElementCollectionCreator");
    // The four shared fields come from spine, and the lamp renderers are added to the same entry
    // under _lampRenderers_0 and upwards.
    spine<ElementCollectionCreator>(creator);
    references<ElementCollectionCreator, plat::SpriteRenderer>(creator, "_lampRenderers",
                                                               &ElementCollectionCreator::_lampRenderers);

    plat::TypeInfo& hole = types.add<ElementCollectionHole, ElementPieceBase>("ElementCollectionHole");
    // The _1 and _2 are part of two separate members' names. They do not come from references,
    // which would start counting at _0, so turning these members into an array would change the
    // template keys.
    elementReference<ElementCollectionHole, plat::MeshRenderer>(hole, "_spineRenderer_1",
                                                                &ElementCollectionHole::_spineRenderer_1);
    elementReference<ElementCollectionHole, plat::MeshRenderer>(hole, "_spineRenderer_2",
                                                                &ElementCollectionHole::_spineRenderer_2);

    plat::TypeInfo& stone = types.add<ElementColorStone, ElementPieceBase>("ElementColorStone");
    // Shade and stone each have a sprite and an animator, giving four fields: _shadeSprite,
    // _shadeAnimator, _stoneSprite and _animator.
    shade<ElementColorStone>(stone);
    elementReference<ElementColorStone, plat::SpriteRenderer>(stone, "_stoneSprite",
                                                              &ElementColorStone::_stoneSprite);
    elementReference<ElementColorStone, plat::Animator>(stone, "_animator", &ElementColorStone::_animator);

    plat::TypeInfo& cup = types.add<ElementCupHolder, ElementPieceBase>("ElementCupHolder");
    references<ElementCupHolder, plat::SpriteRenderer>(cup, "_sprites", &ElementCupHolder::_sprites);
    elementReference<ElementCupHolder, plat::Animator>(cup, "_animator", &ElementCupHolder::_animator);

    plat::TypeInfo& tray = types.add<ElementCupHolderBg, ElementPieceBase>("ElementCupHolderBg");
    elementReference<ElementCupHolderBg, plat::Animator>(tray, "_animator", &ElementCupHolderBg::_animator);
    // A plain node is bound here, and the key has no leading underscore. It has to be spelled the
    // same way in the template.
    elementReference<ElementCupHolderBg>(tray, "MountPoint", &ElementCupHolderBg::MountPoint);

    plat::TypeInfo& curtain = types.add<ElementCurtain, ElementPieceBase>("ElementCurtain");
    elementReference<ElementCurtain, plat::SpriteRenderer>(curtain, "_bg_Back", &ElementCurtain::_bg_Back);
    // Of the spine only the parent node is bound, with no skeleton or mesh renderer field. The
    // canvas and the text are two further components, each with its own reference.
    elementReference<ElementCurtain>(curtain, "_spineParent", &ElementCurtain::_spineParent);
    elementReference<ElementCurtain, plat::Canvas>(curtain, "_numCanvas", &ElementCurtain::_numCanvas);
    elementReference<ElementCurtain, plat::Text>(curtain, "_countText", &ElementCurtain::_countText);
    plat::TypeInfo& jam = types.add<ElementJam, ElementSignleSpriteBase>("ElementJam");
    elementReference<ElementJam, plat::SpriteRenderer>(jam, "_sprite", &ElementJam::_sprite);
    spine<ElementWhiteChoc>(types.add<ElementWhiteChoc, ElementSignleSpineBase>("ElementWhiteChoc"));
    spine<ElementMarshmallow_Lump>(
        types.add<ElementMarshmallow_Lump, ElementSignleSpineBase>("ElementMarshmallow_Lump"));
    spine<ElementMarshmallow_Net>(
        types.add<ElementMarshmallow_Net, ElementSignleSpineBase>("ElementMarshmallow_Net"));

    plat::TypeInfo& drill = types.add<ElementDrill, ElementSignleSpineBase>("ElementDrill");
    // Spine gives four fields and the counter's canvas and text two more, so this view has six in
    // all.
    spine<ElementDrill>(drill);
    elementReference<ElementDrill, plat::Canvas>(drill, "_numCanvas", &ElementDrill::_numCanvas);
    elementReference<ElementDrill, plat::Text>(drill, "_countText", &ElementDrill::_countText);
    plat::TypeInfo& fence = types.add<ElementFence, ElementPieceBase>("ElementFence");
    elementReference<ElementFence, plat::SpriteRenderer>(fence, "_sprite", &ElementFence::_sprite);
    // ElementTransmit plays the door's clip on _animator and sets the sorting order on _sprite, so
    // both depend on these two bindings.
    plat::TypeInfo& door = types.add<ElementTransmit, ElementPieceBase>("ElementTransmit");
    elementReference<ElementTransmit, plat::SpriteRenderer>(door, "_sprite", &ElementTransmit::_sprite);
    elementReference<ElementTransmit, plat::Animator>(door, "_animator", &ElementTransmit::_animator);

    plat::TypeInfo& crusher = types.add<ElementIceCrusher, ElementPieceBase>("ElementIceCrusher");
    // Skeletons and renderers sit in parallel arrays with different key stems, _spineList_0 beside
    // _spineRenderList_0. The two ice sprites below are single members whose names happen to end
    // in a number.
    references<ElementIceCrusher, plat::SkeletonAnimation>(crusher, "_spineList",
                                                           &ElementIceCrusher::_spineList);
    references<ElementIceCrusher, plat::MeshRenderer>(crusher, "_spineRenderList",
                                                      &ElementIceCrusher::_spineRenderList);
    elementReference<ElementIceCrusher, plat::SpriteRenderer>(crusher, "_iceSprite_1",
                                                              &ElementIceCrusher::_iceSprite_1);
    elementReference<ElementIceCrusher, plat::SpriteRenderer>(crusher, "_iceSprite_2",
                                                              &ElementIceCrusher::_iceSprite_2);

    plat::TypeInfo& cake = types.add<ElementJellyCake, ElementPieceBase>("ElementJellyCake");
    elementReference<ElementJellyCake, plat::Animator>(cake, "_bgAnimator", &ElementJellyCake::_bgAnimator);
    // The parent of the pieces is bound as a node, while the sprites themselves are bound one by
    // one through their array.
    elementReference<ElementJellyCake>(cake, "_piecesParent", &ElementJellyCake::_piecesParent);
    references<ElementJellyCake, plat::SpriteRenderer>(cake, "_sprites", &ElementJellyCake::_sprites);
    // The two spine fields are bound by hand because the spine helper would also bind a shade
    // pair, which this view does not register.
    elementReference<ElementJellyCake, plat::SkeletonAnimation>(cake, "_spine", &ElementJellyCake::_spine);
    elementReference<ElementJellyCake, plat::MeshRenderer>(cake, "_spineRenderer",
                                                           &ElementJellyCake::_spineRenderer);

    plat::TypeInfo& potion = types.add<ElementPotion, ElementPieceBase>("ElementPotion");
    // Laid out like the bowling view, with renderers, skeletons and position nodes in three
    // separate arrays, but with a background skeleton only and no front one.
    references<ElementPotion, plat::MeshRenderer>(potion, "_bottleRenderers",
                                                  &ElementPotion::_bottleRenderers);
    elementReference<ElementPotion, plat::SkeletonAnimation>(potion, "_background",
                                                             &ElementPotion::_background);
    elementReference<ElementPotion, plat::MeshRenderer>(potion, "_backgroundRenderer",
                                                        &ElementPotion::_backgroundRenderer);
    references<ElementPotion, plat::SkeletonAnimation>(potion, "_potionList", &ElementPotion::_potionList);
    references<ElementPotion>(potion, "_potionPosList", &ElementPotion::_potionPosList);
    spine<ElementSafeBox>(types.add<ElementSafeBox, ElementSignleSpineBase>("ElementSafeBox"));

    plat::TypeInfo& egg = types.add<ElementEgg, ElementSignleSpineBase>("ElementEgg");
    spine<ElementEgg>(egg);
    // One field beyond the four from spine, so the egg binds five.
    elementReference<ElementEgg, plat::SpriteRenderer>(egg, "_frost", &ElementEgg::_frost);
    plat::TypeInfo& box = types.add<ElementIceBox, ElementPieceBase>("ElementIceBox");
    // The upper and lower halves each have a skeleton and a renderer under their own names, so the
    // spine helper cannot serve either half.
    elementReference<ElementIceBox, plat::SkeletonAnimation>(box, "_upSpine", &ElementIceBox::_upSpine);
    elementReference<ElementIceBox, plat::MeshRenderer>(box, "_upRenderer", &ElementIceBox::_upRenderer);
    elementReference<ElementIceBox, plat::SkeletonAnimation>(box, "_downSpine", &ElementIceBox::_downSpine);
    elementReference<ElementIceBox, plat::MeshRenderer>(box, "_downRenderer", &ElementIceBox::_downRenderer);

    spine<ElementHardStone>(types.add<ElementHardStone, ElementSignleSpineBase>("ElementHardStone"));
    // The local is called honeyCell because honey already stands for ElementBearInHoney's entry in
    // this function; iceCake below avoids cake for the same reason.
    plat::TypeInfo& honeyCell = types.add<ElementHoney, ElementPieceBase>("ElementHoney");
    elementReference<ElementHoney, plat::SpriteRenderer>(honeyCell, "_sprite", &ElementHoney::_sprite);
    plat::TypeInfo& brick = types.add<ElementIceBrick, ElementSignleSpriteBase>("ElementIceBrick");
    elementReference<ElementIceBrick, plat::SpriteRenderer>(brick, "_sprite", &ElementIceBrick::_sprite);
    plat::TypeInfo& iceCake = types.add<ElementIceCake, ElementSignleSpriteBase>("ElementIceCake");
    elementReference<ElementIceCake, plat::SpriteRenderer>(iceCake, "_sprite", &ElementIceCake::_sprite);
    spine<ElementMushroom>(types.add<ElementMushroom, ElementSignleSpineBase>("ElementMushroom"));
    plat::TypeInfo& snow = types.add<ElementSnow, ElementPieceBase>("ElementSnow");
    elementReference<ElementSnow, plat::SpriteRenderer>(snow, "_sprite", &ElementSnow::_sprite);
    plat::TypeInfo& vine = types.add<ElementVine, ElementSignleSpriteBase>("ElementVine");
    // ElementVine declares no _sprite of its own, so this is a pointer to an inherited member. It
    // converts to a member of ElementVine only because both template arguments are written out;
    // left to deduction, the call would not compile.
    elementReference<ElementVine, plat::SpriteRenderer>(vine, "_sprite", &ElementVine::_sprite);
    plat::TypeInfo& dogFood = types.add<ElementDogFood, ElementSignleSpineBase>("ElementDogFood");
    spine<ElementDogFood>(dogFood);
    plat::TypeInfo& dish = types.add<ElementFruitDish, ElementPieceBase>("ElementFruitDish");
    // The shade's animator and the dish's own _animator are separate fields, and _content is a
    // node rather than a component.
    shade<ElementFruitDish>(dish);
    elementReference<ElementFruitDish, plat::SpriteRenderer>(dish, "_background",
                                                             &ElementFruitDish::_background);
    elementReference<ElementFruitDish, plat::SpriteRenderer>(dish, "_front", &ElementFruitDish::_front);
    references<ElementFruitDish, plat::SpriteRenderer>(dish, "_itemRenderers",
                                                       &ElementFruitDish::_itemRenderers);
    elementReference<ElementFruitDish>(dish, "_content", &ElementFruitDish::_content);
    elementReference<ElementFruitDish, plat::Animator>(dish, "_animator", &ElementFruitDish::_animator);
    spine<ElementLamp>(types.add<ElementLamp, ElementSignleSpineBase>("ElementLamp"));
    plat::TypeInfo& levelSprite =
        types.add<ElementLevelSprite, ElementSignleSpriteBase>("ElementLevelSprite");
    elementReference<ElementLevelSprite, plat::SpriteRenderer>(levelSprite, "_sprite",
                                                               &ElementLevelSprite::_sprite);
    // A new view with a single spine and the usual member names needs just one such line, plus its
    // header above.
    spine<ElementMailBox>(types.add<ElementMailBox, ElementSignleSpineBase>("ElementMailBox"));
    spine<ElementPoppingCandy>(types.add<ElementPoppingCandy, ElementSignleSpineBase>("ElementPoppingCandy"));
}

}  // namespace m3
