/*
 * Reads the level and star rankings out of the reply and writes the request that asks for them.
 * from_json runs readRanks once per list, and readRanks passes readRank to proto_json::ReadObjects
 * as the reader of an entry.
 */
#include "net/api/RankData.h"

#include "net/api/ProtoJson.h"

namespace m3 {

namespace {

// The rank field is not filled here and keeps its 0, since the place is numbered by the client.
void readRank(const nlohmann::json& item, RankData& rank) {
    proto_json::Read(item, "level", rank.level);
    proto_json::Read(item, "star", rank.star);
    proto_json::Read(item, "name", rank.name);
    proto_json::Read(item, "avatar", rank.avatar);
    proto_json::Read(item, "avatar_url", rank.avatar_url);
    proto_json::Read(item, "self", rank.self);
    proto_json::Read(item, "social_id", rank.social_id);
    proto_json::Read(item, "team_name", rank.team_name);
    proto_json::Read(item, "badge", rank.badge);
    proto_json::Read(item, "team_id", rank.team_id);
    proto_json::Read(item, "head_frame", rank.head_frame);
    proto_json::Read(item, "user_tag", rank.user_tag);
}

void readRanks(const nlohmann::json& json, const char* key, std::optional<std::vector<RankData>>& out) {
    // An absent or null list leaves out as it was, while an empty one gives a value with no
    // entries.
    if (proto_json::Member(json, key) == nullptr) return;
    std::vector<RankData> list;
    proto_json::ReadObjects(json, key, list, readRank);
    out = std::move(list);
}

}  // namespace

void Proto_RankInfoReq::WriteMembers(nlohmann::json& json) const {
    json["rank_type"] = rank_type;
    json["friends"] = friends;
}

void from_json(const nlohmann::json& json, RankListData& record) {
    readRanks(json, "level", record.level);
    readRanks(json, "star", record.star);
}

}  // namespace m3
