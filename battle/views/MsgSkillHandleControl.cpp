/*
 * Turns the engine's skill messages into changes of the battle's views. OnReceiveMsg picks the
 * record type that belongs to the message kind, listOf reads a list from it, and items or piecesOf
 * turn a missing list into an empty one, so a record of another type changes nothing. The other
 * methods then look up each view by the engine object's id in the battle manager of the view
 * context. The control keeps no list between messages, and without a battle manager OnReceiveMsg
 * does nothing.
 */
#include "battle/views/MsgSkillHandleControl.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/views/BattlePieceBase.h"
#include "battle/views/elements/ElementChocolateControl.h"
#include "battle/views/elements/ElementEgg.h"
#include "battle/views/elements/ElementJamControl.h"
#include "battle/views/elements/ElementPieceBase.h"

#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemChocolate.h"
#include "engine/items/ItemColourStone.h"
#include "engine/items/ItemEgg.h"
#include "engine/items/ItemFence.h"
#include "engine/items/ItemHardStone.h"
#include "engine/items/ItemHoney.h"
#include "engine/items/ItemIceBrick.h"
#include "engine/items/ItemJam.h"
#include "engine/items/ItemLamp.h"
#include "engine/items/ItemMushroom.h"
#include "engine/items/ItemSnowCake.h"
#include "engine/items/ItemVine.h"

#include <unordered_set>

