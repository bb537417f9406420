/*
 * Turns each hit on a four-cell cake into one lost piece on a single shared view. The control
 * finds that view through the cake's real part but hands it the cell that was hit, because that
 * cell's corner and level choose the piece. Clear hides the piece and plays its clip on a skeleton
 * that is otherwise hidden; Bomb replaces the plate with a last clip and gives the view up when
 * that ends. HandleOnResetData undoes both, so a reused view starts whole.
 */
#include "battle/views/elements/ElementJellyCake.h"

#include "battle/BattleHelper.h"
#include "battle/effects/MatchEffectSteps.h"
#include "battle/views/elements/ElementJellyCakeControl.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Node.h"

#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/items/ItemJellyCake.h"

#include <string>
#include <vector>

namespace m3 {

void ElementJellyCakeControl::Clear(const MsgItemMatch& msg) {
    if (msg.matchItem == nullptr) return;
    if (auto* view = dynamic_cast<ElementJellyCake*>(ViewOf(msg.matchItem, "Msg_ItemMatch"))) {
        view->ReportElement("clear", "level=" + std::to_string(msg.matchItem->ItemLevel()));
        // The hit cell goes in, not the real part: with the real part, every bite would read the
        // same corner.
        view->Clear(*msg.matchItem);
    }
}

void ElementJellyCakeControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_JellyCakeBombStart) return;
    const auto* bomb = dynamic_cast<const MsgJellyCakeBombStart*>(&msg);
    if (bomb == nullptr || bomb->realityJellyCake == nullptr) return;
    if (auto* view =
            dynamic_cast<ElementJellyCake*>(ViewOf(bomb->realityJellyCake, "Msg_JellyCakeBombStart")))
        view->Bomb();
}

// Each Ref field declared by this class goes through remap, after the base has done its own; a new
// Ref field needs its line here too.
void ElementJellyCake::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    _bgAnimator = remap(_bgAnimator);
    _piecesParent = remap(_piecesParent);
    for (auto& s : _sprites) s = remap(s);
    _spine = remap(_spine);
    _spineRenderer = remap(_spineRenderer);
}

void ElementJellyCake::OnCreate() {
    ElementPieceBase::OnCreate();
    // With a mix time of zero a clip starts at once, without blending out of the one played before
    // it.
    AnimationHelper::SetDefaultMix(_spine.get(), 0.0f);
}

// Each corner owns two neighbouring numbers, and the level picks between them: left top gives 2
// while the cell has a level left and 3 at level 0. The result stays within 0 to 7; an unknown
// corner gives 0 at any level.
std::int32_t ElementJellyCake::GetIndex(std::int32_t corner, std::int32_t level) {
    std::int32_t index = 0;
    switch (static_cast<SquareCornerTypeEnum>(corner)) {
        case SquareCornerTypeEnum::SquareCorner_RightTop: index = 0; break;
        case SquareCornerTypeEnum::SquareCorner_LeftTop: index = 2; break;
        case SquareCornerTypeEnum::SquareCorner_LeftBottom: index = 4; break;
        case SquareCornerTypeEnum::SquareCorner_RightBottom: index = 6; break;
        default: return 0;
    }
    return level == 0 ? index + 1 : index;
}

void ElementJellyCake::HandleOnInitData(const ItemBase* item) {
    if (item == nullptr) return;
    if (plat::SkeletonAnimation* spine = _spine.get()) spine->node().setActive(false);
    SetRendererSortingOrder(_spineRenderer.get(), kSpineLayer, true);
    const EngineContext* context = EngineContext::tryCurrent();
    const float w = (context != nullptr ? context->config().Cof_TileWidth : 0.71f) / 2.0f;
    const float h = (context != nullptr ? context->config().Cof_TileHeight : 0.71f) / 2.0f;
    const plat::Vec3 cell = BattleHelper::GetPos(item->Column, item->Row, 0.0f);
    // The view is bound to one cell but drawn over four, so it is shifted by half a tile on each
    // axis: 0.355 with tiles of 0.71.
    SetLocalPosition(cell.x + w, cell.y - h, 0.0f);
    std::vector<plat::Renderer*> sprites;
    for (const auto& s : _sprites) sprites.push_back(s.get());
    SetRendererSortingOrder(sprites, kLayer, true);
}

void ElementJellyCake::Clear(const ItemBase& cell) {
    const auto* part = dynamic_cast<const ItemMultiLink*>(&cell);
    const std::int32_t corner = part != nullptr ? static_cast<std::int32_t>(part->CornerType) : 0;
    const std::int32_t index = GetIndex(corner, cell.ItemLevel());
    LogUtil::Log("GetIndex---" + std::to_string(corner) + "--" + std::to_string(cell.ItemLevel()) + "--" +
                 std::to_string(index));
    if (plat::Node* parent = _piecesParent.get()) {
        // The children of _piecesParent must stand in GetIndex's order. An index past the last
        // child hides nothing, and the clip below still plays.
        if (index < static_cast<std::int32_t>(parent->childCount()))
            parent->child(static_cast<std::size_t>(index)).setActive(false);
    }
    ReportElement("piece", "index=" + std::to_string(index));
    ShowItemLevel();
    PlayState(_bgAnimator.get(), "Jellybomb_Anim");
    if (plat::SkeletonAnimation* spine = _spine.get()) spine->node().setActive(true);
    // Clip names count from 1 and children from 0, so piece 3 plays cake_4. The skeleton's node is
    // hidden again when the clip ends.
    PlaySpineOnce(_spine.get(), "cake_" + std::to_string(index + 1),
                  Bound<ElementJellyCake>(this, [](ElementJellyCake& view) {
                      if (plat::SkeletonAnimation* s = view._spine.get()) s->node().setActive(false);
                  }));
    PlayAudio("sfx_jellyBombSingleMatch");
}

void ElementJellyCake::Bomb() {
    PlayAudio("sfx_JellyBombFinal");
    if (plat::Animator* plate = _bgAnimator.get()) plate->node().setActive(false);
    if (plat::SkeletonAnimation* spine = _spine.get()) spine->node().setActive(true);
    // The view leaves only when this clip ends, since despawning it at once would take the clip
    // away with it.
    PlaySpineOnce(_spine.get(), "dish",
                  Bound<ElementJellyCake>(this, [](ElementJellyCake& view) { view.Despawn(true); }));
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_JellyCakeBomb), {}, true, 0.0f, true);
    match_effects::VibrateFor(kBombVibrateSeconds);  // the device's handler, when there is one
}

void ElementJellyCake::HandleOnResetData() {
    // Clear switched pieces off one by one and Bomb switched the plate off; both must come back
    // before the view serves another cake.
    if (plat::Node* parent = _piecesParent.get())
        for (std::size_t i = 0; i < parent->childCount(); ++i) parent->child(i).setActive(true);
    if (plat::SkeletonAnimation* spine = _spine.get()) spine->node().setActive(false);
    if (plat::Animator* plate = _bgAnimator.get()) {
        plate->setEnabled(false);
        plate->node().setActive(true);
        ResetTransformInfo(plate->node(), {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 0.0f}, false);
    }
}

}  // namespace m3
