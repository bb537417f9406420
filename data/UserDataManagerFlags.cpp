// Archive flags of the live events, team joins, and the double-reward buff, which lives in a named
// countdown of the countdown timers rather than in the archive.

#include "data/ActivityRecordOps.h"
#include "data/UserDataManager.h"
#include "device/CustomTimer.h"

#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/storage/AdvertKeys.h"

#include <any>

namespace m3 {

ActivityServices& UserDataManager::ActivityHooks() const {
    // One default object serves all managers without installed services, so callers can use the
    // returned reference without a null test.
    static ActivityServices none;
    return activityServices_ ? *activityServices_ : none;
}

// ---- Archive flags ----

void UserDataManager::SetClaimedAntiAddictionGift(bool isClaimed) {
    if (userData_.IsClaimedAntiAddictionGift == isClaimed) return;
    userData_.IsClaimedAntiAddictionGift = isClaimed;
    SetUserDataDirtyBase();
}

void UserDataManager::OpenNotificationPermission() {
    LogUtil::LogFormat("OpenNotificationPermission!!!");
    if (userData_.IsOpendNotificationPermission) return;
    userData_.IsOpendNotificationPermission = true;
    SetUserDataDirtyBase();
}

// ---- Star advert gifts ----

void UserDataManager::SetBattleAddStarAdsGiftIndex(std::int32_t index) {
    LogUtil::LogFormat("SetBattleAddStarAdsGiftIndex,index = {0}", index);
    // Negative indexes are stored as 0. The count is replaced outright, so unlike
    // TakeSettingsStarGiftIndex this can lower it.
    userData_.BattleAddStarAdsGiftIndex = std::max(index, 0);
    SetUserDataDirtyBase();
}

void UserDataManager::TakeSettingsStarGiftIndex() {
    if (!AdvertKeys::HasBattleAddStarAdsGiftIndex()) return;
    const std::int32_t stored = AdvertKeys::GetBattleAddStarAdsGiftIndex();
    // The larger count wins, so merging cannot take progress away: 3 in the settings and 5 in the
    // archive leave 5.
    if (stored > userData_.BattleAddStarAdsGiftIndex) {
        LogUtil::LogFormat("TakeSettingsStarGiftIndex,index = {0}", stored);
        userData_.BattleAddStarAdsGiftIndex = stored;
    }
    // Set also when the archive's count won, because the settings' copy has been dealt with either
    // way.
    starGiftIndexTaken_ = true;
    SetUserDataDirtyBase();  // the settings' copy goes once a save holds the count
}

// ---- Team joins ----

void UserDataManager::DoJoinTeamTimesCheck() {
    const std::int32_t n = ActivityHooks().JoinTeamCount();
    // A count below 1 is not taken as news from the server, so joins counted on the device are
    // kept.
    if (n < 1) return;
    userData_.TeamData.JoinTeamTimes = n;  // the server's count replaces the local one
    LogUtil::LogFormat("DoJoinTeamTimesCheck,JoinTeamTimes = {0}", n);
    SetUserDataDirtyBase();
}

void UserDataManager::OnJoinTeamSuccess() {
    std::int32_t& times = userData_.TeamData.JoinTeamTimes;
    times = activity::SaturatedAdd(times, 1);
    LogUtil::LogFormat("OnJoinTeamSuccess,JoinTeamTimes = {0}", times);
    SetUserDataDirtyBase();
}

// ---- Double-reward buff ----

std::int64_t UserDataManager::GetInfiniteDoubleBuffCountdown() const {
    return countdowns_ ? countdowns_->GetLeftTime(std::string(kInfiniteDoubleBuffTimer)) : 0;
}

// Starts the buff anew or ends it. A time below 1 removes the timer and sends the end message,
// even if no buff was running or there are no countdown timers.
void UserDataManager::SetInfiniteDoubleBuffLeftTime(std::int64_t leftTime) {
    LogUtil::LogFormat("SetInfiniteDoubleBuffLeftTime,leftTime = {0}", leftTime);
    const std::string flag(kInfiniteDoubleBuffTimer);
    if (leftTime < 1) {
        if (countdowns_) countdowns_->RemoveTimer(flag, false);
        MessageDispatcher::SendMessage(this, "INFINITE_DOUBLEBUFF_END", std::any());
        return;
    }
    // Without timers nothing could hold the buff, so it stops before the start message; listeners
    // are not told of a buff that does not exist.
    if (!countdowns_) {
        LogUtil::LogError("SetInfiniteDoubleBuffLeftTime: no countdown timers to keep the buff");
        return;
    }
    countdowns_->SetTimerListener(flag, leftTime);
    MessageDispatcher::SendMessage(this, "INFINITE_DOUBLEBUFF_START", std::any());
}

void UserDataManager::AddInfiniteDoubleBuffLeftTime(std::int64_t leftTime) {
    LogUtil::LogFormat("AddInfiniteDoubleBuffLeftTime,leftTime = {0}", leftTime);
    const std::string flag(kInfiniteDoubleBuffTimer);
    // A running buff is extended in place and sends no second start message.
    if (countdowns_ && countdowns_->ExistTimer(flag)) {
        countdowns_->AddTime(flag, leftTime);
        return;
    }
    // With no timer running this is a plain start, so the rules of the setter apply: a time below
    // 1 sends the end message.
    SetInfiniteDoubleBuffLeftTime(leftTime);
}

}  // namespace m3
