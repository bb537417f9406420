#pragma once

// DeveloperSwitchKeys: the switches and values of the developer cheat panel, kept across
// restarts. The stored log level, the VIP switch, the content-download switch, the piece-style
// override and the balloon-dog fix take effect on the debug server type only; on every other
// server type their getters give a fixed answer whatever is stored.

#include "core/storage/ActivityType.h"
#include "core/storage/MemoryStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace m3 {

class DeveloperSwitchKeys : public MemoryStore {
public:
    static void SetLogLevel(std::string_view name);
    static std::optional<std::string> GetLogLevel();  // absent on other server types than debug
    static void SetTempFps(std::int32_t fps);
    static std::int32_t GetTempFps();
    static bool ExistTempFps();
    static void SetBattleBgm(std::string_view name);
    static std::string GetBattleBgm();  // "bgm_battle" when missing or empty
    static void SetTimeScale(float scale);
    static float GetTimeScale();  // 1 unless the stored value is above 0
    static void SetAdsState(bool value);
    static bool GetAdsState();  // true when missing
    static void SetActivityState(bool value);
    static bool GetActivityState();  // true when missing
    static void SetDontChangeLevelState(bool value);
    static bool GetDontChangeLevelState();
    static void SetResurgencePropState(bool value);
    static bool GetResurgencePropState();  // true when missing
    static void SetMissionCompleteScoreInfoState(bool value);
    static bool GetMissionCompleteScoreInfoState();
    static void SetVipState(bool value);
    static bool GetVipState();  // false on other server types than debug
    static void SetDlcDownload(bool value);
    static bool GetDlcDownload();           // true on other server types than debug, or when missing
    static void ChangeUseNewPieces();       // 0 -> 1 -> -1 -> 0; any other value -> 0
    static std::int32_t GetUseNewPieces();  // 0 on other server types than debug
    static void SetBalloonDogBugFix(bool value);
    static bool GetBalloonDogBugFix();  // true on other server types than debug
    // The panel's novice-party window in seconds; 0 (none) on other server types than debug.
    static void SetNovicePartyTotal(std::int32_t seconds);
    static std::int32_t GetNovicePartyTotal();
    static void SetBattlePassActivityPassCycling(std::int32_t cycling);
    static std::int32_t GetBattlePassActivityPassCycling();  // -1 when missing
    static void SetActivityOpenState(EActivityType activityType, bool value);
    static void SetActivityOpenState(std::string_view key, bool value);
    static bool GetActivityOpenState(EActivityType activityType);  // true when missing
    static bool GetActivityOpenState(std::string_view key);
};

}  // namespace m3
