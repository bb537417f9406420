/*
 * Draws several item kinds with one plain view whose sprite is named after the kind and its level.
 * Hits arrive through Clear and change the sprite or end the view; the engine's other messages
 * move views, carry them between boards or set off a burst. Controls of different kinds hear the
 * same messages, so a handler either checks kind_ or does something that can be repeated without
 * harm. Kinds that rearm keep their view after the burst and watch the item until its level
 * changes.
 */
#include "battle/views/elements/ElementLevelSprite.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/views/BattlePieceBase.h"
#include "battle/views/elements/ElementLevelSpriteControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemFly.h"
#include "engine/items/ItemJellyBomb.h"
#include "engine/items/ItemMagicBox.h"
#include "engine/items/ItemMagicStone.h"
#include "engine/items/ItemRocketShell.h"
#include "engine/items/ItemTransBoard.h"

#include <algorithm>
#include <vector>

namespace m3 {

// The result becomes part of a sprite name, so a changed spelling here also needs a sprite of that
// name. Kinds not listed get their number, which keeps their names distinct.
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

// These kinds stay on the board after going off, so Burst leaves their view in place and
// WatchLevel waits for the new level.
bool ElementLevelSprite::Rearms(ItemTypeEnum kind) {
    return kind == ItemTypeEnum::ItemType_MagicStone || kind == ItemTypeEnum::ItemType_MagicBox ||
           kind == ItemTypeEnum::ItemType_RocketShell;
}

std::string ElementLevelSprite::SpriteName(const ItemBase* item) {
    if (item == nullptr) return "";
    // A wood box at level 2 gives Item_WoodBox_2.
    return "Item_" + KindName(item->ItemType) + "_" + std::to_string(item->ItemLevel());
}

void ElementLevelSprite::OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                                 std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    // A kind that rearms keeps its last level through the hit that sets it off; the others lose
    // one at each hit, as counted, the engine's own level following later (a fly's break-down).
    if (msg.matchItem != nullptr && Rearms(msg.matchItem->ItemType)) ShowItemLevel();
    // Any level left only changes the picture. Level 0, or a message without an item, goes on to
    // the target count and the end of the view.
    if (msg.matchItem != nullptr && msg.matchItem->ItemLevel() > 0) {
        LoadSprite(SpriteName(msg.matchItem));
        return;
    }
    if (isMission) SendMissionNoFly(missionType);
    // A jelly bomb at its last level waits for the engine to set it off: its start bursts it.
    if (msg.matchItem != nullptr && msg.matchItem->ItemType == ItemTypeEnum::ItemType_JellyBomb) return;
    Burst();
    Despawn(true);
}

// The position is set from the item's cell rather than added to, so repeated calls for one message
// leave the view in the same place.
void ElementLevelSprite::FollowItem() {
    const ItemBase* item = _itemBase();
    if (item == nullptr) return;
    const plat::Vec3 at = BattleHelper::GetPos(item->Column, item->Row, 0.0f);
    SetPosition(at.x, at.y, 0.0f);
}

void ElementLevelSprite::WatchLevel() {
    // One look is pending at a time; a second burst before it comes adds no second chain of looks.
    if (watching_) return;
    watching_ = true;
    DelayCall(
        kLookSeconds,
        [this] {
            // The flag must drop before WatchLevel is called again below, or that call would
            // return at once and the watch would end.
            watching_ = false;
            const ItemBase* item = _itemBase();
            if (item == nullptr) return;
            // An equal level means the item has not rearmed yet, so another look is booked. For a
            // stone recorded at 1 whose item then reads 3, the test fails and Item_MagicStone_3 is
            // loaded.
            if (item->ItemLevel() == GetRecordCurrentLevel()) {
                WatchLevel();
                return;
            }
            LoadSprite(SpriteName(item));
            ShowItemLevel();
        },
        false);
}

void ElementLevelSprite::Burst() {
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Bomb_Small), {}, true, 0.0f, true);
}

// The lookup goes straight to the battle instead of through ViewOf, since a missing view is
// expected here for a newly made item and should not be logged as a warning.
void ElementLevelSpriteControl::Follow(const ItemBase* item, std::string_view message) {
    BattleManager* battle = ViewContext().battle;
    if (item == nullptr || battle == nullptr) return;
    if (auto* view = battle->GetElementObject<ElementLevelSprite>(item->ObjUUID())) {
        view->FollowItem();
        return;
    }
    // Parts drawn by another part's view must not get one of their own.
    if (HasNoView(*item)) return;
    // A kind the engine made here: its view comes now.
    (void)message;
    battle->CreateElement(const_cast<ItemBase*>(item));
}

