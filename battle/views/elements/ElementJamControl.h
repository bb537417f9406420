#pragma once

#include "battle/views/elements/ElementKindControl.h"

#include <cstdint>

namespace m3 {

class ItemBase;

// ElementJamControl: the jam covers. A new jam shows a splash and its growing skeleton first; the
// cover's view comes when that ends. A restart drops every growth still running. The target
// counter follows the engine's jam count both ways.
class ElementJamControl : public ElementKindControl {
public:
    ItemTypeEnum ItemType() const override { return ItemTypeEnum::ItemType_Jam; }
    void Grow(ItemBase* jam);  // one new jam cell
    // One jam cell taken off the board and off the target's progress: its cover goes and the
    // target counts the cell as needed again.
    void WipeOff(const ItemBase* jam);

protected:
    BattleObjectType TemplateType() const override {
        return toBattleObjectType(EBattleComponentType::ElementJam);
    }
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) override;
    void Clear(const MsgItemMatch& /*msg*/) override {}  // a jam cover stays
    void DoGameRestart() override { ++growths_; }

private:
    std::uint64_t growths_ = 0;                   // the growths of one board; a restart starts another
    void OnClick(ItemBase* /*item*/) override {}  // taps pass it by
};

}  // namespace m3
