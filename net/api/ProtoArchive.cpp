/*
 * Writes the archive upload and the list of award ids to sync, and reads back the award states and
 * the server's clock.
 */
#include "net/api/ProtoArchive.h"

#include "net/api/ProtoJson.h"

namespace m3 {

void Proto_UploadArchiveReq::WriteMembers(nlohmann::json& json) const {
    // The archive goes as a JSON string, not as nested JSON, so {"a":1} travels with its quotes
    // escaped.
    json["archive"] = archive;
}

void from_json(const nlohmann::json& /*json*/, Proto_UploadArchiveResp& /*record*/) {}

void Proto_AwardSyncReq::WriteMembers(nlohmann::json& json) const {
    // An empty clist is sent as [], not null.
    nlohmann::json list = nlohmann::json::array();
    for (const AwardSyncReqData& item : clist) list.push_back({{"id", item.id}});
    json["clist"] = std::move(list);
}

void from_json(const nlohmann::json& json, Proto_AwardSyncResp& record) {
    const nlohmann::json* list = proto_json::Member(json, "slist");
    if (list == nullptr) return;
    if (!list->is_array()) proto_json::WrongType("slist", *list);
    record.slist.reserve(list->size());
    for (const nlohmann::json& item : *list) {
        // One element that is not an object fails the whole reply; it is not skipped.
        if (!item.is_object()) proto_json::WrongType("slist", item);
        // Made anew for each element, so no field carries over from the one before.
        AwardSyncRespData data;
        proto_json::Read(item, "id", data.id);
        proto_json::Read(item, "status", data.status);
        proto_json::Read(item, "award", data.award);
        proto_json::Read(item, "from", data.from);
        record.slist.push_back(std::move(data));
    }
}

void from_json(const nlohmann::json& json, Proto_ServerTimeResp& record) {
    proto_json::Read(json, "server_timestamp", record.server_timestamp);
}

}  // namespace m3
