/*
 * Shows each hit on an ice brick with a sound, an effect and a picture for the level left, and
 * removes the view once no level is left.
 */
#include "battle/views/elements/ElementIceBrick.h"

#include "engine/blocks/ItemBase.h"
#include "engine/core/EngineMessages.h"

namespace m3 {

void ElementIceBrick::OnClear(const MsgItemMatch& msg, bool /*isMission*/, MissionTypeEnum /*missionType*/,
                              std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    const std::int32_t level = msg.matchItem != nullptr ? msg.matchItem->ItemLevel() : 0;
    PlayAudio("sfx_icebrick");
    const BattleObjectType first = toBattleObjectType(EBattleParticleType::Effect_Icebrick_01);
    // The effect is found by adding the level to the first effect's id, so level 3 plays first +
    // 3. The enum values must therefore stay consecutive; levels above 5 use the first effect.
    if (level >= 1 && level <= 5) {
        PlayParticle(first + level, {}, true, 0.0f, true);
        LoadSprite(GetElementSpriteName(msg.matchItem));
        return;
    }
    PlayParticle(first, {}, true, 0.0f, true);
    if (level > 5) {
        LoadSprite(GetElementSpriteName(msg.matchItem));
        return;
    }
    WakeSpecialPieceOnCell(ViewContext(), msg.matchItem);
    Despawn(true);
}

}  // namespace m3
