#include "battle/views/elements/ElementButter.h"

#include "battle/views/elements/ElementButterControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MyElement.h"
#include "engine/core/EngineMessages.h"

namespace m3 {

ElementButterControl::ElementButterControl()
    : ElementFloorControl(MyElement::Ele_Butter, "Item_Butter_", ElementButter::kLayer) {}

void ElementButterControl::Clear(const MsgItemMatch& msg) {
    ElementKindControl::Clear(msg);
    if (!RemoveFloor(msg.matchItem)) return;
    // The cell's floor is gone with its last level: its view, which draws nothing, goes too, so no
    // view is left standing for butter the engine no longer holds.
    if (ElementPieceBase* view = ViewOf(msg.matchItem, "Msg_ItemMatch")) view->Despawn(true);
}

void ElementButterControl::DoGameRestart() {
    // The pools take the floor tiles back on restart; the grid was emptied by the base.
}

void ElementButter::OnClear(const MsgItemMatch& /*msg*/, bool isMission, MissionTypeEnum missionType,
                            std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    PlayAudio("sfx_butter_clear");
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Butter), {}, true, 0.0f, true);
    if (isMission) SendMissionNoFly(missionType);
}

}  // namespace m3
