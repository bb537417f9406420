#pragma once

// FileReader: the one way the app reads a whole file it did not write itself this run. It opens
// without blocking (a pipe or a device answers at once), refuses what is not a regular file,
// refuses files over a size cap before reading them, and turns every failure into one line that
// names the file. Any thread.

#include "platform/base/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace m3::plat {

enum class ReadFault : uint8_t { None = 0, Missing = 1, NotRegular = 2, TooLarge = 3, Io = 4 };

class FileReader {
public:
    // Large enough for every file the game ships or writes; a file beyond it is refused unread.
    static constexpr std::uint64_t kDefaultMaxBytes = 64ull * 1024 * 1024;

    static std::uint64_t maxBytes();
    static void setMaxBytes(std::uint64_t bytes);  // 0 restores the default

    // A test's stand-in for a failing disk: called before each read of a file, it returns an errno
    // value to fail that read with, or 0. Tests may run as root, where permissions do not fail.
    using FaultHook = std::function<int(const std::filesystem::path& path)>;
    static void setFaultHook(FaultHook hook);  // an empty hook removes it

    // The file's bytes. fault, when given, tells why a read failed (Missing: nothing at the path).
    // within, when not empty, is a folder the file must really lie in once links are followed.
    static Result<std::string> read(const std::filesystem::path& path, ReadFault* fault = nullptr,
                                    const std::filesystem::path& within = {});
    // The same checks, the bytes handed over in pieces as they are read: no size cap, bounded memory.
    using Sink = std::function<void(const char* data, std::size_t size)>;
    static Result<> stream(const std::filesystem::path& path, const Sink& sink, ReadFault* fault = nullptr);
};

}  // namespace m3::plat
