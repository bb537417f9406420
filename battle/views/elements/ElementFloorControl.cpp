#include "battle/views/elements/ElementFloorControl.h"

#include "battle/BattleManager.h"

#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/BoardGlobals.h"
#include "engine/director/GameDirector.h"

namespace m3 {

bool ElementFloorControl::HandleExist(std::int32_t column, std::int32_t row, std::int32_t /*extra*/) const {
    const GameDirector& director = ViewContext().director();
    if (!director.isLevelLoaded()) return false;
    const BoardGlobals& board = director.getMatchDataPool().boardGlobals();
    if (column < 0 || row < 0 || column >= board.TotalNumColumns || row >= board.TotalNumRows) return false;
    return director.isExistFixedElement(element_, column, row, 1);
}

BattlePieceBase* ElementFloorControl::DoCreate(ItemBase* item) {
    if (item != nullptr) {
        if (BattleManager* battle = ViewContext().battle) {
            battle->GenerateNewBlock(
                item->Column, item->Row,
                [this](std::int32_t c, std::int32_t r, std::int32_t extra) {
                    return HandleExist(c, r, extra);
                },
                spritePrefix_, floorLayer_, &TiledBlockArray(), 0, nullptr);
        }
    }
    return ElementKindControl::DoCreate(item);
}

bool ElementFloorControl::RemoveFloor(const ItemBase* item) {
    if (item == nullptr || item->ItemLevel() >= 1) return false;
    if (BattleManager* battle = ViewContext().battle) {
        battle->RemoveBlock(
            item->Column, item->Row,
            [this](std::int32_t c, std::int32_t r, std::int32_t extra) { return HandleExist(c, r, extra); },
            spritePrefix_, floorLayer_, &TiledBlockArray());
    }
    return true;
}

}  // namespace m3
