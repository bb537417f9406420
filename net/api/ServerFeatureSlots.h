#pragma once

// ServerFeatureSlots: the server client's feature requests that its core calls (mail, sign-in,
// the event list, profile updates, the shop switch). Each feature fills its slot as it lands;
// an empty slot does nothing. Main thread.

#include <functional>

namespace m3 {

struct ServerFeatureSlots {
    std::function<void()> RequestActivityList;
    std::function<void()> DoSaveActivityListCheck;
    std::function<void()> RequestDailySignInfo;
    std::function<void()> RequestGetEmail;
    std::function<void()> RequestUpdateUserInfo;
    std::function<void()> RequestShopMaxLevelInfo;
    // The panels' own start-up work, run by InitPanels before their timers start.
    std::function<void()> InitEmailPanel;
    std::function<void()> InitDailySignPanel;
    std::function<void()> InitShopSortingPanel;
    std::function<void()> InitShopLevelPanel;
};

}  // namespace m3
