#include "battle/views/MsgSkillHandleControl.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/views/BattlePieceBase.h"
#include "battle/views/elements/ElementChocolateControl.h"
#include "battle/views/elements/ElementPieceBase.h"

#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemChocolate.h"
#include "engine/items/ItemColourStone.h"
#include "engine/items/ItemFence.h"
#include "engine/items/ItemHardStone.h"
#include "engine/items/ItemHoney.h"
#include "engine/items/ItemIceBrick.h"
#include "engine/items/ItemJam.h"
#include "engine/items/ItemLamp.h"
#include "engine/items/ItemMushroom.h"
#include "engine/items/ItemSnowCake.h"
#include "engine/items/ItemVine.h"

#include <algorithm>

namespace m3 {
namespace {

template <class T>
const T* as(const MsgBase& msg) {
    return dynamic_cast<const T*>(&msg);
}

template <class Item>
std::vector<ItemBase*> items(const std::vector<Item*>* list) {
    std::vector<ItemBase*> out;
    if (list == nullptr) return out;
    for (Item* item : *list)
        if (item != nullptr) out.push_back(item);
    return out;
}

const std::vector<Pieces*> kNoPieces;

const std::vector<Pieces*>& piecesOf(const std::vector<Pieces*>* list) {
    return list != nullptr ? *list : kNoPieces;
}

}  // namespace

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

void MsgSkillHandleControl::ShowElements(const std::vector<ItemBase*>& list) const {
    BattleManager* battle = ViewContext().battle;
    if (battle == nullptr) return;
    std::vector<std::uint64_t> shown;  // a stone raised twice is listed twice
    for (ItemBase* item : list) {
        if (std::find(shown.begin(), shown.end(), item->ObjUUID()) != shown.end()) continue;
        shown.push_back(item->ObjUUID());
        if (auto* view = battle->GetElementObject<ElementPieceBase>(item->ObjUUID()))
            view->ShowRaisedLevel();
        else
            battle->CreateElement(item);
    }
}

void MsgSkillHandleControl::DropPieceViews(const std::vector<Pieces*>& pieces) const {
    BattleManager* battle = ViewContext().battle;
    if (battle == nullptr) return;
    for (const Pieces* piece : pieces)
        if (piece != nullptr)
            if (BattlePieceBase* view = battle->GetElementObject(piece->ObjUUID())) view->Despawn(false);
}

void MsgSkillHandleControl::ShowSwaps(const std::vector<SwapPiecesInfo>& swaps) const {
    BattleManager* battle = ViewContext().battle;
    GameDirector& director = ViewContext().director();
    if (battle == nullptr || !director.isLevelLoaded()) return;
    // The engine has made every swap already, one after another on the recorded cells: each view
    // goes to the cell its piece lies on now.
    for (const SwapPiecesInfo& swap : swaps) {
        for (const CoordinateInt cell : {swap.piecesAPos, swap.piecesBPos}) {
            const Pieces* piece = director.piecesAtColumnRow(cell.column, cell.row);
            BattlePieceBase* view = piece != nullptr ? battle->GetElementObject(piece->ObjUUID()) : nullptr;
            if (view == nullptr) continue;
            plat::Node& node = view->node();
            plat::Tweens::of(node.platform())
                .localMove(node,
                           BattleHelper::GetPos(cell.column, cell.row, node.transform().localPosition().z),
                           kSwapTime)
                .setEase(plat::Ease::OutSine);
        }
    }
}

void MsgSkillHandleControl::OnReceiveMsg(MsgDispatchType msgType, const MsgBase& msg) {
    BattleManager* battle = ViewContext().battle;
    if (battle == nullptr) return;
    switch (msgType) {
        case MsgDispatchType::Msg_SkillVineHandle:
            if (const auto* m = as<MsgSkillVineHandle>(msg)) ShowElements(items(m->createdVineList));
            break;
        case MsgDispatchType::Msg_SkillSnowUpgradeHandle:
            if (const auto* m = as<MsgSkillSnowUpgrade>(msg)) {
                DropPieceViews(piecesOf(m->deletePiecesList));
                ShowElements(items(m->upgradeSnowList));
            }
            break;
        case MsgDispatchType::Msg_SkillChocolateCreateHandle:
            if (const auto* m = as<MsgSkillChocolateCreate>(msg)) {
                // Each chocolate spreads over the piece on its cell, which goes when the spread ends.
                auto* chocolates = dynamic_cast<ElementChocolateControl*>(
                    battle->GetElementControl(ItemTypeEnum::ItemType_Chocolate));
                GameDirector& director = ViewContext().director();
                for (ItemBase* chocolate : items(m->createdChocoalteList)) {
                    const Pieces* covered = director.isLevelLoaded() ? director.piecesAtColumnRow(
                                                                           chocolate->Column, chocolate->Row)
                                                                     : nullptr;
                    if (chocolates != nullptr && battle->GetElementObject(chocolate->ObjUUID()) == nullptr)
                        chocolates->Cover(chocolate, covered);
                    else
                        ShowElements({chocolate});
                }
            }
            break;
        case MsgDispatchType::Msg_SkillColourStoneCreatedHandle:
            if (const auto* m = as<MsgSkillColourStoneCreate>(msg)) {
                DropPieceViews(piecesOf(m->deletePiecesList));
                ShowElements(items(m->createdColourStoneList));
            }
            break;
        case MsgDispatchType::Msg_SkillMushroomUpgradeHandle:
            if (const auto* m = as<MsgSkillMushroomUpgrade>(msg)) ShowElements(items(m->upgradeMushroomList));
            break;
        case MsgDispatchType::Msg_SkillHardStoneUpgradeHandle:
            if (const auto* m = as<MsgSkillHardStoneUpgrade>(msg))
                ShowElements(items(m->upgradeHardStoneList));
            break;
        case MsgDispatchType::Msg_SkillCollectionSwap:
            if (const auto* m = as<MsgSkillCollectionSwap>(msg);
                m != nullptr && m->swapPiecesInfoList != nullptr)
                ShowSwaps(*m->swapPiecesInfoList);
            break;
        case MsgDispatchType::Msg_SkillIceBrickUpgradeHandle:
            if (const auto* m = as<MsgSkillIceBrickUpgrade>(msg)) ShowElements(items(m->upgradeIceBrickList));
            break;
        case MsgDispatchType::Msg_SkillHoneyUpgradeHandle:
            if (const auto* m = as<MsgSkillHoneyUpgrade>(msg)) ShowElements(items(m->upgradeHoneyList));
            break;
        case MsgDispatchType::Msg_SkillStealPieces:
            if (const auto* m = as<MsgSkillStealPieces>(msg)) DropPieceViews(piecesOf(m->stealPiecesList));
            break;
        case MsgDispatchType::Msg_SkillRepairFence:
            if (const auto* m = as<MsgSkillRepairFence>(msg)) ShowElements(items(m->repairedFenceList));
            break;
        case MsgDispatchType::Msg_SkillLampUpgradeHandle:
            if (const auto* m = as<MsgSkillLampUpgrade>(msg)) ShowElements(items(m->upgradeLampList));
            break;
        case MsgDispatchType::Msg_SkillJamWipeOffHandle:
            if (const auto* m = as<MsgSkillJamWipeOff>(msg))
                for (ItemBase* jam : items(m->jamWipeOffList))
                    if (BattlePieceBase* view = battle->GetElementObject(jam->ObjUUID())) view->Despawn(true);
            break;
        case MsgDispatchType::Msg_SkillCreateHorVerEffect:
        case MsgDispatchType::Msg_SkillCreateBombEffect:
        case MsgDispatchType::Msg_SkillCreateColorEffect:
        case MsgDispatchType::Msg_SkillCreateBombLineEffect:
        case MsgDispatchType::Msg_SkillCreateFishEffect: {
            // The five records share their one list's shape.
            const std::vector<Pieces*>* changed = nullptr;
            if (const auto* a = as<MsgSkillCreateHorVerEffect>(msg)) changed = a->changeToEffectPiecesList;
            if (const auto* b = as<MsgSkillCreateBombEffect>(msg)) changed = b->changeToEffectPiecesList;
            if (const auto* c = as<MsgSkillCreateColorEffect>(msg)) changed = c->changeToEffectPiecesList;
            if (const auto* d = as<MsgSkillCreateBombLineEffect>(msg)) changed = d->changeToEffectPiecesList;
            if (const auto* e = as<MsgSkillCreateFishEffect>(msg)) changed = e->changeToEffectPiecesList;
            for (Pieces* piece : piecesOf(changed))
                if (piece != nullptr) battle->UpdatePiece(piece);
            break;
        }
        default: break;
    }
}

}  // namespace m3
