#pragma once

// ShopInfo: one store item as the game sells it, made from a catalogue product: its store
// identifier (the key of purchases and of the bought list), its kind, its award text and prices.

#include "core/json/JsonMember.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace m3 {

struct ShopInfo {
    std::string identifier;  // store product id
    std::string type;        // "in_shop", "special_offer", "activity_3", "pass", "vip", ...
    std::string name = {};   // the internal name offers and orderings refer to ("shop_jinbi_1")
    std::string title = {};
    std::string awards = {};  // what a purchase grants
    std::string tag = {};     // not filled from the catalogue
    double price = 0.0;       // dollars
    std::string price_tag = {};
    double price_cn = 0.0;  // yuan
    std::string price_tag_cn = {};
    std::string logo = {};
    std::int32_t first_multiple = 0;  // 2 or more: the first purchase grants this many times the award
    double discount = 0.0;
    std::int32_t level = 0;  // not filled from the catalogue
    bool subscription = false;

    static auto JsonMembers() {
        using C = ShopInfo;
        return std::tuple{jsonMember("name", &C::name),
                          jsonMember("type", &C::type),
                          jsonMember("awards", &C::awards),
                          jsonMember("tag", &C::tag),
                          jsonMember("identifier", &C::identifier),
                          jsonMember("price", &C::price),
                          jsonMember("price_tag", &C::price_tag),
                          jsonMember("price_cn", &C::price_cn),
                          jsonMember("price_tag_cn", &C::price_tag_cn),
                          jsonMember("logo", &C::logo),
                          jsonMember("title", &C::title),
                          jsonMember("first_multiple", &C::first_multiple),
                          jsonMember("discount", &C::discount),
                          jsonMember("level", &C::level),
                          jsonMember("subscription", &C::subscription)};
    }
};

}  // namespace m3
