/*
 * Builds the storage key for event settings and passes it to MemoryStore's typed helpers, so no
 * state is held here. Plain values stay until they are overwritten or deleted, while cycle marks
 * go through SetCycleMark and GetCycleMark and depend on the event's current record. A setter and
 * its getter must agree on the key text and, for marks, on the activity type, or the value written
 * is never found again. The claimed balloon dog rewards are the exception: they use a small text
 * format that is written and parsed here.
 */
#include "core/storage/LiveEventKeys.h"

#include "core/log/LogUtil.h"
#include "core/storage/ActivityCycleRecords.h"

#include <charconv>

namespace m3 {

using E = EActivityType;

// ---- City screen and event list ----

void LiveEventKeys::SetCityRedDot(std::string_view key, bool value) {
    LogUtil::LogFormat("SetCityRedDot,key = {0},value = {1}", key, value);
    // GetCityRedDot must build the same prefix. The daily reset in MemoryHelper relies on it too:
    // its "Page_VIP" ends up stored as "CityRedDot_Page_VIP".
    SetBool("CityRedDot_" + std::string(key), value);
}
bool LiveEventKeys::GetCityRedDot(std::string_view key) {
    return GetBool("CityRedDot_" + std::string(key), false);
}

void LiveEventKeys::SetCityPageShowCycling(std::string_view key, std::int32_t cycling) {
    LogUtil::LogFormat("SetCityPageShow,key = {0} cycling = {1}", key, cycling);
    SetInt("CityPageShow_" + std::string(key), cycling);
}
std::int32_t LiveEventKeys::GetCityPageShowCycling(std::string_view key) {
    // A missing key and a stored 0 look the same to the caller.
    return GetInt("CityPageShow_" + std::string(key), 0);
}

void LiveEventKeys::SetActivityInfo(std::string_view value) {
    SetText("ActivityInfo", value);
}
std::optional<std::string> LiveEventKeys::GetActivityInfo() {
    // None means the key is absent, as after DeleteActivityInfo; a stored empty text comes back as
    // an empty string instead.
    return GetText("ActivityInfo");
}
void LiveEventKeys::DeleteActivityInfo() {
    DeleteKey("ActivityInfo");
}

// ---- One-hour PK ----

void LiveEventKeys::SetAnHourPKActivityScore(std::int32_t score) {
    // A plain number with no cycle beside it, so it carries over into a new cycle of the event
    // until it is written again.
    SetInt("AnHourPKActivityScore", score);
}
std::int32_t LiveEventKeys::GetAnHourPKActivityScore() {
    return GetInt("AnHourPKActivityScore", 0);
}
void LiveEventKeys::SetAnHourPKIsOpenedPage(bool isOpened) {
    // Passing false stores -1 rather than deleting the key, and the call has no effect while the
    // event has no record.
    SetCycleMark("AnHourPKIsOpenedPage", E::AnHourPK, isOpened);
}
bool LiveEventKeys::GetAnHourPKIsOpenedPage() {
    return GetCycleMark("AnHourPKIsOpenedPage", E::AnHourPK, false);
}

// ---- Balloon dog ----

void LiveEventKeys::SetBalloonDogActivityProgress(std::int32_t progress) {
    SetInt("BalloonDogActivityProgress", progress);
}
std::int32_t LiveEventKeys::GetBalloonDogActivityProgress() {
    return GetInt("BalloonDogActivityProgress", 0);
}
void LiveEventKeys::SetBalloonDogLastBalloonCount(std::int32_t count) {
    SetInt("BalloonDogLastBalloonCount", count);
}
std::int32_t LiveEventKeys::GetBalloonDogLastBalloonCount() {
    // The 3 stands in for a missing key only; a stored 0 is returned as 0.
    return GetInt("BalloonDogLastBalloonCount", 3);
}
void LiveEventKeys::SetBalloonDogStageFailed(bool value) {
    // The balloon dog flags have separate keys, so setting or clearing one leaves the others as
    // they were.
    SetBool("BalloonDogStageFailed", value);
}
bool LiveEventKeys::GetBalloonDogStageFailed() {
    return GetBool("BalloonDogStageFailed", false);
}
void LiveEventKeys::SetBalloonDogProgressFailed(bool value) {
    SetBool("BalloonDogProgressFailed", value);
}
bool LiveEventKeys::GetBalloonDogProgressFailed() {
    return GetBool("BalloonDogProgressFailed", false);
}
void LiveEventKeys::SetBalloonDogBalloonFailed(bool value) {
    SetBool("BalloonDogBalloonFailed", value);
}
bool LiveEventKeys::GetBalloonDogBalloonFailed() {
    return GetBool("BalloonDogBalloonFailed", false);
}
void LiveEventKeys::SetBalloonDogInBattleFlag(bool value) {
    SetBool("BalloonDogInBattleFlag", value);
}
bool LiveEventKeys::GetBalloonDogInBattleFlag() {
    return GetBool("BalloonDogInBattleFlag", false);
}

// Replaces the whole stored value. Cycle 4 with {0,true}, {1,false}, {2,true} is written as
// "4_0_2"; unclaimed entries leave no trace, so the reader treats an index that is not listed as
// unclaimed.
void LiveEventKeys::SavetBalloonDogClaimAwardDic(
    std::int32_t cycling, const std::vector<std::pair<std::int32_t, bool>>& claimAwardDic) {
    // The cycle always comes first, even when nothing is claimed ("4"), because the reader checks
    // it before it accepts any index.
    std::string text = std::to_string(cycling);
    for (const auto& [index, claimed] : claimAwardDic) {
        if (claimed) text += "_" + std::to_string(index);
    }
    SetText("BalloonDogClaimAwardDic", text);
}

// Splits the stored text at "_" and returns the claimed indices. For "4_0_2", asking for cycle 4
// gives {0, 2}, while asking for cycle 5 gives an empty list. An empty result can therefore mean
// nothing stored, another cycle, or nothing claimed.
std::vector<std::int32_t> LiveEventKeys::GetBalloonDogClaimAwardDic(std::int32_t clcying) {
    std::vector<std::int32_t> claimed;
    if (!HasKey("BalloonDogClaimAwardDic")) return claimed;
    const std::string text = GetValue<std::string>("BalloonDogClaimAwardDic");
    bool first = true;
    std::size_t start = 0;
    // With <= an empty last piece is still visited, and the loop ends because start moves to one
    // past the end found. For "4", end is 1, start becomes 2, and 2 is greater than the size 1.
    while (start <= text.size()) {
        std::size_t end = text.find('_', start);
        if (end == std::string::npos) end = text.size();
        std::int32_t number = 0;
        const auto [ptr, error] = std::from_chars(text.data() + start, text.data() + end, number);
        // from_chars stops at the first character it cannot use, so the pointer check is what
        // rejects a piece such as "2x"; an empty or overflowing piece fails through the error
        // code.
        const bool whole = error == std::errc() && ptr == text.data() + end;
        if (first) {
            // An unreadable cycle is handled like a different one, so rewards of another cycle are
            // never reported as claimed in this one.
            if (!whole || number != clcying) return {};
            first = false;
        } else if (whole) {
            // A later piece that is not a whole number is skipped, and the indices after it still
            // count.
            claimed.push_back(number);
        }
        start = end + 1;
    }
    return claimed;
}

// ---- Battle pass, endless adverts, endless mode, endless treasure ----

void LiveEventKeys::SetIsShowedBattlePassGuide(bool isShowedBattlePassGuide) {
    SetCycleMark("ShowedBattlePassGuide", E::BattlePass, isShowedBattlePassGuide);
}
bool LiveEventKeys::IsShowedBattlePassGuide() {
    // The true applies only when there is no battle pass record. With a record, a missing mark or
    // one from an earlier cycle reads false.
    return GetCycleMark("ShowedBattlePassGuide", E::BattlePass, true);
}
void LiveEventKeys::SetEndlessAdsRedDot(bool value) {
    SetCycleMark("EndlessAdsRedDot", E::EndlessAds, value);
}
bool LiveEventKeys::GetEndlessAdsRedDot() {
    return GetCycleMark("EndlessAdsRedDot", E::EndlessAds, false);
}
void LiveEventKeys::SetEndlessAdsIsOpenedPage(bool value) {
    SetCycleMark("EndlessAdsIsOpenedPage", E::EndlessAds, value);
}
bool LiveEventKeys::GetEndlessAdsIsOpenedPage() {
    return GetCycleMark("EndlessAdsIsOpenedPage", E::EndlessAds, false);
}
void LiveEventKeys::SetEndlessModeActivityGetScore(std::int32_t score) {
    SetInt("EndlessModeActivityGetScore", score);
}
std::int32_t LiveEventKeys::GetEndlessModeActivityGetScore() {
    return GetInt("EndlessModeActivityGetScore", 0);
}
void LiveEventKeys::SetIsFirstUploadEndlessModeActivityScore(bool value) {
    SetBool("IsFirstUploadEndlessModeActivityScore", value);
}
bool LiveEventKeys::GetIsFirstUploadEndlessModeActivityScore() {
    // Reads true until false has been stored. The flag is not tied to a cycle, so once false it
    // stays false in later cycles until true is written.
    return GetBool("IsFirstUploadEndlessModeActivityScore", true);
}
void LiveEventKeys::SetEndlessModeRedDot(bool value) {
    SetCycleMark("EndlessModeRedDot", E::EndlessMode, value);
}
bool LiveEventKeys::GetEndlessModeRedDot() {
    return GetCycleMark("EndlessModeRedDot", E::EndlessMode, false);
}

// Compares the request with the record's own IsShowOpenMove, not with the stored mark. With a
// record value of false, passing true stores the current cycle, while passing false returns early
// and leaves any earlier mark in place.
void LiveEventKeys::SetEndlessModeIsOpenMove(bool isMove) {
    const std::optional<UserActivityCycle> record = ActivityCycleRecords::Find(E::EndlessMode);
    if (!record || record->IsShowOpenMove == isMove) return;
    SetCycleMark("EndlessModeIsOpenMove", E::EndlessMode, isMove);
}
bool LiveEventKeys::GetEndlessModeIsOpenMove() {
    // Looks at the stored mark alone; the record's IsShowOpenMove plays no part in the answer.
    return GetCycleMark("EndlessModeIsOpenMove", E::EndlessMode, false);
}

void LiveEventKeys::SetEndlessTreasureRedDot(bool value) {
    SetCycleMark("EndlessTreasureRedDot", E::EndlessTreasure, value);
}
bool LiveEventKeys::GetEndlessTreasureRedDot() {
    return GetCycleMark("EndlessTreasureRedDot", E::EndlessTreasure, false);
}
void LiveEventKeys::SetEndlessTreasureIsOpenedPage(bool value) {
    SetCycleMark("EndlessTreasureIsOpenedPage", E::EndlessTreasure, value);
}
bool LiveEventKeys::GetEndlessTreasureIsOpenedPage() {
    return GetCycleMark("EndlessTreasureIsOpenedPage", E::EndlessTreasure, false);
}

// ---- Gem sweeper ----

void LiveEventKeys::SetGemSweeperChallengeLevel(bool value) {
    SetBool("GemSweeperChallengeLevel", value);
}
bool LiveEventKeys::IsGemSweeperChallengeLevel() {
    return GetBool("GemSweeperChallengeLevel", false);
}
void LiveEventKeys::SetGemSweeperBaseScore(std::int32_t score) {
    SetInt("GemSweeperBaseScore", score);
}
std::int32_t LiveEventKeys::GetGemSweeperBaseScore() {
    return GetInt("GemSweeperBaseScore", 0);
}
void LiveEventKeys::SetGemSweeperChallengeSuccess(bool value) {
    SetBool("GemSweeperChallengeSuccess", value);
}
bool LiveEventKeys::IsGemSweeperChallengeSuccess() {
    return GetBool("GemSweeperChallengeSuccess", false);
}

// Writes the same values the getters give for missing keys, so a reset state and a never-used one
// read alike, although the keys now exist. A new flag of this group has to be added here as well.
void LiveEventKeys::ResetGemSweeperFlags() {
    SetGemSweeperChallengeLevel(false);
    SetGemSweeperBaseScore(0);
    SetGemSweeperChallengeSuccess(false);
}

// ---- Medal, novice party, speed race, team collection, star box ----

void LiveEventKeys::SetMedalActivityClaimJoinAwardCycling(std::int32_t cycling) {
    SetInt("MedalActivityClaimJoinAwardCycling", cycling);
}
std::int32_t LiveEventKeys::GetMedalActivityClaimJoinAwardCycling() {
    // With -1 for a missing key, a stored cycle 0 can be told from no value at all, which
    // GetCityPageShowCycling cannot do.
    return GetInt("MedalActivityClaimJoinAwardCycling", -1);
}
void LiveEventKeys::SetMedalActivityGetMedalCount(std::int32_t count) {
    SetInt("MedalActivityGetMedalCount", count);
}
std::int32_t LiveEventKeys::GetMedalActivityGetMedalCount() {
    return GetInt("MedalActivityGetMedalCount", 0);
}
void LiveEventKeys::ShowMedalOpenPage() {
    // Can only switch the mark on. It goes off when the record moves to another cycle or the
    // stored settings are wiped.
    SetCycleMark("ShowMedalOpenPage", E::Medal, true);
}
bool LiveEventKeys::IsShowedMedalOpenPage() {
    return GetCycleMark("ShowMedalOpenPage", E::Medal, false);
}
void LiveEventKeys::SetMedalRedDot(bool value) {
    SetCycleMark("MedalRedDot", E::Medal, value);
}
bool LiveEventKeys::GetMedalRedDot() {
    return GetCycleMark("MedalRedDot", E::Medal, false);
}
void LiveEventKeys::SetNovicePartyActivityGetCoin(std::int32_t coin) {
    SetInt("NovicePartyActivityGetCoin", coin);
}
std::int32_t LiveEventKeys::GetNovicePartyActivityGetCoin() {
    return GetInt("NovicePartyActivityGetCoin", 0);
}
void LiveEventKeys::SetSpeedRaceActivityGetScore(std::int32_t score) {
    SetInt("SpeedRaceActivityGetScore", score);
}
std::int32_t LiveEventKeys::GetSpeedRaceActivityGetScore() {
    return GetInt("SpeedRaceActivityGetScore", 0);
}
void LiveEventKeys::SetTeamCollectActivityGetScore(std::int32_t score) {
    SetInt("TeamCollectActivityGetScore", score);
}
std::int32_t LiveEventKeys::GetTeamCollectActivityGetScore() {
    return GetInt("TeamCollectActivityGetScore", 0);
}
void LiveEventKeys::SetIsFirstUploadTeamCollectActivityScore(bool value) {
    SetBool("IsFirstUploadTeamCollectActivityScore", value);
}
bool LiveEventKeys::GetIsFirstUploadTeamCollectActivityScore() {
    // Separate from the endless mode flag of the same kind: each has its own key, and both start
    // as true.
    return GetBool("IsFirstUploadTeamCollectActivityScore", true);
}
void LiveEventKeys::SetIsShowTeamCollectionOpenPage(bool isShow) {
    SetCycleMark("IsShowTeamCollectionOpenPage", E::TeamCollection, isShow);
}
bool LiveEventKeys::GetIsShowTeamCollectionOpenPage() {
    // Follows the battle pass guide's rule: true with no record, but false when a record exists
    // and the mark is missing or belongs to another cycle.
    return GetCycleMark("IsShowTeamCollectionOpenPage", E::TeamCollection, true);
}
void LiveEventKeys::SetTeamCollectRedDot(bool value) {
    SetCycleMark("TeamCollectRedDot", E::TeamCollection, value);
}
bool LiveEventKeys::GetTeamCollectRedDot() {
    return GetCycleMark("TeamCollectRedDot", E::TeamCollection, false);
}
void LiveEventKeys::SetStarBoxActivityCycle(std::int32_t cycle) {
    SetInt("StarBoxActivityCycle", cycle);
}
std::int32_t LiveEventKeys::GetStarBoxActivityCycle() {
    return GetInt("StarBoxActivityCycle", -1);
}
void LiveEventKeys::DeleteStarBoxActivityCycle() {
    // Afterwards GetStarBoxActivityCycle gives -1 again, the same as before any cycle was stored.
    DeleteKey("StarBoxActivityCycle");
}

}  // namespace m3
