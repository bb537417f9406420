#include "battle/views/elements/ElementLevelSprite.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/views/elements/ElementLevelSpriteControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/core/EngineMessages.h"
#include "engine/items/ItemFly.h"
#include "engine/items/ItemJellyBomb.h"
#include "engine/items/ItemMagicBox.h"
#include "engine/items/ItemMagicStone.h"
#include "engine/items/ItemRocketShell.h"
#include "engine/items/ItemTransBoard.h"

namespace m3 {

std::string ElementLevelSprite::KindName(ItemTypeEnum kind) {
    switch (kind) {
        case ItemTypeEnum::ItemType_WoodBox: return "WoodBox";
        case ItemTypeEnum::ItemType_DoubleBox: return "DoubleBox";
        case ItemTypeEnum::ItemType_MagicStone: return "MagicStone";
        case ItemTypeEnum::ItemType_MagicBox: return "MagicBox";
        case ItemTypeEnum::ItemType_RocketShell: return "RocketShell";
        case ItemTypeEnum::ItemType_JellyBomb: return "JellyBomb";
        case ItemTypeEnum::ItemType_Fly: return "Fly";
        case ItemTypeEnum::ItemType_TransBoard: return "TransBoard";
        case ItemTypeEnum::ItemType_RoadFinal: return "RoadFinal";
        default: return "Kind" + std::to_string(static_cast<int>(kind));
    }
}

std::string ElementLevelSprite::SpriteName(const ItemBase* item) {
    if (item == nullptr) return "";
    return "Item_" + KindName(item->ItemType) + "_" + std::to_string(item->ItemLevel());
}

void ElementLevelSprite::OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                                 std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    if (msg.matchItem != nullptr && msg.matchItem->ItemLevel() > 0) {
        LoadSprite(SpriteName(msg.matchItem));
        return;
    }
    if (isMission) SendMissionNoFly(missionType);
    Burst();
    Despawn(true);
}

void ElementLevelSprite::FollowItem() {
    const ItemBase* item = _itemBase();
    if (item == nullptr) return;
    const plat::Vec3 at = BattleHelper::GetPos(item->Column, item->Row, 0.0f);
    SetPosition(at.x, at.y, 0.0f);
}

void ElementLevelSprite::Burst() {
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Bomb_Small), {}, true, 0.0f, true);
}

void ElementLevelSpriteControl::Follow(const ItemBase* item, std::string_view message) {
    BattleManager* battle = BattleManager::getInstance();
    if (item == nullptr || battle == nullptr) return;
    if (auto* view = battle->GetElementObject<ElementLevelSprite>(item->ObjUUID())) {
        view->FollowItem();
        return;
    }
    if (HasNoView(*item)) return;
    // A kind the engine made here: its view comes now.
    (void)message;
    battle->CreateElement(const_cast<ItemBase*>(item));
}

void ElementLevelSpriteControl::Burst(const ItemBase* item, std::string_view message) {
    if (auto* view = dynamic_cast<ElementLevelSprite*>(ViewOf(item, message))) {
        view->ReportElement("burst", "");
        view->Burst();
    }
}

void ElementLevelSpriteControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    switch (msgType) {
        case MsgDispatchType::Msg_ItemFlyJump:
            if (const auto* jump = dynamic_cast<const MsgItemFlyJump*>(&msg); jump && jump->flyJumpList)
                for (const ItemFly* fly : *jump->flyJumpList) Follow(fly, "Msg_ItemFlyJump");
            break;
        case MsgDispatchType::Msg_ItemFlyBreakDown:
            if (const auto* down = dynamic_cast<const MsgItemFlyBreakDown*>(&msg)) {
                Follow(down->breakDownFly, "Msg_ItemFlyBreakDown");
                Follow(down->newCreateFly, "Msg_ItemFlyBreakDown");
            }
            break;
        case MsgDispatchType::Msg_ItemTransBoard:
            if (const auto* carry = dynamic_cast<const MsgItemTransBoard*>(&msg)) {
                Follow(carry->fromTransBoard, "Msg_ItemTransBoard");
                Follow(carry->toTransBoard, "Msg_ItemTransBoard");
            }
            break;
        case MsgDispatchType::Msg_JellyBombBombStart:
            if (const auto* bomb = dynamic_cast<const MsgJellyBombBombStart*>(&msg))
                Burst(bomb->realityJellyBomb, "Msg_JellyBombBombStart");
            break;
        case MsgDispatchType::Msg_MagicStoneBombStart:
            if (const auto* stone = dynamic_cast<const MsgMagicStoneBombStart*>(&msg))
                Burst(stone->magicStone, "Msg_MagicStoneBombStart");
            break;
        case MsgDispatchType::Msg_MagicBoxStrikeMatch:
            if (const auto* box = dynamic_cast<const MsgStrikeMatchMagicBox*>(&msg))
                Burst(box->magicBox, "Msg_MagicBoxStrikeMatch");
            break;
        case MsgDispatchType::Msg_RocketShellLuanch:
            if (const auto* shell = dynamic_cast<const MsgStrikeLuanchRocketShell*>(&msg))
                Burst(shell->rocketShell, "Msg_RocketShellLuanch");
            break;
        default: break;
    }
}

}  // namespace m3
