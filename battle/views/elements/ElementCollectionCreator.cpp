/*
 * Shows a machine that sends out collectables, and routes each production message to the view of
 * the machine that made it. A production flies a sprite to the target cell, and the piece's view
 * there changes only when the sprite lands. Meanwhile the machine plays a spine, refuses clicks
 * and redraws its lamps from the number still to be made. When that number reaches zero the view
 * despawns at the end of its last spine; otherwise it refreshes from its item.
 */
#include "battle/views/elements/ElementCollectionCreator.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/views/FishFlySprites.h"
#include "battle/views/elements/ElementCollectionCreatorControl.h"

#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"

#include "engine/blocks/Pieces.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemCollectionCreator.h"

#include <string>
#include <vector>

namespace m3 {
namespace {

// Gives 0 for a null item or one of another kind, because the cast then yields null.
// CreateCollection treats that 0 as the machine's last production.
std::int32_t remaining(const ItemBase* item) {
    const auto* creator = dynamic_cast<const ItemCollectionCreator*>(item);
    return creator != nullptr ? creator->getRemainCollectionCreateNum() : 0;
}

}  // namespace

void ElementCollectionCreatorControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_ItemCollectionCreate) return;
    const auto* create = dynamic_cast<const MsgCollectionCreate*>(&msg);
    if (create == nullptr) return;
    if (auto* view =
            dynamic_cast<ElementCollectionCreator*>(ViewOf(create->itemCC, "Msg_ItemCollectionCreate")))
        view->CreateCollection(*create);
}

// Passes each lamp reference through the remap after the base has done its own, so a cloned view
// drives its own lamps. A reference field added to the class needs a line here too.
void ElementCollectionCreator::remapReferences(const plat::RefRemap& remap) {
    ElementSignleSpineBase::remapReferences(remap);
    for (auto& lamp : _lampRenderers) lamp = remap(lamp);
}

// Only LoadPos uses the argument. The lamps and the spine read _itemBase(), so the stored item has
// to be in place before this runs.
void ElementCollectionCreator::HandleOnInitData(const ItemBase* item) {
    if (item != nullptr) LoadPos(*item);
    LoadLampInfo();
    LoadBreathState();
}

// Shifts the view half a tile right and half a tile down from its item's cell, to the middle of
// the four cells it covers. With no engine context the tile counts as 0.71, a shift of 0.355 each
// way.
void ElementCollectionCreator::LoadPos(const ItemBase& item) {
    const EngineContext* context = EngineContext::tryCurrent();
    const float w = context != nullptr ? context->config().Cof_TileWidth : 0.71f;
    const float h = context != nullptr ? context->config().Cof_TileHeight : 0.71f;
    const plat::Vec3 at = BattleHelper::GetPos(item.Column, item.Row, 0.0f);
    SetLocalPosition(at.x + w / 2, at.y - h / 2, 0.0f);
}

// Lights the first n lamps and puts out the rest: with 3 left, lamps 0 to 2 are on and lamp 3 is
// off. It sets both states on each call, so it can be repeated after any change.
void ElementCollectionCreator::LoadLampInfo() {
    std::int32_t n = remaining(_itemBase());
    if (LogUtil::CanShowLog())
        LogUtil::Log("ElementCollectionCreator--LoadLampInfo,remainCount = " + std::to_string(n));
    if (n > static_cast<std::int32_t>(kLamps)) {
        LogUtil::LogWarning("ElementCollectionCreator: " + std::to_string(n) + " collectables left, " +
                            std::to_string(kLamps) + " lamps shown");
        n = static_cast<std::int32_t>(kLamps);
    }
    for (std::size_t i = 0; i < kLamps; ++i) {
        if (plat::SpriteRenderer* lamp = _lampRenderers[i].get())
            lamp->node().setActive(static_cast<std::int32_t>(i) < n);
    }
}

// Reads the lamps themselves and not the item, so the result is the number after capping, at most
// kLamps.
std::int32_t ElementCollectionCreator::ShownLamps() const {
    std::int32_t shown = 0;
    for (const auto& lamp : _lampRenderers)
        if (lamp.get() != nullptr && lamp.get()->node().activeSelf()) ++shown;
    return shown;
}

// Picks the resting spine by the item's level, such as level_3, and falls back to level_1 without
// an item.
void ElementCollectionCreator::LoadBreathState() {
    const ItemBase* item = _itemBase();
    PlaySpine("level_" + std::to_string(item != nullptr ? item->ItemLevel() : 1), false, {});
}

// The lamps get their own layer, one above the machine's, so they are not hidden behind its body.
void ElementCollectionCreator::OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    ElementSignleSpineBase::OnSetSortingOrder(sortingOrder, multiplication);
    std::vector<plat::Renderer*> lamps;
    for (const auto& lamp : _lampRenderers) lamps.push_back(lamp.get());
    SetRendererSortingOrder(lamps, kLampLayer, true);
}

