#pragma once

// Files: whole-file reads and crash-safe whole-file writes. writeAtomic never leaves a half-written
// file under the final name: it writes a temporary file in the same folder, flushes it to the disk,
// renames it over the target and flushes the folder. A crash at any point leaves either the old
// file or the new one. A file it replaces keeps its mode; a new file is readable by its owner only.
// Paths given here are already checked (Paths::resolveInside).

#include "platform/base/Result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace m3::plat {

// The steps of writeAtomic, for crash tests that stop a writer at each of them.
enum class WriteStep : uint8_t { TempCreated = 0, HalfWritten = 1, Written = 2, Synced = 3, Renamed = 4 };

class Files {
public:
    using StepHook = std::function<void(WriteStep)>;

    static Result<std::string> readText(const std::filesystem::path& path);  // FileReader::read
    static Result<> writeAtomic(const std::filesystem::path& path, std::string_view bytes,
                                const StepHook& hook = {});
    // Temporaries an interrupted writeAtomic left beside path; returns how many were removed.
    static int removeStaleTemporaries(const std::filesystem::path& path);
};

}  // namespace m3::plat
