/*
 * Plays the life of marshmallow lumps and of the nets that grow over them. A spread message
 * creates the new lump's view, which grows out from the side of its source, while a grow message
 * creates a net's view. Both kinds despawn at the end of their exit animation. The two meet in the
 * net's OnClear, which looks up the lump on the same cell and has it react.
 */
#include "battle/views/elements/ElementMarshmallow_Lump.h"

#include "battle/BattleManager.h"
#include "battle/views/elements/ElementMarshmallow_LumpControl.h"
#include "battle/views/elements/ElementMarshmallow_Net.h"
#include "battle/views/elements/ElementMarshmallow_NetControl.h"

#include "core/log/LogUtil.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MyElement.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemMarshmallowLump.h"

namespace m3 {

// ---- Lump ----

void ElementMarshmallow_LumpControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_MarshmallowSpread) return;
    const auto* spread = dynamic_cast<const MsgMarshmallowSpread*>(&msg);
    if (spread == nullptr || spread->newMarshmallow == nullptr) return;
    if (auto* view = dynamic_cast<ElementMarshmallow_Lump*>(Create(spread->newMarshmallow)))
        view->Spread(spread->sourceItem);
    // Separate from the view above: the counter rises even when no view could be made, because the
    // engine's target has grown all the same.
    if (IsMission() && ElementPieceBase::SpreadRaisesTarget(ViewContext(), true))
        ElementPieceBase::SendMissionAdd(MissionType());
}

// Compares board points, not rows, so up means a larger Y. A source at (3, 1) and a new lump at
// (3, 2) share X, and 1 < 2 gives "spread_up". When both X and Y differ the result is empty, which
// Spread takes as having no animation.
std::string ElementMarshmallow_Lump::SpreadAnimation(float sourceX, float sourceY, float newX, float newY) {
    if (sourceX == newX) return sourceY < newY ? "spread_up" : "spread_down";
    if (sourceY == newY) return sourceX < newX ? "spread_right" : "spread_left";
    return {};
}

void ElementMarshmallow_Lump::Spread(const ItemBase* sourceItem) {
    const ItemBase* lump = _itemBase();
    std::string name;
    // With either item missing the name stays empty, and the lump goes straight to its grown layer
    // as for a diagonal spread.
    if (lump != nullptr && sourceItem != nullptr) {
        GameDirector& director = ViewContext().director();
        const MatchVec2 n = director.pointForColumnRow(lump->Column, lump->Row);
        const MatchVec2 s = director.pointForColumnRow(sourceItem->Column, sourceItem->Row);
        name = SpreadAnimation(s.X(), s.Y(), n.X(), n.Y());
    }
    PlayAudio("sfx_Marshmallow_0-1_grow");
    if (name.empty()) {
        // No way to animate a diagonal spread: the lump takes its final layer now instead of
        // staying in the spread's layer for good.
        LogUtil::LogWarning("ElementMarshmallow_Lump--Spread: no animation for a diagonal spread");
        SetSortingOrder(kGrownLayer, true);
        return;
    }
    // The layer is raised to -486 for the animation and lowered to -487 at its end. The completion
    // is bound, so a view reset midway is not given a layer meant for its former lump.
    SetSortingOrder(kSpreadLayer, true);
    PlaySpine(name, false, Bound<ElementMarshmallow_Lump>(this, [](ElementMarshmallow_Lump& view) {
                  view.SetSortingOrder(kGrownLayer, true);
              }));
}

void ElementMarshmallow_Lump::OnClear(const MsgItemMatch& /*msg*/, bool isMission,
                                      MissionTypeEnum missionType, std::int32_t /*recordCurrentLevel*/,
                                      Callback /*onComplete*/) {
    PlaySpine("out_lump", false, Bound<ElementMarshmallow_Lump>(this, [](ElementMarshmallow_Lump& view) {
                  view.Despawn(true);
              }));
    // Counted at the hit, not at the end of the animation, so the target does not depend on the
    // view lasting that long.
    if (isMission) SendMissionNoFly(missionType);
    PlayAudio("sfx_Marshmallow_1_Clear");
}

void ElementMarshmallow_Lump::OnNetCleared() {
    PlaySpine("click", false, Bound<ElementMarshmallow_Lump>(this, [](ElementMarshmallow_Lump& view) {
                  view.PlaySpine("breath_lump", true);
              }));
}

// ---- Net ----

void ElementMarshmallow_NetControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_MarshmallowGrow) return;
    const auto* grow = dynamic_cast<const MsgMarshmallowGrow*>(&msg);
    if (grow == nullptr || grow->marshmallow == nullptr) return;
    if (auto* view = dynamic_cast<ElementMarshmallow_Net*>(Create(grow->marshmallow)))
        view->PlayAppearAnimation();
}

void ElementMarshmallow_Net::PlayAppearAnimation() {
    PlaySpine("in_net", false);
    PlayAudio("sfx_Marshmallow_1-2_grow");
}

void ElementMarshmallow_Net::OnClear(const MsgItemMatch& /*msg*/, bool /*isMission*/,
                                     MissionTypeEnum /*missionType*/, std::int32_t /*recordCurrentLevel*/,
                                     Callback /*onComplete*/) {
    // Fetched before the exit animation starts, since its completion despawns the view and a reset
    // view has no item.
    const ItemBase* net = _itemBase();
    PlaySpine("out_net", false,
              Bound<ElementMarshmallow_Net>(this, [](ElementMarshmallow_Net& view) { view.Despawn(true); }));
    PlayAudio("sfx_Marshmallow_2_Clear");
    if (net == nullptr) return;
    // The lump is found through the engine by the net's cell, then its view by the lump's own id.
    // The cast also covers an empty cell, and a lump without a view is passed over.
    ItemBase* below =
        ViewContext().director().getFixedElement(MyElement::Ele_Marshmallow_Lump, net->Column, net->Row);
    if (dynamic_cast<ItemMarshmallowLump*>(below) == nullptr) return;
    BattleManager* battle = ViewContext().battle;
    if (auto* lump =
            battle != nullptr ? battle->GetElementObject<ElementMarshmallow_Lump>(below->ObjUUID()) : nullptr)
        lump->OnNetCleared();
}

}  // namespace m3
