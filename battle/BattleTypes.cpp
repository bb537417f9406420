#include "battle/BattleTypes.h"

#include "battle/TouchManager.h"
#include "battle/views/BattleAnimatorEntityBase.h"
#include "battle/views/BattleEntityBase.h"
#include "battle/views/BattlePieceBase.h"
#include "battle/views/BattlePiecesFlyItemBase.h"
#include "battle/views/BattleSpriteEntityBase.h"
#include "battle/views/ChessBoardTileSprite.h"
#include "battle/views/NeutralPieceView.h"
#include "battle/views/PieceMaskSprite.h"
#include "battle/views/PieceSprite.h"

#include "ui/effects/MatchBGMask.h"
#include "ui/effects/ParticleShadowCamera.h"

#include "platform/anim/Animator.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/TemplateProps.h"

namespace m3 {
namespace {

// A template reference "field": {"ref": PATH} to a component C on the node PATH names.
template <class T, class C>
void reference(plat::TypeInfo& info, const char* field, plat::Ref<C> T::*member) {
    info.properties().references[field] =
        plat::tp::refTo<T, C>([member](T& view, C* target) -> plat::Result<> {
            view.*member = plat::Ref<C>(*target);
            return {};
        });
}

template <class T>
void animatorFields(plat::TypeInfo& info) {
    reference<T, plat::Animator>(info, "_animator", &T::_animator);
}

template <class T>
void spriteFields(plat::TypeInfo& info) {
    animatorFields<T>(info);
    reference<T, plat::SpriteRenderer>(info, "_sprite", &T::_sprite);
}

template <class T>
void shadeFields(plat::TypeInfo& info) {
    reference<T, plat::SpriteRenderer>(info, "_shadeSprite", &T::_shadeSprite);
    reference<T, plat::Animator>(info, "_shadeAnimator", &T::_shadeAnimator);
}

}  // namespace

void registerBattleTypes(plat::TypeRegistry& types) {
    types.add<BattleEntityBase>("BattleEntityBase");
    animatorFields<BattleAnimatorEntityBase>(
        types.add<BattleAnimatorEntityBase, BattleEntityBase>("BattleAnimatorEntityBase"));
    spriteFields<BattleSpriteEntityBase>(
        types.add<BattleSpriteEntityBase, BattleAnimatorEntityBase>("BattleSpriteEntityBase"));
    plat::TypeInfo& flyItem =
        types.add<BattlePiecesFlyItemBase, BattleSpriteEntityBase>("BattlePiecesFlyItemBase");
    spriteFields<BattlePiecesFlyItemBase>(flyItem);
    shadeFields<BattlePiecesFlyItemBase>(flyItem);
    spriteFields<ChessBoardTileSprite>(
        types.add<ChessBoardTileSprite, BattleSpriteEntityBase>("ChessBoardTileSprite"));
    spriteFields<PieceMaskSprite>(types.add<PieceMaskSprite, BattleSpriteEntityBase>("PieceMaskSprite"));
    shadeFields<BattlePieceBase>(types.add<BattlePieceBase, BattleEntityBase>("BattlePieceBase"));
    plat::TypeInfo& pieceSprite = types.add<PieceSprite, BattlePieceBase>("PieceSprite");
    shadeFields<PieceSprite>(pieceSprite);
    reference<PieceSprite, plat::SpriteRenderer>(pieceSprite, "_sprite", &PieceSprite::_sprite);
    plat::TypeInfo& neutral = types.add<NeutralPieceView, BattlePieceBase>("NeutralPieceView");
    reference<NeutralPieceView, plat::SpriteRenderer>(neutral, "_sprite", &NeutralPieceView::_sprite);
    types.add<TouchManager>("TouchManager");
    // The battle scene's effect components, made by name from the scene.
    types.add<MatchBGMask>("MatchBGMask");
    types.add<ParticleShadowCamera>("ParticleShadowCamera");
}

}  // namespace m3
