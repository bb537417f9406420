/*
 * Reads, writes, copies, compares and deletes files and folders, and reports file system errors as
 * results whose message names the path. Writes and file copies end in one helper that needs an
 * existing folder; encoding happens before a write and decoding after a read, with the keys held
 * by the file codec, which must be set beforehand. Tree work goes by paths relative to a root, so
 * that source and destination can be matched and each target checked against its root. Walks
 * gather their entries before anything is changed. The asynchronous writes share one result
 * between the working step and the answering step.
 */
#include "core/files/FileHelper.h"

#include "core/app/Loom.h"
#include "core/files/FileCodec.h"
#include "core/files/PathUtil.h"
#include "core/log/GString.h"
#include "core/log/LogUtil.h"

#include "platform/storage/FileReader.h"
#include "platform/storage/Files.h"

#include <openssl/evp.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

namespace m3 {

namespace fs = std::filesystem;

namespace {

// A call with "cannot list" and the path maps gives: cannot list "maps": followed by the system's
// text for the error.
plat::Error failure(std::string_view what, const std::string& path, const std::error_code& error) {
    return plat::makeError(GString::Concat(what, " \"", path, "\": " + error.message()));
}

// The error_code overload answers false instead of throwing, so a missing path and an unreadable
// one both count as no folder.
bool ExistDirQuiet(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

plat::Result<> writeWhole(const std::string& target, std::string_view bytes) {
    // A path ending in a separator, such as "out/", has no file name and is refused here.
    if (target.empty() || !fs::path(target).has_filename()) {
        return plat::makeError(GString::Concat("cannot write \"", target, "\": not a file name"));
    }
    // The folder must exist: a write never creates folders on its own.
    const fs::path folder = fs::path(target).parent_path();
    // A bare name such as "a.txt" has an empty parent, meaning the current folder, so there is
    // nothing to check.
    if (!folder.empty() && !ExistDirQuiet(folder)) {
        return plat::makeError(GString::Concat("cannot write \"", target, "\": its folder does not exist"));
    }
    plat::Result<> written = plat::Files::writeAtomic(target, bytes);
    if (!written) return plat::makeError(GString::Concat("cannot write \"", target, "\": ", written.error()));
    return {};
}

// Copies through memory with the reader's checks: a source that is not a regular file is refused.
plat::Result<> copyFileAtomically(const std::string& source, const std::string& target) {
    // The whole source is in memory before the target is touched, so an unreadable source leaves
    // the target as it was.
    plat::Result<std::string> bytes = plat::FileReader::read(source);
    if (!bytes) return plat::makeError(GString::Concat("cannot read \"", source, "\": ", bytes.error()));
    return writeWhole(target, bytes.value());
}

// ".ab" for "a.ab"; "" when the name has no dot or ends in one.
std::string extensionOf(const std::string& name) {
    // The last dot counts: "a.tar.gz" gives ".gz", "a." gives "".
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size()) return {};
    return name.substr(dot);
}

// A null list allows every name, an empty list none. The match is exact, with dot and case: the
// entries "txt" and ".TXT" both miss "a.txt".
bool extensionAllowed(const std::vector<std::string>* extensions, const std::string& name) {
    if (extensions == nullptr) return true;
    return std::find(extensions->begin(), extensions->end(), extensionOf(name)) != extensions->end();
}

// "*" matches any run of characters; everything else matches itself.
bool matchesPattern(std::string_view name, std::string_view pattern) {
    // star is the place of the latest "*" in the pattern; resume is where in the name the text
    // after that star was last tried.
    std::size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        // Tested before the literal match, so that a "*" in the name cannot use up the pattern's
        // star as a plain character. The star first stands for an empty run.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the latest star takes one more character and the rest is tried again.
            // "aab" against "*ab": "a" fits, then "a" meets "b" and fails, so resume goes from 0
            // to 1 and "ab" fits to the end.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up, so only stars may have been left over: "a*" matches "a", "ab" does not.
    return p == pattern.size();
}

// Regular files (links to files count) of a folder, sorted; folder links are not followed.
plat::Result<std::vector<fs::path>> listFiles(const std::string& folder, SearchOption option) {
    std::vector<fs::path> files;
    std::error_code error;
    // An entry whose status cannot be read, or a link that leads nowhere, is left out without
    // failing the listing.
    const auto visit = [&](const fs::directory_entry& entry) {
        std::error_code statusError;
        if (entry.is_regular_file(statusError)) files.push_back(entry.path());
    };
    if (option == SearchOption::AllDirectories) {
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            visit(*it);
        }
    } else {
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            visit(*it);
        }
    }
    // A walk that broke off gives an error, not a partial list: DeleteDirectoryExtraFiles would
    // take every file missing from a short source list for an extra one.
    if (error) return failure("cannot list", folder, error);
    // Directory iteration has no defined order; sorting makes the order of deletions and log lines
    // repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// Works through all levels and leaves the folders standing. A missing folder counts as success.
// The paths are collected first, because removing entries during the walk could disturb the
// iterator.
plat::Result<> deleteMatching(const std::string& path, const std::function<bool(const fs::path&)>& wanted) {
    if (!FileHelper::ExistDir(path)) return {};
    std::vector<fs::path> doomed;
    std::error_code error;
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        // A link to a folder is treated like a file: the link itself is removed, and what it
        // points to stays.
        if (!it->is_directory(statusError) || it->is_symlink(statusError)) {
            if (wanted(it->path())) doomed.push_back(it->path());
        }
    }
    if (error) return failure("cannot list", path, error);
    for (const fs::path& file : doomed) {
        // remove gives false without an error when the file is already gone, which is accepted. A
        // real error stops here, and files deleted before it stay deleted.
        if (!fs::remove(file, error) && error) return failure("cannot delete", file.string(), error);
    }
    return {};
}

