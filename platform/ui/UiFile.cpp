/*
 * Turns a path into the file's bytes, checking kind and size before any buffer is allocated.
 */
#include "platform/ui/UiFile.h"

#include <fstream>
#include <system_error>

namespace m3::plat {

Result<std::string> readUiFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(file, ec);
    // Tested before ec, because status() may set ec for a missing path too.
    if (st.type() == std::filesystem::file_type::not_found)
        return makeError(file.string() + ": no such file");
    if (ec) return makeError(file.string() + ": cannot be read: " + ec.message());
    if (st.type() != std::filesystem::file_type::regular)
        return makeError(file.string() + ": not a regular file");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return makeError(file.string() + ": cannot be read: " + ec.message());
    // A size equal to maxBytes passes; a cap of 8388608 prints as 8.
    if (size > maxBytes)
        return makeError(file.string() + ": larger than " + std::to_string(maxBytes >> 20) + " MiB");
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Also catches a failed open and a file that shrank since it was measured; an empty file reads
    // zero bytes and succeeds.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return makeError(file.string() + ": cannot be read");
    return bytes;
}

}  // namespace m3::plat
