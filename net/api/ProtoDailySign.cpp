/*
 * Writes and reads the sign-in requests and replies, and turns a day's awards into JSON and back.
 * AwardsJson and ReadAwards must agree on the keys "awards", "Id" and "Count", or stored days no
 * longer read back.
 */
#include "net/api/ProtoDailySign.h"

#include "net/api/ProtoJson.h"

namespace m3 {

nlohmann::json AwardsJson(const Awards& day) {
    nlohmann::json list = nlohmann::json::array();
    // An award with Id 3 and Count 2 becomes {"Id": 3, "Count": 2}, in the day's order.
    for (const Award& award : day.awards) list.push_back({{"Id", award.Id}, {"Count", award.Count}});
    return {{"awards", std::move(list)}};
}

nlohmann::json AwardsListJson(const std::vector<Awards>& days) {
    nlohmann::json list = nlohmann::json::array();
    for (const Awards& day : days) list.push_back(AwardsJson(day));
    return list;
}

std::optional<Awards> ReadAwards(std::string_view text) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so the next check covers it too.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    Awards day;
    // Well-formed JSON can still hold members of the wrong type; the throw is caught here and the
    // half-filled day is dropped.
    try {
        proto_json::ReadObjects(json, "awards", day.awards, [](const nlohmann::json& item, Award& award) {
            proto_json::Read(item, "Id", award.Id);
            // Read as a double, then narrowed, so a fraction such as 0.1 ends as the nearest
            // float.
            double count = 0.0;
            proto_json::Read(item, "Count", count);
            award.Count = static_cast<float>(count);
        });
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    return day;
}

void Proto_GetDailySignReq::WriteMembers(nlohmann::json& json) const {
    json["client_timestamp"] = client_timestamp;
    json["continue_days"] = continue_days;
}

void from_json(const nlohmann::json& json, Proto_GetDailySignResp& record) {
    // Kept as one joined text; it is not split into days here.
    proto_json::Read(json, "awards", record.awards);
    proto_json::Read(json, "continue_days", record.continue_days);
    proto_json::Read(json, "client_timestamp", record.client_timestamp);
    proto_json::Read(json, "next_time", record.next_time);
}

void Proto_GetDailySignAwardReq::WriteMembers(nlohmann::json& json) const {
    json["client_timestamp"] = client_timestamp;
    json["continue_days"] = continue_days;
}

void from_json(const nlohmann::json& json, Proto_GetDailySignAwardResp& record) {
    proto_json::Read(json, "next_time", record.next_time);
}

}  // namespace m3
