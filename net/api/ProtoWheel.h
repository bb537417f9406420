#pragma once

// The advert wheel's spin: the server draws the award of the player's next spin of the day.

#include "net/api/ProtoReqBase.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace m3 {

struct Proto_GetWheelAwardReq : ProtoReqBase {
    std::string ProtoId() const override { return "spin2"; }
};

struct Proto_GetWheelAwardResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_GetWheelAwardResp";
    std::int32_t cur_turn = 0;  // spins made today, this one included
    std::string get_awards;     // the drawn award, items joined by "+"
    std::string ap_id;          // the answer's id: the award is paid once per id
    std::int64_t left_time = 0;
};
void from_json(const nlohmann::json& json, Proto_GetWheelAwardResp& record);

}  // namespace m3
