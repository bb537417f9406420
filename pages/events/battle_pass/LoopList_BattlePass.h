#pragma once

// LoopList_BattlePass: the battle pass's recycling list: the rows its template placed first, then
// rows made from "Sol_BattlePassItem"; every row handed out takes the list's sorting order, content
// rectangle and click handler. Main thread only.

#include "pages/events/battle_pass/Sol_BattlePassItem.h"
#include "team/pages/TeamRows.h"

namespace m3::events {

class LoopList_BattlePass
    : public team::TeamLoopListOf<LoopList_BattlePass, SolBattlePassItemData, Sol_BattlePassItem> {
public:
    static constexpr const char* kRowTemplate = Sol_BattlePassItem::kTemplate;

    std::int32_t SortingOrder = 0;
    plat::Ref<plat::Node> ShowContentRect;
    Sol_BattlePassItem::ClickHandler ItemClickCallBack;

protected:
    Sol_BattlePassItem* CreateItem(plat::Node& parent) override {
        Sol_BattlePassItem* row = TeamLoopListOf::CreateItem(parent);
        if (row) {
            row->SortingOrder = SortingOrder;
            row->ItemClickCallBack = [this](Sol_BattlePassItem& item, ESolBattlePassItemClickType type) {
                if (ItemClickCallBack) ItemClickCallBack(item, type);
            };
        }
        return row;
    }
    void remapReferences(const plat::RefRemap& remap) override {
        TeamLoopListOf::remapReferences(remap);
        ShowContentRect = remap(ShowContentRect);
    }
};

}  // namespace m3::events
