#pragma once

// Readers for the members of reply records: an absent or null member keeps the record's
// default, one of another JSON type fails the whole reply (the reply type's reader turns the
// error into "no record").

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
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

}  // namespace m3::proto_json
