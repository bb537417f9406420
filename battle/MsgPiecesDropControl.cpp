/*
 * Handles each falling piece in three steps: announce its id, find or make its view, then write
 * the position and drop state. A piece whose view cannot be made is skipped without ending the
 * batch.
 */
#include "battle/MsgPiecesDropControl.h"

#include "battle/BattleManager.h"
#include "battle/views/BattlePieceBase.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"

#include "engine/blocks/Pieces.h"
#include "engine/core/EngineMessages.h"

#include <any>

namespace m3 {

void MsgPiecesDropControl::HandleMsg(const MsgBase& msgData) {
    const auto* drop = dynamic_cast<const MsgPiecesDrop*>(&msgData);
    BattleManager* battle = BattleManager::getInstance();
    if (drop == nullptr || drop->piecesDropList == nullptr || battle == nullptr) return;
    for (Pieces* piece : *drop->piecesDropList) {
        if (piece == nullptr) continue;
        // Has to precede the placing below: MsgPiecesSwapBeObstructControl listens and stops the
        // piece's running bump, whose tween would otherwise go on overwriting the position.
        MessageDispatcher::SendMessage(nullptr, DispatcherName::PIECES_DROP, std::any(piece->ObjUUID()));
        BattlePieceBase* view = battle->GetElementObject(piece->ObjUUID());
        if (view == nullptr) {
            view = battle->CreatePieces(piece);
            // Only a new view is hung under the element root; one that was found keeps its parent.
            if (view != nullptr) view->SetParent(battle->ElementRootObject.get());
        }
        if (view == nullptr) {
            // Logged, and the batch goes on: stopping here would leave the rest at stale places.
            LogUtil::LogError("棋子下落失败!棋子获取失败!");
            continue;
        }
        view->SetPosition(piece->CurrentPos.X(), piece->CurrentPos.Y(), 0.0f);
        view->OnDropStateChanged(ViewDropState(*piece));
    }
}

}  // namespace m3
