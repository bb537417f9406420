// The shop service's catalogue: "get_shop_info" answers the data folder's shop.json when it holds
// a readable catalogue, else the built-in one: the products the game's trackers know, with prices
// in dollars and yuan, and one subscription.

#include "tools/m3server/ServerEndpoints.h"

#include <array>
#include <filesystem>
#include <fstream>

namespace m3 {

namespace {

using nlohmann::json;

constexpr std::uintmax_t kMaxShopFileBytes = std::uintmax_t{1} << 20;

struct Product {
    std::string_view Id;
    double Usd;
    double Cny;
    std::string_view Content;
};

// clang-format off
constexpr std::array kProducts = {
    Product{"shop_jinbi_1", 1.99, 12, "Gold=200"},     Product{"shop_jinbi_2", 7.99, 48, "Gold=900"},
    Product{"shop_jinbi_3", 14.99, 98, "Gold=1800"},   Product{"shop_jinbi_4", 29.99, 198, "Gold=3800"},
    Product{"shop_jinbi_5", 54.99, 348, "Gold=7200"},  Product{"shop_jinbi_6", 99.99, 648, "Gold=14000"},
    Product{"endless_1", 2.99, 18, "Gold=300"},        Product{"endless_2", 4.99, 30, "Gold=550"},
    Product{"endless_3", 7.99, 48, "Gold=900"},        Product{"endless_4", 14.99, 98, "Gold=1800"},
    Product{"endless_5", 29.99, 198, "Gold=3800"},     Product{"endless_6", 54.99, 348, "Gold=7200"},
    Product{"endless_7", 99.99, 648, "Gold=14000"},    Product{"bundle_pack_2", 5.99, 38, "Gold=600+Prop_1=2"},
    Product{"bundle_pack_3", 9.99, 68, "Gold=1100+Prop_1=3"}, Product{"bundle_pack_4", 19.99, 128, "Gold=2400+Prop_1=5"},
    Product{"bundle_pack_5", 39.99, 258, "Gold=5000+Prop_1=8"}, Product{"bundle_pack_6", 99.99, 648, "Gold=13000+Prop_1=20"},
    Product{"bundle_pack_7", 79.99, 518, "Gold=10000+Prop_1=15"}, Product{"pass", 9.99, 68, "Pass=1"},
    Product{"special_offer", 1.99, 12, "Gold=400+Prop_1=1"}, Product{"activity_3", 0.99, 6, "Gold=150"},
    Product{"activity_4_1", 0.99, 6, "Gold=100"},
};
// clang-format on

bool isGoldPack(std::string_view id) {
    return id.starts_with("shop_jinbi_");
}

json builtInCatalogue() {
    json info = json::array();
    for (const Product& product : kProducts) {
        info.push_back({{"name", product.Id},
                        {"type", "consumable"},
                        {"identifier", product.Id},
                        {"content", product.Content},
                        {"price", product.Usd},
                        {"price_tag", "$"},
                        {"price_cn", product.Cny},
                        {"price_tag_cn", "¥"},
                        {"first_multiple", isGoldPack(product.Id) ? 2 : 0}});
    }
    info.push_back({{"name", "vip"},
                    {"type", "sub"},
                    {"identifier", "vip"},
                    {"content", "Vip=30"},
                    {"price", 4.99},
                    {"price_tag", "$"},
                    {"price_cn", 30},
                    {"price_tag_cn", "¥"},
                    {"first_multiple", 0}});
    return info;
}

// The folder's catalogue: a regular file, not a link, within the cap, holding a JSON object whose
// "info" is a list of objects. None otherwise.
std::optional<json> folderCatalogue(const std::filesystem::path& dataDir) {
    if (dataDir.empty()) return std::nullopt;
    const std::filesystem::path path = dataDir / "shop.json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxShopFileBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    std::optional<json> parsed = ParseBoundedJson(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto info = parsed->find("info");
    if (info == parsed->end() || !info->is_array()) return std::nullopt;
    for (const json& entry : *info)
        if (!entry.is_object()) return std::nullopt;
    return std::move(*info);
}

EndpointReply getShopInfo(const EndpointCall& call) {
    if (const auto version = call.Request.find("api_version");
        version != call.Request.end() && !version->is_null() && !version->is_number_integer())
        return EndpointReply::Refuse(400, "api_version is not an integer");
    std::optional<json> info = folderCatalogue(call.DataDir);
    return EndpointReply::Answer(
        {{"status", 0}, {"errlog", ""}, {"info", info ? std::move(*info) : builtInCatalogue()}});
}

constexpr std::array kShopEndpoints = {Endpoint{"get_shop_info", false, getShopInfo, false}};

}  // namespace

std::span<const Endpoint> ShopEndpoints() {
    return kShopEndpoints;
}

}  // namespace m3
