#include "battle/views/elements/ElementGiftControl.h"

#include "battle/BattleManager.h"

#include "engine/core/EngineMessages.h"

namespace m3 {

void ElementGiftControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_GiftPiecesMatch) return;
    const auto* gift = dynamic_cast<const MsgGiftPiecesMatch*>(&msg);
    BattleManager* battle = ViewContext().battle;
    if (gift == nullptr || gift->newCreateList == nullptr || battle == nullptr) return;
    for (BlockBase* block : *gift->newCreateList) battle->CreateBlock(block);  // a null one is reported there
}

}  // namespace m3
