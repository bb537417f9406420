/*
 * Stores the cheat panel's switches by key and decides on reading whether they count. Setters
 * write on any server type; the restriction to the debug server sits in some of the getters, so a
 * value stored elsewhere stays kept but has no effect through them. The remaining getters answer
 * with the stored value on every server type. Activity switches share one pair of methods that
 * build their key from a name.
 */
#include "core/storage/DeveloperSwitchKeys.h"

#include "core/log/LogUtil.h"

namespace m3 {

namespace {
// Builds the key of one activity's switch, so the name "Race" gives "Race_OpenState". Setter and
// getter both go through here, which keeps their keys equal.
std::string openStateKey(std::string_view name) {
    return std::string(name) + "_OpenState";
}
}  // namespace

void DeveloperSwitchKeys::SetLogLevel(std::string_view name) {
    // Checked first so that the text is joined only when logs are shown.
    if (LogUtil::CanShowLog()) LogUtil::Log("SetLogLevel,value = " + std::string(name));
    SetText("LogLevel", name);
}

// Off the debug server the store is not read at all.
std::optional<std::string> DeveloperSwitchKeys::GetLogLevel() {
    return IsDebugServer() ? GetText("LogLevel") : std::nullopt;
}

void DeveloperSwitchKeys::SetTempFps(std::int32_t fps) {
    LogUtil::LogFormat("设置临时fps:{0}", fps);
    SetInt("TempFps", fps);
}
std::int32_t DeveloperSwitchKeys::GetTempFps() {
    return GetInt("TempFps", 0);
}
// Tells a stored 0 from a missing entry, which GetTempFps alone reports alike.
bool DeveloperSwitchKeys::ExistTempFps() {
    return HasKey("TempFps");
}

void DeveloperSwitchKeys::SetBattleBgm(std::string_view name) {
    SetText("BattleBgm", name);
}
// An empty stored name also falls back to the default track, so storing "" works as a reset.
std::string DeveloperSwitchKeys::GetBattleBgm() {
    const std::string name = GetValue<std::string>("BattleBgm");
    return name.empty() ? std::string("bgm_battle") : name;
}

void DeveloperSwitchKeys::SetTimeScale(float scale) {
    SetFloat("myTimeScale", scale);
}
// A stored 0 or negative scale gives 1, so callers get a number above 0; 0.5 passes unchanged.
float DeveloperSwitchKeys::GetTimeScale() {
    const float scale = GetValue<float>("myTimeScale");
    return scale > 0.0f ? scale : 1.0f;  // NaN is not above 0 either
}

void DeveloperSwitchKeys::SetAdsState(bool value) {
    SetBool("AdsState", value);
}
bool DeveloperSwitchKeys::GetAdsState() {
    return GetBool("AdsState", true);
}
void DeveloperSwitchKeys::SetActivityState(bool value) {
    SetBool("ActivityState", value);
}
bool DeveloperSwitchKeys::GetActivityState() {
    return GetBool("ActivityState", true);
}
void DeveloperSwitchKeys::SetDontChangeLevelState(bool value) {
    SetBool("DontChangeLevelState", value);
}
bool DeveloperSwitchKeys::GetDontChangeLevelState() {
    return GetBool("DontChangeLevelState", false);
}
void DeveloperSwitchKeys::SetResurgencePropState(bool value) {
    SetBool("ResurgencePropState", value);
}
bool DeveloperSwitchKeys::GetResurgencePropState() {
    return GetBool("ResurgencePropState", true);
}

void DeveloperSwitchKeys::SetMissionCompleteScoreInfoState(bool value) {
    LogUtil::LogFormat("SetMissionCompleteScoreInfoState,value = {0}", value);
    SetBool("MissionCompleteScoreInfoState", value);
}
bool DeveloperSwitchKeys::GetMissionCompleteScoreInfoState() {
    return GetBool("MissionCompleteScoreInfoState", false);
}

void DeveloperSwitchKeys::SetVipState(bool value) {
    LogUtil::LogFormat("SetVipState,value = {0}", value);
    SetBool("VipState", value);
}
// The server check comes first, so a stored true has no effect elsewhere.
bool DeveloperSwitchKeys::GetVipState() {
    return IsDebugServer() && GetBool("VipState", false);
}

void DeveloperSwitchKeys::SetDlcDownload(bool value) {
    SetBool("DlcDownload", value);
}
// The stored switch can turn downloads off only on the debug server; elsewhere the left side is
// already true and the store is not read.
bool DeveloperSwitchKeys::GetDlcDownload() {
    return !IsDebugServer() || GetBool("DlcDownload", true);
}

// Steps from the stored value, not from GetUseNewPieces, so it moves on any server type even while
// that getter answers 0. From a stored 1 it goes to -1, and the next call gives 0.
void DeveloperSwitchKeys::ChangeUseNewPieces() {
    const std::int32_t now = GetValue<std::int32_t>("UseNewPieces");
    SetInt("UseNewPieces", now == 0 ? 1 : (now == 1 ? -1 : 0));
}
std::int32_t DeveloperSwitchKeys::GetUseNewPieces() {
    return IsDebugServer() ? GetInt("UseNewPieces", 0) : 0;
}

void DeveloperSwitchKeys::SetBalloonDogBugFix(bool value) {
    SetBool("BalloonDogBugFix", value);
}
// Reads as false on the debug server until switched on, so there the behaviour without the fix is
// the default.
bool DeveloperSwitchKeys::GetBalloonDogBugFix() {
    return !IsDebugServer() || GetBool("BalloonDogBugFix", false);
}

void DeveloperSwitchKeys::SetNovicePartyTotal(std::int32_t seconds) {
    SetInt("NovicePartyTotal", seconds);
}
std::int32_t DeveloperSwitchKeys::GetNovicePartyTotal() {
    return IsDebugServer() ? GetInt("NovicePartyTotal", 0) : 0;
}

void DeveloperSwitchKeys::SetBattlePassActivityPassCycling(std::int32_t cycling) {
    SetInt("BattlePassActivityPassCycling", cycling);
}
std::int32_t DeveloperSwitchKeys::GetBattlePassActivityPassCycling() {
    return GetInt("BattlePassActivityPassCycling", -1);
}

// Turns the type into its name and hands over to the text overload, so a type and its name reach
// the same entry.
void DeveloperSwitchKeys::SetActivityOpenState(EActivityType activityType, bool value) {
    SetActivityOpenState(NameOf(activityType), value);
}
void DeveloperSwitchKeys::SetActivityOpenState(std::string_view key, bool value) {
    SetBool(openStateKey(key), value);
}
bool DeveloperSwitchKeys::GetActivityOpenState(EActivityType activityType) {
    return GetActivityOpenState(NameOf(activityType));
}
// An activity without an entry counts as open, so only a stored false closes it.
bool DeveloperSwitchKeys::GetActivityOpenState(std::string_view key) {
    return GetBool(openStateKey(key), true);
}

}  // namespace m3
