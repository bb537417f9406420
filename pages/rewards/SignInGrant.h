#pragma once

// SignInGrant: what the sign-in page pays. Only the server's accepted claim of this run is paid, never
// the stored texts (they are the player's to edit); a claim pays its server day once: the day is kept
// in the archive with the grant and the archive is written before any animation shows it, so a
// reopened page, a replayed answer or a game killed mid-show pays the day once. Without a claim
// nothing is paid and the stored keys stay for the day-change mail.
//
// Main thread only.

#include "net/api/ProtoDailySign.h"

#include <functional>
#include <optional>

namespace m3 {

class UserDataManager;

class SignInGrant {
public:
    static constexpr std::int32_t kSource = 3;  // the daily sign-in reward

    using ClaimSource = std::function<std::optional<DailySignClaim>()>;
    // The server client's claim by default; empty restores it.
    static void SetClaimSource(ClaimSource source);
    static std::optional<DailySignClaim> CurrentClaim();

    // The claim's day as it stands: its awards, or none for a day outside its table.
    static const Awards* TodayOf(const DailySignClaim& claim);
    static bool IsPaid(const DailySignClaim& claim, UserDataManager& user);
    // Pays today's awards when the claim's server day is not paid yet, saves the archive with the day
    // and clears the stored sign-in texts; true when it paid now.
    static bool PayToday(const DailySignClaim& claim, UserDataManager& user);
};

}  // namespace m3
