#include "battle/views/elements/ElementHardStone.h"

#include "engine/blocks/ItemBase.h"
#include "engine/core/EngineMessages.h"

namespace m3 {

std::string ElementHardStone::BreathName(std::int32_t level) {
    return "breath_" + std::to_string(6 - level);
}

std::string ElementHardStone::StepName(std::int32_t level) {
    return std::to_string(5 - level) + "_" + std::to_string(6 - level);
}

void ElementHardStone::HandleOnInitData(const ItemBase* item) {
    LoadBreath(item != nullptr ? item->ItemLevel() : 5);
}

void ElementHardStone::LoadBreath(std::int32_t level) {
    PlaySpine(BreathName(level), false, {});
}

void ElementHardStone::OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                               std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    const std::int32_t level = msg.matchItem != nullptr ? msg.matchItem->ItemLevel() : 0;
    PlayAudio("sfx_hardstone");
    if (level > 0) {
        PlaySpine(StepName(level), false,
                  Bound<ElementHardStone>(this, [level](ElementHardStone& view) { view.LoadBreath(level); }));
        PlayParticle(toBattleObjectType(level == 4 ? EBattleParticleType::Effect_HardStone_5
                                                   : EBattleParticleType::Effect_HardStone_2_4),
                     {}, true, 0.0f, true);
        return;
    }
    if (isMission) SendMissionNoFly(missionType);
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_HardStone_1), {}, true, 0.0f, true);
    PlaySpine("out", false,
              Bound<ElementHardStone>(this, [](ElementHardStone& view) { view.Despawn(true); }));
}

}  // namespace m3