// Both roots stay fixed through the recursion and only relative grows, so each entry can be
// resolved against its root at any depth. A failure ends the copy and leaves what was already
// copied; files found only in the destination are not touched.
plat::Result<> copyTree(const std::string& sourceRoot, const std::string& destinationRoot,
                        const fs::path& relative, const std::vector<std::string>* extensions,
                        SearchOption option) {
    const fs::path folder = relative.empty() ? fs::path(sourceRoot) : fs::path(sourceRoot) / relative;
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    // The entries are gathered first, so no folder is held open while its subfolders are copied.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        entries.push_back(*it);
    }
    if (error) return failure("cannot list", folder.string(), error);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        const std::string rel = (relative / name).string();
        std::error_code statusError;
        // A link to a folder is never followed: a link loop would copy without end.
        if (entry.is_symlink(statusError) && entry.is_directory(statusError)) continue;
        const bool isFolder = entry.is_directory(statusError);
        if (isFolder && option == SearchOption::TopDirectoryOnly) continue;
        // Devices, sockets and links that lead nowhere are passed over silently.
        if (!isFolder && !entry.is_regular_file(statusError)) continue;
        if (!isFolder && !extensionAllowed(extensions, name)) continue;
        plat::Result<std::string> from = PathUtil::ResolveInside(sourceRoot, rel);
        if (!from) return plat::makeError(from.error());
        plat::Result<std::string> to = PathUtil::ResolveInside(destinationRoot, rel);
        if (!to) return plat::makeError(to.error());
        if (isFolder) {
            // The folder must be made before its files, since writeWhole refuses a missing one. It
            // is made even when no file in it passes the extension filter.
            if (plat::Result<> made = FileHelper::DoDirectoryCreateCheck(to.value()); !made) return made;
            if (plat::Result<> copied = copyTree(sourceRoot, destinationRoot, relative / name, extensions,
                                                 SearchOption::AllDirectories);
                !copied) {
                return copied;
            }
        } else if (plat::Result<> copied = copyFileAtomically(from.value(), to.value()); !copied) {
            return copied;
        }
    }
    return {};
}

}  // namespace

