#include "battle/views/elements/ElementBearInHoney.h"

#include "battle/views/elements/ElementBearInHoneyControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MyElement.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"

namespace m3 {

void ElementBearInHoneyControl::Clear(const MsgItemMatch& msg) {
    ElementKindControl::Clear(msg);
    FlyMissionIcon(msg, "target_icon_bear_in_honey");
}

void ElementBearInHoney::OnSetSortingOrder(std::int32_t /*sortingOrder*/, bool multiplication) {
    // Over thin honey (level 1), under thick honey.
    const ItemBase* item = _itemBase();
    const GameDirector& director = ViewContext().director();
    const ItemBase* honey = item != nullptr && director.isLevelLoaded()
                                ? director.getFixedElement(MyElement::Ele_Honey, item->Column, item->Row)
                                : nullptr;
    ElementSignleSpriteBase::OnSetSortingOrder(
        honey != nullptr && honey->ItemLevel() == 1 ? kLayer : kDownLayer, multiplication);
}

}  // namespace m3
