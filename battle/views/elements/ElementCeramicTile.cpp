/*
 * Shows a floor tile with a sprite chosen for its item and a draw order that rises with the layers
 * left. A hit that leaves layers swaps the sprite and reapplies the order; the last one counts for
 * the target and removes the view.
 */
#include "battle/views/elements/ElementCeramicTile.h"

#include "engine/blocks/ItemBase.h"
#include "engine/core/EngineMessages.h"

#include <algorithm>

namespace m3 {

void ElementCeramicTile::HandleOnInitData(const ItemBase* item) {
    LoadSprite(GetElementSpriteName(item));
}

std::int32_t ElementCeramicTile::SortingOrderFor(std::int32_t layer, std::int32_t level) {
    // Level 3 on layer -489 gives -9780 + 2 = -9778. Levels of 1 or less get no lift, and from 19
    // up the lift stays at 18, so the tile never reaches the next layer's band.
    return layer * 20 + std::clamp(level - 1, 0, kMaxLift);
}

void ElementCeramicTile::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    const ItemBase* item = _itemBase();
    SetRendererSortingOrder(_sprite.get(),
                            SortingOrderFor(sortingOrder, item != nullptr ? item->ItemLevel() : 1), false);
}

void ElementCeramicTile::OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                                 std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    PlayAudio("sfx_ceramictile_clear");
    if (msg.matchItem != nullptr && msg.matchItem->ItemLevel() > 0) {
        LoadSprite(GetElementSpriteName(msg.matchItem));
        SetDefaultSortingOrder();  // one layer less, one step lower
        PlayParticle(toBattleObjectType(EBattleParticleType::Effect_CeramicTile_02), {}, true, 0.0f, true);
        return;
    }
    // Reached only when no layer is left or the item is missing, so a tile counts once and not at
    // each hit.
    if (isMission) SendMissionNoFly(missionType);
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_CeramicTile_01), {}, true, 0.0f, true);
    Despawn(true);
}

}  // namespace m3
