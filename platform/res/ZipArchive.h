#pragma once

// ZipArchive: a read-only zip archive (libzip), checked whole when it opens so that a damaged or
// hostile file is refused before anything is read from it: at most kMaxEntries entries, each name a
// plain relative path (no absolute path, "..", backslash, empty part or control byte), no name
// twice, each entry at most kMaxEntryBytes, the sum at most kMaxTotalBytes, and no entry packed
// tighter than kMaxRatio to one once it is over 1 MiB (a zip bomb). Reads stop at the size the directory
// records and fail when the data is longer, shorter or its checksum is wrong. Main thread only (libzip
// archives are not shared between threads).

#include "platform/base/Result.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace m3::plat {

struct ZipEntry {
    std::string name;          // the relative path inside the archive
    std::uint64_t size = 0;    // bytes once unpacked
    std::uint64_t packed = 0;  // bytes as stored
    std::uint64_t index = 0;   // libzip's index
};

class ZipArchive {
public:
    static constexpr std::uint64_t kMaxEntries = 8192;
    static constexpr std::uint64_t kMaxArchiveBytes = 512ull * 1024 * 1024;
    static constexpr std::uint64_t kMaxEntryBytes = 64ull * 1024 * 1024;
    static constexpr std::uint64_t kMaxTotalBytes = 512ull * 1024 * 1024;
    static constexpr std::uint64_t kMaxRatio = 200;
    static constexpr std::size_t kMaxNameBytes = 512;

    // A regular file only (a pipe, device or folder is refused unread). The error names the file.
    static Result<std::unique_ptr<ZipArchive>> openFile(const std::filesystem::path& file);
    // The same checks over bytes in memory; origin names them in errors.
    static Result<std::unique_ptr<ZipArchive>> openBytes(std::string bytes, std::string origin);

    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::string& origin() const { return origin_; }
    const std::vector<ZipEntry>& entries() const { return entries_; }  // folders left out
    const ZipEntry* find(std::string_view name) const;
    Result<std::string> read(std::string_view name) const;  // the whole entry, checked

    // Whether name is a plain relative path: parts split by '/', none empty, ".", ".." or with
    // a backslash, control byte or colon.
    static bool isSafeRelativePath(std::string_view name);
    // Whether name is one plain file name (a safe path with no '/').
    static bool isPlainName(std::string_view name);

private:
    ZipArchive(zip* archive, std::string origin, std::string bytes);
    static Result<std::unique_ptr<ZipArchive>> check(std::unique_ptr<ZipArchive> archive);

    zip* zip_;
    std::string origin_;
    std::string bytes_;  // backing store of an archive opened from memory
    std::vector<ZipEntry> entries_;
    std::map<std::string, std::size_t, std::less<>> byName_;  // index into entries_
};

}  // namespace m3::plat
