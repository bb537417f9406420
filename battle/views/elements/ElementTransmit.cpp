/*
 * Decides which ends of a passage get a door view, and where that door stands. The control refuses
 * a view to hidden ends. For the others, HandleOnInitData gives DoorFor the end's type and the
 * move direction at its cell, and applies the returned offset, turn and clip. A later
 * Msg_TransmitOver makes the control despawn the piece whose id it carries.
 */
#include "battle/views/elements/ElementTransmit.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/views/elements/ElementTransmitControl.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"

#include "engine/core/CoordinateInt.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemTransmit.h"

#include <any>
#include <cstdint>

namespace m3 {

// An item of another kind gives false here, because the failed cast leaves a null pointer.
bool ElementTransmitControl::HasNoView(const ItemBase& item) const {
    const auto* end = dynamic_cast<const ItemTransmit*>(&item);
    return end != nullptr && !end->IsShowOnChessboard;
}

BattlePieceBase* ElementTransmitControl::DoCreate(ItemBase* item) {
    // The null test has to come first, since HasNoView takes a reference.
    if (item == nullptr || HasNoView(*item)) return nullptr;
    return ElementKindControl::DoCreate(item);
}

void ElementTransmitControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_TransmitOver) return;
    // The pointer form of any_cast gives null instead of throwing when the payload is not exactly
    // a uint64_t.
    const auto* id = std::any_cast<std::uint64_t>(&msg.commonData);
    BattleManager* battle = ViewContext().battle;
    if (id == nullptr || battle == nullptr) return;
    if (BattlePieceBase* piece = battle->GetElementObject(*id)) piece->Despawn(true);
}

void ElementTransmit::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    _sprite = remap(_sprite);
    _animator = remap(_animator);
}

// An entry shifts half a cell along the move, an exit half a cell against it. With h = 0.355 and a
// move to the top, an entry gets y +0.355 and 180 degrees, an exit y -0.355 and 0.
ElementTransmit::Door ElementTransmit::DoorFor(std::int32_t type, CoordinateInt move, float w, float h) {
    const bool top = BattleHelper::IsTop(move);
    const bool down = BattleHelper::IsDown(move);
    const bool left = BattleHelper::IsLeft(move);
    const bool right = BattleHelper::IsRight(move);
    if (type == static_cast<std::int32_t>(ItemTransmitTypeEnum::TransmitType_In)) {
        const char* clip = "Ani_Door_In";
        if (top) return {{0.0f, h, 0.0f}, 180.0f, clip};
        if (down) return {{0.0f, -h, 0.0f}, 0.0f, clip};
        if (left) return {{-w, 0.0f, 0.0f}, 90.0f, clip};
        if (right) return {{w, 0.0f, 0.0f}, -90.0f, clip};
        return {{}, 0.0f, clip};
    }
    if (type == static_cast<std::int32_t>(ItemTransmitTypeEnum::TransmitType_Out)) {
        const char* clip = "Ani_Door_Out";
        if (top) return {{0.0f, -h, 0.0f}, 0.0f, clip};
        if (down) return {{0.0f, h, 0.0f}, 180.0f, clip};
        if (left) return {{w, 0.0f, 0.0f}, -90.0f, clip};
        if (right) return {{-w, 0.0f, 0.0f}, 90.0f, clip};
        return {{}, 0.0f, clip};
    }
    return {{}, 0.0f, {}};
}

void ElementTransmit::HandleOnInitData(const ItemBase* item) {
    const auto* end = dynamic_cast<const ItemTransmit*>(item);
    if (end == nullptr) return;
    const EngineContext* context = EngineContext::tryCurrent();
    // Half a cell puts the door on the cell's edge; without a context, 0.71 / 2 = 0.355.
    const float w = (context != nullptr ? context->config().Cof_TileWidth : 0.71f) / 2.0f;
    const float h = (context != nullptr ? context->config().Cof_TileHeight : 0.71f) / 2.0f;
    const Door door = DoorFor(static_cast<std::int32_t>(end->TransmitType),
                              ViewContext().director().getMoveDiretionAtTile(end->Column, end->Row), w, h);
    const MatchVec2 cell = ViewContext().director().pointForColumnRow(end->Column, end->Row);
    SetPosition(cell.X() + door.offset.x, cell.Y() + door.offset.y, 0.0f);
    SetLocalEulerAngles(0.0f, 0.0f, door.rotationZ);
    PlayState(_animator.get(), door.clip);
}

void ElementTransmit::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    SetRendererSortingOrder(_sprite.get(), sortingOrder, true);
}

}  // namespace m3
