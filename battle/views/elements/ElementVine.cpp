#include "battle/views/elements/ElementVine.h"

#include "engine/blocks/ItemBase.h"
#include "engine/core/EngineMessages.h"

namespace m3 {

void ElementVine::OnClear(const MsgItemMatch& msg, bool /*isMission*/, MissionTypeEnum /*missionType*/,
                          std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    PlayAudio("sfx_vine");
    WakeSpecialPieceOnCell(ViewContext(), msg.matchItem);
    // The leaves fall where the vine was, also when it goes.
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Vine), {}, true, 0.0f, true);
    if (msg.matchItem == nullptr || msg.matchItem->ItemLevel() < 1) {
        Despawn(true);
        return;
    }
    LoadSprite(GetElementSpriteName(msg.matchItem));
}

}  // namespace m3
