/*
 * Plays the candy's idle, hit and tap animations by level and pays the mission target when it is
 * hit. A hit sets _isBlockClick, which makes OnClick return early until the hit animation
 * completes; that completion despawns the view below level 1 or restarts the idle. Hit and tap
 * animations play once, so both have to lead back to LoadBreath for a surviving candy to keep
 * moving.
 */
#include "battle/views/elements/ElementPoppingCandy.h"

#include "battle/views/BattlePiecesFlyItemBase.h"
#include "battle/views/PiecesMatchControl.h"
#include "battle/views/elements/ElementTokenFlight.h"

#include "platform/scene/Node.h"

#include "engine/blocks/ItemBase.h"
#include "engine/core/EngineMessages.h"

#include <algorithm>

namespace m3 {

// Level 0 gives level_1 and level 5 gives level_6; 6 and everything above share level_7.
std::string ElementPoppingCandy::HitName(std::int32_t level) {
    return level > 5 ? "level_7" : "level_" + std::to_string(level + 1);
}

std::string ElementPoppingCandy::ClickName(std::int32_t level) {
    return "click_" + std::to_string(std::clamp(level, 1, 6));
}

void ElementPoppingCandy::LoadBreath() {
    const ItemBase* item = _itemBase();
    // Only the top is capped, so level 9 would play breath_7; without an item the level counts as
    // 1.
    PlaySpine("breath_" + std::to_string(std::min(item != nullptr ? item->ItemLevel() : 1, 7)), true);
}

void ElementPoppingCandy::OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                                  std::int32_t recordCurrentLevel, Callback /*onComplete*/) {
    // A message without an item counts as level 0, which ends in the despawn below.
    const std::int32_t level = msg.matchItem != nullptr ? msg.matchItem->ItemLevel() : 0;
    _isBlockClick = true;
    PlaySpine(HitName(level), false, Bound<ElementPoppingCandy>(this, [level](ElementPoppingCandy& view) {
                  view._isBlockClick = false;
                  if (level < 1)
                      view.Despawn(true);
                  else
                      view.LoadBreath();
              }));
    if (isMission && ElementTokenFlight::HasCounter(missionType)) {
        PiecesMatchControl* flights = PiecesMatchControl::getInstance();
        BattlePiecesFlyItemBase* token = ElementTokenFlight::Spawn(EBattleComponentType::PieceFlySprite);
        // A drill pays recordCurrentLevel + 1 in one go, so 3 pays 4; other matches pay 1. The
        // count travels with the token or goes straight to SendMissionUpdate.
        const std::int32_t count =
            msg.matchType == MatchTypeEnum::MatchType_Drill ? recordCurrentLevel + 1 : 1;
        if (token == nullptr || flights == nullptr) {
            SendMissionUpdate(missionType, count);  // nothing can fly: the target still counts it
        } else {
            token->LoadSprite("Item_PoppingCandy");
            token->SetLocalScale(0.8f, 0.8f, 0.8f);
            const plat::Vec3 at = node().transform().position();
            token->SetPosition(at.x, at.y, at.z);
            flights->HandlePieceFlyToMission(EBattleFlyType::MissionFly, token, missionType,
                                             ElementTokenFlight::kLandingScale, 0.0f, {}, true, true, count);
        }
    }
    PlayAudio("sfx_jumpcandy");
    PlayParticle(toBattleObjectType(level < 1 ? EBattleParticleType::Effect_PoppingCandy_Out
                                              : EBattleParticleType::Effect_PoppingCandy),
                 {}, true, 0.0f, true);
}

void ElementPoppingCandy::OnClick() {
    if (_isBlockClick) return;
    const ItemBase* item = _itemBase();
    PlaySpine(ClickName(item != nullptr ? item->ItemLevel() : 1), false,
              Bound<ElementPoppingCandy>(this, [](ElementPoppingCandy& view) { view.LoadBreath(); }));
}

}  // namespace m3
