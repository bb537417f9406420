#pragma once

// The launcher's JSON reading: a record type T read with nlohmann's from_json(json, T&).

#include "core/log/LogUtil.h"

#include "platform/base/Result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

namespace m3::launcher {

class JsonHelper {
public:
    // A text member, empty when missing or null. A member of another type throws: the record is
    // then not the one it claims to be.
    static std::string TextOr(const nlohmann::json& object, const char* key) {
        const auto found = object.find(key);
        if (found == object.end() || found->is_null()) return {};
        return found->get<std::string>();
    }

    // None for an empty text, without a log line; none with the error line for a text that does
    // not read as T. The line names the failure, the text's length and the type, never the text.
    template <class T>
    static std::optional<T> DeserializeObject(std::string_view content, std::string_view typeName) {
        if (content.empty()) return std::nullopt;
        try {
            return nlohmann::json::parse(content).get<T>();
        } catch (const std::exception& e) {
            LogUtil::LogError("DeserializeObject error,Exception = " + std::string(e.what()) +
                              ", content = " + std::to_string(content.size()) +
                              " bytes,type = " + std::string(typeName));
            return std::nullopt;
        }
    }

    // UTF-8 JSON bytes as T; a JSON null gives none; a failure reaches the caller.
    template <class T>
    static plat::Result<std::optional<T>> Deserialize(std::span<const std::uint8_t> data) {
        try {
            const nlohmann::json json = nlohmann::json::parse(data.begin(), data.end());
            if (json.is_null()) return std::optional<T>();
            return std::optional<T>(json.get<T>());
        } catch (const std::exception& e) {
            return plat::makeError(std::string("JSON: ") + e.what());
        }
    }
};

}  // namespace m3::launcher