// Moves what stood on one board over to the next by the distance between the two boards. The move
// is relative, so it must run once per message; the caller lets only the board kind's control do
// it.
void ElementLevelSpriteControl::Carry(const MsgItemTransBoard& carry) {
    BattleManager* battle = ViewContext().battle;
    if (battle == nullptr || carry.fromTransBoard == nullptr || carry.toTransBoard == nullptr) return;
    const plat::Vec3 from =
        BattleHelper::GetPos(carry.fromTransBoard->Column, carry.fromTransBoard->Row, 0.0f);
    const plat::Vec3 to = BattleHelper::GetPos(carry.toTransBoard->Column, carry.toTransBoard->Row, 0.0f);
    // The piece and the items it carried go one board on, each keeping where it stands on its cell;
    // a view that rides another carried view (an ice box on its piece) goes with that one.
    std::vector<BattlePieceBase*> views;
    // Lookups may add null entries for items without a view; the loops below skip them.
    if (carry.transPieces != nullptr) views.push_back(battle->GetElementObject(carry.transPieces->ObjUUID()));
    if (carry.transItemList != nullptr) {
        for (const ItemBase* item : *carry.transItemList) {
            if (item != nullptr) views.push_back(battle->GetElementObject(item->ObjUUID()));
        }
    }
    // Walks up the scene parents of a view to see whether another carried view is above it. Such a
    // child already moves with its parent, and moving it as well would shift it twice.
    auto ridesAnother = [&views](const BattlePieceBase& view) {
        for (const plat::Node* up = view.node().parent(); up != nullptr; up = up->parent()) {
            for (const BattlePieceBase* other : views) {
                if (other != nullptr && other != &view && &other->node() == up) return true;
            }
        }
        return false;
    };
    for (std::size_t i = 0; i < views.size(); ++i) {
        BattlePieceBase* view = views[i];
        if (view == nullptr || ridesAnother(*view)) continue;
        // Only the views before position i are searched, so the first entry of a repeated view
        // moves and the later ones are skipped.
        if (std::find(views.begin(), views.begin() + static_cast<std::ptrdiff_t>(i), view) !=
            views.begin() + static_cast<std::ptrdiff_t>(i))
            continue;  // one view for several parts moves once
        const plat::Vec3 at = view->node().transform().localPosition();
        // Boards at x 0.71 and 1.42 move a view from 0.80 to 1.51, keeping its offset of 0.09 from
        // the board. The depth is left as it was.
        view->SetLocalPosition(at.x + to.x - from.x, at.y + to.y - from.y, at.z);
    }
}

void ElementLevelSpriteControl::Burst(const ItemBase* item, std::string_view message, bool andGo) {
    // Every kind's control hears the message: the item's own one plays it, once.
    if (item == nullptr || item->ItemType != kind_) return;
    if (auto* view = dynamic_cast<ElementLevelSprite*>(ViewOf(item, message))) {
        view->ReportElement("burst", "");
        view->Burst();
        // With andGo the view is finished after its burst. Otherwise the item stays on the board
        // and its sprite has to follow the level it gets next.
        if (andGo) {
            view->Despawn(true);
            return;
        }
        view->WatchLevel();
    }
}

// A fly counts for a different target by level: one that reads 2 is a second-level fly, any other
// a first-level fly. Kinds without a target per hit give Mission_None, which Clear takes as
// nothing to send.
MissionTypeEnum ElementLevelSpriteControl::HitMission(const ItemBase& item) {
    switch (item.ItemType) {
        case ItemTypeEnum::ItemType_WoodBox: return MissionTypeEnum::Mission_WoodBox;
        case ItemTypeEnum::ItemType_Fly:
            return item.ItemLevel() == 2 ? MissionTypeEnum::Mission_SecondLevelFly
                                         : MissionTypeEnum::Mission_FirstLevelFly;
        default: return MissionTypeEnum::Mission_None;
    }
}

void ElementLevelSpriteControl::Clear(const MsgItemMatch& msg) {
    // This call may despawn the view, so the code after it works from the message alone.
    ElementKindControl::Clear(msg);
    // These targets lose one at every hit, not only at the last: the kind's own target kind is
    // none, so the view's clear never counts them.
    if (msg.matchItem == nullptr || msg.matchItem->ItemType != kind_) return;
    const MissionTypeEnum mission = HitMission(*msg.matchItem);
    const GameDirector& director = ViewContext().director();
    // The target list is asked for only once a level is loaded, and a hit is sent only if the
    // level has that target. A wood box that takes three hits sends three updates.
    if (mission != MissionTypeEnum::Mission_None && director.isLevelLoaded() &&
        director.getMissionTarget().contains(mission))
        ElementPieceBase::SendMissionNoFly(mission);
}

void ElementLevelSpriteControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    switch (msgType) {
        case MsgDispatchType::Msg_ItemFlyJump:
            if (const auto* jump = dynamic_cast<const MsgItemFlyJump*>(&msg); jump && jump->flyJumpList)
                for (const ItemFly* fly : *jump->flyJumpList) Follow(fly, "Msg_ItemFlyJump");
            break;
        case MsgDispatchType::Msg_ItemFlyBreakDown:
            if (const auto* down = dynamic_cast<const MsgItemFlyBreakDown*>(&msg)) {
                // One fly breaks into two: the first normally has a view to move, while the new
                // one gets its view inside Follow.
                Follow(down->breakDownFly, "Msg_ItemFlyBreakDown");
                Follow(down->newCreateFly, "Msg_ItemFlyBreakDown");
            }
            break;
        case MsgDispatchType::Msg_ItemTransBoard:
            if (const auto* carry = dynamic_cast<const MsgItemTransBoard*>(&msg)) {
                Follow(carry->fromTransBoard, "Msg_ItemTransBoard");
                Follow(carry->toTransBoard, "Msg_ItemTransBoard");
                // Follow sets absolute positions and may run in every control, but Carry adds a
                // distance, so a second run would push the views one board too far.
                if (kind_ == ItemTypeEnum::ItemType_TransBoard) Carry(*carry);
            }
            break;
        case MsgDispatchType::Msg_JellyBombBombStart:
            if (const auto* bomb = dynamic_cast<const MsgJellyBombBombStart*>(&msg))
                Burst(bomb->realityJellyBomb, "Msg_JellyBombBombStart", true);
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
