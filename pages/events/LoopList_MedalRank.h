#pragma once

// LoopList_MedalRank: the medal room's recycling list: the rows its template placed first, then rows
// made from "Sol_MedalActivityRank"; every row handed out reports its clicks to ItemClickHandle.
// Main thread only.

#include "pages/events/Sol_MedalActivityRank.h"
#include "team/pages/TeamRows.h"

#include <functional>

namespace m3::events {

class LoopList_MedalRank
    : public team::TeamLoopListOf<LoopList_MedalRank, MedalEntry, Sol_MedalActivityRank> {
public:
    static constexpr const char* kRowTemplate = "Sol_MedalActivityRank";
    std::function<void(Sol_MedalActivityRank&)> ItemClickHandle;

protected:
    Sol_MedalActivityRank* CreateItem(plat::Node& parent) override {
        Sol_MedalActivityRank* row = TeamLoopListOf::CreateItem(parent);
        if (row) {
            row->ItemClickHandle = [this](Sol_MedalActivityRank& item) {
                if (ItemClickHandle) ItemClickHandle(item);
            };
        }
        return row;
    }
};

}  // namespace m3::events
