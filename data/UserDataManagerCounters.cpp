// Social, purchase, advert, log-in and wheel counters on the live record.

#include "data/UserDataManager.h"

#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include <algorithm>
#include <limits>
#include <string>

namespace m3 {

namespace {

// Counters saturate: a long-lived or edited archive must not wrap into negatives.
void bump(std::int32_t& counter, std::int64_t by) {
    // The sum is taken in 64 bits and clamped before it is narrowed, so no step can overflow. A
    // counter at 2147483647 stays there when 1 is added, and 5 with -8 gives -3, which is stored
    // as 0.
    const std::int64_t next = std::int64_t(counter) + by;
    counter = std::int32_t(std::clamp<std::int64_t>(next, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void UserDataManager::PurchasedVIP() {
    // A one-way flag: the second call returns before the dirty mark, so a repeated purchase causes
    // no extra save work.
    if (userData_.IsPurchasedVIPPreviously) return;
    userData_.IsPurchasedVIPPreviously = true;
    SetUserDataDirtyBase();
}

void UserDataManager::BindSocial(std::int32_t type) {
    struct SocialData& s = userData_.SocialData;
    // The number is cast without a range check. A type outside the four cases changes no counter,
    // yet the call is still logged and the record marked dirty.
    switch (ESocialType(type)) {
        case ESocialType::facebook: bump(s.BindFacebookTimes, 1); break;
        case ESocialType::apple: bump(s.BindAppleTimes, 1); break;
        case ESocialType::wechat: bump(s.BindWXTimes, 1); break;
        case ESocialType::PhoneNumber: bump(s.BindPhoneNumberTimes, 1); break;
    }
    LogUtil::LogFormat(
        "BindSocial,type = {0},BindFacebookTimes = {1},BindAppleTimes = {2},BindWXTimes = {3},"
        "BindPhoneNumberTimes = {4}",
        type, s.BindFacebookTimes, s.BindAppleTimes, s.BindWXTimes, s.BindPhoneNumberTimes);
    SetUserDataDirtyBase();
}

std::int32_t UserDataManager::GetSocialBindTimes(std::int32_t type) const {
    const struct SocialData& s = userData_.SocialData;
    switch (ESocialType(type)) {
        case ESocialType::facebook: return s.BindFacebookTimes;
        case ESocialType::apple: return s.BindAppleTimes;
        case ESocialType::wechat: return s.BindWXTimes;
        case ESocialType::PhoneNumber: return s.BindPhoneNumberTimes;
    }
    // The cases above all return, so this is reached just for a type that matches none of them;
    // the caller then gets 0, the same answer as for an account that was never bound.
    LogUtil::LogError("GetSocialBindTimes error,error type,type = " + std::to_string(type));
    return 0;
}

void UserDataManager::OnSocialIdLogin() {
    userData_.IsBindSocialId = true;
    SetUserDataDirtyBase();
}

void UserDataManager::BindFacebook() {
    bump(userData_.SocialData.BindFacebookTimes, 1);
    LogUtil::LogFormat("BindFacebook,BindFacebookTimes = {0}", userData_.SocialData.BindFacebookTimes);
    SetUserDataDirtyBase();
}

void UserDataManager::SetDefaultHeadInfo() {
    userData_.Head.CurrentHead = GetDefaultHead();
    SetUserDataDirtyBase();
}

void UserDataManager::SetChargeState(bool isTrue) {
    // False is ignored rather than stored, so this method can set the flag but cannot clear it.
    if (!isTrue || userData_.HasCharged) return;
    userData_.HasCharged = true;
    SetUserDataDirtyBase();
}

void UserDataManager::SetRewardAdsState(bool isTrue) {
    if (!isTrue || userData_.HasPlayedRewardAds) return;
    userData_.HasPlayedRewardAds = true;
    SetUserDataDirtyBase();
}

void UserDataManager::SetTotalPaid(double price) {
    // Adds to the running total rather than replacing it, so call it once per payment. Two
    // payments of 4.99 leave about 9.98, with the price narrowed to float to match the stored
    // field.
    userData_.Total_Paid += float(price);
    LogUtil::LogFormat("SetTotalPaid: price = {0},Total_Paid = {1}", price, userData_.Total_Paid);
    SetUserDataDirtyBase();
}

float UserDataManager::GetTotalPaid() const {
    LogUtil::LogFormat("GetTotalPaid: {0}", userData_.Total_Paid);
    return userData_.Total_Paid;
}

void UserDataManager::AddRewardAdsShowTime() {
    bump(userData_.RewardAdsShowTime, 1);
    SetUserDataDirtyBase();
}

void UserDataManager::AddFirstDayOnlineTime(std::int32_t seconds) {
    // The amount is a difference, not a total. A negative one lowers the counter, but no further
    // than 0.
    bump(userData_.FirstDayOnlineTime, seconds);
    SetUserDataDirtyBase();
}

void UserDataManager::SetRecordFirstDayOnlineTime(std::int32_t seconds) {
    // Overwrites the stored value, where AddFirstDayOnlineTime adds to its own counter; an equal
    // value leaves the record clean.
    if (userData_.RecordFirstDayOnlineTime == seconds) return;
    userData_.RecordFirstDayOnlineTime = seconds;
    SetUserDataDirtyBase();
}

void UserDataManager::SetUserLoginDayData() {
    const std::int64_t now = ServerNow();
    // Whole days are counted in blocks of 86400 seconds, so the day turns at multiples of that
    // number: stamp 86399 is day 0 and stamp 86400 is day 1. Two log-ins a minute apart can
    // therefore fall on different days.
    const std::int64_t today = now / 86400;
    LoginDateData& login = userData_.LoginDateData;
    const std::int64_t lastDay = login.LastLoginTimeStamp / 86400;
    LogUtil::LogFormat(
        "UserDataManager--SetUserLoginDayData,currentDay = {0},lastLoginDay = {1},timestamp = {2}", today,
        lastDay, now);
    // A last stamp below 86400, such as 0, is read as no log-in so far, and this is the one place
    // here where the first-log-in stamp is written.
    if (lastDay == 0) {
        login.FirstLoginTimeStamp = login.LastLoginTimeStamp = now;
        SetUserDataDirtyBase();
        LogUtil::LogFormat("UserDataManager--SetUserLoginDayData,first login!");
    } else if (lastDay < today) {
        // Reached on a later day only. Further log-ins on the same day keep that day's first
        // stamp, and a clock that reads an earlier day changes nothing.
        login.LastLoginTimeStamp = now;
        SetUserDataDirtyBase();
        LogUtil::LogFormat("UserDataManager--SetUserLoginDayData,set last login timestamp.timestamp = {0}",
                           now);
    }
}

void UserDataManager::SetWheelTurnCount() {
    bump(userData_.WheelData.TurnCount, 1);
    SetUserDataDirtyBase();
}

void UserDataManager::SetWheelOpenLast() {
    if (userData_.WheelData.isOpenLast) return;
    userData_.WheelData.isOpenLast = true;
    SetUserDataDirtyBase();
}

void UserDataManager::ResetWheelData(std::int32_t day, float totalPaid) {
    if (!Services().IsServerTimeAvailable()) {
        LogUtil::LogFormat("新的一天重置转盘数据 失败 没有拉取到服务器时间");
        return;
    }
    // The reset runs once per day number. Without this test a second call on the same day would
    // give the turns back.
    if (day == userData_.WheelData.Day) {
        LogUtil::LogFormat("新的一天重置转盘数据 失败 服务器天数 与 本地一致 day: {0}", day);
        return;
    }
    LogUtil::LogFormat("新的一天重置转盘数据 成功");
    // The whole record is replaced at once, so the turn count and the isOpenLast flag start afresh
    // along with the new day and the paid total.
    userData_.WheelData = WheelData{day, 0, totalPaid, false};
    SetUserDataDirtyBase();
    // Sent after the record is replaced, so a listener that reads the wheel data sees the new day.
    MessageDispatcher::SendMessage("RESET_WHEEL_INFO");
}

}  // namespace m3
