/*
 * Shows a safe that loses one level per transition, choosing the sound, particle and animation
 * from the level left after the hit. HandleOnInitData places the view and plays the pose of the
 * current level. OnClear then plays the transition, and only the one that reaches level 0 despawns
 * the view and reports the mission, once its animation has finished.
 */
#include "battle/views/elements/ElementSafeBox.h"

#include "battle/BattleHelper.h"
#include "battle/views/elements/ElementSafeBoxControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"

namespace m3 {

// Takes the level after the hit; levels 2 and 3 share a sound, and anything outside 0 to 4 has
// none.
std::string ElementSafeBox::SoundFor(std::int32_t level) {
    switch (level) {
        case 0: return "sfx_safebox_1";
        case 1: return "sfx_safebox_2";
        case 2:
        case 3: return "sfx_safebox_3_4";
        case 4: return "sfx_safebox_5";
        default: return {};
    }
}

// The level after the hit picks the transition: 2 gives Effect_SafeBox_3_2, the step from 3 to 2.
// The 0 returned otherwise must be checked before playing.
BattleObjectType ElementSafeBox::ParticleFor(std::int32_t level) {
    switch (level) {
        case 0: return toBattleObjectType(EBattleParticleType::Effect_SafeBox_1_0);
        case 1: return toBattleObjectType(EBattleParticleType::Effect_SafeBox_2_1);
        case 2: return toBattleObjectType(EBattleParticleType::Effect_SafeBox_3_2);
        case 3: return toBattleObjectType(EBattleParticleType::Effect_SafeBox_4_3);
        case 4: return toBattleObjectType(EBattleParticleType::Effect_SafeBox_5_4);
        default: return 0;
    }
}

void ElementSafeBox::HandleOnInitData(const ItemBase* item) {
    if (item == nullptr) return;
    const EngineContext* context = EngineContext::tryCurrent();
    const float w = (context != nullptr ? context->config().Cof_TileWidth : 0.71f) / 2.0f;
    const float h = (context != nullptr ? context->config().Cof_TileHeight : 0.71f) / 2.0f;
    const plat::Vec3 cell = BattleHelper::GetPos(item->Column, item->Row, 0.0f);
    // Half a tile right plus kRightOfCentre, and half a tile down: with 0.71 tiles that is 0.405
    // in x and -0.355 in y.
    SetLocalPosition(cell.x + w + kRightOfCentre, cell.y - h, 0.0f);
    PlaySpine("lv" + std::to_string(item->ItemLevel()) + "_breath", false);
}

void ElementSafeBox::OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                             std::int32_t recordCurrentLevel, Callback /*onComplete*/) {
    const ItemBase* item = _itemBase();
    // Without an item, the level passed by the caller stands in for it.
    const std::int32_t level = item != nullptr ? item->ItemLevel() : recordCurrentLevel;
    if (const std::string sound = SoundFor(level); !sound.empty()) PlayAudio(sound);
    // The name is built from the level before and the level after, so level 2 plays lv3_lv2.
    PlaySpine("lv" + std::to_string(level + 1) + "_lv" + std::to_string(level), false,
              Bound<ElementSafeBox>(this, [level, isMission, missionType](ElementSafeBox& view) {
                  if (level > 0) return;  // it keeps the last frame
                  view.Despawn(true);
                  if (isMission) SendMissionNoFly(missionType);
              }));
    // A drill shows the particle of recordCurrentLevel and the final one together: 3 plays
    // Effect_SafeBox_4_3 and Effect_SafeBox_1_0. At 0 the first is skipped, so the final one does
    // not play twice.
    if (msg.matchType == MatchTypeEnum::MatchType_Drill) {
        if (recordCurrentLevel > 0)
            if (const BattleObjectType p = ParticleFor(recordCurrentLevel); p != 0)
                PlayParticle(p, {}, true, 0.0f, true);
        PlayParticle(ParticleFor(0), {}, true, 0.0f, true);
    } else if (const BattleObjectType p = ParticleFor(level); p != 0) {
        PlayParticle(p, {}, true, 0.0f, true);
    }
}

}  // namespace m3
