#pragma once

// A battle pass level's award, claimed at most once per track: the claim finds the level on the
// track, reached by the keys earned, not yet in the track's claimed list (and, on the paid track,
// the pass held), then enters it in the list, grants its award and saves both in one step, before
// the page moves anything. A second tap, a row scrolled half out, a reopened page or a restart
// after a kill during the float awards finds the level listed and grants nothing.
//
// Main thread only.

#include "net/api/Activity_BattlePass.h"

#include <cstdint>
#include <optional>

namespace m3 {
class HttpWrapper;
class UserDataManager;
}  // namespace m3

namespace m3::events {

class BattlePassClaims {
public:
    static constexpr std::int32_t kProgressAwardRecord = 42;

    // The level's step on its track when it can be claimed now (nothing is changed).
    static std::optional<ActivityBattlePassAwardConfigData> Claimable(const HttpWrapper& http,
                                                                      const UserDataManager& user,
                                                                      std::int32_t level, bool isFree);
    // Lists, grants and saves it; none, logged, when it cannot be claimed.
    static std::optional<ActivityBattlePassAwardConfigData> Claim(HttpWrapper& http, UserDataManager& user,
                                                                  std::int32_t level, bool isFree);
};

}  // namespace m3::events
