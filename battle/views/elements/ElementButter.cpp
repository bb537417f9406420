#include "battle/views/elements/ElementButter.h"

#include "battle/BattleManager.h"
#include "battle/views/elements/ElementButterControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MyElement.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/BoardGlobals.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"

namespace m3 {

bool ElementButterControl::HandleExist(std::int32_t column, std::int32_t row, std::int32_t /*extra*/) const {
    const GameDirector& director = GameDirector::getInstance();
    if (!director.isLevelLoaded()) return false;
    const BoardGlobals& board = director.getMatchDataPool().boardGlobals();
    if (column < 0 || row < 0 || column >= board.TotalNumColumns || row >= board.TotalNumRows) return false;
    return director.isExistFixedElement(MyElement::Ele_Butter, column, row, 1);
}

BattlePieceBase* ElementButterControl::DoCreate(ItemBase* item) {
    if (item != nullptr) {
        if (BattleManager* battle = BattleManager::getInstance()) {
            battle->GenerateNewBlock(
                item->Column, item->Row,
                [this](std::int32_t c, std::int32_t r, std::int32_t extra) {
                    return HandleExist(c, r, extra);
                },
                "Item_Butter_", ElementButter::kLayer, &TiledBlockArray(), 0, nullptr);
        }
    }
    return ElementKindControl::DoCreate(item);
}

void ElementButterControl::Clear(const MsgItemMatch& msg) {
    ElementKindControl::Clear(msg);
    if (msg.matchItem == nullptr || msg.matchItem->ItemLevel() >= 1) return;
    if (BattleManager* battle = BattleManager::getInstance()) {
        battle->RemoveBlock(
            msg.matchItem->Column, msg.matchItem->Row,
            [this](std::int32_t c, std::int32_t r, std::int32_t extra) { return HandleExist(c, r, extra); },
            "Item_Butter_", ElementButter::kLayer, &TiledBlockArray());
    }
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
