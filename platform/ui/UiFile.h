#pragma once

// UiFile: reads a whole file a template, sprite or image check names. A missing file, another kind
// of file, one over the cap and a failed read each say so, with the file's name.

#include "platform/base/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace m3::plat {

// maxBytes is a whole number of MiB (the error gives it so).
Result<std::string> readUiFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

}  // namespace m3::plat
