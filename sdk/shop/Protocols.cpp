/*
 * Keeps one process-wide table of protocol rows, which Setup fills, Add extends and GetProtocol
 * searches by name.
 */
#include "sdk/shop/Protocols.h"

#include "sdk/shop/ProductionInfo.h"

namespace m3::shop {

std::map<std::string, ProtocolCfg, std::less<>>& Protocols::table() {
    static std::map<std::string, ProtocolCfg, std::less<>> rows;
    return rows;
}

void Protocols::Setup() {
    auto& rows = table();
    // Rows put in by Add are dropped too, so Add must come after Setup.
    rows.clear();
    ProtocolCfg shop;
    shop.name = std::string(kGetShopInfo);
    shop.blockTime = 0.5F;
    shop.request = "GetShopInfoSendData";
    shop.response = "GetShopInfoReceiveData";
    shop.parse = GetShopInfoReceiveData::Parse;
    rows.emplace(shop.name, shop);
}

void Protocols::Add(ProtocolCfg row) {
    std::string name = row.name;
    table().insert_or_assign(std::move(name), std::move(row));
}

// Gives null for an unknown name. The pointer leads into the table, and Setup's clear invalidates
// it.
const ProtocolCfg* Protocols::GetProtocol(std::string_view name) {
    const auto& rows = table();
    const auto found = rows.find(name);
    return found == rows.end() ? nullptr : &found->second;
}

}  // namespace m3::shop
