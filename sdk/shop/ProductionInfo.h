#pragma once

// The catalogue's records: a product as the shop service describes it, the catalogue request
// (the API version beside the common fields) and its reply (the product list).

#include "sdk/shop/NetworkData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3::shop {

class ProductionInfo : public ResponseData {
public:
    std::optional<std::string> name;
    std::string type, channel, identifier, package_name, content;
    double price = 0.0;
    std::string price_tag;
    double price_cn = 0.0;
    std::string price_tag_cn, logo, title, local_name, local_desc;
    double discount = 0.0;
    std::int32_t first_multiple = 0;

    // The VIP item is the one subscription the shop rules know by its own type.
    bool Subscription() const { return type == "sub" || type == "vip"; }

    std::string ToString(int offset) const override;
    nlohmann::json ToJson() const;
    // False when the JSON is not an object or a member has the wrong type.
    bool Read(const nlohmann::json& json);
};

class GetShopInfoSendData final : public RequestData {
public:
    std::string_view TypeName() const override { return "GetShopInfoSendData"; }
    std::string ToString(int offset) const override;

    std::int32_t api_version = 0;

protected:
    void WriteOwn(nlohmann::json& out) const override { out["api_version"] = api_version; }
};

class GetShopInfoReceiveData final : public ResponseData {
public:
    std::optional<std::vector<ProductionInfo>> info;  // none when the reply has none

    std::string ToString(int offset) const override;
    nlohmann::json ToJson() const;
    static std::unique_ptr<ResponseData> Parse(const nlohmann::json& json);
};

}  // namespace m3::shop
