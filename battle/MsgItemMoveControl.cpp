/*
 * Walks the engine's list of moved items, finds or makes a view for each by object id, and lets
 * the item's kind decide whether HandleItemMove also writes a position. The piece the item is
 * attached to supplies both the drop state and the coordinates.
 */
#include "battle/MsgItemMoveControl.h"

#include "battle/BattleManager.h"
#include "battle/views/BattlePieceBase.h"

#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MyElement.h"
#include "engine/blocks/Pieces.h"
#include "engine/core/EngineMessages.h"

#include <string>

namespace m3 {

void MsgItemMoveControl::HandleItemMove(BattlePieceBase* view, const Pieces* attachPieces,
                                        bool updatePosition) {
    // Lets HandleMsg pass on the results of CreateElement and attachedPieces() untested: if either
    // is null, the view is left as it was.
    if (view == nullptr || attachPieces == nullptr) return;
    view->OnDropStateChanged(ViewDropState(*attachPieces));
    if (updatePosition)
        view->SetLocalPosition(attachPieces->CurrentPos.X(), attachPieces->CurrentPos.Y(), 0.0f);
}

void MsgItemMoveControl::HandleMsg(const MsgBase& msgData) {
    const auto* move = dynamic_cast<const MsgItemMove*>(&msgData);
    BattleManager* battle = BattleManager::getInstance();
    if (move == nullptr || move->needMoveItemList == nullptr || battle == nullptr) return;
    for (ItemBase* item : *move->needMoveItemList) {
        if (item == nullptr) continue;
        BattlePieceBase* view = battle->GetElementObject(item->ObjUUID());
        // A missing view is made on the item's first move, and the switch then treats it like one
        // that was found.
        if (view == nullptr) view = battle->CreateElement(item);
        // The engine's fly and ice box elements are its items of those kinds.
        switch (item->ItemType) {
            case ItemTypeEnum::ItemType_Fly: HandleItemMove(view, item->attachedPieces().get(), true); break;
            case ItemTypeEnum::ItemType_IceBox:
                HandleItemMove(view, item->attachedPieces().get(), false);
                break;
            default:
                LogUtil::LogError("MsgItemMoveControl--Msg_ItemMove error,Not handle ElementType : " +
                                  std::to_string(static_cast<int>(item->ItemType)));
                break;
        }
    }
}

}  // namespace m3
