#pragma once

#include "battle/views/BattleElementControlBase.h"

namespace m3 {

// ElementMailBoxControl: the battle control of its element kind; its presentation comes with the element
// views.
class ElementMailBoxControl : public BattleElementControlBase {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_MailBox; }
};

}  // namespace m3
