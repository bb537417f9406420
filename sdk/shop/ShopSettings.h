#pragma once

// ShopSettings: where the shop's catalogue and local configuration come from: the catalogue
// address and API version, each store's package, and the built-in files' names.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace m3::shop {

struct ShopProvider {
    std::string ChannelName;
    std::string PackageIdentifier;
};

class ShopSettings {
public:
    static constexpr std::string_view SHOP_INFO_FILE_FORMAT = "ShopInfo{0}.json";
    static constexpr std::string_view SHOP_LOCAL_CONFIG_FILE = "ShopLocalConfig.json";

    std::string ShopInfoUrl;
    std::int32_t ShopAPIVersion = 0;
    std::vector<ShopProvider> Providers;
    std::string ShopConfigUrl;
    std::string ShopConfigAppVersion;
    std::string ShopConfigPackage;

    bool IsValid() const { return !ShopInfoUrl.empty() && !Providers.empty(); }
    // "ShopInfo<channel>.json"; empty for no channel.
    static std::string GetLocalShopInfoFileName(std::string_view storeChannelName) {
        if (storeChannelName.empty()) return {};
        return "ShopInfo" + std::string(storeChannelName) + ".json";
    }
};

}  // namespace m3::shop
