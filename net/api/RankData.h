#pragma once

// Level ranks: the players ranked by highest passed level and by total stars, globally and among
// the player's social friends, with the request that asks for them.

#include "net/api/ProtoReqBase.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace m3 {

enum class ERankType : std::int32_t { None = 0, Level = 1, Star = 2, Team = 3, Friend = 4 };

struct RankData {
    std::int32_t level = 0;  // highest passed level
    std::int32_t star = 0;   // total stars
    std::string name;
    std::string avatar;
    std::string avatar_url;
    bool self = false;  // this entry is the player
    std::string social_id;
    std::string team_name;
    std::int32_t badge = 0;
    std::string team_id;
    std::string head_frame;
    std::int32_t user_tag = 0;
    std::int32_t rank = 0;  // 1-based place, numbered by the client
    bool operator==(const RankData&) const = default;
};

struct Proto_RankInfoReq : ProtoReqBase {
    std::string ProtoId() const override { return "get_lv_rank"; }
    std::string rank_type;             // "global" or "friend"
    std::vector<std::string> friends;  // social account ids

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct RankListData : ProtoResponseBase {
    static constexpr const char* kTypeName = "RankListData";
    std::optional<std::vector<RankData>> level;  // none when the server leaves it out
    std::optional<std::vector<RankData>> star;
};
void from_json(const nlohmann::json& json, RankListData& record);

}  // namespace m3
