/*
 * Turns members of a parsed reply into typed values. Each Read overload looks its key up through
 * Member, returns with `out` untouched when nothing is there, checks the JSON type and hands a
 * mismatch to WrongType, which throws. A throw midway through a record leaves the earlier members
 * already filled, so the record must be dropped as a whole.
 */
#include "net/api/ProtoJson.h"

#include <limits>

namespace m3::proto_json {

// The pointer aims into `json` and is good only while that value lives unchanged. JSON that is not
// an object yields null too, so it reads as if every member were absent.
const nlohmann::json* Member(const nlohmann::json& json, std::string_view key) {
    if (!json.is_object()) return nullptr;
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return nullptr;
    return &*found;
}

void WrongType(std::string_view key, const nlohmann::json& value) {
    throw nlohmann::json::type_error::create(302, std::string(key) + " has the wrong type", &value);
}

void Read(const nlohmann::json& json, std::string_view key, std::string& out) {
    const nlohmann::json* value = Member(json, key);
    if (value == nullptr) return;
    if (!value->is_string()) WrongType(key, *value);
    out = value->get<std::string>();
}

void Read(const nlohmann::json& json, std::string_view key, bool& out) {
    const nlohmann::json* value = Member(json, key);
    if (value == nullptr) return;
    if (!value->is_boolean()) WrongType(key, *value);
    out = value->get<bool>();
}

void Read(const nlohmann::json& json, std::string_view key, std::int64_t& out) {
    const nlohmann::json* value = Member(json, key);
    if (value == nullptr) return;
    if (!value->is_number_integer()) WrongType(key, *value);
    // is_number_integer also accepts unsigned values; without this test 9223372036854775808 would
    // wrap to a negative number.
    if (value->is_number_unsigned() &&
        value->get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int64_t>::max()})
        WrongType(key, *value);
    out = value->get<std::int64_t>();
}

void Read(const nlohmann::json& json, std::string_view key, std::int32_t& out) {
    // Starting from `out` lets an absent member pass the range test and come back unchanged.
    // 3000000000 fits the 64-bit read but fails here, instead of being cut to -1294967296.
    std::int64_t wide = out;
    Read(json, key, wide);
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
        WrongType(key, json);
    out = static_cast<std::int32_t>(wide);
}

void Read(const nlohmann::json& json, std::string_view key, double& out) {
    const nlohmann::json* value = Member(json, key);
    if (value == nullptr) return;
    // Integers count as numbers, so 5 reads as 5.0.
    if (!value->is_number()) WrongType(key, *value);
    out = value->get<double>();
}

void Read(const nlohmann::json& json, std::string_view key, std::vector<std::string>& out) {
    const nlohmann::json* value = Member(json, key);
    if (value == nullptr) return;
    if (!value->is_array()) WrongType(key, *value);
    // Filled aside, so a bad item throws before `out` changes; an empty array does replace the
    // default.
    std::vector<std::string> list;
    list.reserve(value->size());
    for (const nlohmann::json& item : *value) {
        if (!item.is_string()) WrongType(key, item);
        list.push_back(item.get<std::string>());
    }
    out = std::move(list);
}

}  // namespace m3::proto_json
