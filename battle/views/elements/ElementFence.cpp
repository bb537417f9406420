#include "battle/views/elements/ElementFence.h"

#include "battle/BattleHelper.h"

#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"

#include "engine/core/CoordinateInt.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/items/ItemFence.h"

namespace m3 {

void ElementFence::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    _sprite = remap(_sprite);
}

ElementFence::Side ElementFence::SideFor(CoordinateInt side, float w) {
    // Half the tile width on every side, the vertical ones too.
    if (BattleHelper::IsLeft(side)) return {{-w, 0.0f, 0.0f}, "Item_Fence_1"};
    if (BattleHelper::IsRight(side)) return {{w, 0.0f, 0.0f}, "Item_Fence_1"};
    if (BattleHelper::IsDown(side)) return {{0.0f, -w, 0.0f}, "Item_Fence_2"};
    if (BattleHelper::IsTop(side)) return {{0.0f, w, 0.0f}, "Item_Fence_2"};
    return {{}, {}};
}

void ElementFence::HandleOnInitData(const ItemBase* item) {
    const auto* fence = dynamic_cast<const ItemFence*>(item);
    if (fence == nullptr) return;
    const EngineContext* context = EngineContext::tryCurrent();
    const float w = (context != nullptr ? context->config().Cof_TileWidth : 0.71f) / 2.0f;
    const Side side = SideFor(fence->DirectionType, w);
    if (side.sprite.empty()) {
        LogUtil::LogError("ElementFence--OnInitData error,");
        SetLocalPosition(0.0f, 0.0f, 0.0f);
        return;
    }
    const plat::Vec3 at = BattleHelper::GetPos(fence->Column, fence->Row, 0.0f) + side.offset;
    SetPosition(at.x, at.y, at.z);
    LoadElementSprite(_sprite.get(), side.sprite);
}

void ElementFence::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    SetRendererSortingOrder(_sprite.get(), sortingOrder, true);
}

void ElementFence::OnClear(const MsgItemMatch& msg, bool /*isMission*/, MissionTypeEnum /*missionType*/,
                           std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    PlayAudio("sfx_Fence_Clear");
    const plat::Vec3 at = node().transform().position();
    // A fence of more levels stays on its side of the cell, drawn again for the level it is left
    // with; it goes with its last level.
    if (msg.matchItem != nullptr && msg.matchItem->ItemLevel() > 0) {
        HandleOnInitData(msg.matchItem);
    } else {
        Despawn(true);
    }
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Fence), at, -1, {}, true, 0.0f, true);
}

}  // namespace m3
