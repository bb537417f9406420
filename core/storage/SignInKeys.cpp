#include "core/storage/SignInKeys.h"

namespace m3 {

void SignInKeys::SetDailySignTimestamp(std::string_view timeStamp) {
    SetText("DailySignTimestamp", timeStamp);
}
std::int64_t SignInKeys::GetDailySignTimestamp() {
    return GetLong("DailySignTimestamp");
}
void SignInKeys::SetDailySignContinueDays(std::int32_t days) {
    SetInt("dailySignContinueDays", days);
}
std::int32_t SignInKeys::GetDailySignContinueDays() {
    return GetInt("dailySignContinueDays", 0);
}
void SignInKeys::SetDailySignOpen(bool open) {
    SetBool("DailySignOpen", open);
}
bool SignInKeys::GetDailySignOpen() {
    return GetBool("DailySignOpen", false);
}
void SignInKeys::SetDailySignInfo(std::string_view info) {
    SetText("DailySignInfo", info);
}
std::optional<std::string> SignInKeys::GetDailySignInfo() {
    return GetText("DailySignInfo");
}
void SignInKeys::SetDailySignLastAwardInfo(std::string_view info) {
    SetText("DailySignLastAwardInfo", info);
}
std::optional<std::string> SignInKeys::GetDailySignLastAwardInfo() {
    return GetText("DailySignLastAwardInfo");
}
void SignInKeys::SetHasDailySignLastAward(bool open) {
    SetBool("HasDailySignLastAward", open);
}
bool SignInKeys::GetHasDailySignLastAward() {
    return GetBool("HasDailySignLastAward", false);
}
void SignInKeys::SetWheelFirstOpen(bool open) {
    SetBool("WheelFirstOpen", open);
}
bool SignInKeys::GetWheelFirstOpen() {
    return GetBool("WheelFirstOpen", false);
}

void SignInKeys::DeleteAllDailySignInfo() {
    DeleteKey("DailySignTimestamp");
    DeleteKey("dailySignContinueDays");
    DeleteKey("DailySignOpen");
}

void SignInKeys::DoDailySignLastAwardCheck() {
    if (!GetValue<std::string>("DailySignInfo").empty()) SetHasDailySignLastAward(true);
    SetDailySignInfo("");
}

void SignInKeys::SetOpenedAnnounceEmailList(std::string_view value) {
    SetText("OpenedAnnounceEmailList", value);
}
std::optional<std::string> SignInKeys::GetOpenedAnnounceEmailList() {
    return GetText("OpenedAnnounceEmailList");
}
void SignInKeys::SetTodayPopupedAnnounceEmailList(std::string_view value) {
    SetText("TodayPopupedAnnounceEmailList", value);
}
std::optional<std::string> SignInKeys::GetTodayPopupedAnnounceEmailList() {
    return GetText("TodayPopupedAnnounceEmailList");
}
void SignInKeys::DeleteTodayPopupedAnnounceEmailList() {
    DeleteKey("TodayPopupedAnnounceEmailList");
}
void SignInKeys::SetClientAwardEmail(std::string_view value) {
    SetText("ClientAwardEmail", value);
}
std::optional<std::string> SignInKeys::GetClientAwardEmail() {
    return GetText("ClientAwardEmail");
}

void SignInKeys::AddSyncAwardId(std::string_view awardId) {
    AddStringListCache("AwardIdList", {std::string(awardId)}, false);
}
std::vector<std::string> SignInKeys::GetSyncAwardIdList() {
    return GetStringListCache("AwardIdList");
}
void SignInKeys::DeleteSyncAwardIdList() {
    DeleteKey("AwardIdList");
}
void SignInKeys::SetFirstJoinTeamAwardEmailFlag(bool isSet) {
    SetBool("FirstJoinTeamAwardEmailFlag", isSet);
}
bool SignInKeys::GetFirstJoinTeamAwardEmailFlag() {
    return GetBool("FirstJoinTeamAwardEmailFlag", false);
}

}  // namespace m3
