#include "battle/views/elements/ElementMushroom.h"

#include "battle/views/elements/ElementMushroomControl.h"

#include "core/log/LogUtil.h"

#include "engine/blocks/ItemBase.h"
#include "engine/core/EngineMessages.h"
#include "engine/items/ItemMushroom.h"

#include <string>

namespace m3 {

void ElementMushroomControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_MushroomWholeMatch) return;
    const auto* whole = dynamic_cast<const MsgMushroomWholeMatch*>(&msg);
    if (whole == nullptr || whole->itemMushroomList == nullptr) return;
    for (const ItemMushroom* item : *whole->itemMushroomList) {
        auto* view = dynamic_cast<ElementMushroom*>(ViewOf(item, "Msg_MushroomWholeMatch"));
        if (view == nullptr) continue;
        view->ReportElement("clear", "level=0 whole=1");
        view->ClearByLevel(0);
    }
    PlayAudio("sfx_mushroom_clear");  // once for the whole group
}

void ElementMushroom::HandleOnInitData(const ItemBase* item) {
    LoadBreath(item != nullptr ? item->ItemLevel() : 2);
}

void ElementMushroom::LoadBreath(std::int32_t level) {
    // A level file may place a mushroom above 2; it is as unripe as at 2 and looks it.
    PlaySpine(level >= 2 ? "breath_up" : "breath_down", false, {});
}

void ElementMushroom::OnClear(const MsgItemMatch& msg, bool /*isMission*/, MissionTypeEnum /*missionType*/,
                              std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    ClearByLevel(msg.matchItem != nullptr ? msg.matchItem->ItemLevel() : 0);
}

void ElementMushroom::ClearByLevel(std::int32_t level) {
    if (level == 1) {
        PlayAudio("sfx_mushroom_turn");
        PlaySpine("in", false,
                  Bound<ElementMushroom>(this, [](ElementMushroom& view) { view.LoadBreath(1); }));
        return;
    }
    if (level == 0) {
        PlaySpine("out", false,
                  Bound<ElementMushroom>(this, [](ElementMushroom& view) { view.Despawn(true); }));
        return;
    }
    if (level >= 2) {
        // A hit on a mushroom placed above 2 leaves it unripe: it stays up.
        LoadBreath(level);
        return;
    }
    LogUtil::LogError("ElementMushroom--Clear error,level = " + std::to_string(level));
}

}  // namespace m3
