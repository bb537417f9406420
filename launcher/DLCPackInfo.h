#pragma once

// The content-pack records: a pack and its assets, the depot list of an app version, the
// authoring description, and the two server messages. A pack's alias, version and asset names are
// each one plain file name; a record or list naming anything else is refused whole.

#include "net/api/ProtoReqBase.h"

#include "core/app/HttpRequestMsg.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::launcher {

struct DLCAsset {
    std::string asset;  // file name, also the load name
    std::string md5;    // hex, compared without regard to case
    std::int64_t size = 0;
};

struct DLCPackInfo {
    static constexpr std::string_view DLC_PACK_INFO_JSON = "dlcpack.json";

    std::string alias;
    std::string version;
    std::string app_version_min;
    std::string app_version_max;
    std::vector<DLCAsset> assets;
    bool available = false;  // computed on the device; recomputed whenever a record is read

    // None, with an error line, for a text that does not read or names a bad alias, version or asset.
    static std::optional<DLCPackInfo> LoadFromJson(std::string_view text);
    std::int64_t GetTotalAssetSize() const;
};

struct DepotInfo {
    std::string package;
    std::string platform;
    std::vector<DLCPackInfo> dlcpacks;
};
using DLCPack = DepotInfo;  // the same shape; nothing in the game reads it

struct VersionInfo {
    std::string platform;
    std::string package_name;
    std::string app_version_min;
    std::string app_version_max;
};

struct DLCPackInfoEditor {
    std::string alias;
    std::string version;
    std::vector<VersionInfo> version_info;
    std::vector<DLCAsset> assets;
};

struct DlcInfo {
    std::string dlc_name;
    std::string dlc_version;
};

class Proto_GetDLCInfoReq : public m3::ProtoReqBase {
public:
    std::string ProtoId() const override { return "get_dlc_info"; }
};
class Proto_UpdateDLCReq : public m3::ProtoReqBase {
public:
    std::string ProtoId() const override { return "get_dlc_info"; }
};

struct Proto_GetDLCInfoResp : m3::ProtoResponseBase {
    static constexpr const char* kTypeName = "Proto_GetDLCInfoResp";
    std::string base_url;
    std::vector<DlcInfo> valid_dlc;
};
struct Proto_UpdateDLCResp : m3::ProtoResponseBase {
    std::vector<DlcInfo> valid_dlc;
    std::string base_url;
};

// Reading throws nlohmann's errors for missing or mistyped members; plain-name checks are in
// LoadFromJson and ParseDepotInfo.
void to_json(nlohmann::json& json, const DLCAsset& asset);
void from_json(const nlohmann::json& json, DLCAsset& asset);
void to_json(nlohmann::json& json, const DLCPackInfo& pack);
void from_json(const nlohmann::json& json, DLCPackInfo& pack);
void from_json(const nlohmann::json& json, DepotInfo& depot);
void from_json(const nlohmann::json& json, DlcInfo& info);
void from_json(const nlohmann::json& json, Proto_GetDLCInfoResp& resp);
void from_json(const nlohmann::json& json, Proto_UpdateDLCResp& resp);

// A depot list; none (logged) when it does not read or any pack in it is refused.
std::optional<DepotInfo> ParseDepotInfo(std::string_view text);

// The installed-pack record: the compact JSON list of packs, scrambled; and back. Reading
// refuses the whole record when any pack in it is refused.
std::vector<std::uint8_t> EncodeInstallRecord(const std::vector<DLCPackInfo>& packs);
std::optional<std::vector<DLCPackInfo>> DecodeInstallRecord(std::vector<std::uint8_t> bytes);

}  // namespace m3::launcher
