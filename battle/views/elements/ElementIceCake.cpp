/*
 * Swaps an ice cake's picture and draw order as its layers go, and reports the mission and
 * despawns when the last is gone.
 */
#include "battle/views/elements/ElementIceCake.h"

#include "engine/blocks/ItemBase.h"
#include "engine/core/EngineMessages.h"

#include <algorithm>

namespace m3 {

// For layer -490, level 1 gives -9800, level 3 gives -9798, and level 25 is held at -9782. The
// next layer starts at -9780, so a thick cake never reaches it.
std::int32_t ElementIceCake::SortingOrderFor(std::int32_t layer, std::int32_t level) {
    return layer * 20 + std::clamp(level - 1, 0, kMaxLift);
}

void ElementIceCake::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    const ItemBase* item = _itemBase();
    SetRendererSortingOrder(_sprite.get(),
                            SortingOrderFor(sortingOrder, item != nullptr ? item->ItemLevel() : 1), false);
}

void ElementIceCake::OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                             std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    PlayAudio("sfx_ice");
    if (msg.matchItem != nullptr && msg.matchItem->ItemLevel() > 0) {
        LoadSprite(GetElementSpriteName(msg.matchItem));
        SetDefaultSortingOrder();  // one layer less, one step lower
        PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Icecake02), {}, true, 0.0f, true);
        return;
    }
    if (isMission) SendMissionNoFly(missionType);
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Icecake01), {}, true, 0.0f, true);
    Despawn(true);
}

}  // namespace m3
