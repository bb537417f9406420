#pragma once

// The final award of a ranking room, claimed at most once per event cycle and room: a claim first
// finds the stored claimed mark unset and the room settled with an award for the own place, then
// grants the award and sets the mark in one save, before any page moves. A second tap, a replayed
// room reply or a restart after the claim finds the mark set and grants nothing.
//
// Main thread only.

#include "net/api/AwardBoxBaseData.h"

#include <cstdint>
#include <optional>

namespace m3 {
class HttpWrapper;
class UserDataManager;
}  // namespace m3

namespace m3::events {

struct ClaimedAward {
    std::int32_t Place = 0;
    AwardBoxBaseData Award;
};

class FinalAwardClaims {
public:
    static constexpr std::int32_t kMedalRecord = 32;
    static constexpr std::int32_t kEndlessModeRecord = 51;

    // The medal room's own place award, when it can be claimed now (nothing is changed).
    static std::optional<ClaimedAward> MedalClaimable(const HttpWrapper& http, const UserDataManager& user);
    // Grants it, marks it claimed and saves; none when it cannot be claimed.
    static std::optional<ClaimedAward> ClaimMedal(HttpWrapper& http, UserDataManager& user);
    // Marks the medal event finished without a grant (saved), only for the current cycle's record.
    static void FinishMedal(HttpWrapper& http, UserDataManager& user);

    static std::optional<ClaimedAward> EndlessModeClaimable(const HttpWrapper& http,
                                                            const UserDataManager& user);
    static std::optional<ClaimedAward> ClaimEndlessMode(HttpWrapper& http, UserDataManager& user);
    // Leaves the room without a grant when the shown cycle is still the current one and claimable.
    static void FinishEndlessMode(HttpWrapper& http, UserDataManager& user, std::int32_t shownCycle);
};

}  // namespace m3::events
