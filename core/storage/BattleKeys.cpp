/*
 * Keeps the marks and counters of a level being played and the win streak as named entries of the
 * inherited store. The class holds no state here: each call goes straight to the entry under its
 * key, so a setter and its getter are tied together only by spelling the same key text. The Add
 * methods read through the getter, step the count and write back through the setter, which also
 * logs it. The streak setter does more: it moves the old count to a second entry and may raise
 * event flags, so its steps depend on their order.
 */
#include "core/storage/BattleKeys.h"

#include "core/log/LogUtil.h"

#include <algorithm>
#include <limits>

namespace m3 {

namespace {
// Brings a streak into 0 to 3, so -2 gives 0, 2 stays 2 and 5 gives 3. It is used on writing and
// on reading, so an out-of-range stored number does not reach callers.
std::int32_t clampStreak(std::int32_t value) {
    return std::clamp(value, std::int32_t{0}, BattleKeys::kMaxContinuousVictoryTimes);
}
// Stops at the largest 32-bit value instead of adding, because signed overflow is undefined
// behaviour in C++.
std::int32_t plusOne(std::int32_t value) {
    return value == std::numeric_limits<std::int32_t>::max() ? value : value + 1;
}
}  // namespace

void BattleKeys::SetEnterBattleFlag() {
    SetInt("EnterBattleFlag", 1);
}
void BattleKeys::DeleteEnterBattleFlag() {
    DeleteKey("EnterBattleFlag");
}
// Asks only whether the key that SetEnterBattleFlag writes exists, so the mark is ended by
// deleting it, not by storing 0.
bool BattleKeys::HasEnterGameFlag() {
    return HasKey("EnterBattleFlag");
}

void BattleKeys::SetBattleEnergyFlag(bool shouldDeduct) {
    LogUtil::LogFormat("设置战斗体力扣除标记!shouldDeduct = {0}", shouldDeduct);
    SetBool("BattleEnergyFlag", shouldDeduct);
}
// A missing entry and a stored false both read as false; callers cannot tell them apart here.
bool BattleKeys::GetBattleEnergyFlag() {
    return GetBool("BattleEnergyFlag", false);
}
void BattleKeys::DeleteBattleEnergyFlag() {
    LogUtil::Log("清除战斗体力扣除标记!");
    DeleteKey("BattleEnergyFlag");
}

void BattleKeys::SetEnterBattleTimes(std::int32_t times) {
    LogUtil::LogFormat("SetEnterBattleTimes!!!times = {0}", times);
    SetInt("EnterBattleTimes", times);
}
// Missing counts as 0, so the first call stores 1.
void BattleKeys::AddEnterBattleTimes() {
    SetEnterBattleTimes(plusOne(GetEnterBattleTimes()));
}
std::int32_t BattleKeys::GetEnterBattleTimes() {
    return GetInt("EnterBattleTimes", 0);
}
void BattleKeys::DeleteEnterBattleTimes() {
    DeleteKey("EnterBattleTimes");
}

void BattleKeys::SetBattlePauseTimes(std::int32_t times) {
    LogUtil::LogFormat("SetBattlePauseTimes!!!times = {0}", times);
    SetInt("BattlePauseTimes", times);
}
void BattleKeys::AddBattlePauseTimes() {
    SetBattlePauseTimes(plusOne(GetBattlePauseTimes()));
}
std::int32_t BattleKeys::GetBattlePauseTimes() {
    return GetInt("BattlePauseTimes", 0);
}
void BattleKeys::DeleteBattlePauseTimes() {
    DeleteKey("BattlePauseTimes");
}

void BattleKeys::SetBattleOverTimes(std::int32_t times) {
    LogUtil::LogFormat("SetBattleOverTimes!!!times = {0}", times);
    SetInt("BattleOverTimes", times);
}
void BattleKeys::AddBattleOverTimes() {
    SetBattleOverTimes(plusOne(GetBattleOverTimes()));
}
std::int32_t BattleKeys::GetBattleOverTimes() {
    return GetInt("BattleOverTimes", 0);
}
void BattleKeys::DeleteBattleOverTimes() {
    DeleteKey("BattleOverTimes");
}

void BattleKeys::SetHintState(bool open) {
    LogUtil::LogFormat("SetHintState,open = {0}", open);
    SetBool("HintState", open);
}
bool BattleKeys::IsHintOpen() {
    return GetBool("HintState", true);
}

// Rewrites the whole list for each skip. With 2:1 stored, a call with 5 gives 2:1, 5:1, and a
// further call with 2 gives 2:2, 5:1.
void BattleKeys::SetSkipTimesInfo(std::int32_t difficulty) {
    IntMap map = GetSkipTimesInfo();
    const auto it =
        std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == difficulty; });
    // A difficulty not yet in the list is appended with its first skip already counted, which
    // keeps the first-use order.
    if (it == map.end()) {
        map.emplace_back(difficulty, 1);
    } else {
        it->second = plusOne(it->second);
    }
    SetIntMap("SkipTimesInfo", map);
    // The check comes first so that the key is read back and the text joined only when logs are
    // shown.
    if (LogUtil::CanShowLog())
        LogUtil::Log("设置跳过金币串,endStr = " + GetValue<std::string>("SkipTimesInfo"));
}
BattleKeys::IntMap BattleKeys::GetSkipTimesInfo() {
    return GetIntMap("SkipTimesInfo");
}
void BattleKeys::ClearSkipTimesInfo() {
    DeleteKey("SkipTimesInfo");
}

