#pragma once

// FileRuntime: blocking reads of files reachable only through a web request (the shipped
// streaming folder, or an address). The calling thread waits for up to the 9 s time-out; the
// transfer runs on a client of its own, so it needs no frame to advance.

#include "platform/net/WebRequest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3 {

class FileRuntime {
public:
    static constexpr double kTimeoutSeconds = 9.0;

    // The finished request, or null (logged) when it failed.
    static std::shared_ptr<plat::WebRequest> LoadFileRuntime(const std::string& url);
    static std::optional<std::vector<std::uint8_t>> LoadFileBytesRuntime(const std::string& url);
    static std::optional<std::string> LoadFileStringRuntime(const std::string& url);
    // With decode, the bytes go through the data-file codec; a failed decode gives none.
    static std::optional<std::vector<std::uint8_t>> ReadBytesFromFileRuntime(const std::string& url,
                                                                             bool decode);
    // The empty text (logged) when nothing could be read.
    static std::string ReadStringFromFileRuntime(const std::string& url, bool decode);
};

}  // namespace m3
