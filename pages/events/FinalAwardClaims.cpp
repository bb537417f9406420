/*
 * Decides whether a ranking room's final award can be claimed and carries the claim out, with
 * parallel steps for the medal event and the endless mode. The claimable checks only read; the
 * claim methods run the same check again, then grant, mark and save, while the finish methods mark
 * without granting. Nothing is kept between calls, so each answer comes from the stored user data
 * and the records in HttpWrapper.
 */
#include "pages/events/FinalAwardClaims.h"

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/log/LogUtil.h"

namespace m3::events {

namespace {

// Both records must exist and carry the same cycle number: user data of cycle 4 against an event
// record of cycle 5 fails. A true result also proves MedalActivityInfo is non-null, which the
// callers rely on.
bool currentMedalRecord(const HttpWrapper& http, const UserDataManager& user) {
    const UserActivityInfo_Medal* info = user.GetMedalActivityData();
    return http.MedalActivityInfo && info && info->cycling == http.MedalActivityInfo->cycling;
}

bool currentEndlessRecord(const HttpWrapper& http, const UserDataManager& user) {
    const UserActivityInfo_EndlessMode* info = user.GetEndlessModeActivityData();
    return http.EndlessModeActivityInfo && info && info->cycling == http.EndlessModeActivityInfo->cycling;
}

}  // namespace

std::optional<ClaimedAward> FinalAwardClaims::MedalClaimable(const HttpWrapper& http,
                                                             const UserDataManager& user) {
    if (!currentMedalRecord(http, user) || user.IsClaimedMedalFinalAward()) return std::nullopt;
    const auto& room = http.MedalActivityInfo->new_medal_room_data;
    // IsHasRoom is tested first because the second half dereferences room.
    if (!http.MedalActivityInfo->IsHasRoom() || room->final_award != 0) return std::nullopt;
    const ActivityNewMedalAwardConfigItem item = http.GetMedalActivityRankAwardData(room->rank);
    // An empty award string means this rank earns nothing.
    if (item.award.empty()) return std::nullopt;
    return ClaimedAward{room->rank, item};
}

std::optional<ClaimedAward> FinalAwardClaims::ClaimMedal(HttpWrapper& http, UserDataManager& user) {
    std::optional<ClaimedAward> claim = MedalClaimable(http, user);
    if (!claim) {
        LogUtil::Log("medal final award: nothing to claim");
        return std::nullopt;
    }
    user.ChangePropCount(std::string_view(claim->Award.award), kMedalRecord, true);
    http.ClaimMedalFinalAward();  // the mark, the room's flag and the event's message
    // Saving comes after both the grant and the mark, so the two are stored together.
    user.SaveNow();
    return claim;
}

void FinalAwardClaims::FinishMedal(HttpWrapper& http, UserDataManager& user) {
    if (!currentMedalRecord(http, user)) return;
    http.ClaimMedalFinalAward();
    user.SaveNow();
}

std::optional<ClaimedAward> FinalAwardClaims::EndlessModeClaimable(const HttpWrapper& http,
                                                                   const UserDataManager& user) {
    if (!currentEndlessRecord(http, user) || user.GetEndlessModeIsMarkLeaveRoom()) return std::nullopt;
    const Activity_EndlessMode& record = *http.EndlessModeActivityInfo;
    if (!record.room || record.final_award != 0) return std::nullopt;
    const std::int32_t place = record.room->GetSelfRank();
    const ActivityEndlessModeAwardConfigItem item = http.GetEndlessModeActivityRankAwardData(place);
    if (item.award.empty()) return std::nullopt;
    return ClaimedAward{place, item};
}

std::optional<ClaimedAward> FinalAwardClaims::ClaimEndlessMode(HttpWrapper& http, UserDataManager& user) {
    std::optional<ClaimedAward> claim = EndlessModeClaimable(http, user);
    if (!claim) {
        LogUtil::Log("endless-mode final award: nothing to claim");
        return std::nullopt;
    }
    // The claim holds its own copy of the place and award, so the reset in the next call can't
    // alter what is returned.
    user.ChangePropCount(std::string_view(claim->Award.award), kEndlessModeRecord, true);
    http.ClaimEndlessModeFinalAward();  // the leave-room mark, the level and score reset
    user.SaveNow();
    return claim;
}

// The cycle the page displayed must still be current: a page built on cycle 7 does nothing once
// the record is on cycle 8, so a stale page can't end the newer race.
void FinalAwardClaims::FinishEndlessMode(HttpWrapper& http, UserDataManager& user, std::int32_t shownCycle) {
    if (!currentEndlessRecord(http, user) || http.EndlessModeActivityInfo->cycling != shownCycle) return;
    if (http.GetEndlessModeActivityTimeState() != EEndlessModeActivityTimeState::CanClaim) return;
    http.ClaimEndlessModeFinalAward();
    user.SaveNow();
}

}  // namespace m3::events
