/*
 * Decides whether a sign-in claim still has to be paid and pays it into the user's archive.
 * CurrentClaim supplies the claim, TodayOf picks its awards and IsPaid compares its server day
 * with the stored one. PayToday joins these checks and does the writing.
 */
#include "pages/rewards/SignInGrant.h"

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/log/LogUtil.h"
#include "core/storage/MemoryHelper.h"

#include <utility>

namespace m3 {

namespace {

SignInGrant::ClaimSource& source() {
    static SignInGrant::ClaimSource s;
    return s;
}

}  // namespace

void SignInGrant::SetClaimSource(ClaimSource s) {
    source() = std::move(s);
}

std::optional<DailySignClaim> SignInGrant::CurrentClaim() {
    // An empty std::function tests false, so an unset or emptied source falls through to the HTTP
    // client.
    if (source()) return source()();
    const HttpWrapper* http = HttpWrapper::instance();
    return http ? http->DailySignClaimOfThisRun() : std::nullopt;
}

const Awards* SignInGrant::TodayOf(const DailySignClaim& claim) {
    // Day counts from 1: with 7 entries, day 7 reads index 6, while 0 and 8 give null.
    if (claim.Day < 1 || static_cast<std::size_t>(claim.Day) > claim.Days.size()) return nullptr;
    return &claim.Days[static_cast<std::size_t>(claim.Day - 1)];
}

bool SignInGrant::IsPaid(const DailySignClaim& claim, UserDataManager& user) {
    // An older day counts as paid too: with 20 stored, claims for 19 and 20 are refused and 21 is
    // paid.
    return user.GetUserData().AwardGrants.SignInDay >= claim.ServerDay;
}

bool SignInGrant::PayToday(const DailySignClaim& claim, UserDataManager& user) {
    const Awards* today = TodayOf(claim);
    if (!today) {
        LogUtil::LogError("SignInGrant: 签到天数不在奖励表内,day = " + std::to_string(claim.Day));
        return false;
    }
    if (claim.ServerDay <= 0 || IsPaid(claim, user)) return false;
    // The day is set before the grant and both precede SaveNow, so one save holds the two
    // together.
    user.GetUserData().AwardGrants.SignInDay = claim.ServerDay;
    user.ChangePropCount(&today->awards, kSource, true);
    user.SaveNow();
    MemoryHelper::SetDailySignInfo("");
    MemoryHelper::SetDailySignLastAwardInfo("");
    return true;
}

}  // namespace m3
