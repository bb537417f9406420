#pragma once

#include "platform/base/Result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

// Which files a directory operation visits.
enum class SearchOption : std::uint8_t {
    TopDirectoryOnly = 0,
    AllDirectories = 1,
};

using Bytes = std::vector<std::uint8_t>;

// FileHelper: the game's file access. No state of its own; any thread. Failures (access
// denied, disk full, a missing folder) come back as errors naming the path; nothing throws.
// Whole-file writes replace the target atomically: the bytes go to a temporary file in the
// same folder, which is flushed to disk and renamed over the target, so a reader sees the
// old content or the new, never a part.
class FileHelper {
public:
    // ---- Existence and folders ----
    static bool ExistFile(const std::string& path);
    static bool ExistDir(const std::string& path);
    static plat::Result<> CreateDirectory(const std::string& path);         // with missing parents
    static plat::Result<> DoDirectoryCreateCheck(const std::string& path);  // only when missing

    // ---- Deleting ----
    static plat::Result<> DeleteFile(const std::string& path);  // a missing file is no error
    static plat::Result<> DeleteDir(const std::string& path);   // with its content; missing: error
    // The following do nothing on a missing folder.
    static plat::Result<> DeleteFolder(const std::string& path);          // content, then the folder
    static plat::Result<> DeleteFolderAllFiles(const std::string& path);  // files only; folders stay
    // Files of the folder and its subfolders whose name matches ("*" is any run of characters).
    static plat::Result<> DeleteFolderFiles(const std::string& path, std::string_view pattern);

    // ---- Whole files ----
    // None for a missing file (with an info line); an empty file reads as no bytes. Read with
    // plat::FileReader: what is not a regular file, or is over its size cap, is an error. With
    // decode, the data-file codec's result (none when it refuses the bytes).
    static plat::Result<std::optional<Bytes>> ReadBytesFromFile(const std::string& path, bool decode = false);
    // UTF-8 text as stored; none for a missing or empty file.
    static plat::Result<std::optional<std::string>> ReadStringFromFile(const std::string& path,
                                                                       bool decode = false);
    // Atomic replace; the folder must exist. Keeps the mode of a file it replaces; a new file is
    // the owner's only. With encode, the codec's data file (an error, file untouched, without keys).
    static plat::Result<> WriteBytesToFile(const std::string& path, std::span<const std::uint8_t> bytes,
                                           bool encode = false);
    // The text's bytes (no byte-order mark). An empty text writes nothing: the file keeps its old
    // content (or stays missing), and the result is success.
    static plat::Result<> WriteStringToFile(const std::string& path, std::string_view text,
                                            bool encode = false);

    // The write on a worker of the Loom, the callback on the main thread a frame or more later;
    // without a running game, written and answered at once. The callback hears exactly once,
    // with the error when the write failed. An empty text writes nothing and hears success at once.
    using WriteCallback = std::function<void(const plat::Result<>& written)>;
    static void WriteBytesToFileAsync(const std::string& path, Bytes bytes, WriteCallback callback,
                                      bool encode = false);
    static void WriteStringToFileAsync(const std::string& path, std::string_view text, WriteCallback callback,
                                       bool encode = false);

    // The MD5 of the file's bytes as 32 lower-case hex digits; failures are errors starting
    // "GetMD5HashFromFile() fail, error:".
    static plat::Result<std::string> GetMD5HashFromFilePath(const std::string& path);

    // The data-file codec (FileDecoder::Decode, FileEncoder::Encode).
    static std::optional<Bytes> Decode(std::span<const std::uint8_t> bytes);
    static std::optional<Bytes> Encode(std::span<const std::uint8_t> bytes);

    // ---- Trees ----
    // Copies the files of source into destination (created when missing), replacing files of
    // the same name, atomically each. extensions (".ab", compared exactly) filters the files;
    // null copies all. Links to folders are never followed (they are skipped); every path is
    // checked to stay inside its folder, so a link in the destination cannot lead a copy
    // outside; such an entry stops the copy with an error.
    static plat::Result<> CopyDirectory(const std::string& source, const std::string& destination,
                                        const std::vector<std::string>* extensions, SearchOption option);
    // Deletes each file of destination whose name relative to it is not a file of source
    // (same filter). Both folders must exist.
    static plat::Result<> DeleteDirectoryExtraFiles(const std::string& source, const std::string& destination,
                                                    const std::vector<std::string>* extensions,
                                                    SearchOption option);
    // path without its leading root folder ("a/b" for root "/r" and path "/r/a/b"); only the
    // leading folder is taken off. A path outside root comes back unchanged.
    static std::string RelativeName(const std::string& root, const std::string& path);
};

}  // namespace m3
