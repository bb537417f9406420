/*
 * Picks the nest's animation from its level and from whether a cat sits in it. One-shot animations
 * for a cat arriving or a lost level return to the idle loop in their callbacks, and the last
 * level ends in a despawn. The view keeps its own cat flag so that a clear can still tell what the
 * nest held before the hit.
 */
#include "battle/views/elements/ElementCatNest.h"

#include "battle/views/elements/ElementCatNestControl.h"

#include "core/log/LogUtil.h"

#include "engine/core/EngineMessages.h"
#include "engine/items/ItemCatNest.h"

#include <string>

namespace m3 {
namespace {

// Gives false for a null item and for an item of another type.
bool hasCat(const ItemBase* item) {
    const auto* nest = dynamic_cast<const ItemCatNest*>(item);
    return nest != nullptr && nest->ExistCat;
}

}  // namespace

void ElementCatNestControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_CatAppear) return;
    const auto* appear = dynamic_cast<const MsgCatAppear*>(&msg);
    if (appear == nullptr) return;
    if (auto* view = dynamic_cast<ElementCatNest*>(ViewOf(appear->itemCatNest, "Msg_CatAppear")))
        view->CatAppear();
}

void ElementCatNest::HandleOnInitData(const ItemBase* item) {
    _hasCat = hasCat(item);
    LoadBreathState();
}

void ElementCatNest::LoadBreathState() {
    const ItemBase* item = _itemBase();
    // Level 2 with a cat plays breath_2_cat, without one breath_2. A missing item is shown as
    // level 1.
    const std::string level = std::to_string(item != nullptr ? item->ItemLevel() : 1);
    PlaySpine(hasCat(item) ? "breath_" + level + "_cat" : "breath_" + level, true);
}

void ElementCatNest::CatAppear() {
    if (LogUtil::CanShowLog()) LogUtil::Log("ElementCatNest--CatAppear");
    const ItemBase* item = _itemBase();
    _hasCat = hasCat(item);
    PlaySpine("in_" + std::to_string(item != nullptr ? item->ItemLevel() : 1) + "_cat", false,
              Bound<ElementCatNest>(this, [](ElementCatNest& view) { view.LoadBreathState(); }));
    PlayAudio("sfx_cat_appear");
}

void ElementCatNest::OnClear(const MsgItemMatch& msg, bool /*isMission*/, MissionTypeEnum /*missionType*/,
                             std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    const std::int32_t level = msg.matchItem != nullptr ? msg.matchItem->ItemLevel() : 0;
    // Read before the flag is refreshed. The other way round, a cat lost with this hit would not
    // get its leaving animation and sound.
    const bool hadCat = _hasCat;
    _hasCat = hasCat(msg.matchItem);
    // The name assumes one level per hit: with level 1 left it is reduce_2_1, plus _cat if a cat
    // was there.
    const std::string step = level < 1 ? (hadCat ? "out_cat" : "out")
                                       : "reduce_" + std::to_string(level + 1) + "_" + std::to_string(level) +
                                             (hadCat ? "_cat" : "");
    // The level is captured by value, as the callback may run after the message has gone.
    PlaySpine(step, false, Bound<ElementCatNest>(this, [level](ElementCatNest& view) {
                  if (level < 1)
                      view.Despawn(true);
                  else
                      view.LoadBreathState();
              }));
    PlayAudio(hadCat ? "sfx_cat_disappear" : level > 0 ? "sfx_catnest_clear" : "sfx_catnest_disappear");
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_CatNest), {}, true, 0.0f, true);
}

}  // namespace m3
