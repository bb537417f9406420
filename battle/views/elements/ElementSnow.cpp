/*
 * Shows a snow block whose picture follows its level, and creates its views with an optional log
 * line. Each hit plays a sound and a puff; a block with layers left swaps its picture, while one
 * at level 0 reports the mission and despawns at once, with no animation to wait for.
 */
#include "battle/views/elements/ElementSnow.h"

#include "battle/views/elements/ElementSnowControl.h"

#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"

#include "engine/blocks/ItemBase.h"
#include "engine/core/EngineMessages.h"

#include <string>

namespace m3 {

BattlePieceBase* ElementSnowControl::DoCreate(ItemBase* item) {
    BattlePieceBase* view = ElementKindControl::DoCreate(item);
    // The log check comes first, so the text is not built when logging is off; a null view is
    // returned as it is.
    if (view != nullptr && LogUtil::CanShowLog())
        LogUtil::Log("ElementSnowControl--DoCreate,element = " + view->node().name());
    return view;
}

void ElementSnow::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    _sprite = remap(_sprite);
}

void ElementSnow::HandleOnInitData(const ItemBase* item) {
    LoadSprite(item != nullptr ? item->ItemLevel() : 1);
}

void ElementSnow::LoadSprite(std::int32_t level) {
    LoadElementSprite(_sprite.get(), "Item_Snow_" + std::to_string(level));
}

void ElementSnow::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    SetRendererSortingOrder(_sprite.get(), sortingOrder, true);
}

void ElementSnow::OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                          std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    // A message without an item counts as level 0 and removes the block.
    const std::int32_t level = msg.matchItem != nullptr ? msg.matchItem->ItemLevel() : 0;
    PlayAudio("sfx_clear_snow");
    const BattleObjectType first = toBattleObjectType(EBattleParticleType::Effect_Snow_1);
    if (level >= 1 && level <= 4) {
        // Adds the level to the first puff's id, so level 3 plays the id three past Effect_Snow_1.
        // This relies on the snow particle ids being consecutive.
        PlayParticle(first + level, kParticleLayer, {}, true, 0.0f, true);
        LoadSprite(level);
        return;
    }
    PlayParticle(first, kParticleLayer, {}, true, 0.0f, true);
    // Levels above 4 have no puff of their own and share the first one.
    if (level > 4) {
        LoadSprite(level);
        return;
    }
    if (isMission) SendMissionNoFly(missionType);
    Despawn(true);
}

}  // namespace m3
