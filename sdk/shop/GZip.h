#pragma once

// GZip: the shop channel's body envelope, the same as the game server's: UTF-8 text gzipped, in
// Base64 with "+", "/" and "=" written ".", "{" and "}". Empty text gives empty text both ways.

#include <optional>
#include <string>
#include <string_view>

namespace m3::shop {

class GZip {
public:
    static std::string GZipCompressString(std::string_view text);
    // None for text that is not one whole, checked gzip stream in that Base64, or that unpacks
    // past the codec's bound.
    static std::optional<std::string> GZipDecompressString(std::string_view text);
};

}  // namespace m3::shop
