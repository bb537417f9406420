#pragma once

// SignInKeys: the daily sign-in (seven daily rewards in a row), announcement and client-side
// reward mails, and the award ids still to be synchronised with the game server. Record texts
// (JSON) are stored and returned unchanged; their owners encode and decode them.

#include "core/storage/MemoryStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

class SignInKeys : public MemoryStore {
public:
    // ---- Daily sign-in ----
    static void SetDailySignTimestamp(std::string_view timeStamp);  // decimal text
    static std::int64_t GetDailySignTimestamp();
    static void SetDailySignContinueDays(std::int32_t days);
    static std::int32_t GetDailySignContinueDays();
    static void SetDailySignOpen(bool open);
    static bool GetDailySignOpen();
    static void SetDailySignInfo(std::string_view info);
    static std::optional<std::string> GetDailySignInfo();
    static void SetDailySignLastAwardInfo(std::string_view info);
    static std::optional<std::string> GetDailySignLastAwardInfo();
    static void SetHasDailySignLastAward(bool open);
    static bool GetHasDailySignLastAward();
    static void SetWheelFirstOpen(bool open);
    static bool GetWheelFirstOpen();
    static void DeleteAllDailySignInfo();     // time stamp, days in a row and today's claim
    static void DoDailySignLastAwardCheck();  // a pending sign-in becomes an unclaimed last award

    // ---- Mail and award sync ----
    static void SetOpenedAnnounceEmailList(std::string_view value);
    static std::optional<std::string> GetOpenedAnnounceEmailList();
    static void SetTodayPopupedAnnounceEmailList(std::string_view value);
    static std::optional<std::string> GetTodayPopupedAnnounceEmailList();
    static void DeleteTodayPopupedAnnounceEmailList();
    static void SetClientAwardEmail(std::string_view value);
    static std::optional<std::string> GetClientAwardEmail();
    static void AddSyncAwardId(std::string_view awardId);  // once: a stored id is not added again
    static std::vector<std::string> GetSyncAwardIdList();  // in the order added
    static void DeleteSyncAwardIdList();
    static void SetFirstJoinTeamAwardEmailFlag(bool isSet);
    static bool GetFirstJoinTeamAwardEmailFlag();
};

}  // namespace m3
