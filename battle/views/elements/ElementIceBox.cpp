/*
 * Shows an ice box as two spines, one behind the enclosed piece and one in front, that play the
 * same clips together. On init the view starts its breath loop, ties itself to the piece's view
 * and takes its resting layers; drop states then switch both layers as a pair. Clearing follows
 * the item's level: one step cracks the box, the last lets the piece go and despawns the view. The
 * control passes matches and taps straight to the view.
 */
#include "battle/views/elements/ElementIceBox.h"

#include "battle/BattleManager.h"
#include "battle/views/NormalPieceBase.h"
#include "battle/views/elements/ElementIceBoxControl.h"

#include "core/util/AnimationHelper.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Node.h"

#include "engine/blocks/Pieces.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemIceBox.h"

namespace m3 {

BattlePieceBase* ElementIceBoxControl::DoCreate(ItemBase* item) {
    // An item of another class gets no view, since attach() needs an ItemIceBox to find the
    // enclosed piece.
    if (dynamic_cast<ItemIceBox*>(item) == nullptr) return nullptr;
    return ElementKindControl::DoCreate(item);
}

void ElementIceBoxControl::Clear(const MsgItemMatch& msg) {
    if (msg.matchItem == nullptr) return;
    if (auto* view = dynamic_cast<ElementIceBox*>(ViewOf(msg.matchItem, "Msg_ItemMatch"))) {
        view->ReportElement("clear", "level=" + std::to_string(msg.matchItem->ItemLevel()));
        view->Clear(*msg.matchItem);
    }
}

void ElementIceBoxControl::OnClick(ItemBase* item) {
    if (item == nullptr) return;
    if (auto* view = dynamic_cast<ElementIceBox*>(ViewOf(item, "OnClick"))) {
        view->ReportElement("click", "");
        view->OnClick(*item);
    }
}

void ElementIceBox::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    _upSpine = remap(_upSpine);
    _upRenderer = remap(_upRenderer);
    _downSpine = remap(_downSpine);
    _downRenderer = remap(_downRenderer);
}

void ElementIceBox::OnCreate() {
    ElementPieceBase::OnCreate();
    for (plat::SkeletonAnimation* half : {_upSpine.get(), _downSpine.get()}) {
        if (half == nullptr) continue;
        // With no mix time, a clip change cuts over at once instead of blending from the previous
        // pose.
        AnimationHelper::SetDefaultMix(half, 0.0f);
        half->node().transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    }
}

// A straight fall gives -395 and -385, a slide -305 and -299, and other states return to -480 and
// -348. The back half stays below the front half in each pair.
ElementIceBox::Layers ElementIceBox::LayersFor(EDropState state) {
    switch (state) {
        case EDropState::DropState_IsMoveStraight: return kFalling;
        case EDropState::DropState_IsMoveSlant: return kSliding;
        default: return kRest;
    }
}

void ElementIceBox::applyLayers(Layers layers) {
    SetRendererSortingOrder(_downRenderer.get(), layers.down, true);
    SetRendererSortingOrder(_upRenderer.get(), layers.up, true);
    ReportElement("order", "down=" + std::to_string(layers.down) + " up=" + std::to_string(layers.up));
}

void ElementIceBox::SetSortingOrder() {
    applyLayers(kRest);
}

void ElementIceBox::SetSortingOrderOnDropStateChanged(EDropState state) {
    applyLayers(LayersFor(state));  // no landing sound of its own
}

// The completion is given to the back half alone, so it runs once for the pair and not once per
// half. A looping clip has no end to report, so the completion is dropped there.
void ElementIceBox::PlaySpine(std::string_view name, bool loop, Completion onComplete) {
    if (loop) {
        PlaySpineLoop(_upSpine.get(), name);
        PlaySpineLoop(_downSpine.get(), name);
        return;
    }
    PlaySpineOnce(_upSpine.get(), name, {});
    PlaySpineOnce(_downSpine.get(), name, std::move(onComplete));
}

void ElementIceBox::attach() {
    const auto* box = dynamic_cast<const ItemIceBox*>(_itemBase());
    BattleManager* battle = ViewContext().battle;
    const Pieces* piece = box != nullptr ? box->AttachPieces.get() : nullptr;
    if (piece == nullptr || battle == nullptr) return;
    if (auto* view = battle->GetElementObject<NormalPieceBase>(piece->ObjUUID())) {
        // The id is stored only when the piece's view was found, so detach() undoes just an
        // attachment that was really made. The piece's view is given the back spine to follow.
        pieceId_ = piece->ObjUUID();
        view->AttachIceBox(this, GetFollowSpine());
    }
}

void ElementIceBox::detach() {
    BattleManager* battle = ViewContext().battle;
    if (pieceId_ == 0 || battle == nullptr) return;
    if (auto* view = battle->GetElementObject<NormalPieceBase>(pieceId_)) view->DetachIceBox();
    pieceId_ = 0;
}

void ElementIceBox::HandleOnInitData(const ItemBase* item) {
    if (item == nullptr) return;
    PlaySpine("breath_" + std::to_string(item->ItemLevel()), true);
    attach();
    SetSortingOrder();
}

// The level is the one left after the hit, while the clip is named for the layer that breaks. With
// 1 left, "level_2" plays and then "breath_1" loops; with 0 left, "level_1" plays and then the
// view despawns. Other levels return before the particle.
void ElementIceBox::Clear(const ItemBase& item) {
    const std::int32_t level = item.ItemLevel();
    ShowItemLevel();
    if (level == 1) {
        PlayAudio("sfx_IceBox_Clear2");
        if (const Pieces* piece = ViewContext().director().piecesAtColumnRow(item.Column, item.Row)) {
            BattleManager* battle = ViewContext().battle;
            if (auto* special = battle != nullptr
                                    ? battle->GetElementObject<SpecialPieceBase>(piece->ObjUUID())
                                    : nullptr)
                special->PlayIdleAnimation();
        }
        PlaySpine("level_2", false,
                  Bound<ElementIceBox>(this, [](ElementIceBox& view) { view.PlaySpine("breath_1", true); }));
    } else if (level == 0) {
        PlayAudio("sfx_IceBox_Clear1");
        // The piece is let go before the breaking clip starts, so it need not wait for the box's
        // view to despawn.
        detach();
        PlaySpine("level_1", false,
                  Bound<ElementIceBox>(this, [](ElementIceBox& view) { view.Despawn(true); }));
    } else {
        return;
    }
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_IceBox), {}, true, 0.0f, true);
}

void ElementIceBox::OnClick(const ItemBase& item) {
    PlaySpine("feedback_" + std::to_string(item.ItemLevel()), false, {});
}

// With the id at zero, detach() does nothing until attach() has found a piece's view again.
void ElementIceBox::HandleOnResetData() {
    pieceId_ = 0;
}

}  // namespace m3
