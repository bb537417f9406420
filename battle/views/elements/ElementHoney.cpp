/*
 * Draws honey cells by their remaining level and lifts the bear under thin honey into view. On a
 * match the control runs the shared clearing first, then uses the item's level to decide whether a
 * bear must be raised. The cell's own view plays the sound and effect, then either swaps its
 * picture or despawns. Both take the level from the engine's item when the message carries one.
 */
#include "battle/views/elements/ElementHoney.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/views/elements/ElementBearInHoney.h"
#include "battle/views/elements/ElementHoneyControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MyElement.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"

namespace m3 {

void ElementHoneyControl::Clear(const MsgItemMatch& msg) {
    ElementKindControl::Clear(msg);
    const ItemBase* item = msg.matchItem;
    BattleManager* battle = ViewContext().battle;
    // A true result from RemoveFloor ends the work here, so a bear is looked up only when it
    // reports false. Level 2 or more also stops below and leaves the bear's order as it was.
    if (item == nullptr || RemoveFloor(item) || battle == nullptr) return;
    if (item->ItemLevel() != 1) return;
    // Thin honey: its bear comes up over it.
    const GameDirector& director = ViewContext().director();
    const ItemBase* bear = director.isLevelLoaded()
                               ? director.getFixedElement(MyElement::Ele_BearInHoney, item->Column, item->Row)
                               : nullptr;
    if (bear == nullptr) return;
    if (auto* view = battle->GetElementObject<ElementBearInHoney>(bear->ObjUUID()))
        view->SetSortingOrder(ElementBearInHoney::kLayer, true);
}

void ElementHoney::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    _sprite = remap(_sprite);
}

void ElementHoney::HandleOnInitData(const ItemBase* item) {
    LoadElementSprite(_sprite.get(), GetElementSpriteName(item));
}

void ElementHoney::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    SetRendererSortingOrder(_sprite.get(), sortingOrder, true);
}

// A level of 2 left loads the picture for 2; a level of 0 despawns the view without loading one.
// The recorded level counts only when the message has no item.
void ElementHoney::OnClear(const MsgItemMatch& msg, bool /*isMission*/, MissionTypeEnum /*missionType*/,
                           std::int32_t recordCurrentLevel, Callback /*onComplete*/) {
    PlayAudio("sfx_Honey_Clear");
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Honey), {}, true, 0.0f, true);
    // Drawn at the engine's level: two layers can go with one message, and the floor goes by it too.
    const std::int32_t level = msg.matchItem != nullptr ? msg.matchItem->ItemLevel() : recordCurrentLevel;
    if (level < 1) {
        Despawn(true);
        return;
    }
    ShowItemLevel();
    LoadElementSprite(_sprite.get(), BattleHelper::GetPiecesSpriteName(ItemTypeEnum::ItemType_Honey, level));
}

}  // namespace m3
