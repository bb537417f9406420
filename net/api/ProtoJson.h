#pragma once

// Readers for the members of reply records: an absent or null member keeps the record's
// default, one of another JSON type fails the whole reply (the reply type's reader turns the
// error into "no record").

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3::proto_json {

// The member's value, or null when absent or null.
const nlohmann::json* Member(const nlohmann::json& json, std::string_view key);
[[noreturn]] void WrongType(std::string_view key, const nlohmann::json& value);

void Read(const nlohmann::json& json, std::string_view key, std::string& out);
void Read(const nlohmann::json& json, std::string_view key, bool& out);
void Read(const nlohmann::json& json, std::string_view key, std::int32_t& out);
void Read(const nlohmann::json& json, std::string_view key, std::int64_t& out);
void Read(const nlohmann::json& json, std::string_view key, double& out);
void Read(const nlohmann::json& json, std::string_view key, std::vector<std::string>& out);

// A list of objects, each read by readItem(item, value).
template <class T, class ReadItem>
void ReadObjects(const nlohmann::json& json, std::string_view key, std::vector<T>& out, ReadItem readItem) {
    const nlohmann::json* list = Member(json, key);
    if (list == nullptr) return;
    if (!list->is_array()) WrongType(key, *list);
    out.reserve(list->size());
    for (const nlohmann::json& item : *list) {
        if (!item.is_object()) WrongType(key, item);
        T value;
        readItem(item, value);
        out.push_back(std::move(value));
    }
}

}  // namespace m3::proto_json