bool FileHelper::ExistFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool FileHelper::ExistDir(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

plat::Result<> FileHelper::CreateDirectory(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) return failure("cannot create folder", path, error);
    // A clear error code alone does not prove that a folder is there, so the path is looked at
    // again.
    if (!ExistDir(path))
        return plat::makeError(GString::Concat("cannot create folder \"", path, "\": a file is in the way"));
    return {};
}

plat::Result<> FileHelper::DoDirectoryCreateCheck(const std::string& path) {
    if (ExistDir(path)) return {};
    return CreateDirectory(path);
}

plat::Result<> FileHelper::DeleteFile(const std::string& path) {
    std::error_code error;
    // symlink_status looks at the link itself, so a link to a folder passes and only the link is
    // removed. A missing file is a success.
    if (fs::is_directory(fs::symlink_status(path, error))) {
        return plat::makeError(GString::Concat("cannot delete \"", path, "\": it is a folder"));
    }
    fs::remove(path, error);
    if (error) return failure("cannot delete", path, error);
    return {};
}

// Differs from DeleteFolder only for a missing folder: an error here, a success there.
plat::Result<> FileHelper::DeleteDir(const std::string& path) {
    if (!ExistDir(path))
        return plat::makeError(GString::Concat("cannot delete folder \"", path, "\": not found"));
    return DeleteFolder(path);
}

plat::Result<> FileHelper::DeleteFolder(const std::string& path) {
    if (!ExistDir(path)) return {};
    std::error_code error;
    // Links inside the tree are removed without following them. A failure midway can leave part of
    // the tree deleted.
    fs::remove_all(path, error);
    if (error) return failure("cannot delete folder", path, error);
    return {};
}

plat::Result<> FileHelper::DeleteFolderAllFiles(const std::string& path) {
    return deleteMatching(path, [](const fs::path&) { return true; });
}

// The pattern is held against the file name alone, at every depth: "*.tmp" also deletes "a/b.tmp"
// below the folder.
plat::Result<> FileHelper::DeleteFolderFiles(const std::string& path, std::string_view pattern) {
    return deleteMatching(
        path, [pattern](const fs::path& file) { return matchesPattern(file.filename().string(), pattern); });
}

// Three endings: an error when the file exists but cannot be read, null when it is missing or does
// not decode, otherwise the bytes. An empty file gives empty bytes when read plain, null when
// decoded.
plat::Result<std::optional<Bytes>> FileHelper::ReadBytesFromFile(const std::string& path, bool decode) {
    plat::ReadFault fault = plat::ReadFault::None;
    plat::Result<std::string> text = plat::FileReader::read(path, &fault);
    if (!text && fault == plat::ReadFault::Missing) {
        if (LogUtil::CanShowLog())
            LogUtil::Log(GString::Concat("ReadBytesFromFile失败,path = ", path, ",路径不存在"));
        return std::optional<Bytes>{};
    }
    if (!text) return plat::makeError(GString::Concat("cannot read \"", path, "\": ", text.error()));
    Bytes bytes(text.value().begin(), text.value().end());
    if (!decode) return std::optional<Bytes>(std::move(bytes));
    return Decode(bytes);
}

plat::Result<std::optional<std::string>> FileHelper::ReadStringFromFile(const std::string& path,
                                                                        bool decode) {
    plat::Result<std::optional<Bytes>> bytes = ReadBytesFromFile(path, decode);
    if (!bytes) return plat::makeError(bytes.error());
    // An empty file gives null too, so for text it looks the same as a missing one.
    if (!bytes.value() || bytes.value()->empty()) return std::optional<std::string>{};
    const Bytes& data = *bytes.value();
    return std::optional<std::string>(std::string(data.begin(), data.end()));
}

