/*
 * Reads pack lists, single pack descriptions, server answers and the install record from JSON, and
 * writes packs back. Text goes through json::parse and then the from_json overloads, which
 * nlohmann finds by argument type and which may throw on a mistyped member. LoadFromJson,
 * ParseDepotInfo and DecodeInstallRecord catch those errors and apply the name and size rules, so
 * a refused text reaches the caller as nullopt with a log line. A pack read here starts as not
 * available, whatever its text says.
 */
#include "launcher/DLCPackInfo.h"

#include "launcher/BundleList.h"
#include "launcher/BytesShiftEncryptor.h"
#include "launcher/JsonHelper.h"

#include "core/log/LogUtil.h"

#include <stdexcept>

namespace m3::launcher {

namespace {

using nlohmann::json;

// Why the pack may not be used, or empty.
std::string refusal(const DLCPackInfo& pack) {
    // Alias, version and asset names become address segments, and alias and asset also become
    // folder and file names, so they are checked before a pack is handed out. The first broken
    // rule is the one reported.
    if (!IsPlainName(pack.alias)) return "alias is not one plain name";
    if (!IsPlainName(pack.version)) return "version is not one plain name";
    for (const DLCAsset& asset : pack.assets) {
        if (!IsPlainName(asset.asset)) return "an asset is not one plain name";
        // A negative size could not equal a real file's length and would lower the sum in
        // GetTotalAssetSize. Zero is accepted.
        if (asset.size < 0) return "an asset size is negative";
    }
    return {};
}

// One bad pack refuses the list: with 10 packs and a bad third, the result is nullopt, not the
// other 9. An empty list passes and stays distinct from nullopt.
std::optional<std::vector<DLCPackInfo>> checkedPacks(std::vector<DLCPackInfo> packs) {
    for (DLCPackInfo& pack : packs) {
        if (const std::string why = refusal(pack); !why.empty()) {
            LogUtil::LogError("[DLC] pack refused: " + why);
            return std::nullopt;
        }
        pack.available = false;
    }
    return packs;
}

}  // namespace

void to_json(json& j, const DLCAsset& asset) {
    // These keys must match the ones from_json reads, or a saved field is lost on the next read.
    j = json{{"asset", asset.asset}, {"md5", asset.md5}, {"size", asset.size}};
}

void from_json(const json& j, DLCAsset& asset) {
    asset.asset = JsonHelper::TextOr(j, "asset");
    asset.md5 = JsonHelper::TextOr(j, "md5");
    // A missing size becomes 0, while a size that is null or text throws.
    asset.size = j.value("size", std::int64_t{0});
}

void to_json(json& j, const DLCPackInfo& pack) {
    j = json{{"alias", pack.alias},
             {"version", pack.version},
             {"app_version_min", pack.app_version_min},
             {"app_version_max", pack.app_version_max},
             {"assets", pack.assets},
             {"available", pack.available}};
}

void from_json(const json& j, DLCPackInfo& pack) {
    if (!j.is_object()) throw std::invalid_argument("a pack is not an object");
    pack.alias = JsonHelper::TextOr(j, "alias");
    pack.version = JsonHelper::TextOr(j, "version");
    pack.app_version_min = JsonHelper::TextOr(j, "app_version_min");
    pack.app_version_max = JsonHelper::TextOr(j, "app_version_max");
    // An absent or null list means no assets, and clearing first keeps a reused pack from holding
    // its old ones. A value that is not an array throws.
    pack.assets.clear();
    if (const auto assets = j.find("assets"); assets != j.end() && !assets->is_null())
        pack.assets = assets->get<std::vector<DLCAsset>>();
    // The stored flag is ignored, since the files may have changed after it was written.
    pack.available = false;
}

void from_json(const json& j, DepotInfo& depot) {
    depot.package = JsonHelper::TextOr(j, "package");
    depot.platform = JsonHelper::TextOr(j, "platform");
    depot.dlcpacks.clear();
    if (const auto packs = j.find("dlcpacks"); packs != j.end() && !packs->is_null())
        depot.dlcpacks = packs->get<std::vector<DLCPackInfo>>();
}

void from_json(const json& j, DlcInfo& info) {
    info.dlc_name = JsonHelper::TextOr(j, "dlc_name");
    info.dlc_version = JsonHelper::TextOr(j, "dlc_version");
}

void from_json(const json& j, Proto_GetDLCInfoResp& resp) {
    // The cast picks the base overload for the shared members; without it the call would resolve
    // to this same function and recurse without end.
    from_json(j, static_cast<m3::ProtoResponseBase&>(resp));
    resp.base_url = JsonHelper::TextOr(j, "base_url");
    if (const auto list = j.find("valid_dlc"); list != j.end() && !list->is_null())
        resp.valid_dlc = list->get<std::vector<DlcInfo>>();
}

void from_json(const json& j, Proto_UpdateDLCResp& resp) {
    from_json(j, static_cast<m3::ProtoResponseBase&>(resp));
    resp.base_url = JsonHelper::TextOr(j, "base_url");
    if (const auto list = j.find("valid_dlc"); list != j.end() && !list->is_null())
        resp.valid_dlc = list->get<std::vector<DlcInfo>>();
}

std::optional<DLCPackInfo> DLCPackInfo::LoadFromJson(std::string_view text) {
    try {
        DLCPackInfo pack = json::parse(text).get<DLCPackInfo>();
        if (const std::string why = refusal(pack); !why.empty()) {
            LogUtil::LogError("[DLC] LoadFromJson error: " + why);
            return std::nullopt;
        }
        return pack;
    } catch (const std::exception& e) {
        LogUtil::LogError(std::string("[DLC] LoadFromJson error: ") + e.what());
        return std::nullopt;
    }
}

std::int64_t DLCPackInfo::GetTotalAssetSize() const {
    std::int64_t total = 0;
    // The sum is 64 bits wide: assets of 3000000000 and 2000000000 bytes give 5000000000, which 32
    // bits cannot hold.
    for (const DLCAsset& asset : assets) total += asset.size;
    return total;
}

std::optional<DepotInfo> ParseDepotInfo(std::string_view text) {
    try {
        DepotInfo depot = json::parse(text).get<DepotInfo>();
        // The packs are moved out, checked and moved back, which avoids copying them. The package
        // and platform texts are not checked here.
        auto packs = checkedPacks(std::move(depot.dlcpacks));
        if (!packs) return std::nullopt;
        depot.dlcpacks = std::move(*packs);
        return depot;
    } catch (const std::exception& e) {
        LogUtil::LogError(std::string("[DLC] depot list error: ") + e.what());
        return std::nullopt;
    }
}

std::vector<std::uint8_t> EncodeInstallRecord(const std::vector<DLCPackInfo>& packs) {
    const std::string text = json(packs).dump();
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // Scrambles in place. DecodeInstallRecord has to use the same offset, or the JSON text does
    // not come back.
    BytesShiftEncryptor::encrypt(bytes, BytesShiftEncryptor::kInstallRecordOffset);
    return bytes;
}

std::optional<std::vector<DLCPackInfo>> DecodeInstallRecord(std::vector<std::uint8_t> bytes) {
    BytesShiftEncryptor::decrypt(bytes, BytesShiftEncryptor::kInstallRecordOffset);
    try {
        // Empty input is not valid JSON and gives nullopt, while the text [] gives an empty list,
        // so a caller can tell an unreadable record from one without packs.
        return checkedPacks(json::parse(bytes.begin(), bytes.end()).get<std::vector<DLCPackInfo>>());
    } catch (const std::exception& e) {
        LogUtil::LogError(std::string("[DLC] install record error: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace m3::launcher
