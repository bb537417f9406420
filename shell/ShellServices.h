#pragma once

// ShellServices: what the page shortcuts and the scene flow ask of the server client, the
// platform and the analytics hub, as calls filled at start-up and
// shared by the shell's singletons. An empty call answers its default
// (no network, not logged in, no event, nothing sent), so a part that has not landed stays quiet.

#include "net/api/Activity_EndlessMode.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace m3 {

struct ShellServices {
    std::function<bool()> HasNetwork;
    std::function<bool()> IsLogin;
    std::function<void()> RequestActivityList;
    std::function<EEndlessModeActivityTimeState()> GetEndlessModeActivityTimeState;
    std::function<std::optional<EndlessModeLevelData>(std::int32_t lv)> GetEndlessModeLevelDataByLv;
    std::function<std::int32_t(std::int32_t levelId)> GetEndlessModeLevelDataOffsetStepByLevelId;
    std::function<void()> RequestShopMaxLevelInfo;
    std::function<bool()> IsUpdateShopMaxLevel;
    std::function<bool()> IsAndroid;       // the piece-set wait and the all-passed page
    std::function<bool()> IsChinaChannel;  // EChannelType China
    std::function<void(std::int32_t sundryType)> RecordSundry;
    // The launch background: show (sorting order, play its animation) or hide (with animation).
    std::function<void(bool show, std::int32_t sortingOrder, bool playAnimation)> ShowLaunchBg;

    // Each with its default when empty.
    bool CallHasNetwork() const { return HasNetwork && HasNetwork(); }
    bool CallIsLogin() const { return IsLogin && IsLogin(); }
    bool CallIsAndroid() const { return IsAndroid && IsAndroid(); }
    bool CallIsChinaChannel() const { return IsChinaChannel && IsChinaChannel(); }
    void CallRequestActivityList() const {
        if (RequestActivityList) RequestActivityList();
    }
    void CallShowLaunchBg(bool show, std::int32_t sortingOrder, bool playAnimation) const {
        if (ShowLaunchBg) ShowLaunchBg(show, sortingOrder, playAnimation);
    }
};

}  // namespace m3
