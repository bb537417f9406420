/*
 * Turns catalogue JSON into product records and back, and prints the records as indented text.
 * Reading is strict about types but lenient about absence: a missing or null member keeps its
 * default, while a wrong type fails the record and, through it, the whole reply. ToJson writes the
 * member names that Read and Parse look up, so a reply that was written out can be parsed again.
 */
#include "sdk/shop/ProductionInfo.h"

#include <cstdio>
#include <limits>

namespace m3::shop {

namespace {

using nlohmann::json;

// True means nothing was wrong, not that a value was found: for a missing or null member, out
// keeps what it held. The two readers below follow the same rule.
bool readText(const json& in, const char* key, std::string& out) {
    const auto found = in.find(key);
    if (found == in.end() || found->is_null()) return true;
    if (!found->is_string()) return false;
    out = found->get<std::string>();
    return true;
}

bool readNumber(const json& in, const char* key, double& out) {
    const auto found = in.find(key);
    if (found == in.end() || found->is_null()) return true;
    // Integers pass as well, so a price of 5 reads as 5.0.
    if (!found->is_number()) return false;
    out = found->get<double>();
    return true;
}

bool readInt32(const json& in, const char* key, std::int32_t& out) {
    const auto found = in.find(key);
    if (found == in.end() || found->is_null()) return true;
    // A number written with a fraction, such as 2.0, is a float in the JSON library and is
    // refused.
    if (!found->is_number_integer()) return false;
    // The library holds parsed non-negative integers as unsigned, so each kind is compared in its
    // own 64-bit type before narrowing. 3000000000 is above 2147483647 and is refused here; -5
    // takes the signed branch and passes.
    if (found->is_number_unsigned()) {
        if (found->get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int32_t>::max()})
            return false;
    } else if (found->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
               found->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    out = found->get<std::int32_t>();
    return true;
}

// Keeps six significant digits, so 0.99 prints as "0.99" but 1234567 as "1.23457e+06". That serves
// ToString only; ToJson writes the doubles themselves.
std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

bool ProductionInfo::Read(const json& in) {
    if (!ReadBase(in)) return false;
    // The name is optional, so a missing or null one stays none and can be told apart from an
    // empty string.
    if (const auto found = in.find("name"); found != in.end() && !found->is_null()) {
        if (!found->is_string()) return false;
        name = found->get<std::string>();
    }
    // Stops at the first member of a wrong type. The members read before it keep their new values,
    // so a record whose Read failed is only partly filled; Parse discards it.
    return readText(in, "type", type) && readText(in, "channel", channel) &&
           readText(in, "identifier", identifier) && readText(in, "package_name", package_name) &&
           readText(in, "content", content) && readNumber(in, "price", price) &&
           readText(in, "price_tag", price_tag) && readNumber(in, "price_cn", price_cn) &&
           readText(in, "price_tag_cn", price_tag_cn) && readText(in, "logo", logo) &&
           readText(in, "title", title) && readText(in, "local_name", local_name) &&
           readText(in, "local_desc", local_desc) && readNumber(in, "discount", discount) &&
           readInt32(in, "first_multiple", first_multiple);
}

// A name of none is written as null, which Read takes as absent, so it comes back as none.
json ProductionInfo::ToJson() const {
    return {{"requestID", requestID},
            {"status", status},
            {"errlog", errlog},
            {"name", name ? json(*name) : json()},
            {"type", type},
            {"channel", channel},
            {"identifier", identifier},
            {"package_name", package_name},
            {"content", content},
            {"price", price},
            {"price_tag", price_tag},
            {"price_cn", price_cn},
            {"price_tag_cn", price_tag_cn},
            {"logo", logo},
            {"title", title},
            {"local_name", local_name},
            {"local_desc", local_desc},
            {"discount", discount},
            {"first_multiple", first_multiple}};
}

// A missing name prints the same as an empty one here.
std::string ProductionInfo::ToString(int offset) const {
    return Line(offset, "name", name.value_or("")) + Line(offset, "type", type) +
           Line(offset, "channel", channel) + Line(offset, "identifier", identifier) +
           Line(offset, "package_name", package_name) + Line(offset, "content", content) +
           Line(offset, "price", number(price)) + Line(offset, "price_tag", price_tag) +
           Line(offset, "price_cn", number(price_cn)) + Line(offset, "price_tag_cn", price_tag_cn) +
           Line(offset, "logo", logo) + Line(offset, "title", title) +
           Line(offset, "local_name", local_name) + Line(offset, "local_desc", local_desc) +
           Line(offset, "discount", number(discount)) +
           Line(offset, "first_multiple", std::to_string(first_multiple));
}

std::string GetShopInfoSendData::ToString(int offset) const {
    return Line(offset, "api_version", std::to_string(api_version));
}

// Nests by offset: at 0 the brackets stand at level 0, each product's braces at level 1 and its
// members at level 2. Without a list the brackets follow each other directly.
std::string GetShopInfoReceiveData::ToString(int offset) const {
    std::string out = Indent(offset) + "[info:\n";
    if (info) {
        for (std::size_t i = 0; i < info->size(); ++i) {
            if (i > 0) out += ",\n";
            out += Indent(offset + 1) + "{\n" + (*info)[i].ToString(offset + 2) + Indent(offset + 1) + "}";
        }
        out += "\n";
    }
    return out + "]\n";
}

json GetShopInfoReceiveData::ToJson() const {
    // Starts as null so that no list and an empty list stay distinct: null parses back to none,
    // and [] to a list with no products.
    json list = nullptr;
    if (info) {
        list = json::array();
        for (const ProductionInfo& product : *info) list.push_back(product.ToJson());
    }
    return {{"requestID", requestID}, {"status", status}, {"errlog", errlog}, {"info", std::move(list)}};
}

// All or nothing: one entry that does not read makes the whole result null. The list is built
// apart and moved into the reply only after its last entry has passed.
std::unique_ptr<ResponseData> GetShopInfoReceiveData::Parse(const json& in) {
    auto reply = std::make_unique<GetShopInfoReceiveData>();
    if (!reply->ReadBase(in)) return nullptr;
    if (const auto found = in.find("info"); found != in.end() && !found->is_null()) {
        if (!found->is_array()) return nullptr;
        std::vector<ProductionInfo> list;
        list.reserve(found->size());
        for (const json& entry : *found) {
            ProductionInfo product;
            if (!product.Read(entry)) return nullptr;
            list.push_back(std::move(product));
        }
        reply->info = std::move(list);
    }
    return reply;
}

}  // namespace m3::shop