void ElementCollectionCreator::CreateCollection(const MsgCollectionCreate& msg) {
    if (msg.targetPieces != nullptr) {
        // The piece's view is made where the sprite lands only while the engine still holds that
        // piece at that cell.
        const PiecesRef piece(msg.targetPieces);
        // Copied now because the landing callback may run after the message is gone. They are
        // compared with the live piece then: one that went from column 3 to column 4 during the
        // flight is left alone.
        const std::int32_t column = msg.targetPieces->Column;
        const std::int32_t row = msg.targetPieces->Row;
        const bool isNew = msg.isPiecesNewCreate;
        FlyPiece(*msg.targetPieces, [piece, column, row, isNew, context = SharedViewContext()] {
            Pieces* live = piece.get();
            BattleManager* battle = context->battle;
            if (live == nullptr || battle == nullptr || live->Column != column || live->Row != row) return;
            if (isNew)
                battle->CreatePieces(live);
            else
                battle->UpdatePiece(live);
        });
    }
    // The view's own item is asked first; the message's item stands in when the view holds none.
    const std::int32_t n = remaining(_itemBase() != nullptr ? _itemBase() : msg.itemCC);
    // Clicks are refused until the spine chosen below ends, since OnClick would start a spine of
    // its own over it. Each completion callback has to lower the flag again.
    _isBlockClick = true;
    if (n < 1) {
        PlaySpine("level_1_0", false,
                  Bound<ElementCollectionCreator>(this, [](ElementCollectionCreator& view) {
                      view._isBlockClick = false;
                      view.Despawn(true);
                  }));
        // Timed on the real clock: it sounds even while the game is paused or slowed.
        DelayCall(
            kLastSoundDelay, [this] { PlayAudio("sfx_collectioncreator_1_0"); }, true);
    } else {
        PlaySpine("level_1_4", false,
                  Bound<ElementCollectionCreator>(this, [](ElementCollectionCreator& view) {
                      view._isBlockClick = false;
                      view.RefreshData();
                  }));
    }
    LoadLampInfo();
}

// Runs onComplete when the sprite lands, or at once, before returning, when no sprite can be
// spawned. Callers must be ready for both.
void ElementCollectionCreator::FlyPiece(const Pieces& piece, Callback onComplete) {
    BattlePoolManager* pools = ViewContext().pools;
    auto* sprite = pools != nullptr
                       ? pools->SpawnComponent<CollectionCreatorFlySprite>(
                             toBattleObjectType(EBattleComponentType::CollectionCreatorFlySprite), true)
                       : nullptr;
    if (sprite == nullptr) {
        if (onComplete) onComplete();  // nothing to fly: the piece still changes
        return;
    }
    const plat::Vec3 from = node().transform().position();
    sprite->SetPosition(from.x, from.y, from.z);
    sprite->LoadSprite(BattleHelper::GetPiecesSpriteName(&piece));
    sprite->Fly(BattleHelper::GetPos(piece.Column, piece.Row, 0.0f), std::move(onComplete));
}

// Plays the step down to the level the item is left with, then rests at that level. Left at 2, it
// plays level_3_2 with the matching sound and settles on level_2. At level 0 or with no item it
// does nothing.
void ElementCollectionCreator::OnClear(const MsgItemMatch& msg, bool /*isMission*/,
                                       MissionTypeEnum /*missionType*/, std::int32_t /*recordCurrentLevel*/,
                                       Callback /*onComplete*/) {
    const std::int32_t a = msg.matchItem != nullptr ? msg.matchItem->ItemLevel() : 0;
    if (LogUtil::CanShowLog()) LogUtil::Log("ElementCollectionCreator--OnClear,level = " + std::to_string(a));
    if (a < 1) return;
    const std::string step = std::to_string(a + 1) + "_" + std::to_string(a);
    PlaySpine("level_" + step, false,
              Bound<ElementCollectionCreator>(
                  this, [](ElementCollectionCreator& view) { view.LoadBreathState(); }));
    PlayAudio("sfx_collectioncreator_" + step);
}

// The click spine hands back to the resting one when it ends, so the machine does not stay on the
// click's last pose.
void ElementCollectionCreator::OnClick() {
    if (_isBlockClick) return;
    const ItemBase* item = _itemBase();
    PlaySpine("click_" + std::to_string(item != nullptr ? item->ItemLevel() : 1), false,
              Bound<ElementCollectionCreator>(
                  this, [](ElementCollectionCreator& view) { view.LoadBreathState(); }));
}

}  // namespace m3
