/*
 * Plays a bowl's reactions to hits, clicks and its closing. The control passes hits on only while
 * dog food is a target, and closes the views of the items listed in the eliminate message. A hit
 * starts "collect", whose event makes SendToken launch a token toward the target counter or, if
 * none can be spawned, report the progress directly.
 */
#include "battle/views/elements/ElementDogFood.h"

#include "battle/views/BattlePiecesFlyItemBase.h"
#include "battle/views/elements/ElementDogFoodControl.h"
#include "battle/views/elements/ElementTokenFlight.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Node.h"

#include "engine/core/EngineMessages.h"
#include "engine/items/ItemDogFood.h"

namespace m3 {

void ElementDogFoodControl::Clear(const MsgItemMatch& msg) {
    if (!IsMission()) return;  // not a target: a hit shows nothing
    ElementKindControl::Clear(msg);
}

// A message without a list is ignored, and an item whose view is absent or of another kind is
// skipped.
void ElementDogFoodControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_DogFoodEliminate) return;
    const auto* eliminate = dynamic_cast<const MsgDogFoodEliminate*>(&msg);
    if (eliminate == nullptr || eliminate->dogFoodList == nullptr) return;
    for (const ItemDogFood* item : *eliminate->dogFoodList)
        if (auto* view = dynamic_cast<ElementDogFood*>(ViewOf(item, "Msg_DogFoodEliminate"))) view->Close();
}

void ElementDogFood::OnClear(const MsgItemMatch& /*msg*/, bool /*isMission*/, MissionTypeEnum missionType,
                             std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    // Blocks clicks until SendToken runs, because a "click" animation would replace "collect"
    // before its event.
    _isBlockClick = true;
    ShowItemLevel();  // a hit takes one portion; the bowl keeps its level
    const plat::SkeletonAnimation* spine = _spine.get();
    const plat::Vec3 from =
        spine != nullptr ? spine->node().transform().position() : node().transform().position();
    PlaySpineOnceWithEvent(_spine.get(), "collect", "collect",
                           Bound<ElementDogFood>(this, [from, missionType](ElementDogFood& view) {
                               view.SendToken(from, missionType);
                           }));
}

void ElementDogFood::SendToken(plat::Vec3 from, MissionTypeEnum missionType) {
    PlayAudio("sfx_mail_exit");
    // Released ahead of the early returns below, so the bowl accepts clicks again even when no
    // token flies.
    _isBlockClick = false;
    if (!ElementTokenFlight::HasCounter(missionType)) return;
    BattlePiecesFlyItemBase* token = ElementTokenFlight::Spawn(EBattleComponentType::DogFoodFlySprite);
    if (token == nullptr) {
        SendMissionUpdate(missionType, 1);  // nothing can fly: the target still counts it
        return;
    }
    token->SetPosition(from.x, from.y, from.z);
    token->SetLocalEulerAngles(0.0f, 0.0f, 0.0f);
    token->node().setActive(true);
    token->SetLocalScale(0.4f, 0.4f, 0.4f);
    // Ten above the page's order, so the token draws over the page on its way.
    token->SetSortingOrder(ElementTokenFlight::PageOrder() + 10, false);
    ElementTokenFlight::FlyWithTrail(*token, missionType);
}

// The wait of 0.5 seconds comes first; then "out", the particle and the sound start together, and
// the view despawns when "out" ends.
void ElementDogFood::Close() {
    DelayCall(
        kCloseDelay,
        [this] {
            PlaySpine("out", false,
                      Bound<ElementDogFood>(this, [](ElementDogFood& view) { view.Despawn(true); }));
            PlayParticle(toBattleObjectType(EBattleParticleType::Effect_DogFood), {}, true, 0.0f, true);
            PlayAudio("sfx_dogfood_close");
        },
        true);
}

void ElementDogFood::OnClick() {
    if (_isBlockClick) return;
    PlaySpine("click", false, {});
}

}  // namespace m3
