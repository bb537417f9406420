/*
 * Fills the wheel reply record from its JSON object, handing each member to proto_json::Read under
 * the field's own name.
 */
#include "net/api/ProtoWheel.h"

#include "net/api/ProtoJson.h"

namespace m3 {

void from_json(const nlohmann::json& json, Proto_GetWheelAwardResp& record) {
    proto_json::Read(json, "cur_turn", record.cur_turn);
    proto_json::Read(json, "get_awards", record.get_awards);
    proto_json::Read(json, "ap_id", record.ap_id);
    proto_json::Read(json, "left_time", record.left_time);
}

}  // namespace m3
