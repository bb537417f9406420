#pragma once

// Protocols: the shop channel's table of protocols by name: the least time between two accepted
// requests (below 0: one at a time), the request record type it takes (none: no parameters) and
// the reply type it is read as (none: the plain reply).

#include "sdk/shop/NetworkData.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace m3::shop {

enum class ProtocolTypes : std::uint8_t { normal = 0, getRouter = 1, login = 2, fixConflict = 3 };

struct ProtocolCfg {
    std::string name;
    float blockTime = 0.5F;
    std::optional<std::string> request;
    std::optional<std::string> response;
    ProtocolTypes type = ProtocolTypes::normal;
    ResponseParser parse = ParsePlainResponse;

    bool IsSingle() const { return blockTime < 0.0F; }
};

class Protocols {
public:
    static void Setup();  // empties the table and fills it
    static const ProtocolCfg* GetProtocol(std::string_view name);
    static void Add(ProtocolCfg row);  // adds or replaces the row of its name

    static constexpr std::string_view kGetShopInfo = "get_shop_info";

private:
    static std::map<std::string, ProtocolCfg, std::less<>>& table();
};

}  // namespace m3::shop