plat::Result<> FileHelper::WriteBytesToFile(const std::string& path, std::span<const std::uint8_t> bytes,
                                            bool encode) {
    // Declared outside the branch because bytes is a span that gets pointed at this buffer, which
    // must live until writeWhole returns.
    std::optional<Bytes> encoded;
    if (encode) {
        encoded = Encode(bytes);
        // Returning before writeWhole keeps the old file when encoding fails, for example without
        // keys.
        if (!encoded)
            return plat::makeError(
                GString::Concat("cannot write \"", path, "\": the bytes cannot be encoded"));
        bytes = *encoded;
    }
    return writeWhole(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

plat::Result<> FileHelper::WriteStringToFile(const std::string& path, std::string_view text, bool encode) {
    if (text.empty()) return {};  // an empty text keeps the file as it is
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return WriteBytesToFile(path, std::span<const std::uint8_t>(data, text.size()), encode);
}

void FileHelper::WriteBytesToFileAsync(const std::string& path, Bytes bytes, WriteCallback callback,
                                       bool encode) {
    // Owned by both steps, so it lives until the later one is gone. It has no lock: done may only
    // run after work has finished.
    auto result = std::make_shared<plat::Result<>>();
    // The path is copied and the bytes are moved in, because the caller's own may be gone when the
    // work runs.
    auto work = [path, bytes = std::move(bytes), encode, result] {
        // Nothing may escape: the callback must hear of every ending.
        try {
            *result = WriteBytesToFile(path, bytes, encode);
        } catch (const std::exception& e) {
            *result = plat::makeError(GString::Concat("cannot write \"", path, "\": ", e.what()));
        } catch (...) {
            *result = plat::makeError(GString::Concat("cannot write \"", path, "\": an unknown failure"));
        }
        if (!result->ok()) LogUtil::LogError(result->error());
    };
    auto done = [callback = std::move(callback), result] {
        if (callback) callback(*result);
    };
    Loom* loom = Loom::Instance();
    if (loom == nullptr) {
        // No running game to hand the work to: written now, answered now.
        work();
        done();
        return;
    }
    loom->RunWorkThreadThenMainThread(std::move(work), std::move(done));
}

void FileHelper::WriteStringToFileAsync(const std::string& path, std::string_view text,
                                        WriteCallback callback, bool encode) {
    if (text.empty()) {
        // Nothing to write; the caller still hears, as it does of every ending.
        if (callback) callback(plat::Result<>{});
        return;
    }
    // Copies the text into owned bytes, since the view may not outlive this call.
    WriteBytesToFileAsync(path, Bytes(text.begin(), text.end()), std::move(callback), encode);
}

plat::Result<std::string> FileHelper::GetMD5HashFromFilePath(const std::string& path) {
    const auto fail = [](const std::string& what) {
        return plat::makeError(GString::Concat("GetMD5HashFromFile() fail, error:", what));
    };
    // The deleter frees the context on every return path.
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return fail("cannot start the digest");
    bool digestOk = true;
    // The file is fed in pieces, so it need not fit in memory. The first digest failure sticks in
    // digestOk, skips later updates and is reported after the read.
    plat::Result<> read = plat::FileReader::stream(path, [&](const char* data, std::size_t size) {
        digestOk = digestOk && EVP_DigestUpdate(ctx.get(), data, size) == 1;
    });
    if (!read) return fail(read.error());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!digestOk || EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1) return fail("the digest failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: the byte 0x3f becomes "3", then "f". The 16 bytes of MD5 give 32
        // lowercase characters.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

std::optional<Bytes> FileHelper::Decode(std::span<const std::uint8_t> bytes) {
    return FileDecoder::Decode(bytes);
}

// Needs both the private signing key and the decoder's AES key; null without them.
std::optional<Bytes> FileHelper::Encode(std::span<const std::uint8_t> bytes) {
    return FileEncoder::Encode(bytes);
}

plat::Result<> FileHelper::CopyDirectory(const std::string& source, const std::string& destination,
                                         const std::vector<std::string>* extensions, SearchOption option) {
    // A missing source is a success, and the destination is then not created.
    if (!ExistDir(source)) return {};
    std::error_code error;
    // weakly_canonical resolves links and dots even when the end of the path does not exist yet,
    // so two spellings of one folder compare equal.
    if (fs::weakly_canonical(destination, error) == fs::weakly_canonical(source, error) ||
        PathUtil::IsInside(source, destination)) {
        // Copying a tree into itself would copy its own copies.
        return plat::makeError(GString::Concat("cannot copy \"", source, "\" into \"",
                                               destination + "\": the destination is inside the source"));
    }
    if (plat::Result<> made = DoDirectoryCreateCheck(destination); !made) return made;
    return copyTree(source, destination, fs::path(), extensions, option);
}

plat::Result<> FileHelper::DeleteDirectoryExtraFiles(const std::string& source,
                                                     const std::string& destination,
                                                     const std::vector<std::string>* extensions,
                                                     SearchOption option) {
    LogUtil::LogDirect(
        GString::Concat("DeleteDirectoryExtraFiles Start,srcPath = ", source, ",destPath = ", destination));
    // A missing source must not make every destination file look extra.
    if (!ExistDir(source))
        return plat::makeError(GString::Concat("cannot list \"", source, "\": folder not found"));
    if (!ExistDir(destination))
        return plat::makeError(GString::Concat("cannot list \"", destination, "\": folder not found"));
    // Both listings are complete before the first deletion, so a listing error deletes nothing.
    plat::Result<std::vector<fs::path>> sourceFiles = listFiles(source, option);
    if (!sourceFiles) return plat::makeError(sourceFiles.error());
    plat::Result<std::vector<fs::path>> destinationFiles = listFiles(destination, option);
    if (!destinationFiles) return plat::makeError(destinationFiles.error());
    std::set<std::string> kept;
    for (const fs::path& file : sourceFiles.value()) {
        if (extensionAllowed(extensions, file.filename().string()))
            kept.insert(RelativeName(source, file.string()));
    }
    for (const fs::path& file : destinationFiles.value()) {
        // The filter holds on both sides: with only ".txt" listed, "b.dat" stays in the
        // destination even when the source has no such file.
        if (!extensionAllowed(extensions, file.filename().string())) continue;
        const std::string relative = RelativeName(destination, file.string());
        // With a.txt in the source and a.txt and b.txt in the destination, only b.txt gets past
        // this line.
        if (kept.count(relative) != 0) continue;
        plat::Result<std::string> doomed = PathUtil::ResolveInside(destination, relative);
        if (!doomed) return plat::makeError(doomed.error());
        if (plat::Result<> deleted = DeleteFile(doomed.value()); !deleted) return deleted;
        LogUtil::LogDirect(GString::Concat("DeleteDirectoryExtraFiles,Delete File item = ", file.string()));
    }
    LogUtil::LogDirect("DeleteDirectoryExtraFiles Complete!");
    return {};
}

// Compares text only and never looks at the disk. Root "data/" and path "data/maps/a.txt" give
// "maps/a.txt"; a path not under the root comes back unchanged.
std::string FileHelper::RelativeName(const std::string& root, const std::string& path) {
    const fs::path normalRoot = fs::path(root).lexically_normal();
    const fs::path normalPath = fs::path(path).lexically_normal();
    auto r = normalRoot.begin();
    auto p = normalPath.begin();
    for (; r != normalRoot.end(); ++r) {
        if (r->empty()) continue;  // the trailing separator of "dir/"
        // Whole components are compared, so the root "data" does not match "database/a.txt".
        if (p == normalPath.end() || *r != *p) return path;
        ++p;
    }
    fs::path rest;
    for (; p != normalPath.end(); ++p) rest /= *p;
    return rest.string();
}

}  // namespace m3
