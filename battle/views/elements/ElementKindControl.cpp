/*
 * Links messages about board items to the views that show them, with default behaviour that
 * element controls can override. DoCreate spawns a view from the kind's pool and binds it to its
 * item; later messages reach it through ViewOf, which looks it up by the item's id. For multi-cell
 * kinds both sides settle on the real part, so a message about any part finds the one view.
 */
#include "battle/views/elements/ElementKindControl.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/effects/BattlePiecesFlyData.h"
#include "battle/views/BattlePiecesFlyItemBase.h"
#include "battle/views/FlySprites.h"
#include "battle/views/PiecesMatchControl.h"
#include "battle/views/elements/ElementPieceBase.h"

#include "core/log/LogUtil.h"

#include "engine/blocks/ItemBase.h"
#include "engine/core/EngineMessages.h"
#include "engine/items/ItemMultiLink.h"

namespace m3 {
namespace {

// Null comes back as null, and an item that is no ItemMultiLink comes back as itself, so callers
// need only one null check afterwards.
const ItemBase* realPart(const ItemBase* item, bool multiCell) {
    if (item == nullptr || !multiCell) return item;
    const auto* part = dynamic_cast<const ItemMultiLink*>(item);
    return part != nullptr ? &part->getRealityPart() : item;
}

}  // namespace

ElementPieceBase* ElementKindControl::ViewOf(const ItemBase* item, std::string_view message) const {
    item = realPart(item, IsMultiCell());
    BattleManager* battle = ViewContext().battle;
    if (item == nullptr || battle == nullptr) return nullptr;
    // The id is read after the switch to the real part; another part's own id has no view
    // registered, as DoCreate makes none for it.
    auto* view = battle->GetElementObject<ElementPieceBase>(item->ObjUUID());
    if (view == nullptr)
        LogUtil::LogWarning("No element view of item_" + std::to_string(static_cast<int>(item->ItemType)) +
                            " for " + std::string(message) + ", id " + std::to_string(item->ObjUUID()) +
                            ": skipped");
    return view;
}

// Tells a part that is meant to have no view from an item whose view is merely absent. It must
// agree with the test in DoCreate.
bool ElementKindControl::HasNoView(const ItemBase& item) const {
    if (!IsMultiCell()) return false;
    const auto* part = dynamic_cast<const ItemMultiLink*>(&item);
    return part != nullptr && !part->isReality();
}

BattlePieceBase* ElementKindControl::DoCreate(ItemBase* item) {
    if (IsMultiCell()) {
        const auto* part = dynamic_cast<const ItemMultiLink*>(item);
        if (part != nullptr && !part->isReality()) return nullptr;
    }
    BattlePoolManager* pools = ViewContext().pools;
    if (pools == nullptr || !pools->HasPool(TemplateType())) return nullptr;  // the neutral view stands in
    auto* view = pools->SpawnComponent<ElementPieceBase>(TemplateType(), true);
    // The view is bound before it is returned, so a caller never receives a spawned view without
    // its item.
    if (view != nullptr) view->InitData(item);
    return view;
}

void ElementKindControl::Clear(const MsgItemMatch& msg) {
    ElementPieceBase* view = ViewOf(msg.matchItem, "Msg_ItemMatch");
    if (view == nullptr) return;
    // Reading matchItem needs no check here, because ViewOf gives no view for a null item. The
    // report comes before the clear, which may despawn the view.
    view->ReportElement("clear", "level=" + std::to_string(msg.matchItem->ItemLevel()) +
                                     " match=" + std::to_string(static_cast<int>(msg.matchType)));
    view->Clear(msg, IsMission(), MissionType(), {});
}

void ElementKindControl::OnClick(ItemBase* item) {
    ElementPieceBase* view = ViewOf(item, "OnClick");
    if (view == nullptr) return;
    view->ReportElement("click", "");
    view->OnClick();
}

void ElementKindControl::FlyMissionIcon(const MsgItemMatch& msg, const std::string& iconSprite) {
    if (!IsMission() || msg.matchItem == nullptr) return;
    BattlePoolManager* pools = ViewContext().pools;
    PiecesMatchControl* flights = PiecesMatchControl::getInstance();
    BattleManager* battle = ViewContext().battle;
    // Without the target's icon nothing could land: no sprite is taken (it would stay out).
    if (pools == nullptr || flights == nullptr || battle == nullptr ||
        battle->CurrentBattleUIData.GetMissionObj(MissionType()) == nullptr)
        return;
    auto* sprite = pools->SpawnComponent<BattlePiecesFlyItemBase>(
        toBattleObjectType(EBattleComponentType::PieceFlySprite), true);
    if (sprite == nullptr) {
        // Nothing can fly: the target still counts the unit.
        ElementPieceBase::SendMissionUpdate(MissionType(), 1);
        return;
    }
    sprite->LoadSprite(iconSprite);
    sprite->SetLocalScale(0.8f, 0.8f, 0.8f);
    // The icon starts from the cell that was hit, even for a multi-cell kind whose view stands on
    // another part.
    const plat::Vec3 at = BattleHelper::GetPos(msg.matchItem->Column, msg.matchItem->Row, 0.0f);
    sprite->SetPosition(at.x, at.y, 0.0f);
    flights->HandlePieceFlyToMission(EBattleFlyType::MissionFly, sprite, MissionType(), 0.8f, 0.0f, {}, true,
                                     true, 1);
}

}  // namespace m3
