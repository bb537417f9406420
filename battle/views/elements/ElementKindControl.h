#pragma once

#include "battle/BattleObjectType.h"
#include "battle/views/BattleElementControlBase.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace m3 {

class ElementPieceBase;
class ItemBase;
class MsgItemMatch;

// ElementKindControl: what every element control does the same way. A view comes from the pools
// by the kind's template and is bound to its item; a match is shown by the registered view of
// the item (one hit counted, then its clear); a tap reaches that view. An item without a view is
// logged (kind, message, id) and skipped.
class ElementKindControl : public BattleElementControlBase {
public:
    // The registered element view of the item (of its real part for multi-cell kinds); none,
    // logged with the message's name, when there is none.
    ElementPieceBase* ViewOf(const ItemBase* item, std::string_view message) const;
    bool HasNoView(const ItemBase& item) const override;  // the other parts of a multi-cell kind

protected:
    ElementKindControl() = default;

    virtual BattleObjectType TemplateType() const = 0;
    // Multi-cell kinds draw their one view on the real part only.
    virtual bool IsMultiCell() const { return false; }

    BattlePieceBase* DoCreate(ItemBase* item) override;  // spawn, bind
    void Clear(const MsgItemMatch& msg) override;        // the view's hit and clear
    void OnClick(ItemBase* item) override;               // the view's OnClick

    // The matched cell's icon flown to the level target of this kind, when it is one.
    void FlyMissionIcon(const MsgItemMatch& msg, const std::string& iconSprite);
};

}  // namespace m3
