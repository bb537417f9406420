#pragma once

// RequestJson: writes a request's JSON text as nlohmann's compact dump would, faster for the
// requests that carry one long text (the log-in and the upload carry the archive as JSON text:
// hundreds of kilobytes with a quote to escape every few characters). Long text values of the
// top-level object are escaped here in one pass; every other member is nlohmann's own dump.
// Bytes that are not UTF-8 are written as U+FFFD, as nlohmann's replacing dump writes them, so
// a malformed text from a platform or an SDK never stops a request.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace m3 {

class RequestJson {
public:
    static constexpr std::size_t kLongText = 4096;  // bytes; shorter texts are left to nlohmann

    static std::string Dump(const nlohmann::json& json);
};

}  // namespace m3