namespace m3 {
namespace {

// The list a message of kind M holds in field; none when the record is not an M.
template <class M, class T>
const T* listOf(const MsgBase& msg, const T* M::*field) {
    // M and T are both deduced from the member pointer, so a case names the record and its list
    // once, and the cast cannot test for another type than the one the field is read from.
    const auto* record = dynamic_cast<const M*>(&msg);
    return record != nullptr ? record->*field : nullptr;
}

// Copies the pointers, because a vector of derived pointers does not convert to a vector of
// ItemBase pointers. Null entries are dropped here, and ShowElements, ShowFreeze and
// ShowChocolates rely on that: they use each entry without a test. A list of vine, null, vine
// comes out as two vines.
template <class Item>
std::vector<ItemBase*> items(const std::vector<Item*>* list) {
    std::vector<ItemBase*> out;
    if (list == nullptr) return out;
    for (Item* item : *list)
        if (item != nullptr) out.push_back(item);
    return out;
}

// Lives as long as the program, so piecesOf can return a reference to it; a local empty list would
// be gone before the caller's loop ran.
const std::vector<Pieces*> kNoPieces;

// Unlike items, this gives the message's own list with its null entries still in it, so whoever
// loops over it tests each piece.
const std::vector<Pieces*>& piecesOf(const std::vector<Pieces*>* list) {
    return list != nullptr ? *list : kNoPieces;
}

}  // namespace

// Some upgrade and repair kinds answer with an element just as the create kinds do. A new kind
// that places something needs its own case, or it falls to the default and reads as placing
// nothing.
std::optional<MyElement> MsgSkillHandleControl::PlacedElement(SkillTypeEnum kind) {
    switch (kind) {
        case SkillTypeEnum::SkillType_Create_Vine: return MyElement::Ele_Vine;
        case SkillTypeEnum::SkillType_Upgrade_Snow: return MyElement::Ele_Snow;
        case SkillTypeEnum::SkillType_Upgrade_IceBrick: return MyElement::Ele_IceBrick;
        case SkillTypeEnum::SkillType_Create_Chocolate: return MyElement::Ele_Chocolate;
        case SkillTypeEnum::SkillType_Create_ColourStone: return MyElement::Ele_ColourStone;
        case SkillTypeEnum::SkillType_Upgrade_Honey: return MyElement::Ele_Honey;
        case SkillTypeEnum::SkillType_Repair_Fence: return MyElement::Ele_Fence;
        default: return std::nullopt;
    }
}

// Whether an item is new or raised is not read from the message but from the battle: an item with
// no view yet is created, one with an element view is redrawn. Entries must not be null.
void MsgSkillHandleControl::ShowElements(const std::vector<ItemBase*>& list) const {
    BattleManager* battle = ViewContext().battle;
    if (battle == nullptr) return;
    std::unordered_set<std::uint64_t> shown;  // a stone raised twice is listed twice
    for (ItemBase* item : list) {
        // The insert reports false for an id already seen, so a list of stones 7, 7, 9 handles 7
        // once and 9 once.
        if (!shown.insert(item->ObjUUID()).second) continue;
        BattlePieceBase* view = battle->GetElementObject(item->ObjUUID());
        // A view that exists but is not an ElementPieceBase fails the cast and is not null either,
        // so it is left alone and no second view is made for the same id.
        if (auto* element = dynamic_cast<ElementPieceBase*>(view))
            element->ShowRaisedLevel();
        else if (view == nullptr)
            battle->CreateElement(item);
    }
}

// Pieces without a view are skipped, so a piece whose view has already gone does no harm in the
// list.
void MsgSkillHandleControl::DropPieceViews(const std::vector<Pieces*>& pieces) const {
    BattleManager* battle = ViewContext().battle;
    if (battle == nullptr) return;
    for (const Pieces* piece : pieces)
        if (piece != nullptr)
            if (BattlePieceBase* view = battle->GetElementObject(piece->ObjUUID())) view->Despawn(false);
}

// Freezing and thawing share this path: the view is only told to look at its egg again, and the
// message does not say which way the change went. An egg without an ElementEgg view is passed
// over.
void MsgSkillHandleControl::ShowFreeze(const std::vector<ItemBase*>& eggs) const {
    BattleManager* battle = ViewContext().battle;
    if (battle == nullptr) return;
    for (const ItemBase* egg : eggs)
        if (auto* view = dynamic_cast<ElementEgg*>(battle->GetElementObject(egg->ObjUUID())))
            view->FollowFreeze();
}

void MsgSkillHandleControl::ShowSwaps(const std::vector<SwapPiecesInfo>& swaps) const {
    BattleManager* battle = ViewContext().battle;
    GameDirector& director = ViewContext().director();
    if (battle == nullptr || !director.isLevelLoaded()) return;
    // The engine has made every swap already, one after another on the recorded cells: each view
    // goes to the cell its piece lies on now.
    for (const SwapPiecesInfo& swap : swaps) {
        // Both cells are looked up afresh instead of using the pieces the swap named. With swaps
        // A-B and then B-C, cell B appears twice, and both times the view found is that of the
        // piece lying there after the last swap, so the views still end on the right cells.
        for (const CoordinateInt cell : {swap.piecesAPos, swap.piecesBPos}) {
            const Pieces* piece = director.piecesAtColumnRow(cell.column, cell.row);
            BattlePieceBase* view = piece != nullptr ? battle->GetElementObject(piece->ObjUUID()) : nullptr;
            if (view == nullptr) continue;
            // The target keeps the node's present local z, so the move changes the place on the
            // board but not the depth.
            plat::Node& node = view->node();
            plat::Tweens::of(node.platform())
                .localMove(node,
                           BattleHelper::GetPos(cell.column, cell.row, node.transform().localPosition().z),
                           kSwapTime)
                .setEase(plat::Ease::OutSine);
        }
    }
}

// Each case must name the record that is sent with its message kind; a mismatch raises no error,
// it just shows nothing. Kinds without a case are ignored.
void MsgSkillHandleControl::OnReceiveMsg(MsgDispatchType msgType, const MsgBase& msg) {
    BattleManager* battle = ViewContext().battle;
    if (battle == nullptr) return;
    // Shared by the cases in which pieces turn into special ones: the piece stays the same engine
    // object, so its view is updated instead of being dropped and created.
    auto changeKinds = [battle](const std::vector<Pieces*>* changed) {
        for (Pieces* piece : piecesOf(changed))
            if (piece != nullptr) battle->UpdatePiece(piece);
    };
    switch (msgType) {
        case MsgDispatchType::Msg_SkillVineHandle:
            ShowElements(items(listOf(msg, &MsgSkillVineHandle::createdVineList)));
            break;
        case MsgDispatchType::Msg_SkillSnowUpgradeHandle:
            // The replaced pieces lose their views before the snow gets its own, so the two are
            // not left standing together.
            DropPieceViews(piecesOf(listOf(msg, &MsgSkillSnowUpgrade::deletePiecesList)));
            ShowElements(items(listOf(msg, &MsgSkillSnowUpgrade::upgradeSnowList)));
            break;
        case MsgDispatchType::Msg_SkillChocolateCreateHandle: ShowChocolates(msg); break;
        case MsgDispatchType::Msg_SkillColourStoneCreatedHandle:
            DropPieceViews(piecesOf(listOf(msg, &MsgSkillColourStoneCreate::deletePiecesList)));
            ShowElements(items(listOf(msg, &MsgSkillColourStoneCreate::createdColourStoneList)));
            break;
        case MsgDispatchType::Msg_SkillMushroomUpgradeHandle:
            ShowElements(items(listOf(msg, &MsgSkillMushroomUpgrade::upgradeMushroomList)));
            break;
        case MsgDispatchType::Msg_SkillHardStoneUpgradeHandle:
            ShowElements(items(listOf(msg, &MsgSkillHardStoneUpgrade::upgradeHardStoneList)));
            break;
        case MsgDispatchType::Msg_SkillCollectionSwap:
            // ShowSwaps takes a reference, so the null that listOf may return has to be caught
            // here.
            if (const auto* swaps = listOf(msg, &MsgSkillCollectionSwap::swapPiecesInfoList))
                ShowSwaps(*swaps);
            break;
        case MsgDispatchType::Msg_SkillIceBrickUpgradeHandle:
            ShowElements(items(listOf(msg, &MsgSkillIceBrickUpgrade::upgradeIceBrickList)));
            break;
        case MsgDispatchType::Msg_SkillHoneyUpgradeHandle:
            ShowElements(items(listOf(msg, &MsgSkillHoneyUpgrade::upgradeHoneyList)));
            break;
        case MsgDispatchType::Msg_SkillStealPieces:
            DropPieceViews(piecesOf(listOf(msg, &MsgSkillStealPieces::stealPiecesList)));
            break;
        case MsgDispatchType::Msg_SkillRepairFence:
            ShowElements(items(listOf(msg, &MsgSkillRepairFence::repairedFenceList)));
            break;
        case MsgDispatchType::Msg_SkillLampUpgradeHandle:
            ShowElements(items(listOf(msg, &MsgSkillLampUpgrade::upgradeLampList)));
            break;
        case MsgDispatchType::Msg_SkillJamWipeOffHandle:
            // Jam is wiped through its element control and not through single views; with no
            // control of that type the message has no effect here.
            if (auto* jams =
                    dynamic_cast<ElementJamControl*>(battle->GetElementControl(ItemTypeEnum::ItemType_Jam)))
                for (ItemBase* jam : items(listOf(msg, &MsgSkillJamWipeOff::jamWipeOffList)))
                    jams->WipeOff(jam);
            break;
        case MsgDispatchType::Msg_SkillFreezeEgg:
            ShowFreeze(items(listOf(msg, &MsgSkillFreezeEgg::freezeEggList)));
            break;
        case MsgDispatchType::Msg_RestoreFreezeEgg:
            ShowFreeze(items(listOf(msg, &MsgRestoreFreezeEgg::restoreEggList)));
            break;
        case MsgDispatchType::Msg_SkillCreateHorVerEffect:
            changeKinds(listOf(msg, &MsgSkillCreateHorVerEffect::changeToEffectPiecesList));
            break;
        case MsgDispatchType::Msg_SkillCreateBombEffect:
            changeKinds(listOf(msg, &MsgSkillCreateBombEffect::changeToEffectPiecesList));
            break;
        case MsgDispatchType::Msg_SkillCreateColorEffect:
            changeKinds(listOf(msg, &MsgSkillCreateColorEffect::changeToEffectPiecesList));
            break;
        case MsgDispatchType::Msg_SkillCreateBombLineEffect:
            changeKinds(listOf(msg, &MsgSkillCreateBombLineEffect::changeToEffectPiecesList));
            break;
        case MsgDispatchType::Msg_SkillCreateFishEffect:
            changeKinds(listOf(msg, &MsgSkillCreateFishEffect::changeToEffectPiecesList));
            break;
        default: break;
    }
}

// Has no test for a missing battle manager itself: OnReceiveMsg has made that test before it calls
// this.
void MsgSkillHandleControl::ShowChocolates(const MsgBase& msg) const {
    BattleManager* battle = ViewContext().battle;
    GameDirector& director = ViewContext().director();
    auto* chocolates =
        dynamic_cast<ElementChocolateControl*>(battle->GetElementControl(ItemTypeEnum::ItemType_Chocolate));
    // Each chocolate spreads over the piece on its cell, which goes when the spread ends.
    for (ItemBase* chocolate : items(listOf(msg, &MsgSkillChocolateCreate::createdChocoalteList))) {
        // The piece is found by the chocolate's cell, since this code takes only chocolates from
        // the message. It is null when no level is loaded or no piece lies there.
        const Pieces* covered = director.isLevelLoaded()
                                    ? director.piecesAtColumnRow(chocolate->Column, chocolate->Row)
                                    : nullptr;
        // The spread is used only for a chocolate that has no view yet. Cover is handed the
        // covered piece as well, so its view must not be despawned here too, hence the continue.
        if (chocolates != nullptr && battle->GetElementObject(chocolate->ObjUUID()) == nullptr) {
            chocolates->Cover(chocolate, covered);
            continue;
        }
        // Without a chocolate control, or when the chocolate already has a view, there is no
        // spread to wait for: the element is shown and the covered piece's view goes at once.
        ShowElements({chocolate});
        if (BattlePieceBase* view =
                covered != nullptr ? battle->GetElementObject(covered->ObjUUID()) : nullptr)
            view->Despawn(false);
    }
}

}  // namespace m3
