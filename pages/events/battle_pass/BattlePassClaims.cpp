/*
 * Decides whether a level's award can be paid and pays it. Claimable makes its tests without
 * changing anything, and Claim repeats them on each call, so a button drawn earlier cannot pay on
 * old facts. Claim then goes through HttpWrapper, and only a claim accepted there reaches the
 * user's items and the save.
 */
#include "pages/events/battle_pass/BattlePassClaims.h"

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/log/LogUtil.h"

#include <algorithm>
#include <string>

namespace m3::events {

namespace battle_pass_claims {

bool listed(const std::vector<std::int32_t>& list, std::int32_t level) {
    return std::find(list.begin(), list.end(), level) != list.end();
}

}  // namespace battle_pass_claims

using namespace battle_pass_claims;

std::optional<ActivityBattlePassAwardConfigData> BattlePassClaims::Claimable(const HttpWrapper& http,
                                                                             const UserDataManager& user,
                                                                             std::int32_t level,
                                                                             bool isFree) {
    const UserActivityInfo_BattlePass* info = user.GetBattlePassActivityData();
    // The player's count and claimed lists belong to one cycling; against another one they say
    // nothing about this track.
    if (!http.BattlePassActivityInfo || !info || info->cycling != http.BattlePassActivityInfo->cycling)
        return std::nullopt;
    const auto& track = isFree ? http.BattlePassAward_Client.battlepass_award_free
                               : http.BattlePassAward_Client.battlepass_award_battlepass;
    // Found by its level value, not its position, so a level missing from the track gives none.
    const auto step =
        std::find_if(track.begin(), track.end(), [level](const auto& s) { return s.level == level; });
    if (step == track.end()) return std::nullopt;
    // Reaching the total exactly is enough: with a count_total of 50, a count of 49 fails and 50
    // passes.
    if (info->CurCount < step->count_total) return std::nullopt;
    if (listed(isFree ? info->ClaimedFreeAward : info->ClaimedBattlePassAward, level)) return std::nullopt;
    // The paid place of level 0 is the pass itself: it never pays out.
    if (!isFree && (level == 0 || !http.IsBattlePassActivate())) return std::nullopt;
    return *step;
}

std::optional<ActivityBattlePassAwardConfigData> BattlePassClaims::Claim(HttpWrapper& http,
                                                                         UserDataManager& user,
                                                                         std::int32_t level, bool isFree) {
    std::optional<ActivityBattlePassAwardConfigData> step = Claimable(http, user, level, isFree);
    // A step that fails Claimable never reaches HttpWrapper, since the first test ends the
    // condition.
    if (!step || !http.ClaimBattlePassProgressAward(level, isFree)) {
        LogUtil::Log("battle pass: level " + std::to_string(level) + (isFree ? " free" : " paid") +
                     " cannot be claimed");
        return std::nullopt;
    }
    // Granting comes after the accepted claim, so a refused one adds nothing; saving comes last so
    // that it includes the granted items.
    user.ChangePropCount(std::string_view(step->award), kProgressAwardRecord, true);
    user.SaveNow();
    return step;
}

}  // namespace m3::events
