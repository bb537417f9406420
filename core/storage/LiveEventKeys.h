#pragma once

// LiveEventKeys: the city screen's red dots and automatic pages, the cached event list, and the
// per-event scores and marks the city screen animates. Per-cycle marks store the event's cycle
// number, so a new cycle switches them off without any clean-up; they read false (two of them
// true) while the event has no record, and writing one then does nothing.

#include "core/storage/ActivityType.h"
#include "core/storage/MemoryStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3 {

class LiveEventKeys : public MemoryStore {
public:
    // ---- City screen and event list ----
    static void SetCityRedDot(std::string_view key, bool value);  // "CityRedDot_" + key
    static bool GetCityRedDot(std::string_view key);              // false when missing
    static void SetCityPageShowCycling(std::string_view key, std::int32_t cycling);
    static std::int32_t GetCityPageShowCycling(std::string_view key);  // 0 when missing
    static void SetActivityInfo(std::string_view value);
    static std::optional<std::string> GetActivityInfo();
    static void DeleteActivityInfo();

    // ---- One-hour PK ----
    static void SetAnHourPKActivityScore(std::int32_t score);
    static std::int32_t GetAnHourPKActivityScore();
    static void SetAnHourPKIsOpenedPage(bool isOpened);
    static bool GetAnHourPKIsOpenedPage();

    // ---- Balloon dog ----
    static void SetBalloonDogActivityProgress(std::int32_t progress);
    static std::int32_t GetBalloonDogActivityProgress();
    static void SetBalloonDogLastBalloonCount(std::int32_t count);
    static std::int32_t GetBalloonDogLastBalloonCount();  // 3 when missing
    static void SetBalloonDogStageFailed(bool value);
    static bool GetBalloonDogStageFailed();
    static void SetBalloonDogProgressFailed(bool value);
    static bool GetBalloonDogProgressFailed();
    static void SetBalloonDogBalloonFailed(bool value);
    static bool GetBalloonDogBalloonFailed();
    static void SetBalloonDogInBattleFlag(bool value);
    static bool GetBalloonDogInBattleFlag();
    // The cycle, then "_" and each claimed reward index, in the order given.
    static void SavetBalloonDogClaimAwardDic(std::int32_t cycling,
                                             const std::vector<std::pair<std::int32_t, bool>>& claimAwardDic);
    static std::vector<std::int32_t> GetBalloonDogClaimAwardDic(std::int32_t clcying);  // other cycle: none

    // ---- Battle pass, endless adverts, endless mode, endless treasure ----
    static void SetIsShowedBattlePassGuide(bool isShowedBattlePassGuide);
    static bool IsShowedBattlePassGuide();  // true without a record
    static void SetEndlessAdsRedDot(bool value);
    static bool GetEndlessAdsRedDot();
    static void SetEndlessAdsIsOpenedPage(bool value);
    static bool GetEndlessAdsIsOpenedPage();
    static void SetEndlessModeActivityGetScore(std::int32_t score);
    static std::int32_t GetEndlessModeActivityGetScore();
    static void SetIsFirstUploadEndlessModeActivityScore(bool value);
    static bool GetIsFirstUploadEndlessModeActivityScore();  // true when missing
    static void SetEndlessModeRedDot(bool value);
    static bool GetEndlessModeRedDot();
    static void SetEndlessModeIsOpenMove(bool isMove);  // only when it differs from the record's
    static bool GetEndlessModeIsOpenMove();
    static void SetEndlessTreasureRedDot(bool value);
    static bool GetEndlessTreasureRedDot();
    static void SetEndlessTreasureIsOpenedPage(bool value);
    static bool GetEndlessTreasureIsOpenedPage();

    // ---- Gem sweeper ----
    static void SetGemSweeperChallengeLevel(bool value);
    static bool IsGemSweeperChallengeLevel();
    static void SetGemSweeperBaseScore(std::int32_t score);
    static std::int32_t GetGemSweeperBaseScore();
    static void SetGemSweeperChallengeSuccess(bool value);
    static bool IsGemSweeperChallengeSuccess();
    static void ResetGemSweeperFlags();

    // ---- Medal, novice party, speed race, team collection, star box ----
    static void SetMedalActivityClaimJoinAwardCycling(std::int32_t cycling);
    static std::int32_t GetMedalActivityClaimJoinAwardCycling();  // -1 when missing
    static void SetMedalActivityGetMedalCount(std::int32_t count);
    static std::int32_t GetMedalActivityGetMedalCount();
    static void ShowMedalOpenPage();  // marks the current cycle
    static bool IsShowedMedalOpenPage();
    static void SetMedalRedDot(bool value);
    static bool GetMedalRedDot();
    static void SetNovicePartyActivityGetCoin(std::int32_t coin);
    static std::int32_t GetNovicePartyActivityGetCoin();
    static void SetSpeedRaceActivityGetScore(std::int32_t score);
    static std::int32_t GetSpeedRaceActivityGetScore();
    static void SetTeamCollectActivityGetScore(std::int32_t score);
    static std::int32_t GetTeamCollectActivityGetScore();
    static void SetIsFirstUploadTeamCollectActivityScore(bool value);
    static bool GetIsFirstUploadTeamCollectActivityScore();  // true when missing
    static void SetIsShowTeamCollectionOpenPage(bool isShow);
    static bool GetIsShowTeamCollectionOpenPage();  // true without a record
    static void SetTeamCollectRedDot(bool value);
    static bool GetTeamCollectRedDot();
    static void SetStarBoxActivityCycle(std::int32_t cycle);
    static std::int32_t GetStarBoxActivityCycle();  // -1 when missing
    static void DeleteStarBoxActivityCycle();
};

}  // namespace m3
