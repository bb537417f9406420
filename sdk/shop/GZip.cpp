/*
 * Forwards both directions to MyHttpClient's codec, so the shop channel has no envelope logic of
 * its own to keep in step.
 */
#include "sdk/shop/GZip.h"

#include "net/api/MyHttpClient.h"

namespace m3::shop {

std::string GZip::GZipCompressString(std::string_view text) {
    return MyHttpClient::GZipCompressString(text);
}

std::optional<std::string> GZip::GZipDecompressString(std::string_view text) {
    auto opened = MyHttpClient::GZipDecompressString(text);
    if (!opened) return std::nullopt;
    return std::move(opened).value();
}

}  // namespace m3::shop
