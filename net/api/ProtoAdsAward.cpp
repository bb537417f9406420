/*
 * Writes the advert award's action and level, and copies the reply's counts, limits and award
 * texts as they came, with no check of one against another.
 */
#include "net/api/ProtoAdsAward.h"

#include "net/api/ProtoJson.h"

namespace m3 {

void Proto_AdsAwardReq::WriteMembers(nlohmann::json& json) const {
    json["action"] = action;
    json["cur_level"] = cur_level;
}

void from_json(const nlohmann::json& json, Proto_AdsAwardResp& record) {
    // The gold and energy keys have fields of the same type, so a swapped pair would compile and
    // read without an error.
    proto_json::Read(json, "count_video_gold", record.count_video_gold);
    proto_json::Read(json, "count_video_energy", record.count_video_energy);
    proto_json::Read(json, "gift_package_received", record.gift_package_received);
    proto_json::Read(json, "limit_gift_package", record.limit_gift_package);
    proto_json::Read(json, "gift_package_content", record.gift_package_content);
    proto_json::Read(json, "time_to_next_reset", record.time_to_next_reset);
    proto_json::Read(json, "cd_video_energy", record.cd_video_energy);
    proto_json::Read(json, "award_video_get_energy", record.award_video_get_energy);
    proto_json::Read(json, "award_video_get_gold", record.award_video_get_gold);
    proto_json::Read(json, "ap_id", record.ap_id);
}

}  // namespace m3
