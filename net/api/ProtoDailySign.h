#pragma once

// The daily sign-in: the request for the seven-day table and the streak, the claim of today's
// sign-in, and `Awards`, one day's reward list as it is stored for the sign-in page.

#include "data/UserData.h"
#include "net/api/ProtoReqBase.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

struct Awards {
    std::vector<Award> awards;
};
nlohmann::json AwardsJson(const Awards& day);
nlohmann::json AwardsListJson(const std::vector<Awards>& days);
// One stored day read back; none for text that is not one.
std::optional<Awards> ReadAwards(std::string_view text);

// A claim the server accepted (status 0) in this run: the seven days, the streak it claimed and the
// server day it was claimed on. Kept in memory only: an edited stored text never pays anything.
struct DailySignClaim {
    std::vector<Awards> Days;
    std::int32_t Day = 0;        // 1 .. 7
    std::int64_t ServerDay = 0;  // days since 1970 on the server's clock
};

struct Proto_GetDailySignReq : ProtoReqBase {
    std::string ProtoId() const override { return "daily_award_get_info"; }
    std::int64_t client_timestamp = 0;  // the last sign-in time as stored
    std::int32_t continue_days = 0;     // the stored streak

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_GetDailySignResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_GetDailySignResp";
    std::string awards;              // seven reward strings joined by "&", day 1 first
    std::int32_t continue_days = 0;  // the streak including today
    std::int64_t client_timestamp = 0;
    std::int64_t next_time = 0;
};
void from_json(const nlohmann::json& json, Proto_GetDailySignResp& record);

struct Proto_GetDailySignAwardReq : ProtoReqBase {
    std::string ProtoId() const override { return "daily_award_claim"; }
    std::int64_t client_timestamp = 0;
    std::int32_t continue_days = 0;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_GetDailySignAwardResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_GetDailySignAwardResp";
    std::int64_t next_time = 0;
};
void from_json(const nlohmann::json& json, Proto_GetDailySignAwardResp& record);

}  // namespace m3