void BattleKeys::SetElementIce(std::int32_t value) {
    LogUtil::LogFormat("SetElementIce,value = {0}", value);
    SetInt("ElementIce", value);
}
std::int32_t BattleKeys::GetElementIce() {
    return GetInt("ElementIce", 0);
}
void BattleKeys::SetStoryFlag(std::int32_t levelId) {
    SetInt("StoryFlag", levelId);
}
// The default is -1 rather than 0, so a stored 0 stays distinct from a missing entry.
std::int32_t BattleKeys::GetStoryFlag() {
    return GetInt("StoryFlag", -1);
}
void BattleKeys::DeleteStoryFlag() {
    DeleteKey("StoryFlag");
}
void BattleKeys::SetFlyStarTag(std::int32_t starCount) {
    SetInt("FlyStarTag", starCount);
}
std::int32_t BattleKeys::GetFlyStarTag() {
    return GetInt("FlyStarTag", -1);
}
void BattleKeys::DeleteFlyStarTag() {
    DeleteKey("FlyStarTag");
}

// ---- Win streak ----

void BattleKeys::SetContinuousVictoryTimes(std::int32_t value, bool checkTriggerCityEvent) {
    // The old count has to be read before the new one is stored below, since both the last-count
    // entry and the change test need it.
    const std::int32_t previous = GetContinuousVictoryTimes();
    SetLastContinuousVictoryTimes(previous);
    // Tests the raw value. Going from 2 to 3 raises the flags, while 3 to 3 does not, and neither
    // does 4, as it is above the limit. The flags are only raised here, never lowered.
    if (value <= kMaxContinuousVictoryTimes && checkTriggerCityEvent && value != previous) {
        SetIsPlayContinuousVictoryAniFlag(true);
        SetOpenContinuousVictoryWindowFlag(true);
        SetPlayContinuousVictoryTipsFlag(true);
    }
    // The log shows the clamped number, which is what gets stored.
    const std::int32_t clamped = clampStreak(value);
    LogUtil::LogFormat("SetContinuousVictoryTimes,value = {0}", clamped);
    SetInt("ContinuousVictoryTimes", clamped);
}

std::int32_t BattleKeys::GetContinuousVictoryTimes() {
    return clampStreak(GetInt("ContinuousVictoryTimes", 0));
}

void BattleKeys::SetLastContinuousVictoryTimes(std::int32_t value) {
    LogUtil::LogFormat("SetLastContinuousVictoryTimes,value = {0}", value);
    SetInt("LastContinuousVictoryTimes", value);
}
// The setter stores its value as given, so the range is enforced here on reading.
std::int32_t BattleKeys::GetLastContinuousVictoryTimes() {
    return clampStreak(GetInt("LastContinuousVictoryTimes", 0));
}

void BattleKeys::SetIsPlayContinuousVictoryAniFlag(bool value) {
    SetBool("IsPlayContinuousVictoryAniFlag", value);
}
bool BattleKeys::GetIsPlayContinuousVictoryAniFlag() {
    return GetBool("IsPlayContinuousVictoryAniFlag", false);
}
void BattleKeys::SetOpenContinuousVictoryWindowFlag(bool value) {
    SetBool("OpenContinuousVictoryWindowFlag", value);
}
bool BattleKeys::GetOpenContinuousVictoryWindowFlag() {
    return GetBool("OpenContinuousVictoryWindowFlag", false);
}
void BattleKeys::SetPlayContinuousVictoryTipsFlag(bool value) {
    SetBool("PlayContinuousVictoryTipsFlag", value);
}
bool BattleKeys::GetPlayContinuousVictoryTipsFlag() {
    return GetBool("PlayContinuousVictoryTipsFlag", false);
}
void BattleKeys::SetContinuousVictoryCycle(std::int32_t cycle) {
    SetInt("ContinuousVictoryCycle", cycle);
}
std::int32_t BattleKeys::GetContinuousVictoryCycle() {
    return GetInt("ContinuousVictoryCycle", -1);
}
void BattleKeys::DeleteContinuousVictoryCycle() {
    DeleteKey("ContinuousVictoryCycle");
}
void BattleKeys::SetIsJoinedContinuousVictory(bool value) {
    SetBool("JoinedContinuousVictory", value);
}
bool BattleKeys::GetIsJoinedContinuousVictory() {
    return GetBool("JoinedContinuousVictory", false);
}

// Passes false for the event check so that resetting the streak raises no event flags.
void BattleKeys::ClearAllContinuousVictoryMemoryData() {
    DeleteContinuousVictoryCycle();
    SetIsPlayContinuousVictoryAniFlag(false);
    SetContinuousVictoryTimes(0, false);
    // Must follow the streak reset, which copies the old count into this entry; in the other order
    // a streak of 2 would leave 2 here.
    SetLastContinuousVictoryTimes(0);
    SetIsJoinedContinuousVictory(false);
}

}  // namespace m3
