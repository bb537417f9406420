/*
 * Plays a lamp's opening, closing and leaving, and sends its icon to the target counter on the
 * last hit. One-shot clips end in LoadBreath, which reads the item's level again and picks the
 * loop to match. A leaving lamp counts what it still waits for in _pendingBeforeGoing, and
 * OneLessBeforeGoing despawns it when the last of these is done.
 */
#include "battle/views/elements/ElementLamp.h"

#include "battle/views/BattlePiecesFlyItemBase.h"
#include "battle/views/PiecesMatchControl.h"
#include "battle/views/elements/ElementLampControl.h"
#include "battle/views/elements/ElementTokenFlight.h"

#include "core/log/LogUtil.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Node.h"

#include "engine/blocks/ItemBase.h"
#include "engine/core/EngineMessages.h"
#include "engine/items/ItemLamp.h"

namespace m3 {

void ElementLampControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_LampAutoUpgrade) return;
    const auto* upgrade = dynamic_cast<const MsgLampAutoUpgrade*>(&msg);
    if (upgrade == nullptr || upgrade->itemLampUpgradeList == nullptr) return;
    // A null entry or a lamp without a view is passed over, and the rest of the list still closes.
    for (const ItemLamp* item : *upgrade->itemLampUpgradeList)
        if (auto* view = dynamic_cast<ElementLamp*>(ViewOf(item, "Msg_LampAutoUpgrade"))) view->AutoUpgrade();
}

std::string ElementLamp::BreathName(std::int32_t level) {
    // A level file may place a lamp above 2: it is closed until hit down to 1.
    return level == 1 ? "open_breath" : level >= 2 ? "close_breath" : "";
}

void ElementLamp::LoadBreath() {
    const ItemBase* item = _itemBase();
    // A view without an item breathes as a closed lamp.
    const std::int32_t level = item != nullptr ? item->ItemLevel() : 2;
    if (level > 2 && LogUtil::CanShowLog())
        LogUtil::Log("ElementLamp--LoadBreath,level = " + std::to_string(level) + " shown as 2");
    ShowItemLevel();
    PlaySpine(BreathName(level), true);
}

void ElementLamp::AutoUpgrade() {
    ShowItemLevel();  // closed again
    // The level is read when the clip ends, not now, so a change during the closing still gets the
    // right loop.
    PlaySpine("close", false, Bound<ElementLamp>(this, [](ElementLamp& view) { view.LoadBreath(); }));
}

void ElementLamp::ShowRaisedLevel() {
    // With the count at 0, the callbacks of the interrupted departure no longer despawn the view
    // when they arrive.
    _pendingBeforeGoing = 0;  // a lamp raised while going stays
    RefreshData();
    const ItemBase* item = _itemBase();
    if (item != nullptr && item->ItemLevel() >= 2) AutoUpgrade();
}

void ElementLamp::OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                          std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    // This is the level left after the hit: 1 or more keeps the lamp, while 0 or a missing item
    // sends it away.
    const std::int32_t level = msg.matchItem != nullptr ? msg.matchItem->ItemLevel() : 0;
    ShowItemLevel();
    if (level >= 1) {
        PlayAudio("sfx_lamp_open");
        PlaySpine("open", false, Bound<ElementLamp>(this, [](ElementLamp& view) { view.LoadBreath(); }));
        return;
    }
    PlayAudio("sfx_lamp_disappear");
    // The lamp stays out of its pool until its icon has left, so a short last animation
    // cannot drop the icon's start.
    _pendingBeforeGoing = 1;
    if (isMission && ElementTokenFlight::HasCounter(missionType)) {
        // A target lamp waits for two things, the clip and the token's start. If the clip ends
        // first the count goes from 2 to 1 and the lamp stays; the token's start then brings it to
        // 0. The other order works the same way.
        ++_pendingBeforeGoing;
        // The position is taken now and captured by value, so the token starts from where the lamp
        // was hit.
        const plat::Vec3 from = node().transform().position();
        DelayCall(
            kTokenDelay,
            [this, from, missionType] {
                SendToken(from, missionType);
                OneLessBeforeGoing();
            },
            true);
    }
    PlaySpine("out_flower", false,
              Bound<ElementLamp>(this, [](ElementLamp& view) { view.OneLessBeforeGoing(); }));
    const plat::SkeletonAnimation* spine = _spine.get();
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Lamp),
                 spine != nullptr ? spine->node().transform().position() : node().transform().position(), -1,
                 {}, true, 0.0f, true);
}

void ElementLamp::OneLessBeforeGoing() {
    // The test for more than 0 makes late calls harmless after a reset or a raise: they neither
    // count below zero nor despawn a lamp in use.
    if (_pendingBeforeGoing > 0 && --_pendingBeforeGoing == 0) Despawn(true);
}

void ElementLamp::SendToken(plat::Vec3 from, MissionTypeEnum missionType) {
    PiecesMatchControl* flights = PiecesMatchControl::getInstance();
    BattlePiecesFlyItemBase* token = ElementTokenFlight::Spawn(EBattleComponentType::PieceFlySprite);
    if (token == nullptr || flights == nullptr) {
        SendMissionUpdate(missionType, 1);  // nothing can fly: the target still counts it
        return;
    }
    token->SetLocalPosition(from.x, from.y, from.z);
    token->SetLocalScale(0.6f, 0.6f, 0.6f);
    token->LoadSprite("target_icon_lamp");
    flights->HandlePieceFlyToMission(EBattleFlyType::MissionFly, token, missionType, 0.8f, 0.0f, {}, true,
                                     true, 1);
}

}  // namespace m3
