#pragma once

// BattleKeys: the marks of a level being played, the daily battle counters, the hint switch,
// and the win streak (levels won in a row, 0 to 3) with its event flags.

#include "core/storage/MemoryStore.h"

#include <cstdint>

namespace m3 {

class BattleKeys : public MemoryStore {
public:
    static constexpr std::int32_t kMaxContinuousVictoryTimes = 3;

    // ---- A level being played ----
    static void SetEnterBattleFlag();  // written only as 1; its presence is the answer
    static void DeleteEnterBattleFlag();
    static bool HasEnterGameFlag();
    static void SetBattleEnergyFlag(bool shouldDeduct);
    static bool GetBattleEnergyFlag();
    static void DeleteBattleEnergyFlag();
    static void SetEnterBattleTimes(std::int32_t times);
    static void AddEnterBattleTimes();
    static std::int32_t GetEnterBattleTimes();
    static void DeleteEnterBattleTimes();
    static void SetBattlePauseTimes(std::int32_t times);
    static void AddBattlePauseTimes();
    static std::int32_t GetBattlePauseTimes();
    static void DeleteBattlePauseTimes();
    static void SetBattleOverTimes(std::int32_t times);
    static void AddBattleOverTimes();
    static std::int32_t GetBattleOverTimes();
    static void DeleteBattleOverTimes();
    static void SetHintState(bool open);
    static bool IsHintOpen();                               // true when missing
    static void SetSkipTimesInfo(std::int32_t difficulty);  // one more skip of that difficulty
    static IntMap GetSkipTimesInfo();                       // difficulty to count, in first-use order
    static void ClearSkipTimesInfo();
    static void SetElementIce(std::int32_t value);
    static std::int32_t GetElementIce();
    static void SetStoryFlag(std::int32_t levelId);
    static std::int32_t GetStoryFlag();  // -1 when missing
    static void DeleteStoryFlag();
    static void SetFlyStarTag(std::int32_t starCount);
    static std::int32_t GetFlyStarTag();  // -1 when missing
    static void DeleteFlyStarTag();

    // ---- Win streak ----
    // Keeps the old count as the last one, raises the three event flags when asked and the
    // value (before clamping) differs from the old count, and stores the value clamped to 0..3.
    static void SetContinuousVictoryTimes(std::int32_t value, bool checkTriggerCityEvent);
    static std::int32_t GetContinuousVictoryTimes();  // clamped to 0..3
    static void SetLastContinuousVictoryTimes(std::int32_t value);
    static std::int32_t GetLastContinuousVictoryTimes();  // clamped to 0..3
    static void SetIsPlayContinuousVictoryAniFlag(bool value);
    static bool GetIsPlayContinuousVictoryAniFlag();
    static void SetOpenContinuousVictoryWindowFlag(bool value);
    static bool GetOpenContinuousVictoryWindowFlag();
    static void SetPlayContinuousVictoryTipsFlag(bool value);
    static bool GetPlayContinuousVictoryTipsFlag();
    static void SetContinuousVictoryCycle(std::int32_t cycle);
    static std::int32_t GetContinuousVictoryCycle();  // -1 when missing
    static void DeleteContinuousVictoryCycle();
    static void SetIsJoinedContinuousVictory(bool value);
    static bool GetIsJoinedContinuousVictory();
    static void ClearAllContinuousVictoryMemoryData();
};

}  // namespace m3
