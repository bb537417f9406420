#pragma once

// The free gift's advert award: after a watched advert the server counts it against the day's limit
// and answers the award with the free-gift counts as they now stand.

#include "net/api/ProtoReqBase.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace m3 {

struct Proto_AdsAwardReq : ProtoReqBase {
    std::string ProtoId() const override { return "video_award"; }
    std::string action;  // "get_gold" or "get_energy"
    std::int32_t cur_level = 0;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_AdsAwardResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_AdsAwardResp";
    std::int32_t count_video_gold = 0;
    std::int32_t count_video_energy = 0;
    std::int32_t gift_package_received = 0;
    std::int32_t limit_gift_package = 0;
    std::string gift_package_content;
    std::int64_t time_to_next_reset = 0;
    std::int32_t cd_video_energy = 0;
    std::string award_video_get_energy;
    std::string award_video_get_gold;
    std::string ap_id;  // the grant's award sync id
};
void from_json(const nlohmann::json& json, Proto_AdsAwardResp& record);

}  // namespace m3
