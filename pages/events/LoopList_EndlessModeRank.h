#pragma once

// LoopList_EndlessModeRank: the endless-mode room's recycling list: the rows its template placed
// first, then rows made from "Sol_EndlessModeActivityRank"; every row handed out reports its clicks
// to ItemClickHandle. Main thread only.

#include "pages/events/Sol_EndlessModeActivityRank.h"
#include "team/pages/TeamRows.h"

#include <functional>

namespace m3::events {

class LoopList_EndlessModeRank
    : public team::TeamLoopListOf<LoopList_EndlessModeRank, EndlessModeEntry, Sol_EndlessModeActivityRank> {
public:
    static constexpr const char* kRowTemplate = "Sol_EndlessModeActivityRank";
    std::function<void(Sol_EndlessModeActivityRank&)> ItemClickHandle;

protected:
    Sol_EndlessModeActivityRank* CreateItem(plat::Node& parent) override {
        Sol_EndlessModeActivityRank* row = TeamLoopListOf::CreateItem(parent);
        if (row) {
            row->ItemClickHandle = [this](Sol_EndlessModeActivityRank& item) {
                if (ItemClickHandle) ItemClickHandle(item);
            };
        }
        return row;
    }
};

}  // namespace m3::events
