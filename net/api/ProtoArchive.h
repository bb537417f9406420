#pragma once

// The archive upload, the award sync and the server-time request with their replies.

#include "net/api/ProtoReqBase.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {

struct Proto_UploadArchiveReq : ProtoReqBase {
    std::string ProtoId() const override { return "upload_archive"; }
    std::string archive;  // the archive as JSON text

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct Proto_UploadArchiveResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_UploadArchiveResp";
};
void from_json(const nlohmann::json& json, Proto_UploadArchiveResp& record);

struct AwardSyncReqData {
    std::string id;  // an award payback id
};

struct Proto_AwardSyncReq : ProtoReqBase {
    std::string ProtoId() const override { return "sync_award_payback"; }
    std::vector<AwardSyncReqData> clist;

protected:
    void WriteMembers(nlohmann::json& json) const override;
};

struct AwardSyncRespData {
    std::string id;
    std::int32_t status = 0;  // 0: not yet received by the client
    std::string award;        // a reward string
    std::string from;         // the award's source key
    bool operator==(const AwardSyncRespData&) const = default;
};

struct Proto_AwardSyncResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_AwardSyncResp";
    std::vector<AwardSyncRespData> slist;
};
void from_json(const nlohmann::json& json, Proto_AwardSyncResp& record);

struct Proto_ServerTimeReq : ProtoReqBase {
    std::string ProtoId() const override { return "get_server_timestamp"; }
};

struct Proto_ServerTimeResp : ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_ServerTimeResp";
    std::int64_t server_timestamp = 0;  // milliseconds since 1970
};
void from_json(const nlohmann::json& json, Proto_ServerTimeResp& record);

}  // namespace m3
